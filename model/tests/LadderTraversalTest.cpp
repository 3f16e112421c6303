// Ladder connectivity and the network traversal that the conversion relies on.
#include "model/LDData.h"
#include "model/LDGridNotation.h"

#include <gtest/gtest.h>

namespace {

// Reads a drawing and then builds its connectors, which the traversal tests need. A bar after a
// cell ties that cell's right side to the row below, and a dot is an empty cell. A parse failure
// is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
CLDData Parse(const std::string& text)
{
    CLDData ld;
    std::string error;
    EXPECT_TRUE(g_fParseLDGrid(text, ld, &error)) << error;
    ld.SetAllCommsConn();
    return ld;
}

// Joins the elements' texts with commas in list order and writes a wire as "-", so that lists can
// be compared as strings.
std::string Names(const std::vector<CLDElement*>& list)
{
    std::string out;
    for (const CLDElement* e : list) out += (out.empty() ? "" : ",") + (e->GetType() == LD_HLINE ? "-" : e->GetText());
    return out;
}

// The series/parallel reduction the conversion runs over a network, without
// its checks: a text such as "S(X0,P(X1,X2))", or "FAIL".
struct Node {
    // A piece reduced so far is written out as text and treated as one element that runs from
    // start to end.
    std::string text;
    LDConnPtr start, end;
    int cls = 1;
};

// Class 2 is an output, 3 a step coil and 1 everything else, such as contacts and wires. Joined
// pieces take the class of their later part, so a finished network has the class of its output.
int ClassOf(const CLDElement& e)
{
    return (e.GetType() == LD_COIL || e.GetType() == LD_BOX) ? 2 : e.GetType() == LD_STEP_COIL ? 3 : 1;
}

// Compares the current piece a with the stacked piece b: 1 is parallel, 0 is a following b in
// series, 2 is neither. Outputs that share a start count as parallel even if their ends differ,
// which is how two coils on one condition combine.
int Relation(const Node& a, const Node& b)
{
    if (a.start == b.start && a.end == b.end) return 1;
    if (a.start != b.start || a.cls != 2 || b.cls != 2) return a.start == b.end ? 0 : 2;
    return 1;
}

// Reduces the network of the first unvisited element to one text and returns an empty string when
// none is left. Unjoined pieces wait on a stack, and each new element is joined with the top as
// soon as the connectors allow. The visited flags stay set, so the next call continues with the
// next network.
std::string ReduceNextNetwork(CLDData& ld)
{
    LDElemPtr first = ld.GetFirstLDElem();
    if (!first) return "";
    first->SetVisited(true);
    auto leaf = [](const LDElemPtr& e) {
        return Node{e->GetType() == LD_HLINE ? "-" : e->GetText(), e->GetStartConn(), e->GetEndConn(), ClassOf(*e)};
    };
    std::vector<Node> stack;
    Node cur = leaf(first);
    for (;;) {
        // One join can make another possible, so this repeats until neither rule applies. The
        // reference to the top is dead after pop_back, which is why the joined text is built
        // before it.
        for (bool changed = true; changed && !stack.empty();) {
            changed = false;
            const Node& top = stack.back();
            // A tail list holds the elements that end at a connector, a head list those that start
            // there. A parallel join needs a shared end or an end where nothing follows.
            if ((cur.end->GetNumOfTailList() > 1 || cur.end->GetNumOfHeadList() == 0) && Relation(cur, top) == 1) {
                cur = Node{"P(" + top.text + "," + cur.text + ")", top.start, cur.end, cur.cls};
                stack.pop_back();
                // A series join waits until all elements at the shared connector are visited. With
                // X0 before the pair X1 and X2, joining X0 to X1 at once would leave X2 without
                // its partner; waiting gives S(X0,P(X1,X2)).
                changed = true;
            } else if (cur.start->IsZeroOfNVstNumOfHeadList() && cur.start->IsZeroOfNVstNumOfTailList() &&
                       Relation(cur, top) == 0) {
                cur = Node{"S(" + top.text + "," + cur.text + ")", top.start, cur.end, cur.cls};
                stack.pop_back();
                changed = true;
            }
        }
        bool backflow = false;
        // The next element depends on the visited flags, so each one found is marked before the
        // search goes on.
        LDElemPtr next = ld.GetNextLDElem(cur.end, cur.start, backflow);
        if (backflow) return "BACKFLOW";
        if (next) {
            stack.push_back(cur);
            next->SetVisited(true);
            cur = leaf(next);
            continue;
        }
        // The network is complete when a single piece is left that begins at the left rail, ends
        // in an output and has nothing after it.
        if (stack.empty() && cur.cls == 2 && cur.start->IsLeftRail() && cur.end->GetNumOfHeadList() == 0)
            return cur.text;
        return "FAIL";
    }
}

} // namespace

