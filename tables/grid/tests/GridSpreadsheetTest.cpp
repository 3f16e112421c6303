#include "model/StringTable.h"
#include "tables/grid/GridModel.h"
#include "tables/grid/GridSpreadsheet.h"
#include "tables/grid/TableAddline.h"
#include "tables/grid/tests/WrittenWorkbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct CTempDir {
    std::filesystem::path path;
    CTempDir()
    {
        char pattern[] = "/tmp/gridsheetXXXXXX";
        path = mkdtemp(pattern);
    }
    ~CTempDir() { std::filesystem::remove_all(path); }
};

CGridModel sampleGrid()
{
    CGridModel grid;
    grid.SetTitles("|地址|名称|注释|");
    grid.SetRows(4);
    grid.SetText(1, 0, " 1 ");
    grid.SetText(1, 1, "D0100");
    grid.SetText(1, 2, "启动按钮");
    grid.SetText(1, 3, "a < b & \"c\"");
    grid.SetText(2, 1, "007");
    grid.SetText(3, 3, "last");
    grid.SetText(2, 3, "  ");
    grid.SetText(2, 2, " x\ty ");
    grid.SetText(3, 4, "64");
    grid.SetColWidth(1, 1500);
    grid.SetColHidden(4, true);
    return grid;
}

TEST(GridSpreadsheet, SavedGridLoadsBackExactly)
{
    CTempDir dir;
    std::string path = (dir.path / "table.xls").string(), error;
    CGridModel saved = sampleGrid();
    ASSERT_TRUE(CGridSpreadsheet::Save(saved, path, &error)) << error;
    CGridModel loaded;
    ASSERT_TRUE(CGridSpreadsheet::Load(loaded, path, &error)) << error;
    ASSERT_EQ(loaded.Rows(), saved.Rows());
    ASSERT_EQ(loaded.Cols(), saved.Cols());
    for (int r = 0; r < saved.Rows(); ++r)
        for (int c = 0; c < saved.Cols(); ++c) EXPECT_EQ(loaded.Text(r, c), saved.Text(r, c)) << r << "," << c;
    EXPECT_EQ(loaded.ColWidth(1), 1500);
    EXPECT_TRUE(loaded.IsColHidden(4));
    EXPECT_FALSE(loaded.IsColHidden(3));
    std::ifstream in(path);
    std::string head((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(head.find("urn:schemas-microsoft-com:office:spreadsheet"), std::string::npos);
}

TEST(GridSpreadsheet, ASheetWrittenByASpreadsheetProgramLoads)
{
    // Indexes skip empty cells and rows; numbers come back as their text.
    const std::string bytes = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Sheet1"><Table>
  <Row><Cell><Data ss:Type="String">A</Data></Cell><Cell ss:Index="3"><Data ss:Type="Number">12</Data></Cell></Row>
  <Row ss:Index="3"><Cell ss:Index="2"><Data ss:Type="String">x</Data></Cell></Row>
 </Table></Worksheet></Workbook>)";
    CGridModel grid;
    std::string error;
    ASSERT_TRUE(CGridSpreadsheet::Read(grid, bytes, &error)) << error;
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.Text(0, 2), "12");
    EXPECT_EQ(grid.Text(2, 1), "x");
    EXPECT_EQ(grid.Text(1, 0), "");
}

TEST(GridSpreadsheet, MergedCellsSpannedColumnsAndRowsPutEveryCellInItsColumn)
{
    // A title merged over A1:B1 and down over A2 beside it, the columns' widths
    // and hidden flags given for runs of columns, and a run of empty rows.
    const std::string bytes = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Sheet1"><Table ss:ExpandedColumnCount="6" ss:ExpandedRowCount="7">
  <Column ss:Width="30"/>
  <Column ss:Span="1" ss:Width="75"/>
  <Column ss:Index="5" ss:Hidden="1" ss:Span="1" ss:Width="12"/>
  <Row><Cell ss:MergeAcross="1" ss:MergeDown="1"><Data ss:Type="String">Title</Data></Cell>
   <Cell><Data ss:Type="String">C1</Data></Cell><Cell><Data ss:Type="String">D1</Data></Cell></Row>
  <Row><Cell><Data ss:Type="String">C2</Data></Cell><Cell ss:MergeAcross="2"><Data ss:Type="String">D2</Data></Cell></Row>
  <Row ss:Span="2"/>
  <Row><Cell ss:Index="2"><Data ss:Type="String">B6</Data></Cell><Cell><Data ss:Type="Number">3</Data></Cell></Row>
  <Row><Cell ss:MergeAcross="5"/></Row>
 </Table></Worksheet></Workbook>)";
    CGridModel grid;
    std::string error;
    ASSERT_TRUE(CGridSpreadsheet::Read(grid, bytes, &error)) << error;
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.Rows(), 7);
    struct {
        int row, col;
        const char* text;
    } cells[] = {{0, 0, "Title"}, {0, 1, ""}, {0, 2, "C1"}, {0, 3, "D1"}, {1, 0, ""}, {1, 2, "C2"},
                 {1, 3, "D2"},    {1, 4, ""}, {2, 0, ""},  {5, 1, "B6"},  {5, 2, "3"}, {6, 0, ""}};
    for (const auto& c : cells) EXPECT_EQ(grid.Text(c.row, c.col), c.text) << c.row << "," << c.col;
    const int widths[6] = {600, 1500, 1500, -1, 240, 240};
    for (int c = 0; c < 6; ++c) {
        if (widths[c] >= 0) {
            EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
        }
        EXPECT_EQ(grid.IsColHidden(c), c >= 4) << c;
    }
}

