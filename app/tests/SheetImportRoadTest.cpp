// A workbook edited in the spreadsheet program that counts cell indexes over
// the free columns (a cell merged down over the row below) imported as a
// user does it, with the shipped model: the global variable table and a
// monitor table opened from the project tree, their File-menu import, the
// file chosen in the Open dialog, and the question about rows in doubt
// answered Cancel, then OK.

#include "app/tests/SimRoadTest.h"

#include "docview/ChildFrame.h"
#include "model/DCenter.h"
#include "model/ElemMonData.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "tables/grid/GridSpreadsheet.h"
#include "tables/montable/MonTableView.h"
#include "tables/tests/DownMergeLayouts.h"
#include "tables/gridview/GridTableWidget.h"
#include "tables/vartables/GTableView.h"

#include <QTreeWidget>

#include <fstream>
#include <optional>

namespace {

using Tree = CWorkSpaceTreeCtrl;

class SheetImportRoad : public CSimRoadTest {
protected:
    CWorkspaceBar& Bar() { return *Frame().ProjectTree(); }

    // The table a layout is for, opened by a double click on its item in the project tree.
    CTableView* OpenFromTree(Tree::EnumNode node)
    {
        Bar().RefreshTree();
        QTreeWidgetItem* parent = Bar().ItemOf(Bar().Logic().Node(node));
        if (!parent || parent->childCount() < 1) return nullptr;
        QTreeWidgetItem* item = parent->child(0);
        Bar().Tree()->setCurrentItem(item);
        emit Bar().Tree()->itemDoubleClicked(item, 0);
        g_fPumpUI();
        auto* widget = Frame().ActiveChild() ? dynamic_cast<CGridTableWidget*>(Frame().ActiveChild()->EditorView()) : nullptr;
        return widget ? &widget->View() : nullptr;
    }
    const structDownMergeLayout& Layout(EnumLayoutTable table, bool inDoubt)
    {
        for (const structDownMergeLayout& layout : g_fDownMergeLayouts())
            if (layout.nTable == table && layout.bMisplacedBefore && layout.rowsInDoubt.empty() != inDoubt) return layout;
        ADD_FAILURE() << "no such layout";
        return g_fDownMergeLayouts().front();
    }
    std::string Saved(const structDownMergeLayout& layout, const std::string& name)
    {
        const std::string path = m_work.File(name);
        std::ofstream(path, std::ios::binary) << layout.Workbook();
        return path;
    }
    // The File menu's import command, the file chosen in its Open dialog, a question answered.
    void Import(int command, const std::string& path, std::optional<platform::EnumPromptAnswer> answer = {})
    {
        m_prompter.PushText(path);
        if (answer) m_prompter.Push(*answer);
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(command)->isEnabled()) << command;
        Frame().Action(command)->trigger();
        g_fPumpUI();
    }
};

TEST_F(SheetImportRoad, TheGlobalTableImportsARowBelowADownwardMergeIntoItsColumns)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("Sheets", 1));
    ASSERT_NE(OpenFromTree(Tree::k_nGVT), nullptr) << Said();
    const structDownMergeLayout& layout = Layout(EnumLayoutTable::Global, false);
    ASSERT_NO_FATAL_FAILURE(Import(k_nCmdImportTable, Saved(layout, "variables.xml")));

    EXPECT_EQ(m_prompter.Remaining(), 0u);
    EXPECT_TRUE(m_prompter.MessageTexts().empty()) << Said();
    CGVTList& list = *App().GetDCenter()->GetGVTList();
    ASSERT_EQ(list.GetCountOfTable(0), 2) << Said();
    EXPECT_EQ(list.GetTableItem(0, 0)->strName, "Pump");
    const CGVTItem& below = *list.GetTableItem(0, 1);
    EXPECT_EQ(below.strName, layout.texts[1]);
    EXPECT_EQ(below.strAddress, layout.texts[2]);
    EXPECT_EQ(below.strComment, layout.texts[3]);
    EXPECT_EQ(below.nCheckResult, 0);
}

TEST_F(SheetImportRoad, TheMonitorTableAsksAboutRowsInDoubtAndTheUsersCancelKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("Sheets", 1));
    Bar().Logic().Select(Bar().Logic().Node(Tree::k_nMonitor));
    Bar().Logic().OnCommand(treecmd::ID_INSERT_MONITOR);
    auto* table = dynamic_cast<CMonTableView*>(OpenFromTree(Tree::k_nMonitor));
    ASSERT_NE(table, nullptr) << Said();
    CElemMonData& elements = *table->Data();

    // A row the table places by what its columns hold: no question.
    const structDownMergeLayout& placed = Layout(EnumLayoutTable::Monitor, false);
    ASSERT_NO_FATAL_FAILURE(Import(k_nCmdMonImport, Saved(placed, "placed.xml")));
    EXPECT_TRUE(m_prompter.MessageTexts().empty()) << Said();
    ASSERT_EQ(elements.GetCount(), 2) << Said();
    EXPECT_EQ(elements.GetAt(1)->GetElement(), placed.texts[CMonTableView::COL_ELEMENT]);
    EXPECT_EQ(elements.GetAt(1)->GetNewValue(), placed.texts[CMonTableView::COL_NEW]);

    // Rows in doubt: the question names them, and Cancel keeps the table as it was.
    const structDownMergeLayout& doubtful = Layout(EnumLayoutTable::Monitor, true);
    const std::string path = Saved(doubtful, "doubtful.xml");
    const std::string question =
        g_fLoadFilledString(CGridSpreadsheet::k_nMsgRowsReadTwoWays, {CGridSpreadsheet::RowList(doubtful.rowsInDoubt)}) +
        "\n" + g_fLoadString(k_nMsgImportAnyway);
    ASSERT_NO_FATAL_FAILURE(Import(k_nCmdMonImport, path, platform::EnumPromptAnswer::Cancel));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{question}) << Said();
    EXPECT_EQ(m_prompter.Remaining(), 0u);
    ASSERT_EQ(elements.GetCount(), 2);
    EXPECT_EQ(elements.GetAt(1)->GetElement(), placed.texts[CMonTableView::COL_ELEMENT]);
    EXPECT_EQ(table->Grid().Text(2, CMonTableView::COL_ELEMENT), placed.texts[CMonTableView::COL_ELEMENT]);

    // OK: the table is read from the file.
    m_prompter.Clear();
    ASSERT_NO_FATAL_FAILURE(Import(k_nCmdMonImport, path, platform::EnumPromptAnswer::Ok));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{question}) << Said();
    ASSERT_EQ(elements.GetCount(), 2);
    EXPECT_EQ(elements.GetAt(1)->GetElement(), doubtful.texts[CMonTableView::COL_ELEMENT]);
}

} // namespace
