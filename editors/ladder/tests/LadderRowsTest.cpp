// Rows, block comments, deleting a rectangle, replacing and toggling elements.

#include "LadderTestSupport.h"

#include "model/StringTable.h"

#include <limits>

namespace {

using CLadderRowsTest = CLadderFixture;

// A vertical line piece at (r, c) runs down the left edge of column c from row r to row r + 1.
// Deleting row 1 therefore concerns two pieces: the one at row 0 survives only if the one at row 1
// carries it on to the next row.
TEST_F(CLadderRowsTest, DeletingARowKeepsTheLinesThatRunThroughItAndRemovesThoseEndingInIt)
{
    struct Case {
        const char* grid;
        const char* expected;
    } cases[] = {
        // The line runs from row 0 through row 1 to row 2: it stays joined.
        {"[X0] [X1]| (Y0)\n[X2] [X3]|\n[X4] [X5]", "[X0] [X1]| (Y0)\n[X4] [X5]"},
        // The line ends in row 1: it goes.
        {"[X0] [X1]| (Y0)\n[X2] [X3]\n[X4] [X5]", "[X0] [X1] (Y0)\n[X4] [X5]"},
        // A line leaving the deleted row alone goes with it.
        {"[X0] [X1] (Y0)\n[X2]| [X3]\n[X4] [X5]", "[X0] [X1] (Y0)\n[X4] [X5]"},
    };
    for (const Case& c : cases) {
        // Load writes straight into the document's data and records no undo step, so the single
        // Undo below takes back just the DeleteRow.
        Load(c.grid);
        ASSERT_TRUE(m_doc.DeleteRow(1)) << c.grid;
        EXPECT_EQ(Grid(), Canonical(c.expected)) << c.grid;
        // Only the first case still has a line here. X5 has moved up under X1, and equal end
        // connectors show that the two are really joined, not merely drawn with a line between
        // them.
        if (m_doc.HasVLine(0, 2)) {
            m_doc.GetData()->SetAllCommsConn();
            EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 1)->GetEndConn(), m_doc.GetData()->GetElemAt(1, 1)->GetEndConn());
        }
        m_doc.Undo();
        EXPECT_EQ(Grid(), Canonical(c.grid)) << c.grid;
    }
}

TEST_F(CLadderRowsTest, InsertingARowUnderALineExtendsTheLine)
{
    Load("[X0]| [X1] (Y0)\n"
         "[X2]");
    // X2 moves from row 1 to row 2, so the piece at (0, 1) alone would stop in the new empty row.
    // A second piece at (1, 1) closes the gap, within the same undo step.
    ASSERT_TRUE(m_doc.InsertRow(1));
    EXPECT_EQ(Grid(), Canonical("[X0]| [X1] (Y0)\n"
                                ".|\n"
                                "[X2]"));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0]| [X1] (Y0)\n"
                                "[X2]"));
}

TEST_F(CLadderRowsTest, RowsBelowTheLastElementRowAreNeitherInsertedNorDeleted)
{
    Load("[X0] (Y0)\n"
         "[X1]");
    // The last element row is 1, so 2 is the first row refused, while InsertRow(1) below still
    // succeeds. Refused calls must leave the history empty.
    EXPECT_FALSE(m_doc.InsertRow(2));
    EXPECT_FALSE(m_doc.DeleteRow(5));
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_TRUE(m_doc.InsertRow(1));
}

TEST_F(CLadderRowsTest, DeletingARectangleKeepsTheLinesOfItsLastRowAndAnEmptyOneRecordsNothing)
{
    Load("[X0] [X1]| [X2] (Y0)\n"
         "[X3] [X4]| [X5]\n"
         "[X6] [X7]\n"
         "#note");
    // The arguments are first row, last row, first column, last column, with both ends included:
    // X1, X2, X4 and X5 go.
    m_doc.DeleteRange(0, 1, 1, 2, nullptr);
    // The line from row 0 to row 1 goes; the one leaving row 1 downwards stays.
    EXPECT_EQ(Grid(), Canonical("[X0] . . (Y0)\n"
                                "[X3] .| . \n"
                                "[X6] [X7]\n"
                                "#note"));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    // The piece left at (1, 2) does not count as content of the rectangle, so this second pass
    // finds nothing to delete.
    m_doc.DeleteRange(0, 1, 1, 2, nullptr);
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    // This clears the comment's row and is the second recorded step, which is why two Undo calls
    // answer three DeleteRange calls.
    m_doc.DeleteRange(3, 3, 0, 5, nullptr);
    EXPECT_FALSE(m_doc.RowHasElement(3));
    m_doc.Undo();
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1]| [X2] (Y0)\n"
                                "[X3] [X4]| [X5]\n"
                                "[X6] [X7]\n"
                                "#note"));
}

