// The checks of ladder networks one rule at a time: FOR/NEXT and MC/MCR
// nesting, leaf positions, lone and merged step coils, and the element tests.

#include "ConvertTestSupport.h"

#include "compiler/StepAddress.h"
#include "model/SFCElem.h"
#include "model/VarTable.h"

namespace {

// Single checks of the converter are called directly on small hand-made nodes, without a whole
// conversion. Boxes made here have neither a cell nor connectors, which is enough for the nesting
// rules; the position and merge tests take their leaves from a parsed grid whose connectors have
// been set. Verdicts are read from return values and from the shared message list, which is
// therefore cleared before a new group of checks.
TreeNodePtr Box(const std::string& text)
{
    LDElemPtr e(CLDElement::CreateElem(LD_BOX));
    e->SetText(text);
    return CTreeNode::MakeLeaf(e);
}

// The open FOR and MC blocks live in a stack that the caller passes in, not in the converter, so
// one converter can serve many independent sequences within a test.
class LadderChecksTest : public ConvertTest {
protected:
    // Runs the nesting check over the boxes in order, then the unclosed-block
    // check; the codes reported, with the index of the box each stands at.
    std::vector<std::string> Nest(const std::vector<std::string>& boxes, bool closeCheck = true)
    {
        CErrorCenter::ClearAllMessage();
        TreeNodeStack nesting;
        std::vector<TreeNodePtr> nodes;
        std::vector<std::string> out;
        for (const std::string& b : boxes) {
            nodes.push_back(Box(b));
            // The number of messages before the call tells whether this box was reported; the
            // return value of CheckNesting is not used.
            size_t before = Messages().size();
            m_converter.CheckNesting(nodes.back(), nesting, nullptr, CONVERT_SRC_LD);
            // The node is already stored, so size minus one is the box's own index: for MC 0, NEXT
            // the NEXT makes the size 2 and gives "E1000@1".
            if (Messages().size() > before) out.push_back(Messages().back().strCode + "@" + std::to_string(nodes.size() - 1));
        }
        // With closeCheck false the stack is not looked at. A failed check is expected to have
        // left its message at the end of the list.
        if (closeCheck && !m_converter.CheckOpenBlocks(nesting, nullptr, CONVERT_SRC_LD))
            out.push_back(Messages().back().strCode + "@open");
        return out;
    }
    // No unit or project object is needed by these checks, so the converter is made with 0 and a
    // null pointer.
    CGrafcomp m_converter{0, nullptr};
};

TEST_F(LadderChecksTest, NestingOfLoopsAndMasterControl)
{
    std::vector<std::string> eightFor(8, "FOR K2"), nineFor(9, "FOR K2");
    std::vector<std::string> eightClosed = eightFor;
    eightClosed.insert(eightClosed.end(), 8, "NEXT");
    // The codes also show what a faulty box does to the stack. After MC 1, MCR 2 nothing is left
    // open, so a label mismatch still closes the MC. After MC 0, NEXT the MC is still open. A
    // repeated MC label is pushed all the same: after MC 3, FOR K1, MC K3 the open block named is
    // an MC (E1001), not the FOR beneath it.
    struct Case {
        const char* name;
        std::vector<std::string> boxes;
        std::vector<std::string> codes;
    } cases[] = {
        {"eight nested FOR close", eightClosed, {}},
        {"a ninth FOR", nineFor, {"E1024@8", "E1000@open"}},
        {"an MC between restarts the count", [&] {
             // There are nine FOR in the list, but the MC after the eighth ends the run that is
             // counted, so E1024 is not expected. What remains is E1000 for the FOR on top.
             auto v = eightFor;
             v.push_back("MC 0");
             v.push_back("FOR K1");
             return v;
         }(),
         {"E1000@open"}},
        {"NEXT with nothing open", {"NEXT"}, {"E1000@0"}},
        {"NEXT with an MC on top", {"MC 0", "NEXT"}, {"E1000@1", "E1001@open"}},
        {"MCR with a FOR on top", {"FOR K3", "MCR 0"}, {"E1001@1", "E1000@open"}},
        {"MCR with nothing open", {"MCR 0"}, {"E1001@0"}},
        {"MC and MCR match", {"MC 0", "MC 1", "MCR 1", "MCR 0"}, {}},
        {"labels compare as numbers", {"MC 1", "MCR K1"}, {}},
        {"label mismatch", {"MC 1", "MCR 2"}, {"E1027@1"}},
        {"a repeated MC label", {"MC 3", "FOR K1", "MC K3"}, {"E1023@2", "E1001@open"}},
        // Labels are whole operands: MC 10 is not MC 0 again, nor MCR 10 the end of MC 0.
        {"labels are whole operands", {"MC 0", "MC 10", "MCR 10", "MCR 0"}, {}},
        {"MCR 10 does not close MC 0", {"MC 0", "MCR 10"}, {"E1027@1"}},
        {"FOR and MC labels are apart", {"FOR 3", "MC 3", "MCR 3", "NEXT"}, {}},
        {"an open MC", {"MC 0"}, {"E1001@open"}},
        {"the topmost open block is named", {"MC 0", "FOR K1"}, {"E1000@open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Nest(c.boxes), c.codes);
    }
    // With no open block there is nothing to count, so the result is 0.
    EXPECT_EQ(CGrafcomp::CountLeadingFor({}), 0);
}

TEST_F(LadderChecksTest, LeafPositions)
{
    CLDData ld;
    Parse("[X0] {NEXT}\n! (Y0)\n<S20> ! (Y1)\n<S21> {DRVA K1000 K2000 Y0 Y2}\n", ld);
    // The connectors have to be set before the cells are wrapped in leaves, because the rules
    // under test go by what a leaf's ends touch.
    ld.SetAllCommsConn();
    // A new node is made on every call, so the step link set on one leaf does not reach another
    // leaf of the same cell. Cells (0,1) and (3,1) are each used with and without the link.
    auto leaf = [&](int r, int c) { return CTreeNode::MakeLeaf(ld.GetElem(r, c)); };
    // An empty expected string means that the leaf is accepted. The same cell can pass or fail by
    // its link alone: NEXT at (0,1) gives E1057 without it and passes with it, while DRVA at (3,1)
    // behaves the other way round.
    struct Case {
        const char* name;
        TreeNodePtr node;
        bool stepLink;
        std::string expected;
    } cases[] = {
        {"a contact on the rail", leaf(0, 0), false, ""},
        {"NEXT off the rail", leaf(0, 1), false, "E1057@0,1"},
        {"NEXT on a step", leaf(0, 1), true, ""},
        {"an inversion on the rail", leaf(1, 0), false, "E1002@1,0"},
        {"an inversion after a step coil", leaf(2, 1), true, "E1019@2,1"},
        {"a coil after a step coil", leaf(2, 2), true, ""},
        {"DRVA after a step coil", leaf(3, 1), true, "E1019@3,1"},
        {"DRVA after a contact", leaf(3, 1), false, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        // The link is set by hand here, so the position rules are tested apart from the way a
        // conversion spreads it.
        c.node->SetStepLink(c.stepLink);
        EXPECT_EQ(m_converter.CheckLeafPosition(*c.node, CONVERT_SRC_LD), c.expected.empty());
        EXPECT_EQ(Located(), c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
    }
    // The step link as the conversion spreads it: after the step coil, then along its start.
    TreeNodePtr step = leaf(2, 0), inv = leaf(2, 1), coil = leaf(2, 2);
    inv->UpdateStepLink(step.get());
    EXPECT_TRUE(inv->HasStepLink());
    // The link is passed on by a neighbour that has it: the coil receives it from the inversion
    // although it does not touch the step coil itself.
    coil->UpdateStepLink(inv.get());
    EXPECT_TRUE(coil->HasStepLink());
    // An update replaces the old value. S21 does not end where the coil starts, so asking against
    // it takes the link away again.
    coil->UpdateStepLink(step.get());
    EXPECT_FALSE(coil->HasStepLink());
    coil->UpdateStepLinkFromStart();
    EXPECT_FALSE(coil->HasStepLink());
    // The link is cleared first, so that the true result below can come only from the step coil
    // found at the inversion's start.
    inv->SetStepLink(false);
    inv->UpdateStepLinkFromStart();
    EXPECT_TRUE(inv->HasStepLink());
}

TEST_F(LadderChecksTest, StepCoilsAloneAndInMerges)
{
    CLDData ld;
    // S20 alone on the rail; S30 shares its right end with S31; S40 shares its start with X1.
    Parse("<S20> [X0] (Y0)\n<S30>| [X2] (Y2)\n<S31>\n[X5]| <S40> (Y4)\n.    [X1]\n", ld);
    ld.SetAllCommsConn();
    // Leaves are made from the cells of the grid above, so the messages below carry those cells'
    // positions.
    auto leaf = [&](int r, int c) { return CTreeNode::MakeLeaf(ld.GetElem(r, c)); };
    EXPECT_TRUE(m_converter.CheckLoneStep(*leaf(0, 0), CONVERT_SRC_LD));
    EXPECT_TRUE(m_converter.CheckLoneStep(*leaf(0, 1), CONVERT_SRC_LD)); // not a step coil
    // S30 shares its end with S31 and is therefore not alone, although it stands on the rail as
    // S20 does.
    EXPECT_FALSE(m_converter.CheckLoneStep(*leaf(1, 0), CONVERT_SRC_LD));
    EXPECT_FALSE(m_converter.CheckLoneStep(*leaf(3, 1), CONVERT_SRC_LD));
    EXPECT_EQ(Located(), (std::vector<std::string>{"E1065@1,0", "E1065@3,1"}));

    CErrorCenter::ClearAllMessage();
    TreeNodeStack stack;
    stack.Push(leaf(1, 0));
    // S31 may join the branch of S30 already on the stack. Offering the cell of S30 once more
    // names the same step twice and is reported at that cell.
    EXPECT_TRUE(m_converter.CheckMergeBranches(stack, *ld.GetElem(2, 0), CONVERT_SRC_LD));
    EXPECT_FALSE(m_converter.CheckMergeBranches(stack, *ld.GetElem(1, 0), CONVERT_SRC_LD));
    EXPECT_EQ(Located(), (std::vector<std::string>{"E1074@1,0"}));

    EXPECT_TRUE(CGrafcomp::IsStackReduced(stack)); // a step coil on top
    // A contact on top means that the network is not yet reduced, even with the step coil still
    // below it. An empty stack counts as reduced.
    stack.Push(leaf(0, 1));
    EXPECT_FALSE(CGrafcomp::IsStackReduced(stack));
    EXPECT_TRUE(CGrafcomp::IsStackReduced(TreeNodeStack()));
    // What counts is the element behind: X5 is followed by S40. X0 at (0,1) is followed by Y0, and
    // the step coil in front of it does not matter.
    EXPECT_TRUE(CGrafcomp::LeadsToStep(*ld.GetElem(3, 0)));
    EXPECT_FALSE(CGrafcomp::LeadsToStep(*ld.GetElem(0, 1)));
}

TEST_F(LadderChecksTest, StepTargetsAreResolvedAddresses)
{
    CGVTList globals;
    for (auto [name, address] : {std::pair{"Start", "M0"}, std::pair{"Fill", "S25"}}) {
        CGVTItem item;
        item.strName = name;
        item.strAddress = address;
        globals.Add(item);
    }
    // The list is static and keeps a pointer to a local object. It has to be set back to null
    // before this test ends, or later tests would follow a dangling pointer.
    CSFCElemBase::SetGVTList(&globals);
    // An element is a step target exactly when it sets a step or else jumps to or resets one, so
    // in every row step equals set or jumpOrReset. The first letter decides nothing: SM10 and SD0
    // are no steps, and the symbol Start stands for M0. A box that merely reads S20, such as MOV
    // S20 D0, is no target either.
    struct Case {
        int type;
        const char* text;
        bool step, set, jumpOrReset;
    } cases[] = {
        {LD_BOX, "SET S20", true, true, false},
        {LD_BOX, "RST S20", true, false, true},
        {LD_COIL, "S20", true, false, true},
        {LD_BOX, "SET Start", false, false, false}, // a symbol of M0: no step
        {LD_BOX, "SET Fill", true, true, false},    // a symbol of S25
        {LD_BOX, "SET Stop", false, false, false},  // no such symbol
        {LD_BOX, "SET SM10", false, false, false},
        {LD_BOX, "SET SD0", false, false, false},
        {LD_COIL, "Y0", false, false, false},
        {LD_BOX, "MOV S20 D0", false, false, false},
        {LD_CONTACT_NO, "S20", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CLDElement e(c.type);
        e.SetText(c.text);
        EXPECT_EQ(m_converter.IsStepTarget(e), c.step);
        EXPECT_EQ(m_converter.IsSetStep(e), c.set);
        EXPECT_EQ(m_converter.IsJumpOrResetTarget(e), c.jumpOrReset);
    }
    CSFCElemBase::SetGVTList(nullptr);
    CLVTList locals;
    CLVTItem here;
    here.strName = "Here";
    here.strAddress = "S40";
    locals.Add(here);
    // A local symbol is found only through the list passed in: with it Here resolves to S40,
    // without it the name is no step address.
    EXPECT_TRUE(g_fIsStepAddress("Here", nullptr, &locals));
    EXPECT_FALSE(g_fIsStepAddress("Here"));
}

TEST_F(LadderChecksTest, RailRulesOfElements)
{
    // The three answers are separate. NEXT needs the rail and may also follow a step coil, RET
    // needs the rail but may not follow one, and SRET may do neither. In every row an element that
    // needs the rail may also start at it.
    struct Case {
        int type;
        const char* text;
        bool startAtRail, followStep, needsRail;
    } cases[] = {
        {LD_CONTACT_NO, "X0", true, true, false},  {LD_CONTACT_RISE, "X0", false, false, false},
        {LD_INVERT, "", false, false, false},      {LD_COIL, "Y0", false, true, false},
        {LD_BOX, "MOV D0 D1", false, true, false}, {LD_BOX, "NEXT", true, true, true},
        {LD_BOX, "MCR 0", true, true, true},       {LD_BOX, "LBL 2", true, true, true},
        {LD_BOX, "RET", true, false, true},        {LD_BOX, "SRET", false, false, false},
        {LD_BOX, "TRANS", true, true, false},      {LD_BOX, "DRVI K1 K2 Y0", false, false, false},
        {LD_BOX, "DRVA K1 K2 Y0", false, false, false}, {LD_BOX, "DDRVA K1 K2 Y0", false, false, false},
        {LD_BOX, "DDRVI K1 K2 Y0", false, false, false},
        {LD_STEP_COIL, "S20", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The element has no position and no connectors, so the answers depend on its type and
        // text alone.
        CLDElement e(c.type);
        e.SetText(c.text);
        EXPECT_EQ(CGrafcomp::CanStartAtRail(e), c.startAtRail);
        EXPECT_EQ(CGrafcomp::CanFollowStep(e), c.followStep);
        EXPECT_EQ(CGrafcomp::NeedsRail(e), c.needsRail);
    }
}

TEST_F(LadderChecksTest, PendingCommentsBecomeOneLeafTreesOfTheElement)
{
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    LDElemList pending;
    for (const char* text : {"one", "two"}) {
        LDElemPtr c(CLDElement::CreateElem(LD_BLOCK_COMMENT));
        c->SetText(text);
        pending.push_back(c);
    }
    // The call takes the comments out of the pending list, so they cannot be attached a second
    // time to a later element. Their order is kept, and the trees name the step as their owner.
    CGrafcomp::AttachPendingNetworks(*step, pending);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(g_fDescribeTrees(step->GetInnerLDTreeList()), (std::vector<std::string>{"#one", "#two"}));
    EXPECT_EQ(step->GetInnerLDTreeList().front()->GetOwner(), step.Get());
}

} // namespace
