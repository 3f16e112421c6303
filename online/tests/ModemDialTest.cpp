// The modem dial-up of the main frame: against the real library and a
// scripted Hayes modem on a pty (with fake DTR and DCD lines), and against a
// recording link for the refusals. Modem waits are scaled down fifty times.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "FakeModemLink.h"
#include "FakeOnlineFrame.h"
#include "comm/Comm.h"
#include "comm/ModbusProtocol.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/DialProcess.h"
#include "online/ModemDial.h"
#include "online/ModemLink.h"
#include "online/TimerDriver.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using fakemodem::CFakeModem;
using fakemodem::EnumDialOutcome;
using platform::CRecordingTarget;
using platform::CScriptedPrompter;

std::string S(unsigned id)
{
    return g_fLoadString(id);
}

// Keeps the timers that are set, id to period, so a test can compare the whole map. Time never
// fires them: a test calls OnTimer itself.
class CTimers : public ITimerDriver {
public:
    void SetTimer(int id, int periodMs) override { running[id] = periodMs; }
    void KillTimer(int id) override { running.erase(id); }
    std::map<int, int> running;
};

class CDialHost : public IModemDialHost {
public:
    // Showing the progress window disables the main frame and hiding it enables it again.
    // EnableFrame can free the frame while the window stays up, which is the state checked after a
    // failure.
    void ShowDialProgress(bool show) override
    {
        bShown = show;
        bFrameEnabled = !show;
    }
    void EnableFrame(bool enable) override { bFrameEnabled = enable; }
    void SetModemIndicator(bool connected) override { bIndicator = connected; }
    // Runs the delayed action at once, so the close that follows a success has already happened
    // when the result message has been handled. The tests can then expect bShown to be false
    // without waiting.
    void RunLater(int, std::function<void()> f) override { f(); }
    bool bShown = false;
    bool bFrameEnabled = true;
    bool bIndicator = false;
};

// What the main frame holds: the dial-up logic with its progress window,
// host, timers and a window that takes the library's WM_USER+207.
struct structDialFrame {
    // The handler uses dial, which is declared after window and so does not exist yet when the
    // handler is created; that works because it runs only when a message is delivered. Keep dial
    // the last member: it is given references to the ones before it.
    explicit structDialFrame(IModemLink& link)
        : window(platform::CMessagePort::Instance(),
                 [this](const CRecordingTarget::Record& r) -> platform::LRESULT {
                     if (r.message == comm_msg::kModemResult) dial.OnModemProgress(r.wParam, r.lParam);
                     return 0;
                 }),
          dial(frame, host, link, timers, progress)
    {
        // Modem results are addressed to the frame's target, so without this id they would not
        // reach the handler above and results() would run out its rounds.
        frame.nTarget = window.Id();
        progress.fnRedial = [this] { dial.Redial(); };
        progress.fnClose = [this] { host.ShowDialProgress(false); };
    }
    CFakeOnlineFrame frame;
    CDialHost host;
    CTimers timers;
    CDialProcess progress;
    CRecordingTarget window;
    CModemDial dial;
};

