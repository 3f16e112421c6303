// Putting elements into the diagram with the real verifier: parallel
// branches, insert and overwrite mode, the placement rules and their
// messages, and the lines that no ladder element shows.

#include "LadderTestSupport.h"

#include "model/StringTable.h"

namespace {

using CLadderInsertTest = CLadderFixture;

TEST_F(CLadderInsertTest, AnOrContactUnderAContactBecomesABranchJoinedOnBothSidesInOneStep)
{
    Load("[X0] [X1] (Y0)");
    ASSERT_TRUE(Type(1, 1, "OR X2"));
    EXPECT_EQ(Grid(), Canonical("[X0]| [X1]| (Y0)\n"
                                ".    [X2]"));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    // X2 lies parallel to X1: both run from one connector to the other.
    m_doc.GetData()->SetAllCommsConn();
    LDElemPtr x1 = m_doc.GetData()->GetElemAt(0, 1), x2 = m_doc.GetData()->GetElemAt(1, 1);
    EXPECT_EQ(x1->GetStartConn(), x2->GetStartConn());
    EXPECT_EQ(x1->GetEndConn(), x2->GetEndConn());
    EXPECT_EQ(m_doc.GetCaretRow(), 1);
    EXPECT_EQ(m_doc.GetCaretCol(), 1);
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] (Y0)"));
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(CLadderInsertTest, BranchLinesFollowTheElementAbove)
{
    struct Case {
        const char* grid;
        int col;
        const char* line;
        const char* expected;
    } cases[] = {
        // In the first column no line stands left of the branch: only the right one.
        {"[X0] (Y0)", 0, "OR X2", "[X0]| (Y0)\n[X2]"},
        {"[X0] [/X1] (Y0)", 1, "ORI X2", "[X0]| [/X1]| (Y0)\n. [/X2]"},
        // Under a coil an OR adds no lines.
        {"[X0] (Y0)", 1, "OR X2", "[X0] (Y0)\n. [X2]"},
    };
    for (const Case& c : cases) {
        Load(c.grid);
        ASSERT_TRUE(Type(1, c.col, c.line)) << c.line;
        EXPECT_EQ(Grid(), Canonical(c.expected)) << c.grid << " / " << c.line;
        m_doc.Undo();
        EXPECT_EQ(Grid(), Canonical(c.grid));
    }
    // A compare contact under a compare contact: the branch spans its three
    // cells (the notation shows no line on a wide element's right edge).
    Load("[X0] {?LD= D0 D1} (Y0)");
    ASSERT_TRUE(Type(1, 1, "OR= D2 D3"));
    EXPECT_TRUE(m_doc.HasVLine(0, 1));
    EXPECT_TRUE(m_doc.HasVLine(0, 4));
    m_doc.GetData()->SetAllCommsConn();
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 1)->GetEndConn(), m_doc.GetData()->GetElemAt(1, 1)->GetEndConn());
}

TEST_F(CLadderInsertTest, InsertModeShiftsTheCaretElementAndThoseRightOfIt)
{
    m_doc.SetOverwriteMode(false);
    Load("[X0] [X1] (Y0)");
    ASSERT_TRUE(Type(0, 1, "LD X5"));
    EXPECT_EQ(Grid(), Canonical("[X0] [X5] [X1] (Y0)"));
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] (Y0)"));
}

TEST_F(CLadderInsertTest, InsertModeRefusesToPushAnElementPastTheLastColumn)
{
    m_doc.SetOverwriteMode(false);
    Load("[X0] [X1]");
    LDElemPtr coil(CLDElement::CreateElem(LD_COIL));
    coil->SetText("Y0");
    coil->SetPosition(0, CLDData::nMaxCol);
    m_doc.GetData()->PutElem(coil);
    const std::string before = Grid();
    EXPECT_FALSE(Type(0, 1, "LD X5"));
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(63090)});
    EXPECT_EQ(Grid(), before);
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(CLadderInsertTest, InsertModeKeepsABranchJoinedThroughNewHorizontalLines)
{
    m_doc.SetOverwriteMode(false);
    // X2 ends where X1 starts (the line on the left edge of X1's cell).
    Load("[X0]| [X1] (Y0)\n"
         "[X2]");
    ASSERT_TRUE(Type(0, 1, "LD X5"));
    EXPECT_EQ(Grid(), Canonical("[X0]| [X5] [X1] (Y0)\n"
                                "[X2]"));
    m_doc.MoveCaretTo(0, 0);
    ASSERT_TRUE(Type(0, 0, "LD X6"));
    // Everything right of the caret moves, the junction with it; X2 on the
    // row below reaches the moved junction by a new wire.
    EXPECT_EQ(Grid(), Canonical("[X6] [X0]| [X5] [X1] (Y0)\n"
                                "[X2] ---"));
    m_doc.GetData()->SetAllCommsConn();
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 1)->GetEndConn(), m_doc.GetData()->GetElemAt(1, 1)->GetEndConn());
    m_doc.Undo();
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0]| [X1] (Y0)\n"
                                "[X2]"));
}

