// The undo history of a table: cell edits, deleted rows, the cap.
#include "tables/grid/tests/TestTable.h"

#include <gtest/gtest.h>

namespace {

void edit(CTestTable& table, int row, int col, const std::string& text)
{
    table.Grid().SetCurrent(row, col);
    table.OnBeforeEdit(row, col);
    table.OnAfterEdit(row, col, text);
}

TEST(TableUndo, EditUndoRedoChecksTheCellEachTime)
{
    CTestTable table(2);
    int documentMarks = 0;
    table.m_fnDocumentModified = [&] { ++documentMarks; };
    edit(table, 1, 1, "D0");
    EXPECT_EQ(table.nModified, 1);
    EXPECT_EQ(documentMarks, 1);
    table.checkedCells.clear();
    table.OnEditUndo();
    EXPECT_EQ(table.Grid().Text(1, 1), "");
    table.OnEditRedo();
    EXPECT_EQ(table.Grid().Text(1, 1), "D0");
    EXPECT_EQ(table.checkedCells, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(documentMarks, 3);
    // An edit that leaves the text as it was records nothing.
    edit(table, 1, 1, "D0");
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 1u);
}

TEST(TableUndo, ANewEditAfterUndoEmptiesTheRedoList)
{
    CTestTable table(2);
    edit(table, 1, 1, "D0");
    edit(table, 1, 2, "n");
    table.OnEditUndo();
    EXPECT_TRUE(table.UndoHistory().CanRedo());
    EXPECT_TRUE(table.IsCommandEnabled(k_nCmdEditRedo));
    edit(table, 2, 1, "D1");
    EXPECT_FALSE(table.UndoHistory().CanRedo());
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdEditRedo));
    table.SetEditorOpen(true);
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdEditUndo));
}

TEST(TableUndo, The1001stCommandDropsTheOldest)
{
    CTestTable table(1);
    for (int i = 0; i <= 1000; ++i) edit(table, 1, 1, "D" + std::to_string(i));
    ASSERT_EQ(table.UndoHistory().GetUndoCount(), 1000u);
    for (int i = 0; i < 1000; ++i) table.OnEditUndo();
    // The first edit ("" -> "D0") is gone: undo stops at D0.
    EXPECT_EQ(table.Grid().Text(1, 1), "D0");
    EXPECT_FALSE(table.UndoHistory().CanUndo());
    table.OnEditUndo();
    EXPECT_EQ(table.Grid().Text(1, 1), "D0");
}

TEST(TableUndo, DeletedRowsComeBackInOrderWithTheirTexts)
{
    CTestTable table(5);
    table.FillColumn(1, {"D1", "D2", "D3", "D4", "D5"});
    table.FillColumn(3, {"c1", "c2", "c3", "c4", "c5"});
    table.DeleteRows(2, 4);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D1", "D5"}));
    table.insertedRows.clear();
    table.deletedRows.clear();
    table.OnEditUndo();
    EXPECT_EQ(table.insertedRows, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D1", "D2", "D3", "D4", "D5"}));
    EXPECT_EQ(table.Column(3), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(table.Grid().Text(4, 0), " 4 ");
    // The re-inserted rows were not recorded as commands of their own.
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 0u);
    table.OnEditRedo();
    EXPECT_EQ(table.deletedRows, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D1", "D5"}));
}

TEST(TableUndo, ClearSelectionIsOneCommandOverTheEditableCells)
{
    CTestTable table(2);
    table.FillColumn(1, {"D1", "D2"});
    table.FillColumn(2, {"a", "b"});
    table.Grid().SetText(1, 4, "3");
    table.Grid().Select(1, 1, 2, 4);
    table.OnEditClear();
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(table.Grid().Text(1, 4), "3");
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 1u);
    table.OnEditUndo();
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"a", "b"}));
    // With nothing to clear, Delete records nothing.
    table.Grid().Select(1, 3, 2, 3);
    table.OnEditClear();
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 0u);
}

} // namespace
