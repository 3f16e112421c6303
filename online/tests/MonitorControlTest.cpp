// Monitoring and online modify against the fake PLC's element memory over
// loopback TCP with the real communication library; the frame, its window
// side and its timers are recording fakes, and ticks are driven by the test.
#include "OnlineFakes.h"

#include "comm/tests/CommandFixture.h"
#include "comm/tests/FakeElemPLC.h"

#include "comm/ElemCmdResult.h"
#include "comm/TaskPool.h"
#include "online/MonitorControl.h"
#include "platform/Prompter.h"

#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using fakeplc::CFakeElemMemory;

class MonitorTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        memory.Install(responder, 1);
        for (int code : {110, 131, 129, 77}) responder.Define(static_cast<uint8_t>(code), {});
        frame.target = window.Id();
        host.frame = &frame;
        host.document = &doc;
        platform::g_fSetPrompter(&prompter);
    }
    void TearDown() override
    {
        // A PLC still frozen thaws, and is done with the memory before it goes.
        memory.WatchReadHold().Release();
        if (plc) plc->SetHandler(nullptr);
        platform::g_fSetPrompter(nullptr);
        CommandTest::TearDown();
    }
    size_t queuedReads(bool startedToo) const
    {
        return CComm::GetTaskPool()->CountOfKind(EnumCmdKind::WatchRead, startedToo);
    }
    // Handles messages until the queue is empty (bounded).
    void drain()
    {
        for (int i = 0; i < 2000 && CComm::GetTaskPool()->GetCount() != 0; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        platform::CMessagePort::Instance().ProcessPending();
    }
    std::vector<int> requestCodes() const
    {
        std::vector<int> out;
        for (const auto& f : requests()) out.push_back(f.nCmd);
        return out;
    }
    void start()
    {
        control.OnMonitor();
        ASSERT_EQ(control.IsMonitoring(), 1);
        drain();
    }

    CFakeElemMemory memory;
    CFakeOnlineFrame frame;
    CFakeMonitorHost host;
    CFakeTimers timers;
    CWatchingDoc doc;
    platform::CScriptedPrompter prompter;
    CMonitorControl control{frame, host, timers};
    platform::CRecordingTarget window{platform::CMessagePort::Instance(),
                                      [this](const platform::CRecordingTarget::Record& r) -> platform::LRESULT {
                                          control.OnMessage(r.message, r.wParam, r.lParam);
                                          return 0;
                                      }};
};

TEST_P(MonitorTest, StartChecksTheProgramAndPasswordReadsTheForceTableThenRegisters)
{
    memory.Set(CFakeElemMemory::Plain(1, 8), 1); // X8, that is X10 on screen
    ASSERT_EQ(CComm::Force(std::make_unique<CSoftAddrMap>([] {
                               CSoftAddrMap m;
                               m.AddElem({"X8", "ON", softaddr::kBool});
                               return m;
                           }()),
                           0, nullptr, EXECUTE_WAIT, LEVEL_URGENT),
              1);
    plc->ClearLog();
    doc.Show({{"D0", "", softaddr::kWord}, {"X10", "", softaddr::kBool}});
    start();

    EXPECT_EQ(frame.calls, (std::vector<std::string>{"ValidatePLCProgram", "CheckMonitorPassword"}));
    std::string value;
    EXPECT_TRUE(control.GetForceTable().GetForcedResult({"X8", "", softaddr::kBool}, &value));
    EXPECT_EQ(value, "ON");
    // Force table (wait mode) first, then the run state, then the registration.
    std::vector<int> codes = requestCodes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), 76);
    EXPECT_EQ(g_fLastOf(codes), 72);
    ASSERT_EQ(memory.Watched().size(), 2u);
    EXPECT_EQ(memory.Watched()[0].first, CFakeElemMemory::Plain(1, 8)); // X10 sent in decimal
    EXPECT_EQ(memory.Watched()[1].first, CFakeElemMemory::Plain(9, 0));
    EXPECT_EQ(timers.running, (std::map<int, int>{{1, 300}, {2, 360}, {3, 4000}}));
    EXPECT_EQ(host.monitorModes, (std::vector<bool>{true}));
    EXPECT_TRUE(frame.reports.empty()); // the registration's own success message is ignored
}

