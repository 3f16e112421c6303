// The Qt view of a table, on the offscreen platform.
#include "docview/tests/FakeEditorHost.h"
#include "tables/grid/tests/TestTable.h"
#include "tables/gridview/GridItemModel.h"
#include "tables/gridview/GridPrinter.h"
#include "tables/gridview/GridTableWidget.h"
#include "tables/gridview/QtGridClipboard.h"
#include "tables/gridview/TableAddlineDlg.h"
#include "tables/gridview/tests/GridReferenceImage.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class GridWidgetTest : public ::testing::Test {
protected:
    CTestTable table{4};
    std::unique_ptr<CGridTableWidget> widget;

    void SetUp() override
    {
        table.FillColumn(1, {"D3", "D10", "D1", "M0"});
        table.FillColumn(2, {"c", "a", "d", "b"});
        for (int c = 1; c <= 3; ++c) table.Grid().SetColWidth(c, 1200);
        widget = std::make_unique<CGridTableWidget>(table);
        widget->resize(420, 200);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }

    QPoint headerPoint(QHeaderView* header, int section)
    {
        int middle = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        return header->orientation() == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                        : QPoint(header->width() / 2, middle);
    }
};

TEST_F(GridWidgetTest, AClickOnAColumnTitleSortsAndASecondReverses)
{
    QHeaderView* header = widget->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(header, 0));
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D1", "D3", "D10", "M0"}));
    EXPECT_EQ(widget->model()->index(0, 0).data().toString(), "D1");
    EXPECT_EQ(widget->model()->headerData(0, Qt::Vertical).toString(), " 1 ");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(header, 1));
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"d", "c", "b", "a"}));
    EXPECT_FALSE(table.IsSortAscending());
}

TEST_F(GridWidgetTest, AClickOnRowHeadersSelectsWholeRows)
{
    QHeaderView* header = widget->verticalHeader();
    table.Grid().SetCurrent(2, 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(header, 1));
    EXPECT_EQ(table.Grid().SelectionMode(), GRID_SELECT_ROWS);
    int top, bottom, left, right;
    table.GetSelection(top, bottom, left, right);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 4);
    EXPECT_TRUE(widget->selectionModel()->isRowSelected(1, {}));
    EXPECT_FALSE(widget->selectionModel()->isRowSelected(0, {}));
    // The next header click extends the rows from the current one.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(header, 3));
    table.GetSelection(top, bottom, left, right);
    EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(2, 4));
    EXPECT_TRUE(widget->selectionModel()->isRowSelected(2, {}));
}

TEST_F(GridWidgetTest, HiddenColumnsAndCellColoursFollowTheGrid)
{
    EXPECT_TRUE(widget->isColumnHidden(3));  // grid column 4, the check column
    EXPECT_FALSE(widget->isColumnHidden(0));
    table.Grid().SetCellTextColor(2, 1, 0x7D0000);
    EXPECT_EQ(widget->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(125, 0, 0));
    EXPECT_EQ(widget->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(196, 228, 255));
}

TEST_F(GridWidgetTest, AnEditInTheCellEditorIsCheckedAndUndoable)
{
    QRect cell = widget->CellRect(1, 2);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(table.IsEditorOpen());
    EXPECT_EQ(table.m_strOldText, "c");
    editor->selectAll();
    QTest::keyClicks(editor, "start");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits on a queued call
    EXPECT_FALSE(table.IsEditorOpen());
    EXPECT_EQ(table.Grid().Text(1, 2), "start");
    EXPECT_EQ(table.checkedCells.back(), std::make_pair(1, 2));
    structCommandUI ui;
    ASSERT_TRUE(widget->OnUpdateViewCommand(k_nCmdEditUndo, ui));
    EXPECT_TRUE(ui.bEnabled);
    widget->OnViewCommand(k_nCmdEditUndo);
    EXPECT_EQ(widget->model()->index(0, 1).data().toString(), "c");
}

TEST_F(GridWidgetTest, CopyAndPasteGoThroughTheDesktopClipboard)
{
    // The widget puts the desktop's clipboard in place of the fixture's memory one.
    table.Grid().Select(1, 1, 2, 2);
    ASSERT_TRUE(widget->OnViewCommand(k_nCmdEditCopy));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(CQtGridClipboard::MimeType(table.GetClipFormat())));
    table.Grid().SetCurrent(3, 1);
    structCommandUI ui;
    widget->OnUpdateViewCommand(k_nCmdEditPaste, ui);
    EXPECT_TRUE(ui.bEnabled);
    widget->OnViewCommand(k_nCmdEditPaste);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D3", "D10", "D3", "D10"}));
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"c", "a", "c", "a"}));

    // A spreadsheet's text with LF line ends reads as lines.
    QGuiApplication::clipboard()->setText("x\ty\nz\tw\n");
    std::string text;
    CQtGridClipboard clipboard;
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, "x\ty\r\nz\tw\r\n");
    // The base table takes only its own format: plain text pastes nothing.
    widget->OnViewCommand(k_nCmdEditPaste);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D3", "D10", "D3", "D10"}));
}

