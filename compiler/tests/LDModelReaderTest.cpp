// Ladder programs read into the SFC model: ordinary ladder into ladder
// blocks, the step-ladder form into charts, the IL the model gives, where
// comments land, and the located faults of step ladders.

#include "ModelConvertTest.h"

#include "model/SFCData.h"

namespace {

// Ladders written as grid text are read into a chart model, and the result is compared as text:
// element descriptions, IL lines, or error codes with their row and column. Build leaves the
// parsed ladder and the model in the fixture, so Model() and the cell checks describe the last
// Build. IL works on local objects and leaves both alone. In a description such as
// "T[IS0>SS20]#0@1" the parts are source and target, chart network and ladder row; a ladder block
// outside a chart has network -1.
class LDModelReaderTest : public ModelConvertTest {
protected:
    // The last line gets its newline too, so the text can be passed to NormalIL as a whole IL
    // program.
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    void SetUp() override
    {
        // The base fixture sets itself up before the unit for k_nFileLD is selected.
        ModelConvertTest::SetUp();
        Unit(k_nFileLD);
    }
    // Returns what BuildModelFromLD returns. The old model and ladder are replaced, so pointers
    // taken from an earlier Build must not be used after the next one.
    bool Build(const std::string& grid)
    {
        CErrorCenter::ClearAllMessage();
        model = std::make_unique<CSFCData>();
        ladder = std::make_unique<CLDData>();
        Parse(grid, *ladder);
        // One converter serves every Build of a test. Without the reset its count would add up
        // over the rows of a fault table, giving 2 after two rows with one fault each.
        converter.ResetErrorCount();
        return converter.BuildModelFromLD(ladder.get(), model.get());
    }
    // Needs a Build first, because the model pointer is null until then.
    std::vector<std::string> Model() { return g_fDescribeModel(*model->GetSFCMap()); }
    // The IL of a ladder through the whole chain; empty after a fault.
    std::vector<std::string> IL(const std::string& grid)
    {
        CErrorCenter::ClearAllMessage();
        CLDData ld;
        Parse(grid, ld);
        CILData il;
        // An empty list differs from every expected IL, so a fault also shows up as a failed
        // comparison in the caller.
        if (!converter.ConvertLDToIL(&ld, &il)) return {};
        return g_fConvertedLines(il);
    }
    std::unique_ptr<CSFCData> model;
    // Kept after the reading because some tests look at what became of the source cells.
    std::unique_ptr<CLDData> ladder;
};

// A step S0 with one action and a transition (X0, SET S20), a step S20 with
// a transition (X1, OUT S0), and the closing RET.
const char* const k_szStepLadder = "<S0>| (Y0)\n"
                                   ".    [X0] {SET S20}\n"
                                   "<S20> [X1] (S0)\n"
                                   "{RET}\n";

TEST_F(LDModelReaderTest, ALadderWithoutStepsIsOneLadderBlockAndItsPlainIL)
{
    ASSERT_TRUE(Build("[X0] [/X1] (Y0)\n#note\n[X2]| {MOV D0 D1}\n[X3]|\n")) << ::testing::PrintToString(Located());
    // Both networks and the comment between them go into a single block, in the order of their
    // rows. The negated contact X1 appears here by its bare name; its negation shows only in the
    // IL below, as ANI.
    EXPECT_EQ(Model(), (std::vector<std::string>{"LAD0#-1@0 S(S(X0,X1),Y0) #note S(P(X2,X3),MOV D0 D1)"}));
    EXPECT_EQ(IL("[X0] [/X1] (Y0)\n[X2]| {MOV D0 D1}\n[X3]|\n"),
              (std::vector<std::string>{"LD X0", "ANI X1", "OUT Y0", "LD X2", "OR X3", "MOV D0 D1"}));
}

TEST_F(LDModelReaderTest, AStepLadderBecomesItsChart)
{
    ASSERT_TRUE(Build(k_szStepLadder)) << ::testing::PrintToString(Located());
    // Five elements of chart network 0, each at the cell it came from; the
    // outputs that end the conditions became the transitions' boxes.
    EXPECT_EQ(Model(), (std::vector<std::string>{"IS0#0@0 Y0", "T[IS0>SS20]#0@1 S(X0,TRANS)", "SS20#0@1",
                                                 "T[SS20>JS0]#0@2 S(X1,TRANS)", "JS0#0@2"}));
    // The reading rewrites the ladder it is given: cell (1,2) held SET S20 and cell (2,2) the coil
    // S0. A second reading therefore has to start from a freshly parsed ladder.
    EXPECT_TRUE(ladder->GetElem(1, 2)->IsTrans());
    EXPECT_TRUE(ladder->GetElem(2, 2)->IsTrans());

    // IL parses the text again, so it starts from the original SET and coil and not from the
    // rewritten cells.
    const std::vector<std::string> il = IL(k_szStepLadder);
    EXPECT_EQ(il, (std::vector<std::string>{"STL S0", "OUT Y0", "LD X0", "SET S20", "STL S20", "LD X1", "OUT S0",
                                            "RET"}));
    // The same program written as IL reads into the same chart.
    EXPECT_EQ(NormalIL(Joined(il)), il);
}

TEST_F(LDModelReaderTest, ChartShapes)
{
    // Every chart is checked twice, as ladder to IL and as that IL read back. The order of steps
    // matters: after two transition branches the IL goes on with S21, the lower branch, and comes
    // to S20 last. An output that is not a step, such as Y0 behind X0, stays an action of its step
    // and opens no transition.
    struct Case {
        const char* name;
        const char* grid;
        std::vector<std::string> il;
    } cases[] = {
        {"two steps in series merge before one transition",
         "<S0> [X0]| {SET S20}\n"
         ".    .    {SET S30}\n"
         "<S20> <S30> [X2] {SET S40}\n"
         "<S40> [X3] (S0)\n"
         "{RET}\n",
         {"STL S0", "LD X0", "SET S20", "SET S30", "STL S20", "STL S30", "LD X2", "SET S40", "STL S40", "LD X3",
          "OUT S0", "RET"}},
        {"two transition branches of one step",
         "<S0>| [X0] {SET S20}\n"
         ".|   [X1] {SET S21}\n"
         ".    (Y0)\n"
         "<S20> [X2] (S0)\n"
         "<S21> [X3] {RST S21}\n"
         "{RET}\n",
         {"STL S0", "OUT Y0", "LD X0", "SET S20", "LD X1", "SET S21", "STL S21", "LD X3", "RST S21", "STL S20",
          "LD X2", "OUT S0", "RET"}},
        {"an action with its own condition",
         "<S0>| [X0] (Y0)\n"
         ".    [X1] {SET S20}\n"
         "<S20> [X2] (S0)\n"
         "{RET}\n",
         {"STL S0", "LD X0", "OUT Y0", "LD X1", "SET S20", "STL S20", "LD X2", "OUT S0", "RET"}},
        {"ordinary ladder before and after a chart",
         "[X7] (Y7)\n"
         "<S0> [X0] {SET S20}\n"
         "<S20> [X1] (S0)\n"
         "{RET}\n"
         "[X6] (Y6)\n",
         {"LD X7", "OUT Y7", "STL S0", "LD X0", "SET S20", "STL S20", "LD X1", "OUT S0", "RET", "LD X6", "OUT Y6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> il = IL(c.grid);
        EXPECT_EQ(il, c.il) << ::testing::PrintToString(Located());
        // After a fault there is no IL to read back, and the comparison above has already failed.
        if (!il.empty()) {
            EXPECT_EQ(NormalIL(Joined(il)), il);
        }
    }
}

// The bar behind X0 feeds both SET boxes, which makes one transition with two targets. The two
// step coils in series before X2 make one transition with two sources.
TEST_F(LDModelReaderTest, TheMergeIsOneTransitionWithTwoHeads)
{
    ASSERT_TRUE(Build("<S0> [X0]| {SET S20}\n"
                      ".    .    {SET S30}\n"
                      "<S20> <S30> [X2] {SET S40}\n"
                      "<S40> [X3] (S0)\n"
                      "{RET}\n"))
        << ::testing::PrintToString(Located());
    // A step stands at the row of the box that sets it: S30 at row 1, where SET S30 is, and not at
    // row 2, where its coil opens the merge.
    EXPECT_EQ(Model(), (std::vector<std::string>{"IS0#0@0", "T[IS0>SS20,SS30]#0@0 S(X0,TRANS)", "SS20#0@0",
                                                 "SS30#0@1", "T[SS20,SS30>SS40]#0@2 S(X2,TRANS)", "SS40#0@2",
                                                 "T[SS40>JS0]#0@3 S(X3,TRANS)", "JS0#0@3"}));
}

TEST_F(LDModelReaderTest, CommentsLandInTheElementThatTakesTheNextNetwork)
{
    ASSERT_TRUE(Build("#before the step\n"
                      "<S0>| (Y0)\n"
                      ".    [X0] {SET S20}\n"
                      "#before the condition\n"
                      "<S20> [X1] (S0)\n"
                      "{RET}\n"
                      "#after all\n"))
        << ::testing::PrintToString(Located());
    // S20 was already made at row 2 by its SET box, so the comment in row 3 goes to the transition
    // built from the network in row 4. No network follows the last comment, so it gets a ladder
    // block of its own.
    EXPECT_EQ(Model(), (std::vector<std::string>{"IS0#0@1 #before the step Y0", "T[IS0>SS20]#0@2 S(X0,TRANS)",
                                                 "SS20#0@2", "T[SS20>JS0]#0@4 #before the condition S(X1,TRANS)",
                                                 "JS0#0@4", "LAD0#-1@6 #after all"}));
}

TEST_F(LDModelReaderTest, FaultsStandAtTheirCells)
{
    // The expected entries read code@row,column and must match in number and order. Where a step
    // is used in two charts, both places in the second chart are reported, the SET at (3,2) and
    // the coil at (4,0), and none in the first.
    struct Case {
        const char* name;
        const char* grid;
        std::vector<std::string> seen;
    } cases[] = {
        {"an ordinary network inside a chart", "<S0> [X0] {SET S20}\n[X5] (Y5)\n<S20> [X1] (S0)\n{RET}\n",
         {"E1061@1,0"}},
        {"two initial steps in one chart", "<S0> [X0] {SET S20}\n<S1> [X1] (S0)\n{RET}\n", {"E1008@1,0"}},
        // The RET then closes no chart either.
        {"a chart that starts with an ordinary step", "<S20> [X0] {SET S21}\n{RET}\n", {"E1085@0,0", "E1056@1,0"}},
        {"a step used in two charts",
         "<S0> [X0] {SET S20}\n<S20> [X1] (S0)\n{RET}\n<S1> [X2] {SET S20}\n<S20> [X3] (S1)\n{RET}\n",
         {"E1084@3,2", "E1084@4,0"}},
        {"the same step twice in a merge",
         "<S0> [X0]| {SET S20}\n.    .    {SET S30}\n<S20> <S20> [X2] {SET S40}\n<S40> [X3] (S0)\n{RET}\n",
         {"E1074@2,1"}},
        {"two transition boxes in one branch",
         "<S0> [X0]| {SET S20}\n.    .|   [X1] {SET S30}\n<S20> [X2] (S0)\n<S30> [X3] (S0)\n{RET}\n",
         {"E1031@0,2"}},
        {"a contact after a coil", "[X0] (Y0) [X1] (Y1)\n", {"E1055@0,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Build(c.grid));
        EXPECT_EQ(Located(), c.seen);
        // The converter's own counter has to agree with the messages, for example 2 for the chart
        // that starts with an ordinary step.
        EXPECT_EQ(converter.GetErrorCount(), static_cast<int>(c.seen.size()));
    }
}

TEST_F(LDModelReaderTest, AChartWithoutRetIsReportedAndTheModelIsNotChecked)
{
    // The chart's only fault: its RET is missing (a model check would also
    // find the step without a successor).
    EXPECT_FALSE(Build("<S0> [X0] {SET S20}\n<S20> [X1] (Y1)\n"));
    // There is no RET cell to point at, so the message stands at the start of the chart's last
    // network, row 1. The exact list also proves that no second message follows.
    EXPECT_EQ(Located(), (std::vector<std::string>{"E1078@1,0"}));
}

TEST_F(LDModelReaderTest, EveryFaultyNetworkIsReportedInOneCall)
{
    EXPECT_FALSE(Build("[X0] (Y0) [X1] (Y1)\n[X2] (Y2)\n[X3]\n"));
    // The fault in row 0 does not end the reading: row 1 passes silently and the open contact in
    // row 2 is still found.
    EXPECT_EQ(Located(), (std::vector<std::string>{"E1055@0,2", "E1003@2,0"}));
}

} // namespace
