// The frame's modem dial-up against the real library and a scripted Hayes
// modem on a pty: the MODEM menu's dial runs the number dialog, prepares and
// dials the modem, lights the indicator of pane 1 and starts the carrier
// watch, whose tick clears the indicator once the telephone line is gone;
// on a TCP link the three commands are greyed. A modem that says nothing
// keeps no window waiting: the command shows that it runs and can be given up.

#include "GuiTestSupport.h"
#include "FakeModemLink.h"

#include "app/QtTimerDriver.h"
#include "comm/Comm.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/ErrorCenter.h"
#include "online/DialSet.h"
#include "platform/MessagePort.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <thread>

namespace {

TEST(ModemFrame, DialFromTheMenuLightsTheIndicatorUntilTheCarrierGoes)
{
    fakemodem::CFakeModem modem;
    ASSERT_TRUE(modem.Valid());
    CStartedApp started;
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(g_fUseFakeModem(modem, 50));

    // The MODEM menu sits in the communication menu.
    QAction* dial = frame->Action(33088);
    ASSERT_NE(dial, nullptr);
    frame->UpdateCommandUI();
    EXPECT_TRUE(dial->isEnabled());

    bool asked = false;
    g_fWhenModal<CDialSet>([&asked](CDialSet* dialog) {
        asked = true;
        dialog->NumberEdit()->setText(" 5551234 ");
        dialog->findChild<QPushButton*>("Dial")->click();
    });
    dial->trigger();
    ASSERT_TRUE(asked);
    QLabel* pane = frame->StatusPane(1);
    ASSERT_NE(pane, nullptr);
    for (int i = 0; i < 400 && pane->text().isEmpty(); ++i) {
        platform::CMessagePort::Instance().WaitAndProcess(5);
        QApplication::processEvents();
    }
    EXPECT_EQ(pane->text().toStdString(), "MODEM已连接");
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATE0", "ATL0", "ATD5551234"}));
    CQtTimerDriver* timers = frame->ModemTimers();
    ASSERT_NE(timers, nullptr);
    EXPECT_EQ(timers->Period(4), 5000);

    modem.SetCarrier(false);
    ASSERT_TRUE(timers->Fire(4));
    EXPECT_TRUE(pane->text().isEmpty());
    EXPECT_FALSE(timers->IsRunning(4));

    // On a TCP link the modem commands are greyed.
    frame->LinkState().m_nInterface = INTERFACE_TCP_CLIENT;
    frame->UpdateCommandUI();
    for (int id : {33088, 33090, 33106}) EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    frame->LinkState().m_nInterface = INTERFACE_SERIAL;
}

TEST(ModemFrame, AModemThatSaysNothingShowsTheCommandRunningAndItCanBeGivenUp)
{
    fakemodem::CFakeModem modem;
    ASSERT_TRUE(modem.Valid());
    modem.SetSilent(true);
    CStartedApp started;
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(g_fUseFakeModem(modem, 1)); // the working waits: seconds for each line
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    CErrorCenter::ClearAllMessage();

    // "Initialise": three lines, each waited for; the first is given up once the busy dialog shows.
    const structWaitSeen seen = g_fRunWaiting(*frame, 33106, true);
    EXPECT_TRUE(seen.bBusyShown);
    EXPECT_GE(seen.nTicks, 10) << "the UI thread stopped while the modem was waited for";
    // Nothing after the given-up line was sent; the command said it was given up.
    EXPECT_EQ(modem.Commands(), std::vector<std::string>{"AT&F"});
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
    bool failed = false;
    for (size_t i = 0; i < CErrorCenter::GetMessageCount(ERROR_PAGE_COMM); ++i) {
        structErrorMessage line;
        if (CErrorCenter::GetMessage(static_cast<int>(i), ERROR_PAGE_COMM, line) && line.strCode == "W2017") failed = true;
    }
    EXPECT_TRUE(failed);
}

} // namespace
