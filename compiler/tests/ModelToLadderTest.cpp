// The model drawn as a ladder: the step-ladder networks a model gives, their
// placement on the grid with its lines and limits, and the round trips
// IL -> LD -> IL, LD -> IL -> LD and SFC -> LD -> IL.

#include "ModelConvertTest.h"
#include "TreeBuilder.h"

#include "model/SFCData.h"

#include <sstream>

namespace {

// Takes small programs through IL, model, condition trees and ladder grid, and compares the
// results as text, so that a difference shows in readable notation. Networks stops at the trees,
// Place starts from trees built by hand, and Drawn and ILOfLadder run the full conversion in one
// direction each. The helpers that convert clear the global message list first, so what Messages()
// holds afterwards comes from the last conversion alone. Drawn and Place answer a fault with an
// empty text, and the test then reads the code and position from Messages().
class ModelToLadderTest : public ModelConvertTest {
protected:
    // The step-ladder networks of an IL program's model.
    std::vector<std::string> Networks(const std::string& text)
    {
        CErrorCenter::ClearAllMessage();
        // The model stays in the fixture and so outlives the local trees; a CTree is constructed
        // with a bare pointer to the element that owns it.
        model = std::make_unique<CSFCData>();
        EXPECT_TRUE(converter.BuildModelFromIL(g_fSemicolonLines(text), *model->GetSFCMap())) << ::testing::PrintToString(Located());
        TreeList trees;
        EXPECT_TRUE(converter.BuildLadderElements(model->GetSFCMap(), trees, CONVERT_SRC_IL));
        // Description i is matched with tree i below, so g_fDescribeTrees has to give one text per
        // tree in list order. A network "RET" whose tree has flag 1 becomes "RET*".
        std::vector<std::string> out = g_fDescribeTrees(trees);
        // "RET" networks carry the flag.
        for (size_t i = 0; i < out.size(); ++i)
            if (std::next(trees.begin(), static_cast<long>(i))->Get()->GetFlag() == 1) out[i] += "*";
        return out;
    }
    // An IL text drawn as a ladder, in the notation; "" after a fault.
    std::string Drawn(const std::string& text)
    {
        CErrorCenter::ClearAllMessage();
        CILData il;
        il.SetText(g_fSemicolonLines(text));
        CLDData ladder;
        if (!converter.ConvertILToLD(&il, &ladder)) return "";
        return g_fRenderLDGrid(ladder);
    }
    // Parses a grid written by hand and renders it again. Both sides of a comparison then come
    // from g_fRenderLDGrid, and the spacing used in the test tables does not matter.
    static std::string Canonical(const std::string& grid)
    {
        CLDData ladder;
        std::string error;
        EXPECT_TRUE(g_fParseLDGrid(grid, ladder, &error)) << error;
        return g_fRenderLDGrid(ladder);
    }
    // A failed conversion is recorded as a test failure here, but the lines produced so far are
    // still returned, so the caller's comparison runs as well.
    std::vector<std::string> ILOfLadder(const std::string& grid)
    {
        CErrorCenter::ClearAllMessage();
        CLDData ladder;
        Parse(grid, ladder);
        CILData il;
        EXPECT_TRUE(converter.ConvertLDToIL(&ladder, &il)) << ::testing::PrintToString(Located());
        return g_fConvertedLines(il);
    }
    // Trees placed on an empty ladder; "" after a fault.
    std::string Place(TreeList& trees, int source = CONVERT_SRC_LD, int inner = 0)
    {
        // The ladder is a fixture member and not a local, because a test may need to look at it
        // after a refused placement, when the returned text is empty.
        CErrorCenter::ClearAllMessage();
        placed = std::make_unique<CLDData>();
        if (!converter.PlaceLadderDiagram(trees, placed.get(), source, inner)) return "";
        return g_fRenderLDGrid(*placed);
    }

