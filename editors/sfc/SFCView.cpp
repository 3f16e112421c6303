/*
 * Shows an SFC document as a scrolling, zooming grid and turns mouse and keys into a caret cell, a
 * focus rectangle and a selection. SetCaret scrolls and moves the focus, SetFocusRect has
 * SelectArea work out the selection again, and OnDraw paints the elements near the visible area.
 * Mouse points go through DPtoLP to logical units and are clamped before PointToCell maps them to
 * cells. The grid must be sized before the caret is placed, because SetCaret refuses cells outside
 * it.
 */
#include "SFCView.h"

#include "SFCDoc.h"
#include "SFCPainter.h"

#include "docview/EditorHost.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

long settingNumber(const char* key, long fallback)
{
    long value = 0;
    // A stored zero or negative number counts as missing and gives the fallback.
    if (CResourceCenter::m_pSimpleDatas && CResourceCenter::m_pSimpleDatas->Get(key, value) && value > 0) return value;
    return fallback;
}

} // namespace

CSFCView::CSFCView(CSFCDoc* doc, QWidget* parent)
    : CZoomView(parent), m_pDoc(doc), m_items(CSFCDrawItems::FromSettings(CResourceCenter::m_pSimpleDatas))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    // The stored zoom as it is (the scroll sizes follow it).
    m_fZoom = settingZoom();
    // The lower limit also keeps PointToCell from dividing by zero.
    m_nGridWidth = static_cast<int>(std::clamp(settingNumber("SFCOneGridWidth", 72), 8L, 1000L));
    m_nGridHeight = static_cast<int>(std::clamp(settingNumber("SFCOneGridHeight", 22), 8L, 1000L));
    if (m_pDoc) m_pDoc->SetViewLink(this);
    UpdateScrollSizes();
    SetCaret({0, 0});
}

CSFCView::~CSFCView()
{
    if (!m_pDoc) return;
    // The link is cleared only while it still names this view, so a view that has since taken the
    // document over stays linked.
    if (m_pDoc->GetView() == this) m_pDoc->SetViewLink(nullptr);
    // The inner-ladder windows of the program close with its view.
    m_pDoc->CloseAllInnerLadders();
}

float CSFCView::settingZoom() const
{
    long percent = 100;
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("nZoomScale", percent);
    return static_cast<float>(percent) * 0.01f;
}

// ---------------------------------------------------------------- cells

structCoordinate CSFCView::PointToCell(QPoint p) const
{
    // With columns 72 wide, x from k_nMargin to k_nMargin + 71 is column 0. Division truncates
    // towards zero, so a point just inside the margin also lands in cell 0; callers clamp or check
    // first.
    return {(p.y() - k_nMargin) / m_nGridHeight, (p.x() - k_nMargin) / m_nGridWidth};
}

structSFCRect CSFCView::CellRect(const structCoordinate& c) const
{
    return {c.nCol * m_nGridWidth + k_nMargin, c.nRow * m_nGridHeight + k_nMargin,
            (c.nCol + 1) * m_nGridWidth + k_nMargin, (c.nRow + 1) * m_nGridHeight + k_nMargin};
}

void CSFCView::ClampToGrid(QPoint& p) const
{
    // The maximum is the exclusive edge of the last cell; one less is the last unit that still
    // maps into the grid.
    const int maxX = m_nCols * m_nGridWidth + k_nMargin, maxY = m_nRows * m_nGridHeight + k_nMargin;
    p.setX(std::clamp(p.x(), k_nMargin, maxX - 1));
    p.setY(std::clamp(p.y(), k_nMargin, maxY - 1));
}

