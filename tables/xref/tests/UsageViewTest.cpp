// The element usage table and its filter over real cross-reference records:
// rows and marks, the filtered count, the element under the cursor, going
// to a use, and the range texts of the filter dialog.
#include "model/RefData.h"
#include "tables/xref/tests/XRefTestRecords.h"
#include "model/StringTable.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/xref/UsageFilter.h"
#include "tables/xref/UsageView.h"

#include <gtest/gtest.h>

namespace {

class UsageTable : public ::testing::Test {
protected:
    CRefData refs;
    CUsageView table;
    std::vector<structTestPlace> places;

    void SetUp() override
    {
        table.SetRefData(&refs);
        table.m_fnGotoLocation = [this](const std::string& f, int r, int c, int sr, int sc) {
            places.push_back({f, r, c, sr, sc});
        };
    }
    void Use(std::initializer_list<const char*> elements)
    {
        for (const char* e : elements) refs.Add(g_fTestRecord(e));
    }
    // The marks of a row: its key, then "digit" per marked column, "-" for "无".
    std::string RowText(int row)
    {
        std::string out = table.Grid().Text(row, 0) + ":";
        for (int c = 1; c <= 10; ++c) {
            const std::string& t = table.Grid().Text(row, c);
            out += t == g_fLoadString(62840) ? std::to_string(c - 1) : t == g_fLoadString(62902) ? "-" : "";
        }
        return out;
    }
};

TEST_F(UsageTable, GroupsOfTenBecomeRowsWithAMarkPerLastDigit)
{
    Use({"M125", "M9", "M5", "X7", "D0Z1", "K1Y4"});
    table.SetUp();
    ASSERT_EQ(table.Grid().Cols(), 11);
    EXPECT_EQ(table.Grid().ColWidth(0), 1200);
    EXPECT_EQ(table.Grid().ColWidth(10), 800);
    EXPECT_EQ(table.Grid().Text(0, 1), "0");
    EXPECT_EQ(table.Grid().CellStyle(0, 5).nAlign, structGridCellStyle::ALIGN_CENTER);
    // X and Y first, octal: X7 in column 8; Y4..Y7 of the bit group K1Y4.
    // Classes in the fixed order, a bit group marks each bit, an indexed
    // element also its index register.
    std::vector<std::string> rows;
    for (int r = 1; r < table.Grid().Rows(); ++r) rows.push_back(RowText(r));
    EXPECT_EQ(rows, (std::vector<std::string>{"X0:7--", "Y0:4567--", "M0:59", "M120:5", "D0:0", "Z0:1"}));
}

TEST_F(UsageTable, AnEmptyListShowsTheTitleRowAlone)
{
    table.SetUp();
    EXPECT_EQ(table.Grid().Rows(), 1);
}

// A list whose keys come back after others, as the table may be handed one.
class CFixedListTable : public CUsageView {
public:
    std::vector<structUsageEntry> entries;

protected:
    std::vector<structUsageEntry> UsageList() const override { return entries; }
};

TEST(UsageTableRows, AKeyComingBackLaterOpensASecondRow)
{
    CFixedListTable table;
    auto entry = [](const char* key, const char* cls, int digit) {
        structUsageEntry e;
        e.strRowKey = key;
        e.strClass = cls;
        e.nDigit = digit;
        return e;
    };
    table.entries = {entry("M0", "M", 1), entry("D0", "D", 2), entry("M0", "M", 3)};
    table.SetUp();
    ASSERT_EQ(table.Grid().Rows(), 4);
    EXPECT_EQ(table.Grid().Text(1, 0), "M0");
    EXPECT_EQ(table.Grid().Text(3, 0), "M0");
    EXPECT_EQ(table.Grid().Text(3, 4), g_fLoadString(62840));
    EXPECT_TRUE(table.Grid().Text(1, 4).empty());
}

TEST_F(UsageTable, TheFilterLeavesOutEntriesAndCountsThemInAMergedRow)
{
    // M5 stands in two entries: one mark, two counted.
    Use({"M5", "M5", "D3", "X2"});
    table.SetUp();
    auto& filter = table.FilterTable();
    filter[2].bOn = false;  // M
    table.FillFiltered();
    ASSERT_EQ(table.Grid().Rows(), 4);
    EXPECT_EQ(RowText(1), "X0:2--");
    EXPECT_EQ(RowText(2), "D0:3");
    EXPECT_EQ(table.Grid().Text(3, 1), "2个元件被过滤");
    EXPECT_EQ(table.Grid().Text(3, 10), "2个元件被过滤");
    EXPECT_TRUE(table.Grid().Text(3, 0).empty());
    EXPECT_TRUE(table.Grid().IsRowMerged(3));

    // Bounds, both included.
    filter[2].bOn = true;
    filter[6].nLower = 4;  // D from 4
    filter[6].nUpper = 10;
    table.FillFiltered();
    EXPECT_EQ(table.Grid().Text(table.Grid().Rows() - 1, 1), "1个元件被过滤");

    // Everything filtered out: the count row is row 1.
    for (auto& f : filter) f.bOn = false;
    table.FillFiltered();
    ASSERT_EQ(table.Grid().Rows(), 2);
    EXPECT_EQ(table.Grid().Text(1, 5), "4个元件被过滤");

    // Regenerate shows every class again, without the filter.
    int rebuilds = 0;
    table.m_fnRebuildCrossReference = [&] { ++rebuilds; };
    EXPECT_TRUE(table.OnCommand(k_nCmdRegenerate));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(table.Grid().Rows(), 4);
    EXPECT_FALSE(table.Grid().IsRowMerged(3));
}

TEST_F(UsageTable, TheElementUnderTheCursorComesFromTheKeyAndTheColumn)
{
    Use({"X15", "SM13", "M125"});
    table.SetUp();
    auto at = [&](int row, int col) {
        table.Grid().SetCurrent(row, col);
        return table.GetElementAtCursor();
    };
    ASSERT_EQ(table.Grid().Text(1, 0), "X10");
    EXPECT_EQ(at(1, 6), "X15");
    EXPECT_EQ(at(2, 6), "M125");
    EXPECT_EQ(table.Grid().Text(3, 0), "SM10");
    EXPECT_EQ(at(3, 4), "SM13");
    // "无", an empty cell and the key column hold no element.
    EXPECT_EQ(at(1, 9), "");
    EXPECT_EQ(at(1, 2), "");
    EXPECT_EQ(at(1, 0), "");
    table.Grid().SetCurrent(1, 2);
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdLocateElement));
    table.Grid().SetCurrent(1, 6);
    EXPECT_TRUE(table.IsCommandEnabled(k_nCmdLocateElement));
}