TEST_P(MonitorTest, RefusedPasswordOrStaleImageStartNothing)
{
    frame.passwordOk = false;
    control.OnMonitor();
    EXPECT_EQ(control.IsMonitoring(), 0);
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(timers.running.empty());

    frame.passwordOk = true;
    host.stale = true;
    control.OnMonitor();
    EXPECT_EQ(control.IsMonitoring(), 0);
    EXPECT_EQ(frame.pending, CMonitorControl::kPendingStartMonitoring);
    EXPECT_EQ(g_fLastOf(host.log), "Compile");
    EXPECT_TRUE(requests().empty());
}

TEST_P(MonitorTest, ReadsQueueOnWatchTicksAndValuesReachTheDocumentOnRedrawTicks)
{
    memory.Set(CFakeElemMemory::Plain(9, 0), 1234);
    memory.Set(CFakeElemMemory::Plain(1, 8), 1);
    doc.Show({{"D0", "", softaddr::kWord}, {"X10", "", softaddr::kBool}});
    start();
    const int fillsAtStart = doc.fills;

    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    EXPECT_EQ(memory.WatchReads(), 1);
    EXPECT_EQ(doc.fills, fillsAtStart + 1);
    EXPECT_EQ(doc.Value(softaddr::kWord, "D0"), "<none>"); // not before the redraw tick
    control.OnTimer(CMonitorControl::TIMER_REDRAW);
    EXPECT_EQ(doc.Value(softaddr::kWord, "D0"), "1234");
    EXPECT_EQ(doc.Value(softaddr::kBool, "X10"), "ON");
    EXPECT_EQ(doc.redraws, 1);

    // An unchanged set registers nothing; a changed one is registered after the read.
    const size_t before = requests().size();
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    EXPECT_EQ(g_fLastOf(requestCodes()), 73);
    EXPECT_EQ(requests().size(), before + 1);
    doc.Show({{"D5", "", softaddr::kInt}});
    memory.Set(CFakeElemMemory::Plain(9, 5), 0xFFFF);
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    ASSERT_EQ(memory.Watched().size(), 1u);
    EXPECT_EQ(memory.Watched()[0].first, CFakeElemMemory::Plain(9, 5));
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    control.OnTimer(CMonitorControl::TIMER_REDRAW);
    EXPECT_EQ(doc.Value(softaddr::kInt, "D5"), "-1");

    // Without an active child a watch tick queues nothing.
    host.hasChild = false;
    const size_t reads = memory.WatchReads();
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    EXPECT_EQ(memory.WatchReads(), static_cast<int>(reads));
}

TEST_P(MonitorTest, ASlowPLCNeverHasMoreThanTwoReadsQueuedAndRegistrationsPurgeThem)
{
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    memory.SetWatchReadDelay(500);
    size_t most = 0;
    for (int tick = 0; tick < 100; ++tick) {
        if (tick == 60) doc.Show({{"D1", "", softaddr::kWord}});
        control.OnTimer(CMonitorControl::TIMER_WATCH);
        most = std::max(most, queuedReads(true));
        ASSERT_LE(queuedReads(true), 2u) << tick;
        if (tick == 60) {
            // The read of this tick went in first; the registration removed it.
            EXPECT_EQ(queuedReads(false), 0u);
        }
        platform::CMessagePort::Instance().WaitAndProcess(10);
    }
    EXPECT_EQ(most, 2u);
    EXPECT_EQ(control.IsMonitoring(), 1);
    memory.SetWatchReadDelay(0);
    control.StopMonitoring();
    drain();
    EXPECT_LE(memory.WatchReads(), 6); // 100 ticks never became 100 reads
}

