/*
 * Drives two modes over the PLC link, live monitoring and online modify, which share the state
 * timer and the run-state display. While monitoring, the watch timer posts value reads into a
 * shared buffer and the redraw timer passes that buffer to the active document; posted results
 * come back through OnMessage. Online modify is entered and left by commands that are waited for,
 * on models that have InOutOnline. Leaving one mode keeps the state timer running while the other
 * needs it. A silent PLC only makes the values stale, while other link failures end monitoring.
 */
#include "online/MonitorControl.h"

#include "docview/MDIDocBase.h"
#include "comm/Comm.h"
#include "online/CommandCode.h"
#include "comm/ElemCmdResult.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "online/CommResultReport.h"
#include "platform/Prompter.h"

#include <algorithm>

namespace {

const char* const k_strAskPersist = "是否需要固化PLC中的程序？";
const char* const k_strAskPersistOnStop =
    "PLC处在停止状态，即将退出在线修改，退出前是否需要固化PLC中的程序？";
const char* const k_strLeftOnStop = "由于PLC不在运行状态，已经退出在线修改";
const char* const k_strLeftOnNoState = "由于与PLC通讯时超时或者发生错误，已经退出在线修改";
const char* const k_strAskEnter = "运行模式下修改程序可能造成PLC及相关硬件的安全问题，是否继续？";
const char* const k_strRunFailed = "PLC运行命令执行失败，无法进入在线修改模式";
const char* const k_strEntered =
    "已经进入在线修改状态。\n\n请注意：在线修改时下载的程序必须在退出在线\n修改时进行固化才能保存在PLC中";

// WM_USER+202's lParam of a watch registration (a value read is 73).
constexpr platform::LPARAM k_nRegistrationKind = 72;

// These three tests sort an element command's result for OnCommandResult; a code outside them is
// reported by the record's own operation text.
bool isForceCode(int code) { return code == 82 || code == 86 || code == 121 || code == 125; }
bool isUnforceCode(int code) { return code == 83 || code == 87 || code == 122 || code == 126; }
bool isWriteCode(int code) { return code == 85 || code == 89 || code == 124 || code == 128; }

} // namespace

CMonitorControl::CMonitorControl(IOnlineFrame& frame, IMonitorHost& host, ITimerDriver& timers)
    : m_frame(frame), m_host(host), m_timers(timers)
{
}

bool CMonitorControl::hasInOutOnline() const
{
    CDCenter* centre = m_frame.DataCenter();
    // False without a data centre too. Online modify then changes only the state on this side and
    // sends no command.
    return centre && centre->GetModCharacter().InOutOnline != 0;
}

bool CMonitorControl::IsOnlineModifyEnabled(int activeViewType) const
{
    // A pending action blocks the switch, whatever view is active.
    if (m_frame.HasPendingAction()) return false;
    return activeViewType == 0 || activeViewType == 1 || activeViewType == 2;
}

// ---- monitoring ----

void CMonitorControl::OnMonitor()
{
    if (m_bMonitoring) {
        StopMonitoring();
        return;
    }
    if (!m_host.SaveCurrentProject()) return;
    if (m_host.IsImageStale()) {
        // Set before compiling, so the action is already recorded if the compilation ends within
        // the call.
        m_frame.SetPendingAction(kPendingStartMonitoring);
        m_host.CompileProject();
        return;
    }
    StartMonitoring();
}

void CMonitorControl::StartMonitoring()
{
    if (m_bMonitoring) return;
    // Nothing is switched on until the force table has been read, so each early return from here
    // on leaves monitoring off with no timer to undo.
    if (!m_host.ValidatePLCProgram(true)) return;
    if (!m_frame.CheckMonitorPassword()) return;
    CSoftAddrMap forced;
    m_host.SetWaitCursor(true);
    const int result = CComm::ReadFouceElemTable(&forced, EXECUTE_WAIT, LEVEL_URGENT);
    m_host.SetWaitCursor(false);
    if (result != comm_result::kSuccess) {
        m_frame.ReportCommResult(result, "读取强制元件表");
        return;
    }
    m_ForceTable.InitForceTable(forced);
    StartMonitorTimers();
}

