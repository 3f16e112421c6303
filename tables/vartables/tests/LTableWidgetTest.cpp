// The local variable pane offscreen over a program document's list: the
// variable-type column never opens an editor, the data type does, and the
// chosen type gives the variable its address at once.
#include "docview/ChildFrame.h"
#include "docview/DocTemplateTable.h"
#include "docview/LocalVarPane.h"
#include "docview/MDIDocBase.h"
#include "tables/vartables/VarTableRegistration.h"
#include "model/VarTable.h"
#include "tables/vartables/GTableView.h"
#include "tables/vartables/LTableWidget.h"
#include "tables/vartables/tests/LTablePaneHand.h"
#include "tables/grid/TableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CProgramDoc : public CMDIDocBase {
public:
    CLVTList list;
    bool bLocked = false;
    int nPrints = 0, nPreviews = 0;
    CLVTList* GetLVTList() override { return &list; }
    bool IsLocked() const override { return bLocked; }
    void Print() override { ++nPrints; }
    void PrintPreview() override { ++nPreviews; }

protected:
    bool LoadFile(const std::string&) override { return true; }
    bool OnSaveDocument(const std::string&) override { return true; }
};

} // namespace

TEST(LTableWidget, DataTypeChoiceAssignsAddressesAndMarksTheProgram)
{
    CProgramDoc document;
    CLVTItem item;
    item.strName = "count";
    item.nIOType = LVT_IN;
    document.list.Add(item);
    document.list.Add(CLVTItem{});
    CLTableWidget pane(document);
    document.SetTableView(&pane);
    pane.resize(700, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QAbstractItemModel* model = pane.model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "count");
    EXPECT_EQ(model->index(0, 1).data().toString(), "IN");
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(pane.isColumnHidden(4));

    ASSERT_TRUE(model->setData(model->index(0, 2), "DWORD"));
    EXPECT_EQ(document.list.Items()[0].nDataType, 8);
    EXPECT_EQ(pane.verticalHeader()->model()->headerData(0, Qt::Vertical).toString(), "V0");
    EXPECT_EQ(document.list.Items()[0].strAddress, "V0");
    EXPECT_TRUE(document.IsModified());

    // A main program keeps no parameters.
    document.GetTableView()->SetProgramKind(0);
    EXPECT_EQ(model->index(0, 1).data().toString(), "TEMP");
    // Online modify: nothing opens an editor.
    document.GetTableView()->SetOnlineModify(true);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    document.SetTableView(nullptr);
}

TEST(LTableWidget, AProgramWindowGetsThePaneOnceTheTablesAreAttached)
{
    CDocTemplateTable templates;
    templates.RegisterAll();
    g_fAttachVarTables(templates);
    structDocTemplate program = *templates.GetDocTemplate(0);
    auto document = std::make_unique<CProgramDoc>();
    CProgramDoc* shown = document.get();
    shown->list.Add(CLVTItem{});
    {
        CChildFrame child(std::move(document), program);
        auto* pane = dynamic_cast<CLTableWidget*>(child.TableView());
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(shown->GetTableView(), static_cast<ILocalVarPane*>(pane));
        EXPECT_EQ(pane->model()->rowCount(), 1);
        EXPECT_EQ(templates.EditorOf(3), "CGTableView");
        // With the focus in the pane the frame's commands (the caret commands) go to it.
        child.show();
        child.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&child));
        pane->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(child.ActiveView(), pane);
        child.ActivateEditorView();
        QApplication::processEvents();
        EXPECT_EQ(child.ActiveView(), child.EditorView());
    }
    g_fSetLocalVarPaneFactory({});
}

