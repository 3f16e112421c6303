// The ladder undo commands over a real document: moves take their lines
// along, a line in an empty cell becomes the line of the element put there,
// rows come back at their old keys.

#include "LadderTestSupport.h"

#include <map>

namespace {

using CLadderCommandTest = CLadderFixture;

// Every element and line of the diagram by key, with the key each one holds.
std::map<std::string, long> KeysOf(const CLDData& data)
{
    // Type, text and key together form the map's string, so equal elements in different cells stay
    // apart. Two snapshots compare equal only when the same elements and lines stand at the same
    // keys. On the way, each map key is checked against the one the element itself reports.
    std::map<std::string, long> keys;
    for (const auto& [key, e] : data.GetElemMap()) {
        EXPECT_EQ(key, e->GetMapKey());
        keys[std::to_string(e->GetType()) + ":" + e->GetText() + "@" + std::to_string(key)] = key;
    }
    // Vertical lines live in a map of their own and would be missed by the loop above.
    for (const auto& [key, e] : data.GetVLineMap()) {
        EXPECT_EQ(key, e->GetMapKey());
        keys["line@" + std::to_string(key)] = key;
    }
    return keys;
}

TEST_F(CLadderCommandTest, MovingAnElementThatCarriesALineMovesTheLineAndUndoBringsBothBack)
{
    // X1 carries the line on its left edge (the "|" after X0).
    Load("[X0]| [X1] . (Y0)\n"
         "[X2]");
    const std::string before = Grid();
    ASSERT_TRUE(m_doc.HasVLine(0, 1));
    // The offsets are columns first, then rows: 1, 0 takes X1 from column 1 to column 2 of the
    // same row.
    auto* move = new CLadderMoveCommand(&m_doc, 1, 0);
    move->AddElement(m_doc.GetData()->GetElemAt(0, 1));
    // Record also carries the command out, so the grid has already changed when it returns.
    ASSERT_TRUE(m_doc.Record(move));
    EXPECT_EQ(Grid(), Canonical("[X0] .| [X1] (Y0)\n"
                                "[X2]"));
    EXPECT_FALSE(m_doc.HasVLine(0, 1));
    EXPECT_TRUE(m_doc.HasVLine(0, 2));
    m_doc.Undo();
    EXPECT_EQ(Grid(), before);
    m_doc.Redo();
    EXPECT_TRUE(m_doc.HasVLine(0, 2));
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 2)->GetText(), "X1");
}

TEST_F(CLadderCommandTest, MovedElementsMayTakeCellsThatOtherMovedElementsLeave)
{
    Load("[X0] [X1] [X2] (Y0)");
    auto* move = new CLadderMoveCommand(&m_doc, 1, 0);
    // Columns 1 to 3 each move one to the right. X1 enters the cell of X2 and X2 that of the coil,
    // so a target cell counts as free when its holder moves too.
    for (int c = 1; c <= 3; ++c) move->AddElement(m_doc.GetData()->GetElemAt(0, c));
    ASSERT_TRUE(m_doc.Record(move));
    EXPECT_EQ(Grid(), Canonical("[X0] . [X1] [X2] (Y0)"));
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] [X2] (Y0)"));
}

TEST_F(CLadderCommandTest, AnElementAddedWhereALineStandsAloneCarriesThatLine)
{
    Load("[X0]| . (Y0)\n"
         "[X1]");
    // GetElemAt finds nothing in a cell that holds just a line, while GetCellElem returns the line
    // itself.
    ASSERT_FALSE(m_doc.GetData()->GetElemAt(0, 1));
    EXPECT_EQ(m_doc.GetCellElem(0, 1)->GetType(), LD_VLINE);
    LDElemPtr contact(CLDElement::CreateElem(LD_CONTACT_NO));
    contact->SetText("X5");
    contact->SetPosition(0, 1);
    auto* add = new CLadderElemCommand(true, &m_doc);
    add->AddElement(contact);
    ASSERT_TRUE(m_doc.Record(add));
    // The pointers are compared, so the cell must now yield the very contact that was added and no
    // longer the bare line.
    EXPECT_EQ(m_doc.GetCellElem(0, 1), contact);
    EXPECT_TRUE(m_doc.HasVLine(0, 1));
    // The element now carries it: moving the element moves the line.
    auto* move = new CLadderMoveCommand(&m_doc, 0, 2);
    move->AddElement(contact);
    ASSERT_TRUE(m_doc.Record(move));
    EXPECT_FALSE(m_doc.HasVLine(0, 1));
    EXPECT_TRUE(m_doc.HasVLine(2, 1));
    // The first undo takes the move back, the second the adding, after which the line stands alone
    // again.
    m_doc.Undo();
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0]| . (Y0)\n"
                                "[X1]"));
}