TEST_F(UsageTable, GoingToAnElementOpensItsFirstUseWhenItsPlaceCanBeShown)
{
    refs.Add(g_fTestRecord("M3", "SBR_1.LD", 4, 2));
    refs.Add(g_fTestRecord("M3", "MAIN.IL", 7, 0));
    CRefInfo* hidden = g_fTestRecord("D1", "MAIN.IL", CRefData::k_nHiddenPlace, 0);
    refs.Add(hidden);
    table.SetUp();
    table.OnDoubleClick(1, 4);  // M0 row, digit 3
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].file, "SBR_1.LD");
    EXPECT_EQ(places[0].row, 4);
    EXPECT_EQ(places[0].col, 2);
    EXPECT_EQ(places[0].sfcRow, -1);
    // D1 cannot be shown: nothing opens. An empty cell does nothing.
    table.OnDoubleClick(2, 2);
    table.OnDoubleClick(1, 1);
    EXPECT_EQ(places.size(), 1u);
    // A title click changes neither rows nor order.
    table.OnLeftButtonDown(0, 3);
    EXPECT_EQ(table.Grid().Text(1, 0), "M0");
    EXPECT_EQ(table.Grid().Text(2, 0), "D0");
}

// ---- the filter dialog's logic ----

TEST(UsageFilterRange, RangeTextsAreCheckedAgainstTheNumberSystemAndTheModelsLimits)
{
    CRangeHWLexer hardware;
    hardware.limits = {{"X", {0, 127}}, {"M", {0, 99999}}, {"D", {0, 7999}}};
    struct structCase {
        const char* cls;
        const char* text;
        bool accepted;
        uint32_t lower, upper;
    };
    const structCase cases[] = {
        {"D", "*", true, 0, structUsageFilter::k_nNoLimit},
        {"SD", "*", true, 0, structUsageFilter::k_nNoLimit},  // a class the model lacks
        {"D", "5", false, 0, 0},        {"D", "-5", false, 0, 0},      {"D", "5-", false, 0, 0},
        {"D", "1-2-3", false, 0, 0},    {"D", "5--6", false, 0, 0},    {"D", "", false, 0, 0},
        {"D", "123456-7", false, 0, 0}, {"D", "1-123456", false, 0, 0}, {"D", "10-5", false, 0, 0},
        {"D", "00001-00010", true, 1, 10},
        {"D", "7-7", true, 7, 7},
        {"X", "0-8", false, 0, 0},      {"X", "0-9", false, 0, 0},
        {"X", "0-177", false, 0, 0},    {"X", "0-127", true, 0, 127},
        {"D", "0-8000", false, 0, 0},
        {"SD", "0-0", true, 0, 0},      {"SD", "0-1", false, 0, 0},
        // Five digits do not wrap in 16 bits.
        {"M", "70000-99999", true, 70000, 99999},
    };
    for (const structCase& c : cases) {
        structUsageFilter bounds;
        bounds.nLower = 0;
        bounds.nUpper = 0;
        std::string message;
        EXPECT_EQ(CFilterSet::CheckRange(c.cls, c.text, &hardware, bounds, message), c.accepted)
            << c.cls << " " << c.text;
        if (c.accepted) {
            EXPECT_EQ(bounds.nLower, c.lower) << c.text;
            EXPECT_EQ(bounds.nUpper, c.upper) << c.text;
        } else {
            EXPECT_FALSE(message.empty());
        }
    }
    std::string message;
    structUsageFilter bounds;
    CFilterSet::CheckRange("X", "0-177", &hardware, bounds, message);
    EXPECT_EQ(message, "X元件的过滤范围输入错误，X元件的上下限分别为0和127，请重新输入。");
}

