/*
 * Keeps the caret, the selection and the zoom of a ladder window and draws its visible cells.
 * m_selRect is in unzoomed document units, left margin plus column times grid width, so it goes
 * stale when the grid or the margin changes until UpdateCaretRect runs again. MoveCaretTo sets the
 * caret cell and, when asked, goes on to UpdateCaret, which renews the rectangle, then the scroll
 * range, then the scroll position. RenderTo subtracts the visible origin from document units and
 * lets the painter scale the rest. The grid size is the global g_LDGridSize, so m_laidOutGrid
 * remembers which one this window last used.
 */
#include "LadderView.h"

#include "LadderDoc.h"
#include "LadderManualInputDlg.h"
#include "LadderPainter.h"

#include "docview/EditorHost.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>

CLadderView::CLadderView(CLadderDoc* doc, QWidget* parent)
    : CLadderScrollView(parent), m_pDoc(doc), m_pInputDlg(new CLadderManualInputDlg(this)),
      m_pAutoScroll(new QTimer(this)), m_items(CLadderDrawItems::FromSettings(CResourceCenter::m_pSimpleDatas))
{
    IEditorHost* host = g_fEditorHost();
    m_bMonitoring = host && host->IsMonitoring() != 0;
    long percent = LadderZoom::k_nDefaultPercent;
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("nZoomScale", percent);
    m_nZoomPercent = LadderZoom::ClampPercent(static_cast<int>(percent));
    SetZoomFactor(m_nZoomPercent * 0.01f);
    setFocusPolicy(Qt::StrongFocus);
    // While a drag rests outside the window, the drag goes on every 100 ms.
    m_pAutoScroll->setInterval(100);
    connect(m_pAutoScroll, &QTimer::timeout, this, [this] { DragTo(viewport()->mapFromGlobal(QCursor::pos())); });
    // The caret is read before the document is linked to this view; once linked, the document can
    // ask the view, whose own caret has not been taken over yet.
    if (m_pDoc) {
        m_caret = {m_pDoc->GetCaretRow(), m_pDoc->GetCaretCol()};
        m_pDoc->AttachView(this);
    }
    // Order matters: the scroll range needs the grid and the margin, and so does the caret's
    // rectangle.
    EnsureGridSize();
    m_laidOutGrid = g_LDGridSize;
    UpdateLeftMargin();
    RecalcScrollSizes();
    UpdateCaretRect();
}

CLadderView::~CLadderView()
{
    // Another view may have been attached in the meantime, and its link must stay.
    if (m_pDoc && m_pDoc->GetLadderView() == this) m_pDoc->AttachView(nullptr);
}

bool CLadderView::EnsureGridSize()
{
    if (!m_pDoc) return false;
    const QFontMetrics fm(m_items.font);
    return m_pDoc->CalcGridSize(fm.averageCharWidth(), fm.height());
}

void CLadderView::UpdateLeftMargin()
{
    // The margin is measured with the highest network number: 12 networks measure "NETWORK 12".
    // The line break becomes a blank so that the label is measured as a single line, and 3 units
    // are added as space.
    if (!m_pDoc || !m_pDoc->GetNetworks()) return;
    char text[48];
    std::snprintf(text, sizeof text, "NETWORK\n%d", static_cast<int>(m_pDoc->GetNetworks()->size()));
    QString line = QString::fromLatin1(text);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics fm(m_items.font);
    if (m_pDoc->SetLeftMargin(fm.horizontalAdvance(line) + 3)) m_pDoc->InvalidateElements();
}

void CLadderView::RecalcGridSize(bool geometryOnly)
{
    EnsureGridSize();
    // m_laidOutGrid is left alone here, so the next full call still notices that the grid changed.
    if (geometryOnly) return;
    if (m_pDoc) m_pDoc->InvalidateElements();
    RecalcScrollSizes();
    // Activating the window asks for the geometry again before the window
    // has its final size; the caret, already in view, is left where it is.
    const bool changed = !(g_LDGridSize == m_laidOutGrid);
    m_laidOutGrid = g_LDGridSize;
    UpdateCaret(true, changed, false);
}

