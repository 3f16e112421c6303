// The SFC view on the offscreen platform: the zoom, the cell geometry, the
// grid extent, the locked notice, drag selection, scrolling far down, the
// watch set, a stored reference picture of a small chart, and the editor's
// registration.

#include "SFCViewFixture.h"

#include "editors/sfc/SFCEditorRegistration.h"
#include "editors/sfc/SFCView.h"

#include "docview/DocTemplateTable.h"
#include "docview/PlaceholderDoc.h"
#include "tests/support/ReferenceImage.h"
#include "model/SimpleDatas.h"

#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {


// The zoom is held between 0.2 and 10, and the extent is the number of pixels for a hundred
// logical units: 1.25 gives 125, while 25 is cut to 10 and gives 1000.
TEST_F(CSFCViewTest, TheZoomIsClampedAndMapsHundredthsToPixels)
{
    CSFCView& view = View();
    const struct {
        float in, stored;
        int extent;
    } cases[] = {{0.1f, 0.2f, 20}, {0.2f, 0.2f, 20}, {1.25f, 1.25f, 125}, {10.0f, 10.0f, 1000}, {25.0f, 10.0f, 1000}};
    for (const auto& c : cases) {
        view.SetZoom(c.in);
        EXPECT_FLOAT_EQ(view.GetZoom(), c.stored) << c.in;
        EXPECT_EQ(view.ZoomExtent(), c.extent) << c.in;
    }
    // Halves round away from zero on both sides, so -2.5 becomes -3 and not -2.
    EXPECT_EQ(CZoomView::NearestInt(2.5), 3);
    EXPECT_EQ(CZoomView::NearestInt(-2.5), -3);
    EXPECT_EQ(CZoomView::NearestInt(-2.4), -2);
}

// Cells are 72 by 22 and start after a margin of 5, so the column is (x - 5) / 72 and the row (y -
// 5) / 22, rounded down. x = 76 is the last pixel of column 0 and 77 the first of column 1.
TEST_F(CSFCViewTest, PointsFallIntoCellsOfTheGridWithItsMargin)
{
    CSFCView& view = View();
    const struct {
        int x, y, row, col;
    } cases[] = {{5, 5, 0, 0}, {76, 26, 0, 0}, {77, 26, 0, 1}, {77, 27, 1, 1}, {221, 49, 2, 3}, {292, 70, 2, 3}};
    for (const auto& c : cases) {
        const structCoordinate cell = view.PointToCell(QPoint(c.x, c.y));
        EXPECT_EQ(cell.nRow, c.row) << c.x << "," << c.y;
        EXPECT_EQ(cell.nCol, c.col) << c.x << "," << c.y;
    }
    // Left is 5 + 3 * 72 = 221 and top 5 + 2 * 22 = 49. Right and bottom are exclusive: 292,70
    // above still lies in this cell, while 293 or 71 would start the next one.
    EXPECT_EQ(view.CellRect({2, 3}), (structSFCRect{221, 49, 293, 71}));
    // A point beyond the grid moves to the nearest pixel inside it: -40 to the margin at 5, and
    // 100000 to 708, the last pixel of row 31.
    QPoint p(-40, 100000);
    view.ClampToGrid(p);
    EXPECT_EQ(p, QPoint(5, 32 * 22 + 4));
}

TEST_F(CSFCViewTest, AnEmptyProgramShowsItsDotsAndTheGridGrowsWithTheChart)
{
    CSFCView& view = View();
    EXPECT_EQ(view.GetCols(), 16);
    EXPECT_EQ(view.GetRows(), 32);
    const QImage image = Render();
    // Every dot, and no other black pixel outside the caret's focus rectangle.
    int dots = 0, strays = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!IsBlack(image.pixel(x, y))) continue;
            // A dot stands at every cell corner, the closing right and bottom edges included,
            // which makes 17 by 33 dots for 16 by 32 cells. The last one is at 1157,709, so the
            // default view size must not become smaller than that.
            const bool onGrid = (x - 5) % 72 == 0 && (y - 5) % 22 == 0 && x <= 16 * 72 + 5 && y <= 32 * 22 + 5;
            // Dots are tested first, so the corners of the caret's cell still count as dots; just
            // the remaining black pixels of its rectangle are excused.
            if (onGrid) ++dots;
            else if (!(x <= 77 && y <= 27)) ++strays;
        }
    EXPECT_EQ(dots, 17 * 33);
    EXPECT_EQ(strays, 0);

    Put(SFC_STEP, 40, 3, "S20");
    view.Refresh();
    // The grid reaches one spare cell past the furthest element: index 40 needs 41 rows and gets
    // 42. The columns keep their minimum of 16 until an element comes near it.
    EXPECT_EQ(view.GetRows(), 42);
    EXPECT_EQ(view.GetCols(), 16);
    Put(SFC_STEP, 2, 20, "S21");
    view.Refresh();
    EXPECT_EQ(view.GetCols(), 22);
    // Removing the lower part does not shrink the grid while the view is open.
    m_doc.GetSFCMap()->RemoveAll();
    view.Refresh();
    EXPECT_EQ(view.GetRows(), 42);
    EXPECT_EQ(view.GetCols(), 22);
}