class ModemDialLine : public ::testing::TestWithParam<EnumProtocalType> {
protected:
    // The order matters. The prompter and the settings are in place before the dial logic exists,
    // and the library is destroyed first so that no state of an earlier test remains when the fake
    // modem is installed and the port opened.
    void SetUp() override
    {
        ASSERT_TRUE(modem.Valid());
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        platform::g_fSetPrompter(&prompter);
        CResourceCenter::m_pSimpleDatas = &settings;
        CComm::Destroy();
        ASSERT_TRUE(g_fUseFakeModem(modem, 50));
        ASSERT_TRUE(g_fOpenModemPort(GetParam()));
        f = std::make_unique<structDialFrame>(link);
    }
    // The library goes first, then the messages still queued are delivered while the window and
    // dial logic they lead to exist. Only then is the frame freed, and the global pointers are
    // cleared before the members they point to are destroyed.
    void TearDown() override
    {
        CComm::Destroy();
        platform::CMessagePort::Instance().ProcessPending();
        f.reset();
        CResourceCenter::m_pSimpleDatas = nullptr;
        platform::g_fSetPrompter(nullptr);
    }
    // Pumps the UI thread's messages until n results of the modem commands came.
    bool results(size_t n)
    {
        for (int i = 0; i < 4000 && f->window.Count(comm_msg::kModemResult) < n; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        return f->window.Count(comm_msg::kModemResult) >= n;
    }
    // Needs at least one recorded message, so call it only after results() has succeeded.
    int lastResult() const { return static_cast<int>(f->window.Records().back().lParam); }
    void dial(const std::string& typed)
    {
        // Stands in for the number dialog: it fills in the typed text and returns true, as when
        // the dialog is accepted. Returning false means cancel.
        f->dial.OnModemDial([typed](std::string& number) {
            number = typed;
            return true;
        });
    }
    std::string dialCommand(const std::string& number) const
    {
        // The dial prefix depends on the protocol: 5551234 goes out as ATD5551234 with
        // PROTOCAL_CPP and as ATDT5551234 with Modbus.
        return (GetParam() == PROTOCAL_CPP ? "ATD" : "ATDT") + number;
    }

    CFakeModem modem;
    CScriptedPrompter prompter;
    CSimpleDatas settings;
    CCommModemLink link;
    std::unique_ptr<structDialFrame> f;
};

TEST_P(ModemDialLine, DialPreparesTheModemConnectsAndWatchesTheCarrier)
{
    dial("  5551234 ");
    EXPECT_TRUE(f->host.bShown);
    ASSERT_TRUE(results(1));
    EXPECT_EQ(lastResult(), 0);
    // Two preparation lines precede the dial command, and the blanks around the typed number are
    // gone both here and in the stored setting.
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATE0", "ATL0", dialCommand("5551234")}));
    std::string stored;
    ASSERT_TRUE(settings.Get(CModemDial::kNumberKey, stored));
    EXPECT_EQ(stored, "5551234");
    // The whole map is compared, so the carrier watch, timer 4, must be the only timer left
    // running after the connection.
    EXPECT_EQ(f->timers.running, (std::map<int, int>{{4, 5000}}));
    EXPECT_TRUE(f->host.bIndicator);
    EXPECT_EQ(f->progress.View().strTitle, S(63001));
    EXPECT_FALSE(f->host.bShown); // closed a moment after the success
    EXPECT_TRUE(prompter.Prompts().empty());

    // The watch finds the carrier; then the telephone line is pulled.
    f->dial.OnTimer(4);
    EXPECT_TRUE(f->host.bIndicator);
    modem.SetCarrier(false);
    // Each tick of timer 4 queries the carrier anew. Once it is lost, the timer stops, the
    // indicator goes out and the progress window reports it.
    f->dial.OnTimer(4);
    EXPECT_FALSE(f->host.bIndicator);
    EXPECT_TRUE(f->timers.running.empty());
    EXPECT_EQ(f->progress.View().strLine1, S(63009));
    EXPECT_EQ(f->progress.View().strOKText, S(63006));
}

TEST_P(ModemDialLine, HangUpWhoseCarrierDropsWithDTRSendsNoText)
{
    dial("7");
    ASSERT_TRUE(results(1));
    ASSERT_EQ(lastResult(), 0);
    // Empties the log of the dial's commands, so that Received() below covers the hang-up alone.
    modem.ClearLog();
    modem.SetHangUpOnDTR(true, 300); // within the four carrier polls after the drop
    f->dial.OnModemHangUp();
    EXPECT_EQ(f->progress.View().strTitle, S(63071));
    ASSERT_TRUE(results(2));
    EXPECT_EQ(lastResult(), 0);
    // Dropping DTR was enough to end the carrier, so the +++ATH text was not needed.
    EXPECT_EQ(modem.Received(), "");
    EXPECT_TRUE(f->timers.running.empty());
    EXPECT_FALSE(f->host.bIndicator);
    EXPECT_EQ(f->progress.View().strTitle, S(63005));
    EXPECT_EQ(f->progress.View().strLine1, S(63007));
    EXPECT_FALSE(f->host.bShown);

    // Not connected any more: a second hang-up is refused with a message and queues nothing.
    f->dial.OnModemHangUp();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{S(63073)}));
    EXPECT_EQ(modem.Received(), "");
}

TEST_P(ModemDialLine, InitialisingSendsTheThreeLinesAndIsRefusedWhileConnected)
{
    f->dial.OnModemInit();
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"AT&F", "ATS0=1", "AT&W"}));
    // The three lines together give a single report, not one each.
    ASSERT_EQ(f->frame.reports.size(), 1u);
    EXPECT_EQ(f->frame.reports[0].nResult, 1);
    EXPECT_EQ(f->frame.reports[0].strOperation, S(63074));

    // Nothing has been dialled in this test, so the refusal can come only from querying the
    // carrier line, not from a remembered connection.
    modem.SetCarrier(true);
    modem.ClearLog();
    f->dial.OnModemInit();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{S(62878)}));
    EXPECT_TRUE(modem.Commands().empty());
    // And dialling is refused too, before the number is asked for.
    bool asked = false;
    // The callback would set the flag if it ran, so a false flag proves that the carrier is
    // checked before the number is requested.
    f->dial.OnModemDial([&](std::string&) { return asked = true; });
    EXPECT_FALSE(asked);
    EXPECT_EQ(g_fLastMessage(prompter), S(62847));
}

