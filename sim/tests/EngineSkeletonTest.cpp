// Element memory, start-up values, the run/stop state machine, the host
// contract, run errors, the watchdog, constant scan and the scan thread.

#include "SimHarness.h"

#include "sim/Simcore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace simtest;
using sim::CPLCElems;

TEST(ElementMemory, AreasFollowTheModuleDefinition)
{
    CStubQueryer queryer;
    queryer.ranges = {{"X", CStubQueryer::Range(0, 63)}, {"Y", CStubQueryer::Range(0, 63)},
                      {"M", CStubQueryer::Range(0, 1023)}, {"D", CStubQueryer::Range(0, 3999)},
                      {"SD", CStubQueryer::Range(0, 255)}};
    CPLCElems elems;
    elems.init("QX310KB", &queryer);
    EXPECT_EQ(queryer.lastSeries, "QX310KB");
    EXPECT_EQ(elems.X_RANG(), 64);
    EXPECT_EQ(elems.Y_RANG(), 64);
    EXPECT_EQ(elems.M_RANG(), 1024);
    EXPECT_EQ(elems.D_RANG(), 4000);
    EXPECT_EQ(elems.SD_RANG(), 256);
    // Keys that are missing leave their areas empty.
    EXPECT_EQ(elems.SM_RANG(), 0);
    EXPECT_EQ(elems.S_RANG(), 0);
    EXPECT_EQ(elems.T_RANG(), 0);
    EXPECT_EQ(elems.C_RANG(), 0);
    EXPECT_EQ(elems.Z_RANG(), 0);
    // Fixed areas.
    EXPECT_EQ(elems.CV32Size(), 36u);
    EXPECT_EQ(elems.HCD32Size(), 20u);
    EXPECT_EQ(elems.LMSize(), 512u);
    EXPECT_EQ(elems.VSize(), 512u);
    EXPECT_EQ(elems.CV16Size(), 200u);
    EXPECT_EQ(elems.TVSize(), 256u);
    // Out of an area nothing is read or written.
    elems.Set_X(64, 1);
    EXPECT_EQ(elems.Get_X(64), 0);
    EXPECT_EQ(elems.Get_SM(10), 0);
}

TEST(ElementMemory, FailedQueryLeavesModuleAreasEmpty)
{
    CStubQueryer queryer;
    queryer.answerRanges = 0;
    CPLCElems elems;
    elems.init("QX310KA", &queryer);
    EXPECT_EQ(elems.X_RANG(), 0);
    EXPECT_EQ(elems.D_RANG(), 0);
    EXPECT_EQ(elems.LMSize(), 512u);
}

TEST(ElementMemory, LocalBitsAreSeparatePerLevel)
{
    CStubQueryer queryer;
    CPLCElems elems;
    elems.init("QX310KA", &queryer);
    elems.Set_LM(1, 5, 1);
    EXPECT_EQ(elems.Get_LM(1, 5), 1);
    EXPECT_EQ(elems.Get_LM(0, 5), 0);
    elems.Set_V(0, 5, 7);
    EXPECT_EQ(elems.Get_V(1, 5), 0);
    EXPECT_EQ(elems.Get_LM(8, 5), 0); // level 8 has no local area
}

struct structStartCase {
    int moduleId;         // -1: the queryer has none
    uint16_t expectedSD0;
    std::vector<unsigned> cleared;
    std::vector<unsigned> kept;
};

class StartValues : public ::testing::TestWithParam<structStartCase> {};

