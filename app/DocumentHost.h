#pragma once
// IDocumentHost: what the application's project commands need of the window
// that holds the documents (the main frame and its MDI children). The Qt main
// frame implements it; headless tests put a plain list of documents behind it.

#include <string>

class CMDIDocBase;
struct structDocTemplate;

// The location operations of the active editor view.
class IEditorLocation {
public:
    virtual ~IEditorLocation() = default;
    // Instruction list and data block: the caret to that line.
    virtual void GotoLine(int line) = 0;
    // Ladder: the caret to the cell (clamped), scrolled into view when asked.
    virtual void MoveCaretTo(int row, int column, bool scroll) = 0;
    // SFC: the SFC cell and, inside its ladder block, the ladder cell.
    virtual void SelectLocation(int sfcRow, int sfcColumn, int ldRow, int ldColumn) = 0;
};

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
    virtual void RefreshWorkspaceBars() = 0;
    virtual void ClearWorkspaceBars() = 0;
    // Rebuilds the instruction tree for the active editor (always when forced).
    virtual void UpdateInstructionTree(bool /*force*/) {}
    virtual void UpdateFrameTitle() = 0;
    virtual bool HasPendingAction() const = 0;
    virtual int IsMonitoring() const = 0;
    virtual bool IsOnlineModify() const = 0;
    virtual void FocusActiveChildFrame() {}
    virtual void ShowSystemBlock(int /*page*/) {}
};
