// Ladder networks into series/parallel trees: the shapes, the order the
// branches come in, every series/parallel drawing reducing to its own logic,
// and the located faults of a network.

#include "ConvertTestSupport.h"

#include "model/SFCElem.h"

#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

// Ladder grids are reduced to binary series/parallel trees, and the trees are checked in three
// ways: against expected text, by evaluating random drawings under every input, and by the faults
// reported. Build keeps its element in the fixture, so Trees() describes the last Build. The
// random tests make an expression, measure it, draw it into cells while collecting the vertical
// lines, add those lines last, and compare the expression with the tree. The tests at the end work
// on nodes directly and cover ownership, counting, placement and relations.
class LadderTreesTest : public ConvertTest {
protected:
    // Builds the trees of the grid as the inner ladder of an SFC element of the type.
    bool Build(const std::string& grid, int ownerType = SFC_LAD_BLOCK)
    {
        // A new element on every Build means that the tree list starts empty and nothing is left
        // from an earlier grid.
        m_pOwner = SFCElemPtr(CSFCElemBase::CreateElem(ownerType));
        m_pOwner->SetSoftAddr(ownerType == SFC_LAD_BLOCK ? "LAD0" : "S20");
        // The address and this position have no effect on the shapes. They come back in the
        // messages, where one test expects S20 at (4,2).
        m_pOwner->SetCoordinate(4, 2);
        Parse(grid, *m_pOwner->GetLDData());
        return m_converter.BuildLadderTrees(m_pOwner->GetLDData(), m_pOwner->GetInnerLDTreeList(), m_pOwner.Get());
    }
    // Needs a Build first, because the owner is null until then.
    std::vector<std::string> Trees() { return g_fDescribeTrees(m_pOwner->GetInnerLDTreeList()); }

    CGrafcomp m_converter{0, nullptr};
    // Holds the ladder as well as its trees, so references taken from either are valid until the
    // next Build.
    SFCElemPtr m_pOwner;
};