structSFCRect CSFCView::GetVisibleRect() const
{
    const QRect c = DPtoLP(QRect(QPoint(0, 0), viewport()->size()));
    structSFCRect r{c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
    // The area grows by one cell on each side, but not past the origin: with a width of 72, a left
    // of 200 becomes 128 and a left of 30 becomes 0.
    r.left -= std::min(m_nGridWidth, r.left);
    r.top -= std::min(m_nGridHeight, r.top);
    r.right += m_nGridWidth;
    r.bottom += m_nGridHeight;
    return r;
}

void CSFCView::elementsIn(const structSFCRect& r, CSFCElemList& out) const
{
    out.clear();
    if (!m_pDoc || r.IsEmpty()) return;
    const structCoordinate first = PointToCell(QPoint(std::max(r.left, k_nMargin), std::max(r.top, k_nMargin)));
    // The edges are exclusive, so one is taken off; otherwise a focus of one cell would also pick
    // up its right and lower neighbours.
    const structCoordinate last = PointToCell(QPoint(r.right - 1, r.bottom - 1));
    // An area wholly inside the margin would be truncated to cell 0, so it is turned away here.
    if (r.right - 1 < k_nMargin || r.bottom - 1 < k_nMargin) return;
    m_pDoc->GetSFCMap()->GetElemInArea(first, last, out);
}

bool CSFCView::RefreshVisibleMap()
{
    m_visible.RemoveAll();
    CSFCElemList shown;
    elementsIn(GetVisibleRect(), shown);
    for (const SFCElemPtr& e : shown) m_visible.SetAt(e->GetItemKey(), e);
    return m_visible.GetCount() > 0;
}

// ---------------------------------------------------------------- caret, focus, selection

void CSFCView::SetCaret(const structCoordinate& cell)
{
    // A cell outside the grid is ignored, and caret, focus and selection stay as they were.
    if (cell.nCol < 0 || cell.nRow < 0 || cell.nCol > m_nCols - 1 || cell.nRow > m_nRows - 1) return;
    const structSFCRect r = CellRect(cell);
    EnsureRectVisible(r);
    SetFocusRect(r);
    m_ptCaret = cell;
}

bool CSFCView::SetFocusRect(const structSFCRect& rect)
{
    // An unchanged rectangle still selects again, since the elements under it may have changed;
    // Refresh counts on this. The result only tells whether the focus moved.
    if (rect == m_rcFocus) {
        SelectArea();
        return false;
    }
    m_rcFocus = rect;
    SelectArea();
    viewport()->update();
    return true;
}

int CSFCView::SelectArea()
{
    if (m_rcFocus.IsNull()) return -1;
    std::set<CSFCElemBase*> before;
    // The old list is kept aside because elementsIn clears and refills m_selection. If A and B
    // were selected and B and C are now, the first loop strikes B from the set and selects C; A
    // remains in the set and is deselected by the second loop.
    CSFCElemList previous = std::move(m_selection);
    for (const SFCElemPtr& e : previous) before.insert(e.Get());
    elementsIn(m_rcFocus, m_selection);
    // Only elements whose membership changed are told.
    for (const SFCElemPtr& e : m_selection)
        if (!before.erase(e.Get())) e->Select(true);
    for (const SFCElemPtr& e : previous)
        if (before.count(e.Get())) e->Select(false);
    return static_cast<int>(m_selection.size());
}

bool CSFCView::GetFirstSelected(SFCElemPtr& out) const
{
    if (m_selection.empty()) return false;
    out = m_selection.front();
    return true;
}

void CSFCView::EnsureRectVisible(const structSFCRect& r)
{
    const double z = GetZoom();
    QPoint s = GetScrollPosition();
    const QPoint before = s;
    const QRect lc = DPtoLP(QRect(QPoint(0, 0), viewport()->size()));
    const structSFCRect c{lc.left(), lc.top(), lc.left() + lc.width(), lc.top() + lc.height()};
    // The rectangle is in logical units and the scroll position in device units, hence the factor.
    // A rectangle that is too wide or starts left of the view is aligned at its left edge. One
    // that sticks out on the right scrolls by the overhang only: right edge 600 against 500 at
    // zoom 1.5 moves 101 * 1.5, cut to 151.
    if (r.Width() > c.Width() || r.left < c.left) s.setX(static_cast<int>((r.left - k_nMargin) * z));
    else if (r.right > c.right) s.setX(s.x() + static_cast<int>((r.right - c.right + 1) * z));
    if (r.Height() > c.Height() || r.top < c.top) s.setY(static_cast<int>(r.top * z));
    else if (r.bottom > c.bottom) s.setY(s.y() + static_cast<int>((r.bottom - c.bottom + 1) * z));
    if (s != before) ScrollToPosition(s);
    viewport()->update();
}

void CSFCView::EnsureCellVisible(const structCoordinate& cell)
{
    if (cell.nCol < 0 || cell.nRow < 0 || cell.nCol >= m_nCols || cell.nRow >= m_nRows) return;
    EnsureRectVisible(CellRect(cell));
}

bool CSFCView::CollapseToMouseCell()
{
    // Shrinks a dragged area to the cell the mouse last reached, so that paging starts from there.
    // Once the focus no longer holds the anchor, the mouse points are stale and the caret is left
    // alone.
    if (!m_rcFocus.Contains(m_ptAnchor.x(), m_ptAnchor.y())) return false;
    SetCaret(PointToCell(m_ptLast));
    return true;
}

// ---------------------------------------------------------------- extent, zoom, monitoring

bool CSFCView::UpdateScrollSizes()
{
    if (!m_pDoc) return false;
    const long lastRow = m_pDoc->GetLastRow(), lastCol = m_pDoc->GetLastCol();
    const long maxRows = CSFCElemBase::GetMaxRows(), maxCols = CSFCElemBase::GetMaxCols();
    if (lastCol > maxCols || lastRow > maxRows) return false;
    // One spare row follows the last used one, unless that is already the last permitted: lastRow
    // 9 gives 11 rows, lastRow maxRows - 1 gives maxRows. Columns work alike.
    const long rows = lastRow + 1 == maxRows ? lastRow + 1 : lastRow + 2;
    const long cols = lastCol + 1 == maxCols ? lastCol + 1 : lastCol + 2;
    // The grid only grows; deleting elements at the end does not take rows or columns away from
    // under the caret.
    m_nRows = static_cast<int>(std::max<long>(rows, m_nRows));
    m_nCols = static_cast<int>(std::max<long>(cols, m_nCols));
    const double z = GetZoom();
    SetScrollSizes(QSize(static_cast<int>((m_nCols * m_nGridWidth + 10) * z),
                         static_cast<int>((m_nRows * m_nGridHeight + 10) * z)));
    return true;
}

void CSFCView::ApplyZoom()
{
    const float z = settingZoom();
    // Returns early when nothing changed, which matters because each focusInEvent calls this.
    // Otherwise SetZoom must come before UpdateScrollSizes, which multiplies by the current zoom.
    if (std::fabs(z - GetZoom()) < 0.001f) return;
    SetZoom(z);
    UpdateScrollSizes();
    EnsureRectVisible(m_rcFocus);
    viewport()->update();
}

void CSFCView::SetMonitorMode(int mode)
{
    if (mode == m_nMonitorMode) return;
    m_nMonitorMode = mode;
    CSFCElemBase::SetDebugStatus(mode == 1);
    viewport()->update();
}

void CSFCView::NotifyWatchChanged()
{
    if (m_nMonitorMode == 1 && m_pDoc) m_pDoc->SetWatchListChanged(true);
}

bool CSFCView::CanEdit() const
{
    if (!m_pDoc || m_pDoc->IsLocked()) return false;
    IEditorHost* host = g_fEditorHost();
    // Without a host, or while it is not monitoring, an unlocked document can be edited; during
    // monitoring the host must allow online modification.
    if (!host || host->IsMonitoring() != 1) return true;
    return host->IsOnlineModify();
}

void CSFCView::Redraw() { viewport()->update(); }

void CSFCView::Refresh()
{
    UpdateScrollSizes();
    // The program changed: the selection is what the focus holds now.
    SetFocusRect(m_rcFocus);
    viewport()->update();
    NotifyWatchChanged();
}

void CSFCView::GotoPosition(int row, int col, int innerRow, int innerCol)
{
    if (row < 0 || col < 0 || !m_pDoc) return;
    SetCaret({row, col});
    // An inner position of -1 means the chart cell alone is the target, and no inner ladder is
    // opened.
    if (innerRow == -1 || innerCol == -1) return;
    // The key numbers the cells row by row: with 20 columns as the maximum, row 3 and column 4
    // would give 64. It uses the permitted maximum, not m_nCols, which changes as the grid grows.
    CLadderDoc* ladder = m_pDoc->OpenInnerLadderByKey(row * CSFCElemBase::GetMaxCols() + col);
    if (ILadderViewLink* view = ladder ? ladder->GetLadderView() : nullptr) {
        view->MoveCaretTo(innerRow, innerCol);
        view->UpdateCaretDisplay();
    }
}

void CSFCView::OnVisibleAreaChanging() { NotifyWatchChanged(); }

void CSFCView::OnClientResized()
{
    SetFocusRect(m_rcFocus);
    NotifyWatchChanged();
}

// ---------------------------------------------------------------- drawing

void CSFCView::paintEvent(QPaintEvent* event)
{
    RefreshVisibleMap();
    CZoomView::paintEvent(event);
}

void CSFCView::OnDraw(QPainter& p)
{
    if (!m_pDoc) return;
    if (m_pDoc->IsLocked()) {
        drawLockedNotice(p);
        return;
    }
    // The visible set is collected anew for the current scroll position. Elements are painted
    // last, over the grid dots and the focus frame.
    RefreshVisibleMap();
    drawGrid(p);
    drawFocus(p);
    const CSFCPainter painter(m_items);
    for (const auto& [key, e] : m_visible.Elements()) {
        const structSFCRect r = CellRect(e->GetCoordinate());
        painter.Draw(p, *e, QRect(r.left, r.top, r.Width(), r.Height()), m_nMonitorMode == 1);
        e->TakeUpdateFlag();
    }
}

void CSFCView::drawLockedNotice(QPainter& p) const
{
    p.save();
    p.setFont(m_items.font);
    p.setPen(m_items.comment);
    p.drawText(QRect(5, 5, 300, 50), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QString::fromStdString(g_fLoadString(62841)));
    p.restore();
}

void CSFCView::drawGrid(QPainter& p) const
{
    // One device pixel per dot, whatever the zoom.
    p.save();
    p.setPen(QPen(Qt::black, 0));
    // Both loops include the end value, because the dots mark cell corners: 2 rows and 3 columns
    // need 3 by 4 dots.
    for (int i = 0; i <= m_nRows; ++i)
        for (int j = 0; j <= m_nCols; ++j) p.drawPoint(j * m_nGridWidth + k_nMargin, i * m_nGridHeight + k_nMargin);
    p.restore();
}

void CSFCView::drawFocus(QPainter& p) const
{
    if (m_rcFocus.IsEmpty()) return;
    p.save();
    p.setPen(QPen(Qt::black, 0, Qt::DotLine));
    // The first corner is repeated, since a polyline does not close itself.
    const QPoint corners[] = {{m_rcFocus.left, m_rcFocus.top},
                              {m_rcFocus.right, m_rcFocus.top},
                              {m_rcFocus.right, m_rcFocus.bottom},
                              {m_rcFocus.left, m_rcFocus.bottom},
                              {m_rcFocus.left, m_rcFocus.top}};
    p.drawPolyline(corners, 5);
    p.restore();
}

void CSFCView::focusInEvent(QFocusEvent* event)
{
    CZoomView::focusInEvent(event);
    if (!m_pDoc) return;
    // Zoom setting and monitoring state may have changed while another window had the focus, so
    // both are compared again here.
    ApplyZoom();
    IEditorHost* host = g_fEditorHost();
    const int monitoring = host && host->IsMonitoring() == 1 ? 1 : 0;
    if (monitoring != m_nMonitorMode) m_pDoc->SetMonitorMode(monitoring == 1);
    if (m_nMonitorMode == 0) {
        m_pDoc->UpdateViews();
        m_pDoc->MarkInnerLadderOwners();
    }
}

// ---------------------------------------------------------------- mouse and keys

QPoint CSFCView::mouseToLogical(QPoint window) const
{
    QPoint p = DPtoLP(window);
    // Clamping makes even a point outside the window or beyond the last cell map to an existing
    // cell, which dragging past the edge depends on.
    ClampToGrid(p);
    return p;
}

void CSFCView::mousePressEvent(QMouseEvent* event)
{
    if (!m_pDoc) return;
    const QPoint window = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        viewport()->update();
        const QPoint p = mouseToLogical(window);
        // A right click inside the focus keeps the selection (for its menu).
        if (!m_rcFocus.Contains(p.x(), p.y())) SetCaret(PointToCell(p));
        // The right button is handled before the lock check, so it also moves the caret in a
        // locked document.
        m_ptAnchor = m_ptLast = p;
        return;
    }
    if (event->button() != Qt::LeftButton || m_pDoc->IsLocked()) return;
    m_bDragging = true;
    if (event->modifiers() & Qt::ShiftModifier) {
        // The band spans from the caret's cell to the clicked one.
        dragTo(window);
        return;
    }
    m_bDragging = true;
    m_ptAnchor = m_ptLast = mouseToLogical(window);
    SetCaret(PointToCell(m_ptAnchor));
    viewport()->update();
}