void CLadderView::RecalcScrollSizes()
{
    if (!m_pDoc) return;
    const QSize client = viewport()->size();
    // The caret may stand below the last row in use. With 10 rows and the caret in row 14, the
    // range runs to row 14 instead of 9, so the caret can be scrolled to.
    SetScrollSizes(LadderZoom::ScrollSizes(g_LDGridSize, m_pDoc->GetLeftMargin(), CLDData::nMaxCol,
                                           std::max(m_pDoc->GetRowCount() - 1, m_caret.nRow), m_nZoomPercent,
                                           client.width(), client.height()));
}

void CLadderView::SetZoomPercent(int percent)
{
    // The percent follows the factor's clamp, so the scroll range, the
    // caret's keeping in view and the drawing agree.
    percent = LadderZoom::ClampPercent(percent);
    // focusInEvent comes here on each activation; an unchanged zoom must not scroll the window
    // back to the caret.
    if (percent == m_nZoomPercent) return;
    m_nZoomPercent = percent;
    SetZoomFactor(percent * 0.01f);
    RecalcScrollSizes();
    viewport()->update();
    // m_selRect needs no new calculation, as document units do not depend on the zoom, but the new
    // scroll range has to be set first.
    EnsureVisible(m_selRect);
}

void CLadderView::MoveCaretTo(int row, int col, bool update)
{
    // The row has no upper limit, so the caret can go below the diagram. Without update, m_selRect
    // still shows the old cell, and the caller has to finish with UpdateCaret or UpdateCaretRect.
    m_caret.nCol = std::clamp(col, CLDData::nMinCol, CLDData::nMaxCol);
    m_caret.nRow = std::max(row, CLDData::nMinRow);
    if (update) UpdateCaret(true, true, false);
}

structLDRect CLadderView::GetCellRect(structCoordinate& cell, bool snap) const
{
    structCoordinate c = cell;
    int width = 1;
    if (m_pDoc) {
        // The element found counts only if it reaches over the cell. One at column 2 with width 3
        // covers columns 2 to 4: column 4 passes (5 > 4) and becomes column 2 with width 3, while
        // column 5 keeps its own single cell. A block comment never widens the cell.
        if (LDElemPtr e = m_pDoc->FindRowLeftElem(c.nRow, c.nCol)) {
            if (e->GetCol() + e->GetWidth() > c.nCol && e->GetType() != LD_BLOCK_COMMENT) {
                c.nCol = e->GetCol();
                width = e->GetWidth();
            }
        }
    }
    if (snap) cell = c;
    const int M = m_pDoc ? m_pDoc->GetLeftMargin() : 0;
    const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
    return {M + c.nCol * W, c.nRow * H, M + (c.nCol + width) * W, (c.nRow + 1) * H};
}

void CLadderView::UpdateCaretRect()
{
    // The snap may move m_caret itself, so the selection's end is copied from it afterwards.
    m_selRect = GetCellRect(m_caret, true);
    m_selEnd = m_caret;
}

void CLadderView::UpdateCaret(bool resetSelection, bool ensureVisible, bool selecting)
{
    // Without resetSelection the rectangle, its end and m_prevCaret are kept, which lets a caller
    // extend a selection. The scroll sizes come before EnsureVisible because a caret moved below
    // the last row lengthens the range.
    if (resetSelection) UpdateCaretRect();
    m_bSelecting = selecting;
    RecalcScrollSizes();
    viewport()->update();
    if (ensureVisible) EnsureVisible(m_selRect);
    if (resetSelection) m_prevCaret = m_caret;
}

std::string CLadderView::CaretStatusText() const
{
    char text[96];
    // Cells count from 0 and are shown from 1. The loaded string is the format itself, so string
    // 59139 must take exactly two integers in each language.
    std::snprintf(text, sizeof text, g_fLoadString(59139).c_str(), m_caret.nRow + 1, m_caret.nCol + 1);
    return text;
}

void CLadderView::EnsureVisible(const structLDRect& r)
{
    if (!m_pDoc) return;
    const structLDPoint p = GetScrollPosition();
    const structLDPoint n = LadderZoom::EnsureVisible(r, GetVisibleDocRect(), p, m_pDoc->GetLeftMargin(),
                                                       m_nZoomPercent);
    // Without a scroll the same cells stay in view, and the watch list need not be marked as
    // changed.
    if (n == p) return;
    ScrollToPosition(n);
    m_pDoc->SetWatchListChanged(true);
}

