// The model checks: transition conditions, rail rules, jumps and labels,
// loops, what may stand where, and where every message points.

#include "ConvertTestSupport.h"
#include "TreeBuilder.h"

#include "model/ILData.h"
#include "model/SFCData.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using T = CTreeBuilder;

// Builds small SFC models in memory, runs the converter's model checks on them and compares the
// one message code that results, "" standing for a model that passes. Elements go into the model
// through Add, ladder networks are hung on them through Net, and Check then runs the checks over
// the whole map. The model lives as long as the fixture, so a test with several cases clears it
// between them. The last test goes on from the checks to writing IL, to show that checking leaves
// the result unaffected.
class ModelChecksTest : public ConvertTest {
protected:
    // Each element gets a row of its own in column 1, so two elements of a model never collide.
    // The returned pointer does not own the element: the map keeps it alive, and after
    // model.Clear() the pointer must not be used.
    CSFCElemBase* Add(int type, const std::string& address = "")
    {
        SFCElemPtr e(CSFCElemBase::CreateElem(type));
        e->SetCoordinate(m_nNextRow++, 1);
        e->SetSoftAddr(address);
        EXPECT_EQ(model.GetSFCMap()->AddOneElem(e), 0);
        return e.Get();
    }
    // The root is already built when the body runs, so its nodes carry the current row; NextRow
    // here only makes room for the following network. Networks are appended, and earlier ones stay
    // in force for the next Check.
    void Net(CSFCElemBase* e, TreeNodePtr root)
    {
        b.NextRow();
        e->GetInnerLDTreeList().push_back(TreePtr(new CTree(std::move(root), e)));
    }
    // A contact and a box: "X0 -> {CJ 3}".
    TreeNodePtr Guarded(const std::string& box) { return T::S(b.L("X0"), b.L("{" + box + "}")); }
    // The code of the one message, "" when the check passed.
    std::string Check(int source = CONVERT_SRC_SFC)
    {
        CErrorCenter::ClearAllMessage();
        bool ok = converter.CheckModel(model.GetSFCMap(), source);
        auto seen = Messages();
        EXPECT_EQ(ok, seen.empty());
        EXPECT_LE(seen.size(), 1u);
        return seen.empty() ? std::string() : seen[0].strCode;
    }

    CSFCData model;
    CGrafcomp converter{0, nullptr};
    CTreeBuilder b;
    int m_nNextRow = 0;
};

TEST_F(ModelChecksTest, AnEmptyModelPasses) { EXPECT_EQ(Check(), ""); }

TEST_F(ModelChecksTest, TransitionConditions)
{
    CSFCElemBase* t = Add(SFC_TRANS);
    EXPECT_EQ(Check(), "E1032");
    Net(t, b.L("{TRANS}"));
    EXPECT_EQ(Check(), "E1122");
    // The bare TRANS box must go before the next step, since it would keep raising E1122 beside
    // the valid network.
    t->GetInnerLDTreeList().clear();
    Net(t, T::S(b.L("X0"), b.L("{TRANS}")));
    EXPECT_EQ(Check(), "");
    // The valid condition stays in place, so E1076 comes from the added Y0 coil alone.
    Net(t, T::S(b.L("X1"), b.L("(Y0)")));
    EXPECT_EQ(Check(), "E1076");
}

