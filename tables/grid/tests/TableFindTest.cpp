// Find, replace and go to line over a table.
#include "tables/grid/tests/TestTable.h"

#include <gtest/gtest.h>

namespace {

structFindParams params(const std::string& find, bool whole = false, bool down = true, const std::string& replace = {})
{
    structFindParams p;
    p.strFind = find;
    p.strReplace = replace;
    p.bWholeWord = whole;
    p.bDown = down;
    return p;
}

TEST(TableFind, WholeWordD1DoesNotMatchD10)
{
    CTestTable table(3);
    table.FillColumn(1, {"D10", "M0", "d1"});
    table.Grid().SetCurrent(0, 0);
    auto whole = params("D1", true);
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_NEXT, &whole), 1);
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(3, 1));
    table.Grid().SetCurrent(0, 0);
    auto part = params("D1");
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_NEXT, &part), 1);
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(1, 1));
    part.bMatchCase = true;
    table.Grid().SetCurrent(1, 1);
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_NEXT, &part), 1);  // wraps round to D10 again, not d1
    EXPECT_EQ(table.Grid().Row(), 1);
}

TEST(TableFind, NeverStopsInTitlesRowHeadersOrTheCheckColumn)
{
    CTestTable table(2);
    table.Grid().SetText(0, 2, "X5");   // a title
    table.Grid().SetText(1, 0, "X5");   // a row header
    table.Grid().SetText(1, 4, "X5");   // the hidden check column
    for (bool down : {true, false}) {
        auto p = params("X5", false, down);
        table.prompter.Clear();
        EXPECT_EQ(table.OnFindReplaceRequest(FIND_NEXT, &p), 0);
        EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"搜索已完成"});
    }
    table.Grid().SetText(2, 3, "x5");
    auto up = params("X5", false, false);
    table.Grid().SetCurrent(1, 1);
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_NEXT, &up), 1);
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(2, 3));
}

TEST(TableFind, UpwardsFromTheEndFindsTheLastCell)
{
    CTestTable table(2);
    table.Grid().SetText(2, 3, "last");
    table.Grid().SetCurrent(1, 1);
    auto up = params("last", false, false);
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_NEXT, &up), 1);
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(2, 3));
}

TEST(TableFind, ReplaceAllCountsChangedCellsAndIsUndoneCellByCell)
{
    CTestTable table(3);
    table.FillColumn(3, {"D0 D0 d0", "", "D0"});
    table.Grid().SetText(2, 4, "D0");  // check column: untouched
    table.Grid().SetCurrent(2, 2);
    auto p = params("D0", false, true, "M1");
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_REPLACE_ALL, &p), 2);
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"替换完毕，共有2处被替换"});
    EXPECT_EQ(table.Column(3), (std::vector<std::string>{"M1 M1 M1", "", "M1"}));
    EXPECT_EQ(table.Grid().Text(2, 4), "D0");
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(2, 2));
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 2u);
    EXPECT_TRUE(table.IsModified());
    table.OnEditUndo();
    table.OnEditUndo();
    EXPECT_EQ(table.Column(3), (std::vector<std::string>{"D0 D0 d0", "", "D0"}));
}

TEST(TableFind, OneCellWithThreeHitsReportsOne)
{
    CTestTable table(2);
    table.FillColumn(2, {"abcabcabc"});
    auto p = params("abc", false, true, "abcabc");  // the replacement holds the find text
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_REPLACE_ALL, &p), 1);
    EXPECT_EQ(table.Grid().Text(1, 2), "abcabcabcabcabcabc");
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"替换完毕，共有1处被替换"});
}

TEST(TableFind, ReplaceChangesTheCurrentMatchThenFindsTheNext)
{
    CTestTable table(3);
    table.FillColumn(1, {"D1", "D2", "D1"});
    table.Grid().SetCurrent(1, 1);
    auto p = params("D1", true, true, "D5");
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_REPLACE, &p), 1);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D5", "D2", "D1"}));
    EXPECT_EQ(table.Grid().Row(), 3);
    EXPECT_EQ(table.checkedCells.back(), std::make_pair(1, 1));
}

TEST(TableFind, GoToLineOutsideTheRowsShowsTheMessageAndStays)
{
    CTestTable table(4);
    table.Grid().SetCurrent(2, 3);
    for (const char* line : {"0", "-1", "5", "99", "abc", "", "2x"}) {
        table.prompter.Clear();
        auto p = params(line);
        EXPECT_EQ(table.OnFindReplaceRequest(FIND_GOTO, &p), 0) << line;
        EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"超出有效行号范围"}) << line;
        EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(2, 3)) << line;
    }
    auto p = params("4");
    EXPECT_EQ(table.OnFindReplaceRequest(FIND_GOTO, &p), 4);
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(4, 1));
    EXPECT_TRUE(table.Grid().IsRowMarked(4));
}

} // namespace
