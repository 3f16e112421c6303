// A drawn ladder, read into trees, written as IL and compiled, does on the
// simulator what the drawing says.

#include "ConvertTestSupport.h"
#include "SimHarness.h"
#include "UnitsEnv.h"

#include "model/ILData.h"

#include <gtest/gtest.h>

namespace {

class ConvertedLadderRunTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_TRUE(env.Load(ShippedModel()));
    }
    CModelEnv env;
};

TEST_F(ConvertedLadderRunTest, ASelfHoldAndTwoOutputBranchesRunAsDrawn)
{
    CLDData ladder;
    Parse("[X0]| [/X1] (Y0)\n"
          "[Y0]  .     .\n"
          "[X2]| [X3]  (Y1)\n"
          ".     [/X3] (Y2)\n"
          "[X4]  [^]   (Y3)",
          ladder);
    CGrafcomp converter(0, nullptr);
    TreeList trees;
    ASSERT_TRUE(converter.BuildLadderTrees(&ladder, trees, nullptr));
    CILData il;
    ASSERT_TRUE(converter.EmitTreeList(trees, &il, nullptr, CONVERT_SRC_LD));
    const std::vector<std::string> lines = g_fConvertedLines(il);
    EXPECT_EQ(lines, (std::vector<std::string>{"LD X0", "OR Y0", "ANI X1", "OUT Y0", "LD X2", "MPS", "AND X3",
                                               "OUT Y1", "MPP", "ANI X3", "OUT Y2", "LD X4", "EU", "OUT Y3"}));

    CErrorCenter::ClearAllMessage();
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", lines);
    const std::string code = d.Finish(true);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes().front();

    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.Run();
    plc.Pass();
    ASSERT_EQ(plc.Elems().Get_SD(20), 0) << "the engine refused the program";
    EXPECT_EQ(plc.Elems().Get_Y(0), 0);
    EXPECT_EQ(plc.Elems().Get_Y(2), 0);

    plc.in.inputs[0] = 1;
    plc.in.inputs[2] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(2), 1);

    plc.in.inputs[0] = 0; // held
    plc.in.inputs[3] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 1);
    EXPECT_EQ(plc.Elems().Get_Y(2), 0);

    plc.in.inputs[1] = 1; // released
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 0);

    // The rising edge holds Y3 for one scan only.
    plc.in.inputs[4] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(3), 1);
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(3), 0);
}

} // namespace
