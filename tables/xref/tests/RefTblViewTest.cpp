// The cross-reference table over real records: location texts and keys,
// sorting that the records follow, going to a record, symbol names, and
// the printout without the key column. Also the records' usage list.
#include "model/RefData.h"
#include "tables/xref/tests/XRefTestRecords.h"
#include "model/VarTable.h"
#include "tables/xref/RefTblView.h"
#include "tables/xref/UsageView.h"

#include <gtest/gtest.h>

namespace {

class RefTable : public ::testing::Test {
protected:
    CRefData refs;
    CRefTblView table;
    std::vector<structTestPlace> places;

    void SetUp() override
    {
        table.SetRefData(&refs);
        table.m_fnGotoLocation = [this](const std::string& f, int r, int c, int sr, int sc) {
            places.push_back({f, r, c, sr, sc});
        };
    }
    std::vector<std::string> Column(int col)
    {
        std::vector<std::string> out;
        for (int r = 1; r < table.Grid().Rows(); ++r) out.push_back(table.Grid().Text(r, col));
        return out;
    }
    std::vector<std::string> RecordElements()
    {
        std::vector<std::string> out;
        for (int i = 0; i < refs.GetCount(); ++i) out.push_back(refs.GetAt(i)->strElement);
        return out;
    }
};

TEST_F(RefTable, EachRecordShowsItsLocationAndCarriesItsKey)
{
    refs.Add(g_fTestRecord("M0", "MAIN.LD", 0, 3, -1, -1, "", "-| |-"));
    refs.Add(g_fTestRecord("Y1", "CHART.SFC", 2, 0, 4, 1, "S5", "-( )-"));
    refs.Add(g_fTestRecord("S5", "CHART.SFC", -1, -1, 4, 1));
    refs.Add(g_fTestRecord("D2", "MAIN.IL", CRefData::k_nHiddenPlace, 0));
    table.SetUp();
    ASSERT_EQ(table.Grid().Cols(), 6);
    EXPECT_EQ(table.Grid().Titles(), "|元件名称|程序块|上下文|位 置|");
    EXPECT_TRUE(table.Grid().IsColHidden(5));
    EXPECT_EQ(table.Grid().ColWidth(1), 1600);
    ASSERT_EQ(table.Grid().Rows(), 5);
    EXPECT_EQ(table.Grid().Text(1, 0), " 1 ");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"M0", "Y1", "S5", "D2"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"-| |-", "-( )-", "LD", "LD"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"行 1 , 列 4 ", "S5 (行 5 ,列 2 )的内置梯形图(行 3 ,列 1 )",
                                                   "行 5 , 列 2 ", "***"}));
    EXPECT_EQ(Column(5), (std::vector<std::string>{"0,0,1,4,", "5,2,3,1,S5", "5,2,0,0,", "0,0,251658241,1,"}));

    // A transition's inner ladder: the transition has no name, its place comes first.
    CRefData transitions;
    transitions.Add(g_fTestRecord("X2", "CHART.SFC", 0, 0, 2, 0, "", "-| |-"));
    EXPECT_EQ(CRefTblView::LocationText(*transitions.GetAt(0)), "(行 3 ,列 1 )的内置梯形图(行 1 ,列 1 )");

    // Going to a record: its program and place; "***" does nothing; the title row neither.
    table.OnDoubleClick(2, 1);
    table.OnDoubleClick(4, 1);
    table.OnDoubleClick(0, 1);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], (structTestPlace{"CHART.SFC", 2, 0, 4, 1}));
    table.Grid().SetCurrent(0, 1);
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdLocateElement));
    table.Grid().SetCurrent(1, 1);
    EXPECT_TRUE(table.IsCommandEnabled(k_nCmdLocateElement));
    EXPECT_TRUE(table.OnCommand(k_nCmdLocateElement));
    EXPECT_EQ(places.back(), (structTestPlace{"MAIN.LD", 0, 3, -1, -1}));
    // Nothing can be edited or replaced; the filter command is not this table's.
    EXPECT_FALSE(table.IsCellEditable(1, 1));
    EXPECT_FALSE(table.CanReplace());
    EXPECT_FALSE(table.IsOwnCommand(k_nCmdElementFilter));
}