TEST(GridSpreadsheet, ABinaryWorkbookIsToldToBeSavedAsXml)
{
    for (const std::string& head : {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10),
                                   std::string("PK\x03\x04\x14\0", 6)}) {
        CGridModel grid = sampleGrid();
        std::string error;
        EXPECT_TRUE(CGridSpreadsheet::IsBinaryWorkbook(head));
        EXPECT_FALSE(CGridSpreadsheet::Read(grid, head + std::string(500, '\0'), &error));
        EXPECT_EQ(error, CGridSpreadsheet::BinaryWorkbookReason());
        EXPECT_NE(error.find("“XML Spreadsheet 2003”"), std::string::npos);
        EXPECT_EQ(grid.Rows(), 4);
    }
    EXPECT_FALSE(CGridSpreadsheet::IsBinaryWorkbook("<?xml version=\"1.0\"?>"));
}

TEST(GridSpreadsheet, BadFilesLeaveTheGridAsItWas)
{
    const char* bad[] = {
        "",
        "not xml at all",
        "<Workbook><Worksheet/></Workbook>",
        "<Other/>",
        R"(<Workbook><Worksheet><Table><Row ss:Index="2"/><Row ss:Index="1"/></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Row><Cell ss:Index="999"/></Row></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Row ss:Index="9999999"/></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Row><Cell ss:Index="x"/></Row></Table></Worksheet></Workbook>)",
        "<Workbook><Worksheet><Table><Row><Cell><Data>cut",
        // A merge or span past the sheet's columns, malformed, or overlapping another.
        R"(<Workbook><Worksheet><Table><Row><Cell ss:Index="250" ss:MergeAcross="10"/></Row></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Column ss:Span="300"/></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Row><Cell ss:MergeAcross="-1"/></Row></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Row ss:Span="x"/></Table></Worksheet></Workbook>)",
        R"(<Workbook><Worksheet><Table><Row><Cell ss:MergeAcross="2"/><Cell ss:Index="2"/></Row></Table></Worksheet></Workbook>)",
    };
    for (const char* bytes : bad) {
        CGridModel grid = sampleGrid();
        std::string error;
        EXPECT_FALSE(CGridSpreadsheet::Read(grid, bytes, &error)) << bytes;
        EXPECT_FALSE(error.empty()) << bytes;
        EXPECT_EQ(grid.Rows(), 4);
        EXPECT_EQ(grid.Text(1, 2), "启动按钮");
    }
    CGridModel grid;
    std::string error;
    EXPECT_FALSE(CGridSpreadsheet::Load(grid, "/nonexistent/dir/table.xls", &error));
    EXPECT_FALSE(CGridSpreadsheet::Save(grid, "/nonexistent/dir/table.xls", &error));
}

