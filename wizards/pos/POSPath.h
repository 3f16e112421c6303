#pragma once
// The path a list of positioning segments describes, as the trajectory
// display draws it: each segment starts where the one before ended (the
// first at the origin) unless it names a start of its own; in incremental
// mode its end and centre are taken from its start; an arc given by a point
// it passes through is drawn about the centre of the circle through its start,
// that point and its end.

#include "wizards/pos/GraphicShow.h"

#include <optional>
#include <vector>

namespace pos {

struct structPathPoint {
    long long x = 0, y = 0;
};

struct structPathSegment {
    int nType = 1;                        // 1 line, 2 clockwise, 3 counter-clockwise (any other draws as 3)
    bool bPassThrough = false;            // the centre values name a point on the arc
    std::optional<structPathPoint> start; // its own start, as a drawing gives it
    long long nEndX = 0, nEndY = 0;
    long long nCenterX = 0, nCenterY = 0;
};

std::vector<structTrajectorySegment> ChainPath(const std::vector<structPathSegment>& segments, bool incremental);

} // namespace pos