TEST(UsageFilterDialog, OkStoresEveryClassOrNoneAndReportsTheFirstRefusedInOrder)
{
    CRangeHWLexer hardware;
    hardware.limits = {{"X", {0, 127}}, {"M", {0, 2047}}, {"D", {0, 7999}}, {"R", {0, 100}}};
    CUsageFilterTable table{};
    CFilterSet filter(table);
    filter.ShowAllRanges();
    EXPECT_EQ(filter.m_strRange[0], "*");

    std::array<bool, k_nUsageClasses> on;
    on.fill(true);
    std::array<std::string, k_nUsageClasses> texts;
    texts.fill("*");
    texts[2] = "0-100";   // M: fine
    texts[7] = "0-500";   // R: beyond 100
    texts[6] = "9-1";     // D: refused, and D comes before R
    std::string message;
    EXPECT_EQ(filter.Apply(on, texts, &hardware, message), 6);
    EXPECT_NE(message.find("D元件"), std::string::npos);
    // Nothing was stored, not even M before the refused class.
    EXPECT_EQ(table[2].nUpper, structUsageFilter::k_nNoLimit);
    // The fields keep what the user typed.
    EXPECT_EQ(filter.m_strRange[6], "9-1");

    texts[6] = "1-9";
    texts[7] = "5-50";
    on[3] = false;        // S off: its text is not checked
    texts[3] = "nonsense";
    EXPECT_EQ(filter.Apply(on, texts, &hardware, message), -1);
    EXPECT_EQ(table[2].nUpper, 100u);
    EXPECT_EQ(table[6].nLower, 1u);
    EXPECT_EQ(table[7].nUpper, 50u);
    EXPECT_FALSE(table[3].bOn);
    filter.ShowAllRanges();
    EXPECT_EQ(filter.m_strRange[6], "1-9");
    EXPECT_EQ(filter.m_strRange[3], "nonsense");  // an off class keeps its text

    filter.SelectAll();
    for (const auto& f : table) {
        EXPECT_TRUE(f.bOn);
        EXPECT_EQ(f.nUpper, structUsageFilter::k_nNoLimit);
    }
    EXPECT_EQ(filter.m_strRange[3], "*");
}

} // namespace