TEST(LadderConnectivity, ParallelPairGivesFourConnectorsWithTheirLists)
{
    CLDData ld = Parse("[X0]| [X1]| (Y0)\n"
                       ".     [X2]\n");
    const auto& conns = ld.GetConnectors();
    ASSERT_EQ(conns.size(), 4u);
    // Connector 1 lies between X0 and the pair, so X0 ends there and both X1 and X2 start there.
    // The left rail has no tails, and the right end has no heads.
    const char* heads[] = {"X0", "X1,X2", "Y0", ""};
    const char* tails[] = {"", "X0", "X1,X2", "Y0"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(conns[i]->GetNumber(), i);
        EXPECT_EQ(Names(conns[i]->GetHeadList()), heads[i]);
        EXPECT_EQ(Names(conns[i]->GetTailList()), tails[i]);
    }
    EXPECT_TRUE(conns[0]->IsLeftRail());
    EXPECT_EQ(ld.GetElem(0, 1)->GetSecondLink(), ld.GetElem(0, 2).Get());
    // The pair's common end gives 2. Where X0 alone ends the result is 0, not 1, because nothing
    // converges there. The collecting connector is still empty in this sound network.
    EXPECT_EQ(ld.ConvergeConnector(conns[2]), 2);
    EXPECT_EQ(ld.ConvergeConnector(conns[1]), 0);
    EXPECT_EQ(ld.ConvergeConnector(ld.GetConvergeConnector()), 0);
}