void CMonitorControl::showStateNow()
{
    // -1 is neither run nor stop, so a value the read left untouched is dropped by the test below.
    EnumPLCState state = static_cast<EnumPLCState>(-1);
    m_host.SetWaitCursor(true);
    const int result = CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT);
    m_host.SetWaitCursor(false);
    if (result != comm_result::kSuccess || (state != PLC_RUN && state != PLC_STOP)) return;
    // Shown at once: the mode that wants it is being entered.
    m_host.ShowRunState(state);
    // Outside both modes this shows nothing, but it records the state and can start the error
    // check.
    RunStateFound(state, false);
}

void CMonitorControl::registerWatch(CMDIDocBase* document)
{
    int kind = document->GetProgType();
    // A document without a program type is registered as the main program.
    if (kind == k_nProgNone) kind = k_nProgMain;
    // Only posted, so a failure arrives later in OnCommFailure with the registration kind.
    CComm::WriteWatchElem(static_cast<uint8_t>(g_fImageUnitNumber(kind, document->GetPOUID())),
                          static_cast<EnumProgType>(kind),
                          m_pMonitBuffer, m_frame.CommTarget(), EXECUTE_POST, LEVEL_NORMAL);
}

void CMonitorControl::StartMonitorTimers()
{
    showStateNow();
    m_bMonitoring = 1;
    // Starts from the buffer's present count, so only values written from now on count as answers.
    m_nSeenWrites = m_pMonitBuffer->GetValueWrites();
    m_nSilentTicks = 0;
    m_nLongestGap = 0;
    m_bStale = false;
    if (m_host.HasActiveChild()) {
        if (CMDIDocBase* document = m_host.ActiveDocument()) {
            // The buffer has to be filled before registerWatch, which hands it over as the watch
            // list.
            document->FillMonitorBuffer(m_pMonitBuffer.get());
            registerWatch(document);
            m_host.SetMonitorModeAll(true);
            m_host.EnableReplaceFor(document);
        }
    }
    m_timers.SetTimer(TIMER_WATCH, kWatchPeriodMs);
    m_timers.SetTimer(TIMER_REDRAW, kRedrawPeriodMs);
    // Online modify may have started this timer already.
    if (!m_bStateTimerOn) {
        m_timers.SetTimer(TIMER_STATE, kStatePeriodMs);
        m_bStateTimerOn = 1;
    }
}

void CMonitorControl::stopStateTimer()
{
    m_timers.KillTimer(TIMER_STATE);
    m_bStateTimerOn = 0;
    // m_nKnownState is kept, so a stop found at the next contact is still recognised as following
    // a run.
    m_host.ShowRunState(-1);
}

void CMonitorControl::StopMonitoring()
{
    // Cleared first, so a tick handled during the clean-up finds monitoring off.
    m_bMonitoring = 0;
    m_timers.KillTimer(TIMER_WATCH);
    m_timers.KillTimer(TIMER_REDRAW);
    // Online modify still relies on the state timer to notice that the PLC stopped.
    if (!m_bOnlineModify) stopStateTimer();
    CComm::ClearWatchCommand();
    m_host.SetMonitorModeAll(false);
    if (m_host.HasActiveChild())
        if (CMDIDocBase* document = m_host.ActiveDocument()) m_host.EnableReplaceFor(document);
    m_pMonitBuffer->ClearBuffer();
    m_ForceTable.ClearAll();
    m_bStale = false;
}

void CMonitorControl::DropOnlineState()
{
    // Drops the mode on this side only: unlike SetOnlineModifyState(false) it sends the PLC no
    // leave command. With the flag already down, StopMonitoring does not keep the state timer for
    // it.
    if (m_bOnlineModify) {
        m_bOnlineModify = 0;
        m_host.UpdateOnlineModifyMode(false);
    }
    if (m_bMonitoring) StopMonitoring();
    stopStateTimer();
}