    std::unique_ptr<CSFCData> model;
    std::unique_ptr<CLDData> placed;
};

// In the expected networks S(a,b) is a series and P(a,b) a parallel connection, nested to the
// left. In the first case the contact S0 leads into two branches: X5 driving Y0, and X0 driving
// the box SET S20. The way back to S0 is written OUT S0 and therefore ends in the plain coil S0.
TEST_F(ModelToLadderTest, AModelGivesItsStepLadderNetworks)
{
    struct Case {
        const char* name;
        const char* il;
        std::vector<std::string> networks;
    } cases[] = {
        {"a chain: the step's action and its transition in parallel, then the next step, then RET",
         "STL S0;LD X5;OUT Y0;LD X0;SET S20;STL S20;LD X6;OUT Y1;LD X1;OUT S0;RET",
         {"S(S0,P(S(X5,Y0),S(X0,SET S20)))", "S(S20,P(S(X6,Y1),S(X1,S0)))", "RET*"}},
        {"a lone initial step keeps its contact", "STL S0;RET", {"S0", "RET*"}},
        {"a selection divergence hangs after the actions",
         "STL S0;OUT Y0;LD X0;SET S20;LD X1;SET S21;STL S20;LD X2;OUT S0;STL S21;LD X3;OUT S0;RET",
         {"S(S0,P(P(Y0,S(X0,SET S20)),S(X1,SET S21)))", "S(S20,S(X2,S0))", "S(S21,S(X3,S0))", "RET*"}},
        {"a convergence puts the steps' contacts in series",
         "STL S0;LD X0;SET S21;SET S22;STL S21;STL S22;LD X2;SET S30;STL S30;LD X3;OUT S0;RET",
         {"S(S0,S(X0,P(SET S21,SET S22)))", "S(S(S(S21,S22),X2),SET S30)", "S(S30,S(X3,S0))", "RET*"}},
        {"a reset target is a box", "STL S0;LD X0;SET S20;STL S20;LD X1;RST S20;RET",
         {"S(S0,S(X0,SET S20))", "S(S20,S(X1,RST S20))", "RET*"}},
        {"a comment of a step comes first, a ladder block gets no RET",
         "LD X7;OUT Y7;STL S0;// wait;OUT Y0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET",
         {"S(X7,Y7)", "# wait", "S(S0,P(Y0,S(X0,SET S20)))", "S(S20,S(X1,S0))", "RET*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Networks(c.il), c.networks);
    }
}

// Both models start from valid IL and are then altered by hand into something a ladder cannot
// show. Each must give exactly one E1031, and the kind of position follows the source passed in:
// inside the chart for CONVERT_SRC_SFC, an IL line for CONVERT_SRC_IL.
TEST_F(ModelToLadderTest, WhatNoLadderCanDrawIsRefusedAtItsTransition)
{
    // A transition with a second condition network.
    model = std::make_unique<CSFCData>();
    ASSERT_TRUE(converter.BuildModelFromIL(g_fSemicolonLines("STL S0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET"),
                                           *model->GetSFCMap()));
    CSFCElemBase* trans = nullptr;
    // Takes the first transition in the order of the element map; the null test keeps later ones
    // from replacing it.
    for (const auto& [key, e] : model->GetSFCMap()->Elements())
        if (e->GetType() == SFC_TRANS && !trans) trans = e.Get();
    ASSERT_NE(trans, nullptr);
    CTreeBuilder b;
    // The new tree names the transition as its owner and ends in {TRANS}, the same closing box
    // that the transition networks of the chart test carry.
    trans->GetInnerLDTreeList().push_back(TreePtr(new CTree(b.S(b.L("X9"), b.L("{TRANS}")), trans)));
    CErrorCenter::ClearAllMessage();
    TreeList trees;
    EXPECT_FALSE(converter.BuildLadderElements(model->GetSFCMap(), trees, CONVERT_SRC_SFC));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCode, "E1031");
    // At the second condition's first contact, inside the transition.
    EXPECT_EQ(Messages()[0].nPosKind, ERROR_POS_LD_IN_SFC);

    // A transition followed by something that is no step, jump or reset.
    model = std::make_unique<CSFCData>();
    ASSERT_TRUE(converter.BuildModelFromIL(g_fSemicolonLines("STL S0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET"),
                                           *model->GetSFCMap()));
    SFCElemPtr block = CGrafcomp::CreateLadderBlock(7);
    // Coordinate 40 is far beyond the few cells this short chart fills, so the block displaces
    // none of its elements.
    block->SetCoordinate(40, 0);
    model->GetSFCMap()->SetAt(block->GetItemKey(), block);
    // The old pointer belongs to the model that was replaced above. It must be null again, or the
    // loop would keep it and never pick a transition of the new model.
    trans = nullptr;
    for (const auto& [key, e] : model->GetSFCMap()->Elements())
        if (e->GetType() == SFC_TRANS && !trans) trans = e.Get();
    trans->AddTail(block.Get());
    CErrorCenter::ClearAllMessage();
    // The refused call above may have left trees in the list, so it is emptied before it is used
    // again.
    trees.clear();
    EXPECT_FALSE(converter.BuildLadderElements(model->GetSFCMap(), trees, CONVERT_SRC_IL));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCode, "E1031");
    EXPECT_EQ(Messages()[0].nPosKind, ERROR_POS_IL);
}

// In the grids a "|" after a cell is the line running down to the next row, "---" fills a shorter
// branch and "." is an empty cell. Contacts in parallel are joined again on their right, while
// parallel outputs are joined on the left only.
TEST_F(ModelToLadderTest, PlacementDrawsTheBranchesAndTheirLines)
{
    struct Case {
        const char* name;
        const char* il;
        const char* grid;
        // The row in which each network starts. A comment row is not counted as a network: with "#
        // note" in row 0 the list is {1}.
        std::vector<int> networks;
    } cases[] = {
        {"two networks, one row each", "LD X0;OUT Y0;LD X1;OUT Y1", "[X0] (Y0)\n[X1] (Y1)\n", {0, 1}},
        {"parallel contacts: the join runs down after them", "LD X0;OR X1;OUT Y0", "[X0]| (Y0)\n[X1]\n", {0}},
        {"unequal branches: the shorter one is filled", "LD X0;AND X1;OR X2;OUT Y0",
         "[X0] [X1]| (Y0)\n[X2] ---\n", {0}},
        {"a parallel block after a contact is joined on its left too", "LD X0;LD X1;OR X2;ANB;OUT Y0",
         "[X0]| [X1]| (Y0)\n.     [X2]\n", {0}},
        {"two outputs in parallel get no right join", "LD X0;OUT Y0;OUT Y1", "[X0]| (Y0)\n.    (Y1)\n", {0}},
        // Two outputs of one condition are two branches.
        {"a box and a coil", "LD X0;MOV D0 D1;OUT Y0", "[X0]| {MOV D0 D1}\n.    (Y0)\n", {0}},
        {"a comment row", "// note;LD X0;OUT Y0", "# note\n[X0] (Y0)\n", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        CILData il;
        il.SetText(g_fSemicolonLines(c.il));
        CLDData ladder;
        ASSERT_TRUE(converter.ConvertILToLD(&il, &ladder)) << ::testing::PrintToString(Located());
        EXPECT_EQ(g_fRenderLDGrid(ladder), Canonical(c.grid));
        EXPECT_EQ(ladder.GetNetworks(), c.networks);
    }
}

// Tests the limit from both sides. With nMaxCol contacts in columns 0 to nMaxCol - 1 the coil
// lands in column nMaxCol and fits; one contact more pushes it past the end.
TEST_F(ModelToLadderTest, TheLastColumnFitsAndOneMoreIsRefusedWithNothingDrawn)
{
    // The argument counts all contacts including X0, so series(3) gives LD X0, AND M1, AND M2 and
    // OUT Y0.
    auto series = [](int contacts) {
        std::string text = "LD X0";
        for (int i = 1; i < contacts; ++i) text += ";AND M" + std::to_string(i);
        return text + ";OUT Y0";
    };
    // Columns 0 .. nMaxCol: the coil in the last one.
    const std::string fits = Drawn(series(CLDData::nMaxCol));
    EXPECT_FALSE(fits.empty()) << ::testing::PrintToString(Located());
    EXPECT_NE(fits.find("(Y0)"), std::string::npos);
    EXPECT_EQ(Drawn(series(CLDData::nMaxCol + 1)), "");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCode, "E1071");
    EXPECT_EQ(Messages()[0].nPosKind, ERROR_POS_IL);
    EXPECT_EQ(Messages()[0].nILLine, CLDData::nMaxCol + 1);
    EXPECT_NE(Messages()[0].strMessage.find(std::to_string(CLDData::nMaxCol + 1)), std::string::npos)
        << Messages()[0].strMessage;
}

// The same two trees are placed with the inner flag set, once owned by a step and once by a ladder
// block. The narrower limit nMaxColInner holds for the step; the block may go beyond it.
TEST_F(ModelToLadderTest, StepsAndTransitionsEndAtTheInnerColumnsBlocksAtTheLast)
{
    // Builds a series nested to the left with the coil last, so the coil's column equals the
    // number of contacts.
    auto tree = [](CSFCElemBase* owner, int contacts) {
        CTreeBuilder b;
        TreeNodePtr n = b.L("X0");
        for (int i = 1; i < contacts; ++i) n = b.S(n, b.L("M" + std::to_string(i)));
        return TreePtr(new CTree(b.S(n, b.L("(Y0)")), owner));
    };
    // Both owners are created outside the loop because the trees receive only the bare pointer
    // from Get().
    SFCElemPtr step = CGrafcomp::CreateStep("S20");
    SFCElemPtr block = CGrafcomp::CreateLadderBlock(0);
    for (int type : {SFC_STEP, SFC_LAD_BLOCK}) {
        SCOPED_TRACE(type);
        CSFCElemBase* owner = type == SFC_STEP ? step.Get() : block.Get();
        TreeList fits{tree(owner, CLDData::nMaxColInner)};
        EXPECT_NE(Place(fits, CONVERT_SRC_SFC, 1), "");
        TreeList wider{tree(owner, CLDData::nMaxColInner + 1)};
        // One comparison serves both owners: the result must be empty for the step and must not be
        // empty for the block.
        EXPECT_EQ(Place(wider, CONVERT_SRC_SFC, 1) == "", type == SFC_STEP) << ::testing::PrintToString(Located());
        if (type == SFC_STEP) {
            EXPECT_EQ(Messages().size(), 1u);
            // A refused tree leaves no partly drawn row behind.
            EXPECT_TRUE(placed->IsEmpty());
        }
    }
}

// A width test made only when a further element is appended would miss a network that consists of
// a single box. A comment is exempt, so 200 characters are accepted.
TEST_F(ModelToLadderTest, TheFirstElementIsTestedTooAndCommentsNever)
{
    CTreeBuilder b;
    // A box wider than the whole grid, standing first in its network.
    std::string wide = "{ZZZ";
    // The loop includes nMaxCol, which gives the box nMaxCol + 1 operands besides its name.
    for (int i = 0; i <= CLDData::nMaxCol; ++i) wide += " D" + std::to_string(i);
    TreeList trees{TreePtr(new CTree(b.L(wide + "}")))};
    EXPECT_EQ(Place(trees), "");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCode, "E1071");

