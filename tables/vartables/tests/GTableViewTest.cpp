// The global variable table over a real list: checks, duplicates, rows,
// undo, sequence fill, text paste and the spreadsheet round trip.
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridClipboard.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/grid/GridSpreadsheet.h"
#include "tables/vartables/GTableView.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class CGTable : public ::testing::Test {
protected:
    CGVTList list;
    CRangeHWLexer hardware;
    platform::CScriptedPrompter prompter;
    CGridMemoryClipboard clipboard;
    CGTableView table;

    void SetUp() override
    {
        hardware.ranges = {{"D", {0, 7999}}, {"X", {0, 255}}, {"Y", {0, 255}}, {"M", {0, 2047}}};
        table.SetList(&list);
        table.SetHardware(&hardware);
        table.SetPrompter(&prompter);
        table.SetClipboard(&clipboard);
        table.m_fnIsKeyword = [](const std::string& w) { return w == "LD" || w == "AND"; };
        table.SetUp();
    }
    // Types text into a cell as the in-cell editor does.
    void Type(int row, int col, const std::string& text)
    {
        if (table.Grid().Rows() <= row) table.AppendRows(row - table.Grid().Rows() + 1);
        table.Grid().SetCurrent(row, col);
        table.OnBeforeEdit(row, col);
        table.OnAfterEdit(row, col, text);
    }
    int Bits(int row) { return std::atoi(table.Grid().Text(row, 4).c_str()); }
    bool Dark(int row, int col)
    {
        const auto& style = table.Grid().CellStyle(row, col);
        return style.bHasTextColor && style.clrText == 0x7D0000;
    }
    std::vector<std::string> Messages() { return prompter.MessageTexts(); }
    // The last message shown, or the one of a place: the test fails at its own line when there is none.
    std::string LastMessage(const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        return g_fLastMessage(prompter, file, line);
    }
    std::string MessageAt(size_t index, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        return g_fMessageAt(prompter, index, file, line);
    }
};

TEST_F(CGTable, AnEmptyTableShowsOneRowAfterTheFirstAdd)
{
    EXPECT_EQ(table.Grid().Rows(), 1);
    EXPECT_EQ(table.Grid().Cols(), 5);
    EXPECT_TRUE(table.Grid().IsColHidden(4));
    Type(1, 1, "Pump");
    EXPECT_EQ(list.GetCountOfTable(0), 1);
    EXPECT_EQ(list.Items()[0].strName, "Pump");
}

