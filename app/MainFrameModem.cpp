// CMainFrame: the modem dial-up (MODEM menu: dial, hang up, initialise), its
// progress window, the carrier watch on timer 4 and the modem indicator of
// status-bar pane 1. The logic lives in online/ModemDial; the frame binds it
// to the library, its windows and its timer.

#include "MainFrame.h"

#include "comm/CommTypes.h"
#include "model/StringTable.h"
#include "online/DialProcess.h"
#include "online/DialProcessSet.h"
#include "online/DialSet.h"
#include "online/ModemDial.h"
#include "online/ModemLink.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

constexpr unsigned k_nConnectedText = 62848; // "MODEM已连接"

class CFrameDialHost : public IModemDialHost {
public:
    CFrameDialHost(CMainFrame& frame, CDialProcessSet& window) : m_frame(frame), m_window(window) {}
    void ShowDialProgress(bool show) override
    {
        if (!show) {
            m_frame.setEnabled(true);
            m_window.hide();
            return;
        }
        m_window.adjustSize();
        m_window.move(m_frame.geometry().center() - m_window.rect().center());
        m_window.show();
        m_window.raise();
        m_window.repaint();
        m_frame.setEnabled(false);
    }
    void EnableFrame(bool enable) override { m_frame.setEnabled(enable); }
    void SetModemIndicator(bool connected) override
    {
        QLabel* pane = m_frame.StatusPane(1);
        if (!pane) return;
        pane->setText(connected ? QString::fromStdString(g_fLoadString(k_nConnectedText)) : QString());
        pane->setProperty("modemConnected", connected);
        pane->update();
    }
    void RunLater(int ms, std::function<void()> f) override
    {
        QTimer::singleShot(ms, &m_window, std::move(f));
    }

private:
    CMainFrame& m_frame;
    CDialProcessSet& m_window;
};

} // namespace

// The dial-up's parts, in the order they are made (and destroyed in reverse).
struct structModemDialUp {
    explicit structModemDialUp(CMainFrame& frame)
        : window(std::make_unique<CDialProcessSet>(progress)),
          host(frame, *window),
          timers([this](int id) { dial.OnTimer(id); }),
          dial(frame, host, link, timers, progress)
    {
    }
    CDialProcess progress;
    std::unique_ptr<CDialProcessSet> window; // a window of its own: disabling the frame leaves it usable
    CFrameDialHost host;
    CCommModemLink link;
    CQtTimerDriver timers;
    CModemDial dial;
};

void CMainFrame::registerModemHandlers()
{
    m_pModem = std::make_shared<structModemDialUp>(*this);
    structModemDialUp& modem = *m_pModem;
    modem.progress.fnRedial = [&modem] { modem.dial.Redial(); };
    modem.progress.fnClose = [&modem] { modem.host.ShowDialProgress(false); };

    auto serialOnly = [&modem] { return modem.dial.CanUseModem(); };
    m_router.SetHandler(
        CModemDial::kDialCommand, [this, &modem](int) { modem.dial.OnModemDial(CDialSet::Runner(this)); }, serialOnly);
    m_router.SetHandler(CModemDial::kHangUpCommand, [&modem](int) { modem.dial.OnModemHangUp(); }, serialOnly);
    m_router.SetHandler(CModemDial::kInitCommand, [&modem](int) { modem.dial.OnModemInit(); }, serialOnly);
    SetCommMessageHandler(comm_msg::kModemResult,
                          [&modem](platform::WPARAM code, platform::LPARAM result) -> platform::LRESULT {
                              modem.dial.OnModemProgress(code, result);
                              return 0;
                          });
}

CQtTimerDriver* CMainFrame::ModemTimers() const
{
    return m_pModem ? &m_pModem->timers : nullptr;
}