TEST_P(StartValues, SetSystemRegistersAndClearTheModelsTable)
{
    const structStartCase& c = GetParam();
    CStubQueryer queryer;
    queryer.moduleId = c.moduleId;
    CPLCElems elems;
    elems.init("QX310KA", &queryer);
    for (unsigned i = 0; i < 256; ++i)
        elems.Set_SD(i, 0x5A5A);
    for (unsigned i = 0; i < 512; ++i)
        elems.Set_SM(i, 1);
    elems.sm_sd_initial();
    EXPECT_EQ(elems.Get_SD(0), c.expectedSD0);
    EXPECT_EQ(elems.Get_SD(1), 2001);
    EXPECT_EQ(elems.Get_SD(2), 12);
    for (unsigned sd : c.cleared)
        EXPECT_EQ(elems.Get_SD(sd), 0) << "SD" << sd;
    for (unsigned sd : c.kept)
        EXPECT_EQ(elems.Get_SD(sd), 0x5A5A) << "SD" << sd;
    for (unsigned sm = 0; sm < 512; ++sm) {
        const bool on = sm == 190 || sm == 114 || sm == 124 || sm == 196;
        EXPECT_EQ(elems.Get_SM(sm), on ? 1 : 0) << "SM" << sm;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, StartValues,
    ::testing::Values(
        structStartCase{10, 10, {3, 6, 20, 24, 27, 49, 56, 83, 88, 99, 108, 255}, {7, 19, 25, 26, 50, 55, 84, 87, 100, 107}},
        structStartCase{-1, 10, {3, 6, 20, 108, 255}, {7, 84}},
        structStartCase{20, 20, {5, 6, 20, 24, 27, 49, 56, 99, 108, 254}, {3, 4, 7, 25, 26, 100, 107, 255}},
        structStartCase{201, 201, {5, 6, 20, 27, 56, 99, 108, 201, 206, 210, 211, 216, 220, 254},
                        {3, 4, 202, 205, 207, 209, 212, 215, 217, 219, 255}},
        structStartCase{110, 110, {}, {3, 4, 5, 6, 20, 24, 30, 56, 99, 108, 200, 255}},
        // A product code of the QX310 series: reported as it is, cleared as code 10.
        structStartCase{108, 108, {3, 6, 20, 24, 27, 49, 56, 83, 88, 99, 108, 255}, {7, 19, 25, 26, 50, 55, 84, 87, 100, 107}}),
    [](const auto& info) {
        return info.param.moduleId < 0 ? std::string("NoModule") : "Module" + std::to_string(info.param.moduleId);
    });

TEST(ScanCycle, SameCommandSequenceIsTakenOnce)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    ASSERT_EQ(plc.Env().run_state, 3);
    plc.Command(sim::HOSTCMD_STOP);
    plc.Pass(3);
    ASSERT_EQ(plc.Env().run_state, 1);
    // The run command again, but with the old sequence number: nothing happens.
    plc.in.mode_cmd = sim::HOSTCMD_RUN;
    plc.Pass(3);
    EXPECT_EQ(plc.Env().run_state, 1);
    ++plc.in.cmd_seq;
    plc.Pass();
    EXPECT_EQ(plc.Env().run_state, 3);
}

TEST(ScanCycle, StepCommandRunsExactlyTheGivenScans)
{
    CSimHarness plc;
    plc.Begin();
    plc.Command(sim::HOSTCMD_STOP);
    plc.Pass(2);
    ASSERT_EQ(plc.Env().run_state, 1);
    plc.Command(sim::HOSTCMD_STEP, 5);
    plc.Pass(); // STOP->RUN does not count
    EXPECT_EQ(plc.engine->scan_count, 0);
    std::vector<int> leds;
    for (int i = 0; i < 8; ++i) {
        plc.Pass();
        leds.push_back(plc.out.run_led);
    }
    EXPECT_EQ(plc.engine->scan_count, 5);
    EXPECT_EQ(plc.out.scan_no, 5u);
    EXPECT_EQ(leds, (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 2}));
}

TEST(ScanCycle, StepCommandOnAFreshEngineRunsFromStop)
{
    // No command before: the step command alone asks for RUN.
    CSimHarness plc;
    plc.Begin();
    plc.Command(sim::HOSTCMD_STEP, 3);
    plc.Pass();
    ASSERT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.engine->scan_count, 0);
    std::vector<int> leds;
    for (int i = 0; i < 5; ++i) {
        plc.Pass();
        leds.push_back(plc.out.run_led);
    }
    EXPECT_EQ(plc.engine->scan_count, 3);
    EXPECT_EQ(leds, (std::vector<int>{3, 3, 2, 2, 2}));
    // A further step command steps on from there.
    plc.Command(sim::HOSTCMD_STEP, 2);
    plc.Pass(4);
    EXPECT_EQ(plc.engine->scan_count, 5);
}

TEST(ScanCycle, PauseFreezesScansWhileTimeGoesOn)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    plc.Pass(4);
    ASSERT_EQ(plc.engine->scan_count, 4);
    plc.Command(sim::HOSTCMD_PAUSE);
    const uint32_t before = plc.Env().ms_count;
    const int inputs = plc.host.inputCalls;
    plc.Pass(10);
    EXPECT_EQ(plc.engine->scan_count, 4);
    EXPECT_EQ(plc.out.run_led, 2);
    EXPECT_EQ(plc.out.scan_no, 4u);
    EXPECT_EQ(plc.host.inputCalls, inputs + 10);      // passes go on
    EXPECT_EQ(plc.Env().ms_count - before, 10u);      // and so do the time bases
    EXPECT_EQ(plc.Env().run_state, 3);
}