TEST_F(CGTable, NameChecks)
{
    struct structCase {
        std::string name;
        int bits;
    };
    const structCase cases[] = {
        {"abcdefghijklmnop", 0},    {"abcdefghijklmnopq", 0x4},
        {"变量变量变量变量变", 0x4}, {"变量变量变量变量", 0},
        {"1abc", 0x2},              {"a-b", 0x2},
        {"a b", 0x2},               {"é", 0x2},
        {"_x1", 0},                 {"D100", 0x8},
        {"LDX", 0},                 {"AND", 0x8},
        {"", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int row = static_cast<int>(i) + 1;
        Type(row, 1, cases[i].name);
        EXPECT_EQ(Bits(row), cases[i].bits) << cases[i].name;
        EXPECT_EQ(Dark(row, 1), cases[i].bits != 0) << cases[i].name;
        EXPECT_EQ(list.Items()[i].nCheckResult, cases[i].bits) << cases[i].name;
    }
}

TEST_F(CGTable, AddressChecksAndCanonicalForm)
{
    struct structCase {
        std::string typed, shown;
        int bits;
    };
    const structCase cases[] = {
        {"d0100", "D100", 0}, {"lm10", "LM10", 0x20}, {"V3", "V3", 0x20}, {"x8", "X8", 0x20},
        {"x17", "X17", 0},    {"D9000", "D9000", 0x20}, {"", "", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int row = static_cast<int>(i) + 1;
        Type(row, 2, cases[i].typed);
        EXPECT_EQ(table.Grid().Text(row, 2), cases[i].shown) << cases[i].typed;
        EXPECT_EQ(list.Items()[i].strAddress, cases[i].shown) << cases[i].typed;
        EXPECT_EQ(Bits(row), cases[i].bits) << cases[i].typed;
        EXPECT_EQ(Dark(row, 2), cases[i].bits != 0);
    }
}

TEST_F(CGTable, LongCommentMarksOnlyTheCommentCell)
{
    Type(1, 1, "ok");
    Type(1, 2, "D0");
    Type(1, 3, std::string(41, 'c'));
    EXPECT_EQ(Bits(1), 0x40);
    EXPECT_TRUE(Dark(1, 3));
    EXPECT_FALSE(Dark(1, 1));
    EXPECT_FALSE(Dark(1, 2));
    Type(1, 3, std::string(20, 'c') + "注释注释注释注释注释"); // 40 bytes in GBK
    EXPECT_EQ(Bits(1), 0);
}

TEST_F(CGTable, DuplicatesAcrossRowsAndTablesAreMarkedAndClearTogether)
{
    Type(1, 1, "Pump");
    Type(2, 1, "pump");
    EXPECT_EQ(Bits(1) & 0x1, 0x1);
    EXPECT_EQ(Bits(2) & 0x1, 0x1);
    EXPECT_TRUE(Dark(1, 1));
    Type(2, 1, "Valve");
    EXPECT_EQ(Bits(1), 0);
    EXPECT_FALSE(Dark(1, 1));
    // Addresses likewise, in canonical form.
    Type(1, 2, "D10");
    Type(2, 2, "d010");
    EXPECT_EQ(Bits(1), 0x10);
    EXPECT_EQ(Bits(2), 0x10);
    // Another table's variable of the same name counts too.
    list.AddEmptyElemToEnd(1, 1);
    list.GetTableItem(1, 0)->strName = "Valve";
    table.CheckAll(-1);
    EXPECT_EQ(Bits(2), 0x11);
}

TEST_F(CGTable, DeletingEveryRowLeavesOneEmptyRowAndUndoRestoresAll)
{
    Type(1, 1, "a");
    Type(2, 1, "b");
    Type(2, 2, "D1");
    Type(3, 1, "c");
    Type(3, 3, "third");
    table.Grid().Select(1, 1, 3, 3);
    table.OnCommand(k_nCmdDeleteRows);
    EXPECT_EQ(table.Grid().Rows(), 2);
    EXPECT_EQ(table.Grid().Text(1, 1), "");
    EXPECT_EQ(list.GetCountOfTable(0), 1);
    EXPECT_EQ(list.Items()[0].strName, "");
    table.OnEditUndo();
    ASSERT_EQ(table.Grid().Rows(), 4);
    EXPECT_EQ(table.Grid().Text(1, 1), "a");
    EXPECT_EQ(table.Grid().Text(2, 2), "D1");
    EXPECT_EQ(table.Grid().Text(3, 3), "third");
    ASSERT_EQ(list.GetCountOfTable(0), 3);
    EXPECT_EQ(list.GetTableItem(0, 1)->strAddress, "D1");
    EXPECT_EQ(list.GetTableItem(0, 2)->strComment, "third");
}

TEST_F(CGTable, DownAndEnterAddRowsAndMove)
{
    Type(1, 1, "a");
    table.Grid().SetCurrent(1, 1);
    EXPECT_TRUE(table.OnKeyDown(k_nKeyReturn));
    EXPECT_EQ(table.Grid().Col(), 2);
    table.Grid().SetCurrent(1, 3);
    EXPECT_TRUE(table.OnKeyDown(k_nKeyReturn));
    EXPECT_EQ(table.Grid().Rows(), 3);
    EXPECT_EQ(table.Grid().Row(), 2);
    EXPECT_EQ(table.Grid().Col(), 1);
    EXPECT_TRUE(table.OnKeyDown(k_nKeyDown));
    EXPECT_EQ(table.Grid().Rows(), 4);
    EXPECT_EQ(list.GetCountOfTable(0), 3);
    // Read only while monitoring: nothing is added.
    table.m_bMonitoring = true;
    table.Grid().SetCurrent(3, 1);
    EXPECT_FALSE(table.OnKeyDown(k_nKeyDown));
    EXPECT_EQ(table.Grid().Rows(), 4);
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdInsertRow));
}

