// Copy, cut and the paste rule over the table's clipboard format, and the
// plain text of spreadsheets.
#include "tables/grid/GridClipCodec.h"
#include "tables/grid/tests/TestTable.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void putCells(CTestTable& table, const CGridCellList& cells)
{
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode(cells, bytes));
    table.clipboard.data = {{table.GetClipFormat(), bytes}};
}

TEST(TablePaste, CopyWritesTheCopyableCellsInSelectionOrder)
{
    CTestTable table(3);
    table.FillColumn(1, {"D0", "D1", "D2"});
    table.FillColumn(2, {"a", "b", "c"});
    table.Grid().Select(1, 1, 2, 4);
    table.OnEditCopy();
    CGridCellList cells;
    ASSERT_TRUE(CGridClipCodec::Decode(table.clipboard.data.at(table.GetClipFormat()), cells));
    EXPECT_EQ(cells, (CGridCellList{{1, 1, "D0", ""}, {2, 1, "a", ""}, {3, 1, "", ""},
                                    {1, 2, "D1", ""}, {2, 2, "b", ""}, {3, 2, "", ""}}));
    EXPECT_EQ(table.clipboard.nOpen, 0);
    // A selection from row 0 or column 0 leaves the clipboard as it was.
    table.clipboard.SetText("keep");
    table.Grid().Select(0, 1, 2, 2);
    table.OnEditCopy();
    EXPECT_TRUE(table.clipboard.bHasText);
}

TEST(TablePaste, ThreeRowsAtTheLastRowAppendTwoAndOneUndoRemovesThem)
{
    CTestTable table(4);
    table.FillColumn(1, {"D0", "D1", "D2", "old"});
    table.Grid().Select(1, 1, 3, 1);
    table.OnEditCopy();
    table.Grid().SetCurrent(4, 1);
    EXPECT_EQ(table.PasteFromClipboard(), PASTE_DONE);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D0", "D1", "D2", "D0", "D1", "D2"}));
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 1u);
    EXPECT_TRUE(table.m_bRecording);
    table.OnEditUndo();
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D0", "D1", "D2", "old"}));
    table.OnEditRedo();
    EXPECT_EQ(table.Grid().Rows(), 7);
    EXPECT_EQ(table.Grid().Text(6, 1), "D2");
}

TEST(TablePaste, AnotherColumnIsRefused)
{
    CTestTable table(2);
    putCells(table, {{1, 1, "D0", ""}});
    table.Grid().SetCurrent(1, 2);
    EXPECT_EQ(table.PasteFromClipboard(), PASTE_REFUSED);
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"同列才可以粘贴，操作取消"});
    EXPECT_FALSE(table.UndoHistory().CanUndo());
}

TEST(TablePaste, CellsOutsideTheGridOrInTheCheckColumnAreSkipped)
{
    CTestTable table(3);
    putCells(table, {{1, 1, "D0", ""},
                     {4, 1, "bits", ""},           // the check column
                     {9, 1, "far", ""},            // past the last column
                     {-3, 2, "neg", ""},
                     {2, 0, "title", ""},          // row 0
                     {2, 2000000000, "huge", ""},  // would append two thousand million rows
                     {2, 2, "n", ""}});
    table.Grid().SetCurrent(2, 1);
    EXPECT_EQ(table.PasteFromClipboard(), PASTE_DONE);
    EXPECT_EQ(table.Grid().Rows(), 4);  // row 2 + offset 1 = 3: no row appended
    EXPECT_EQ(table.Grid().Text(2, 1), "D0");
    EXPECT_EQ(table.Grid().Text(3, 2), "n");
    EXPECT_EQ(table.Grid().Text(2, 4), "");
    EXPECT_EQ(table.Grid().Text(0, 2), "名称");
    ASSERT_EQ(table.UndoHistory().GetUndoCount(), 1u);
}