TEST_F(RefTable, SortingOrdersTheRecordsAsShown)
{
    refs.Add(g_fTestRecord("D10", "B.IL", 0, 0));
    refs.Add(g_fTestRecord("X10", "A.IL", 1, 0));
    refs.Add(g_fTestRecord("D5", "C.IL", 2, 0));
    refs.Add(g_fTestRecord("X7", "A.IL", 3, 0));
    table.SetUp();
    table.OnLeftButtonDown(0, 1);  // by element, by address sort keys
    const std::vector<std::string> ascending{"D5", "D10", "X7", "X10"};
    const std::vector<std::string> descending{"X10", "X7", "D10", "D5"};
    const std::vector<std::string>& firstSort = table.IsSortAscending() ? ascending : descending;
    EXPECT_EQ(Column(1), firstSort);
    EXPECT_EQ(RecordElements(), firstSort);
    EXPECT_EQ(table.Grid().Text(1, 0), " 1 ");
    // Row 3 goes to the record it shows.
    table.OnDoubleClick(3, 2);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].file, firstSort[2] == "X7" ? "A.IL" : "B.IL");
    EXPECT_EQ(places[0].row, firstSort[2] == "X7" ? 3 : 0);

    // Twice by program reverses; the location column moves nothing; column 0 nothing.
    table.OnLeftButtonDown(0, 2);
    const std::vector<std::string> once = Column(2);
    table.OnLeftButtonDown(0, 2);
    std::vector<std::string> twice = Column(2);
    std::reverse(twice.begin(), twice.end());
    EXPECT_EQ(once, twice);
    const std::vector<std::string> before = Column(1);
    table.OnLeftButtonDown(0, 4);
    EXPECT_EQ(Column(1), before);
    table.OnLeftButtonDown(0, 0);
    EXPECT_EQ(Column(1), before);
    EXPECT_EQ(RecordElements(), before);
}

TEST_F(RefTable, SymbolsAndBlankedSFCNamesComeThroughASortUnchanged)
{
    CGVTList globals;
    CGVTItem pump;
    pump.strName = "Pump";
    pump.strAddress = "Y0";
    globals.Add(pump);
    refs.Add(g_fTestRecord("Y0", "CHART.SFC", 1, 1, 2, 0, "S 20", "-( )-"));
    refs.Add(g_fTestRecord("M1", "MAIN.IL", 0, 3));
    table.SetUp();
    table.ShowNames(&globals, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Pump", "M1"}));
    table.OnLeftButtonDown(0, 2);
    table.OnLeftButtonDown(0, 2);
    // The records keep their addresses and the whole owner name.
    for (int i = 0; i < refs.GetCount(); ++i)
        if (refs.GetAt(i)->strFile == "CHART.SFC") {
            EXPECT_EQ(refs.GetAt(i)->strElement, "Y0");
            EXPECT_EQ(refs.GetAt(i)->strOwner, "S 20");
            EXPECT_EQ(refs.GetAt(i)->nSFCRow, 2);
        }
    EXPECT_EQ(refs.GetCount(), 2);
    table.ShowNames(&globals, 0);
    EXPECT_EQ(table.Grid().Text(table.Grid().Text(1, 2) == "CHART.SFC" ? 1 : 2, 1), "Y0");
    // The usage list keeps to the addresses.
    std::vector<structUsageEntry> uses = refs.GetUsageList();
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].strElement, "Y0");
}

TEST_F(RefTable, ARowNoRecordFilledMakesNoRecordAndNoRecordIsLost)
{
    refs.Add(g_fTestRecord("M1", "MAIN.IL", 0, 0));
    refs.Add(g_fTestRecord("M2", "MAIN.IL", 1, 0));
    table.SetUp();
    // A stale row (the data changed without a refill) and a changed row.
    table.Grid().AppendRows(1);
    table.Grid().SetText(3, 1, "D9");
    table.Grid().SetText(3, 5, "0,0,1,1,");
    table.Grid().SetText(1, 3, "edited");
    table.StoreGrid();
    EXPECT_EQ(RecordElements(), (std::vector<std::string>{"M2", "M1"}));
}

TEST_F(RefTable, ThePrintoutLeavesOutTheKeyColumn)
{
    refs.Add(g_fTestRecord("M1", "MAIN.IL", 0, 0));
    table.SetUp();
    EXPECT_FALSE(table.IsColumnPrintable(5));
    EXPECT_TRUE(table.IsColumnPrintable(4));
    EXPECT_EQ(table.PrintLine(1).find("0,0,1,1"), std::string::npos);
    EXPECT_NE(table.PrintLine(1).find("M1"), std::string::npos);
}

TEST(RefDataUsage, UsesAreGroupedByClassAndNumberWithTheirKeys)
{
    CRefData refs;
    for (const char* e : {"D10", "X17", "M3", "K4X0", "LM4", "HC1", "D2Z3", "Pump", "K9M0"}) {
        auto* info = new CRefInfo;
        info->strElement = e;
        refs.Add(info);
    }
    std::vector<std::string> names, keys;
    for (const structUsageEntry& u : refs.GetUsageList()) {
        names.push_back(u.strElement);
        keys.push_back(u.strRowKey);
    }
    // K4X0: X0..X17; X17 twice; HC after the fixed classes; no entry for
    // a symbol or an impossible group.
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "X0");
    EXPECT_EQ(names[15], "X17");
    EXPECT_EQ(names[16], "X17");
    EXPECT_EQ(keys[16], "X10");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 17, names.end()),
              (std::vector<std::string>{"M3", "D2", "D10", "Z3", "LM4", "HC1"}));
    EXPECT_EQ(keys[19], "D10");
    const structUsageEntry x17 = refs.GetUsageList()[16];
    EXPECT_EQ(x17.nNumber, 15u);
    EXPECT_EQ(x17.nDigit, 7);
}

} // namespace
