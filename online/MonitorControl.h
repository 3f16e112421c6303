#pragma once
// CMonitorControl: the main frame's monitoring and online modify. While
// monitoring runs, timer 1 (300 ms) queues a read of the watched values and,
// when the active document's watch set changed, a new registration; timer 2
// (360 ms) lets the active document take the values and redraw; timer 3
// (4000 ms) asks the PLC's run state while monitoring or online modify is
// on. The watch buffer is shared with the communication worker; the force
// table is the frame's copy of the PLC's forced elements. Results arrive as
// posted messages (WM_USER+202 watch failure, +203 force/unforce/write
// result, +204 run state) and are handled on the UI thread.

#include "online/MonitorHost.h"
#include "online/OnlineFrame.h"
#include "online/TimerDriver.h"

#include "comm/CommTypes.h"
#include "model/ForceTable.h"
#include "model/MonitElemBuffer.h"

#include <memory>
#include <string>

struct structElemCmdResult;

class CMonitorControl {
public:
    enum { TIMER_WATCH = 1, TIMER_REDRAW = 2, TIMER_STATE = 3 };
    static constexpr int kWatchPeriodMs = 300;
    static constexpr int kRedrawPeriodMs = 360;
    static constexpr int kStatePeriodMs = 4000;
    static constexpr int kPendingStartMonitoring = 7;
    // Watch periods without values after which the values shown are stale
    // (at least; twice the longest gap of a slow link that does answer).
    static constexpr int kStaleTicks = 6;

    CMonitorControl(IOnlineFrame& frame, IMonitorHost& host, ITimerDriver& timers);

    // ---- commands ----
    // 32893: stops a running monitoring, else saves, compiles a stale image
    // first (pending action 7) or starts at once.
    void OnMonitor();
    // State of 32893: enabled / checked.
    bool IsMonitorEnabled(bool projectOpen) const { return projectOpen && !m_frame.HasPendingAction(); }
    // 32899: leaves online modify (asking about persisting) or enters it.
    void OnOnlineModify();
    // State of 32899 from the active child's view kind (0 IL, 1 LD, 2 SFC; 9 none).
    bool IsOnlineModifyEnabled(int activeViewType) const;

    // ---- operations of the frame ----
    void StartMonitoring();
    void StartMonitorTimers();
    void StopMonitoring();
    // Enters or leaves online modify; false when the PLC refused.
    bool SetOnlineModifyState(bool on);
    // The link is gone: monitoring and online modify end at once, without
    // a word to the PLC, and the run state is cleared.
    void DropOnlineState();
    void SolidifyPLCProgram();
    void UnforceAllElements();

    // ---- ticks and messages ----
    void OnTimer(int id);
    // A failed watch command ends monitoring; a watch read the PLC did not
    // answer in time does not: the values shown are stale until it answers again.
    void OnCommFailure(platform::WPARAM result, platform::LPARAM kind);
    void OnPLCStateResult(int state);
    // The PLC is known to be in a run state (1 RUN, 0 STOP), read from it or
    // brought about by a command: the pane shows it while monitoring or online
    // modify runs; a PLC read as stopped that was last known running stopped
    // by itself and is asked why (the run error gets its line).
    void RunStateFound(int state, bool byCommand);
    // The run state last known (1 RUN, 0 STOP, -1 none).
    int KnownRunState() const { return m_nKnownState; }
    // Takes the record and both maps over and frees them.
    void OnCommandResult(CSoftAddrMap* second, structElemCmdResult* record);
    // Routes WM_USER+202, +203 and +204; false for other messages.
    bool OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

    // The element list text of a map: names joined with ","; with octal the X
    // and Y numbers are shown in octal; with "bShowSymbol" on a name with a
    // global variable shows the variable.
    std::string ElemListText(const CSoftAddrMap& map, bool octal) const;

    // ---- state ----
    int IsMonitoring() const { return m_bMonitoring; }
    // The PLC stopped answering the watch reads: the values shown are not valid.
    bool IsStale() const { return m_bStale; }
    bool IsOnlineModify() const { return m_bOnlineModify != 0; }
    bool IsStateTimerOn() const { return m_bStateTimerOn != 0; }
    // The question guard: raised while a persist question is open (also by
    // the download and stop commands).
    int IsAskingLeaveOnline() const { return m_bAskingLeaveOnline; }
    void SetAskingLeaveOnline(int asking) { m_bAskingLeaveOnline = asking; }
    CForceTable& GetForceTable() { return m_ForceTable; }
    const std::shared_ptr<CMonitElemBuffer>& GetMonitBuffer() const { return m_pMonitBuffer; }

    // The command code of the connected PLC's protocol version (0 when unknown).

private:
    bool hasInOutOnline() const;
    void registerWatch(CMDIDocBase* document);
    void showStateNow();
    void stopStateTimer();
    // After a watch tick: marks the values stale when the PLC stopped answering.
    void checkAnswers();
    // The values shown are no longer the PLC's: shown as such, and said once.
    void markStale();

    IOnlineFrame& m_frame;
    IMonitorHost& m_host;
    ITimerDriver& m_timers;

    int m_bMonitoring = 0;
    int m_bOnlineModify = 0;
    int m_bStateTimerOn = 0;
    int m_bAskingLeaveOnline = 0;
    int m_nKnownState = -1;      // the run state the PLC last gave (1 RUN, 0 STOP, -1 none)
    unsigned m_nSeenWrites = 0;  // the buffer's value writes at the last tick that saw new ones
    int m_nSilentTicks = 0;      // watch ticks since then
    int m_nLongestGap = 0;       // the longest such run while the PLC answered
    bool m_bStale = false;
    std::shared_ptr<CMonitElemBuffer> m_pMonitBuffer = std::make_shared<CMonitElemBuffer>();
    CForceTable m_ForceTable;
};
