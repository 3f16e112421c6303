#include "wizards/pos/POSPath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pos {

namespace {

int clamped(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

} // namespace

std::vector<structTrajectorySegment> ChainPath(const std::vector<structPathSegment>& segments, bool incremental)
{
    std::vector<structTrajectorySegment> path;
    structPathPoint at;
    for (const structPathSegment& in : segments) {
        const structPathPoint from = in.start.value_or(at);
        const long long ox = incremental ? from.x : 0, oy = incremental ? from.y : 0;
        structTrajectorySegment s;
        s.nType = in.nType >= 1 && in.nType <= 3 ? in.nType : 3;
        s.nStartX = clamped(from.x);
        s.nStartY = clamped(from.y);
        s.nEndX = clamped(ox + in.nEndX);
        s.nEndY = clamped(oy + in.nEndY);
        if (s.nType != 1) {
            double cx = static_cast<double>(ox + in.nCenterX);
            double cy = static_cast<double>(oy + in.nCenterY);
            if (in.bPassThrough) {
                // The centre of the circle through start, the given point and end.
                const double ax = s.nStartX, ay = s.nStartY, bx = cx, by = cy, ex = s.nEndX, ey = s.nEndY;
                const double d = 2 * (ax * (by - ey) + bx * (ey - ay) + ex * (ay - by));
                if (d == 0) {
                    s.nType = 1;
                } else {
                    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, e2 = ex * ex + ey * ey;
                    cx = (a2 * (by - ey) + b2 * (ey - ay) + e2 * (ay - by)) / d;
                    cy = (a2 * (ex - bx) + b2 * (ax - ex) + e2 * (bx - ax)) / d;
                }
            }
            if (s.nType != 1) {
                s.nCenterX = clamped(std::llround(cx));
                s.nCenterY = clamped(std::llround(cy));
            }
        }
        path.push_back(s);
        at = {s.nEndX, s.nEndY};
    }
    return path;
}

} // namespace pos