TEST_P(MonitorTest, AFailedReadStopsMonitoringOnlineModifyKeepsTimerThree)
{
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    ASSERT_TRUE(control.SetOnlineModifyState(true)); // a model without online modify commands
    memory.SetWatchReadFails(true);
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    EXPECT_EQ(control.IsMonitoring(), 0);
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].result, 2);
    EXPECT_EQ(frame.reports[0].operation, "监控");
    EXPECT_FALSE(timers.IsSet(1));
    EXPECT_FALSE(timers.IsSet(2));
    EXPECT_TRUE(timers.IsSet(3));
    EXPECT_TRUE(control.IsOnlineModify());
    EXPECT_EQ(doc.values.GetCount(), 0);

    // Without online modify the state timer goes as well and the pane is cleared.
    ASSERT_TRUE(control.SetOnlineModifyState(false));
    EXPECT_FALSE(timers.IsSet(3));
    EXPECT_EQ(g_fLastOf(host.pane), -1);
}

TEST_P(MonitorTest, StopDuringOnlineModifyAsksAboutPersistingOnceWhileMoreStopsArrive)
{
    CDCenter centre;
    structModCharacter features{};
    features.InOutOnline = 1;
    centre.SetModCharacter(features);
    frame.centre = &centre;

    // A prompter whose question lets more run-state messages in, as a
    // message loop does while a box is open.
    class CReentrantPrompter : public platform::CScriptedPrompter {
    public:
        CMonitorControl* control = nullptr;
        platform::EnumPromptAnswer Message(const std::string& text, platform::EnumPromptIcon icon,
                                           platform::EnumPromptButtons buttons,
                                           platform::EnumPromptAnswer answer) override
        {
            if (buttons == platform::EnumPromptButtons::YesNo && control) {
                control->OnPLCStateResult(0);
                control->OnPLCStateResult(0);
            }
            return platform::CScriptedPrompter::Message(text, icon, buttons, answer);
        }
    } reentrant;
    reentrant.control = &control;
    prompter.Push(platform::EnumPromptAnswer::Yes);   // go into online modify
    prompter.Push(platform::EnumPromptAnswer::Ok);    // its notice
    control.OnOnlineModify();
    ASSERT_TRUE(control.IsOnlineModify());
    EXPECT_EQ(g_fLastOf(frame.reports).operation, "进入在线修改状态");

    platform::g_fSetPrompter(&reentrant);
    reentrant.Push(platform::EnumPromptAnswer::Yes); // persist
    control.OnPLCStateResult(0);
    std::vector<std::string> texts = reentrant.MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "PLC处在停止状态，即将退出在线修改，退出前是否需要固化PLC中的程序？");
    EXPECT_FALSE(control.IsOnlineModify());
    EXPECT_EQ(control.IsAskingLeaveOnline(), 0);
    std::vector<std::string> operations;
    for (const auto& r : frame.reports) operations.push_back(r.operation);
    EXPECT_EQ(operations, (std::vector<std::string>{"进入在线修改状态", "固化", "退出在线修改状态"}));
    std::vector<int> codes = requestCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 129), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 131), 1);
    frame.centre = nullptr;
}

TEST_P(MonitorTest, AMissingStateLeavesOnlineModifyWithItsMessage)
{
    ASSERT_TRUE(control.SetOnlineModifyState(true));
    ASSERT_TRUE(timers.IsSet(3));
    control.OnPLCStateResult(-1);
    EXPECT_FALSE(control.IsOnlineModify());
    EXPECT_FALSE(timers.IsSet(3));
    EXPECT_EQ(g_fLastOf(host.onlineModes), false);
    EXPECT_EQ(g_fLastMessage(prompter), "由于与PLC通讯时超时或者发生错误，已经退出在线修改");
    const std::vector<int> codes = requestCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 131), 0); // no leave command

    // While monitoring, a missing state keeps monitoring and timer 3.
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    ASSERT_TRUE(control.SetOnlineModifyState(true));
    control.OnPLCStateResult(-1);
    EXPECT_EQ(control.IsMonitoring(), 1);
    EXPECT_TRUE(timers.IsSet(3));
    EXPECT_FALSE(control.IsOnlineModify());
}

