#pragma once
// CZoomView: a scrolling view with a zoom factor. The derived view draws in
// logical units (OnDraw); the base maps them to window pixels at the current
// zoom (R/100 window pixels per logical unit, R the zoom in percent rounded
// to the nearest integer), fills the background itself and keeps the scroll
// sizes in window pixels. Scroll positions are full ints, so dragging a
// thumb follows beyond 65535. Qt paints widgets through a back buffer
// already, so no memory device of our own is kept.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

class CZoomView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CZoomView(QWidget* parent = nullptr);

    // Rounds half away from zero.
    static int NearestInt(double x);

    // Stores z clamped to [m_fMinZoom, m_fMaxZoom]; the caller applies it.
    void SetZoom(float z);
    float GetZoom() const { return m_fZoom; }
    float GetMinZoom() const { return m_fMinZoom; }
    float GetMaxZoom() const { return m_fMaxZoom; }
    // The viewport extent of the zoom mapping (the window extent is 100).
    int ZoomExtent() const { return NearestInt(static_cast<double>(m_fZoom) * 100.0); }
    // The zoom mapping on a painter whose origin the caller set.
    void ApplyZoomMapping(QPainter& painter) const;

    // Scroll sizes in window pixels.
    void SetScrollSizes(QSize total, QSize page = QSize(), QSize line = QSize());
    QSize GetTotalSize() const { return m_sizeScroll; }
    // The document size (logical) times the zoom becomes the scroll size.
    void ApplyZoomToScrollSizes();
    void SetLogicalTotal(QSize total) { m_sizeTotal = total; }
    QSize GetZoomedTotal() const { return m_sizeZoomedTotal; }

    QPoint GetScrollPosition() const;
    // Clamped to the scroll range.
    void ScrollToPosition(QPoint position);
    // The scroll position plus half the client area.
    QPoint GetViewCentre() const;

    // Between window pixels of the client area and logical units.
    QPoint LPtoDP(QPoint logical) const;
    QPoint DPtoLP(QPoint device) const;
    QRect LPtoDP(const QRect& logical) const;
    QRect DPtoLP(const QRect& device) const;

    // Zooms so that the logical rectangle fills the client area, centred on it.
    void ZoomToRect(const QRect& logical);

    // The client area (at the current scroll position) drawn into a painter
    // of that size: background, then OnDraw.
    void RenderTo(QPainter& painter, QSize client);

protected:
    // Draws in logical units; the painter carries the zoom mapping.
    virtual void OnDraw(QPainter& painter) = 0;
    // The background the paint fills first.
    virtual QColor BackgroundColour() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // The visible area is about to change (scroll) or changed (size).
    virtual void OnVisibleAreaChanging() {}
    virtual void OnClientResized() {}

    float m_fZoom = 1.0f;
    float m_fMinZoom = 0.2f;
    float m_fMaxZoom = 10.0f;
    QSize m_sizeLine{40, 20};
    QSize m_sizePage{1000, 500};
    QSize m_sizeTotal{2000, 1000};
    QSize m_sizeZoomedTotal;

private:
    void updateBars();
    QSize m_sizeScroll{2000, 1000};
    QSize m_sizeScrollPage;
    QSize m_sizeScrollLine;
};
