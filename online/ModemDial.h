#pragma once
// CModemDial: the main frame's modem dial-up. Dial (33088) prepares the
// modem ("ATE0", "ATL0") and dials the number the user confirms; redial
// dials the stored number again without the preparation; hang up (33090);
// initialise (33106: "AT&F", "ATS0=1", "AT&W"). Dial and hang-up results
// come back as WM_USER+207 (OnModemProgress); while the line is up timer 4
// watches the carrier every 5 s and status-bar pane 1 shows the modem
// indicator. The progress window is a CDialProcess; the frame's side of it
// (showing it, enabling the frame, the indicator, a later call) is
// IModemDialHost.

#include "online/DialProcess.h"
#include "platform/MessagePort.h"

#include <functional>
#include <string>

class IModemLink;
class IOnlineFrame;
class ITimerDriver;

class IModemDialHost {
public:
    virtual ~IModemDialHost() = default;
    // True: centres, shows and repaints the progress window and disables
    // the frame; false: enables the frame and hides the window.
    virtual void ShowDialProgress(bool show) = 0;
    virtual void EnableFrame(bool enable) = 0;
    // Status-bar pane 1: the modem bitmap and "MODEM已连接", or nothing.
    virtual void SetModemIndicator(bool connected) = 0;
    // Runs f after ms on the UI thread without blocking it.
    virtual void RunLater(int ms, std::function<void()> f) = 0;
};

class CModemDial {
public:
    static constexpr int kDialCommand = 33088;
    static constexpr int kHangUpCommand = 33090;
    static constexpr int kInitCommand = 33106;
    static constexpr int kWatchTimer = 4;
    static constexpr int kWatchPeriodMs = 5000;
    static constexpr const char* kNumberKey = "DialPhoneNumber";

    // Runs the number dialog (CDialSet) on the number; true for "拨号" with the trimmed number.
    using DialSetRunner = std::function<bool(std::string& number)>;

    CModemDial(IOnlineFrame& frame, IModemDialHost& host, IModemLink& link, ITimerDriver& timers,
               CDialProcess& progress);

    // The three commands are offered on the serial port only.
    bool CanUseModem() const;
    void OnModemDial(const DialSetRunner& runDialSet);
    void Redial();
    void OnModemHangUp();
    void OnModemInit();
    // WM_USER+207: wParam the command code (133 dial, 134 hang-up), lParam the result.
    void OnModemProgress(platform::WPARAM code, platform::LPARAM result);
    // Timer 4.
    void CheckModemLink();
    void OnTimer(int id);
    bool IsWatching() const { return m_bWatching; }

    // Blanks at both ends removed.
    static std::string Trimmed(const std::string& text);

private:
    std::string storedNumber() const;
    // Runs one preparation line; false (with the failure shown) when the modem refused it.
    bool prepare(const char* line);
    void dialStored(const std::string& number);
    void stopWatch();

    IOnlineFrame& m_frame;
    IModemDialHost& m_host;
    IModemLink& m_link;
    ITimerDriver& m_timers;
    CDialProcess& m_progress;
    bool m_bWatching = false;
};
