/*
 * Decides whether the frame may close and, once saving has not been cancelled, runs the shutdown:
 * monitoring stops, online modify ends, the find sheet goes, and the project closes last. Unset
 * hooks are skipped.
 */
#include "FrameCloseGuard.h"

EnumCloseDecision g_fHandleCloseRequest(bool& outputBusy, int pendingAction, const structCloseHooks& h)
{
    if (h.fnCommitTableEdit) h.fnCommitTableEdit();
    if (h.fnInPrintPreview && h.fnInPrintPreview()) return EnumCloseDecision::EndPreview;
    if (outputBusy) {
        // Clears the caller's own flag, so the next request passes this check unless it is set
        // again.
        outputBusy = false;
        return EnumCloseDecision::IgnoredBusy;
    }
    if (pendingAction != 0) return EnumCloseDecision::IgnoredPending;
    if (h.fnSaveModifiedProject && !h.fnSaveModifiedProject()) return EnumCloseDecision::Cancelled;
    if (h.fnIsMonitoring && h.fnIsMonitoring() && h.fnStopMonitoring) h.fnStopMonitoring();
    if (h.fnIsOnlineModify && h.fnIsOnlineModify() && h.fnLeaveOnlineModify) h.fnLeaveOnlineModify();
    if (h.fnDestroyFindSheet) h.fnDestroyFindSheet();
    if (h.fnCloseProject) h.fnCloseProject();
    return EnumCloseDecision::Close;
}
