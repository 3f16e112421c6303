// The monitor table's editing commands: deleting rows down to the one that
// stays, pasting cells where they fit and spreadsheet text, the two fills
// and the spreadsheet export and import.
#include "MonTestSupport.h"

#include "model/StringTable.h"
#include "tables/grid/GridClipCodec.h"
#include "tables/grid/GridSpreadsheet.h"

#include <filesystem>
#include <fstream>

namespace {

using V = CMonTableView;
using CMonTableEdit = CMonTableFixture;

std::vector<std::string> column(const CMonTableView& view, int col)
{
    std::vector<std::string> out;
    for (int r = 1; r < view.Grid().Rows(); ++r) out.push_back(view.Grid().Text(r, col));
    return out;
}

TEST_F(CMonTableEdit, DeletingEveryRowLeavesOneAndUndoBringsThemBack)
{
    Row(1, "D0", "INT", "-3");
    Row(2, "X7", "BOOL", "ON");
    Row(3, "C200", "DINT");
    const auto before = data.GetElemMonArray();
    SelectRows(1, 3);
    view.OnCommand(k_nCmdMonDeleteRows);
    EXPECT_EQ(view.Grid().Rows(), 2);
    ASSERT_EQ(data.GetCount(), 1);
    EXPECT_EQ(Cell(1, V::COL_ELEMENT), "");
    EXPECT_EQ(data.GetAt(0)->GetElement(), "");
    view.OnEditUndo();
    EXPECT_EQ(column(view, V::COL_ELEMENT), (std::vector<std::string>{"D0", "X7", "C200"}));
    EXPECT_EQ(column(view, V::COL_NEW), (std::vector<std::string>{"-3", "ON", ""}));
    EXPECT_EQ(data.GetElemMonArray(), before);
    view.OnEditRedo();
    EXPECT_EQ(data.GetCount(), 1);
}

TEST_F(CMonTableEdit, CopiedCellsArePastedOnlyWhereTheyFit)
{
    Row(1, "D0", "DINT");
    Row(2, "C199");
    Row(3, "D1");
    // Copy the type cell DINT, paste it onto C199 (no DINT there) and D1.
    view.Grid().Select(1, V::COL_TYPE, 1, V::COL_TYPE);
    view.OnEditCopy();
    view.Grid().SetCurrent(2, V::COL_TYPE);
    view.OnEditPaste();
    EXPECT_EQ(Cell(2, V::COL_TYPE), "BOOL");
    view.Grid().SetCurrent(3, V::COL_TYPE);
    view.OnEditPaste();
    EXPECT_EQ(Cell(3, V::COL_TYPE), "DINT");
    EXPECT_EQ(data.GetAt(2)->GetDataType(), softaddr::kDInt);
    // Into another column: refused.
    view.Grid().SetCurrent(3, V::COL_NEW);
    view.OnEditPaste();
    EXPECT_EQ(LastMessage(), g_fLoadString(62450));
    // A block below the last row appends rows; one undo takes rows and texts away.
    view.Grid().Select(1, V::COL_ELEMENT, 3, V::COL_ELEMENT);
    view.OnEditCopy();
    view.Grid().SetCurrent(3, V::COL_ELEMENT);
    view.OnEditPaste();
    EXPECT_EQ(column(view, V::COL_ELEMENT), (std::vector<std::string>{"D0", "C199", "D0", "C199", "D1"}));
    EXPECT_EQ(data.GetCount(), 5);
    view.OnEditUndo();
    EXPECT_EQ(column(view, V::COL_ELEMENT), (std::vector<std::string>{"D0", "C199", "D1"}));
    EXPECT_EQ(data.GetCount(), 3);
    // Edits after a paste are recorded again.
    Type(1, V::COL_ELEMENT, "D5");
    view.OnEditUndo();
    EXPECT_EQ(Cell(1, V::COL_ELEMENT), "D0");
}

TEST_F(CMonTableEdit, SpreadsheetTextIsPastedUpToTheNewValueColumn)
{
    Row(1, "D0");
    view.Grid().SetCurrent(1, V::COL_ELEMENT);
    clipboard.SetText("D10\tINT\r\nX7\tBOOL\r\nD12");
    view.OnEditPaste();
    EXPECT_EQ(column(view, V::COL_ELEMENT), (std::vector<std::string>{"D10", "X7"}));  // "D12" ends no cell
    EXPECT_EQ(data.GetAt(1)->GetDataType(), softaddr::kBool);
    // A text reaching column 7 is refused, though its average width would fit.
    view.Grid().SetCurrent(1, V::COL_FORMAT);
    clipboard.SetText("a\r\nb\tc\td\te\r\n");
    view.OnEditPaste();
    EXPECT_EQ(LastMessage(), g_fLoadString(63461));
    EXPECT_EQ(column(view, V::COL_ELEMENT), (std::vector<std::string>{"D10", "X7"}));
}

TEST_F(CMonTableEdit, FillsCopyAWordWhereItFitsAndCountElementsOn)
{
    Row(1, "D0", "DINT");
    Row(2, "C199");
    Row(3, "D1");
    view.Grid().Select(1, V::COL_TYPE, 3, V::COL_TYPE);
    ASSERT_TRUE(view.IsCommandEnabled(k_nCmdMonCopyFill));
    view.OnCommand(k_nCmdMonCopyFill);
    EXPECT_EQ(column(view, V::COL_TYPE), (std::vector<std::string>{"DINT", "BOOL", "DINT"}));

    // X7 over four rows: X10, X11, X12 (octal); numbers the model lacks are skipped.
    hardware.ranges["X"] = {0, 9};  // X0..X11 octal
    Row(4, "X7");
    for (int i = 0; i < 3; ++i) view.OnAppendRow();
    view.Grid().Select(4, V::COL_ELEMENT, 7, V::COL_ELEMENT);
    ASSERT_TRUE(view.IsCommandEnabled(k_nCmdMonSeriesFill));
    view.OnCommand(k_nCmdMonSeriesFill);
    EXPECT_EQ(Cell(5, V::COL_ELEMENT), "X10");
    EXPECT_EQ(Cell(6, V::COL_ELEMENT), "X11");
    EXPECT_EQ(Cell(7, V::COL_ELEMENT), "");
    view.OnEditUndo();
    EXPECT_EQ(Cell(5, V::COL_ELEMENT), "");
    // Not a plain element: no series fill.
    Type(4, V::COL_ELEMENT, "K4Y0");
    EXPECT_FALSE(view.IsCommandEnabled(k_nCmdMonSeriesFill));
}

TEST_F(CMonTableEdit, ImportRebuildsTheItemsAndIgnoresTheFilesValues)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("montable-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "table.xls").string();
    Row(1, "D0", "INT", "-7");
    Row(2, "Y7", "BOOL", "ON");
    view.Grid().SetText(1, V::COL_CURRENT, "123");
    view.Grid().SetText(2, V::COL_ERROR, "3");  // a stale error code in the file
    ASSERT_TRUE(view.ExportTo(path));

    CElemMonData other;
    view.SetData(&other);
    view.FillGrid();
    view.OnAppendRow();
    ASSERT_TRUE(view.ImportFrom(path));
    ASSERT_EQ(other.GetCount(), 2);
    EXPECT_EQ(other.GetAt(0)->GetElement(), "D0");
    EXPECT_EQ(other.GetAt(0)->GetNewValue(), "-7");
    EXPECT_EQ(other.GetAt(1)->GetDataTypeStr(), "BOOL");
    EXPECT_EQ(other.GetAt(1)->GetErrorFlags(), 0);
    EXPECT_EQ(Cell(1, V::COL_CURRENT), "");
    EXPECT_FALSE(view.UndoHistory().CanUndo());

    // A broken file: 62862 with the reason, and the list stays.
    { std::ofstream(dir / "broken.xls") << "<Workbook><Row"; }
    EXPECT_FALSE(view.ImportFrom((dir / "broken.xls").string()));
    const std::string xmlFault = g_fLoadString(CGridSpreadsheet::k_nMsgXmlFaultAt);
    EXPECT_EQ(LastMessage().rfind(g_fLoadString(62862) + "\n" + xmlFault.substr(0, xmlFault.find('%')), 0), 0u)
        << LastMessage();
    EXPECT_EQ(other.GetCount(), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