TEST_F(CSFCViewTest, TheGridEndsAtTheModelsLastRowAndScalesItsScrollSize)
{
    // Set before View(), because the new view already has to start at this scale.
    m_store.Set("nZoomScale", 150L);
    CSFCView& view = View();
    // At 150 percent the 16 by 32 grid with its margins, 1162 by 714, becomes 1743 by 1071.
    EXPECT_EQ(view.GetTotalSize(), QSize(1743, 1071));
    const long maxRows = CSFCElemBase::GetMaxRows();
    Put(SFC_STEP, static_cast<int>(maxRows - 1), 0, "S20");
    view.Refresh();
    // An element in the last permitted row gets no spare row below it, since the grid may not
    // exceed the model's limit.
    EXPECT_EQ(view.GetRows(), maxRows);
    // The same zoom again changes nothing.
    const QSize total = view.GetTotalSize();
    view.ApplyZoom();
    EXPECT_EQ(view.GetTotalSize(), total);
    m_store.Set("nZoomScale", 100L);
    view.ApplyZoom();
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
    EXPECT_EQ(view.GetTotalSize(), QSize(16 * 72 + 10, static_cast<int>(maxRows) * 22 + 10));
}

TEST_F(CSFCViewTest, OnActivationTheViewTakesTheZoomAndTheMonitorStateOfTheFrame)
{
    CSFCView& view = View();
    m_store.Set("nZoomScale", 200L);
    m_host.nMonitoring = 1;
    // The event is sent directly, so the test does not depend on the platform really giving the
    // window focus.
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&view, &in);
    EXPECT_FLOAT_EQ(view.GetZoom(), 2.0f);
    EXPECT_EQ(view.GetMonitorMode(), 1);
    EXPECT_TRUE(CSFCElemBase::GetDebugStatus());
    // The second half also leaves the debug status off; it belongs to the element class and not to
    // this view, so it would otherwise carry over into later tests.
    m_host.nMonitoring = 0;
    QApplication::sendEvent(&view, &in);
    EXPECT_EQ(view.GetMonitorMode(), 0);
    EXPECT_FALSE(CSFCElemBase::GetDebugStatus());
}

TEST_F(CSFCViewTest, ALockedProgramShowsTheNoticeAndNoDots)
{
    Put(SFC_STEP, 0, 0, "S20");
    m_doc.GetSFCData()->SetLocked(true);
    View();
    const QImage image = Render();
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Anything not pure white counts. Grid dots, had they been drawn, would fall outside
            // the 300 by 50 notice area almost everywhere and fail the second check.
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            (x >= 5 && x < 305 && y >= 5 && y < 55 ? inside : outside)++;
        }
    EXPECT_GT(inside, 50) << "the notice is drawn";
    EXPECT_EQ(outside, 0) << "nothing but the notice";
}

TEST_F(CSFCViewTest, ADragSelectsTheElementsItSpansAndShrinkingDeselectsThem)
{
    SFCElemPtr a = Put(SFC_STEP, 1, 1, "S20");
    SFCElemPtr b = Put(SFC_STEP, 1, 2, "S21");
    SFCElemPtr c = Put(SFC_TRANS, 2, 1);
    Put(SFC_STEP, 5, 5, "S22");
    CSFCView& view = View();
    // The press fixes one corner of the selection and each move sets the opposite one. From 1,1 to
    // 2,2 the block holds three elements, as cell 2,2 is empty, and S22 at 5,5 stays out.
    Press(CellCentre(1, 1));
    EXPECT_EQ(view.GetSelectedCount(), 1);
    Drag(CellCentre(2, 2));
    EXPECT_EQ(view.GetSelectedCount(), 3);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected() && c->IsSelected());
    Drag(CellCentre(1, 1));
    EXPECT_EQ(view.GetSelectedCount(), 1);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    // The caret on an empty cell leaves nothing selected.
    view.SetCaret({3, 3});
    EXPECT_EQ(view.GetSelectedCount(), 0);
    EXPECT_FALSE(a->IsSelected());
    // Outside the grid the caret stays.
    view.SetCaret({3, 16});
    EXPECT_EQ(view.GetCaret().nCol, 3);
}