TEST(LTableWidget, AProtectedProgramsPaneEditsNothingAndPrintsTheProgram)
{
    CProgramDoc document;
    CLVTItem item;
    item.strName = "speed";
    document.list.Add(item);
    document.SetTableReadOnly(true);  // as a protected program's load does
    CLTableWidget pane(document);
    document.SetTableView(&pane);
    QAbstractItemModel* model = pane.model();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    structCommandUI ui;
    ASSERT_TRUE(pane.OnUpdateViewCommand(k_nCmdAddLines, ui));
    EXPECT_FALSE(ui.bEnabled);
    model->setData(model->index(0, 0), "other");
    EXPECT_EQ(document.list.Items()[0].strName, "speed");

    // Print and Print preview go to the program document.
    ASSERT_TRUE(pane.OnUpdateViewCommand(k_nCmdFilePrint, ui));
    EXPECT_TRUE(ui.bEnabled);
    EXPECT_TRUE(pane.OnViewCommand(k_nCmdFilePrint));
    EXPECT_TRUE(pane.OnViewCommand(k_nCmdFilePrintPreview));
    EXPECT_EQ(document.nPrints, 1);
    EXPECT_EQ(document.nPreviews, 1);
    // A locked program is not printed from the pane.
    document.bLocked = true;
    ASSERT_TRUE(pane.OnUpdateViewCommand(k_nCmdFilePrintPreview, ui));
    EXPECT_FALSE(ui.bEnabled);
    pane.OnViewCommand(k_nCmdFilePrint);
    EXPECT_EQ(document.nPrints, 1);

    // The program unprotected: the pane edits again.
    document.bLocked = false;
    document.SetTableReadOnly(false);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    ASSERT_TRUE(pane.OnUpdateViewCommand(k_nCmdAddLines, ui));
    EXPECT_TRUE(ui.bEnabled);
    document.SetTableView(nullptr);
}

namespace {

// The pane of a subroutine, shown, with the mouse and keys of a user.
class CPaneByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane = std::make_unique<CLTableWidget>(document);
        document.SetTableView(pane.get());
        pane->SetProgramKind(1);
        pane->resize(900, 400);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->activateWindow();
        pane->setFocus();
        hand = std::make_unique<CLTablePaneHand>(*pane);
    }
    void TearDown() override { document.SetTableView(nullptr); }

    CProgramDoc document;
    std::unique_ptr<CLTableWidget> pane;
    std::unique_ptr<CLTablePaneHand> hand;
};

} // namespace

TEST_F(CPaneByHand, RowsAreTypedChosenAndAddedWithTheMouseAndTheKeys)
{
    // A new program: one row to begin with.
    ASSERT_EQ(pane->model()->rowCount(), 1);
    hand->Type(1, 1, "run");
    EXPECT_EQ(document.list.Items()[0].strName, "run");
    // Enter walks on to the data type.
    hand->Key(Qt::Key_Return);
    EXPECT_EQ(pane->Logic().Grid().Col(), 3);
    hand->Choose(1, 3, "BOOL");
    hand->Choose(1, 2, "IN");
    EXPECT_EQ(hand->Text(1, 0), "LM0");
    EXPECT_EQ(document.list.Items()[0].nIOType, LVT_IN);
    // Down on the last row adds one.
    hand->Click(1, 4);
    hand->Key(Qt::Key_Down);
    ASSERT_EQ(document.list.GetCount(), 2);
    // The right-click menu's "添加行(&B)" adds another, its "插入行(&I)" one before the row.
    ASSERT_NO_FATAL_FAILURE(hand->MenuEntry(2, 1, 'B'));
    ASSERT_EQ(document.list.GetCount(), 3);
    hand->Type(3, 1, "last");
    ASSERT_NO_FATAL_FAILURE(hand->MenuEntry(3, 1, 'I'));
    ASSERT_EQ(document.list.GetCount(), 4);
    EXPECT_EQ(hand->Text(4, 1), "last");
    EXPECT_EQ(hand->Text(3, 1), "");
    EXPECT_TRUE(document.IsModified());

    // Enter in the comment of the last row adds a row and goes to its name.
    hand->Click(4, 4);
    hand->Key(Qt::Key_Return);
    ASSERT_EQ(document.list.GetCount(), 5);
    EXPECT_EQ(pane->Logic().Grid().Row(), 5);
    EXPECT_EQ(pane->Logic().Grid().Col(), 1);
    // A name copied and pasted in the pane's own clipboard format, then undone
    // (the copy's own cells are not pasted a second time).
    hand->Click(1, 1);
    QTest::keyClick(pane.get(), Qt::Key_C, Qt::ControlModifier);
    hand->Click(5, 1);
    QTest::keyClick(pane.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(document.list.Items()[4].strName, "run");
    EXPECT_EQ(document.list.Items()[4].nCheckResult & 1, 1);  // the name twice
    QTest::keyClick(pane.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.list.Items()[4].strName, "");
    EXPECT_EQ(document.list.Items()[0].nCheckResult, 0);
    // "删除行(&L)" takes the row away.
    ASSERT_NO_FATAL_FAILURE(hand->MenuEntry(5, 1, 'L'));
    EXPECT_EQ(document.list.GetCount(), 4);
}