    TreeList comment{TreePtr(new CTree(b.L("#" + std::string(200, 'c'))))};
    EXPECT_NE(Place(comment), "");
}

TEST_F(ModelToLadderTest, ADrawingNoLadderShowsIsRefusedAtItsLine)
{
    // A condition after an output in one row.
    CTreeBuilder b;
    // The two halves are complete networks joined in series, so the contact X1 would have to stand
    // to the right of the coil Y0.
    TreeNodePtr root = b.S(b.S(b.L("X0"), b.L("(Y0)")), b.S(b.L("X1"), b.L("(Y1)")));
    root->GetRight()->m_nRow = 3;
    TreeList trees{TreePtr(new CTree(root))};
    EXPECT_EQ(Place(trees, CONVERT_SRC_IL), "");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCode, "E1055");
    EXPECT_EQ(Messages()[0].nILLine, 3);
}

// The reference is the normal form, obtained by reading the IL into the model and writing it back
// without a ladder. The way through the drawing has to give the same lines, so a difference points
// to the ladder side.
TEST_F(ModelToLadderTest, ILGoesToLadderAndBackUnchanged)
{
    const char* const corpus[] = {
        "LD X0;ANI X1;OUT Y0",
        "LD X0;OR X1;AND X2;OUT Y0",
        "LD X0;LD X1;AND X2;ORB;OUT Y0",
        "LD X0;LD X1;OR X2;ANB;OUT Y0",
        "LD X0;MPS;AND X1;OUT Y0;MPP;AND X2;OUT Y1",
        "LD X0;OUT Y0;OUT Y1",
        "LD X0;MOV D0 D1;OUT Y0",
        "LD X2;TON T0 10;LD T0;OUT Y1;LD X3;CTU C0 3;LD X4;RST C0",
        "// head;LD X0;OUT Y0",
        "STL S0;OUT Y0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET",
        "STL S0;OUT Y0;LD X0;SET S20;LD X1;SET S21;STL S20;LD X2;OUT S0;STL S21;LD X3;RST S21;RET",
        "STL S0;LD X0;SET S21;SET S22;STL S21;STL S22;LD X2;SET S30;STL S30;LD X3;OUT S0;RET",
        "LD X7;OUT Y7;STL S0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET;LD X6;OUT Y6",
    };
    for (const char* text : corpus) {
        SCOPED_TRACE(text);
        const std::vector<std::string> normal = NormalIL(text);
        const std::string grid = Drawn(text);
        ASSERT_NE(grid, "") << ::testing::PrintToString(Located());
        EXPECT_EQ(ILOfLadder(grid), normal) << grid;
        // And the drawing read back draws itself again.
        std::string joined;
        // Each line gets its own ';' because Drawn expects joined IL and turns the separators back
        // into line ends.
        for (const std::string& line : normal) joined += line + ";";
        EXPECT_EQ(Drawn(joined), grid);
    }
}

