// Two-axis interpolation (LIN, CW, CCW) compiled for the model that has it
// and run: the busy relay for the time of the move, the axes' positions in
// incremental and absolute moves, the owner rule, the stop relay and the
// refused operands.

#include "ControlRunFixture.h"

namespace simtest {
namespace {

class InterpolationRunTest : public CControlRunTest {
protected:
    void SetUp() override
    {
        CControlRunTest::SetUp();
        ASSERT_TRUE(env.Load(std::string(TARVIK_CONFIG_DIR) + "/QX310KC.so"));
    }
    // A parameter block at D`start`: centre mode, configuration code, then
    // initial speed, maximum speed, time, end X, end Y, centre X, centre Y
    // (32 bits each, high word first).
    void Block(unsigned start, unsigned centreMode, unsigned code, std::vector<int32_t> values)
    {
        Set("D" + std::to_string(start), centreMode);
        Set("D" + std::to_string(start + 1), code);
        for (size_t i = 0; i < values.size(); ++i) {
            const uint32_t v = static_cast<uint32_t>(values[i]);
            Set("D" + std::to_string(start + 2 + 2 * i), v >> 16);
            Set("D" + std::to_string(start + 3 + 2 * i), v & 0xFFFF);
        }
    }
    // Scans until the relay drops (at most `limit`): the scans it stayed on.
    int ScansWhileOn(const char* relay, int limit = 5000)
    {
        int scans = 0;
        while (Get(relay) == 1 && scans < limit) {
            Scan();
            ++scans;
        }
        return scans;
    }
};

TEST_F(InterpolationRunTest, ALineKeepsItsPairBusyForTheTimeOfTheMove)
{
    // 1000 pulses at 1000 to 5000 Hz, ramps of 100 ms: 600 pulses in the
    // ramps, 400 at the top speed: 280 ms.
    Start(CompileMain({"LD X0", "LIN D100 Y0 Y1 Y2 Y3"}));
    Block(100, 0, 0, {1000, 5000, 100, 1000, 0});
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("SM82"), 1);
    EXPECT_EQ(Get("Y0"), 1) << "the X pulse output runs";
    EXPECT_EQ(Get("Y1"), 0) << "towards larger positions";
    EXPECT_EQ(plc.engine->HasHighOut(), 1);
    const int scans = ScansWhileOn("SM82");
    EXPECT_GE(scans, 279);
    EXPECT_LE(scans, 281);
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
    EXPECT_EQ(plc.Env().motion.axisX[0], 1000);
    EXPECT_EQ(RunError(), 0);
    // Done, the job stays its owner's: no second move while X0 stays on.
    Scan(50);
    EXPECT_EQ(Get("SM82"), 0);
    EXPECT_EQ(plc.Env().motion.axisX[0], 1000);
}

TEST_F(InterpolationRunTest, PositionsFollowTheActionMode)
{
    // An incremental move of 1000 twice, then an absolute move back to 0.
    Start(CompileMain({"LD X0", "LIN D100 Y0 Y1 Y2 Y3", "LD X1", "LIN D200 Y0 Y1 Y2 Y3"}));
    Block(100, 0, 0, {1000, 5000, 100, 1000, -500});
    Block(200, 0, 10, {1000, 5000, 100, 0, 0});
    for (int move = 1; move <= 2; ++move) {
        Input(0, true);
        Scan();
        ScansWhileOn("SM82");
        Input(0, false);
        Scan();
        EXPECT_EQ(plc.Env().motion.axisX[0], 1000 * move);
        EXPECT_EQ(plc.Env().motion.axisY[0], -500 * move);
    }
    Input(1, true);
    Scan();
    EXPECT_EQ(Get("SM82"), 1);
    EXPECT_EQ(Get("Y1"), 1) << "back towards smaller positions";
    ScansWhileOn("SM82");
    EXPECT_EQ(plc.Env().motion.axisX[0], 0);
    EXPECT_EQ(plc.Env().motion.axisY[0], 0);
}

TEST_F(InterpolationRunTest, AnArcTakesTheTimeOfItsLength)
{
    // A quarter circle of radius 1000 about (0, -1000): 1571 pulses; 200 ms
    // of ramps and 971 pulses at 5000 Hz: 395 ms. The whole circle back
    // (the end at the start) is four times as long.
    Start(CompileMain({"LD X0", "CW D100 Y0 Y1 Y2 Y3", "LD X1", "CCW D200 Y0 Y1 Y2 Y3"}));
    Block(100, 0, 0, {1000, 5000, 100, 1000, -1000, 0, -1000});
    Block(200, 0, 0, {1000, 5000, 100, 0, 0, -1000, 0});
    Input(0, true);
    Scan();
    int scans = ScansWhileOn("SM82");
    EXPECT_GE(scans, 394);
    EXPECT_LE(scans, 396);
    Input(0, false);
    Input(1, true);
    Scan(2);
    scans = ScansWhileOn("SM82");
    EXPECT_GE(scans, 1330); // 200 + (6283 - 600) / 5 = 1337 ms, less the first two scans
    EXPECT_LE(scans, 1337);
}

TEST_F(InterpolationRunTest, TheOtherAxisPairsHaveTheirOwnRelaysAndY0WaitsForItsPulseJob)
{
    Start(CompileMain({"LD X0", "LIN D100 Y4 Y5 Y6 Y7", "LD X1", "PLSY 100 1000 Y0", "LD X2",
                       "LIN D100 Y0 Y1 Y2 Y3"}));
    Block(100, 0, 0, {1000, 5000, 100, 1000, 0});
    Input(0, true);
    Input(1, true);
    Scan();
    EXPECT_EQ(Get("SM274"), 1) << "the pair driven from Y4";
    EXPECT_EQ(Get("SM82"), 1) << "PLSY on Y0";
    Input(2, true);
    Scan();
    EXPECT_EQ(plc.Env().motion.interpolation[0].phase, 0) << "Y0 is busy with its pulse train";
    Input(1, false);
    Scan(2);
    EXPECT_EQ(plc.Env().motion.interpolation[0].phase, 1) << "the pulse train ended: the move starts";
    EXPECT_EQ(Get("SM82"), 1);
    // The stop relay of Y0 ends its move, as it ends the pulse jobs.
    Set("SM80", 1);
    Scan();
    EXPECT_EQ(Get("SM82"), 0);
    EXPECT_EQ(plc.Env().motion.interpolation[0].phase, 0);
    EXPECT_EQ(Get("SM274"), 1) << "the other pair goes on";
}

struct structRefusal {
    const char* name;
    std::string line;
    unsigned code;
    int32_t maximum;
    uint16_t error;
    int32_t initial = 1000;
};

class InterpolationRefusalTest : public InterpolationRunTest, public ::testing::WithParamInterface<structRefusal> {};

TEST_P(InterpolationRefusalTest, RefusesAndDoesNotStart)
{
    Start(CompileMain({"LD SM0", GetParam().line}));
    Block(100, 0, GetParam().code, {GetParam().initial, GetParam().maximum, 100, 1000, 0});
    Scan();
    EXPECT_EQ(RunError(), GetParam().error);
    EXPECT_EQ(Get("SM82"), 0);
    EXPECT_EQ(plc.engine->HasHighOut(), 0);
}

// The pulse outputs emit at most 100 kHz: a speed above it is refused as
// PLSY refuses such a frequency, the initial speed as the maximum.
INSTANTIATE_TEST_SUITE_P(Values, InterpolationRefusalTest, ::testing::Values(
    structRefusal{"AnXPulseOutputWithoutAPair", "LIN D100 Y2 Y1 Y4 Y3", 0, 5000, 65},
    structRefusal{"AnActionModeBeyondAbsolute", "LIN D100 Y0 Y1 Y2 Y3", 20, 5000, 64},
    structRefusal{"APulseModeBeyondTwoPulses", "LIN D100 Y0 Y1 Y2 Y3", 2, 5000, 64},
    structRefusal{"NoMaximumSpeed", "CCW D100 Y0 Y1 Y2 Y3", 0, 0, 64},
    structRefusal{"AMaximumSpeedAboveThePulseOutputs", "LIN D100 Y0 Y1 Y2 Y3", 0, 100001, 64},
    structRefusal{"AnArcsMaximumSpeedAboveThePulseOutputs", "CW D100 Y4 Y5 Y6 Y7", 0, 100001, 64},
    structRefusal{"AnInitialSpeedAboveThePulseOutputs", "LIN D100 Y0 Y1 Y2 Y3", 0, 100000, 64, 100001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterpolationRunTest, TheHighestFrequencyOfThePulseOutputsIsTaken)
{
    // 100000 pulses at 100 kHz from the start, no ramps: one second.
    Start(CompileMain({"LD SM0", "LIN D100 Y0 Y1 Y2 Y3"}));
    Block(100, 0, 0, {100000, 100000, 0, 100000, 0});
    Scan();
    EXPECT_EQ(RunError(), 0);
    EXPECT_EQ(Get("SM82"), 1);
    const int scans = ScansWhileOn("SM82");
    EXPECT_GE(scans, 999);
    EXPECT_LE(scans, 1001);
    EXPECT_EQ(RunError(), 0);
    EXPECT_EQ(plc.Env().motion.axisX[0], 100000);
}

} // namespace
} // namespace simtest
