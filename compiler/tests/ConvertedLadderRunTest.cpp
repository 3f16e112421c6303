// A drawn ladder, read into trees, written as IL and compiled, does on the
// simulator what the drawing says.

#include "ConvertTestSupport.h"
#include "SimHarness.h"
#include "UnitsEnv.h"

#include "model/ILData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ConvertedLadderRunTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_TRUE(env.Load(ShippedModel()));
    }
    // The drawn ladder's IL; empty when it did not convert.
    std::vector<std::string> ILOf(const std::string& grid)
    {
        CLDData ladder;
        Parse(grid, ladder);
        CGrafcomp converter(0, nullptr);
        TreeList trees;
        CILData il;
        if (!converter.BuildLadderTrees(&ladder, trees, nullptr) ||
            !converter.EmitTreeList(trees, &il, nullptr, CONVERT_SRC_LD)) {
            ADD_FAILURE() << "the ladder did not convert";
            return {};
        }
        return g_fConvertedLines(il);
    }
    // The IL compiled as the main program and running on the simulator, one
    // scan done; false when it did not compile or the engine refused it.
    bool Run(const std::vector<std::string>& lines, simtest::CSimHarness& plc)
    {
        CErrorCenter::ClearAllMessage();
        CUnitsDriver d(env);
        d.Unit(k_nProgMain, 0, "MAIN", lines);
        const std::string code = d.Finish(true);
        if (!CompileCodes().empty()) {
            ADD_FAILURE() << CompileCodes().front();
            return false;
        }
        plc.BeginWithProgram(simtest::ProgramBlock(code));
        plc.Run();
        plc.Pass();
        if (plc.Elems().Get_SD(20) != 0) {
            ADD_FAILURE() << "the engine refused the program";
            return false;
        }
        return true;
    }

    CModelEnv env;
};

TEST_F(ConvertedLadderRunTest, ASelfHoldAndTwoOutputBranchesRunAsDrawn)
{
    const std::vector<std::string> lines = ILOf("[X0]| [/X1] (Y0)\n"
                                                "[Y0]  .     .\n"
                                                "[X2]| [X3]  (Y1)\n"
                                                ".     [/X3] (Y2)\n"
                                                "[X4]  [^]   (Y3)");
    EXPECT_EQ(lines, (std::vector<std::string>{"LD X0", "OR Y0", "ANI X1", "OUT Y0", "LD X2", "MPS", "AND X3",
                                               "OUT Y1", "MPP", "ANI X3", "OUT Y2", "LD X4", "EU", "OUT Y3"}));
    simtest::CSimHarness plc;
    ASSERT_TRUE(Run(lines, plc));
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

// Every block of two to five output branches after one contact, each branch
// a lone coil or a contact and its coil, drawn, converted (the stack kept
// once or twice as the block needs) and run: for every state of the inputs
// each coil is on exactly when the contact before the block and its own
// contact are.
TEST_F(ConvertedLadderRunTest, EveryBlockOfOutputBranchesRunsAsDrawn)
{
    struct Branch {
        int contact; // the X of its contact, or -1 for a lone coil
        bool closed;
        int coil;    // the M it drives
    };
    std::vector<std::vector<Branch>> blocks;
    std::string grid;
    int coil = 100;
    for (int count = 2; count <= 5; ++count) {
        for (int pattern = 0; pattern < (1 << count); ++pattern) {
            std::vector<Branch> block;
            for (int i = 0; i < count; ++i) {
                const bool changes = pattern & (1 << i);
                block.push_back({changes ? i + 1 : -1, changes && i % 2 == 1, coil++});
            }
            for (int i = 0; i < count; ++i) {
                const Branch& b = block[i];
                grid += i == 0 ? "[X0]" : ".";
                grid += i + 1 < count ? "| " : " ";
                const std::string out = "(M" + std::to_string(b.coil) + ")";
                if (b.contact < 0) grid += out + " .\n";
                else grid += std::string(b.closed ? "[/X" : "[X") + std::to_string(b.contact) + "] " + out + "\n";
            }
            blocks.push_back(block);
        }
    }
    const std::vector<std::string> lines = ILOf(grid);
    // A lone coil after a changed condition keeps the condition on the stack a second time.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MPS"), std::count(lines.begin(), lines.end(), "MPP"));
    EXPECT_NE(std::search_n(lines.begin(), lines.end(), 2, std::string("MPS")), lines.end());
    simtest::CSimHarness plc;
    ASSERT_TRUE(Run(lines, plc));
    for (int inputs = 0; inputs < (1 << 6); ++inputs) {
        for (int x = 0; x < 6; ++x) plc.in.inputs[x] = (inputs >> x) & 1;
        plc.Pass();
        for (const auto& block : blocks) {
            for (const Branch& b : block) {
                const bool contact = b.contact < 0 || (((inputs >> b.contact) & 1) != 0) != b.closed;
                const bool expected = (inputs & 1) && contact;
                ASSERT_EQ(plc.Elems().Get_M(b.coil), expected ? 1 : 0)
                    << "M" << b.coil << " with inputs " << inputs << " of " << block.size() << " branches";
            }
        }
    }
}

} // namespace