void CMonitorControl::checkAnswers()
{
    const unsigned writes = m_pMonitBuffer->GetValueWrites();
    if (writes != m_nSeenWrites) {
        m_nSeenWrites = writes;
        // Only gaps that stayed below the limit are learned. The length of a real outage would
        // otherwise raise the limit for the next one.
        if (!m_bStale) m_nLongestGap = std::max(m_nLongestGap, m_nSilentTicks);
        m_nSilentTicks = 0;
        if (m_bStale) {
            m_bStale = false;
            m_frame.ReportCommResult(comm_report::kAnswersAgain, "监控");
        }
        return;
    }
    // The limit adapts to a slow link. If the longest gap so far was 10 ticks and kStaleTicks is
    // no larger than 20, the twentieth silent tick marks the values stale. Once stale, the counter
    // is no longer advanced.
    if (m_bStale || ++m_nSilentTicks < std::max(kStaleTicks, 2 * m_nLongestGap)) return;
    markStale();
}

void CMonitorControl::markStale()
{
    // Both the tick count and a reported timeout lead here, so the guard gives one line per
    // silence.
    if (m_bStale) return;
    // No values for a while: what is shown is no longer the PLC's.
    m_bStale = true;
    m_pMonitBuffer->MarkStale();
    m_host.ShowRunState(-1);
    if (m_host.HasActiveChild())
        if (CMDIDocBase* document = m_host.ActiveDocument()) {
            // Brings the stale marks to the screen now instead of at the next redraw tick.
            document->ReadMonitorBuffer(m_pMonitBuffer.get());
            document->RedrawViews();
        }
    m_frame.ReportCommResult(comm_report::kNoAnswer, "监控");
}

void CMonitorControl::OnTimer(int id)
{
    switch (id) {
    case TIMER_WATCH:
        if (m_bMonitoring != 1 || !m_host.HasActiveChild()) return;
        // Judges the answers to earlier reads before the next one is posted.
        checkAnswers();
        CComm::ReadWatchElemValue(m_pMonitBuffer, m_frame.CommTarget(), EXECUTE_POST, LEVEL_NORMAL);
        if (CMDIDocBase* document = m_host.ActiveDocument())
            if (document->FillMonitorBuffer(m_pMonitBuffer.get())) registerWatch(document);
        return;
    case TIMER_REDRAW:
        if (m_bMonitoring != 1 || !m_host.HasActiveChild()) return;
        if (CMDIDocBase* document = m_host.ActiveDocument()) {
            document->ReadMonitorBuffer(m_pMonitBuffer.get());
            document->RedrawViews();
        }
        return;
    case TIMER_STATE:
        if (m_bMonitoring == 1 || m_bOnlineModify)
            CComm::GetVKRState(nullptr, m_frame.CommTarget(), EXECUTE_POST, LEVEL_NORMAL);
        return;
    default: return;
    }
}

void CMonitorControl::OnCommFailure(platform::WPARAM result, platform::LPARAM kind)
{
    // Late results can still arrive after monitoring has ended and are dropped here.
    if (result == comm_result::kSuccess || m_bMonitoring != 1) return;
    // A PLC that does not answer for a while (frozen, busy, a slow link) is
    // watched on: the next answer brings the values back.
    if (result == comm_result::kTimeout) {
        // A watch list it did not take goes again with the next tick.
        if (kind == k_nRegistrationKind && m_host.HasActiveChild())
            if (CMDIDocBase* document = m_host.ActiveDocument()) document->SetWatchListChanged(true);
        markStale();
        return;
    }
    // Other failures end monitoring, and the timers and the buffer are cleaned up before the line
    // is reported.
    m_bMonitoring = 0;
    StopMonitoring();
    m_frame.ReportCommResult(static_cast<int>(result), "监控");
}

void CMonitorControl::RunStateFound(int state, bool byCommand)
{
    if (state != PLC_RUN && state != PLC_STOP) return;
    // Has to be worked out before m_nKnownState is overwritten. Run followed by stop without a
    // command gives true; stop followed by stop, or a first state of stop, gives false.
    const bool stoppedByItself = !byCommand && m_nKnownState == PLC_RUN && state == PLC_STOP;
    m_nKnownState = state;
    if (m_bMonitoring == 1 || m_bOnlineModify) m_host.ShowRunState(state);
    // It may have stopped on an error, found now or at the next contact after a silence: shown with its line.
    if (stoppedByItself) m_host.CheckRunError();
}