TEST_F(CLadderCommandTest, InsertingARowAndUndoingItLeavesEveryElementAtItsOldKey)
{
    // The rows include lines, a comment and a wide box, because all of them change keys when a row
    // is inserted above them.
    Load("[X0]| [X1] (Y0)\n"
         "[X2]  [X3]| .\n"
         "#a comment\n"
         "[X4] [X5] {MOV D0 D1}");
    const auto before = KeysOf(*m_doc.GetData());
    // The new row goes in before row 1: X0 stays in row 0, X2 moves from row 1 to row 2.
    ASSERT_TRUE(m_doc.Record(new CLadderLineCommand(&m_doc, true, 1)));
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 0)->GetText(), "X0");
    EXPECT_EQ(m_doc.GetData()->GetElemAt(2, 0)->GetText(), "X2");
    EXPECT_FALSE(m_doc.RowHasElement(1));
    m_doc.Undo();
    EXPECT_EQ(KeysOf(*m_doc.GetData()), before);
    // A second round shows that redo leaves the command able to restore the same keys again.
    m_doc.Redo();
    m_doc.Undo();
    EXPECT_EQ(KeysOf(*m_doc.GetData()), before);
}

TEST_F(CLadderCommandTest, ARemovedElementLivesOnInTheCommandAndComesBackUnchanged)
{
    Load("[X0] {MOV D0 D1} (Y0)");
    LDElemPtr box = m_doc.GetData()->GetElemAt(0, 1);
    box->SetComment("kept");
    auto* remove = new CLadderElemCommand(false, &m_doc);
    remove->AddElement(box);
    remove->AddElement(LDElemPtr());  // skipped
    ASSERT_EQ(remove->GetElements().size(), 1u);
    // The flag is cleared first, so finding it set afterwards proves that the removal did it.
    m_doc.SetWatchListChanged(false);
    ASSERT_TRUE(m_doc.Record(remove));
    EXPECT_TRUE(m_doc.m_bWatchListChanged);
    // The box starts in column 1 and is three wide, so column 2 lies inside it; GetElemByCoor
    // finds an element by any cell it covers.
    EXPECT_FALSE(m_doc.GetElemByCoor(0, 2));
    m_doc.Undo();
    // Undo must return the same object and not a copy, which is why the comment set on it earlier
    // is still there.
    EXPECT_EQ(m_doc.GetElemByCoor(0, 2), box);
    EXPECT_EQ(box->GetComment(), "kept");
    EXPECT_EQ(box->GetWidth(), 3);
}

TEST_F(CLadderCommandTest, CommandsOnCellsThatNoLongerHoldWhatTheyExpectDoNothing)
{
    Load("[X0] (Y0)");
    auto* lines = new CLadderVLineCommand(false, &m_doc);
    lines->AddCoord(0, 1);  // no line there
    auto* remove = new CLadderElemCommand(false, &m_doc);
    LDElemPtr ghost(CLDElement::CreateElem(LD_CONTACT_NO));
    // The ghost was never added to the diagram and claims an empty cell, so its removal finds
    // nothing to take.
    ghost->SetPosition(0, 5);
    remove->AddElement(ghost);
    auto* both = new UNDO::MultiCommand();
    both->Add(lines);
    both->Add(remove);
    // Recording succeeds even though neither part changes anything.
    ASSERT_TRUE(m_doc.Record(both));
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)"));
}

TEST_F(CLadderCommandTest, AModifiedTextComesBackOnUndo)
{
    Load("#first text");
    LDElemPtr comment = m_doc.GetData()->GetElemAt(0, 0);
    // The command takes the old text as well as the new one, and undo puts the old one back.
    ASSERT_TRUE(m_doc.Record(new CLadderModifyCommand(&m_doc, comment, "first text", "second")));
    EXPECT_EQ(comment->GetText(), "second");
    // A changed text may name other operands, so the address list gathered for the old one must be
    // marked stale.
    EXPECT_TRUE(comment->IsAddrListStale());
    m_doc.Undo();
    EXPECT_EQ(comment->GetText(), "first text");
}

} // namespace
