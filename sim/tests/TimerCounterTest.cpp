// Timers and counters, driven by the manual clock: one millisecond a pass.

#include "SimHarness.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Runs scans until `done` holds or `limit` passes have gone; the passes run.
int PassUntil(CSimHarness& plc, const std::function<bool()>& done, int limit)
{
    for (int i = 1; i <= limit; ++i) {
        plc.Pass();
        if (done())
            return i;
    }
    return -1;
}

// One scan per entry of x0 with X0 at that value; after each scan the
// element's value and contact as `read` gives them.
struct structScans {
    std::vector<int64_t> values;
    std::vector<int> contacts;
};
structScans ScanX0(CSimHarness& plc, const std::vector<int>& x0,
                   const std::function<std::pair<int64_t, int>()>& read)
{
    structScans seen;
    for (int x : x0) {
        plc.in.inputs[0] = static_cast<uint8_t>(x);
        plc.Pass();
        const auto [value, contact] = read();
        seen.values.push_back(value);
        seen.contacts.push_back(contact);
    }
    return seen;
}

} // namespace

TEST(Timers, OnDelayContactAfterOneSecond)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "TON T0 K10", "LD T0", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    const uint32_t start = plc.Env().ms_count;
    uint32_t onAt = 0;
    for (int i = 0; i < 1200 && !onAt; ++i) {
        plc.Pass();
        const uint32_t elapsed = plc.Env().ms_count - start;
        if (plc.out.outputs[0]) {
            onAt = elapsed;
        }
    }
    // Not before a full second of ticks, and in the scans right after it.
    EXPECT_GE(onAt, 1000u);
    EXPECT_LE(onAt, 1003u);
    EXPECT_EQ(plc.Elems().Get_TV(0), 10);
    // Input off resets value and contact at once.
    plc.in.inputs[0] = 0;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_TV(0), 0);
    EXPECT_EQ(plc.Elems().Get_T(0), 0);
    EXPECT_EQ(plc.out.outputs[0], 0);
}

TEST(Timers, TenMillisecondTimerCatchesUpInOneStep)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    auto& env = plc.Env();
    plc.engine->judge_tmr_res(210);
    env.tmr_flags[210] |= sim::TMR_RUNNING;
    env.tmr_mark[210] = 1000;
    env.tmr_now = 1045;
    plc.engine->timer_count(210);
    EXPECT_EQ(plc.Elems().Get_TV(210), 4);
    EXPECT_EQ(env.tmr_mark[210], 1045u);
    // Below 40 ms the mark moves by whole steps.
    env.tmr_now = 1070;
    plc.engine->timer_count(210);
    EXPECT_EQ(plc.Elems().Get_TV(210), 6);
    EXPECT_EQ(env.tmr_mark[210], 1065u);
}

TEST(Timers, ValueStopsAtTheTop)
{
    CSimHarness plc;
    plc.Begin();
    auto& env = plc.Env();
    plc.engine->judge_tmr_res(5);
    env.tmr_flags[5] |= sim::TMR_RUNNING;
    plc.Elems().Set_TV(5, 32760);
    env.tmr_mark[5] = 0;
    env.tmr_now = 5000;
    plc.engine->timer_count(5);
    EXPECT_EQ(plc.Elems().Get_TV(5), 32767);
    EXPECT_EQ(env.tmr_flags[5] & sim::TMR_RUNNING, 0);
}

TEST(Timers, RetentiveTimerKeepsItsValue)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "TONR T210 K50", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass(200);
    const int16_t held = plc.Elems().Get_TV(210);
    EXPECT_GE(held, 19);
    plc.in.inputs[0] = 0;
    plc.Pass(100);
    EXPECT_EQ(plc.Elems().Get_TV(210), held);
    plc.in.inputs[0] = 1;
    EXPECT_GT(PassUntil(plc, [&] { return plc.Elems().Get_T(210) == 1; }, 400), 0);
    EXPECT_GE(plc.Elems().Get_TV(210), 50);
}

TEST(Timers, OffDelayRunsAfterTheInputDrops)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "TOF T211 K5", "LD T211", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass(3);
    EXPECT_EQ(plc.Elems().Get_T(211), 1);
    EXPECT_EQ(plc.Elems().Get_TV(211), 0);
    plc.in.inputs[0] = 0;
    // The delay counts from the last scan that saw the input on: 50 ms
    // have gone when the 49th off pass ends.
    const int passes = PassUntil(plc, [&] { return plc.Elems().Get_T(211) == 0; }, 200);
    EXPECT_EQ(passes, 49);
}