structLDRect CLadderView::GetSelectionRect(structCoordinate a, structCoordinate b, bool wholeRows) const
{
    const int M = m_pDoc ? m_pDoc->GetLeftMargin() : 0;
    const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
    const int r0 = std::min(a.nRow, b.nRow), r1 = std::max(a.nRow, b.nRow);
    int c0 = std::min(a.nCol, b.nCol), c1 = std::max(a.nCol, b.nCol);
    if (wholeRows) {
        c0 = CLDData::nMinCol;
        c1 = CLDData::nMinCol + CLDData::nMaxCol;
    }
    return {M + c0 * W, r0 * H, M + (c1 + 1) * W, (r1 + 1) * H};
}

bool CLadderView::HasSelection() const
{
    if (!m_pDoc) return false;
    const int M = m_pDoc->GetLeftMargin();
    const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
    if (W == 0 || H == 0) return false;
    // Turns the rectangle back into cells. Right and bottom are exclusive, hence the minus 1: with
    // a grid height of 20, 40 to 80 gives rows 2 and 3, where 80 / 20 would add row 4.
    const int r0 = m_selRect.top / H, r1 = (m_selRect.bottom - 1) / H;
    const int c0 = (m_selRect.left - M) / W, c1 = (m_selRect.right - M - 1) / W;
    const auto& elems = m_pDoc->GetData()->GetElemMap();
    for (int r = r0; r <= r1; ++r) {
        // The map is sorted by key, so the first key at or after the row's start decides: if it
        // lies past the end column, the row holds no element in the range.
        auto it = elems.lower_bound(CLDElement::MakeKey(r, std::max(c0, 0)));
        if (it != elems.end() && it->first <= CLDElement::MakeKey(r, c1)) return true;
        if (r == r1) continue;  // vertical lines in the last row do not count
        const auto& lines = m_pDoc->GetData()->GetVLineMap();
        // Lines are looked up one column further left: cells 3 to 5 look for lines keyed at
        // columns 2 to 4, and one keyed at column 5 does not count.
        auto lt = lines.lower_bound(CLDElement::MakeKey(r, std::max(c0 - 1, 0)));
        if (lt != lines.end() && lt->first <= CLDElement::MakeKey(r, c1 - 1)) return true;
    }
    return false;
}

void CLadderView::SelectAll()
{
    if (!m_pDoc) return;
    m_caret = {CLDData::nMinRow, CLDData::nMinCol};
    int end = std::max(m_pDoc->GetMaxElemRow(), CLDData::nMinRow);
    const auto& lines = m_pDoc->GetData()->GetVLineMap();
    auto it = lines.lower_bound(CLDElement::MakeKey(end, 0));
    // A vertical line keyed in the last element row takes the selection one row further, since
    // HasSelection leaves out the lines of a selection's last row.
    if (it != lines.end() && it->first < CLDElement::MakeKey(end + 1, 0)) ++end;
    m_selEnd = {end, CLDData::nMaxCol};
    // The state is set directly because UpdateCaret with a reset would shrink the selection to the
    // caret's cell.
    m_selRect = GetSelectionRect(m_caret, m_selEnd, true);
    m_bSelecting = true;
    viewport()->update();
}

void CLadderView::AdvanceCaret(bool downOnly)
{
    if (!m_pDoc) return;
    LDElemPtr e = m_pDoc->GetElemByCoor(m_caret.nRow, m_caret.nCol);
    // Expects the caret still on the placed element; on an empty cell it stays where it is.
    if (!e) return;
    const int lastRow = std::max(m_pDoc->GetRowCount() - 1, 0);
    if (downOnly) {
        MoveCaretTo(m_caret.nRow + 1, m_caret.nCol, true);
        return;
    }
    if (e->IsOutput() && m_caret.nRow < lastRow) {
        MoveCaretTo(m_caret.nRow + 1, CLDData::nMinCol, true);
        return;
    }
    const int before = m_caret.nCol;
    // An element at column 3 with width 2 sends the caret to column 5. If the column cannot grow
    // any more, the caret wraps to the start of the next row, or stays put in the last one. Both
    // moves skip the update so that the window is refreshed once, at the end.
    const int next = std::min(e->GetCol() + e->GetWidth(), m_pDoc->MaxCol());
    MoveCaretTo(m_caret.nRow, next, false);
    if (m_caret.nCol == before && m_caret.nRow < lastRow) MoveCaretTo(m_caret.nRow + 1, CLDData::nMinCol, false);
    UpdateCaret(true, true, false);
}