void CSFCView::dragTo(QPoint window)
{
    const QPoint p = mouseToLogical(window);
    // The caret's cell is the fixed corner of the band. From row 2, column 3 to a pointer in row
    // 0, column 5, it covers rows 0 to 2 and columns 3 to 5.
    const structSFCRect band = CellRect(m_ptCaret).United(PointToCellRect(p));
    // Scrolls only when the band changed. Scrolling puts another cell under the same window point,
    // so repeated calls from onAutoScroll can extend the band step by step.
    if (SetFocusRect(band)) EnsureCellVisible(PointToCell(p));
    m_ptLast = p;
}

void CSFCView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pDoc || m_pDoc->IsLocked() || !m_bDragging || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint window = event->position().toPoint();
    // Outside the window the view scrolls every 100 ms while the button is held.
    if (!viewport()->rect().contains(window)) {
        // The timer is made on first use and belongs to the view, which deletes it.
        if (!m_pAutoScroll) {
            m_pAutoScroll = new QTimer(this);
            m_pAutoScroll->setInterval(100);
            connect(m_pAutoScroll, &QTimer::timeout, this, &CSFCView::onAutoScroll);
        }
        if (!m_pAutoScroll->isActive()) m_pAutoScroll->start();
    } else {
        stopAutoScroll();
    }
    viewport()->setCursor(Qt::CrossCursor);
    m_ptDragWindow = window;
    dragTo(window);
}