TEST(Timers, MonostableGivesTheFullPulse)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "TMON T212 K5", "FEND"})));
    plc.Run();
    plc.in.inputs[0] = 1;
    plc.Pass();
    plc.in.inputs[0] = 0; // a one-scan pulse
    EXPECT_EQ(plc.Elems().Get_T(212), 1);
    const int passes = PassUntil(plc, [&] { return plc.Elems().Get_T(212) == 0; }, 200);
    EXPECT_GE(passes, 48);
    EXPECT_LE(passes, 53);
}

TEST(Timers, MillisecondTimerAdvancesWithTheTick)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "TON T252 K20", "LD T252", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    const int passes = PassUntil(plc, [&] { return plc.out.outputs[0] == 1; }, 100);
    EXPECT_GE(passes, 20);
    EXPECT_LE(passes, 22);
}

TEST(Timers, ResetInstructionClearsTheTimer)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "TONR T213 K100", "LD X1", "RSTTA T213", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass(100);
    EXPECT_GT(plc.Elems().Get_TV(213), 0);
    plc.in.inputs[0] = 0;
    plc.in.inputs[1] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_TV(213), 0);
}

// Timer cases on a PLC whose scan takes several milliseconds: the timer
// instruction on X0, the input of every scan, and the timer value and
// contact after each scan. The 100 ms timers advance only inside their
// instruction, the 10 ms timers also in the pass between scans, the 1 ms
// timers with every tick of the pause.
struct structTimerCase {
    const char* name;
    const char* instruction;
    unsigned timer;
    unsigned msPerPass;
    std::vector<int> x0;
    std::vector<int64_t> values;
    std::vector<int> contacts;
};

void PrintTo(const structTimerCase& c, std::ostream* os) { *os << c.name; }

class TimerScans : public ::testing::TestWithParam<structTimerCase> {};

