/*
 * Turns the ladder's pixel sizes into the ranges and steps of Qt's scroll bars and converts points
 * between window and document. The scroll position is held by the bars themselves, and the
 * conversions read it from there together with the zoom extent. The bars are recomputed from the
 * stored sizes and the viewport whenever either changes, so new sizes must come through
 * SetScrollSizes.
 */
#include "LadderScrollView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

CLadderScrollView::CLadderScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CLadderScrollView::SetScrollSizes(const LadderZoom::structScrollSizes& sizes)
{
    m_sizes = sizes;
    if (m_sizes.totalHeight < 0) m_sizes.totalHeight = -m_sizes.totalHeight;
    // Missing steps are derived from the larger size, pages before lines because a line is a tenth
    // of the page. A total height of 2000 with no steps given yields a page of 200 and a line of
    // 20.
    if (m_sizes.pageWidth == 0) m_sizes.pageWidth = m_sizes.totalWidth / 10;
    if (m_sizes.pageHeight == 0) m_sizes.pageHeight = m_sizes.totalHeight / 10;
    if (m_sizes.lineWidth == 0) m_sizes.lineWidth = m_sizes.pageWidth / 10;
    if (m_sizes.lineHeight == 0) m_sizes.lineHeight = m_sizes.pageHeight / 10;
    UpdateBars();
}

void CLadderScrollView::UpdateBars()
{
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is only what does not fit: 1000 pixels in an 800 pixel client give 0 to 200, and
    // content that fits gives 0. Steps are kept at 1 or more, since tiny totals make the derived
    // tenths 0.
    h->setRange(0, std::max(0, m_sizes.totalWidth - client.width()));
    v->setRange(0, std::max(0, m_sizes.totalHeight - client.height()));
    h->setPageStep(std::max(1, m_sizes.pageWidth));
    v->setPageStep(std::max(1, m_sizes.pageHeight));
    h->setSingleStep(std::max(1, m_sizes.lineWidth));
    v->setSingleStep(std::max(1, m_sizes.lineHeight));
}

structLDPoint CLadderScrollView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CLadderScrollView::ScrollToPosition(structLDPoint position)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The maximum is never below 0 thanks to UpdateBars, as std::clamp requires.
    h->setValue(std::clamp(position.x, 0, h->maximum()));
    v->setValue(std::clamp(position.y, 0, v->maximum()));
}

structLDPoint CLadderScrollView::DeviceToDocPoint(structLDPoint window, bool origin) const
{
    return LadderZoom::WindowToDoc(window, GetScrollPosition(), ZoomExtent(), origin);
}

structLDPoint CLadderScrollView::DocToDevicePoint(structLDPoint doc, bool origin) const
{
    return LadderZoom::DocToWindow(doc, GetScrollPosition(), ZoomExtent(), origin);
}

structLDRect CLadderScrollView::GetVisibleDocRect() const
{
    const QSize client = viewport()->size();
    return LadderZoom::WindowToDoc(structLDRect{0, 0, client.width(), client.height()}, GetScrollPosition(),
                                   ZoomExtent());
}

void CLadderScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The hook runs before UpdateBars so that sizes it sets are used; the bars still need updating
    // when it does nothing, because the viewport has changed.
    OnClientResized();
    UpdateBars();
}

void CLadderScrollView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        // Ignored, so that Qt offers the event to the parent widget.
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    // A notch is 120 units: a delta of -120 gives 3 lines down. Integer division drops small
    // deltas, so 30 gives 0 and nothing moves.
    const int lines = -delta * 3 / 120;
    QScrollBar* bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()
                    : horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar() : nullptr;
    if (!bar || lines == 0) {
        event->accept();
        return;
    }
    int move = 0;
    if (lines == -1) move = -bar->pageStep();
    else move = std::min(lines * bar->singleStep(), bar->pageStep());
    bar->setValue(bar->value() + move);
    event->accept();
}