TEST(ScanCycle, FirstScanRelayAndToggle)
{
    CSimHarness plc;
    plc.Begin();
    std::vector<int> sm1;
    std::vector<int> sm15;
    plc.host.beforeInputs = [&] {
        sm1.push_back(plc.Elems().Get_SM(1));
        sm15.push_back(plc.Elems().Get_SM(15));
    };
    plc.Run();
    plc.Pass(4);
    // Seen at the start of each pass: the transition pass sets SM1, the first
    // RUN scan still sees it, then it is off; SM15 toggles with every scan.
    EXPECT_EQ(sm1, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(sm15, (std::vector<int>{0, 0, 1, 0, 1}));
    EXPECT_EQ(plc.host.stopToRunCalls, 1);
}

TEST(ScanCycle, StopToRunStoresTheHostsValues)
{
    CSimHarness plc;
    plc.host.sd10 = 0x12345;
    plc.host.sd11 = 7;
    plc.Begin();
    plc.Run();
    EXPECT_EQ(plc.Elems().Get_SD(10), 0x2345);
    EXPECT_EQ(plc.Elems().Get_SD(11), 7);
}

TEST(ScanCycle, SM190SurvivesStopToRun)
{
    CSimHarness plc;
    plc.Begin();
    plc.Pass();
    plc.Elems().Set_SM(190, 1);
    plc.Elems().Set_SM(50, 1);
    plc.Run();
    EXPECT_EQ(plc.Elems().Get_SM(190), 1);
    EXPECT_EQ(plc.Elems().Get_SM(50), 0);
}

TEST(RunErrors, KeepFiveDistinctCodesNewestFirst)
{
    CSimHarness plc;
    plc.Begin();
    for (uint8_t code : {66, 67, 66, 69, 70, 72, 76})
        plc.engine->ErrDisps(code);
    plc.engine->ErrDisps(76);
    EXPECT_EQ(plc.Elems().Get_SM(20), 1);
    std::vector<unsigned> sd;
    for (unsigned i = 20; i <= 24; ++i)
        sd.push_back(plc.Elems().Get_SD(i));
    EXPECT_EQ(sd, (std::vector<unsigned>{76, 72, 70, 69, 66}));
    // Non-fatal codes stop nothing.
    EXPECT_EQ(plc.Env().cmd_flags & sim::CMD_ERROR_STOP, 0);
    plc.engine->ErrDisps(65);
    EXPECT_EQ(plc.Elems().Get_SM(21), 1);
    plc.engine->ErrDisps(64);
    EXPECT_EQ(plc.Elems().Get_SM(22), 1);
    plc.engine->ErrDisps(62);
    EXPECT_NE(plc.Env().cmd_flags & sim::CMD_ERROR_STOP, 0);
}

TEST(RunErrors, ACodeAlreadyKeptMovesToTheFrontInsteadOfRepeating)
{
    CSimHarness plc;
    plc.Begin();
    for (uint8_t code : {64, 65, 66, 64, 72, 65})
        plc.engine->ErrDisps(code);
    std::vector<unsigned> sd;
    for (unsigned i = 20; i <= 24; ++i)
        sd.push_back(plc.Elems().Get_SD(i));
    EXPECT_EQ(sd, (std::vector<unsigned>{65, 72, 64, 66, 0}));
}

TEST(Watchdog, SecondCheckPastOneSecondStopsThePLC)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "OUT Y0", "OUT Y1", "FEND"})));
    plc.Run();
    plc.Pass(3);
    ASSERT_EQ(plc.Env().run_state, 3);
    ASSERT_EQ(plc.Elems().Get_SD(20), 0);
    // One pass 1001 ms long: 1000 ms while the host fills the inputs, and
    // the pass's own millisecond.
    bool once = true;
    plc.host.beforeInputs = [&] {
        if (once)
            plc.clock->Advance(1000);
        once = false;
    };
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_WATCHDOG);
    EXPECT_EQ(plc.Elems().Get_SD(30), 1001);
    EXPECT_EQ(plc.Elems().Get_SD(32), 1001);
    EXPECT_EQ(plc.Env().run_state, 3);
    plc.Pass(); // the next decision stops it
    EXPECT_EQ(plc.Env().run_state, 1);
    EXPECT_EQ(plc.Elems().Get_SM(0), 0);
}

TEST(Watchdog, OneLongCheckIsTolerated)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    plc.Pass(2);
    bool once = true;
    plc.host.beforeInputs = [&] {
        if (once)
            plc.clock->Advance(1500);
        once = false;
    };
    plc.Pass(3); // FEND only: one check per pass, the long one is the first
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
    EXPECT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.Elems().Get_SD(32), 1501);
}