void CMonitorControl::OnPLCStateResult(int state)
{
    if (state == PLC_RUN) {
        RunStateFound(PLC_RUN, false);
        return;
    }
    if (state == PLC_STOP) {
        RunStateFound(PLC_STOP, false);
        // More state results can arrive while the question is open, and the flag keeps them from
        // asking again or leaving the mode underneath it.
        if (m_bAskingLeaveOnline || !m_bOnlineModify) return;
        if (hasInOutOnline()) {
            m_bAskingLeaveOnline = 1;
            // Persisting comes before the leave command, because what was downloaded in online
            // modify is kept only if it is persisted before leaving.
            if (platform::g_fPrompter().AskYesNo(k_strAskPersistOnStop)) SolidifyPLCProgram();
            m_bAskingLeaveOnline = 0;
            SetOnlineModifyState(false);
        } else {
            SetOnlineModifyState(false);
            platform::g_fPrompter().Inform(k_strLeftOnStop);
        }
        return;
    }
    // No state: online modify cannot be trusted any more.
    if (m_bAskingLeaveOnline || !m_bOnlineModify) return;
    // The mode is given up on this side without a command to the PLC, and the state timer stays if
    // monitoring needs it.
    if (!m_bMonitoring) stopStateTimer();
    m_bOnlineModify = 0;
    m_host.UpdateOnlineModifyMode(false);
    platform::g_fPrompter().Warn(k_strLeftOnNoState);
}

std::string CMonitorControl::ElemListText(const CSoftAddrMap& map, bool octal) const
{
    const bool symbols = CResourceCenter::IsShowSymbol();
    CDCenter* centre = m_frame.DataCenter();
    std::string text;
    for (const auto& [key, record] : map) {
        if (!record) continue;
        std::string name = record->strName;
        if (octal) {
            std::string shown;
            // A name that cannot be converted is listed as it is.
            if (g_fChangeAddrBase(name, false, shown)) name = shown;
        }
        if (symbols && centre) {
            std::string variable;
            // The variable's name replaces the address only when one is found and is not empty.
            if (centre->GetGVTList()->FindNameByAddress(name, variable) && !variable.empty()) name = variable;
        }
        if (!text.empty()) text += ",";
        text += name;
    }
    return text;
}

void CMonitorControl::OnCommandResult(CSoftAddrMap* second, structElemCmdResult* record)
{
    // The message hands over both maps and the record. Taking them into owners at once frees them
    // on every return, also when the record is null.
    std::unique_ptr<CSoftAddrMap> secondOwned(second);
    std::unique_ptr<structElemCmdResult> recordOwned(record);
    std::unique_ptr<CSoftAddrMap> elements(record ? record->pElemMap : nullptr);
    if (!record) return;
    const std::string secondText = second && !second->IsEmpty() ? ElemListText(*second, false) : std::string();
    std::string elemText = elements ? ElemListText(*elements, true) : std::string();
    const int code = record->nCmdCode;
    if (record->nResult == comm_result::kSuccess) {
        const char* operation = nullptr;
        if (isForceCode(code)) {
            // The table changes only after the PLC reported success, so it follows what is really
            // forced there.
            if (elements) m_ForceTable.AddForceAddr(*elements);
            operation = "强制";
        } else if (isUnforceCode(code)) {
            if (elements) m_ForceTable.RemoveForceAddr(*elements);
            operation = "取消强制";
        } else if (isWriteCode(code)) {
            operation = "写入";
        }
        // A successful command with a code outside the three groups is not reported.
        if (operation)
            m_frame.ReportCommResult(comm_result::kSuccess, operation, elemText, secondText,
                                     secondText.empty() ? 1 : 2);
        return;
    }
    // A failure names both lists as one: "M0" and "D5" become "M0,D5", and an empty first list
    // adds no comma.
    if (!secondText.empty()) elemText = elemText.empty() ? secondText : elemText + "," + secondText;
    const char* operation = isForceCode(code) ? "强制元件" : isUnforceCode(code) ? "取消强制" : isWriteCode(code) ? "写入" : nullptr;
    if (!operation) {
        // A command that never chose a code: name it by what the library says it was.
        operation = record->strOperation.empty() ? "写入" : record->strOperation.c_str();
    }
    m_frame.ReportCommResult(record->nResult, operation, elemText, std::string(), 1);
}