TEST(LadderTraversal, ReductionFollowsTheDrawnStructure)
{
    // Pieces are joined two at a time, so three branches nest to the left as P(P(a,b),c). The text
    // keeps the drawn order, since the stacked piece is written first.
    struct Case {
        const char* grid;
        std::vector<std::string> networks;
    } cases[] = {
        {"[X0] (Y0)\n", {"S(X0,Y0)"}},
        {"[X0]| [X1]| (Y0)\n.     [X2]\n", {"S(S(X0,P(X1,X2)),Y0)"}},
        {"[X0]| [X2] (Y0)\n[X1]|\n", {"S(S(P(X0,X1),X2),Y0)"}},
        // A common condition with three output branches.
        {"[X0]| [X1] (Y1)\n.|    [X2] (Y2)\n.     [X3] (Y3)\n",
         {"S(X0,P(P(S(X1,Y1),S(X2,Y2)),S(X3,Y3)))"}},
        // Two coils on one condition.
        {"[X0]| (Y0)\n.     (Y1)\n", {"S(X0,P(Y0,Y1))"}},
        // A branch that joins through a wire.
        {"[X0] [X1]| (Y0)\n[X2] ---\n", {"S(P(S(X0,X1),S(X2,-)),Y0)"}},
        // Two networks, topmost first.
        {"[X0] (Y0)\n[X1] {MOV D0 D1}\n", {"S(X0,Y0)", "S(X1,MOV D0 D1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        CLDData ld = Parse(c.grid);
        std::vector<std::string> got;
        // Each call marks at least one element visited, so the loop ends even if a network gives
        // FAIL.
        for (std::string n = ReduceNextNetwork(ld); !n.empty(); n = ReduceNextNetwork(ld)) got.push_back(n);
        EXPECT_EQ(got, c.networks);
        // Catches elements that the reduction passed over while still returning a text.
        EXPECT_FALSE(ld.FindNotVisitedFlag());
    }
}

TEST(LadderTraversal, ContactBridgedByAWireIsAShortCircuit)
{
    CLDData ld = Parse("[X0]| [X1]| (Y0)\n"
                       ".     ---\n");
    // X1 and the wire below it start and end at the same connectors, so current passes X1 whatever
    // its state.
    LDElemPtr x1 = ld.GetElem(0, 1);
    EXPECT_TRUE(ld.FindSelf(x1.Get()));
    EXPECT_FALSE(ld.FindSelf(ld.GetElem(0, 0).Get()));
    EXPECT_FALSE(ld.FindSelf(ld.GetElem(1, 1).Get())); // the wire itself
    ASSERT_TRUE(ld.ConvergeConnector(x1->GetEndConn()));
    EXPECT_EQ(ld.FindSelf(x1->GetEndConn()), x1);
    // The shorted contact is also put on the collecting connector, which counts even a single
    // element.
    EXPECT_EQ(ld.ConvergeConnector(ld.GetConvergeConnector()), 1);
    EXPECT_EQ(ld.GetConvergeConnector()->GetTailList().front(), x1.Get());
}

TEST(LadderTraversal, CurrentForcedRightToLeftGivesTheBackflowMark)
{
    // The wire's right end is tied to the right side of X1, and the left side of X1 to that of X2.
    // Current from X0 can therefore reach X2 and Y0 only by passing X1 from right to left.
    CLDData ld = Parse("[X0] ---|\n"
                       ".|   [X1]\n"
                       ".    [X2] (Y0)\n");
    LDElemPtr x0 = ld.GetFirstLDElem();
    ASSERT_EQ(x0->GetText(), "X0");
    x0->SetVisited(true);
    // Starts as true so that the first call has to clear it for an ordinary step.
    bool backflow = true;
    LDElemPtr line = ld.GetNextLDElem(x0->GetEndConn(), x0->GetStartConn(), backflow);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetType(), LD_HLINE);
    EXPECT_FALSE(backflow);
    line->SetVisited(true);
    // X1 ends at this connector instead of starting there; it is still returned, with the flag
    // telling the caller that it is crossed backwards.
    LDElemPtr x1 = ld.GetNextLDElem(line->GetEndConn(), line->GetStartConn(), backflow);
    ASSERT_TRUE(x1);
    EXPECT_EQ(x1->GetText(), "X1");
    EXPECT_TRUE(backflow);
    // The collecting connector holds it too.
    ASSERT_EQ(ld.ConvergeConnector(ld.GetConvergeConnector()), 1);
    EXPECT_EQ(ld.GetConvergeConnector()->GetTailList().front(), x1.Get());
    // Being collected does not make it a short circuit: FindSelf finds elements bypassed by a
    // wire, and X1 is not one.
    EXPECT_FALSE(ld.FindSelf(x1.Get()));
}

TEST(LadderTraversal, BridgesCollectAtTheElementCurrentWouldCrossBackwards)
{
    // In the first grid the bar after X0 ties both middles together, leaving two parallel groups
    // in series and nothing to collect. In the bridge the middles are joined through X4 instead,
    // which no series or parallel step can resolve.
    struct Case {
        const char* name;
        const char* grid;
        std::vector<std::string> collected;
    } cases[] = {
        {"series/parallel", "[X0]| [X1] [X5]| (Y0)\n[X2]  [X3] [X6]|\n", {}},
        // X4 joins the middles of X0-X1-X5 and X2-X3-X6.
        {"bridge", "[X0]| [X1] [X5]| (Y0)\n.    [X4]| .|\n[X2] [X3] [X6]\n", {"X4"}},
        // The same bridge in series after X9, before X8, and in parallel with X7.
        {"nested bridge",
         "[X9]| [X0]| [X1] [X5]| [X8]| (Y0)\n"
         ".|   .     [X4]| .|    .|\n"
         ".    [X2]  [X3] [X6]   .|\n"
         "[X7] ---   ---  ---    ---\n",
         {"X4"}},
        // One per network: the second network is sound.
        {"two networks", "[X0]| [X1] [X5]| (Y0)\n.    [X4]| .|\n[X2] [X3] [X6]\n[X7] (Y7)\n", {"X4"}},
        // Each bridged network names its own crossing element, also past a sound one.
        {"bridges in two networks",
         "[X0]| [X1] [X5]| (Y0)\n.    [X4]| .|\n[X2] [X3] [X6]\n"
         "[X7] (Y7)\n"
         "[X10]| [X11] [X15]| (Y1)\n.     [X14]| .|\n[X12] [X13] [X16]\n",
         {"X4", "X14"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLDData ld = Parse(c.grid);
        std::vector<std::string> got;
        // The list is already filled by Parse when it builds the connectors; no traversal has to
        // run first.
        for (const CLDElement* e : ld.GetConvergeConnector()->GetTailList()) got.push_back(e->GetText());
        EXPECT_EQ(got, c.collected);
        for (const CLDElement* e : ld.GetConvergeConnector()->GetTailList()) EXPECT_FALSE(ld.FindSelf(e));
    }
}

TEST(LadderTraversal, ConnectorsCountTheirUnvisitedElements)
{
    CLDData ld = Parse("[X0]| [X1]| (Y0)\n.     [X2]\n");
    // This connector follows X0 and is where X1 and X2 start.
    const LDConnPtr& mid = ld.GetElem(0, 1)->GetStartConn();
    EXPECT_EQ(mid->GetNVstNumOfHeadList(), 2);
    EXPECT_EQ(mid->FirstUnvisitedHead()->GetText(), "X1");
    // Marking an element also lowers the counts held by its connectors, which the series rule of
    // the reduction relies on.
    ld.GetElem(0, 1)->SetVisited(true);
    ld.GetElem(0, 1)->SetVisited(true); // twice counts once
    EXPECT_EQ(mid->GetNVstNumOfHeadList(), 1);
    EXPECT_EQ(mid->FirstUnvisitedHead()->GetText(), "X2");
    ld.GetElem(1, 1)->SetVisited(true);
    EXPECT_TRUE(mid->IsZeroOfNVstNumOfHeadList());
    EXPECT_EQ(mid->FirstUnvisitedHead(), nullptr);
    // Clearing the flags has to restore the counts as well, otherwise a second traversal would
    // take connectors for finished.
    ld.ClearVisitedFlags();
    EXPECT_EQ(mid->GetNVstNumOfHeadList(), 2);
    EXPECT_EQ(mid->FirstUnvisitedHead()->GetText(), "X1");
    EXPECT_EQ(ld.GetElem(0, 2)->GetEndConn()->GetNVstNumOfTailList(), 1);
}

TEST(LadderTraversal, VisitedFlagMarksTheWholeNetworkOnly)
{
    CLDData ld = Parse("[X0]| [X1] (Y0)\n.     [X2]\n[X3] (Y3)\n");
    // Starting from X2 marks X0, X1, X2 and Y0, although nothing is tied to the right side of X2.
    // The result counts newly marked elements, so a second call in the same network gives 0.
    EXPECT_EQ(ld.SetVisitedFlag(ld.GetElem(1, 1)), 4);
    EXPECT_EQ(ld.SetVisitedFlag(ld.GetElem(0, 0)), 0);
    EXPECT_TRUE(ld.GetElem(0, 0)->IsVisited());
    EXPECT_TRUE(ld.GetElem(0, 2)->IsVisited());
    EXPECT_FALSE(ld.GetElem(2, 0)->IsVisited());
    EXPECT_EQ(ld.FindNotVisitedFlag()->GetText(), "X3");
    EXPECT_EQ(ld.GetFirstLDElem()->GetText(), "X3");
}

TEST(LadderGrid, NotationRoundTripsAndRefusesBadCells)
{
    const std::string grid = "[X0]| [/X1]| {MOV D0 D1}\n"
                             ".     [^X2]\n"
                             "#network two\n"
                             "<S20> !     (Y0)\n"
                             "[X3] (RST C0)\n";
    CLDData ld;
    ASSERT_TRUE(g_fParseLDGrid(grid, ld));
    CLDData again;
    ASSERT_TRUE(g_fParseLDGrid(g_fRenderLDGrid(ld), again));
    // Compares two renderings instead of the input, because the drawing's own spacing need not
    // survive.
    EXPECT_EQ(g_fRenderLDGrid(again), g_fRenderLDGrid(ld));
    // The box takes one column for its name and one for each of its two operands.
    EXPECT_EQ(ld.GetElem(0, 2)->GetWidth(), 3);
    // The comment line is a row of its own, and the lookup finds the comment at column 5 too, not
    // just where the line starts.
    EXPECT_EQ(ld.GetElem(2, 5)->GetType(), LD_BLOCK_COMMENT);
    // A coil that carries its mnemonic.
    EXPECT_EQ(ld.GetElem(4, 1)->GetType(), LD_COIL);
    EXPECT_EQ(ld.GetElem(4, 1)->GetWholeInstruction(), "RST C0");
    std::string error;
    // The error must quote the cell that could not be read. An unclosed brace or parenthesis is
    // refused as well.
    EXPECT_FALSE(g_fParseLDGrid("[X0] ?? (Y0)\n", ld, &error));
    EXPECT_NE(error.find("??"), std::string::npos);
    EXPECT_FALSE(g_fParseLDGrid("{MOV D0\n", ld, &error));
    EXPECT_FALSE(g_fParseLDGrid("[X0] (SET Y0\n", ld, &error));
}

TEST(LadderElements, GridRulesAndInstructionTexts)
{
    CLDData ld;
    CLDElement* wide = CLDData::CreateCorrespondElem(LD_BOX, "MOV D0 D1");
    // At the last column there is room for one cell, so a width of 3 runs over the edge.
    wide->SetWidth(3);
    wide->SetPosition(0, CLDData::nMaxCol - 1);
    EXPECT_FALSE(ld.AddElem(wide) ); // beyond the last column
    // The two blanks after MOV must not produce an empty operand.
    CLDElement* box = CLDData::CreateCorrespondElem(LD_BOX, "MOV  D0 D1");
    box->SetWidth(3);
    box->SetPosition(0, 0);
    ASSERT_TRUE(ld.AddElem(box));
    CLDElement* clash = CLDData::CreateCorrespondElem(LD_CONTACT_NO, "X0");
    // The box covers columns 0 to 2, so a contact at column 2 collides with it although the box
    // starts elsewhere.
    clash->SetPosition(0, 2);
    EXPECT_FALSE(ld.AddElem(clash));
    EXPECT_EQ(box->GetInstructionName(), "MOV");
    EXPECT_EQ(box->GetParamList(), (std::vector<std::string>{"D0", "D1"}));
    // The key is row times the factor plus column, which gives 0 for the first cell.
    EXPECT_EQ(box->GetMapKey(), 0 * CLDElement::m_nMapFactor + 0);
    EXPECT_FALSE(box->IsTrans());
    CLDData trans;
    trans.InitAsTrans();
    EXPECT_TRUE(trans.GetElemMap().begin()->second->IsTrans());
    CLDElement nc(LD_CONTACT_NC);
    nc.SetText("M3");
    EXPECT_EQ(nc.GetWholeInstruction(), "LDI M3");
    EXPECT_EQ(CLDData::CreateCorrespondElem(99), nullptr);
    // Removing the box leaves nothing valid, which also shows that neither refused element was
    // kept in the grid.
    EXPECT_TRUE(ld.RemoveElem(0, 0));
    EXPECT_FALSE(ld.HasValidElem());
}