TEST_F(CLadderRowsTest, ARectangleReachingPastTheDiagramDeletesWhatLiesInside)
{
    Load("[X0] [X1]| (Y0)\n"
         "[X2] [X3]");
    // The bounds must be cut to the diagram before any arithmetic on them, since adding 1 to the
    // largest int overflows. The line at (0, 2) stays because it starts in row 0, above the
    // rectangle.
    m_doc.DeleteRange(1, std::numeric_limits<int>::max(), -5, 1000, nullptr);
    EXPECT_EQ(Grid(), Canonical("[X0] [X1]| (Y0)"));
    // The same check at the other end of the int range. X0, X1 and Y0 go, so the element map is
    // empty although a line remains.
    m_doc.DeleteRange(std::numeric_limits<int>::min(), 0, 0, 1000, nullptr);
    EXPECT_TRUE(m_doc.GetData()->GetElemMap().empty());
    EXPECT_TRUE(m_doc.HasVLine(0, 2));  // it leads out of the rectangle's last row
    // With the caret in row -1 both inserts must fail without touching the history, which keeps
    // its two deletions.
    m_doc.MoveCaretTo(-1, 3);
    EXPECT_FALSE(m_doc.InsertElement(Verify("LD X0"), nullptr, false, false));
    EXPECT_FALSE(m_doc.InsertVLine(nullptr, false));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 2u);
}

TEST_F(CLadderRowsTest, ABlockCommentClearsItsRowInTheSameStep)
{
    Load("[X0]| [X1] (Y0)\n"
         "[X2] [X3]");
    m_doc.MoveCaretTo(1, 1);
    structCheckResult text;
    text.strName = "pump start";
    text.nElemType = LD_BLOCK_COMMENT;
    text.nScope = 3;
    // The caret stands in column 1, but the comment takes the whole row and starts in the first
    // column. X2, X3 and the line coming down from row 0 are removed in the same undo step.
    ASSERT_TRUE(m_doc.InsertBlockComment(text, nullptr, false));
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] (Y0)\n"
                                "#pump start"));
    EXPECT_EQ(m_doc.GetCaretCol(), CLDData::nMinCol);
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    // Its text is changed in place.
    text.strName = "pump stop";
    // ModifyElement works at the caret, which the insertion has left on the comment's own cell.
    // The new text is a second undo step.
    ASSERT_TRUE(m_doc.ModifyElement(text));
    EXPECT_EQ(m_doc.GetData()->GetElemAt(1, 0)->GetText(), "pump stop");
    m_doc.Undo();
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0]| [X1] (Y0)\n"
                                "[X2] [X3]"));
}

// Contacts may replace contacts, and a box may replace a coil. Crossing between a contact and an
// output gives 62809, between a plain contact and a compare contact 62810.
TEST_F(CLadderRowsTest, ReplacingAnElementChecksItsKind)
{
    struct Case {
        const char* line;
        int oldKind;
        unsigned message;  // 0: accepted
    } cases[] = {
        {"OUT Y0", LD_CONTACT_NO, 62809},
        {"LD= D0 D1", LD_CONTACT_NO, 62810},
        {"MOV D0 D1", LD_COIL, 0},
        {"LD X0", LD_COMPARE, 62810},
        {"LD X0", LD_BOX, 62809},
        {"LDI X0", LD_CONTACT_NO, 0},
    };
    for (const Case& c : cases) {
        // Without this, messages from earlier rows of the table would pile up and the comparison
        // with a single text would fail.
        m_host.prompter.Clear();
        const bool accepted = m_doc.CheckModifyKinds(Verify(c.line), c.oldKind);
        EXPECT_EQ(accepted, c.message == 0) << c.line;
        if (c.message) {
            EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(c.message)}) << c.line;
        }
    }
    structCheckResult comment;
    comment.nElemType = LD_BLOCK_COMMENT;
    EXPECT_FALSE(m_doc.CheckModifyKinds(comment, LD_CONTACT_NO));
}

TEST_F(CLadderRowsTest, ModifyReplacesTheElementAtTheCaretAndNothingWhereThereIsNone)
{
    Load("[X0] (Y0)");
    m_doc.MoveCaretTo(0, 1);
    ASSERT_TRUE(m_doc.ModifyElement(Verify("MOV D0 D1")));
    EXPECT_EQ(Grid(), Canonical("[X0] {MOV D0 D1}"));
    m_doc.MoveCaretTo(2, 3);
    // The cell at (2, 3) is empty. The call still reports success, but it inserts nothing and adds
    // no undo step.
    EXPECT_TRUE(m_doc.ModifyElement(Verify("LD X1")));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
}

TEST_F(CLadderRowsTest, TogglingAContactKeepsItsOperandAndAnOutputStaysAsItIs)
{
    Load("[/X3]| [X1] (Y0)\n"
         "[X2]");
    m_doc.ToggleContact(0, 0);
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 0)->GetWholeInstruction(), "LD X3");
    // The junction on the next cell's edge is untouched.
    EXPECT_TRUE(m_doc.HasVLine(0, 1));
    m_doc.ToggleContact(0, 0);
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 0)->GetType(), LD_CONTACT_NC);
    // A coil has no opposite contact form, so this call changes nothing. The count of 2 below
    // comes from the two toggles of X3, which are not merged although they cancel out.
    m_doc.ToggleContact(0, 2);
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 2)->GetWholeInstruction(), "OUT Y0");
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 2u);
}

} // namespace
