#pragma once
// IEditorHost: everything an editor, table or property page may ask of the
// application. Editors live in their own folders and never include a header
// of app/; what they need beyond their document and the core libraries they
// ask here. The application installs its host at start (g_fSetEditorHost)
// and removes it when the application object goes; without a host (widget
// tests of one editor) every caller treats the answer as "no project, not
// online". Editor tests that need answers install the recording fake of
// docview/tests/FakeEditorHost.h.
//
// Use from an editor:
//     if (IEditorHost* host = g_fEditorHost())
//         if (CDCenter* dc = host->DataCenter()) ...
//     g_fEditorHost() ? g_fEditorHost()->IsMonitoring() : 0
//
// Process-wide services stay where they are and need no host: the error
// centre (model/ErrorCenter.h, static), the message port
// (platform/MessagePort.h) and the settings (CResourceCenter::m_pSimpleDatas).
// The host names the windows they talk to (FrameTarget) and hands out the
// prompter the program uses.
//
// A new editor registers itself with one line in app/ (see EditorFactory.h).

#include "platform/MessagePort.h"

#include <functional>
#include <string>
#include <vector>

class CDCenter;
class CForceTable;
class CProjCenter;
class CSoftAddrMap;
class CMDIDocBase;
class IExecuter;
namespace platform { class IPrompter; }

// One item of the menu that adds elements to a monitor table (commands 33074-33081).
struct structMonitorMenuItem {
    int nCommandId;
    std::string strText;
};

// What the element value dialog does with the elements handed to it.
enum EnumElementValueMode {
    ELEMENT_VALUE_FORCE = 0,
    ELEMENT_VALUE_WRITE = 1,
    ELEMENT_VALUE_UNFORCE = 2,
    ELEMENT_VALUE_FORCE_TABLE = 3, // the PLC's force table; no elements
};

class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // ---- the open project (null, "" or false without one) ----
    // The data centre: the model's readers, global and local variable tables.
    virtual CDCenter* DataCenter() = 0;
    // The project centre: the file list, captions, program-unit numbers.
    virtual CProjCenter* ProjectCenter() = 0;
    // The project file's name ("Pump.tvp"), as printed headers show it.
    virtual std::string ProjectName() = 0;
    // The window title of a project file's document ("" for an unknown file).
    virtual std::string DocumentTitle(int fileId, int tableIndex) = 0;
    // Writes the project file after an editor changed an entry of the file list.
    virtual bool SaveProjectFile() = 0;
    // A program was saved from its editor: the project's cross reference follows it.
    virtual void ProgramSaved(int fileId) = 0;
    // Builds the project's cross reference again from every program and saves
    // it (the tables' "重新生成(&R)"); false without a project.
    virtual bool RebuildCrossReference() { return false; }
    // Whether the project may be written now: the question an editor asks
    // before it writes a project file itself. A project open read-only is
    // offered to be saved under a new name first (or taken over when the
    // other IDE is gone); false when it stays read-only. Without a host's
    // own answer: whether the project centre says it is writable.
    virtual bool MayWriteProject();

    // ---- the model's instructions and the compiler's line checks ----
    virtual IExecuter* ILVerifier() = 0;
    virtual IExecuter* DBVerifier() = 0;
    // The instruction names of the project's model; null without a project.
    virtual const std::vector<std::string>* InstructionNames() = 0;
    // The word is one of the language's keywords (ASCII case ignored), which no variable may be named.
    virtual bool IsKeyword(const std::string& /*word*/) { return false; }

    // ---- the application's windows ----
    // The questions and messages to the user (scripted in tests).
    virtual platform::IPrompter& Prompter() = 0;
    // The main window's target on the message port (0 without a window).
    virtual platform::TargetId FrameTarget() = 0;
    // The text of the status bar's message pane ("" restores the idle text).
    virtual void SetStatusText(const std::string& text) = 0;
    // Opens a project file in its editor, or activates its window; null when it cannot be opened.
    virtual CMDIDocBase* OpenDocument(int fileId) = 0;
    // The document of the window that shows the project file; null when none is open.
    virtual CMDIDocBase* FindOpenDocument(int /*fileId*/) { return nullptr; }
    // Opens the project file at the path and puts the caret on the place: the
    // line (IL, data block), the cell (ladder: line is the row), or the SFC
    // cell and inside it the ladder cell. False when the file is not the project's.
    virtual bool GotoLocation(const std::string& path, int line, int column, int sfcRow, int sfcColumn) = 0;
    // The frame's own commands (menus, toolbars): run one, ask whether it is enabled.
    virtual bool ExecuteCommand(int id) = 0;
    virtual bool IsCommandEnabled(int id) = 0;
    // The find, replace and go-to sheet on its page (0 find, 1 replace, 2 go to).
    virtual void ShowFindSheet(int page) = 0;
    // The help (the application does nothing in the English UI): the page of
    // a keyword (an instruction name), or the index near it when it has none;
    // the topic of a context number (help/HelpContexts.h), 0 for the topic of
    // the active window.
    virtual void ShowHelpKeyword(const std::string& /*keyword*/) {}
    virtual void ShowHelpContext(unsigned /*context*/) {}
    // Shows a document the caller owns and keeps alive (the inner ladder of an
    // SFC element) in a child frame of the editor of the file type, titled
    // with the document's title, or activates the frame that shows it already.
    // The frame never deletes the document: when the user closes it, onClosed
    // runs once the frame's views are gone (the caller may then delete the
    // document). False when no window can show it.
    virtual bool ShowKeptDocument(CMDIDocBase& document, int fileType, std::function<void()> onClosed) = 0;
    // Closes the frame that shows such a document, asking nothing and without
    // running its onClosed; nothing when no frame shows it.
    virtual void CloseKeptDocument(CMDIDocBase& document) = 0;

    // ---- the online state ----
    // 1 while the PLC is monitored, 0 otherwise.
    virtual int IsMonitoring() = 0;
    virtual bool IsOnlineModify() = 0;
    // A compile or PLC operation is under way (documents are not saved meanwhile).
    virtual bool HasPendingAction() = 0;
    // The frame's copy of the elements the PLC holds forced (decimal-numbered names); null without a frame.
    virtual CForceTable* ForceTable() { return nullptr; }
    // The frame's unforce-all command: releases every forced element and waits for the PLC.
    virtual void UnforceAllElements() {}

    // ---- monitor hooks ----
    // The documents show what they watch through CMDIDocBase::FillMonitorBuffer
    // and ReadMonitorBuffer, which the frame's timers call; here the editors
    // reach the project's monitor tables.
    virtual std::vector<structMonitorMenuItem> MonitorTableMenu() = 0;
    // Adds an element (with its data type) to the monitor table of the command.
    virtual bool AddToMonitorTable(int commandId, const std::string& element, int dataType) = 0;
    // The element value dialog (modal) for elements the editor shows, X and Y
    // numbered in octal as shown; the PLC is written and forced through the
    // frame's link and its force table. Nothing without a window.
    virtual void OpenElementValueDialog(EnumElementValueMode mode, const CSoftAddrMap* elements) = 0;
};

// The application's host; null when none is installed.
IEditorHost* g_fEditorHost();
// Whether the open project may be written without a question (true without
// a host or a project): what an editor asks before it writes at once what it
// can as well leave to the project's next save.
bool g_fIsProjectWritable();
void g_fSetEditorHost(IEditorHost* host);