TEST_F(ModelChecksTest, JumpsAndLabels)
{
    struct Case {
        const char* name;
        // Stored as a function, since the elements may only be created after the loop has cleared
        // the model for this case.
        std::function<void()> build;
        const char* code;
    } cases[] = {
        {"CJ and LBL in one step",
         [&] {
             CSFCElemBase* s = Add(SFC_STEP, "S20");
             Net(s, Guarded("CJ 3"));
             Net(s, b.L("{LBL 3}"));
         },
         ""},
        {"CJ in a step, its LBL in a block",
         [&] {
             CSFCElemBase* s = Add(SFC_STEP, "S20");
             Net(s, Guarded("CJ 3"));
             CSFCElemBase* block = Add(SFC_LAD_BLOCK, "LAD0");
             Net(block, b.L("{LBL 3}"));
         },
         "E1120"},
        {"CJ in a block, its LBL only in a step",
         [&] {
             CSFCElemBase* block = Add(SFC_LAD_BLOCK, "LAD0");
             Net(block, Guarded("CJ 3"));
             CSFCElemBase* s = Add(SFC_STEP, "S20");
             Net(s, b.L("{LBL 3}"));
         },
         "E1121"},
        {"CJ and LBL in two blocks, numbers written apart",
         [&] {
             // K3 and 3 must count as the same label; compared as text, the jump would find no
             // target.
             Net(Add(SFC_LAD_BLOCK, "LAD0"), Guarded("CJ K3"));
             Net(Add(SFC_LAD_BLOCK, "LAD1"), b.L("{LBL 3}"));
         },
         ""},
        {"CJ into a loop",
         [&] {
             // The jump stands before FOR and its label between FOR and NEXT, so it would enter
             // the loop without running FOR.
             CSFCElemBase* block = Add(SFC_LAD_BLOCK, "LAD0");
             Net(block, Guarded("CJ 3"));
             Net(block, Guarded("FOR 2"));
             Net(block, b.L("{LBL 3}"));
             Net(block, T::S(b.L("X1"), b.L("(Y0)")));
             Net(block, b.L("{NEXT}"));
         },
         "E1089"},
        {"CJ out of a loop",
         [&] {
             CSFCElemBase* block = Add(SFC_LAD_BLOCK, "LAD0");
             Net(block, Guarded("FOR 2"));
             Net(block, Guarded("CJ 3"));
             Net(block, b.L("{NEXT}"));
             Net(block, b.L("{LBL 3}"));
         },
         ""},
        {"CJ back into a loop",
         [&] {
             // The same rule from the other side: the jump follows NEXT and goes backwards, so the
             // order of jump and label must not matter.
             CSFCElemBase* block = Add(SFC_LAD_BLOCK, "LAD0");
             Net(block, Guarded("FOR 2"));
             Net(block, b.L("{LBL 3}"));
             Net(block, b.L("{NEXT}"));
             Net(block, Guarded("CJ 3"));
         },
         "E1089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.Clear();
        m_nNextRow = 0;
        c.build();
        EXPECT_EQ(Check(), c.code);
    }
}

TEST_F(ModelChecksTest, WhatMayStandWhere)
{
    struct Case {
        const char* name;
        int owner;
        // each a network "X0 -> box", "alone:box" on the rail, or "coil:SET M0" after X0
        std::vector<std::string> boxes;
        const char* code;
    } cases[] = {
        {"MC in a step", SFC_STEP, {"MC 0", "alone:MCR 0"}, "E1075"},
        {"MC in a block", SFC_LAD_BLOCK, {"MC 0", "alone:MCR 0"}, ""},
        {"SET of a step in a step", SFC_STEP, {"SET S30"}, "E1075"},
        {"SET of a step in a block", SFC_LAD_BLOCK, {"SET S30"}, ""},
        {"SET of a relay in a step", SFC_STEP, {"SET M0"}, ""},
        {"cfend in a step, any case", SFC_STEP, {"cfend"}, "E1075"},
        {"TRANS in a block", SFC_LAD_BLOCK, {"TRANS"}, "E1077"},
        {"a box in a transition", SFC_TRANS, {"MOV D0 D1"}, "E1076"},
        {"an output alone on the rail first", SFC_STEP, {"alone:MOV D0 D1", "INC D0"}, ""},
        {"a box alone on the rail after contacts", SFC_STEP, {"INC D0", "alone:MOV D0 D1"}, "E1122"},
        {"a label alone on the rail after contacts", SFC_STEP, {"INC D0", "alone:LBL 1"}, ""},
        {"a SET coil of a step in a step", SFC_STEP, {"coil:SET S30"}, "E1075"},
        {"an OUT coil of a step in a step", SFC_STEP, {"coil:S30"}, "E1075"},
        {"a RST coil of a step in a block", SFC_LAD_BLOCK, {"coil:RST S30"}, ""},
        {"a SET coil in a transition", SFC_TRANS, {"coil:SET M0"}, "E1076"},
        {"the TRANS coil in a transition", SFC_TRANS, {"coil:TRANS"}, ""},
        {"the TRANS coil in a step", SFC_STEP, {"coil:TRANS"}, "E1075"},
        {"MCR without MC", SFC_LAD_BLOCK, {"alone:MCR 0"}, "E1001"},
        {"a loop left open", SFC_LAD_BLOCK, {"FOR 3"}, "E1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.Clear();
        m_nNextRow = 0;
        CSFCElemBase* e = Add(c.owner, c.owner == SFC_LAD_BLOCK ? "LAD0" : "S20");
        for (const std::string& box : c.boxes) {
            // The prefix is cut off by its length: "alone:MCR 0" becomes the box {MCR 0} with no
            // contact, "coil:SET M0" becomes X0 in series with (SET M0). Text without a prefix is
            // a box behind X0.
            if (box.rfind("alone:", 0) == 0) Net(e, b.L("{" + box.substr(6) + "}"));
            else if (box.rfind("coil:", 0) == 0) Net(e, T::S(b.L("X0"), b.L("(" + box.substr(5) + ")")));
            else Net(e, Guarded(box));
        }
        EXPECT_EQ(Check(), c.code);
    }
}

TEST_F(ModelChecksTest, OutputChecksAreForILSourcesOnly)
{
    CSFCElemBase* s = Add(SFC_STEP, "S20");
    // Two contacts and no output: only the IL source objects, while the same model passes as LD
    // and SFC.
    Net(s, T::S(b.L("X0"), b.L("X1")));
    EXPECT_EQ(Check(CONVERT_SRC_IL), "E1049");
    EXPECT_EQ(Check(CONVERT_SRC_LD), "");
    EXPECT_EQ(Check(CONVERT_SRC_SFC), "");

    // The step without an output would still raise E1049, so it has to go before the jump is
    // tested; s is dangling from here on.
    model.Clear();
    CSFCElemBase* jump = Add(SFC_JUMP, "S0");
    Net(jump, T::S(b.L("X0"), b.L("(Y0)")));
    EXPECT_EQ(Check(CONVERT_SRC_IL), "E1050");
}

TEST_F(ModelChecksTest, MessagesPointAtTheSourceTheyCameFrom)
{
    CSFCElemBase* s = Add(SFC_STEP, "S20");
    // Moved after it was added in row 0: the expected SFC row 5 shows that the message takes the
    // element's present coordinate.
    s->SetCoordinate(5, 2);
    b.NextRow(), b.NextRow();
    TreeNodePtr mc = b.L("{MC 0}"); // row 2, column 0
    mc->m_nRow = 11;                // the IL line of a tree read from IL
    s->GetInnerLDTreeList().push_back(TreePtr(new CTree(T::S(b.L("X0"), mc), s)));
    struct Case {
        int source;
        int posKind, ilLine, ldRow, sfcRow;
    } cases[] = {
        {CONVERT_SRC_IL, ERROR_POS_IL, 11, -1, -1},
        {CONVERT_SRC_LD, ERROR_POS_LD, -1, 2, -1},
        {CONVERT_SRC_SFC, ERROR_POS_LD_IN_SFC, -1, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Check(c.source), "E1075");
        structErrorMessage m;
        ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, m));
        EXPECT_EQ(m.nPosKind, c.posKind);
        EXPECT_EQ(m.nILLine, c.ilLine);
        EXPECT_EQ(m.nLDRow, c.ldRow);
        EXPECT_EQ(m.nSFCRow, c.sfcRow);
    }
}