TEST_F(LadderTreesTest, ShapesBecomeTheirTreesInTheTraversalOrder)
{
    // S(a,b) is a series node, P(a,b) a parallel node and - a wire. Nodes have two sides, so
    // longer runs fold from the left: three contacts in parallel join as X0 with X1 first and then
    // X2, giving P(P(X0,X1),X2). The upper branch comes first. In the nested case X1 is followed
    // by P(X2,X3), while the lower branch is X4 and a wire.
    struct Case {
        const char* name;
        const char* grid;
        std::vector<std::string> trees;
    } cases[] = {
        {"contact and coil", "[X0] (Y0)\n", {"S(X0,Y0)"}},
        {"parallel pair", "[X0]| [X1]| (Y0)\n.     [X2]\n", {"S(S(X0,P(X1,X2)),Y0)"}},
        {"parallel at the rail", "[X0]| [X2] (Y0)\n[X1]\n", {"S(S(P(X0,X1),X2),Y0)"}},
        {"series of parallels", "[X0]| [X2]| (Y0)\n[X1]  [X3]\n", {"S(S(P(X0,X1),P(X2,X3)),Y0)"}},
        {"parallel of series", "[X0] [X1]| (Y0)\n[X2] [X3]\n", {"S(P(S(X0,X1),S(X2,X3)),Y0)"}},
        {"nested", "[X0]| [X1]| [X2]| (Y0)\n.|    .     [X3]|\n.     [X4]  ---\n",
         {"S(S(X0,P(S(X1,P(X2,X3)),S(X4,-))),Y0)"}},
        {"three branches", "[X0]| (Y0)\n[X1]|\n[X2]\n", {"S(P(P(X0,X1),X2),Y0)"}},
        {"common condition, three outputs", "[X0]| [X1] (Y1)\n.|    [X2] (Y2)\n.     [X3] (Y3)\n",
         {"S(X0,P(P(S(X1,Y1),S(X2,Y2)),S(X3,Y3)))"}},
        {"box then coil", "[X0] {MOV D0 D1} (Y0)\n", {"S(S(X0,MOV D0 D1),Y0)"}},
        {"two networks, topmost first", "[X0] (Y0)\n[X1] {MOV D0 D1}\n", {"S(X0,Y0)", "S(X1,MOV D0 D1)"}},
        {"comment rows", "#first\n[X0] (Y0)\n#second\n", {"#first", "S(X0,Y0)", "#second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        EXPECT_TRUE(Build(c.grid)) << ::testing::PrintToString(Located());
        EXPECT_EQ(Trees(), c.trees);
        // A good ladder has to leave the message list empty, which the return value alone would
        // not prove.
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(LadderTreesTest, NodesCarryTheirClassAndTheSharedConnectors)
{
    ASSERT_TRUE(Build("[X0]| [X1]| (Y0)\n.     [X2]\n"));
    // The tree is S(S(X0,P(X1,X2)),Y0): the root joins the condition on the left to the coil on
    // the right.
    const TreeNodePtr& root = m_pOwner->GetInnerLDTreeList().front()->GetRoot();
    // A series node that ends in a coil is an output, although its left side is an input.
    EXPECT_EQ(root->GetClass(), TREE_CLASS_OUTPUT);
    EXPECT_TRUE(root->IsOutput());
    // Connector 0 is the left rail, where X0 starts.
    EXPECT_EQ(root->GetStartConn()->GetNumber(), 0);
    EXPECT_EQ(m_pOwner->GetInnerLDTreeList().front()->GetOwner(), m_pOwner.Get());
    const TreeNodePtr& condition = root->GetLeft();
    EXPECT_EQ(condition->GetClass(), TREE_CLASS_INPUT);
    const TreeNodePtr& pair = condition->GetRight();
    ASSERT_EQ(pair->GetKind(), TREE_PARALLEL);
    const CLDData& ld = *m_pOwner->GetLDData();
    // The connectors are compared as objects: both branches and the node that joins them refer to
    // the same start and the same end.
    EXPECT_EQ(pair->GetStartConn(), ld.GetElem(0, 1)->GetStartConn());
    EXPECT_EQ(pair->GetStartConn(), ld.GetElem(1, 1)->GetStartConn());
    EXPECT_EQ(pair->GetEndConn(), ld.GetElem(0, 1)->GetEndConn());
    EXPECT_EQ(pair->GetEndConn(), ld.GetElem(1, 1)->GetEndConn());
    // Parent links are set at every level, and the root has none.
    EXPECT_EQ(pair->GetParent(), condition);
    EXPECT_EQ(pair->GetLeft()->GetParent(), pair);
    EXPECT_EQ(root->GetParent(), nullptr);
    // The first and last elements are the ladder's own cells and not copies, so a change made
    // through the tree reaches the ladder.
    EXPECT_EQ(root->FirstElement(), ld.GetElem(0, 0).Get());
    EXPECT_EQ(root->LastElement(), ld.GetElem(0, 2).Get());
}

// ---- Every series/parallel drawing reduces, to the logic it draws ----

struct Expr {
    enum Kind { Contact, Series, Parallel } kind;
    // Used by a contact only; the two sides below are set only for series and parallel.
    int contact = 0;
    std::unique_ptr<Expr> a, b;
};

// One contact comes up in two of five draws, a series in one and a parallel in two. At depth 0 the
// result is a contact, so depth 4 gives at most 16 contacts. The counter is shared by the whole
// expression and gives each contact its own number.
std::unique_ptr<Expr> RandomExpr(std::mt19937& rng, int depth, int& contacts)
{
    auto e = std::make_unique<Expr>();
    int pick = depth <= 0 ? 0 : static_cast<int>(rng() % 5);
    if (pick < 2) {
        e->kind = Expr::Contact;
        e->contact = contacts++;
        return e;
    }
    e->kind = pick == 2 ? Expr::Series : Expr::Parallel;
    // The sides are built in separate statements, which fixes the order of the random draws. The
    // same seed thus gives the same expression everywhere.
    e->a = RandomExpr(rng, depth - 1, contacts);
    e->b = RandomExpr(rng, depth - 1, contacts);
    return e;
}

// Columns needed: a series adds its sides, a parallel takes the wider one. X0 and X1 in series,
// with X2 in parallel, need 2 columns.
int Width(const Expr& e)
{
    if (e.kind == Expr::Contact) return 1;
    int a = Width(*e.a), b = Width(*e.b);
    return e.kind == Expr::Series ? a + b : std::max(a, b);
}

// Rows needed, the other way round: a parallel stacks its sides, a series takes the taller one.
// The same example needs 2 rows.
int Height(const Expr& e)
{
    if (e.kind == Expr::Contact) return 1;
    int a = Height(*e.a), b = Height(*e.b);
    return e.kind == Expr::Series ? std::max(a, b) : a + b;
}

// Draws the expression with its top-left cell at (row, col), filled to width
// columns with wires; parallel branches are joined by vertical lines.
void Draw(const Expr& e, int row, int col, int width, CLDData& ld, std::set<std::pair<int, int>>& vlines)
{
    // Fills the columns from the first up to, but not including, the last with wires; an empty
    // range draws nothing. It returns nothing because the ASSERT macros need a void function.
    auto wires = [&](int r, int from, int to) {
        for (int c = from; c < to; ++c) {
            CLDElement* line = CLDElement::CreateElem(LD_HLINE);
            line->SetPosition(r, c);
            ASSERT_TRUE(ld.AddElem(line));
        }
    };
    if (e.kind == Expr::Contact) {
        CLDElement* contact = CLDElement::CreateElem(LD_CONTACT_NO);
        contact->SetText("X" + std::to_string(e.contact));
        contact->SetPosition(row, col);
        ASSERT_TRUE(ld.AddElem(contact));
        // A contact narrower than its branch is led on to the right edge, where the vertical line
        // joins it.
        wires(row, col + 1, col + width);
    } else if (e.kind == Expr::Series) {
        int wa = Width(*e.a);
        Draw(*e.a, row, col, wa, ld, vlines);
        // The right side takes all the spare width. Two contacts in series drawn 4 wide give X0,
        // X1 and two wires.
        Draw(*e.b, row, col + wa, width - wa, ld, vlines);
    } else {
        // The lower branch starts below the full height of the upper one, so the two cannot share
        // a cell.
        int lower = row + Height(*e.a);
        Draw(*e.a, row, col, width, ld, vlines);
        Draw(*e.b, lower, col, width, ld, vlines);
        // A vertical line in row r joins r to r + 1 at the right edge of its column, so the last
        // one stands in the row above the lower branch. Nested branches can ask for the same line
        // twice, and the set keeps it once.
        for (int r = row; r < lower; ++r) {
            // At column 0 the branches start at the rail, which already joins them, and there is
            // no column to the left to hold a line.
            if (col > 0) vlines.insert({r, col - 1});
            vlines.insert({r, col + width - 1});
        }
    }
}

// Bit n of inputs is the state of contact n: inputs 5 closes X0 and X2 and leaves X1 open.
bool Eval(const Expr& e, unsigned inputs)
{
    if (e.kind == Expr::Contact) return (inputs >> e.contact) & 1;
    bool a = Eval(*e.a, inputs), b = Eval(*e.b, inputs);
    return e.kind == Expr::Series ? a && b : a || b;
}

// The counterpart of Eval for a built tree. Both use the same bit for the same contact, so their
// results can be compared directly.
bool EvalTree(const CTreeNode& n, unsigned inputs)
{
    if (n.IsLeaf()) {
        const CLDElement& e = *n.GetElement();
        if (e.GetType() != LD_CONTACT_NO) return true; // wires conduct
        // The number behind the X is the contact number that Draw wrote, so X11 reads bit 11.
        return (inputs >> std::stoi(e.GetText().substr(1))) & 1;
    }
    bool a = EvalTree(*n.GetLeft(), inputs), b = EvalTree(*n.GetRight(), inputs);
    return n.GetKind() == TREE_SERIES ? a && b : a || b;
}

TEST_F(LadderTreesTest, EverySeriesParallelDrawingReducesToTheLogicItDraws)
{
    // A fixed seed gives the same drawings on every run, so a failure can be repeated.
    std::mt19937 rng(20261219);
    int drawn = 0;
    for (int round = 0; round < 400; ++round) {
        int contacts = 0;
        std::unique_ptr<Expr> expr = RandomExpr(rng, 4, contacts);
        int width = Width(*expr);
        // The coil goes into the column after the expression, so the expression may take at most
        // nMaxCol columns. The limit of 12 contacts keeps the inputs to 4096 combinations per
        // drawing.
        if (width > CLDData::nMaxCol || contacts > 12) continue;
        ++drawn;
        auto owner = SFCElemPtr(CSFCElemBase::CreateElem(SFC_LAD_BLOCK));
        CLDData& ld = *owner->GetLDData();
        std::set<std::pair<int, int>> vlines;
        Draw(*expr, 0, 0, width, ld, vlines);
        // The lines are added once the cells are complete, and every position occurs once.
        for (auto [r, c] : vlines) {
            CLDElement* v = CLDElement::CreateElem(LD_VLINE);
            v->SetPosition(r, c);
            ASSERT_TRUE(ld.AddElem(v));
        }
        CLDElement* coil = CLDElement::CreateElem(LD_COIL);
        coil->SetText("Y0");
        // The coil stands in row 0, directly behind the right edge that the drawing was filled to.
        coil->SetPosition(0, width);
        ASSERT_TRUE(ld.AddElem(coil));
        std::string grid = g_fRenderLDGrid(ld);
        // A failure prints the drawing it belongs to, which the round number would not show.
        SCOPED_TRACE(grid);

        CErrorCenter::ClearAllMessage();
        ASSERT_TRUE(m_converter.BuildLadderTrees(&ld, owner->GetInnerLDTreeList(), owner.Get()))
            << ::testing::PrintToString(Located());
        // The whole drawing is connected, so it must give one tree and not several.
        ASSERT_EQ(owner->GetInnerLDTreeList().size(), 1u);
        const CTreeNode& root = *owner->GetInnerLDTreeList().front()->GetRoot();
        // The coil has to be the right side of the root, so that the left side is the whole
        // condition and can be compared with the expression.
        ASSERT_EQ(root.GetKind(), TREE_SERIES);
        ASSERT_EQ(root.GetRight()->GetElement()->GetText(), "Y0");
        // Every combination of the inputs is tried, so two trees of different shape pass if they
        // conduct alike, and a difference in logic cannot hide.
        for (unsigned inputs = 0; inputs < (1u << contacts); ++inputs)
            ASSERT_EQ(EvalTree(*root.GetLeft(), inputs), Eval(*expr, inputs)) << inputs;
    }
    // Drawings that are too wide or have too many contacts are skipped. This makes sure that more
    // than half of the rounds were really tested.
    EXPECT_GT(drawn, 200);
}

// Output branches: a condition before outputs, or outputs side by side on one condition.
struct Out {
    // A series uses the condition and the first side, a parallel uses both sides, and a coil uses
    // only its number.
    enum Kind { Coil, Series, Parallel } kind;
    int coil = 0;
    std::unique_ptr<Expr> condition;
    std::unique_ptr<Out> a, b;
};

std::unique_ptr<Out> RandomOut(std::mt19937& rng, int depth, int& contacts, int& coils, bool top)
{
    auto o = std::make_unique<Out>();
    // The top is forced to be a series. A coil straight on the rail is a fault in a ladder block,
    // and a parallel at column 0 would put its vertical line into column -1. Below the top, a coil
    // comes up in one of four draws, a series in two and a parallel in one.
    int pick = top ? 1 : depth <= 0 ? 0 : static_cast<int>(rng() % 4);
    if (pick == 0) {
        o->kind = Out::Coil;
        o->coil = coils++;
    } else if (pick < 3) {
        o->kind = Out::Series;
        o->condition = RandomExpr(rng, depth - 1, contacts);
        o->a = RandomOut(rng, depth - 1, contacts, coils, false);
    } else {
        o->kind = Out::Parallel;
        o->a = RandomOut(rng, depth - 1, contacts, coils, false);
        o->b = RandomOut(rng, depth - 1, contacts, coils, false);
    }
    return o;
}

// Unlike the width of a condition, this includes the column of the coil itself.
int Width(const Out& o)
{
    if (o.kind == Out::Coil) return 1;
    if (o.kind == Out::Series) return Width(*o.condition) + Width(*o.a);
    return std::max(Width(*o.a), Width(*o.b));
}

// The condition counts too: if it is taller than the outputs behind it, the next output branch has
// to start below its last row.
int Height(const Out& o)
{
    if (o.kind == Out::Coil) return 1;
    if (o.kind == Out::Series) return std::max(Height(*o.condition), Height(*o.a));
    return Height(*o.a) + Height(*o.b);
}

// Output branches are not filled to a common width, because they end at their own coils and do not
// meet again on the right.
void DrawOut(const Out& o, int row, int col, CLDData& ld, std::set<std::pair<int, int>>& vlines)
{
    if (o.kind == Out::Coil) {
        CLDElement* coil = CLDElement::CreateElem(LD_COIL);
        coil->SetText("Y" + std::to_string(o.coil));
        coil->SetPosition(row, col);
        ASSERT_TRUE(ld.AddElem(coil));
    } else if (o.kind == Out::Series) {
        int w = Width(*o.condition);
        Draw(*o.condition, row, col, w, ld, vlines);
        DrawOut(*o.a, row, col + w, ld, vlines);
    } else {
        int lower = row + Height(*o.a);
        DrawOut(*o.a, row, col, ld, vlines);
        DrawOut(*o.b, lower, col, ld, vlines);
        // Only the left edge is joined. The column is at least 0, because the series forced at the
        // top puts one or more contacts before every branching.
        for (int r = row; r < lower; ++r) vlines.insert({r, col - 1});
    }
}

// Carries the power from the rail to the coils: a series lets it through if its condition holds, a
// parallel gives it unchanged to both sides. Every coil gets an entry, also when it is off.
void EvalOut(const Out& o, bool power, unsigned inputs, std::map<int, bool>& coils)
{
    if (o.kind == Out::Coil) coils[o.coil] = power;
    else if (o.kind == Out::Series) EvalOut(*o.a, power && Eval(*o.condition, inputs), inputs, coils);
    else {
        EvalOut(*o.a, power, inputs, coils);
        EvalOut(*o.b, power, inputs, coils);
    }
}

// The coils a tree drives: a series output node passes its condition on,
// a parallel output node feeds both sides.
void EvalTreeOut(const CTreeNode& n, bool power, unsigned inputs, std::map<int, bool>& coils)
{
    if (n.IsLeaf()) {
        // A contact or a wire in this place would mean that a part of the condition was taken for
        // an output.
        ASSERT_EQ(n.GetElement()->GetType(), LD_COIL);
        coils[std::stoi(n.GetElement()->GetText().substr(1))] = power;
    } else if (n.GetKind() == TREE_SERIES) {
        // The left side must be pure condition. If it contained a coil, EvalTree would treat that
        // coil as conducting and its state would be lost.
        ASSERT_EQ(n.GetLeft()->GetClass(), TREE_CLASS_INPUT);
        EvalTreeOut(*n.GetRight(), power && EvalTree(*n.GetLeft(), inputs), inputs, coils);
    } else {
        ASSERT_EQ(n.GetLeft()->GetClass(), TREE_CLASS_OUTPUT);
        EvalTreeOut(*n.GetLeft(), power, inputs, coils);
        EvalTreeOut(*n.GetRight(), power, inputs, coils);
    }
}

TEST_F(LadderTreesTest, EveryDrawingOfOutputBranchesReducesToTheCoilsItDrives)
{
    // The seed is fixed here too, so the drawings are the same on every run.
    std::mt19937 rng(41);
    int drawn = 0;
    for (int round = 0; round < 400; ++round) {
        int contacts = 0, coils = 0;
        std::unique_ptr<Out> out = RandomOut(rng, 4, contacts, coils, true);
        // The width already includes the coils, so one column more is allowed than in the test
        // above. Ten contacts give at most 1024 combinations.
        if (Width(*out) > CLDData::nMaxCol + 1 || contacts > 10) continue;
        ++drawn;
        auto owner = SFCElemPtr(CSFCElemBase::CreateElem(SFC_LAD_BLOCK));
        CLDData& ld = *owner->GetLDData();
        std::set<std::pair<int, int>> vlines;
        DrawOut(*out, 0, 0, ld, vlines);
        for (auto [r, c] : vlines) {
            CLDElement* v = CLDElement::CreateElem(LD_VLINE);
            v->SetPosition(r, c);
            ASSERT_TRUE(ld.AddElem(v));
        }
        SCOPED_TRACE(g_fRenderLDGrid(ld));
        CErrorCenter::ClearAllMessage();
        ASSERT_TRUE(m_converter.BuildLadderTrees(&ld, owner->GetInnerLDTreeList(), owner.Get()))
            << ::testing::PrintToString(Located());
        ASSERT_EQ(owner->GetInnerLDTreeList().size(), 1u);
        const CTreeNode& root = *owner->GetInnerLDTreeList().front()->GetRoot();
        for (unsigned inputs = 0; inputs < (1u << contacts); ++inputs) {
            // Whole maps are compared, so a coil that is missing or appears in addition fails just
            // as one in the other state does.
            std::map<int, bool> expected, got;
            EvalOut(*out, true, inputs, expected);
            EvalTreeOut(root, true, inputs, got);
            ASSERT_EQ(got, expected) << inputs;
        }
    }
    // Makes sure that the skipped rounds leave enough drawings for the test to mean something.
    EXPECT_GT(drawn, 200);
}

// ---- Faults, located ----

TEST_F(LadderTreesTest, FaultsAreLocatedAndTheOtherNetworksStillBuilt)
{
    // The owner's type changes the rules: a coil alone on the rail gives E1002 in a ladder block
    // but is a complete network in a step. The trees listed are those of the networks without a
    // fault: with X1 open in row 1, the networks of rows 0 and 2 are still built. An isolated wire
    // is dropped without a message, while an isolated contact is reported.
    struct Case {
        const char* name;
        const char* grid;
        int owner;
        std::vector<std::string> messages;
        std::vector<std::string> trees;
    } cases[] = {
        {"open contact", "[X0] (Y0)\n[X1]\n[X2] (Y2)\n", SFC_LAD_BLOCK, {"E1003@1,0"}, {"S(X0,Y0)", "S(X2,Y2)"}},
        {"open end after a branch", "[X0]| [X1] (Y0)\n.    [X2]\n", SFC_LAD_BLOCK, {"E1003@1,1"}, {}},
        {"no output", "[X0]|\n[X1]\n[X2] (Y2)\n", SFC_LAD_BLOCK, {"E1005@0,0"}, {"S(X2,Y2)"}},
        {"a coil on the rail", "(Y0)\n", SFC_LAD_BLOCK, {"E1002@0,0"}, {}},
        {"a coil on a step's rail", "(Y0)\n", SFC_STEP, {}, {"Y0"}},
        {"an inversion on a step's rail", "! (Y0)\n", SFC_STEP, {"E1002@0,0"}, {}},
        // A positioning box cannot hang from a step, relative or absolute.
        {"DRVI on a step's rail", "{DRVI K1000 K2000 Y0 Y2}\n", SFC_STEP, {"E1002@0,0"}, {}},
        {"DRVA on a step's rail", "{DRVA K1000 K2000 Y0 Y2}\n", SFC_STEP, {"E1002@0,0"}, {}},
        {"DDRVA on a step's rail", "{DDRVA K1000 K2000 Y0 Y2}\n", SFC_STEP, {"E1002@0,0"}, {}},
        {"DRVA in a ladder block", "{DRVA K1000 K2000 Y0 Y2}\n", SFC_LAD_BLOCK, {"E1002@0,0"}, {}},
        {"DRVA after a contact in a step", "[X0] {DRVA K1000 K2000 Y0 Y2}\n", SFC_STEP, {},
         {"S(X0,DRVA K1000 K2000 Y0 Y2)"}},
        {"NEXT off the rail", "[X0] {NEXT}\n", SFC_LAD_BLOCK, {"E1057@0,1"}, {}},
        {"LBL on the rail", "{LBL 3}\n", SFC_LAD_BLOCK, {}, {"LBL 3"}},
        {"edge opening a parallel input branch", "[X0]| [X1]| (Y0)\n.     [^X2]\n", SFC_LAD_BLOCK,
         {"E1048@1,1"}, {}},
        {"MC in a parallel output branch", "[X0]| (Y1)\n.     {MC 0}\n", SFC_LAD_BLOCK, {"E1083@1,1"}, {}},
        {"TRANS in a parallel branch", "[X0]| {TRANS}\n.     (Y1)\n", SFC_TRANS, {"E1031@0,1"}, {}},
        {"a step coil followed by a contact", "<S20> [X0] (Y0)\n", SFC_LAD_BLOCK, {"E1055@0,0"}, {}},
        {"a contact fed from nowhere", "[X0] [X1]| (Y0)\n.    [X2]\n[X3] (Y3)\n", SFC_LAD_BLOCK, {"E1003@1,1"},
         {"S(X3,Y3)"}},
        {"isolated contact", "[X0] (Y0)\n.    [X5]\n", SFC_LAD_BLOCK, {"E1010@1,1"}, {"S(X0,Y0)"}},
        {"isolated line and comment", "[X0] (Y0)\n.    ---\n#note\n", SFC_LAD_BLOCK, {}, {"S(X0,Y0)", "#note"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        // The build returns true only for the rows without a message, even where some of the
        // networks gave trees.
        EXPECT_EQ(Build(c.grid, c.owner), c.messages.empty());
        EXPECT_EQ(Located(), c.messages);
        EXPECT_EQ(Trees(), c.trees);
    }
}

TEST_F(LadderTreesTest, ShortCircuitsBackflowAndBridgesStopTheBuild)
{
    // These faults end the whole build, unlike those in the table above. In the first case a wire
    // joins both ends of X1, and the independent network of X2 and Y2 gives no tree either.
    struct Case {
        const char* name;
        const char* grid;
        std::vector<std::string> messages;
    } cases[] = {
        {"contact bridged by a wire", "[X0]| [X1]| (Y0)\n.     ---\n[X2] (Y2)\n", {"E1004@0,1"}},
        // Current reaching X2's right end could only go on right to left through X2.
        {"backflow", "[X0] [X1]| (Y0)\n.|   [X2]\n.    [X3] (Y1)\n", {"E1006@1,1"}},
        // X4 joins the middles of two branches: read as relays, X2-X3-X4-X1-X5 would conduct.
        {"bridge", "[X0]| [X1] [X5]| (Y0)\n.    [X4]| .|\n[X2] [X3] [X6]\n", {"E1006@1,1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        EXPECT_FALSE(Build(c.grid));
        EXPECT_EQ(Located(), c.messages);
        // No tree may be left behind, not even one of a network that has no fault itself.
        EXPECT_TRUE(Trees().empty());
    }
}

TEST_F(LadderTreesTest, MessagesPointAtTheStepAndTheCellInsideIt)
{
    EXPECT_FALSE(Build("[X0] (Y0)\n[X1]\n", SFC_STEP));
    auto messages = Messages();
    // This has to be an ASSERT, because the lines below read the first message.
    ASSERT_EQ(messages.size(), 1u);
    // A fault inside a step carries two positions: the step's address and place in the chart, as
    // given by Build, and the row of the cell in its inner ladder.
    EXPECT_EQ(messages[0].nPosKind, ERROR_POS_LD_IN_SFC);
    EXPECT_EQ(messages[0].strArgument, "S20");
    EXPECT_EQ(messages[0].nSFCRow, 4);
    EXPECT_EQ(messages[0].nSFCCol, 2);
    EXPECT_EQ(messages[0].nLDRow, 1);
    EXPECT_EQ(messages[0].nPage, ERROR_PAGE_COMPILE);
    // The text itself also names the device of the open contact.
    EXPECT_NE(messages[0].strMessage.find("X1:"), std::string::npos) << messages[0].strMessage;
    EXPECT_EQ(m_converter.GetErrorCount(), 1);
}

TEST_F(LadderTreesTest, AnElementBeyondTheInnerColumnsStopsAStepButNotABlock)
{
    std::string grid = "[X0]";
    // The wires fill columns 1 to nMaxColInner, so the coil behind them is the first cell outside
    // the inner width.
    for (int c = 1; c < CLDData::nMaxColInner + 1; ++c) grid += " ---";
    grid += " (Y0)\n[X1] (Y1)\n"; // the coil stands in column nMaxColInner + 1
    // Steps, initial steps and transitions share the inner limit. The same grid is used for all
    // three, and then for a ladder block, which accepts it.
    for (int owner : {SFC_STEP, SFC_TRANS, SFC_INIT_STEP}) {
        SCOPED_TRACE(owner);
        CErrorCenter::ClearAllMessage();
        EXPECT_FALSE(Build(grid, owner));
        auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].At(), "E1073@0," + std::to_string(CLDData::nMaxColInner + 1));
        // The column is given in the text as well as in the position.
        EXPECT_NE(messages[0].strMessage.find(std::to_string(CLDData::nMaxColInner + 1)), std::string::npos);
        EXPECT_TRUE(Trees().empty()); // the build stopped: the second network was never read
    }
    CErrorCenter::ClearAllMessage();
    EXPECT_TRUE(Build(grid, SFC_LAD_BLOCK));
    EXPECT_EQ(Trees().size(), 2u);
}

TEST_F(LadderTreesTest, ALadderReadTwiceGivesTheSameTrees)
{
    ASSERT_TRUE(Build("[X0]| (Y0)\n[X1]|\n"));
    // A separate list receives the second result, so the trees of the first stay available for the
    // comparison. Equal trees show that a build leaves the ladder fit to be read again.
    TreeList again;
    ASSERT_TRUE(m_converter.BuildLadderTrees(m_pOwner->GetLDData(), again, m_pOwner.Get()));
    EXPECT_EQ(g_fDescribeTrees(again), Trees());
}

// ---- Ownership ----

TEST(NetworkTreeTest, DroppingATreeFreesEveryNode)
{
    LDElemPtr contact(CLDElement::CreateElem(LD_CONTACT_NO));
    LDElemPtr coil(CLDElement::CreateElem(LD_COIL));
    // Weak pointers watch the nodes without keeping them alive.
    std::weak_ptr<CTreeNode> leaf, root;
    {
        TreeNodePtr a = CTreeNode::MakeLeaf(contact);
        TreeNodePtr b = CTreeNode::MakeLeaf(coil);
        TreeNodePtr s = CTreeNode::MakeBranch(a, b, TREE_SERIES);
        leaf = a;
        root = s;
        // The tree and the three local pointers go at the end of this block. Nothing else may hold
        // a node after that.
        TreePtr tree(new CTree(s));
        EXPECT_EQ(a->GetParent(), s);
    }
    // A node holds its sides and knows its parent. If the parent link owned its node as well, the
    // two would keep each other alive and these checks would fail.
    EXPECT_TRUE(leaf.expired());
    EXPECT_TRUE(root.expired());
    // The leaf has given up its reference, and the pointer of this test is the one left.
    EXPECT_EQ(contact.RefCount(), 1);
}

TEST(NetworkTreeTest, AVeryDeepTreeIsFreedWithoutRecursion)
{
    LDElemPtr contact(CLDElement::CreateElem(LD_CONTACT_NO));
    TreeNodePtr node = CTreeNode::MakeLeaf(contact);
    std::weak_ptr<CTreeNode> bottom = node;
    // Every round puts the old tree on the left of a new node, so the first leaf ends up 300000
    // levels deep. A destructor that called itself once per level could run out of stack here.
    for (int i = 0; i < 300000; ++i) node = CTreeNode::MakeBranch(node, CTreeNode::MakeLeaf(contact), TREE_PARALLEL);
    {
        // The node is moved in, so the tree holds the last reference and the freeing happens at
        // the end of this block.
        CTree tree(std::move(node));
    }
    EXPECT_TRUE(bottom.expired());
    // All the leaves shared this one contact, so a count of 1 shows that every one of them was
    // freed.
    EXPECT_EQ(contact.RefCount(), 1);
}

TEST(NetworkTreeTest, CountsMarksAndPlacement)
{
    auto element = [](int type, const std::string& text) {
        LDElemPtr e(CLDElement::CreateElem(type));
        e->SetText(text);
        return e;
    };
    TreeNodePtr trans1 = CTreeNode::MakeLeaf(element(LD_BOX, "TRANS"));
    TreeNodePtr trans2 = CTreeNode::MakeLeaf(element(LD_BOX, "TRANS"));
    TreeNodePtr move = CTreeNode::MakeLeaf(element(LD_BOX, "MOV D0 D1"));
    TreeNodePtr contact = CTreeNode::MakeLeaf(element(LD_CONTACT_NO, "X0"));
    // The second TRANS lies one level deeper than the first, so the count of 2 has to come from a
    // walk through the whole tree.
    TreeNodePtr outputs = CTreeNode::MakeBranch(trans1, CTreeNode::MakeBranch(trans2, move, TREE_PARALLEL), TREE_PARALLEL);
    CTree tree(CTreeNode::MakeBranch(contact, outputs, TREE_SERIES));
    EXPECT_EQ(tree.GetRoot()->CountTransBoxes(), 2);
    EXPECT_EQ(move->CountTransBoxes(), 0);
    EXPECT_EQ(tree.GetRoot()->GetClass(), TREE_CLASS_OUTPUT);
    // The last element is found by going right at every node: from the root to the outputs, then
    // to the inner pair, then to the MOV box.
    EXPECT_EQ(tree.GetRoot()->LastElement(), move->GetElement().Get());

    tree.GetRoot()->SetEmitted();
    // One mark is set at the root and one on the deepest leaf, so clearing the root alone would
    // not be enough.
    move->SetEmitted();
    tree.ClearEmittedFlags();
    EXPECT_FALSE(tree.GetRoot()->IsEmitted());
    EXPECT_FALSE(move->IsEmitted());

    EXPECT_EQ(move->ElementWidth(), 3);
    EXPECT_EQ(contact->ElementWidth(), 1);
    // A comment takes the whole row, that is columns 0 to nMaxCol. A branch has no element of its
    // own and therefore gives 0.
    EXPECT_EQ(CTreeNode::MakeLeaf(element(LD_BLOCK_COMMENT, "note"))->ElementWidth(), CLDData::nMaxCol + 1);
    EXPECT_EQ(outputs->ElementWidth(), 0);
    // A place is first noted in the node. ApplyPlacement then writes it to the element, together
    // with the width and the key made from row and column, so key and position agree.
    move->m_nRow = 7;
    move->m_nCol = 4;
    move->ApplyPlacement();
    EXPECT_EQ(move->GetElement()->GetRow(), 7);
    EXPECT_EQ(move->GetElement()->GetMapKey(), CLDElement::MakeKey(7, 4));
    EXPECT_EQ(move->GetElement()->GetWidth(), 3);
}

TEST(NetworkTreeTest, RelationsOfNodes)
{
    CLDData ld;
    std::string error;
    // X0 and X1 span the same connectors; Y0 and Y1 are two outputs from one start.
    ASSERT_TRUE(g_fParseLDGrid("[X0]| [X2]| (Y0)\n[X1]  .    (Y1)\n", ld, &error)) << error;
    // Relations are read from shared connectors, so these have to be set before the leaves are
    // compared.
    ld.SetAllCommsConn();
    auto leaf = [&](int r, int c) { return CTreeNode::MakeLeaf(ld.GetElem(r, c)); };
    EXPECT_EQ(leaf(0, 0)->GetRelation(*leaf(1, 0)), TREE_REL_PARALLEL);
    // The relation has a direction: X2 follows X0 and is in series with it, but asked from X0
    // about X2 the answer is none.
    EXPECT_EQ(leaf(0, 1)->GetRelation(*leaf(0, 0)), TREE_REL_SERIES);
    EXPECT_EQ(leaf(0, 0)->GetRelation(*leaf(0, 1)), TREE_REL_NONE);
    // Two outputs count as parallel because they start at the same connector.
    EXPECT_EQ(leaf(0, 2)->GetRelation(*leaf(1, 2)), TREE_REL_PARALLEL);
    EXPECT_EQ(leaf(0, 2)->GetClass(), TREE_CLASS_OUTPUT);
}

} // namespace