TEST_F(CSFCViewTest, ScrollingFollowsTheThumbFarDownAndRenewsTheWatchSet)
{
    m_store.Set("nZoomScale", 1000L);
    Put(SFC_STEP, 0, 0, "S0");
    SFCElemPtr far = Put(SFC_STEP, 4000, 0, "S20");
    CSFCView& view = View(QSize(600, 400));
    view.SetMonitorMode(1);
    // Cleared here so that the flag found set below can come only from the scrolling.
    m_doc.SetWatchListChanged(false);
    ASSERT_GT(view.verticalScrollBar()->maximum(), 70000);
    // The slider is dragged: every position of the 32-bit range is kept.
    view.verticalScrollBar()->setSliderDown(true);
    // 70001 lies above 65535, so a position squeezed into 16 bits would come back as a different
    // number.
    view.verticalScrollBar()->setSliderPosition(70001);
    view.verticalScrollBar()->setSliderDown(false);
    EXPECT_EQ(view.GetScrollPosition().y(), 70001);
    // At ten times the size, 70001 pixels are 7000 logical units, which is row 317: far below S0
    // and far above S20, so the visible map is empty there.
    EXPECT_EQ(view.DPtoLP(QPoint(0, 0)).y(), 7000);
    EXPECT_TRUE(m_doc.m_bWatchListChanged);

    // The watch set is the visible area's: S0 is gone, S20 is in once scrolled to.
    view.RefreshVisibleMap();
    EXPECT_EQ(view.GetVisibleMap().GetCount(), 0);
    view.EnsureCellVisible({4000, 0});
    view.RefreshVisibleMap();
    SFCElemPtr shown;
    ASSERT_TRUE(view.GetVisibleMap().Lookup(far->GetItemKey(), shown));
    EXPECT_EQ(view.GetVisibleMap().GetCount(), 1);
    view.SetMonitorMode(0);
}

// A small chart: an initial step, a selection branch of two transitions, a
// parallel branch of two steps joined again, and a jump back to the start.
void buildChart(const std::function<SFCElemPtr(int, int, int, const std::string&)>& put)
{
    put(SFC_INIT_STEP, 0, 0, "S0");
    auto line = [&](int row, int col, bool up, bool down, bool left, bool right, bool parallel) {
        // put has already entered the element in the map, and the flags reach it there because the
        // returned pointer refers to the same object. The cast relies on put creating a CSFCLine
        // for SFC_LINE.
        SFCElemPtr e = put(SFC_LINE, row, col, "");
        static_cast<CSFCLine*>(e.Get())->SetFlags(up, down, left, right, parallel);
    };
    // Selection branch below S0.
    line(1, 0, true, true, false, true, false);
    line(1, 1, false, true, true, false, false);
    put(SFC_TRANS, 2, 0, "");
    put(SFC_TRANS, 2, 1, "");
    put(SFC_STEP, 3, 0, "S20");
    put(SFC_STEP, 3, 1, "S21");
    put(SFC_JUMP, 4, 1, "S0");
    put(SFC_TRANS, 4, 0, "");
    // Parallel branch below the transition of S20.
    line(5, 0, true, true, false, true, true);
    line(5, 1, false, true, true, false, true);
    put(SFC_STEP, 6, 0, "S22");
    put(SFC_STEP, 6, 1, "S23");
    // The join mirrors the split in row 5: both cells are open upwards, but only the left one
    // continues down to the transition.
    line(7, 0, true, true, false, true, true);
    line(7, 1, true, false, true, false, true);
    put(SFC_TRANS, 8, 0, "");
    put(SFC_JUMP, 9, 0, "S0");
}

TEST_F(CSFCViewTest, ASmallChartLooksAsStored)
{
    buildChart([this](int type, int row, int col, const std::string& text) { return Put(type, row, col, text); });
    CSFCView& view = View(QSize(240, 240));
    // The caret is part of the picture, so its cell is fixed along with the view size; changing
    // either one calls for a new reference image.
    view.SetCaret({3, 1});
    const QImage image = Render();

    g_fExpectMatchesReference(image, std::string(TARVIK_TEST_DATA_DIR) + "/sfc_chart.png");
}

TEST_F(CSFCViewTest, TheEditorOpensSFCProgramsOnly)
{
    const structEditorFactory factory = g_fSFCEditorFactory();
    CDocTemplateTable templates;
    templates.RegisterAll();
    ASSERT_TRUE(templates.RegisterEditor(factory));
    EXPECT_EQ(templates.EditorOf(2), "CSFCView");
    std::unique_ptr<CMDIDocBase> doc = factory.fnCreateDocument(2);
    ASSERT_NE(dynamic_cast<CSFCDoc*>(doc.get()), nullptr);
    std::unique_ptr<QWidget> view(factory.fnCreateView(*doc));
    ASSERT_NE(dynamic_cast<CSFCView*>(view.get()), nullptr);
    // Creating the view also enters it in its document, and destroying it takes it out again, so
    // the document must outlive the view. Declaring doc first ensures that even when an assertion
    // ends the test early.
    EXPECT_EQ(static_cast<CSFCDoc*>(doc.get())->GetView(), dynamic_cast<CSFCView*>(view.get()));
    view.reset();
    EXPECT_EQ(static_cast<CSFCDoc*>(doc.get())->GetView(), nullptr);
    // A document that is not a CSFCDoc gets a null view instead of a failing cast.
    CPlaceholderDoc other(1);
    EXPECT_EQ(factory.fnCreateView(other), nullptr);
}

} // namespace