TEST_P(TimerScans, ValueAfterEveryScan)
{
    const structTimerCase& c = GetParam();
    CSimHarness plc;
    plc.sleeper->SetMsPerPass(c.msPerPass);
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", c.instruction, "FEND"})));
    plc.Run();
    const structScans seen = ScanX0(plc, c.x0, [&] {
        return std::pair<int64_t, int>(plc.Elems().Get_TV(c.timer), plc.Elems().Get_T(c.timer));
    });
    EXPECT_EQ(seen.values, c.values);
    EXPECT_EQ(seen.contacts, c.contacts);
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerScans,
    ::testing::Values(
        // 40 ms a scan: +1 once 100 ms have gone since the mark, the mark
        // moving by 100; the contact is judged before the advance.
        structTimerCase{"OnDelay100ms", "TON T0 K3", 0, 40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
                        {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        // 7 ms a scan: the pass between scans counts whole 10 ms steps and
        // sets the contact at the preset.
        structTimerCase{"OnDelay10ms", "TON T210 K4", 210, 7, {1, 1, 1, 1, 1, 1, 1, 0},
                        {0, 1, 2, 2, 3, 4, 4, 0}, {0, 0, 0, 0, 0, 1, 1, 0}},
        // 3 ms a scan: three ticks a pause; the contact comes on at the tick
        // that reaches the preset and the value runs on.
        structTimerCase{"OnDelay1ms", "TON T252 K5", 252, 3, {1, 1, 1, 0}, {3, 6, 9, 0}, {0, 1, 1, 0}},
        // Input off keeps the value but not the part of a step already run.
        structTimerCase{"Retentive100ms", "TONR T1 K3", 1, 40, {1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
                        {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3},
                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        structTimerCase{"Retentive10ms", "TONR T211 K3", 211, 7, {1, 1, 1, 0, 0, 1, 1, 1, 1},
                        {0, 1, 2, 2, 2, 2, 3, 4, 4}, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
        structTimerCase{"Retentive1ms", "TONR T253 K7", 253, 3, {1, 1, 0, 0, 1, 1}, {3, 6, 6, 6, 9, 12},
                        {0, 0, 0, 0, 1, 1}},
        // The off delay counts from the last scan that saw the input on: the
        // first off scan already holds one scan period.
        structTimerCase{"OffDelay100ms", "TOF T2 K2", 2, 40, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                        {0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        structTimerCase{"OffDelay10ms", "TOF T212 K3", 212, 7, {1, 1, 0, 0, 0, 0, 0, 0},
                        {0, 0, 1, 2, 2, 3, 3, 3}, {1, 1, 1, 1, 1, 0, 0, 0}},
        structTimerCase{"OffDelay1ms", "TOF T254 K5", 254, 3, {1, 1, 0, 0, 0, 0}, {0, 0, 3, 5, 5, 5},
                        {1, 1, 1, 0, 0, 0}},
        // A one-scan pulse gives the full output time; the value is cleared
        // once the time is out and the input is off.
        structTimerCase{"Monostable100ms", "TMON T3 K2", 3, 40, {1, 0, 0, 0, 0, 0, 0, 0, 0},
                        {0, 0, 0, 1, 1, 2, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0, 0, 0}},
        structTimerCase{"Monostable10ms", "TMON T213 K3", 213, 7, {1, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 2, 3, 0, 0},
                        {1, 1, 1, 1, 0, 0, 0}},
        // An input held on past the time keeps the value until it drops.
        structTimerCase{"Monostable1ms", "TMON T255 K5", 255, 3, {1, 1, 1, 1, 0, 0}, {3, 5, 5, 5, 0, 0},
                        {1, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counter cases: a program, the input sequence of X0 (one scan each), the
// counter value and contact after every scan.
struct structCounterCase {
    const char* name;
    std::vector<std::string> program;
    unsigned counter;
    std::vector<int> x0;
    std::vector<int64_t> values;
    std::vector<int> contacts;
    std::function<void(CSimHarness&)> prepare;
};

class Counters : public ::testing::TestWithParam<structCounterCase> {};

TEST_P(Counters, CountRisingEdges)
{
    const structCounterCase& c = GetParam();
    std::vector<std::string> program = c.program;
    program.push_back("FEND");
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(program)));
    plc.Run();
    if (c.prepare)
        c.prepare(plc);
    // The input is seen off once first: an input already on at STOP->RUN
    // does not count.
    plc.in.inputs[0] = 0;
    plc.Pass();
    const structScans seen = ScanX0(plc, c.x0, [&] {
        const int64_t value = c.counter >= 200 ? static_cast<int32_t>(plc.Elems().Get_C_CV32(c.counter - 200))
                                               : plc.Elems().Get_C_CV16(c.counter);
        return std::pair<int64_t, int>(value, plc.Elems().Get_C(c.counter));
    });
    EXPECT_EQ(seen.values, c.values);
    EXPECT_EQ(seen.contacts, c.contacts);
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Counters,
    ::testing::Values(
        structCounterCase{"UpCounter", {"LD X0", "CTU C0 K3"}, 0,
                          {1, 1, 0, 1, 0, 1, 1, 0, 1}, {1, 1, 1, 2, 2, 3, 3, 3, 4}, {0, 0, 0, 0, 0, 1, 1, 1, 1}, nullptr},
        structCounterCase{"UpCounterStopsAtTop", {"LD X0", "CTU C2 K5"}, 2, {1, 0, 1}, {32767, 32767, 32767},
                          {1, 1, 1}, [](CSimHarness& plc) { plc.Elems().Set_C_CV16(2, 32767); }},
        structCounterCase{"RingCounter", {"LD X0", "CTR C1 K3"}, 1,
                          {1, 0, 1, 0, 1, 0, 1, 0}, {1, 1, 2, 2, 3, 3, 1, 1}, {0, 0, 0, 0, 1, 1, 0, 0}, nullptr},
        structCounterCase{"UpDownCounterDown", {"LD X0", "DCNT C200 K5"}, 200, {1, 0, 1}, {-1, -1, -2},
                          {0, 0, 0}, [](CSimHarness& plc) { plc.Elems().Set_SM(200, 1); }},
        structCounterCase{"UpDownCounterUp", {"LD X0", "DCNT C201 K2"}, 201, {1, 0, 1, 0, 1}, {1, 1, 2, 2, 3},
                          {0, 0, 1, 1, 1}, nullptr},
        structCounterCase{"ResetCounter", {"LD X0", "CTU C3 K1", "LDI X0", "RSTCA C3"}, 3, {1, 0},
                          {1, 0}, {1, 0}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Counters, InputAlreadyOnAtStopToRunDoesNotCount)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "CTU C0 K3", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass(3);
    EXPECT_EQ(plc.Elems().Get_C_CV16(0), 0);
}

TEST(Counters, HighSpeedCounterReset)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "RSTCA C236", "FEND"})));
    plc.Run();
    plc.Elems().Set_C_HCD32(0, 1234);
    plc.Elems().Set_C(236, 1);
    plc.in.inputs[0] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_C_HCD32(0), 0u);
    EXPECT_EQ(plc.Elems().Get_C(236), 0);
}

TEST(Counters, SixteenBitCounterAbove199Gives65)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "CTU C220 K3", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_ADDRESS);
    EXPECT_EQ(plc.Env().run_state, 3);
}
