/*
 * Runs the modem's dial, redial, hang-up and initialisation sequences and keeps the progress
 * window in step with them. AT lines are waited for on the spot, while dialling and hanging up are
 * only posted and get their outcome in OnModemProgress. A successful dial starts the carrier watch
 * there, and a successful hang-up or a failed carrier check ends it. The dialled number goes into
 * the settings store, from which redial takes it.
 */
#include "online/ModemDial.h"

#include "comm/CommTypes.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/ModemLink.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "online/TimerDriver.h"
#include "platform/Prompter.h"

namespace {
constexpr int k_nDialCode = 133;
constexpr int k_nHangUpCode = 134;

std::string text(unsigned id)
{
    return g_fLoadString(id);
}
} // namespace

CModemDial::CModemDial(IOnlineFrame& frame, IModemDialHost& host, IModemLink& link, ITimerDriver& timers,
                       CDialProcess& progress)
    : m_frame(frame), m_host(host), m_link(link), m_timers(timers), m_progress(progress)
{
}

std::string CModemDial::Trimmed(const std::string& number)
{
    const char* blanks = " \t\r\n";
    size_t first = number.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    size_t last = number.find_last_not_of(blanks);
    // For " 123 " first is 1 and last is 3, so three characters are taken.
    return number.substr(first, last - first + 1);
}

bool CModemDial::CanUseModem() const
{
    return m_frame.LinkState().m_nInterface == INTERFACE_SERIAL;
}

std::string CModemDial::storedNumber() const
{
    std::string number;
    // Without a store the number stays empty.
    if (CSimpleDatas* store = CResourceCenter::m_pSimpleDatas) store->Get(kNumberKey, number);
    return number;
}

bool CModemDial::prepare(const char* line)
{
    const std::string name = std::string(" ") + line + " ";
    m_progress.SetLine1(text(63240) + name + "...");
    if (m_link.ATCmdSend(line) == 0) return true;
    m_progress.SetLine1(text(63069) + name + text(63070));
    // Undoes the disabling that ShowDialProgress(true) did, so the user can go on working after a
    // refused line. The caller then only has to return.
    m_host.EnableFrame(true);
    m_progress.SetButtons(true, false);
    return false;
}

void CModemDial::dialStored(const std::string& number)
{
    m_progress.SetTitle(text(63065));
    m_progress.SetLine1(text(63065));
    m_progress.SetLine2(text(63066) + number + "...");
}

void CModemDial::OnModemDial(const DialSetRunner& runDialSet)
{
    // 0 means that a line is already up, and a second dial is turned away before anything is
    // asked.
    if (m_link.ATIsConnected() == 0) {
        platform::g_fPrompter().Warn(text(62847));
        return;
    }
    std::string number = storedNumber();
    // The runner edits number in place. When it returns false nothing has been shown, sent or
    // stored yet.
    if (!runDialSet || !runDialSet(number)) return;
    number = Trimmed(number);

    m_progress.SetButtons(false, true);
    m_progress.SetTitle(text(63065));
    m_progress.SetLine2(std::string());
    m_host.ShowDialProgress(true);
    // The window has to be up by now, because prepare writes its progress and failure into it. The
    // first refused line ends the attempt, so "ATL0" is not sent after a failed "ATE0".
    if (!prepare("ATE0") || !prepare("ATL0")) return;

    dialStored(number);
    m_link.ATDial(number, m_frame.CommTarget());
    // Stored as soon as the dial is posted, without waiting for its outcome, so Redial can repeat
    // a number that did not get through.
    if (CSimpleDatas* store = CResourceCenter::m_pSimpleDatas) store->Set(kNumberKey, number);
}

void CModemDial::Redial()
{
    const std::string number = storedNumber();
    m_progress.SetButtons(false, true);
    dialStored(number);
    m_host.ShowDialProgress(true);
    m_link.ATDial(number, m_frame.CommTarget());
}