// Output branches with the stack written out, lone coils among them: drawn
// as a ladder and converted back, and read into the model and written
// again, the program is the one its user wrote, line for line. A block that
// ends in lone coils after a changed condition is written with the
// condition kept twice; written with it kept once, it reads into the same
// ladder and comes back in that form.
TEST_F(ModelToLadderTest, OutputStackProgramsComeBackAsWritten)
{
    // Example of a changed form: after LD X0, MPS, AND X1, OUT Y0, MPP, the coils Y1 and Y2 follow
    // directly. The normal form pushes X0 twice, and each of the two coils then has its own MPP
    // before it.
    struct Case {
        const char* written;
        const char* normal; // null: as written
    } corpus[] = {
        {"LD X0;MPS;AND X1;OUT Y0;MRD;AND X2;OUT Y1;MPP;AND X3;OUT Y2", nullptr},
        {"LD X0;MPS;MPS;AND X1;OUT Y0;MRD;AND X2;OUT Y1;MPP;MPP;OUT Y2", nullptr},
        {"LD X0;MPS;AND X1;OUT Y0;MRD;AND X2;OUT Y1;MPP;OUT Y2",
         "LD X0;MPS;MPS;AND X1;OUT Y0;MRD;AND X2;OUT Y1;MPP;MPP;OUT Y2"},
        {"LD X0;MPS;OUT Y0;MPP;AND X1;OUT Y1", nullptr},
        {"LD X0;MPS;MPS;OUT Y0;AND X1;OUT Y1;MPP;MPP;OUT Y2", nullptr},
        {"LD X0;MPS;OUT Y0;AND X1;OUT Y1;MPP;OUT Y2", "LD X0;MPS;MPS;OUT Y0;AND X1;OUT Y1;MPP;MPP;OUT Y2"},
        {"LD X0;MPS;AND X1;OUT Y0;MRD;OUT Y1;MRD;AND X2;OUT Y2;MPP;ANI X3;OUT Y3", nullptr},
        {"LD X0;MPS;MPS;AND X1;OUT Y0;MPP;OUT Y1;MPP;OUT Y2", nullptr},
        {"LD X0;MPS;AND X1;OUT Y0;MPP;OUT Y1;OUT Y2", "LD X0;MPS;MPS;AND X1;OUT Y0;MPP;OUT Y1;MPP;OUT Y2"},
        {"LD X0;MPS;MOV D0 D1;MPP;ANI X1;OUT Y1", nullptr},
    };
    // Splits the expected text without passing it through the reader, so the comparison is with
    // the literal program and not with something the converter has already normalised.
    auto lines = [](const char* text) {
        std::vector<std::string> out;
        std::istringstream in(g_fSemicolonLines(text));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    for (const Case& c : corpus) {
        SCOPED_TRACE(c.written);
        const std::vector<std::string> normal = lines(c.normal ? c.normal : c.written);
        // Checks the way through the model alone; the comparison after the drawing checks the way
        // through the ladder. Both must end in the same lines.
        EXPECT_EQ(NormalIL(c.written), normal);
        const std::string grid = Drawn(c.written);
        ASSERT_NE(grid, "") << ::testing::PrintToString(Located());
        EXPECT_EQ(ILOfLadder(grid), normal) << grid;
        // Where the two forms differ, they must still describe one and the same ladder.
        if (c.normal) {
            EXPECT_EQ(Drawn(c.normal), grid);
        }
    }
}

// The reverse round trip. It compares drawings, so the corpus must already use the placement's own
// filling and lines: a branch drawn without its "---", for example, would come back with it and
// differ.
TEST_F(ModelToLadderTest, ALadderGoesToILAndBackAsDrawn)
{
    // Drawings in the form the placement gives.
    const char* const corpus[] = {
        "[X0] [/X1] (Y0)\n",
        "[X0] [X1]| (Y0)\n[X2] ---\n",
        "[X0]| [X1]| (Y0)\n.     [X2]\n",
        "[X0]| (Y0)\n.    (Y1)\n[X1] {TON T0 10}\n",
        "[X0]| (Y0) .\n.|   [X1] (Y1)\n.    (Y2) .\n",
        "[X0]| [X1] (Y0)\n.|   [X2] (Y1)\n.|   (Y2) .\n.    (Y3) .\n",
        "[X0] ---| (Y0)\n[X1] [X2]\n",
        "#note\n[X3] (RST C0)\n",
        "<S0>| (Y0) .\n.     [X0] {SET S20}\n<S20> [X1] (S0)\n{RET}\n",
        "<S0> [X0]| {SET S21}\n.    .    {SET S22}\n<S21> <S22> [X2] {SET S30}\n<S30> [X3] (S0)\n{RET}\n",
    };
    for (const char* grid : corpus) {
        SCOPED_TRACE(grid);
        std::string joined;
        for (const std::string& line : ILOfLadder(grid)) joined += line + ";";
        EXPECT_EQ(Drawn(joined), Canonical(grid)) << ::testing::PrintToString(Located());
    }
}

// Compares two ways from one chart to IL, directly and through a ladder. The ladder in between
// must therefore keep the steps, their actions, the conditions and the jump back to S0.
TEST_F(ModelToLadderTest, AChartDrawnAsLadderGivesTheChartsIL)
{
    CSFCData chart;
    std::string error;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\nT\n>S0\n", *chart.GetSFCMap(), &error)) << error;
    // The key is the cell as row and column: rows 0 and 2 are the steps with their actions, rows 1
    // and 3 the transitions, whose condition ends in {TRANS}. The jump in row 4 gets no inner
    // ladder.
    const std::map<std::pair<int, int>, std::string> inner = {
        {{0, 0}, "[X2] (Y0)"}, {{1, 0}, "[X3] {TRANS}"}, {{2, 0}, "[X4] (Y1)"}, {{3, 0}, "[X5] {TRANS}"}};
    for (const auto& [cell, grid] : inner) {
        SFCElemPtr e = chart.GetSFCMap()->Lookup(cell.first, cell.second);
        ASSERT_TRUE(e && e->HasInnerLAD());
        // Cleared first, so that the element holds just the network parsed next, whatever the
        // chart parser put there.
        e->GetLDData()->Clear();
        ASSERT_TRUE(g_fParseLDGrid(grid, *e->GetLDData(), &error)) << error;
    }
    CILData il;
    ASSERT_TRUE(converter.ConvertSFCToIL(&chart, &il)) << ::testing::PrintToString(Located());
    const std::vector<std::string> direct = g_fConvertedLines(il);
    CLDData ladder;
    ASSERT_TRUE(converter.ConvertSFCToLD(&chart, &ladder)) << ::testing::PrintToString(Located());
    CILData back;
    ASSERT_TRUE(converter.ConvertLDToIL(&ladder, &back)) << ::testing::PrintToString(Located()) << "\n"
                                                          << g_fRenderLDGrid(ladder);
    EXPECT_EQ(g_fConvertedLines(back), direct) << g_fRenderLDGrid(ladder);
}

} // namespace
