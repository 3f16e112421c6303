/*
 * Provides a scrolling Qt view whose contents are drawn in logical units and shown at a variable
 * zoom. The zoom turns the document's size into a scroll extent, which sets the scroll bar ranges.
 * The scroll position and the zoom percentage together map logical points to the viewport and
 * back, and painting applies the same shift and scale before OnDraw supplies the contents. SetZoom
 * changes only the factor, so ApplyZoomToScrollSizes must follow it before any scrolling, or the
 * bars keep the old extent.
 */
#include "ZoomView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

CZoomView::CZoomView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The paint fills the whole area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3; a plain cast would cut towards
// zero.
int CZoomView::NearestInt(double x)
{
    return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5);
}

void CZoomView::SetZoom(float z)
{
    if (z <= m_fMinZoom) m_fZoom = m_fMinZoom;
    else if (z >= m_fMaxZoom) m_fZoom = m_fMaxZoom;
    else m_fZoom = z;
}

void CZoomView::ApplyZoomMapping(QPainter& painter) const
{
    const double scale = ZoomExtent() / 100.0;
    painter.scale(scale, scale);
}

void CZoomView::SetScrollSizes(QSize total, QSize page, QSize line)
{
    m_sizeScroll = QSize(std::max(0, total.width()), std::max(0, total.height()));
    m_sizeScrollPage = page;
    m_sizeScrollLine = line;
    updateBars();
}

void CZoomView::ApplyZoomToScrollSizes()
{
    // Only the total follows the zoom: a width of 1000 at zoom 1.5 becomes 1500, while page and
    // line steps keep their sizes.
    m_sizeZoomedTotal = QSize(NearestInt(m_sizeTotal.width() * static_cast<double>(m_fZoom)),
                              NearestInt(m_sizeTotal.height() * static_cast<double>(m_fZoom)));
    SetScrollSizes(m_sizeZoomedTotal, m_sizePage, m_sizeLine);
}

void CZoomView::updateBars()
{
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is what does not fit: 1500 wide in a client of 600 scrolls from 0 to 900. A
    // document that fits gets the range 0, and the bar disappears.
    h->setRange(0, std::max(0, m_sizeScroll.width() - client.width()));
    v->setRange(0, std::max(0, m_sizeScroll.height() - client.height()));
    // Without sizes of their own: a page is a tenth of the document, a line a tenth of a page.
    const int pageW = m_sizeScrollPage.width() > 0 ? m_sizeScrollPage.width() : m_sizeScroll.width() / 10;
    const int pageH = m_sizeScrollPage.height() > 0 ? m_sizeScrollPage.height() : m_sizeScroll.height() / 10;
    const int lineW = m_sizeScrollLine.width() > 0 ? m_sizeScrollLine.width() : pageW / 10;
    const int lineH = m_sizeScrollLine.height() > 0 ? m_sizeScrollLine.height() : pageH / 10;
    // Steps are at least 1. A document 50 wide without sizes of its own has a page of 5 and a
    // computed line of 0, which could not scroll.
    h->setPageStep(std::max(1, pageW));
    v->setPageStep(std::max(1, pageH));
    h->setSingleStep(std::max(1, lineW));
    v->setSingleStep(std::max(1, lineH));
}

QPoint CZoomView::GetScrollPosition() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void CZoomView::ScrollToPosition(QPoint position)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(std::clamp(position.x(), 0, h->maximum()));
    v->setValue(std::clamp(position.y(), 0, v->maximum()));
}

QPoint CZoomView::GetViewCentre() const
{
    const QSize client = viewport()->size();
    return GetScrollPosition() + QPoint(client.width() / 2, client.height() / 2);
}

QPoint CZoomView::LPtoDP(QPoint logical) const
{
    // Scaling comes first, then the scroll offset: at 150 percent and scrolled by 40, logical 100
    // lands on 110. DPtoLP undoes this in reverse order.
    const double scale = ZoomExtent() / 100.0;
    return QPoint(NearestInt(logical.x() * scale), NearestInt(logical.y() * scale)) - GetScrollPosition();
}

QPoint CZoomView::DPtoLP(QPoint device) const
{
    const double scale = ZoomExtent() / 100.0;
    const QPoint d = device + GetScrollPosition();
    return QPoint(NearestInt(d.x() / scale), NearestInt(d.y() / scale));
}

QRect CZoomView::LPtoDP(const QRect& logical) const
{
    // Edges, not pixels: right and bottom are the exclusive edges.
    const QPoint a = LPtoDP(logical.topLeft());
    // The far corner is x + width, because QRect::right is one less. Mapping both corners gives
    // neighbouring rectangles a common edge, with no gap from rounding.
    const QPoint b = LPtoDP(QPoint(logical.x() + logical.width(), logical.y() + logical.height()));
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

QRect CZoomView::DPtoLP(const QRect& device) const
{
    const QPoint a = DPtoLP(device.topLeft());
    const QPoint b = DPtoLP(QPoint(device.x() + device.width(), device.y() + device.height()));
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

void CZoomView::ZoomToRect(const QRect& logical)
{
    const QRect device = LPtoDP(logical);
    const QSize client = viewport()->size();
    // An empty rectangle has no zoom that fits it: nothing changes.
    if (device.width() <= 0 || device.height() <= 0) return;
    // The ratio is relative to the current zoom. If the rectangle now shows as 400 x 200 in a
    // client of 800 x 600, the ratios are 2 and 3; the smaller doubles the zoom so that both sides
    // fit, within SetZoom's limits.
    const double ratio = std::min(static_cast<double>(client.width()) / device.width(),
                                  static_cast<double>(client.height()) / device.height());
    SetZoom(static_cast<float>(ratio * m_fZoom));
    // The bars need their new ranges first, because ScrollToPosition clamps to them.
    ApplyZoomToScrollSizes();
    const QPoint centre(logical.left() + logical.width() / 2, logical.top() + logical.height() / 2);
    ScrollToPosition(QPoint(NearestInt(centre.x() * static_cast<double>(m_fZoom)) - client.width() / 2,
                            NearestInt(centre.y() * static_cast<double>(m_fZoom)) - client.height() / 2));
    viewport()->update();
}

QColor CZoomView::BackgroundColour() const { return palette().color(QPalette::Base); }

void CZoomView::RenderTo(QPainter& painter, QSize client)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), client), BackgroundColour());
    const QPoint scroll = GetScrollPosition();
    // The scroll offset is in device pixels, so it is applied before the scale; the other way
    // round it would be scaled as well.
    painter.translate(-scroll.x(), -scroll.y());
    ApplyZoomMapping(painter);
    OnDraw(painter);
    painter.restore();
}

void CZoomView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The invalid area grown by one pixel on every side.
    painter.setClipRect(event->rect().adjusted(-1, -1, 1, 1));
    RenderTo(painter, viewport()->size());
}

void CZoomView::resizeEvent(QResizeEvent* event)
{
    // The scroll ranges depend on the client size, so they are set anew before OnClientResized
    // runs.
    QAbstractScrollArea::resizeEvent(event);
    updateBars();
    OnClientResized();
}

// The bars already have their new values here. The base class is not called and no pixels are
// moved; the whole viewport is painted again.
void CZoomView::scrollContentsBy(int, int)
{
    OnVisibleAreaChanging();
    viewport()->update();
}