TEST_F(CGTable, SequenceFillOctalForXDecimalElsewhere)
{
    for (int row = 1; row <= 4; ++row) Type(row, 2, "");
    Type(1, 2, "X7");
    table.Grid().Select(1, 2, 4, 2);
    table.OnCommand(k_nCmdSequenceFill);
    EXPECT_EQ(table.Grid().Text(2, 2), "X10");
    EXPECT_EQ(table.Grid().Text(4, 2), "X12");
    EXPECT_EQ(list.GetTableItem(0, 3)->strAddress, "X12");
    Type(1, 2, "D9");
    table.Grid().Select(1, 2, 4, 2);
    table.OnCommand(k_nCmdSequenceFill);
    EXPECT_EQ(table.Grid().Text(2, 2), "D10");
    EXPECT_EQ(table.Grid().Text(4, 2), "D12");
    table.OnEditUndo();
    EXPECT_EQ(table.Grid().Text(4, 2), "X12");
    // Not an address: nothing.
    Type(1, 2, "pump");
    table.Grid().Select(1, 2, 4, 2);
    const auto commands = table.UndoHistory().GetUndoCount();
    table.OnCommand(k_nCmdSequenceFill);
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), commands);
}

TEST_F(CGTable, PlainTextPasteChecksEveryLine)
{
    Type(1, 1, "");
    // Two columns from column 3 would reach the check column.
    clipboard.bHasText = true;
    clipboard.strText = "a\tb\r\n";
    table.Grid().SetCurrent(1, 3);
    table.OnEditPaste();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), g_fLoadString(63461));
    // Unequal lines: the average would pass, the widest line does not.
    clipboard.strText = "n1\r\nn2\tD2\tc2\tx\r\nn3\r\nn4\r\n";
    table.Grid().SetCurrent(1, 1);
    table.OnEditPaste();
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(list.GetCountOfTable(0), 1);
    // Three columns from column 1 fill the table, checked.
    clipboard.strText = "Pump\td0100\tthe pump\r\n1x\tV2\t\r\n";
    table.OnEditPaste();
    ASSERT_EQ(list.GetCountOfTable(0), 2);
    EXPECT_EQ(table.Grid().Text(1, 2), "D100");
    EXPECT_EQ(list.GetTableItem(0, 0)->strComment, "the pump");
    EXPECT_EQ(Bits(2), 0x22);
    table.OnEditUndo();
    EXPECT_EQ(table.Grid().Rows(), 2);
    EXPECT_EQ(list.GetCountOfTable(0), 1);
}

TEST_F(CGTable, SortByAddressUsesSortKeys)
{
    Type(1, 2, "D10");
    Type(2, 2, "D2");
    Type(3, 2, "D1");
    table.SortTable(2);
    table.SortTable(2);
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(list.GetTableItem(0, i)->strAddress);
    EXPECT_EQ(order.front() == "D1" ? order : std::vector<std::string>(order.rbegin(), order.rend()),
              (std::vector<std::string>{"D1", "D2", "D10"}));
}