TEST(ScanTime, ConstantScanWaitsForTheSetTime)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    plc.Elems().Set_SM(8, 1);
    plc.Elems().Set_SD(33, 50);
    plc.Pass(); // the scan that was running when constant scan was set
    const uint32_t before = plc.Env().ms_count;
    plc.Pass();
    EXPECT_EQ(plc.Env().ms_count - before, 50u);
    EXPECT_EQ(plc.Elems().Get_SD(30), 50);
    EXPECT_EQ(plc.out.scan_time, 50u);
}

TEST(ScanTime, ReportsCurrentMinimumAndMaximum)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    plc.Pass(2);
    int extra = 0;
    plc.host.beforeInputs = [&] { plc.clock->Advance(extra); };
    extra = 6;
    plc.Pass();
    extra = 0;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(30), 1);
    EXPECT_EQ(plc.Elems().Get_SD(31), 1);
    EXPECT_EQ(plc.Elems().Get_SD(32), 7);
}

TEST(StopOutputs, ModeTwoDrivesTheFirst128OutputsFromThePattern)
{
    CSimHarness plc;
    plc.Begin();
    plc.engine->SysBlock().output_mode = 2;
    plc.engine->SysBlock().stop_pattern.fill(0);
    plc.engine->SysBlock().stop_pattern[0] = 0x81;
    plc.engine->SysBlock().stop_pattern[15] = 0x01;
    for (unsigned y = 0; y < 256; ++y)
        plc.Elems().Set_Y(y, 1);
    plc.Pass();
    ASSERT_EQ(plc.Env().run_state, 1);
    for (unsigned y = 0; y < 256; ++y) {
        const int expected = (y == 0 || y == 7 || y == 127) ? 1 : (y >= 128 ? 1 : 0);
        EXPECT_EQ(plc.out.outputs[y], expected) << "Y" << y;
    }
}

TEST(StopOutputs, ModeOneClearsEveryOutput)
{
    CSimHarness plc;
    plc.Begin();
    for (unsigned y = 0; y < 256; ++y)
        plc.Elems().Set_Y(y, 1);
    plc.Pass(); // the default system block sets mode 1
    for (unsigned y = 0; y < 256; ++y)
        ASSERT_EQ(plc.out.outputs[y], 0);
}

TEST(StopOutputs, PatternNeverWritesPastASmallOutputArea)
{
    CSimHarness plc;
    plc.queryer.ranges["Y"] = CStubQueryer::Range(0, 63);
    plc.Begin();
    plc.engine->SysBlock().output_mode = 2;
    plc.engine->SysBlock().stop_pattern.fill(0xFF);
    plc.Pass();
    EXPECT_EQ(plc.Elems().Y_RANG(), 64);
    EXPECT_EQ(plc.Elems().Get_Y(63), 1);
}

TEST(TimeBase, TicksCountOnlyInStopToRunAndRun)
{
    CSimHarness plc;
    plc.Begin();
    plc.Pass(5);
    EXPECT_EQ(plc.Env().ms_count, 0u);
    plc.Run();
    plc.Pass(5);
    EXPECT_GE(plc.Env().ms_count, 5u);
}

namespace {

// A host for the threaded tests: everything it records is atomic.
class CThreadHost : public sim::ISimHost {
public:
    explicit CThreadHost(sim::stOutputData& out) : m_out(out) {}
    void BeforeInputs() override { ++inputCalls; }
    void AfterOutputs() override
    {
        runLed = m_out.run_led;
        ++outputCalls;
    }
    void StopToRun(uint32_t&, uint32_t&) override {}
    void Post(uint32_t) override {}
    std::atomic<int> inputCalls{0};
    std::atomic<int> outputCalls{0};
    std::atomic<int> runLed{0};

private:
    sim::stOutputData& m_out;
};

} // namespace