TEST_F(CLadderInsertTest, ACoilLeftOfAContactIsRefusedInInsertModeAndReplacesItInOverwriteMode)
{
    Load("[X0] [X1]");
    m_doc.SetOverwriteMode(false);
    EXPECT_FALSE(Type(0, 1, "OUT Y0"));
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(62212)});
    EXPECT_EQ(Grid(), Canonical("[X0] [X1]"));
    m_doc.SetOverwriteMode(true);
    ASSERT_TRUE(Type(0, 1, "OUT Y0"));
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)"));
    // Nothing may follow an output.
    EXPECT_FALSE(Type(0, 2, "LD X3"));
    EXPECT_EQ(LastMessage(), g_fLoadString(63091));
}

TEST_F(CLadderInsertTest, ASecondTransIsRefusedAndOneTypedOverTheFirstIsAccepted)
{
    CFakeLadderOwner owner;
    CLDData data;
    CLadderDoc trans;
    trans.SetInnerLadder(&data, CLadderDoc::KIND_TRANSITION, &owner);
    ASSERT_TRUE(Type(0, 1, "TRANS S20", trans));
    EXPECT_EQ(trans.GetData()->GetElemAt(0, 1)->GetInstructionName(), "TRANS");
    EXPECT_TRUE(trans.GetData()->GetElemAt(0, 1)->IsTrans());
    EXPECT_FALSE(Type(1, 1, "TRANS S20", trans));
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(62756)});
    ASSERT_TRUE(Type(0, 1, "TRANS S20", trans));
    EXPECT_EQ(trans.GetData()->GetElemMap().size(), 1u);
    // TRANS belongs to a transition's condition alone.
    EXPECT_FALSE(Type(0, 1, "TRANS S20"));
}

TEST_F(CLadderInsertTest, ABoxWhoseLastCellWouldPassTheLastColumnIsRefused)
{
    const int c = CLDData::nMaxCol - 1;
    EXPECT_FALSE(Type(0, c, "MOV D0 D1"));
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(63090)});
    EXPECT_TRUE(m_doc.GetData()->IsEmpty());
    ASSERT_TRUE(Type(0, c - 1, "MOV D0 D1"));
    EXPECT_EQ(m_doc.GetElemByCoor(0, CLDData::nMaxCol)->GetWidth(), 3);
}

TEST_F(CLadderInsertTest, ALineThatNoLadderElementShowsIsRefusedAndNothingIsRecorded)
{
    Load("[X0] (Y0)");
    m_doc.MoveCaretTo(1, 0);
    EXPECT_FALSE(m_doc.InsertElement(Verify("MPS"), nullptr, false, false));
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)"));
}

TEST_F(CLadderInsertTest, CoilsKeepTheirInstructionAndBoxesTheirOperands)
{
    ASSERT_TRUE(Type(0, 0, "LD X0"));
    ASSERT_TRUE(Type(0, 1, "SET Y3"));
    ASSERT_TRUE(Type(1, 0, "LDI M4"));
    ASSERT_TRUE(Type(1, 1, "ADD D0 D1 D2"));
    const CLDData& data = *m_doc.GetData();
    EXPECT_EQ(data.GetElemAt(0, 1)->GetWholeInstruction(), "SET Y3");
    EXPECT_EQ(data.GetElemAt(0, 1)->GetParamList(), std::vector<std::string>{"Y3"});
    EXPECT_EQ(data.GetElemAt(1, 0)->GetWholeInstruction(), "LDI M4");
    EXPECT_EQ(data.GetElemAt(1, 1)->GetWidth(), 4);
    EXPECT_EQ(data.GetElemAt(1, 1)->GetWholeInstruction(), "ADD D0 D1 D2");
}

TEST_F(CLadderInsertTest, VerticalLinesAreRefusedWhereTheyWouldEndInsideAWideElement)
{
    Load("[X0] [X1] [X2]\n"
         "[X3] {MOV D0 D1}");
    m_doc.MoveCaretTo(0, 2);
    EXPECT_FALSE(m_doc.InsertVLine(nullptr, false));
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(63089)});
    m_doc.MoveCaretTo(0, 1);
    ASSERT_TRUE(m_doc.InsertVLine(nullptr, false));
    EXPECT_TRUE(m_doc.HasVLine(0, 1));
    // One already there, or the first column: nothing is added, nothing recorded.
    EXPECT_TRUE(m_doc.InsertVLine(nullptr, false));
    m_doc.MoveCaretTo(0, 0);
    EXPECT_TRUE(m_doc.InsertVLine(nullptr, false));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    EXPECT_TRUE(m_doc.DeleteVLine(0, 1));
    EXPECT_FALSE(m_doc.DeleteVLine(0, 1));
    EXPECT_FALSE(m_doc.HasVLine(0, 1));
}

} // namespace
