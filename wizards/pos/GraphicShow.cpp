/*
 * Turns lines and arcs into point lists, scales them to fit a rectangle and strokes them there.
 * DrawTrajectory packs its parallel arrays into segments and passes them to SetSegments, which
 * stores path and mark and schedules a repaint. paintEvent then gives Render the widget's
 * rectangle. Render only reads the stored path, so it can also paint it to another painter at
 * another size.
 */
#include "wizards/pos/GraphicShow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int k_nArcSteps = 64;

// The points of a segment as drawn: its two ends, or samples along its arc.
std::vector<QPointF> pathPoints(const structTrajectorySegment& s)
{
    const QPointF from(s.nStartX, s.nStartY), to(s.nEndX, s.nEndY);
    if (s.nType == 1) return {from, to};
    const QPointF centre(s.nCenterX, s.nCenterY);
    // The radius comes from the start alone; the end gives only its angle, so the drawn arc stays
    // on the start's circle.
    const double r = std::hypot(from.x() - centre.x(), from.y() - centre.y());
    if (r == 0) return {from, to};
    const double a0 = std::atan2(from.y() - centre.y(), from.x() - centre.x());
    double a1 = std::atan2(to.y() - centre.y(), to.x() - centre.x());
    const bool clockwise = s.nType == 2;
    // The sweep in the arc's direction; equal ends make a full turn.
    double sweep = a1 - a0;
    // The comparisons include zero, which makes equal ends a full turn. From 90° to 0° the
    // difference is -90°: clockwise keeps it, counter-clockwise raises it to 270°.
    if (clockwise) {
        while (sweep >= 0) sweep -= 2 * M_PI;
    } else {
        while (sweep <= 0) sweep += 2 * M_PI;
    }
    std::vector<QPointF> points;
    for (int i = 0; i <= k_nArcSteps; ++i) {
        const double a = a0 + sweep * i / k_nArcSteps;
        points.emplace_back(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    return points;
}

} // namespace

CGraphicShow::CGraphicShow(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(200, 150);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

bool CGraphicShow::DrawTrajectory(const int* centreX, const int* centreY, const int* startX, const int* startY,
                                  const int* endX, const int* endY, const int* type, int count, int mark, bool show)
{
    std::vector<structTrajectorySegment> segments;
    // A null array or a count of zero or less leaves the list empty, which clears the path shown
    // before.
    if (count > 0 && centreX && centreY && startX && startY && endX && endY && type)
        for (int i = 0; i < count; ++i)
            segments.push_back({type[i], startX[i], startY[i], endX[i], endY[i], centreX[i], centreY[i]});
    SetSegments(std::move(segments), mark);
    if (show) update();
    return true;
}

void CGraphicShow::SetSegments(std::vector<structTrajectorySegment> segments, int mark)
{
    m_segments = std::move(segments);
    m_nMark = mark;
    update();
}

void CGraphicShow::Render(QPainter& painter, const QRect& area) const
{
    painter.fillRect(area, Qt::white);
    std::vector<std::vector<QPointF>> paths;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;  // the origin is always in view
    for (const structTrajectorySegment& s : m_segments) {
        paths.push_back(pathPoints(s));
        for (const QPointF& p : paths.back()) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    const QRectF inner = QRectF(area).adjusted(10, 10, -10, -10);
    // A span of at least 1 avoids dividing by zero when the path is empty or runs along one axis.
    const double spanX = std::max(maxX - minX, 1.0), spanY = std::max(maxY - minY, 1.0);
    // One scale for both axes keeps circles round, and map() centres the room left over. A line
    // from (0,0) to (100,0) in a 200 by 150 area has 180 by 130 inside the margins: the scale is
    // min(1.8, 130) = 1.8, and y becomes 140 - 64.1 = 75.9.
    const double scale = std::min(inner.width() / spanX, inner.height() / spanY);
    // Y grows upwards, as on the machine.
    auto map = [&](const QPointF& p) {
        const double x = inner.left() + (inner.width() - spanX * scale) / 2 + (p.x() - minX) * scale;
        const double y = inner.bottom() - (inner.height() - spanY * scale) / 2 - (p.y() - minY) * scale;
        return QPointF(x, y);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The axes through the origin.
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
    const QPointF origin = map({0, 0});
    painter.drawLine(QPointF(area.left(), origin.y()), QPointF(area.right(), origin.y()));
    painter.drawLine(QPointF(origin.x(), area.top()), QPointF(origin.x(), area.bottom()));
    for (size_t i = 0; i < paths.size(); ++i) {
        // The mark counts from 1, so 0 or a number past the last segment marks nothing.
        const bool marked = static_cast<int>(i) + 1 == m_nMark;
        painter.setPen(QPen(QColor::fromRgb(marked ? k_rgbMarked : k_rgbPath), marked ? 3 : 2));
        QPainterPath path(map(paths[i].front()));
        for (size_t k = 1; k < paths[i].size(); ++k) path.lineTo(map(paths[i][k]));
        painter.drawPath(path);
    }
    // The start of the path.
    if (!paths.empty()) {
        painter.setPen(Qt::NoPen);
        // Set only after the paths are stroked, because drawPath would fill them with this brush.
        painter.setBrush(QColor(0x20, 0xA0, 0x20));
        painter.drawEllipse(map(paths.front().front()), 4, 4);
    }
    painter.restore();
}

void CGraphicShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Render(painter, rect());
}
