// PID against a simulated plant, the waveform generators over several
// scans, the clock instructions, the hour meter and the potentiometers,
// compiled and run.

#include "ControlRunFixture.h"

#include <cmath>

namespace simtest {
namespace {

class WaveClockRunTest : public CControlRunTest {
protected:
    // D0 after each of `scans` scans.
    std::vector<double> Trace(int scans, const char* element = "D0")
    {
        std::vector<double> values;
        for (int i = 0; i < scans; ++i) {
            Scan();
            values.push_back(Get(element));
        }
        return values;
    }
    // PID D0 (set value) D1 (process value) D100 (block) D2 (output).
    void PidBlock(int ts, int mode, int kp, int ti, int td = 0)
    {
        Set("D100", ts);
        Set("D101", mode);
        Set("D102", 0);
        Set("D103", kp);
        Set("D104", ti);
        Set("D105", 0);
        Set("D106", td);
    }
};

using Values = std::vector<double>;

TEST_F(WaveClockRunTest, PidDrivesAFirstOrderPlantToItsSetPoint)
{
    Start(CompileMain({"LD SM0", "PID D0 D1 D100 D2"}));
    Set("D0", 500);
    // Reverse action (error = SV - PV) for a plant whose output rises with MV.
    PidBlock(100, 1, 100, 5);
    double pv = 0;
    std::vector<double> outputs;
    // The plant: PV moves a tenth of the way toward MV each 100 ms.
    for (int step = 0; step < 600; ++step) {
        Scan(100);
        const double mv = Get("D2");
        outputs.push_back(mv);
        pv += (mv - pv) / 10.0;
        Set("D1", std::lround(pv));
    }
    EXPECT_EQ(outputs[0], 0);
    EXPECT_EQ(outputs[1], 0) << "the first two samples only fill the history";
    EXPECT_NEAR(Get("D1"), 500, 3);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(WaveClockRunTest, PidSamplesOncePerSamplingTime)
{
    Start(CompileMain({"LD SM0", "PID D0 D1 D100 D2"}));
    Set("D0", 100);
    PidBlock(100, 1, 100, 10);
    int changes = 0;
    double last = Get("D2");
    for (int i = 0; i < 1000; ++i) {
        Scan();
        if (Get("D2") != last)
            ++changes;
        last = Get("D2");
    }
    EXPECT_GE(changes, 8);
    EXPECT_LE(changes, 10) << "MV moves at most once per 100 ms";
}

TEST_F(WaveClockRunTest, PidOutputLimitsHold)
{
    Start(CompileMain({"LD SM0", "PID D0 D1 D100 D2"}));
    Set("D0", 30000);
    PidBlock(1, 0x21, 500, 1);
    Set("D117", 1000);
    Set("D118", 0);
    for (int i = 0; i < 200; ++i) {
        Scan();
        ASSERT_GE(Get("D2"), 0);
        ASSERT_LE(Get("D2"), 1000);
        ASSERT_EQ(Get("SM181"), 0);
    }
    EXPECT_EQ(Get("D2"), 1000);
}

TEST_F(WaveClockRunTest, PidWithoutIntegralTimeRunsWithoutTheIntegralTerm)
{
    Start(CompileMain({"LD SM0", "PID D0 D1 D100 D2"}));
    Set("D0", 100);
    PidBlock(1, 1, 100, 0);
    Scan(10);
    EXPECT_EQ(RunError(), 0);
    EXPECT_EQ(Get("D2"), 100) << "proportional only: MV = Kp% of the error once";
}

TEST_F(WaveClockRunTest, PidRefusesABadBlock)
{
    Start(CompileMain({"LD SM0", "PID D0 D1 D100 D2"}));
    PidBlock(0, 0, 100, 10);
    Set("D2", 7);
    Scan();
    EXPECT_EQ(RunError(), 64);
    EXPECT_EQ(Get("D2"), 7);
}

TEST_F(WaveClockRunTest, RampStepsToItsEndValue)
{
    Start(CompileMain({"LD SM0", "RAMP 0 100 D0 4 M0"}));
    EXPECT_EQ(Trace(6), (Values{0, 33, 67, 100, 100, 100}));
    EXPECT_EQ(Get("M0"), 1);
}

TEST_F(WaveClockRunTest, RampStepsAreTheNearestInteger)
{
    Start(CompileMain({"LD SM0", "RAMP 0 10 D0 4 M0"}));
    EXPECT_EQ(Trace(4), (Values{0, 3, 7, 10}));
}

TEST_F(WaveClockRunTest, HackleStartsAgainAfterEachTooth)
{
    Start(CompileMain({"LD SM0", "HACKLE 0 90 D0 4 M0"}));
    EXPECT_EQ(Trace(9), (Values{0, 30, 60, 90, 0, 30, 60, 90, 0}));
}

TEST_F(WaveClockRunTest, TriangleMarksEachFullPeriod)
{
    Start(CompileMain({"LD SM0", "TRIANGLE 0 90 D0 4 M0"}));
    std::vector<double> d, b;
    for (int i = 0; i < 10; ++i) {
        Scan();
        d.push_back(Get("D0"));
        b.push_back(Get("M0"));
    }
    EXPECT_EQ(d, (Values{0, 30, 60, 90, 60, 30, 0, 30, 60, 90}));
    EXPECT_EQ(b, (Values{0, 0, 0, 0, 0, 0, 1, 0, 0, 0})) << "only a completed period sets the bit";
}

TEST_F(WaveClockRunTest, AWaveformRestartsWhenItsResultGoesOff)
{
    Start(CompileMain({"LD X0", "RAMP 0 100 D0 4 M0"}));
    Input(0, true);
    Scan(3);
    EXPECT_EQ(Get("D0"), 67);
    Input(0, false);
    Scan();
    EXPECT_EQ(Get("D0"), 67);
    EXPECT_EQ(Get("M0"), 0);
    Input(0, true);
    EXPECT_EQ(Trace(2), (Values{0, 33}));
}

TEST_F(WaveClockRunTest, AWaveformWithoutStepsAnswers64)
{
    Start(CompileMain({"LD SM0", "RAMP 0 100 D0 D10 M0"}));
    Scan(2);
    EXPECT_EQ(RunError(), 64);
}

struct structClockCase {
    const char* name;
    std::string line;
    std::vector<int> t1, t2, result;
    std::vector<std::pair<const char*, int>> flags;
    uint16_t error = 0;
};

class ClockRunTest : public WaveClockRunTest, public ::testing::WithParamInterface<structClockCase> {};

TEST_P(ClockRunTest, Computes)
{
    const structClockCase& c = GetParam();
    Start(CompileMain({"LD SM0", c.line}));
    for (unsigned i = 0; i < 3; ++i) {
        Set("D" + std::to_string(i), c.t1[i]);
        Set("D" + std::to_string(10 + i), c.t2[i]);
        Set("D" + std::to_string(20 + i), -1);
    }
    Scan();
    EXPECT_EQ(RunError(), c.error);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(Get("D" + std::to_string(20 + i)), c.result[i]) << i;
    for (auto [flag, v] : c.flags)
        EXPECT_EQ(Get(flag), v) << flag;
}

INSTANTIATE_TEST_SUITE_P(Times, ClockRunTest, ::testing::Values(
    structClockCase{"TaddPastMidnight", "TADD D0 D10 D20", {23, 59, 30}, {0, 0, 45}, {0, 0, 15}, {{"SM181", 1}, {"SM180", 0}}},
    structClockCase{"TaddToMidnight", "TADD D0 D10 D20", {23, 0, 0}, {1, 0, 0}, {0, 0, 0}, {{"SM181", 1}, {"SM180", 1}}},
    structClockCase{"TaddMinute60", "TADD D0 D10 D20", {1, 60, 0}, {0, 0, 0}, {-1, -1, -1}, {}, 64},
    structClockCase{"TsubBeforeMidnight", "TSUB D0 D10 D20", {0, 0, 10}, {0, 0, 20}, {23, 59, 50}, {{"SM182", 1}}},
    structClockCase{"TsubEqual", "TSUB D0 D10 D20", {5, 6, 7}, {5, 6, 7}, {0, 0, 0}, {{"SM180", 1}, {"SM182", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveClockRunTest, TwrSetsTheClockAndRefusesWhatItCannotKeep)
{
    Start(CompileMain({"LD X0", "TWR D0", "LD X1", "TRD D10"}));
    auto write = [&](int y, int mo, int d) {
        for (auto [e, v] : std::vector<std::pair<const char*, int>>{{"D0", y}, {"D1", mo}, {"D2", d}, {"D3", 10}, {"D4", 20}, {"D5", 30}})
            Set(e, v);
        Input(0, true);
        Scan();
        Input(0, false);
    };
    write(2100, 1, 1);
    EXPECT_EQ(RunError(), 76);
    EXPECT_EQ(Get("SM193"), 1);
    write(2012, 2, 30);
    EXPECT_EQ(RunError(), 76);
    write(2012, 2, 29);
    EXPECT_EQ(Get("SM193"), 0);
    Scan(1000); // the clock registers are refreshed every second
    Input(1, true);
    Scan();
    EXPECT_EQ(Get("D10"), 2012);
    EXPECT_EQ(Get("D11"), 2);
    EXPECT_EQ(Get("D12"), 29);
    EXPECT_EQ(Get("D13"), 10);
    EXPECT_EQ(Get("D16"), 3) << "a Wednesday";
}

TEST_F(WaveClockRunTest, TheHourMeterAlarmsAfterAnHour)
{
    Start(CompileMain({"LD SM0", "HOUR 1 D0 Y2"}));
    // The meter reads the clock's minute and second: 3600 clock seconds.
    for (int s = 0; s <= 3600; ++s) {
        plc.Elems().Set_SD(104, static_cast<uint16_t>((s / 60) % 60));
        plc.Elems().Set_SD(105, static_cast<uint16_t>(s % 60));
        Scan();
        if (s == 3599) {
            EXPECT_EQ(Get("Y2"), 0);
        }
    }
    EXPECT_EQ(Get("D0"), 1);
    EXPECT_EQ(Get("D1"), 0);
    EXPECT_EQ(Get("Y2"), 1);
}

TEST_F(WaveClockRunTest, VrrdReadsThePotentiometers)
{
    Start(CompileMain({"LD SM0", "VRRD 1 D0", "VRRD 2 D1"}));
    plc.in.vr0 = 11;
    plc.in.vr1 = 222;
    Set("D1", 5);
    Scan();
    EXPECT_EQ(Get("D0"), 222);
    EXPECT_EQ(Get("D1"), 5) << "no third potentiometer";
}

} // namespace
} // namespace simtest
