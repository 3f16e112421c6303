// Workbooks with a cell merged down, as the spreadsheet program that counts
// cell indexes over the free columns saves them, read for the global
// variable table and the monitor table: every cell in the column its writer
// meant, or the user asked about the rows no reading can place for certain.
#include "model/ElemMonData.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridModel.h"
#include "tables/grid/GridSpreadsheet.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/montable/MonTableView.h"
#include "tables/tests/DownMergeLayouts.h"
#include "tables/vartables/GTableView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class CLayoutLexer : public CRangeHWLexer {
public:
    CLayoutLexer() { ranges = {{"D", {0, 7999}}, {"X", {0, 127}}, {"Y", {0, 127}}, {"M", {0, 2047}}}; }
};

class SheetImport : public ::testing::Test {
protected:
    CLayoutLexer hardware;
    platform::CScriptedPrompter prompter;
    CGVTList globals;
    CGTableView global;
    CElemMonData elements;
    CMonTableView monitor;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sheet-import-" + std::to_string(::getpid()));

    void SetUp() override
    {
        std::filesystem::create_directories(dir);
        global.SetList(&globals);
        global.SetHardware(&hardware);
        global.SetPrompter(&prompter);
        global.m_fnIsKeyword = [](const std::string& word) { return word == "LD" || word == "OUT"; };
        global.SetUp();
        monitor.SetData(&elements);
        monitor.SetGlobalList(&globals);
        monitor.SetHardware(&hardware);
        monitor.SetPrompter(&prompter);
        monitor.m_fnElemType = [](const std::string& cls) -> unsigned { return cls == "D" ? 62 : 1; };
        monitor.SetUp();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    CTableView& TableOf(const structDownMergeLayout& layout)
    {
        return layout.nTable == EnumLayoutTable::Global ? static_cast<CTableView&>(global) : monitor;
    }
    CGridSpreadsheet::CellFits FitsOf(const structDownMergeLayout& layout)
    {
        CTableView* table = &TableOf(layout);
        return [table](int row, int col, const std::string& text) { return table->SheetCellFits(row, col, text); };
    }
    std::string File(const structDownMergeLayout& layout)
    {
        const std::string path = (dir / "layout.xml").string();
        std::ofstream(path, std::ios::binary) << layout.Workbook();
        return path;
    }
};

TEST_F(SheetImport, EveryDownMergeLayoutReadsIntoTheColumnsItsWriterMeantOrNamesTheRowsInDoubt)
{
    for (const structDownMergeLayout& layout : g_fDownMergeLayouts()) {
        SCOPED_TRACE(layout.strName);
        CGridModel grid;
        std::string error;
        std::vector<int> inDoubt{99};
        ASSERT_TRUE(CGridSpreadsheet::Read(grid, layout.Workbook(), &error, FitsOf(layout), &inDoubt)) << error;
        EXPECT_EQ(inDoubt, layout.rowsInDoubt);
        if (layout.rowsInDoubt.empty()) {
            ASSERT_GE(grid.Cols(), layout.Columns());
            for (int col = 0; col < layout.Columns(); ++col)
                EXPECT_EQ(grid.Text(layout.nRow, col), layout.texts[col]) << "column " << col;
        }
        // With nobody to ask, rows in doubt refuse the sheet and say which.
        CGridModel unasked;
        unasked.SetText(0, 0, "kept");
        const bool read = CGridSpreadsheet::Read(unasked, layout.Workbook(), &error, FitsOf(layout));
        EXPECT_EQ(read, layout.rowsInDoubt.empty());
        if (!read) {
            EXPECT_EQ(error, g_fLoadFilledString(CGridSpreadsheet::k_nMsgRowsReadTwoWays,
                                                 {CGridSpreadsheet::RowList(layout.rowsInDoubt)}));
            EXPECT_EQ(unasked.Text(0, 0), "kept");
        }
    }
}

// The import commands' road from the file: the global variables and the
// monitored elements get the texts of their own columns.
TEST_F(SheetImport, TheTablesImportTheLayoutsTheyCanPlaceWithoutAQuestion)
{
    for (const structDownMergeLayout& layout : g_fDownMergeLayouts()) {
        if (!layout.rowsInDoubt.empty()) continue;
        SCOPED_TRACE(layout.strName);
        ASSERT_TRUE(TableOf(layout).ImportFrom(File(layout))) << testing::PrintToString(prompter.MessageTexts());
        EXPECT_TRUE(prompter.MessageTexts().empty()) << testing::PrintToString(prompter.MessageTexts());
        const int item = layout.nRow - 1;
        if (layout.nTable == EnumLayoutTable::Global) {
            const CGVTItem* variable = globals.GetTableItem(0, item);
            ASSERT_NE(variable, nullptr);
            EXPECT_EQ(variable->strName, layout.texts[1]);
            EXPECT_EQ(variable->strAddress, layout.texts[2]);
            EXPECT_EQ(variable->strComment, layout.texts[3]);
        } else {
            const CElemMonItem* element = elements.GetAt(item);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->GetElement(), layout.texts[CMonTableView::COL_ELEMENT]);
            EXPECT_EQ(element->GetNewValue(), layout.texts[CMonTableView::COL_NEW]);
            EXPECT_EQ(monitor.Grid().Text(layout.nRow, CMonTableView::COL_FORMAT), layout.texts[CMonTableView::COL_FORMAT]);
        }
    }
}

TEST_F(SheetImport, RowsInDoubtAreNamedAndTheUsersCancelKeepsTheTable)
{
    const structDownMergeLayout* doubtful = nullptr;
    for (const structDownMergeLayout& layout : g_fDownMergeLayouts())
        if (!layout.rowsInDoubt.empty() && layout.nTable == EnumLayoutTable::Monitor) doubtful = &layout;
    ASSERT_NE(doubtful, nullptr);
    elements.AddElem("X1", 1);
    monitor.FillGrid();
    const std::string path = File(*doubtful);

    prompter.Push(platform::EnumPromptAnswer::Cancel);
    EXPECT_FALSE(monitor.ImportFrom(path));
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    const auto& question = prompter.Prompts()[0];
    EXPECT_EQ(question.text, g_fLoadFilledString(CGridSpreadsheet::k_nMsgRowsReadTwoWays, {"3"}) + "\n" +
                                 g_fLoadString(k_nMsgImportAnyway));
    EXPECT_EQ(question.buttons, platform::EnumPromptButtons::OkCancel);
    ASSERT_EQ(elements.GetCount(), 1);
    EXPECT_EQ(elements.GetAt(0)->GetElement(), "X1");
    EXPECT_EQ(monitor.Grid().Text(1, CMonTableView::COL_ELEMENT), "X1");
    EXPECT_FALSE(monitor.IsModified());

    // Confirmed, the sheet is read as the format counts its indexes.
    prompter.Push(platform::EnumPromptAnswer::Ok);
    ASSERT_TRUE(monitor.ImportFrom(path));
    ASSERT_EQ(elements.GetCount(), 2);
    EXPECT_EQ(elements.GetAt(1)->GetElement(), "D1");
    EXPECT_TRUE(monitor.IsModified());
}

} // namespace