void CModemDial::OnModemHangUp()
{
    // The library's refusal counts as not connected.
    if (m_link.ATIsConnected() != 0) {
        m_progress.SetButtons(false, true);
        platform::g_fPrompter().Warn(text(63073));
        return;
    }
    // Hidden while the texts change and then shown again, which also disables the frame until the
    // hang-up is answered.
    m_host.ShowDialProgress(false);
    m_progress.SetButtons(false, true);
    m_progress.SetTitle(text(63071));
    m_progress.SetLine1(text(63072));
    m_progress.SetLine2(std::string());
    m_host.ShowDialProgress(true);
    m_link.ATHangUp(m_frame.CommTarget());
}

void CModemDial::OnModemInit()
{
    if (m_link.ATIsConnected() == 0) {
        platform::g_fPrompter().Warn(text(62878));
        return;
    }
    int result = 0;
    // The first failure ends the loop, so "AT&W", which saves the modem's settings, is sent only
    // after both lines before it were accepted.
    for (const char* line : {"AT&F", "ATS0=1", "AT&W"})
        if ((result = m_link.ATCmdSend(line)) != 0) break;
    // A line the user gave up waiting for is reported as given up.
    const int reported = result == 0 ? comm_result::kSuccess
                         : result == comm_result::kCancelled ? comm_result::kCancelled
                                                            : comm_result::kFailed;
    // Other nonzero results, such as -1 or -2, have become kFailed by now.
    m_frame.ReportCommResult(reported, text(63074));
}

void CModemDial::stopWatch()
{
    m_timers.KillTimer(kWatchTimer);
    // With the flag down, OnTimer ignores a tick that still arrives.
    m_bWatching = false;
}

void CModemDial::OnModemProgress(platform::WPARAM code, platform::LPARAM lParam)
{
    const int result = static_cast<int>(lParam);
    if (code == k_nDialCode) {
        if (result == 0) {
            m_progress.SetButtons(false, true);
            m_progress.SetTitle(text(63001));
            m_progress.SetLine1(text(63001));
            m_progress.SetLine2(std::string());
            m_timers.SetTimer(kWatchTimer, kWatchPeriodMs);
            m_bWatching = true;
            m_host.SetModemIndicator(true);
            // Leaves the success text readable for a second. The call captures this, so the object
            // must still exist when it runs.
            m_host.RunLater(1000, [this] { m_host.ShowDialProgress(false); });
            return;
        }
        m_progress.SetButtons(true, true);
        m_progress.SetTitle(text(62998));
        m_progress.SetOKText(text(62924));
        m_progress.SetLine1(text(62999));
        // -1 and -3 have their own texts; another failure, such as -2, gets 63004.
        m_progress.SetLine2(text(result == -1 ? 63000 : result == -3 ? 63003 : 63004));
        m_host.ShowDialProgress(true);
        // Must follow ShowDialProgress(true), which has just disabled the frame.
        if (result == -1) m_host.EnableFrame(true);
        return;
    }
    if (code != k_nHangUpCode) return;
    if (result == 0) {
        // Stopped first, so that the watch does not take the requested hang-up for a lost carrier.
        stopWatch();
        m_progress.SetButtons(true, true);
        m_progress.SetTitle(text(63005));
        m_progress.SetOKText(text(63006));
        m_progress.SetLine1(text(63007));
        m_progress.SetLine2(std::string());
        m_host.RunLater(500, [this] { m_host.ShowDialProgress(false); });
        m_host.SetModemIndicator(false);
        return;
    }
    // The modem did not hang up: the line stays watched; the window offers
    // "关闭" and the frame is usable again.
    m_progress.SetLine2(text(63004));
    m_progress.SetButtons(true, false);
    m_host.EnableFrame(true);
}

void CModemDial::CheckModemLink()
{
    const int state = m_link.ATIsConnected();
    if (state == 0) {
        m_host.SetModemIndicator(true);
        return;
    }
    // A nonzero answer ends the watch, so a lost carrier is handled once and not again every five
    // seconds.
    stopWatch();
    m_host.SetModemIndicator(false);
    m_progress.SetOKText(text(63006));
    m_progress.SetLine1(text(state == -1 ? 63008 : 63009));
    m_progress.SetLine2(std::string());
}

void CModemDial::OnTimer(int id)
{
    if (id == kWatchTimer && m_bWatching) CheckModemLink();
}
