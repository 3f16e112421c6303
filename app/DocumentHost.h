#pragma once
// IDocumentHost: what the application's project commands need of the window
// that holds the documents (the main frame and its MDI children). The Qt main
// frame implements it; headless tests put a plain list of documents behind it.

#include "docview/EditorLocation.h"
#include "docview/SystemBlockHook.h"
#include "platform/MessagePort.h"

#include <functional>
#include <string>
#include <vector>

class CForceTable;
class CMDIDocBase;
class CForceTable;
class CSoftAddrMap;
struct structDocTemplate;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // The document of the window that shows the file, or null.
    virtual CMDIDocBase* FindFileWindow(int fileId) = 0;
    virtual void ActivateDocument(CMDIDocBase* document) = 0;
    // Opens the file through the template into a new window (the new window
    // is active); null when the document cannot read it.
    virtual CMDIDocBase* OpenDocumentFile(structDocTemplate& docTemplate, const std::string& path) = 0;
    virtual CMDIDocBase* ActiveDocument() = 0;
    // Editor kind of the active window (0 IL, 1 LD, 2 SFC, 3, 4, 6, 7, 10; 9 none).
    virtual int GetActiveViewType() = 0;
    // The active editor view's location operations; null without one.
    virtual IEditorLocation* ActiveLocationTarget() = 0;
    // Closes every document window without a question.
    virtual void CloseAllDocumentsWaiting() = 0;
    // Saves every modified document; false when one could not be saved.
    virtual bool SaveAllDocuments() = 0;
    // Gives every document whose folder left the project folder its new path.
    virtual bool RebaseDocumentPaths() = 0;
    virtual void CloseFileWindow(int fileId) = 0;
    virtual bool AnyDocumentModified() = 0;
    // The documents of the open windows (each once), for the save's look at their files.
    virtual std::vector<CMDIDocBase*> OpenDocuments() { return {}; }
    virtual void RefreshWorkspaceBars() = 0;
    virtual void ClearWorkspaceBars() = 0;
    // Rebuilds the instruction tree for the active editor (always when forced).
    virtual void UpdateInstructionTree(bool /*force*/) {}
    virtual void UpdateFrameTitle() = 0;
    virtual bool HasPendingAction() const = 0;
    virtual int IsMonitoring() const = 0;
    virtual bool IsOnlineModify() const = 0;
    virtual void FocusActiveChildFrame() {}
    // The system-block sheet on a page (the sheet's library installs it).
    virtual void ShowSystemBlock(int page) { g_fShowSystemBlockSheet(page); }

    // ---- what the editors ask of the window (through the editor host) ----
    // The window's target on the message port (0 without one).
    virtual platform::TargetId FrameTarget() { return 0; }
    virtual void SetStatusText(const std::string& /*text*/) {}
    // A command of the frame's own handlers (not the active view's); false when none ran it.
    virtual bool ExecuteFrameCommand(int /*id*/) { return false; }
    virtual bool IsFrameCommandEnabled(int /*id*/) { return false; }
    // The find, replace and go-to sheet on a page, for the active view.
    virtual void ShowFindSheet(int /*page*/) {}
    // The help on a keyword and on a context's topic (IEditorHost).
    virtual void ShowHelpKeyword(const std::string& /*keyword*/) {}
    virtual void ShowHelpContext(unsigned /*context*/) {}
    // The element value dialog in a mode of EnumElementValueMode (docview/EditorHost.h).
    virtual void OpenElementValueDialog(int /*mode*/, const CSoftAddrMap* /*elements*/) {}
    // The frame's force table (null without monitoring support) and its unforce-all command.
    virtual CForceTable* GetForceTable() { return nullptr; }
    virtual void UnforceAllElements() {}
    // A document its editor keeps (an SFC element's inner ladder) in a child
    // frame that does not own it (see IEditorHost::ShowKeptDocument).
    virtual bool ShowKeptDocument(CMDIDocBase& /*document*/, int /*fileType*/, std::function<void()> /*onClosed*/)
    {
        return false;
    }
    virtual void CloseKeptDocument(CMDIDocBase& /*document*/) {}
};
