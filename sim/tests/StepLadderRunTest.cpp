// The step ladder compiled and executed: steps, transitions, the switch-off
// of a step that was left, merged branches, S coils inside and outside a
// ladder and a ladder left open by an error stop.

#include "ControlRunFixture.h"

#include "sim/SimTypes.h"

namespace simtest {
namespace {

using StepLadderRunTest = CControlRunTest;

// Three steps in a ring: S0 -X1-> S1 -X2-> S2 -X3-> S0.
const std::vector<std::string> k_ring{
    "LD SM1", "SET S0",
    "STL S0", "LD SM0", "OUT Y0", "TON T0 1000", "LD X1", "SET S1",
    "STL S1", "LD SM0", "OUT Y1", "LD X2", "SET S2",
    "STL S2", "LD SM0", "OUT Y2", "INC D0", "LD X3", "SET S0",
    "RET",
    "LD SM0", "OUT Y7"};

TEST_F(StepLadderRunTest, ATransitionSwitchesTheOldStepOffOnce)
{
    Start(CompileMain(k_ring));
    Scan(250);
    ASSERT_EQ(Get("S0"), 1);
    ASSERT_EQ(Get("Y0"), 1);
    ASSERT_GT(Get("TV0"), 0);
    EXPECT_EQ(Get("Y7"), 1);

    // The transition: S0 off, S1 on and already run in the same scan.
    Input(1, true);
    Scan();
    EXPECT_EQ(Get("S0"), 0);
    EXPECT_EQ(Get("S1"), 1);
    EXPECT_EQ(Get("Y1"), 1);
    Input(1, false);
    // The next scan switches the left step's coils and timers off ...
    Scan();
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(Get("TV0"), 0);
    EXPECT_EQ(Get("T0"), 0);
    // ... once: later scans leave what the step wrote alone.
    plc.Elems().Set_Y(0, 1);
    Scan(3);
    EXPECT_EQ(Get("Y0"), 1);

    // Round the ring: S1 -> S2 -> S0.
    Input(2, true);
    Scan();
    Input(2, false);
    EXPECT_EQ(Get("S2"), 1);
    Scan(2);
    EXPECT_EQ(Get("Y1"), 0);
    EXPECT_EQ(Get("D0"), 3);
    Input(3, true);
    Scan();
    Input(3, false);
    Scan();
    EXPECT_EQ(Get("S0"), 1);
    EXPECT_EQ(Get("S2"), 0);
    EXPECT_EQ(Get("Y2"), 0);
    EXPECT_EQ(Get("D0"), 4);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(StepLadderRunTest, ThreeMergedBranchesRunOnlyWithAllThreeOn)
{
    Start(CompileMain({"STL S10", "STL S11", "STL S12", "LD SM0", "OUT Y0", "LD X5", "SET S13", "RET"}));
    Set("S10", 1);
    Set("S11", 1);
    Input(5, true);
    Scan();
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(Get("S13"), 0);
    Set("S12", 1);
    Scan();
    // The transition leaves all three steps of the group.
    EXPECT_EQ(Get("Y0"), 1);
    EXPECT_EQ(Get("S13"), 1);
    EXPECT_EQ(Get("S10"), 0);
    EXPECT_EQ(Get("S11"), 0);
    EXPECT_EQ(Get("S12"), 0);
}

TEST_F(StepLadderRunTest, AnSCoilWithAFalseResultResetsOnlyOutsideALadder)
{
    Start(CompileMain({"LD X0", "OUT S5", "STL S0", "LD X0", "OUT S6", "RET"}));
    Set("S0", 1);
    Set("S5", 1);
    Set("S6", 1);
    Scan();
    EXPECT_EQ(Get("S5"), 0);
    EXPECT_EQ(Get("S6"), 1);
    EXPECT_EQ(Get("S0"), 1);
}

TEST_F(StepLadderRunTest, ALadderLeftOpenByAnErrorStopIsClosedAtTheNextRun)
{
    // STOP inside a step ends the scan before RET.
    Start(CompileMain({"LD X0", "OUT S5", "LD SM1", "SET S0", "STL S0", "LD X7", "STOP", "RET"}));
    Scan();
    ASSERT_EQ(plc.Env().stl_active, 0);
    Input(7, true);
    Scan(2);
    ASSERT_EQ(plc.Env().run_state, 1);
    ASSERT_EQ(plc.Env().stl_active, 1);
    Input(7, false);
    plc.Run();
    ASSERT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.Env().stl_active, 0);
    EXPECT_EQ(plc.Env().step_was_on[0], 0);
    // The S coil before the ladder is a plain coil again.
    Set("S5", 1);
    Scan();
    EXPECT_EQ(Get("S5"), 0);
}

TEST_F(StepLadderRunTest, AFreshEngineHasNoLadderOpen)
{
    const sim::CExecEnv& env = plc.Env();
    EXPECT_EQ(env.stl_active, 0);
    EXPECT_EQ(env.stl_count, 0);
    for (uint8_t on : env.step_was_on)
        ASSERT_EQ(on, 0);
}

TEST_F(StepLadderRunTest, AStepOutsideTheSAreaRefusesTheProgram)
{
    for (const char* line : {"STL S1024", "SET S1024", "OUT S1000", "RST S4000"}) {
        CSimHarness engine;
        engine.BeginWithProgram(ProgramBlock(Code({"LD SM0", line, "RET", "FEND"})));
        engine.Run();
        engine.Pass();
        EXPECT_NE(engine.Env().run_state, 3) << line;
        EXPECT_EQ(engine.Elems().Get_SD(20), sim::RUNERR_PROGRAM_CHECK) << line;
    }
}

} // namespace
} // namespace simtest