TEST_P(ModemDialLine, ASilentModemFailsThePreparationAndNothingIsDialled)
{
    modem.SetSilent(true);
    dial("12");
    // The preparation runs inside OnModemDial, so its failure shows without pumping messages. The
    // text names the line that got no answer, and the log below shows that neither ATL0 nor the
    // dial command followed it.
    EXPECT_EQ(f->progress.View().strLine1, S(63069) + " ATE0 " + S(63070));
    EXPECT_TRUE(f->progress.View().bButtonsShown);
    // There is nothing to redial after a failed preparation, so button 1 is disabled and button 2
    // carries the close text rather than the cancel text used when a redial is offered.
    EXPECT_FALSE(f->progress.View().bOKEnabled);
    EXPECT_EQ(f->progress.View().strCancelText, S(63217));
    EXPECT_TRUE(f->host.bFrameEnabled);
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATE0"}));
    // "关闭" closes the window.
    EXPECT_TRUE(f->progress.OnCancel());
    EXPECT_FALSE(f->host.bShown);
}

INSTANTIATE_TEST_SUITE_P(BothProtocols, ModemDialLine, ::testing::Values(PROTOCAL_CPP, PROTOCAL_MODBUS),
                         [](const auto& info) { return info.param == PROTOCAL_CPP ? "Frame" : "Modbus"; });

// Reuses the fixture for cases that are run with PROTOCAL_CPP only; the expected commands below
// can therefore be written out with ATD.
class ModemDialFrameLine : public ModemDialLine {};

TEST_P(ModemDialFrameLine, NoDialtoneOffersARedialWithoutPreparation)
{
    modem.SetDialOutcome(EnumDialOutcome::NoDialtone);
    dial("5551234");
    ASSERT_TRUE(results(1));
    EXPECT_EQ(lastResult(), -3);
    const CDialProcess::structView& view = f->progress.View();
    EXPECT_EQ(view.strTitle, S(62998));
    EXPECT_EQ(view.strLine1, S(62999));
    EXPECT_EQ(view.strLine2, S(63003));
    EXPECT_EQ(view.strOKText, S(62924));
    EXPECT_EQ(view.strCancelText, S(63218));
    EXPECT_TRUE(view.bButtonsShown && view.bOKEnabled);
    EXPECT_TRUE(f->host.bShown);
    // A failed dial must not start the carrier watch.
    EXPECT_FALSE(f->timers.running.count(4));

    modem.ClearLog();
    modem.SetDialOutcome(EnumDialOutcome::Connect);
    EXPECT_TRUE(f->progress.OnOK());
    EXPECT_FALSE(f->progress.View().bButtonsShown);
    ASSERT_TRUE(results(2));
    EXPECT_EQ(lastResult(), 0);
    // The redial takes the stored number and goes straight to the dial command, with no ATE0 or
    // ATL0 before it.
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATD5551234"}));
    EXPECT_TRUE(f->host.bIndicator);
}

TEST_P(ModemDialFrameLine, ASilentModemIsHungUpAfterTheDialWait)
{
    // Redial skips the preparation, so the test sends ATE0 itself while the modem still answers.
    // Silence and the cleared log come after it, leaving only the redial's own text to compare.
    EXPECT_EQ(CComm::ATCmdSend("ATE0", EXECUTE_WAIT, LEVEL_URGENT), 0);
    settings.Set(CModemDial::kNumberKey, std::string("99"));
    modem.SetSilent(true);
    modem.ClearLog();
    f->dial.Redial();
    ASSERT_TRUE(results(1));
    EXPECT_EQ(lastResult(), -2);
    // With no answer to the dial, the library sends the escape and hang-up text by itself and
    // reports -2. The number 99 comes from the settings, as no dialog was involved.
    EXPECT_EQ(modem.Received(), "ATD99\r\n+++ATH\r\n");
    EXPECT_EQ(f->progress.View().strLine2, S(63004));
}

INSTANTIATE_TEST_SUITE_P(Frame, ModemDialFrameLine, ::testing::Values(PROTOCAL_CPP),
                         [](const auto&) { return "Frame"; });