TEST(TablePaste, RowsAtTheEndsOfTheIntRangeChangeNothing)
{
    CTestTable table(3);
    putCells(table, {{1, INT32_MIN, "x", ""}, {1, 1, "y", ""}, {1, INT32_MAX, "z", ""}});
    table.Grid().SetCurrent(2, 1);
    EXPECT_EQ(table.PasteFromClipboard(), PASTE_NOTHING);
    EXPECT_EQ(table.Grid().Rows(), 4);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"", "", ""}));
}

TEST(TablePaste, ADamagedStreamPastesTheCellsBeforeTheDamage)
{
    CTestTable table(3);
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode({{1, 1, "D0", ""}, {1, 2, "D1", ""}}, bytes));
    bytes.resize(bytes.size() - 1);
    table.clipboard.data = {{table.GetClipFormat(), bytes}};
    table.Grid().SetCurrent(1, 1);
    EXPECT_EQ(table.PasteFromClipboard(), PASTE_DONE);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D0", "", ""}));
}

TEST(TablePaste, PlainTextIsHandedBackAndPastedLineByLine)
{
    CTestTable table(2);
    table.clipboard.SetText("D0\tstart\r\nD1\tstop\r\n");
    table.Grid().SetCurrent(2, 1);
    std::string text;
    ASSERT_EQ(table.PasteFromClipboard(&text), PASTE_PLAIN_TEXT);
    EXPECT_EQ(table.PasteText(text, 3), PASTE_DONE);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"", "D0", "D1"}));
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"", "start", "stop"}));
    table.OnEditUndo();
    EXPECT_EQ(table.Grid().Rows(), 3);
    EXPECT_EQ(table.Grid().Text(2, 1), "");
}

TEST(TablePaste, EveryLineOfPlainTextMustFitNotOnlyTheAverage)
{
    // 2 lines, (4 TABs + 2 CRs) / 2 = 3 cells a line on average: fits columns 1-3,
    // but the first line holds five cells and would reach the check column and beyond.
    CTestTable table(3);
    const std::string text = "a\tb\tc\td\te\r\nf\r\n";
    int lines, cells;
    CTableView::CountTextCells(text, lines, cells);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(cells, 3);
    table.Grid().SetCurrent(1, 1);
    EXPECT_EQ(table.PasteText(text, 3), PASTE_REFUSED);
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"所选列数太多,操作取消"});
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(table.Grid().Text(1, 4), "");
    // Text after the last TAB or CR is not pasted.
    EXPECT_EQ(table.PasteText("x\ty", 3), PASTE_DONE);
    EXPECT_EQ(table.Grid().Text(1, 1), "x");
    EXPECT_EQ(table.Grid().Text(1, 2), "");
}

TEST(TablePaste, WriteFailureIsReportedAsFailure)
{
    CTestTable table(1);
    table.FillColumn(1, {"D0"});
    table.Grid().SetCurrent(1, 1);
    table.clipboard.bCanWrite = false;
    table.OnEditCopy();
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"操作失败"});
    EXPECT_FALSE(table.WriteClipboard(table.GetClipFormat()));
    EXPECT_EQ(table.clipboard.nOpen, 0);
    // A text the clipboard format cannot carry fails the same way.
    table.clipboard.bCanWrite = true;
    table.FillColumn(1, {"\xF0\x9F\x98\x80"});
    table.OnEditCopy();
    EXPECT_TRUE(table.clipboard.data.empty());
    // A clipboard that cannot be opened: Copy is silent, Paste says so.
    table.prompter.Clear();
    table.clipboard.bCanOpen = false;
    table.OnEditCopy();
    EXPECT_TRUE(table.prompter.MessageTexts().empty());
    EXPECT_EQ(table.PasteFromClipboard(), PASTE_NOTHING);
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"操作失败"});
}

TEST(TablePaste, CutOfEmptyCellsCopiesAndChangesNothingElse)
{
    CTestTable table(2);
    table.Grid().Select(1, 1, 2, 3);
    table.OnEditCut();
    EXPECT_EQ(table.clipboard.data.size(), 1u);
    EXPECT_FALSE(table.UndoHistory().CanUndo());
    table.FillColumn(2, {"x"});
    table.OnEditCut();
    EXPECT_EQ(table.Grid().Text(1, 2), "");
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 1u);
}

} // namespace
