#pragma once
// What the main frame does with a close request, in order: commit a table
// edit, end a print preview, drop the request while the output pane is
// inserting a line (once) or while an action waits for a job, let the user
// save the project, stop monitoring, leave online modify, put the find sheet
// away, close the project; only then the window closes.

#include <functional>

enum class EnumCloseDecision {
    Close,          // the window closes
    EndPreview,     // only the print preview ended
    IgnoredBusy,    // the output pane was inserting a line; its flag is cleared
    IgnoredPending, // an action waits for a compile or conversion job
    Cancelled,      // the user kept the project open
};

struct structCloseHooks {
    std::function<void()> fnCommitTableEdit;
    std::function<bool()> fnInPrintPreview;
    std::function<bool()> fnSaveModifiedProject;  // false: the user cancelled
    std::function<bool()> fnIsMonitoring;
    std::function<void()> fnStopMonitoring;
    std::function<bool()> fnIsOnlineModify;
    std::function<void()> fnLeaveOnlineModify;
    std::function<void()> fnDestroyFindSheet;
    std::function<void()> fnCloseProject;
};

// outputBusy: the output pane's inserting flag; pendingAction: the frame's m_nPendingAction.
EnumCloseDecision g_fHandleCloseRequest(bool& outputBusy, int pendingAction, const structCloseHooks& hooks);
