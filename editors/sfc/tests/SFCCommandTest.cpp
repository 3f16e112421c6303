// The chart commands: rows opened and removed with their undo, replacement.

#include "SFCTestSupport.h"

namespace {

using CSFCCommandTest = CSFCFixture;

// Layout() prints elements as row,col:text, so the transition, which has no address, shows as a
// bare "5,2:". Inserting at row 3 moves rows 3, 4 and 5 down by one and leaves row 0 alone.
TEST_F(CSFCCommandTest, OpeningARowMovesTheRowsBelowAndUndoMovesThemBack)
{
    Put(SFC_INIT_STEP, 0, 0, "S0");
    Put(SFC_STEP, 3, 0, "S23");
    Put(SFC_TRANS, 4, 2);
    Put(SFC_STEP, 5, 1, "S25");
    const std::string before = Layout();
    ASSERT_TRUE(m_doc.InsertRow(3));
    EXPECT_EQ(Layout(), "0,0:S0 4,0:S23 5,2: 6,1:S25 ");
    m_doc.Undo();
    EXPECT_EQ(Layout(), before);
    m_doc.Redo();
    EXPECT_EQ(Layout(), "0,0:S0 4,0:S23 5,2: 6,1:S25 ");
}

TEST_F(CSFCCommandTest, RemovingARowKeepsItsElementsForUndo)
{
    Put(SFC_INIT_STEP, 0, 0, "S0");
    SFCElemPtr a = Put(SFC_STEP, 3, 0, "S23");
    SFCElemPtr b = Put(SFC_STEP, 3, 4, "S24");
    Put(SFC_STEP, 5, 1, "S25");
    const std::string before = Layout();
    ASSERT_TRUE(m_doc.DeleteRow(3));
    EXPECT_EQ(Layout(), "0,0:S0 4,1:S25 ");
    m_doc.Undo();
    EXPECT_EQ(Layout(), before);
    // Pointers are compared because undo has to bring back the removed objects themselves; equal
    // copies would pass the layout check above.
    EXPECT_EQ(At(3, 0).Get(), a.Get());
    EXPECT_EQ(At(3, 4).Get(), b.Get());
    // Redo after undo gives what one execute gave.
    m_doc.Redo();
    EXPECT_EQ(Layout(), "0,0:S0 4,1:S25 ");
    // S25 now sits in row 4, so row 5 lies below the last element and there is nothing to delete.
    EXPECT_FALSE(m_doc.DeleteRow(5));
}

TEST_F(CSFCCommandTest, ModifyReplacesInPlaceAndClearPutsTheSameObjectsBack)
{
    SFCElemPtr old = Put(SFC_STEP, 1, 1, "S20");
    SFCElemPtr copy(old->Clone());
    copy->SetSoftAddr("S21");
    ASSERT_TRUE(m_doc.ModifyElement(old, copy));
    EXPECT_EQ(At(1, 1).Get(), copy.Get());
    m_doc.Undo();
    EXPECT_EQ(At(1, 1).Get(), old.Get());

    CSFCElemList list;
    list.AddTail(old);
    ASSERT_TRUE(m_doc.ClearElements(&list));
    // The element leaves the map, but the command has to keep it alive so that undo can put that
    // same object back.
    EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), 0);
    m_doc.Undo();
    EXPECT_EQ(At(1, 1).Get(), old.Get());
}

} // namespace