void CSFCView::onAutoScroll()
{
    if (!m_bDragging) {
        stopAutoScroll();
        return;
    }
    // The mouse rests outside: the drag goes on to the same window point.
    dragTo(m_ptDragWindow);
}

void CSFCView::stopAutoScroll()
{
    if (m_pAutoScroll) m_pAutoScroll->stop();
}

void CSFCView::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag ends before the checks below, so a document locked in the meantime cannot leave the
    // timer running or the cross cursor set.
    m_bDragging = false;
    stopAutoScroll();
    viewport()->unsetCursor();
    if (!m_pDoc || event->button() != Qt::LeftButton || m_pDoc->IsLocked()) return;
    // The caret sits on the release cell; the focus keeps the dragged area.
    m_ptCaret = PointToCell(mouseToLogical(event->position().toPoint()));
}

void CSFCView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pDoc || event->button() != Qt::LeftButton || !CanEdit()) return;
    m_ptAnchor = m_ptLast = mouseToLogical(event->position().toPoint());
    SetCaret(PointToCell(m_ptAnchor));
    // The element's properties (a transition's comment).
    SFCElemPtr one;
    // The range test relies on the order of the type constants; a type added between these two
    // would open its properties as well.
    if (singleSelected(one) && one->GetType() >= SFC_INIT_STEP && one->GetType() <= SFC_RESET) ModifyElement(one);
}