TEST(ScanThread, StartAndStopEndTheThreadPromptly)
{
    CStubQueryer queryer;
    sim::stInputData in;
    sim::stOutputData out;
    CThreadHost host(out);
    sim::CFlashBuffers buffers;
    in.inputs.assign(16, 0);
    in.mode_cmd = sim::HOSTCMD_RUN;
    in.cmd_seq = 1;
    auto* engine = SimcoreCreateEngine();
    ASSERT_NE(engine, nullptr);
    engine->Initialize(&queryer, &buffers.flash, 1, &host, &in, &out, "QX310KA");
    engine->Start();
    EXPECT_TRUE(engine->IsScanning());
    // Let it reach RUN; then stop. No assertion on how long either takes.
    while (host.runLed != 1)
        std::this_thread::yield();
    engine->Stop();
    EXPECT_FALSE(engine->IsScanning());
    const int calls = host.inputCalls;
    EXPECT_GT(calls, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(host.inputCalls, calls); // nothing scans after Stop
    SimcoreDestroyEngine(engine);
}

TEST(ScanThread, StoppedPLCKeepsItsClockStill)
{
    CStubQueryer queryer;
    sim::stInputData in;
    sim::stOutputData out;
    CThreadHost host(out);
    sim::CFlashBuffers buffers;
    sim::CExecUCode engine; // the steady clock and real sleeps
    engine.Initialize(&queryer, &buffers.flash, 1, &host, &in, &out, "QX310KA");
    engine.Start();
    while (host.outputCalls < 20)
        std::this_thread::yield();
    engine.Stop();
    EXPECT_EQ(engine.Env().run_state, 1);
    EXPECT_EQ(engine.Env().ms_count, 0u);
}

TEST(ScanThread, RunningPLCCountsMilliseconds)
{
    CStubQueryer queryer;
    sim::stInputData in;
    sim::stOutputData out;
    CThreadHost host(out);
    sim::CFlashBuffers buffers;
    in.mode_cmd = sim::HOSTCMD_RUN;
    in.cmd_seq = 1;
    sim::CExecUCode engine;
    engine.Initialize(&queryer, &buffers.flash, 1, &host, &in, &out, "QX310KA");
    engine.Start();
    while (host.outputCalls < 20)
        std::this_thread::yield();
    engine.Stop();
    EXPECT_EQ(engine.Env().run_state, 3);
    EXPECT_GT(engine.Env().ms_count, 0u);
}

namespace {

// A transport whose only descriptor is the read end of a pipe: comm_exe
// counts its calls and the writes it found.
class CPipeTransport : public sim::CCommunication {
public:
    CPipeTransport()
    {
        if (pipe2(m_fds, O_NONBLOCK | O_CLOEXEC) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~CPipeTransport() override
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    bool Init(sim::FrameCallback) override { return m_fds[0] >= 0; }
    void comm_exe(int) override
    {
        ++calls;
        char bytes[64];
        while (read(m_fds[0], bytes, sizeof bytes) > 0)
            ++arrivals;
    }
    size_t WaitDescriptors(pollfd* fds, size_t max) override
    {
        if (max == 0)
            return 0;
        fds[0] = pollfd{m_fds[0], POLLIN, 0};
        return 1;
    }
    void SendData(const sim::S_FRAME_SHEET*) override {}
    void Arrive() { [[maybe_unused]] const ssize_t n = write(m_fds[1], "x", 1); }

    std::atomic<int> calls{0};
    std::atomic<int> arrivals{0};

private:
    int m_fds[2] = {-1, -1};
};

// Waits (boundedly) for a condition another thread makes true.
template <class F> bool Eventually(F condition)
{
    for (int i = 0; i < 20000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    return condition();
}

} // namespace

TEST(ScanThread, ThePassPauseAnswersTheToolAsBytesArriveAndEndsAtTheTick)
{
    // The real wait on a clock that ticks only when the test says so: bytes
    // that arrive are served at once, and only a tick ends the pass.
    CStubQueryer queryer;
    sim::stInputData in;
    sim::stOutputData out;
    CThreadHost host(out);
    sim::CFlashBuffers buffers;
    CPipeTransport transport;
    auto ticks = std::make_unique<sim::CManualTickSource>();
    sim::CManualTickSource* clock = ticks.get();
    sim::CExecUCode engine(std::move(ticks), std::make_unique<sim::CRealSleeper>());
    ASSERT_TRUE(engine.Initialize(&queryer, &buffers.flash, &transport, 1, &host, &in, &out, "QX310KA"));
    engine.Start();
    ASSERT_TRUE(Eventually([&] { return transport.calls >= 1; }));
    const int passes = host.outputCalls;
    for (int n = 1; n <= 3; ++n) {
        transport.Arrive();
        ASSERT_TRUE(Eventually([&] { return transport.arrivals >= n; })) << n;
    }
    EXPECT_EQ(host.outputCalls, passes); // no tick: the pass goes on
    clock->Advance(1);
    EXPECT_TRUE(Eventually([&] { return host.outputCalls > passes; }));
    // Stopping ends the pass at a tick as well.
    std::atomic<bool> stopped{false};
    std::thread ticker([&] {
        while (!stopped) {
            clock->Advance(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    engine.Stop();
    stopped = true;
    ticker.join();
}