// A link that answers from a script and records what was asked of it.
class CScriptedModemLink : public IModemLink {
public:
    int ATIsConnected() override
    {
        calls.push_back("?");
        return nConnected;
    }
    int ATCmdSend(const std::string& line) override
    {
        calls.push_back(line);
        return 0;
    }
    // Only records the call and posts no result, so the tests play the outcome by calling
    // OnModemProgress.
    void ATDial(const std::string& number, platform::TargetId) override { calls.push_back("dial " + number); }
    void ATHangUp(platform::TargetId) override { calls.push_back("hang up"); }
    // The answer to the carrier query: 0 means connected, and the default -2 means no carrier. The
    // tests also use -1 for a port that cannot open and a positive message number for a refused
    // query.
    int nConnected = -2;
    std::vector<std::string> calls;
};

class ModemDialRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        CResourceCenter::m_pSimpleDatas = &settings;
    }
    void TearDown() override
    {
        CResourceCenter::m_pSimpleDatas = nullptr;
        platform::g_fSetPrompter(nullptr);
    }
    CScriptedPrompter prompter;
    CSimpleDatas settings;
    CScriptedModemLink link;
    // Declared after link because it keeps a reference to it; members are destroyed in reverse
    // order, so the link outlives the dial logic.
    structDialFrame f{link};
};

TEST_F(ModemDialRules, TheCommandsAreOfferedOnTheSerialPortOnly)
{
    EXPECT_TRUE(f.dial.CanUseModem());
    for (int type : {INTERFACE_TCP_CLIENT, INTERFACE_TCP_SERVER}) {
        f.frame.linkState.m_nInterface = type;
        EXPECT_FALSE(f.dial.CanUseModem()) << type;
    }
}

TEST_F(ModemDialRules, TheStoredNumberIsProposedAndCancelQueuesNothing)
{
    settings.Set(CModemDial::kNumberKey, std::string("0123"));
    std::string proposed;
    f.dial.OnModemDial([&](std::string& number) {
        proposed = number;
        return false;
    });
    EXPECT_EQ(proposed, "0123");
    // The single question mark is the carrier query made before the number is requested; after the
    // cancel neither a preparation line nor a dial follows.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"?"}));
    EXPECT_FALSE(f.host.bShown);
}

TEST_F(ModemDialRules, ARefusedCarrierQueryCountsAsNotConnected)
{
    // Only 0 may count as connected. A test for non-negative values would take 62352 for a
    // carrier, letting the hang-up through and refusing the initialising.
    link.nConnected = 62352;
    f.dial.OnModemHangUp();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{S(63073)}));
    f.dial.OnModemInit();
    // The first query belongs to the refused hang-up, the second to the initialising, which then
    // sends its three lines.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"?", "?", "AT&F", "ATS0=1", "AT&W"}));
}

TEST_F(ModemDialRules, AFailedHangUpLeavesTheLineWatchedAndTheFrameUsable)
{
    // Message 133 carries a dial's result and 134 a hang-up's, with 0 for success in the second
    // argument. This call therefore puts the logic into the connected state, with timer 4 running
    // and the indicator on.
    f.dial.OnModemProgress(133, 0);
    link.nConnected = 0;
    f.dial.OnModemHangUp();
    EXPECT_FALSE(f.host.bFrameEnabled);
    // The hang-up failed, so the line may still be up: the watch and the indicator stay, while the
    // frame is enabled although the progress window remains open.
    f.dial.OnModemProgress(134, -2);
    EXPECT_TRUE(f.host.bFrameEnabled);
    EXPECT_TRUE(f.host.bShown);
    EXPECT_TRUE(f.progress.View().bButtonsShown);
    EXPECT_FALSE(f.progress.View().bOKEnabled);
    EXPECT_EQ(f.timers.running.count(4), 1u);
    EXPECT_TRUE(f.host.bIndicator);
    // A port that cannot open ends the watch with its own line.
    link.nConnected = -1;
    f.dial.OnTimer(4);
    EXPECT_EQ(f.progress.View().strLine1, S(63008));
    EXPECT_FALSE(f.host.bIndicator);
    // A failed dial for want of a port leaves the frame usable; "重拨" only redials while it reads so.
    f.dial.OnModemProgress(133, -1);
    EXPECT_EQ(f.progress.View().strLine2, S(63000));
    EXPECT_TRUE(f.host.bFrameEnabled);
    // Button 1 acts by its current text. With string 63006 in place of the redial text, OnOK
    // returns false and does not redial.
    f.progress.SetOKText(S(63006));
    EXPECT_FALSE(f.progress.OnOK());
}

} // namespace
