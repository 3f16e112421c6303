#pragma once
// CLadderScrollView: the scrolling base of the ladder view. It keeps the
// scroll sizes in window pixels, a zoom factor clamped to [0.2, 10.0], the
// conversions between window pixels and document units, and a wheel that
// scrolls three lines a notch, never more than a page. Painting is the
// derived view's (Qt paints widgets through a back buffer already).

#include "LadderGeometry.h"

#include <QAbstractScrollArea>

class CLadderScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CLadderScrollView(QWidget* parent = nullptr);

    void SetScrollSizes(const LadderZoom::structScrollSizes& sizes);
    const LadderZoom::structScrollSizes& GetDeviceScrollSizes() const { return m_sizes; }
    structLDPoint GetScrollPosition() const;
    // Clamped to [0, limit] on each axis.
    void ScrollToPosition(structLDPoint position);

    void SetZoomFactor(float zoom) { m_fZoom = LadderZoom::ClampFactor(zoom); }
    float GetZoomFactor() const { return m_fZoom; }
    int ZoomExtent() const { return LadderZoom::Extent(m_fZoom); }

    structLDPoint DeviceToDocPoint(structLDPoint window, bool origin = true) const;
    structLDPoint DocToDevicePoint(structLDPoint doc, bool origin = true) const;
    // The client area in document units (scroll position and zoom applied).
    structLDRect GetVisibleDocRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The view recomputes its scroll sizes when the client area changes.
    virtual void OnClientResized() {}

private:
    void UpdateBars();

    LadderZoom::structScrollSizes m_sizes;
    float m_fZoom = 1.0f;
};
