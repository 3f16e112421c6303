// Working the SFC view with mouse and keyboard on the offscreen platform:
// the rubber band and its automatic scrolling, Shift and right clicks, the
// two context menus, the caret keys, the element tooltip and a drop on a
// zoomed and scrolled view.

#include "SFCViewFixture.h"

#include "model/LDData.h"
#include "model/LDGridNotation.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using CSFCInteractionTest = CSFCViewTest;

TEST_F(CSFCInteractionTest, ADragSelectsTheSpannedCellsAndTheCaretEndsOnTheReleaseCell)
{
    SFCElemPtr inside[] = {Put(SFC_STEP, 2, 1, "S20"), Put(SFC_TRANS, 3, 2), Put(SFC_STEP, 5, 3, "S21")};
    SFCElemPtr outside[] = {Put(SFC_STEP, 1, 1, "S22"), Put(SFC_STEP, 6, 3, "S23"), Put(SFC_STEP, 4, 4, "S24")};
    CSFCView& view = View();
    Press(CellCentre(2, 1));
    Drag(CellCentre(4, 2));
    Drag(CellCentre(5, 3));
    Release(CellCentre(5, 3));
    EXPECT_EQ(view.GetSelectedCount(), 3);
    for (const SFCElemPtr& e : inside) EXPECT_TRUE(e->IsSelected()) << e->GetText();
    for (const SFCElemPtr& e : outside) EXPECT_FALSE(e->IsSelected()) << e->GetText();
    EXPECT_EQ(view.GetCaret().nRow, 5);
    EXPECT_EQ(view.GetCaret().nCol, 3);
    // The dotted band keeps rows 2 to 5 and columns 1 to 3.
    EXPECT_EQ(view.GetFocusRect(), view.CellRect({2, 1}).United(view.CellRect({5, 3})));
}

TEST_F(CSFCInteractionTest, APlaceOfTheChartPutsTheCaretOnItsCell)
{
    Put(SFC_STEP, 2, 1, "S20");
    Put(SFC_STEP, 5, 3, "S21");
    CSFCView& view = View();
    // As the cross reference and the output pane reach it: through the document.
    IEditorLocation* place = dynamic_cast<IEditorLocation*>(&m_doc);
    ASSERT_NE(nullptr, place);
    place->SelectLocation(5, 3, -1, -1);
    EXPECT_EQ(5, view.GetCaret().nRow);
    EXPECT_EQ(3, view.GetCaret().nCol);
}

TEST_F(CSFCInteractionTest, ADragBelowTheWindowScrollsUntilReleasedAndLeavesNoTimer)
{
    CSFCView& view = View(QSize(400, 200));
    Press(CellCentre(1, 1));
    const QPoint below(100, view.viewport()->height() + 40);
    Drag(below);
    EXPECT_TRUE(view.IsAutoScrolling());
    const int first = view.verticalScrollBar()->value();
    QTest::qWait(450);
    const int later = view.verticalScrollBar()->value();
    EXPECT_GT(later, first) << "no scrolling while the mouse rests outside";
    // The band follows the scrolling: it reaches rows below the first window.
    EXPECT_GT(view.GetFocusRect().bottom, view.CellRect({8, 1}).bottom);

    // Back inside: the scrolling stops.
    Drag(QPoint(100, 100));
    EXPECT_FALSE(view.IsAutoScrolling());
    Drag(below);
    EXPECT_TRUE(view.IsAutoScrolling());
    Release(below);
    EXPECT_FALSE(view.IsAutoScrolling());
    const int released = view.verticalScrollBar()->value();
    QTest::qWait(250);
    EXPECT_EQ(view.verticalScrollBar()->value(), released);
    for (QTimer* timer : view.findChildren<QTimer*>()) EXPECT_FALSE(timer->isActive());
}

TEST_F(CSFCInteractionTest, ShiftClickExtendsTheBandAndARightClickInsideItKeepsTheSelection)
{
    Put(SFC_STEP, 1, 1, "S20");
    Put(SFC_TRANS, 2, 1);
    Put(SFC_STEP, 3, 2, "S21");
    CSFCView& view = View();
    Press(CellCentre(1, 1));
    Release(CellCentre(1, 1));
    Mouse(QEvent::MouseButtonPress, CellCentre(3, 2), Qt::LeftButton, Qt::ShiftModifier);
    Release(CellCentre(3, 2));
    EXPECT_EQ(view.GetSelectedCount(), 3);
    EXPECT_EQ(view.GetFocusRect(), view.CellRect({1, 1}).United(view.CellRect({3, 2})));

    Mouse(QEvent::MouseButtonPress, CellCentre(2, 2), Qt::RightButton);
    EXPECT_EQ(view.GetSelectedCount(), 3);
    EXPECT_EQ(view.CreateContextMenu()->objectName(), "menu206");
    // Outside the band the caret goes to the clicked cell.
    Mouse(QEvent::MouseButtonPress, CellCentre(6, 6), Qt::RightButton);
    EXPECT_EQ(view.GetSelectedCount(), 0);
    EXPECT_EQ(view.GetCaret().nRow, 6);
    EXPECT_EQ(view.GetCaret().nCol, 6);
}