// Draws before returning, unlike the update calls elsewhere, which wait for the event loop.
void CLadderView::Repaint() { viewport()->repaint(); }

void CLadderView::FullRefresh()
{
    // The margin goes first because the scroll range and the caret's rectangle are computed from
    // it.
    UpdateLeftMargin();
    RecalcScrollSizes();
    UpdateCaretRect();
    viewport()->update();
}

void CLadderView::SetMonitorView(bool on)
{
    m_bMonitoring = on;
    viewport()->update();
}

void CLadderView::scrollContentsBy(int, int)
{
    // The base class is not called, so no pixels are shifted; the whole window is drawn at the new
    // position.
    viewport()->update();
    if (m_pDoc) m_pDoc->SetWatchListChanged(true);
}

void CLadderView::focusInEvent(QFocusEvent* event)
{
    CLadderScrollView::focusInEvent(event);
    // Activating the view again closes an open input pop-up.
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::ActiveWindowFocusReason) CloseInputDialog();
    if (!m_pDoc) return;
    // Starts from the current zoom, so without settings SetZoomPercent finds nothing to change.
    long percent = m_nZoomPercent;
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("nZoomScale", percent);
    SetZoomPercent(static_cast<int>(percent));
    m_pDoc->SetWatchListChanged(true);
    m_pDoc->InvalidateElements();
    if (m_pDoc->IsInnerLadder()) m_pDoc->SyncLocalVariables();
}

void CLadderView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    RenderTo(p, viewport()->size());
}

void CLadderView::RenderTo(QPainter& p, const QSize& size, bool printing)
{
    p.fillRect(QRect(QPoint(0, 0), size), m_items.window);
    if (!m_pDoc) return;
    // Drawing can come before any layout, so missing values are filled in here, in the order in
    // which they build on each other.
    if (g_LDGridSize.nWidth == 0) EnsureGridSize();
    if (m_pDoc->GetLeftMargin() == 0) UpdateLeftMargin();
    if (m_selRect.IsEmpty()) UpdateCaretRect();

    const structLDRect v = LadderZoom::WindowToDoc(structLDRect{0, 0, size.width(), size.height()},
                                                   GetScrollPosition(), ZoomExtent());
    const int M = m_pDoc->GetLeftMargin();
    p.save();
    const double z = ZoomExtent() / 100.0;
    // From here on coordinates are document units relative to v.left and v.top; the scale turns
    // them into device pixels.
    p.scale(z, z);
    CLadderPainter painter(*m_pDoc, g_LDGridSize, m_items);
    painter.DrawLeftRail(p, M - v.left - 1, 0, v.Height(), m_nZoomPercent, m_bMonitoring, !printing);
    // A locked diagram shows the rail and the notice but no cells or caret. The early return needs
    // its own restore to match the save.
    if (m_pDoc->IsLocked()) {
        painter.DrawLockedNotice(p, v.left, v.top);
        p.restore();
        return;
    }
    if (v.Intersects(m_selRect)) {
        structLDRect f{m_selRect.left - v.left, m_selRect.top - v.top, m_selRect.right - v.left,
                       m_selRect.bottom - v.top};
        // Sides outside the visible area are pushed beyond it.
        if (m_selRect.left < v.left) f.left = -5;
        if (m_selRect.top < v.top) f.top = -5;
        if (m_selRect.right > v.right) f.right = v.Width() + 5;
        if (m_selRect.bottom > v.bottom) f.bottom = v.Height() + 5;
        // Pen width 0 is a cosmetic pen, one pixel wide at any zoom.
        p.setPen(QPen(m_items.focus, 0, m_bSelecting ? Qt::DotLine : Qt::SolidLine));
        // The frame is filled with the window colour, so it has to be drawn before the cells or it
        // would cover them.
        p.setBrush(m_items.window);
        p.drawRect(QRect(QPoint(f.left, f.top), QPoint(f.right - 1, f.bottom - 1)));
        p.setBrush(Qt::NoBrush);
    }
    structLDRect cells = v;
    if (!cells.IsEmpty()) {
        // The margin belongs to the rail, and left of it the columns would turn negative. The
        // origin passed on is still that of v, so the cells line up with the frame.
        if (cells.left < M) cells.left = M;
        painter.DrawCells(p, cells, m_bMonitoring ? 1 : 0, v.left, v.top);
    }
    p.restore();
}