// A header merged downwards, and below it a cell placed by index: one
// spreadsheet program counts the index over the columns the merges leave free
// (the fixture), the format over all columns. Both sheets read the same.
TEST(GridSpreadsheet, ACellPlacedByIndexBelowADownwardMergeLandsInItsColumnAsEitherProgramWritesIt)
{
    std::string freeCounted;
    {
        std::ifstream in(TARVIK_TEST_DATA_DIR "/merged-down-then-index.xml", std::ios::binary);
        ASSERT_TRUE(in);
        freeCounted.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string allCounted = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Sheet1"><Table ss:ExpandedColumnCount="5" ss:ExpandedRowCount="3">
  <Row><Cell ss:MergeDown="1"><Data ss:Type="String">No.</Data></Cell><Cell ss:MergeDown="1"><Data ss:Type="String">Name</Data></Cell>
   <Cell><Data ss:Type="String">Address</Data></Cell><Cell><Data ss:Type="String">Type</Data></Cell><Cell><Data ss:Type="String">Comment</Data></Cell></Row>
  <Row><Cell ss:Index="3"><Data ss:Type="String">D100</Data></Cell><Cell ss:Index="5"><Data ss:Type="String">Speed set point</Data></Cell></Row>
  <Row><Cell><Data ss:Type="Number">1</Data></Cell><Cell><Data ss:Type="String">Speed</Data></Cell><Cell><Data ss:Type="String">D100</Data></Cell>
   <Cell><Data ss:Type="String">INT</Data></Cell><Cell><Data ss:Type="String">Set point</Data></Cell></Row>
 </Table></Worksheet></Workbook>)";
    const std::string* sheets[] = {&freeCounted, &allCounted};
    for (const std::string* bytes : sheets) {
        SCOPED_TRACE(bytes == &freeCounted ? "indexes over the free columns" : "indexes over all columns");
        CGridModel grid;
        std::string error;
        ASSERT_TRUE(CGridSpreadsheet::Read(grid, *bytes, &error)) << error;
        EXPECT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.Cols(), 5);
        const char* second[5] = {"", "", "D100", "", "Speed set point"};
        for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.Text(1, c), second[c]) << c;
        EXPECT_EQ(grid.Text(0, 0), "No.");
        EXPECT_EQ(grid.Text(2, 4), "Set point");
    }
}

// A sheet refused says why, and where it stopped: the row, or the column
// definition that reached past the sheet's columns.
TEST(GridSpreadsheet, ARefusedSheetNamesItsReasonAndRow)
{
    const auto atRow = [](int row) { return g_fLoadFilledString(CGridSpreadsheet::k_nMsgAtRow, {std::to_string(row)}); };
    const auto atColumn = [](int col) {
        return g_fLoadFilledString(CGridSpreadsheet::k_nMsgAtColumn, {std::to_string(col)});
    };
    struct {
        const char* bytes;
        std::string reason;
    } cases[] = {
        {R"(<Workbook><Worksheet><Table><Row/><Row><Cell ss:MergeAcross="2"/><Cell ss:Index="2"/></Row></Table></Worksheet></Workbook>)",
         atRow(2) + "the cell index 2 names a column already taken by a cell or merge before it"},
        {R"(<Workbook><Worksheet><Table><Row><Cell ss:MergeDown="1"/></Row><Row><Cell ss:Index="x"/></Row></Table></Worksheet></Workbook>)",
         atRow(2) + "a cell index that is no number"},
        {R"(<Workbook><Worksheet><Table><Row/><Row/><Row><Cell ss:MergeAcross="-1"/></Row></Table></Worksheet></Workbook>)",
         atRow(3) + "a merged range that is no number"},
        {R"(<Workbook><Worksheet><Table><Row/><Row/><Row/><Row><Cell ss:Index="300"/></Row></Table></Worksheet></Workbook>)",
         atRow(4) + "too many columns"},
        {R"(<Workbook><Worksheet><Table><Row/><Row><Cell ss:Index="250" ss:MergeAcross="10"/></Row></Table></Worksheet></Workbook>)",
         atRow(2) + "too many columns"},
        {R"(<Workbook><Worksheet><Table><Column/><Column ss:Span="300"/></Table></Worksheet></Workbook>)",
         atColumn(2) + "too many columns"},
        {R"(<Workbook><Worksheet><Table><Column ss:Index="3"/><Column ss:Index="2"/></Table></Worksheet></Workbook>)",
         atColumn(2) + "a column index out of order"},
        {R"(<Workbook><Worksheet><Table><Row ss:Index="70000"/></Table></Worksheet></Workbook>)",
         atRow(70000) + "too many rows"},
        {R"(<Workbook><Worksheet><Table><Row ss:Index="65530" ss:Span="10"/></Table></Worksheet></Workbook>)",
         atRow(65530) + "too many rows"},
    };
    for (const auto& c : cases) {
        CGridModel grid = sampleGrid();
        std::string error;
        EXPECT_FALSE(CGridSpreadsheet::Read(grid, c.bytes, &error)) << c.bytes;
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(grid.Text(1, 2), "启动按钮");
    }
}