TEST_F(GridWidgetTest, TheFindSheetsRequestsReachTheTable)
{
    structFindParams find;
    find.strFind = "M0";
    EXPECT_EQ(widget->OnFindReplaceRequest(FIND_NEXT, &find), 1);
    EXPECT_EQ(widget->currentIndex(), widget->model()->index(3, 0));
}

TEST_F(GridWidgetTest, TheGridDrawsAsTheReference)
{
    table.Grid().SetCellTextColor(2, 1, 0x7D0000);
    structGridCellStyle style;
    style.bHasBackColor = true;
    style.clrBack = 0xFFFF00;
    table.Grid().SetCellStyle(3, 2, 3, 3, style);
    table.Grid().SetCurrent(0, 0);
    QApplication::processEvents();
    QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    expectLikeReference(shot, "grid-view.png");
    // The styled cells show their colours.
    QPoint yellow = widget->viewport()->mapTo(widget.get(), widget->CellRect(3, 2).topLeft() + QPoint(3, 3));
    EXPECT_EQ(shot.pixelColor(yellow), QColor(255, 255, 0));
    QPoint plain = widget->viewport()->mapTo(widget.get(), widget->CellRect(1, 3).topLeft() + QPoint(3, 3));
    EXPECT_EQ(shot.pixelColor(plain), QColor(196, 228, 255));
}

TEST(TableAddlineDlgTest, OutOfRangeKeepsTheDialogOpen)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    CTableAddlineDlg dialog;
    EXPECT_EQ(dialog.CountEdit()->text(), "10");
    dialog.show();
    dialog.CountEdit()->setText("501");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(host.prompter.MessageTexts(), std::vector<std::string>{"请输入一个1~500之间的整数"});
    dialog.CountEdit()->setText("25");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nCount, 25);
}

TEST(GridPrinterTest, APageDrawsAsTheReference)
{
    CTestTable table(3);
    table.m_fnProjectName = [] { return std::string("Pump.tvp"); };
    table.m_fnFileCaption = [](int) { return std::string("全局变量表"); };
    table.FillColumn(1, {"D0", "M10", "X7"});
    table.FillColumn(2, {"启动", "stop", ""});
    for (int c = 0; c < 4; ++c) table.Grid().SetColWidth(c, 800);
    // A page of 6 x 11 inches at 100 pixels an inch.
    QImage page(600, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setFont(CGridPrinter::PrintFont(table));
    ASSERT_EQ(table.BeginPrinting(page.height(), 100, CGridPrinter::LineHeight(painter, 100)), 1);
    CGridPrinter::DrawPage(table, painter, 1, page.height(), page.width(), 100, 100);
    painter.end();
    expectLikeReference(page, "grid-print-page.png");
    // Ink at the top (the header) and on the bottom line (the page number).
    QImage blank(600, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_GT(differingPixels(page.copy(0, 200, 600, 40), blank), 20);
    EXPECT_GT(differingPixels(page.copy(0, 880, 600, 40), blank), 20);
    EXPECT_EQ(differingPixels(page.copy(0, 0, 600, 40), blank), 0);
}

} // namespace

// A column is never narrower than its title or the content in view, whatever
// width the table designs for it; a hidden column stays hidden.
TEST(GridWidgetColumns, EachColumnShowsItsTitleAndItsContentWhole)
{
    CTestTable table{3};
    table.Grid().SetTitles("|元件名称|程序块|上下文|位 置|");
    for (int c = 1; c <= 3; ++c) table.Grid().SetColWidth(c, 300);
    table.FillColumn(3, {"S20 (行 3 ,列 1 )的内置梯形图(行 1 ,列 1 )", "行 2 , 列 1 ", ""});
    CGridTableWidget widget(table);
    widget.resize(600, 200);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.SyncColumns();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(widget.columnWidth(c), widget.horizontalHeader()->sectionSizeHint(c));
        EXPECT_GE(widget.columnWidth(c), 300 / 15);
    }
    EXPECT_GE(widget.columnWidth(2),
              widget.fontMetrics().horizontalAdvance(QString::fromUtf8("S20 (行 3 ,列 1 )的内置梯形图(行 1 ,列 1 )")));
    EXPECT_TRUE(widget.isColumnHidden(3));
}