// The checks write every network once; what they leave behind must not
// change the final IL: a series network still holds every operand, and the
// model gives the same IL however often it is written.
TEST_F(ModelChecksTest, AfterTheChecksTheModelIsWrittenWholeAndAlike)
{
    CSFCElemBase* s0 = Add(SFC_INIT_STEP, "S0");
    Net(s0, T::S(T::S(T::S(b.L("X0"), b.L("/X1")), T::P(b.L("X2"), b.L("X3"))), b.L("(Y0)")));
    Net(s0, T::S(b.L("X4"), T::P(T::S(b.L("X5"), b.L("(Y1)")), T::S(b.L("X6"), b.L("(Y2)")))));
    CSFCElemBase* t = Add(SFC_TRANS);
    Net(t, T::S(b.L("X7"), b.L("{TRANS}")));
    CSFCElemBase* jump = Add(SFC_JUMP, "S0");
    // Links are set in both directions. S0 leads through the transition to a jump back to S0,
    // which gives the closing LD X7, OUT S0.
    s0->AddTail(t), t->AddHead(s0), t->AddTail(jump), jump->AddHead(t);
    ASSERT_EQ(Check(CONVERT_SRC_SFC), "");
    // Marks as a careless pass would leave them.
    for (const auto& [key, e] : model.GetSFCMap()->Elements())
        for (const TreePtr& tree : e->GetInnerLDTreeList()) {
            // Walks the tree with a stack of its own, visiting each node once. Every node is
            // tested for a leftover mark and then marked, so an EmitIL that trusted old marks
            // would drop operands.
            std::vector<CTreeNode*> todo{tree->GetRoot().get()};
            while (!todo.empty()) {
                CTreeNode* n = todo.back();
                todo.pop_back();
                EXPECT_FALSE(n->IsEmitted()) << "the checks leave no emitted mark";
                n->SetEmitted();
                if (n->GetLeft()) todo.push_back(n->GetLeft().get());
                if (n->GetRight()) todo.push_back(n->GetRight().get());
            }
        }
    // In the first network the parallel pair X2, X3 becomes a block of its own, LD X2, OR X3,
    // joined by ANB. In the second, X4 feeds two branches, so its result is stored by MPS and
    // taken back by MPP for the last branch.
    const std::vector<std::string> expected{"STL S0", "LD X0",  "ANI X1", "LD X2",  "OR X3", "ANB",
                                            "OUT Y0", "LD X4",  "MPS",    "AND X5", "OUT Y1", "MPP",
                                            "AND X6", "OUT Y2", "LD X7",  "OUT S0", "RET"};
    // The first pass starts from the marks set above, the second from whatever the first left in
    // the trees; both must give the same lines.
    for (int pass = 0; pass < 2; ++pass) {
        CILData il;
        ASSERT_TRUE(converter.EmitIL(&model, &il, CONVERT_SRC_SFC));
        EXPECT_EQ(g_fConvertedLines(il), expected) << "pass " << pass;
    }
}

} // namespace