TEST_P(MonitorTest, AForceResultEntersTheForceTableAndNamesXInOctal)
{
    auto map = std::make_unique<CSoftAddrMap>();
    map->AddElem({"X8", "ON", softaddr::kBool});
    ASSERT_EQ(CComm::Force(std::move(map), frame.target, nullptr, EXECUTE_POST, LEVEL_URGENT), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kElemCmdResult, 1), 1u);
    EXPECT_TRUE(control.GetForceTable().GetForcedResult({"X8", "", softaddr::kBool}));
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].result, 1);
    EXPECT_EQ(frame.reports[0].operation, "强制");
    EXPECT_EQ(frame.reports[0].first, "X10");
    EXPECT_EQ(frame.reports[0].variant, 1);

    // A failed release keeps the table and lists both maps' elements.
    auto release = new structElemCmdResult{"取消强制元件", 2, 122, new CSoftAddrMap};
    release->pElemMap->AddElem({"X8", "", softaddr::kBool});
    auto second = new CSoftAddrMap;
    second->AddElem({"M5", "", softaddr::kBool});
    control.OnCommandResult(second, release);
    EXPECT_TRUE(control.GetForceTable().GetForcedResult({"X8", "", softaddr::kBool}));
    EXPECT_EQ(g_fLastOf(frame.reports).operation, "取消强制");
    EXPECT_EQ(g_fLastOf(frame.reports).first, "X10,M5");
}

TEST_P(MonitorTest, ValuesGoStaleWithinAFewPeriodsWhenThePLCStopsAnsweringAndComeBackWithIt)
{
    memory.Set(CFakeElemMemory::Plain(9, 0), 1234);
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    auto tickAnswered = [&] {
        control.OnTimer(CMonitorControl::TIMER_WATCH);
        drain();
        control.OnTimer(CMonitorControl::TIMER_REDRAW);
    };
    auto valid = [&] {
        structSoftAddr* shown = doc.values.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"));
        return shown && shown->nValid != 0;
    };
    for (int i = 0; i < 3; ++i) tickAnswered();
    ASSERT_TRUE(valid());
    EXPECT_EQ(doc.Value(softaddr::kWord, "D0"), "1234");
    EXPECT_FALSE(control.IsStale());
    EXPECT_TRUE(frame.reports.empty());

    // The PLC stops answering (frozen): the reads queue, no values come.
    memory.SetWatchReadDelay(1500);
    int ticks = 0;
    while (!control.IsStale() && ticks < 3 * CMonitorControl::kStaleTicks) {
        control.OnTimer(CMonitorControl::TIMER_WATCH);
        platform::CMessagePort::Instance().ProcessPending();
        ++ticks;
    }
    ASSERT_TRUE(control.IsStale());
    EXPECT_LE(ticks, CMonitorControl::kStaleTicks + 2); // a few periods, not a time-out of the line
    EXPECT_FALSE(valid());                              // the document shows no value any more
    EXPECT_EQ(control.IsMonitoring(), 1);
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].result, 14); // the PLC does not answer
    EXPECT_EQ(frame.reports[0].operation, "监控");
    EXPECT_EQ(g_fLastOf(host.pane), -1);    // no run state stands for a PLC that does not answer

    // It answers again: the values are live and the line says so.
    memory.SetWatchReadDelay(0);
    drain();
    tickAnswered();
    tickAnswered();
    EXPECT_FALSE(control.IsStale());
    EXPECT_TRUE(valid());
    ASSERT_EQ(frame.reports.size(), 2u);
    EXPECT_EQ(frame.reports[1].result, 15);
}

TEST_P(MonitorTest, ALostLinkEndsMonitoringAndOnlineModifyAtOnceWithoutAWordToThePLC)
{
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    ASSERT_TRUE(control.SetOnlineModifyState(true));
    drain();
    plc->ClearLog();
    host.pane.clear();
    control.DropOnlineState();
    EXPECT_EQ(control.IsMonitoring(), 0);
    EXPECT_FALSE(control.IsOnlineModify());
    EXPECT_TRUE(timers.running.empty());
    EXPECT_EQ(g_fLastOf(host.pane), -1);
    EXPECT_EQ(g_fLastOf(host.onlineModes), false);
    EXPECT_EQ(g_fLastOf(host.monitorModes), false);
    drain();
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(frame.reports.empty());
}

