#pragma once
// CGraphicShow: draws a positioning path — straight lines and arcs from
// their start, end and centre points — scaled to fit, with one segment
// marked. Segment types: 1 line, 2 clockwise arc, 3 counter-clockwise arc.

#include <QWidget>

#include <vector>

struct structTrajectorySegment {
    int nType = 1;
    int nStartX = 0, nStartY = 0;
    int nEndX = 0, nEndY = 0;
    int nCenterX = 0, nCenterY = 0;
};

class CGraphicShow : public QWidget {
    Q_OBJECT
public:
    explicit CGraphicShow(QWidget* parent = nullptr);

    // The arrays in the order centre X, centre Y, start X, start Y, end X, end Y,
    // type, each of `count` values; `mark` is the 1-based segment drawn marked.
    bool DrawTrajectory(const int* centreX, const int* centreY, const int* startX, const int* startY, const int* endX,
                        const int* endY, const int* type, int count, int mark, bool show);
    void SetSegments(std::vector<structTrajectorySegment> segments, int mark);
    const std::vector<structTrajectorySegment>& Segments() const { return m_segments; }

    // Paints the path into the rectangle of a painter (the widget's own paint, and images).
    void Render(QPainter& painter, const QRect& area) const;

    static constexpr QRgb k_rgbPath = 0xFF0050C0;
    static constexpr QRgb k_rgbMarked = 0xFFE02020;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<structTrajectorySegment> m_segments;
    int m_nMark = 0;
};
