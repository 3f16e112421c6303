// IL written from network trees and charts: the lines, where they point, the
// emitter's own faults, and that the real compiler takes what it writes and
// makes of it the same UCode as of the hand-written IL of the same logic.

#include "ConvertTestSupport.h"
#include "TreeBuilder.h"
#include "UnitsEnv.h"

#include "model/ILData.h"
#include "model/SFCData.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(CILData& il) { return g_fConvertedLines(il); }

class ILEmitterTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_TRUE(env.Load(ShippedModel()));
    }
    std::string Compile(const std::vector<std::string>& lines) { return g_fCompileMainUCode(env, lines); }
    std::vector<std::string> EmitOne(const TreeNodePtr& root, int source = CONVERT_SRC_LD, bool* ok = nullptr)
    {
        CTree tree(root);
        CILData il;
        bool done = converter.EmitNetworkIL(tree, &il, nullptr, source);
        if (ok) *ok = done;
        else EXPECT_TRUE(done);
        return Lines(il);
    }

    CModelEnv env;
    CGrafcomp converter{0, nullptr};
    CTreeBuilder b;
};

TEST_F(ILEmitterTest, HandMadeTreesGiveTheirILAndItCompilesToTheSameUCode)
{
    using T = CTreeBuilder;
    struct Case {
        const char* name;
        TreeNodePtr root;
        std::vector<std::string> il;
    } cases[] = {
        {"contact and coil", T::S(b.L("X0"), b.L("(Y0)")), {"LD X0", "OUT Y0"}},
        {"parallel then series", T::S(T::S(T::P(b.L("X0"), b.L("X1")), b.L("X2")), b.L("(Y0)")),
         {"LD X0", "OR X1", "AND X2", "OUT Y0"}},
        {"series then parallel", T::S(T::S(b.L("X0"), T::P(b.L("X1"), b.L("X2"))), b.L("(Y0)")),
         {"LD X0", "LD X1", "OR X2", "ANB", "OUT Y0"}},
        {"three output branches",
         T::S(b.L("X0"), T::P(T::P(T::S(b.L("X1"), b.L("(Y1)")), T::S(b.L("X2"), b.L("(Y2)"))),
                              T::S(b.L("X3"), b.L("(Y3)")))),
         {"LD X0", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2", "MPP", "AND X3", "OUT Y3"}},
        {"the same branches nested the other way",
         T::S(b.L("X0"), T::P(T::S(b.L("X1"), b.L("(Y1)")),
                              T::P(T::S(b.L("X2"), b.L("(Y2)")), T::S(b.L("X3"), b.L("(Y3)"))))),
         {"LD X0", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2", "MPP", "AND X3", "OUT Y3"}},
        {"two coils on one condition", T::S(b.L("X0"), T::P(b.L("(Y0)"), b.L("(Y1)"))),
         {"LD X0", "OUT Y0", "OUT Y1"}},
        // Lone coils among the branches. The block keeps the condition for
        // all its branches; when lone coils end it, the branches up to the
        // last one that changes the condition keep it once more.
        {"a plain coil after a changed condition",
         T::S(b.L("X0"), T::P(T::P(b.L("(Y0)"), T::S(b.L("X1"), b.L("(Y1)"))), b.L("(Y2)"))),
         {"LD X0", "MPS", "MPS", "OUT Y0", "AND X1", "OUT Y1", "MPP", "MPP", "OUT Y2"}},
        {"a lone coil first", T::S(b.L("X0"), T::P(b.L("(Y1)"), T::S(b.L("X2"), b.L("(Y2)")))),
         {"LD X0", "MPS", "OUT Y1", "MPP", "AND X2", "OUT Y2"}},
        {"a lone coil in the middle",
         T::S(b.L("X0"), T::P(T::P(T::P(T::S(b.L("X1"), b.L("(Y1)")), b.L("(Y2)")), T::S(b.L("X3"), b.L("(Y3)"))),
                              T::S(b.L("X4"), b.L("(Y4)")))),
         {"LD X0", "MPS", "AND X1", "OUT Y1", "MRD", "OUT Y2", "MRD", "AND X3", "OUT Y3", "MPP", "AND X4", "OUT Y4"}},
        {"two lone coils first",
         T::S(b.L("X0"), T::P(T::P(T::P(b.L("(Y1)"), b.L("(Y2)")), T::S(b.L("X3"), b.L("(Y3)"))),
                              T::S(b.L("X4"), b.L("(Y4)")))),
         {"LD X0", "MPS", "OUT Y1", "OUT Y2", "MRD", "AND X3", "OUT Y3", "MPP", "AND X4", "OUT Y4"}},
        {"lone coils after the last change",
         T::S(b.L("X0"), T::P(T::P(T::S(b.L("X1"), b.L("(Y1)")), b.L("(Y2)")), b.L("(Y3)"))),
         {"LD X0", "MPS", "MPS", "AND X1", "OUT Y1", "MPP", "OUT Y2", "MPP", "OUT Y3"}},
        {"two changes, then a lone coil",
         T::S(b.L("X0"), T::P(T::P(T::S(b.L("X1"), b.L("(Y1)")), T::S(b.L("X2"), b.L("(Y2)"))), b.L("(Y3)"))),
         {"LD X0", "MPS", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2", "MPP", "MPP", "OUT Y3"}},
        {"a lone coil between changes, then one more",
         T::S(b.L("X0"), T::P(T::P(T::P(T::S(b.L("X1"), b.L("(Y1)")), b.L("(Y2)")), T::S(b.L("X3"), b.L("(Y3)"))),
                              b.L("(Y4)"))),
         {"LD X0", "MPS", "MPS", "AND X1", "OUT Y1", "MRD", "OUT Y2", "MRD", "AND X3", "OUT Y3", "MPP", "MPP",
          "OUT Y4"}},
        // Joined the other way, the same rules hold where they keep the stack
        // sound; where they would read an empty stack the block is written as
        // if joined from the top down.
        {"a lone coil above branches joined the other way",
         T::S(b.L("X0"), T::P(b.L("(Y1)"), T::P(T::S(b.L("X2"), b.L("(Y2)")), b.L("(Y3)")))),
         {"LD X0", "MPS", "OUT Y1", "MPP", "MPS", "AND X2", "OUT Y2", "MPP", "OUT Y3"}},
        {"changes joined the other way, then a lone coil",
         T::S(b.L("X0"), T::P(T::S(b.L("X1"), b.L("(Y1)")), T::P(T::S(b.L("X2"), b.L("(Y2)")), b.L("(Y3)")))),
         {"LD X0", "MPS", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2", "MPP", "MPP", "OUT Y3"}},
        {"a box as a lone branch", T::S(b.L("X0"), T::P(b.L("{MOV D0 D1}"), T::S(b.L("/X1"), b.L("(Y1)")))),
         {"LD X0", "MPS", "MOV D0 D1", "MPP", "ANI X1", "OUT Y1"}},
        {"a block in an output branch",
         T::S(b.L("X0"), T::P(T::S(T::P(b.L("X1"), b.L("X2")), b.L("(Y1)")), T::S(b.L("/X3"), b.L("(Y2)")))),
         {"LD X0", "MPS", "LD X1", "OR X2", "ANB", "OUT Y1", "MPP", "ANI X3", "OUT Y2"}},
        {"two series blocks in parallel",
         T::S(T::P(T::S(b.L("X0"), b.L("/X1")), T::S(b.L("/X2"), b.L("X3"))), b.L("(Y0)")),
         {"LD X0", "ANI X1", "LDI X2", "AND X3", "ORB", "OUT Y0"}},
        {"closed contacts in parallel", T::S(T::P(b.L("/X0"), b.L("/X1")), b.L("(Y0)")),
         {"LDI X0", "ORI X1", "OUT Y0"}},
        {"branches straight on the rail", T::P(T::S(b.L("X1"), b.L("(Y1)")), T::S(b.L("X2"), b.L("(Y2)"))),
         {"LD X1", "OUT Y1", "LD X2", "OUT Y2"}},
        {"edge and inversion", T::S(T::S(T::S(b.L("X0"), b.L("^")), b.L("!")), b.L("(Y0)")),
         {"LD X0", "EU", "INV", "OUT Y0"}},
        {"falling edge", T::S(T::S(b.L("X0"), b.L("v")), b.L("(Y0)")), {"LD X0", "ED", "OUT Y0"}},
        {"compare contact first", T::S(b.L("?LD>= D0 10"), b.L("(Y0)")), {"LD>= D0 10", "OUT Y0"}},
        {"compare contact in series", T::S(T::S(b.L("X0"), b.L("?LD>= D0 10")), b.L("(Y0)")),
         {"LD X0", "AND>= D0 10", "OUT Y0"}},
        {"compare contact in parallel", T::S(T::P(b.L("X0"), b.L("?LD= D0 D1")), b.L("(Y0)")),
         {"LD X0", "OR= D0 D1", "OUT Y0"}},
        {"word bits", T::S(T::P(T::S(b.L("X0"), b.L("?BLDI D0 3")), b.L("?BLD D1 4")), b.L("(Y0)")),
         {"LD X0", "BANI D0 3", "BOR D1 4", "OUT Y0"}},
        {"word bit first", T::S(T::S(b.L("?BLD D0 2"), b.L("?BLD D1 4")), b.L("(Y0)")),
         {"BLD D0 2", "BAND D1 4", "OUT Y0"}},
        {"box", T::S(b.L("X0"), b.L("{MOV D0 D1}")), {"LD X0", "MOV D0 D1"}},
        {"coils with their mnemonic", T::S(b.L("X0"), T::P(b.L("(SET M0)"), b.L("(RST Y1)"))),
         {"LD X0", "SET M0", "RST Y1"}},
        {"the transition coil", T::S(b.L("X0"), b.L("(TRANS)")), {"LD X0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> emitted = EmitOne(c.root);
        EXPECT_EQ(emitted, c.il);
        std::string fromEmitted = Compile(emitted);
        EXPECT_FALSE(fromEmitted.empty());
        EXPECT_EQ(Hex(fromEmitted), Hex(Compile(c.il)));
    }
}

// A drawn ladder read into trees and written as IL compiles exactly as the
// IL a programmer would write for it.
TEST_F(ILEmitterTest, DrawnLaddersCompileToTheUCodeOfTheirHandWrittenIL)
{
    struct Case {
        const char* name;
        std::string grid;
        std::vector<std::string> handWritten;
    } cases[] = {
        {"series", "[X0] [/X1] (Y0)", {"LD X0", "ANI X1", "OUT Y0"}},
        {"parallel start",
         "[X0]| [X2] (Y0)\n"
         "[X1]  .    .",
         {"LD X0", "OR X1", "AND X2", "OUT Y0"}},
        {"output branches",
         "[X0] [X1]| (Y1)\n"
         ".    .     (Y2)",
         {"LD X0", "AND X1", "OUT Y1", "OUT Y2"}},
        {"two networks and an edge",
         "[X0] [^] (Y0)\n"
         "[X1] --- (Y1)",
         {"LD X0", "EU", "OUT Y0", "LD X1", "OUT Y1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        CLDData ladder;
        Parse(c.grid, ladder);
        TreeList trees;
        ASSERT_TRUE(converter.BuildLadderTrees(&ladder, trees, nullptr)) << Located().size();
        CILData il;
        ASSERT_TRUE(converter.EmitTreeList(trees, &il, nullptr, CONVERT_SRC_LD));
        std::vector<std::string> emitted = Lines(il);
        EXPECT_EQ(Hex(Compile(emitted)), Hex(Compile(c.handWritten))) << ::testing::PrintToString(emitted);
    }
}

TEST_F(ILEmitterTest, EveryLineCarriesTheCellItCameFrom)
{
    using T = CTreeBuilder;
    TreeNodePtr x0 = b.L("X0");
    b.NextRow();
    TreeNodePtr x1 = b.L("X1");
    TreeNodePtr root = T::S(T::S(b.L("X5"), T::P(x0, x1)), b.L("(Y0)"));
    CTree tree(root);
    CILData il;
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    step->SetCoordinate(4, 2);
    ASSERT_TRUE(converter.EmitNetworkIL(tree, &il, step.Get(), CONVERT_SRC_SFC));
    EXPECT_EQ(Lines(il), (std::vector<std::string>{"LD X5", "LD X0", "OR X1", "ANB", "OUT Y0"}));
    structPrgPosition pos;
    ASSERT_TRUE(il.GetConvertPos(2, pos)); // OR X1
    EXPECT_EQ(pos.nSFCRow, 4);
    EXPECT_EQ(pos.nSFCCol, 2);
    EXPECT_EQ(pos.nLDRow, 1);
    EXPECT_EQ(pos.nLDCol, 0);
    EXPECT_EQ(pos.nPosKind, 1);
    ASSERT_TRUE(il.GetConvertPos(3, pos)); // ANB at the block's last element
    EXPECT_EQ(pos.nLDRow, 1);
}

// The stack lines of a drawn ladder stand at the last element of the block
// they belong to, so a message on one of them leads to a cell of its
// branches: MPS and MPP at the coil of the last branch, MRD at the coil of
// the branch it comes before.
TEST_F(ILEmitterTest, StackLinesStandAtTheLastElementOfTheirBlock)
{
    CLDData ladder;
    Parse("[X0]| [X1] (Y1)\n"
          ".|   [X2] (Y2)\n"
          ".    [X3] (Y3)",
          ladder);
    TreeList trees;
    ASSERT_TRUE(converter.BuildLadderTrees(&ladder, trees, nullptr)) << Located().size();
    CILData il;
    ASSERT_TRUE(converter.EmitTreeList(trees, &il, nullptr, CONVERT_SRC_LD));
    ASSERT_EQ(Lines(il), (std::vector<std::string>{"LD X0", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2",
                                                   "MPP", "AND X3", "OUT Y3"}));
    auto cell = [&](int line) {
        structPrgPosition pos;
        EXPECT_TRUE(il.GetConvertPos(line, pos)) << line;
        return std::make_pair(pos.nLDRow, pos.nLDCol);
    };
    const auto y2 = cell(6);
    const auto y3 = cell(9);
    EXPECT_EQ(y2.first, 1);
    EXPECT_EQ(y3.first, 2);
    EXPECT_EQ(cell(1), y3); // MPS
    EXPECT_EQ(cell(4), y2); // MRD
    EXPECT_EQ(cell(7), y3); // MPP
}

// Nesting made to measure: n output branches each opening the next, or n
// logic levels each opening the next (with the first contact, n + 1 levels).
TreeNodePtr NestedOutputs(CTreeBuilder& b, int levels)
{
    TreeNodePtr inner = CTreeBuilder::S(b.L("X1"), b.L("(Y1)"));
    for (int i = 0; i < levels; ++i)
        inner = CTreeBuilder::P(CTreeBuilder::S(b.L("X2"), inner), CTreeBuilder::S(b.L("X3"), b.L("(Y3)")));
    return CTreeBuilder::S(b.L("X0"), inner);
}

TreeNodePtr NestedLevels(CTreeBuilder& b, int levels)
{
    TreeNodePtr inner = b.L("X7");
    for (int i = 0; i < levels; ++i)
        inner = (levels - 1 - i) % 2 ? CTreeBuilder::S(b.L("X2"), inner) : CTreeBuilder::P(b.L("X1"), inner);
    return CTreeBuilder::S(CTreeBuilder::S(b.L("X0"), inner), b.L("(Y0)"));
}

TEST_F(ILEmitterTest, StackLimitsAreTheCompilersLimits)
{
    struct Case {
        const char* name;
        TreeNodePtr root;
        const char* code;
    } cases[] = {
        {"eight open MPS", NestedOutputs(b, 8), nullptr},
        {"nine open MPS", NestedOutputs(b, 9), "E1015"},
        {"eight logic levels", NestedLevels(b, 7), nullptr},
        {"nine logic levels", NestedLevels(b, 8), "E1012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        bool ok = false;
        std::vector<std::string> lines = EmitOne(c.root, CONVERT_SRC_LD, &ok);
        if (!c.code) {
            ASSERT_TRUE(ok) << Located().front();
            EXPECT_FALSE(Compile(lines).empty());
        } else {
            EXPECT_FALSE(ok);
            auto seen = Messages();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].strCode, c.code);
            EXPECT_EQ(seen[0].nPosKind, ERROR_POS_LD);
        }
    }
    // The same shape from an IL source is left to the compiler's own checks.
    CErrorCenter::ClearAllMessage();
    bool ok = false;
    EmitOne(NestedOutputs(b, 9), CONVERT_SRC_IL, &ok);
    EXPECT_TRUE(ok);
}

TEST_F(ILEmitterTest, FaultsOfTheEmitterPointAtTheirSource)
{
    using T = CTreeBuilder;
    // A loop box with another output; an edge in parallel.
    auto loop = [&] { return T::S(b.L("X0"), T::P(b.L("{FOR 3}"), b.L("(Y0)"))); };
    auto edge = [&] { return T::S(T::P(b.L("X0"), b.L("^")), b.L("(Y0)")); };
    struct Case {
        const char* name;
        TreeNodePtr root;
        int source;
        const char* code;
        int posKind;
    } cases[] = {
        {"FOR and a coil, ladder", loop(), CONVERT_SRC_LD, "E1083", ERROR_POS_LD},
        {"MC after a coil", T::S(b.L("X0"), T::P(b.L("(Y0)"), b.L("{MC 0}"))), CONVERT_SRC_LD, "E1083",
         ERROR_POS_LD},
        {"edge in parallel, ladder", edge(), CONVERT_SRC_LD, "E1048", ERROR_POS_LD},
        {"edge in parallel, chart", edge(), CONVERT_SRC_SFC, "E1048", ERROR_POS_LD_IN_SFC},
        {"edge in parallel, IL", edge(), CONVERT_SRC_IL, "E1048", ERROR_POS_IL},
    };
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    step->SetCoordinate(3, 1);
    step->SetSoftAddr("S20");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        // Trees read from IL keep the IL line in their nodes.
        std::vector<CTreeNode*> todo{c.root.get()};
        while (!todo.empty()) {
            CTreeNode* n = todo.back();
            todo.pop_back();
            n->m_nRow = 7;
            if (n->GetLeft()) todo.push_back(n->GetLeft().get());
            if (n->GetRight()) todo.push_back(n->GetRight().get());
        }
        CTree tree(c.root);
        CILData il;
        EXPECT_FALSE(converter.EmitNetworkIL(tree, &il, c.source == CONVERT_SRC_SFC ? step.Get() : nullptr,
                                             c.source));
        auto seen = Messages();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].strCode, c.code);
        EXPECT_EQ(seen[0].nPosKind, c.posKind);
        structErrorMessage m;
        ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, m));
        if (c.source == CONVERT_SRC_IL) {
            EXPECT_EQ(m.nILLine, 7);
        } else {
            EXPECT_EQ(m.nILLine, -1) << "a ladder fault names no IL line";
            EXPECT_GE(m.nLDRow, 0);
        }
        if (c.source == CONVERT_SRC_SFC) {
            EXPECT_EQ(m.nSFCRow, 3);
        }
    }
}

// A shape no ladder reads into (a condition as an output branch) is still
// written to its end.
TEST_F(ILEmitterTest, AConditionAmongOutputBranchesEnds)
{
    using T = CTreeBuilder;
    bool ok = false;
    std::vector<std::string> lines =
        EmitOne(T::S(b.L("X0"), T::P(T::P(b.L("X2"), b.L("X3")), T::S(b.L("X1"), b.L("(Y1)")))), CONVERT_SRC_LD,
                &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines.front(), "LD X0");
    EXPECT_EQ(lines.back(), "OUT Y1");
}

// A chart: S0 -> T1 -> S20 -> T2 -> jump to S0, and a parallel join.
class ChartTest : public ILEmitterTest {
protected:
    CSFCElemBase* Add(int type, int row, int col, const std::string& address = "")
    {
        SFCElemPtr e(CSFCElemBase::CreateElem(type));
        e->SetCoordinate(row, col);
        e->SetSoftAddr(address);
        EXPECT_EQ(model.GetSFCMap()->AddOneElem(e), 0);
        return e.Get();
    }
    static void Link(CSFCElemBase* from, CSFCElemBase* to)
    {
        from->AddTail(to);
        to->AddHead(from);
    }
    // One network in the element: contact and coil, or a condition.
    void Body(CSFCElemBase* e, const std::string& contact, const std::string& coil)
    {
        TreeNodePtr out = coil.empty() ? b.L("{TRANS}") : b.L("(" + coil + ")");
        e->GetInnerLDTreeList().push_back(TreePtr(new CTree(CTreeBuilder::S(b.L(contact), out), e)));
    }
    std::vector<std::string> Emit()
    {
        CILData il;
        EXPECT_TRUE(converter.EmitIL(&model, &il, CONVERT_SRC_SFC));
        return Lines(il);
    }
    CSFCData model;
};

TEST_F(ChartTest, AStepChainWithAJumpBack)
{
    CSFCElemBase* s0 = Add(SFC_INIT_STEP, 0, 0, "S0");
    CSFCElemBase* t1 = Add(SFC_TRANS, 1, 0);
    CSFCElemBase* s20 = Add(SFC_STEP, 2, 0, "S20");
    CSFCElemBase* t2 = Add(SFC_TRANS, 3, 0);
    CSFCElemBase* jump = Add(SFC_JUMP, 4, 0, "S0");
    Link(s0, t1), Link(t1, s20), Link(s20, t2), Link(t2, jump);
    Body(s0, "X0", "Y0"), Body(t1, "X1", ""), Body(s20, "X2", "Y1"), Body(t2, "X3", "");
    std::vector<std::string> expected{"STL S0", "LD X0", "OUT Y0",  "LD X1", "SET S20", "STL S20",
                                      "LD X2",  "OUT Y1", "LD X3", "OUT S0", "RET"};
    EXPECT_EQ(Emit(), expected);
    Compile(expected);
    // The model is left as it can be written again.
    EXPECT_EQ(Emit(), expected);
}

TEST_F(ChartTest, AJoinWritesOneSTLPerPredecessor)
{
    CSFCElemBase* s0 = Add(SFC_INIT_STEP, 0, 0, "S0");
    CSFCElemBase* t0 = Add(SFC_TRANS, 1, 0);
    CSFCElemBase* s21 = Add(SFC_STEP, 2, 0, "S21");
    CSFCElemBase* s22 = Add(SFC_STEP, 2, 1, "S22");
    CSFCElemBase* t3 = Add(SFC_TRANS, 3, 0);
    CSFCElemBase* s23 = Add(SFC_STEP, 4, 0, "S23");
    CSFCElemBase* t4 = Add(SFC_TRANS, 5, 0);
    CSFCElemBase* reset = Add(SFC_RESET, 6, 0, "S21");
    CSFCElemBase* jump = Add(SFC_JUMP, 6, 1, "S0");
    Link(s0, t0), Link(t0, s21), Link(t0, s22), Link(s21, t3), Link(s22, t3), Link(t3, s23), Link(s23, t4);
    Link(t4, reset), Link(t4, jump);
    Body(s0, "X0", "Y0"), Body(t0, "X1", ""), Body(t3, "X2", ""), Body(s23, "X3", "Y3"), Body(t4, "X4", "");
    std::vector<std::string> expected{"STL S0", "LD X0",   "OUT Y0", "LD X1",  "SET S21", "SET S22",
                                      "STL S21", "STL S22", "LD X2",  "SET S23", "STL S23", "LD X3",
                                      "OUT Y3",  "LD X4",   "RST S21", "OUT S0", "RET"};
    EXPECT_EQ(Emit(), expected);
    Compile(expected);
}

TEST_F(ChartTest, ADamagedLoopOfLinksIsWrittenOnce)
{
    CSFCElemBase* s0 = Add(SFC_INIT_STEP, 0, 0, "S0");
    CSFCElemBase* t1 = Add(SFC_TRANS, 1, 0);
    CSFCElemBase* jump = Add(SFC_JUMP, 2, 0, "S0");
    Link(s0, t1), Link(t1, jump), Link(jump, t1); // a jump leads nowhere in a sound chart
    Body(s0, "X0", "Y0"), Body(t1, "X1", "");
    EXPECT_EQ(Emit(), (std::vector<std::string>{"STL S0", "LD X0", "OUT Y0", "STL S0", "LD X1", "OUT S0", "RET"}));
}

} // namespace