void CSFCView::pageMove(bool down)
{
    CollapseToMouseCell();
    const structSFCRect visible = GetVisibleRect();
    const double zoom = GetZoom() > 0 ? GetZoom() : 1.0;
    const int n = static_cast<int>((visible.Height() / zoom - 10) / m_nGridHeight);
    structCoordinate c = m_ptCaret;
    // With n at 22, a caret in row 30 goes down to row 51 or up to row 9, within the first and
    // last row of the grid.
    c.nRow = down ? std::min(m_nRows - 1, c.nRow + n - 1) : std::max(0, c.nRow - n + 1);
    // The mouse points follow the caret, so the next CollapseToMouseCell finds them in the focus
    // and stays on this cell.
    m_ptAnchor = m_ptLast = QPoint(CellRect(c).left, CellRect(c).top);
    SetCaret(c);
}

void CSFCView::wheelEvent(QWheelEvent* event)
{
    // Scrolling renews the watch set (OnVisibleAreaChanging).
    CZoomView::wheelEvent(event);
}

void CSFCView::keyPressEvent(QKeyEvent* event)
{
    // The SFC document's own keys: Ctrl+1 .. Ctrl+0 insert, Delete, O.
    int command = 0;
    // The index is the digit itself, so the first entry belongs to Ctrl+0 and the second to
    // Ctrl+1.
    static const int digits[] = {32852, 32853, 32845, 32846, 32847, 32848, 32947, 32849, 32850, 32851};
    // Tests the Ctrl bit alone, so Home and End also react with Shift held; the shortcuts compare
    // the whole modifier set. Ctrl+Down and Ctrl+Right must be caught there, or the switch would
    // treat them as plain caret moves.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
        command = digits[event->key() - Qt::Key_0];
    else if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Down) command = 32949;
    else if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Right) command = 32948;
    else if (event->matches(QKeySequence::Copy)) command = 57634;
    else if (event->matches(QKeySequence::Cut)) command = 57635;
    else if (event->matches(QKeySequence::Paste)) command = 57637;
    else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) command = 57632;
    else if (event->key() == Qt::Key_O && event->modifiers() == Qt::NoModifier) command = 32953;
    if (command) {
        structCommandUI ui;
        // A shortcut runs only if its update handler reports it as enabled. The key is consumed
        // either way and does not reach the caret keys or the base class.
        if (OnUpdateViewCommand(command, ui) && ui.bEnabled) OnViewCommand(command);
        event->accept();
        return;
    }
    SFCElemPtr one;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Properties of the one selected element (also while monitoring).
        if (m_pDoc && !m_pDoc->IsLocked() && singleSelected(one) && one->GetType() >= SFC_INIT_STEP &&
            one->GetType() <= SFC_RESET)
            ModifyElement(one);
        break;
    case Qt::Key_PageUp: pageMove(false); break;
    case Qt::Key_PageDown: pageMove(true); break;
    // The caret commands run from the keyboard whatever their menu state, so
    // Home at column 0 still sets the caret again on its cell.
    case Qt::Key_End: onlineCommand(ctrl ? 33045 : 33043); break;
    case Qt::Key_Home: onlineCommand(ctrl ? 33044 : 33042); break;
    case Qt::Key_Left: onlineCommand(32957); break;
    case Qt::Key_Up: onlineCommand(32956); break;
    case Qt::Key_Right: onlineCommand(32958); break;
    case Qt::Key_Down: onlineCommand(32955); break;
    // Returns before accept, leaving it to the base class whether an unknown key counts as
    // handled.
    default: CZoomView::keyPressEvent(event); return;
    }
    event->accept();
}
