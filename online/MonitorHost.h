#pragma once
// IMonitorHost: the window side of monitoring and online modify that is no
// PLC operation: the active editor document, the documents' modes, the find
// and replace sheet, the run-state pane of the status bar, saving and
// compiling the project and the program check. The main frame implements it;
// tests use a recording fake.

class CMDIDocBase;

class IMonitorHost {
public:
    virtual ~IMonitorHost() = default;

    // An MDI child is active; its active document (null without one).
    virtual bool HasActiveChild() = 0;
    virtual CMDIDocBase* ActiveDocument() = 0;
    // Every open document learns that monitoring is on or off.
    virtual void SetMonitorModeAll(bool on) = 0;
    // The active document and the find sheet learn the online-modify state.
    virtual void UpdateOnlineModifyMode(bool on) = 0;
    // When the find and replace sheet exists and is shown: allow replacing
    // exactly when the document is not read-only.
    virtual void EnableReplaceFor(CMDIDocBase* document) = 0;
    // Status-bar pane 2: 1 RUN ("PLC运行中"), 0 STOP ("PLC已停止"), -1 cleared.
    virtual void ShowRunState(int state) = 0;

    // Saves the open project; false when that fails.
    virtual bool SaveCurrentProject() = 0;
    // True when a project file is newer than the compiled image.
    virtual bool IsImageStale() = 0;
    // Starts the compile job of the project (its end runs the pending action).
    virtual void CompileProject() = 0;
    // Compares the PLC's program with the compiled image; true when they
    // match or the user goes on although they differ.
    virtual bool ValidatePLCProgram(bool forMonitoring) = 0;
    // The wait cursor around a waiting PLC call.
    virtual void SetWaitCursor(bool) {}
    // The PLC stopped while it was watched: its run error, if any, is shown
    // with its line (the run command's check after RUN).
    virtual void CheckRunError() {}
};