TEST_P(MonitorTest, APLCThatStopsByItselfIsCheckedForItsRunErrorWhereverTheStopIsFound)
{
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    const int atStart = host.runErrorChecks;
    control.OnPLCStateResult(PLC_RUN);
    control.OnPLCStateResult(PLC_RUN);
    EXPECT_EQ(host.runErrorChecks, atStart);
    control.OnPLCStateResult(PLC_STOP);
    EXPECT_EQ(host.runErrorChecks, atStart + 1);
    EXPECT_EQ(g_fLastOf(host.pane), PLC_STOP);
    // Stopped it stays: asked once.
    control.OnPLCStateResult(PLC_STOP);
    EXPECT_EQ(host.runErrorChecks, atStart + 1);

    // Run by the IDE's command: the pane follows at once, and the next stop is asked about.
    control.RunStateFound(PLC_RUN, true);
    EXPECT_EQ(g_fLastOf(host.pane), PLC_RUN);
    control.OnPLCStateResult(PLC_STOP);
    EXPECT_EQ(host.runErrorChecks, atStart + 2);

    // Stopped by the IDE's command: no question.
    control.RunStateFound(PLC_RUN, true);
    control.RunStateFound(PLC_STOP, true);
    EXPECT_EQ(host.runErrorChecks, atStart + 2);

    // Monitoring ended while it ran: the stop is found at the next contact
    // (a command that reads the state), and the pane, cleared, stays so.
    control.RunStateFound(PLC_RUN, true);
    control.StopMonitoring();
    const size_t panes = host.pane.size();
    EXPECT_EQ(g_fLastOf(host.pane), -1);
    control.RunStateFound(PLC_STOP, false);
    EXPECT_EQ(host.runErrorChecks, atStart + 3);
    EXPECT_EQ(host.pane.size(), panes);
    EXPECT_EQ(control.KnownRunState(), PLC_STOP);
}

// A frozen PLC outlasts the line's time-out: monitoring goes on with the
// values marked stale. It thaws while the next read is under way, answering
// first what it owed the read given up on: monitoring comes back with it,
// and that late answer is never taken for a failure of the read after it.
TEST_P(MonitorTest, AReadThePLCDoesNotAnswerInTimeLeavesMonitoringOnUntilItAnswersAgain)
{
    memory.Set(CFakeElemMemory::Plain(9, 0), 1234);
    doc.Show({{"D0", "", softaddr::kWord}});
    start();
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    ASSERT_TRUE(frame.reports.empty());

    shortWaits();
    fakeplc::CHeldAnswer& frozen = memory.WatchReadHold();
    frozen.Hold();
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    drain();
    ASSERT_TRUE(frozen.WaitUntilKept());
    EXPECT_EQ(control.IsMonitoring(), 1);
    EXPECT_TRUE(timers.IsSet(CMonitorControl::TIMER_WATCH));
    EXPECT_TRUE(control.IsStale());
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].result, 14); // no answer: the values shown are stale
    EXPECT_EQ(frame.reports[0].operation, "监控");

    // The next read goes; once the worker has it, the PLC thaws.
    control.OnTimer(CMonitorControl::TIMER_WATCH);
    for (int i = 0; i < 2000 && queuedReads(false) != 0; ++i) platform::CMessagePort::Instance().WaitAndProcess(5);
    ASSERT_EQ(queuedReads(false), 0u);
    frozen.Release();
    drain();
    for (int i = 0; i < 50 && control.IsStale() && control.IsMonitoring(); ++i) {
        control.OnTimer(CMonitorControl::TIMER_WATCH);
        drain();
    }
    EXPECT_EQ(control.IsMonitoring(), 1);
    EXPECT_FALSE(control.IsStale());
    control.OnTimer(CMonitorControl::TIMER_REDRAW);
    EXPECT_EQ(doc.Value(softaddr::kWord, "D0"), "1234");
    ASSERT_EQ(frame.reports.size(), 2u);
    EXPECT_EQ(frame.reports[1].result, 15);
}

INSTANTIATE_TEST_SUITE_P(Loopback, MonitorTest, ::testing::Values(EnumLine::Tcp), lineName);

} // namespace