TEST_F(CSFCInteractionTest, TheMonitoringMenuOffersTheMonitorTablesOnlyForSteps)
{
    Put(SFC_STEP, 1, 1, "S20");
    Put(SFC_TRANS, 2, 1);
    m_host.monitorMenu = {{33074, "MonTab1"}, {33075, "MonTab2"}};
    CSFCView& view = View();
    view.SetMonitorMode(1);
    const auto tablesOf = [](QMenu& menu) -> QMenu* { return menu.findChild<QMenu*>("menuMonitorTables"); };

    // Only the transition selected: the item is there, disabled.
    Press(CellCentre(2, 1));
    Release(CellCentre(2, 1));
    std::unique_ptr<QMenu> menu = view.CreateContextMenu();
    EXPECT_EQ(menu->objectName(), "menu271");
    QMenu* tables = tablesOf(*menu);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->title().toStdString(), "添加到监控表");
    EXPECT_FALSE(tables->menuAction()->isEnabled());
    ASSERT_EQ(tables->actions().size(), 2);
    EXPECT_EQ(tables->actions()[1]->text().toStdString(), "MonTab2");

    // With the step: enabled, and its item adds the step.
    Press(CellCentre(1, 1));
    Drag(CellCentre(2, 1));
    Release(CellCentre(2, 1));
    menu = view.CreateContextMenu();
    tables = tablesOf(*menu);
    ASSERT_NE(tables, nullptr);
    EXPECT_TRUE(tables->menuAction()->isEnabled());
    tables->actions()[1]->trigger();
    ASSERT_EQ(m_host.addedToMonitorTables.size(), 1u);
    EXPECT_EQ(m_host.addedToMonitorTables[0].nCommandId, 33075);
    EXPECT_EQ(m_host.addedToMonitorTables[0].strElement, "S20");

    // The monitoring menu's items: write, force, unforce, unforce all, read all forces, inner ladder.
    std::vector<int> ids;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu()) ids.push_back(a->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{32966, 32895, 32896, 32897, 32898, 32953}));
    view.SetMonitorMode(0);
    EXPECT_EQ(view.CreateContextMenu()->objectName(), "menu206");
}

TEST_F(CSFCInteractionTest, TheCaretKeysMoveInsideTheShownGrid)
{
    CSFCView& view = View(QSize(1200, 300));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row, col;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, 0},       {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_End, Qt::NoModifier, 1, view.GetCols() - 1},
        {Qt::Key_Home, Qt::NoModifier, 1, 0},
        {Qt::Key_End, Qt::ControlModifier, view.GetRows() - 1, view.GetCols() - 1},
        {Qt::Key_Down, Qt::NoModifier, view.GetRows() - 1, view.GetCols() - 1},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0}, {Qt::Key_Up, Qt::NoModifier, 0, 0},
        {Qt::Key_Left, Qt::NoModifier, 0, 0},
    };
    for (const auto& s : steps) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(view.GetCaret().nRow, s.row) << s.key;
        EXPECT_EQ(view.GetCaret().nCol, s.col) << s.key;
    }
    // Home at column 0 is disabled as a command; the key still sets the caret again.
    structCommandUI ui;
    ASSERT_TRUE(view.OnUpdateViewCommand(33042, ui));
    EXPECT_FALSE(ui.bEnabled);
    ASSERT_TRUE(view.OnUpdateViewCommand(33045, ui));
    EXPECT_TRUE(ui.bEnabled);
    ASSERT_TRUE(view.OnUpdateViewCommand(59139, ui));
    EXPECT_EQ(ui.strText, "行:    1, 列:    1");
    ASSERT_TRUE(view.OnUpdateViewCommand(59140, ui));
    EXPECT_FALSE(ui.bEnabled);
    EXPECT_TRUE(ui.bHasText && ui.strText.empty());

    // Page down: the rows of one window, less one.
    Key(Qt::Key_PageDown);
    const int n = static_cast<int>((view.GetVisibleRect().Height() / view.GetZoom() - 10) / 22);
    EXPECT_EQ(view.GetCaret().nRow, n - 1);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(view.GetCaret().nRow, 0);
}

TEST_F(CSFCInteractionTest, TheTooltipShowsTheAddressAndMarksAnEmptyInnerLadder)
{
    Put(SFC_STEP, 1, 1, "S20");
    SFCElemPtr full = Put(SFC_STEP, 1, 2, "S21");
    ASSERT_TRUE(full->HasInnerLAD());
    ASSERT_TRUE(g_fParseLDGrid("[X0] (Y0)", *full->GetLDData()));
    Put(SFC_JUMP, 3, 1, "S0");
    CSFCView& view = View();
    EXPECT_EQ(view.ToolTipText(CellCentre(1, 1)), "S20*");
    EXPECT_EQ(view.ToolTipText(CellCentre(1, 2)), "S21");
    EXPECT_EQ(view.ToolTipText(CellCentre(3, 1)), "S0");
    EXPECT_EQ(view.ToolTipText(CellCentre(2, 2)), "");
    m_doc.GetSFCData()->SetLocked(true);
    EXPECT_EQ(view.ToolTipText(CellCentre(1, 1)), "");
}

TEST_F(CSFCInteractionTest, ADropOnAZoomedScrolledViewLandsInTheCellUnderTheMouse)
{
    CSFCView& view = View(QSize(500, 300));
    view.SetZoom(2.0f);
    view.UpdateScrollSizes();
    view.ScrollToPosition(QPoint(300, 400));
    const QPoint at = CellCentre(12, 3);
    ASSERT_TRUE(view.viewport()->rect().contains(at)) << at.x() << "," << at.y();
    EXPECT_TRUE(view.CanDropAt(at.x(), at.y()));
    EXPECT_EQ(view.GetCaret().nRow, 12);
    EXPECT_EQ(view.GetCaret().nCol, 3);
    view.DropAt(at.x(), at.y(), SFC_TRANS);
    SFCElemPtr dropped = At(12, 3);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetType(), SFC_TRANS);
    EXPECT_FALSE(view.CanDropAt(-5, at.y()));
}

} // namespace