// A workbook written on one line: the XML fault is placed by its column.
TEST(GridSpreadsheet, AnXmlFaultInAOneLineWorkbookNamesItsColumn)
{
    const std::string rows = g_fWrittenRow({"Pump", "D0"}) + g_fWrittenRow({"Fan", "D1"});
    std::string book = g_fWrittenWorkbook(2, rows);
    const size_t broken = book.find("Fan</Data>") + 3;
    ASSERT_NE(broken, std::string::npos);
    book.replace(broken, 7, "</Dta>");  // the end tag does not match
    const size_t lineStart = book.rfind('\n', broken) + 1;
    CGridModel grid = sampleGrid();
    std::string error;
    ASSERT_FALSE(CGridSpreadsheet::Read(grid, book, &error));
    const std::string lead = "not a spreadsheet file: XML parse error: line 3, column ";
    ASSERT_EQ(error.rfind(lead, 0), 0u) << error;
    const long column = std::strtol(error.c_str() + lead.size(), nullptr, 10);
    const long fault = static_cast<long>(broken - lineStart) + 1;
    EXPECT_GE(column, fault) << error;
    EXPECT_LE(column, fault + 40) << error;
    EXPECT_EQ(grid.Text(1, 2), "启动按钮");
}

// Below a downward merge, indexes that fit both countings: the table that
// takes the sheet decides by what its columns hold; a text past the table's
// own columns decides nothing, one past the columns the sheet declares does.
TEST(GridSpreadsheet, IndexesReadTwoWaysAreDecidedByTheTakingTableOrNamed)
{
    // Row 2 below "Group" (merged down over column A): an empty B, then a
    // cell with the index 2 (B under the format's counting, C counting the
    // free columns), then maybe one more.
    const auto sheet = [](const std::string& table, const std::string& indexed, const std::string& next) {
        return "<Workbook><Worksheet><Table" + table + R"(>
  <Row><Cell ss:MergeDown="1"><Data>Group</Data></Cell><Cell><Data>Name</Data></Cell><Cell><Data>Note</Data></Cell></Row>
  <Row><Cell ss:Index="2"><Data>)" + indexed + "</Data></Cell>" + next + "</Row></Table></Worksheet></Workbook>";
    };
    const std::string beside = "<Cell><Data>y</Data></Cell>";
    // A table of three columns: names (no leading digit) in column 1, notes in column 2.
    const CGridSpreadsheet::CellFits fits = [](int row, int col, const std::string& text) {
        return row == 0 || col != 1 || text.empty() || text[0] < '0' || text[0] > '9';
    };
    struct {
        const char* name;
        std::string bytes;
        std::vector<int> inDoubt;
        const char* b2;
        const char* c2;
    } cases[] = {
        {"the table's columns decide", sheet("", "7", ""), {}, "", "7"},
        {"a text beside the table decides nothing", sheet("", "x", beside), {1}, "x", "y"},
        {"past the columns the sheet declares", sheet(R"( ss:ExpandedColumnCount="3")", "x", beside), {}, "x", "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGridModel grid;
        std::string error;
        std::vector<int> inDoubt;
        ASSERT_TRUE(CGridSpreadsheet::Read(grid, c.bytes, &error, fits, &inDoubt)) << error;
        EXPECT_EQ(inDoubt, c.inDoubt);
        EXPECT_EQ(grid.Text(1, 1), c.b2);
        EXPECT_EQ(grid.Text(1, 2), c.c2);
    }
    // Without a table to judge, the two readings stay in doubt.
    CGridModel grid;
    std::string error;
    EXPECT_FALSE(CGridSpreadsheet::Read(grid, sheet("", "7", ""), &error));
    EXPECT_EQ(error, g_fLoadFilledString(CGridSpreadsheet::k_nMsgRowsReadTwoWays, {"2"}));
    EXPECT_EQ(CGridSpreadsheet::RowList({0, 4, 9}), "1、5、10");
    EXPECT_EQ(CGridSpreadsheet::RowList({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "1、2、3、4、5、6、7、8、9、10等");
}

TEST(TableAddline, AcceptsOneToFiveHundred)
{
    const std::pair<const char*, int> good[] = {{"1", 1}, {" 500 ", 500}, {"10", 10}};
    for (auto [text, value] : good) {
        int count = 0;
        std::string message;
        EXPECT_TRUE(CTableAddline::Check(text, count, message)) << text;
        EXPECT_EQ(count, value);
    }
    for (const char* text : {"0", "501", "-1", "", "abc", "5x", "99999999999"}) {
        int count = 7;
        std::string message;
        EXPECT_FALSE(CTableAddline::Check(text, count, message)) << text;
        EXPECT_EQ(count, 7);
        EXPECT_EQ(message, "请输入一个1~500之间的整数");
    }
}

} // namespace
