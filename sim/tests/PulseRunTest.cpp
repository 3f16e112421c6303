// Pulse outputs on Y0 and Y1, compiled and run: the busy relays, the run-out
// time measured in scan time, the owner rule and the watch value 2.

#include "ControlRunFixture.h"

namespace simtest {
namespace {

class PulseRunTest : public CControlRunTest {
protected:
    // The host's watch of Y0.
    uint16_t WatchY(unsigned n)
    {
        entry.key = (static_cast<uint32_t>(sim::WATCH_Y) << 16) | n;
        plc.out.watch = {&entry};
        plc.out.want_watch = 1;
        Scan();
        return entry.value;
    }
    sim::structWatchEntry entry;
};

TEST_F(PulseRunTest, PlsyKeepsItsOutputBusyForTheTimeOfItsPulses)
{
    // 1000 pulses at 100 Hz: 10 s of scan time; every pass lasts 1 ms.
    Start(CompileMain({"LD X0", "PLSY 100 1000 Y0", "LD X1", "PLSY 200 50 Y0"}));
    Input(0, true);
    Input(1, true);
    Scan();
    EXPECT_EQ(Get("Y0"), 1);
    EXPECT_EQ(Get("SM82"), 1);
    EXPECT_EQ(WatchY(0), 2);
    EXPECT_EQ(plc.Env().motion.pulse[0].frequency, 100u) << "the second PLSY waits for the busy output";
    Scan(9990);
    EXPECT_EQ(plc.engine->HasHighOut(), 1);
    Scan(20);
    EXPECT_EQ(plc.engine->HasHighOut(), 0) << "run out after 10 s";
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(Get("SM82"), 0);
    EXPECT_EQ(WatchY(0), 0);
    // The output stays with its owner until the owner goes off; the
    // program may use it meanwhile.
    plc.Elems().Set_Y(0, 1);
    Scan(5);
    EXPECT_EQ(Get("Y0"), 1);
    EXPECT_EQ(plc.Env().motion.pulse[0].frequency, 100u);
    Input(0, false);
    Scan(2);
    EXPECT_EQ(plc.Env().motion.pulse[0].frequency, 200u) << "now the second one runs";
    EXPECT_EQ(Get("SM82"), 1);
}

TEST_F(PulseRunTest, TheStopRelayEndsTheJob)
{
    Start(CompileMain({"LD SM0", "PLSY 100 1000 Y1"}));
    Scan();
    EXPECT_EQ(Get("SM83"), 1);
    Set("SM81", 1);
    Scan();
    EXPECT_EQ(Get("Y1"), 0);
    EXPECT_EQ(Get("SM83"), 0);
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
}

struct structRefusal {
    const char* name;
    std::string line;
    std::vector<std::pair<const char*, double>> before;
    uint16_t error;
};

class PulseRefusalTest : public PulseRunTest, public ::testing::WithParamInterface<structRefusal> {};

TEST_P(PulseRefusalTest, RefusesAndDoesNotStart)
{
    Start(CompileMain({"LD SM0", GetParam().line}));
    for (auto [element, v] : GetParam().before)
        Set(element, v);
    Scan();
    EXPECT_EQ(RunError(), GetParam().error);
    EXPECT_EQ(Get("SM82"), 0);
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, PulseRefusalTest, ::testing::Values(
    structRefusal{"PlsyAboveTheHighestFrequency", "PLSY D10 1000 Y0", {{"D10L", 100001}}, 64},
    structRefusal{"PlsyWithNegativePulses", "PLSY 100 D10 Y0", {{"D10L", -1}}, 64},
    structRefusal{"PwmWiderThanItsPeriod", "PWM D10 500 Y0", {{"D10", 600}}, 64},
    structRefusal{"PwmWithoutAPeriod", "PWM 0 D10 Y0", {{"D10", 0}}, 64},
    structRefusal{"PlsrWithTooFewPulses", "PLSR 1000 100 100 Y0", {}, 64},
    structRefusal{"PlsrAccelerationTooLong", "PLSR 1000 2000 10001 Y0", {}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PulseRunTest, PwmShowsTheOutputOnWhileItRuns)
{
    Start(CompileMain({"LD X0", "PWM D0 500 Y0"}));
    Set("D0", 100);
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("Y0"), 1);
    EXPECT_EQ(Get("SM82"), 1);
    EXPECT_EQ(WatchY(0), 2);
    Input(0, false);
    Scan();
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(Get("SM82"), 0);
}

TEST_F(PulseRunTest, PlsrCorrectsItsFrequency)
{
    Start(CompileMain({"LD SM0", "PLSR 30000 100000 100 Y0"}));
    Scan();
    EXPECT_EQ(RunError(), 64) << "the frequency was corrected";
    EXPECT_EQ(plc.Env().motion.pulse[0].frequency, 20000u);
    EXPECT_EQ(Get("SM82"), 1);
    EXPECT_EQ(plc.engine->HasHighOut(), 1);
}

TEST_F(PulseRunTest, PlsRunsItsEnvelopeAndStopsInASwitchedOffArea)
{
    // Two segments: 10000 pulses at 10000 Hz, 5000 at 5000 Hz: 2 s.
    Start(CompileMain({"LD X0", "MC 0", "LD SM0", "PLS D100 2 Y0", "MCR 0"}));
    Set("D101", 10000);
    Set("D103", 10000);
    Set("D105", 5000);
    Set("D107", 5000);
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("SM82"), 1);
    EXPECT_EQ(plc.Env().motion.pulse[0].remaining, 2000);
    Scan(100);
    EXPECT_EQ(plc.engine->HasHighOut(), 1);
    Input(0, false); // the area switched off runs PLS with a false result
    Scan();
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(Get("SM82"), 0);
}

TEST_F(PulseRunTest, PlsRefusesASegmentOutsideTheRamp)
{
    Start(CompileMain({"LD SM0", "PLS D100 1 Y0"}));
    Set("D101", 5); // below the base frequency
    Set("D103", 100);
    Scan();
    EXPECT_EQ(RunError(), 64);
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
}

TEST_F(PulseRunTest, StopEndsEveryJob)
{
    Start(CompileMain({"LD SM0", "PLSY 100 1000 Y0"}));
    Scan();
    ASSERT_EQ(plc.engine->HasHighOut(), 1);
    plc.Command(sim::HOSTCMD_STOP);
    Scan(2);
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
    EXPECT_EQ(Get("SM82"), 0);
}

} // namespace
} // namespace simtest