bool CMonitorControl::OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message) {
    case comm_msg::kWatchResult: OnCommFailure(wParam, lParam); return true;
    case comm_msg::kElemCmdResult:
        // The parameters carry pointers that OnCommandResult deletes, so a message must be
        // delivered only once.
        OnCommandResult(reinterpret_cast<CSoftAddrMap*>(wParam), reinterpret_cast<structElemCmdResult*>(lParam));
        return true;
    case comm_msg::kRunState: OnPLCStateResult(static_cast<int>(lParam)); return true;
    default: return false;
    }
}

// ---- online modify ----

void CMonitorControl::OnOnlineModify()
{
    if (m_bOnlineModify) {
        if (hasInOutOnline()) {
            // Holds off OnPLCStateResult, which could otherwise leave the mode while this question
            // is open.
            m_bAskingLeaveOnline = 1;
            if (platform::g_fPrompter().AskYesNo(k_strAskPersist)) SolidifyPLCProgram();
            m_bAskingLeaveOnline = 0;
        }
        SetOnlineModifyState(false);
        return;
    }
    if (platform::g_fPrompter().Message(k_strAskEnter, platform::EnumPromptIcon::Question,
                                        platform::EnumPromptButtons::YesNo, platform::EnumPromptAnswer::Yes)
        != platform::EnumPromptAnswer::Yes)
        return;
    // The mode needs a running PLC, since OnPLCStateResult leaves it as soon as a stop is found.
    if (!m_frame.RunPLCIfStopped()) {
        platform::g_fPrompter().Warn(k_strRunFailed);
        return;
    }
    SetOnlineModifyState(true);
}

bool CMonitorControl::SetOnlineModifyState(bool on)
{
    if (on) {
        // Monitoring may have started the timer already; the flag prevents a second start.
        if (!m_bStateTimerOn) {
            m_timers.SetTimer(TIMER_STATE, kStatePeriodMs);
            m_bStateTimerOn = 1;
        }
        showStateNow();
        if (hasInOutOnline()) {
            const int result = CComm::SingleCommand(g_fCommandCode(110, 100), 0, EXECUTE_WAIT, LEVEL_URGENT);
            m_frame.ReportCommResult(result, "进入在线修改状态");
            if (result != comm_result::kSuccess) return false;
            platform::g_fPrompter().Inform(k_strEntered);
        }
    } else {
        if (!m_bMonitoring) stopStateTimer();
        if (hasInOutOnline()) {
            const int result = CComm::SingleCommand(g_fCommandCode(131, 117), 0, EXECUTE_WAIT, LEVEL_URGENT);
            m_frame.ReportCommResult(result, "退出在线修改状态");
            if (result != comm_result::kSuccess) return false;
        }
    }
    // Reached only when the PLC accepted the switch or the model needs no command for it.
    m_bOnlineModify = on ? 1 : 0;
    m_host.UpdateOnlineModifyMode(on);
    return true;
}

void CMonitorControl::SolidifyPLCProgram()
{
    m_host.SetWaitCursor(true);
    // Waited for, so a leave command that follows goes out only after this one has ended.
    const int result = CComm::SingleCommand(g_fCommandCode(129, 90), 0, EXECUTE_WAIT, LEVEL_URGENT);
    m_host.SetWaitCursor(false);
    m_frame.ReportCommResult(result, "固化");
}

void CMonitorControl::UnforceAllElements()
{
    m_host.SetWaitCursor(true);
    const int result = CComm::SingleCommand(g_fCommandCode(77, 53), 0, EXECUTE_WAIT, LEVEL_URGENT);
    m_host.SetWaitCursor(false);
    // After a failure the table keeps its entries, because the elements may still be forced in the
    // PLC.
    if (result == comm_result::kSuccess) m_ForceTable.ClearAll();
    m_frame.ReportCommResult(result, "取消全部强制元件");
}
