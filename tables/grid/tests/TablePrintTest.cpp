// Pagination and the printed lines of a table.
#include "tables/grid/tests/TestTable.h"

#include <gtest/gtest.h>

namespace {

// A page of 3200 printer pixels at 300 pixels per inch with lines of 20/100
// inch: (3200 - 400 - 60) / 60 - 5 = 40 lines a page, 37 on the first.
constexpr int k_nPage = 3200, k_nDpi = 300, k_nLine = 20;

TEST(TablePrint, PageCountFollowsTheFirstAndFurtherPages)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {37, 1}, {38, 2}, {77, 2}, {78, 3}, {157, 4}};
    for (auto [rows, pages] : cases) {
        CTestTable table(rows);
        EXPECT_EQ(table.BeginPrinting(k_nPage, k_nDpi, k_nLine), pages) << rows;
        EXPECT_EQ(table.LinesPerPage(), 40);
        EXPECT_EQ(table.LinesOnFirstPage(), 37);
        EXPECT_FLOAT_EQ(table.PrintScale(), 3.0f);
    }
    CTestTable tiny(5);
    EXPECT_EQ(tiny.BeginPrinting(100, k_nDpi, k_nLine), 5);  // a page with room for nothing prints a line a page
}

TEST(TablePrint, AnEmptyTablePrintsHeaderTitlesAndTheBlankLine)
{
    CTestTable table(0);
    table.m_fnProjectName = [] { return std::string("Pump.tvp"); };
    table.m_fnFileCaption = [](int) { return std::string("全局变量表"); };
    table.Grid().SetColWidth(0, 400);
    table.Grid().SetColWidth(1, 800);
    table.Grid().SetColWidth(2, 480);
    table.Grid().SetColWidth(3, 160);
    ASSERT_EQ(table.BeginPrinting(k_nPage, k_nDpi, k_nLine), 1);
    auto page = table.PrintPage(1);
    EXPECT_EQ(page.lines, (std::vector<std::string>{"工程名：Pump.tvp", "程序名：全局变量表", " ",
                                                    "     地址      名称  注释", " "}));
    EXPECT_EQ(page.strFooter, "第  1  页");
}

TEST(TablePrint, FurtherPagesCarryTheirRowsAndNeverPassTheLast)
{
    CTestTable table(80);
    for (int r = 1; r <= 80; ++r) table.Grid().SetText(r, 1, "D" + std::to_string(r));
    for (int c = 0; c < 4; ++c) table.Grid().SetColWidth(c, 0);
    ASSERT_EQ(table.BeginPrinting(k_nPage, k_nDpi, k_nLine), 3);
    auto first = table.PrintPage(1);
    EXPECT_EQ(first.lines.size(), 3u + 1 + 37 + 1);
    auto second = table.PrintPage(2);
    ASSERT_EQ(second.lines.size(), 1u + 40 + 1);
    EXPECT_EQ(second.lines[1], " 38 D38");
    auto third = table.PrintPage(3);
    ASSERT_EQ(third.lines.size(), 1u + 3 + 1);
    EXPECT_EQ(third.lines[3], " 80 D80");
    EXPECT_EQ(third.strFooter, "第  3  页");
}

TEST(TablePrint, OSCheckRefusesOnlyTheOldSystems)
{
    CTestTable table(1);
    EXPECT_TRUE(table.CheckOSSupport());
    table.m_fnOSVersion = [] { return 2; };
    EXPECT_FALSE(table.CheckOSSupport());
    EXPECT_EQ(table.prompter.MessageTexts(), std::vector<std::string>{"当前操作系统不支持该操作"});
}

} // namespace