TEST_F(CGTable, ExportImportRoundTripsAndABrokenFileChangesNothing)
{
    const auto dir = std::filesystem::temp_directory_path() / ("gvt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "table.xls").string();
    Type(1, 1, "Pump");
    Type(1, 2, "D0");
    Type(1, 3, "泵");
    Type(2, 1, "1bad");
    Type(2, 2, "V1");
    ASSERT_TRUE(table.ExportTo(path));
    // Another table's variables stay through the import.
    list.AddEmptyElemToEnd(1, 1);
    list.GetTableItem(1, 0)->strName = "Other";
    Type(3, 1, "extra");
    EXPECT_GT(table.UndoHistory().GetUndoCount(), 0u);
    ASSERT_TRUE(table.ImportFrom(path));
    EXPECT_EQ(table.UndoHistory().GetUndoCount(), 0u);
    EXPECT_FALSE(table.UndoHistory().CanRedo());
    ASSERT_EQ(list.GetCountOfTable(0), 2);
    EXPECT_EQ(list.GetTableItem(0, 0)->strComment, "泵");
    EXPECT_EQ(list.GetTableItem(0, 1)->nCheckResult, 0x22);
    EXPECT_EQ(list.GetTableItem(1, 0)->strName, "Other");
    EXPECT_TRUE(table.Grid().IsColHidden(4));
    EXPECT_TRUE(table.IsModified());

    const std::string broken = (dir / "broken.xls").string();
    std::ofstream(broken) << "<?xml version=\"1.0\"?><Workbook><Worksheet";
    ASSERT_FALSE(table.ImportFrom(broken));
    // The user reads why beside the failure: the file is no sound spreadsheet.
    const std::string xmlFault = g_fLoadString(CGridSpreadsheet::k_nMsgXmlFaultAt);
    EXPECT_EQ(LastMessage().rfind(g_fLoadString(62862) + "\n" + xmlFault.substr(0, xmlFault.find('%')), 0), 0u)
        << LastMessage();
    EXPECT_EQ(list.GetCountOfTable(0), 2);
    EXPECT_EQ(table.Grid().Text(1, 1), "Pump");
    // A workbook in the binary format: the user learns what to save it as.
    const std::string binary = (dir / "binary.xls").string();
    std::ofstream(binary, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    ASSERT_FALSE(table.ImportFrom(binary));
    EXPECT_EQ(LastMessage(), g_fLoadString(62862) + "\n" + g_fLoadString(CGridSpreadsheet::k_nMsgBinaryWorkbook));
    EXPECT_EQ(list.GetCountOfTable(0), 2);

    // A sheet saved by a spreadsheet program with a merged title row: each
    // variable's cells still land in their columns.
    const std::string merged = (dir / "merged.xml").string();
    std::ofstream(merged) << R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Sheet1"><Table>
  <Row><Cell ss:MergeAcross="1"><Data ss:Type="String">Variables</Data></Cell><Cell><Data ss:Type="String">Address</Data></Cell></Row>
  <Row><Cell><Data ss:Type="Number">1</Data></Cell><Cell ss:MergeAcross="0"><Data ss:Type="String">Valve</Data></Cell>
   <Cell><Data ss:Type="String">M5</Data></Cell><Cell><Data ss:Type="String">阀</Data></Cell></Row>
  <Row><Cell ss:MergeAcross="1"><Data ss:Type="String">2</Data></Cell><Cell><Data ss:Type="String">Y1</Data></Cell>
   <Cell><Data ss:Type="String">风扇</Data></Cell></Row>
 </Table></Worksheet></Workbook>)";
    ASSERT_TRUE(table.ImportFrom(merged));
    ASSERT_EQ(list.GetCountOfTable(0), 2);
    EXPECT_EQ(list.GetTableItem(0, 0)->strName, "Valve");
    EXPECT_EQ(list.GetTableItem(0, 0)->strComment, "阀");
    EXPECT_EQ(list.GetTableItem(0, 1)->strName, "");  // under the merge
    EXPECT_EQ(table.Grid().Text(2, 2), "Y1");
    EXPECT_EQ(list.GetTableItem(0, 1)->strComment, "风扇");
    std::filesystem::remove_all(dir);
}

TEST_F(CGTable, PrintHeaderNamesTheTable)
{
    table.m_fnProjectName = [] { return std::string("Pump.tvp"); };
    std::vector<std::string> lines;
    table.PrintHeader(&lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], g_fLoadString(62190) + "：" + g_fLoadString(63459));
    const int id = list.AddTable("Motors");
    table.SetTableNumber(id);
    lines.clear();
    table.PrintHeader(&lines);
    EXPECT_EQ(lines[1], g_fLoadString(62190) + "：Motors");
}

} // namespace
