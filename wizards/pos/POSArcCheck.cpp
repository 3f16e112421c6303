#include "wizards/pos/POSArcCheck.h"

#include <cmath>
#include <limits>

namespace pos {

int CheckArcEnd(int startX, int startY, int endX[2], int endY[2], int centreX, int centreY)
{
    const double dx = static_cast<double>(startX) - centreX;
    const double dy = static_cast<double>(startY) - centreY;
    const double r = std::sqrt(dy * dy + dx * dx);
    if (r == 0) return k_nArcImpossible;
    double c = 0, s = 1;
    if (centreX != endX[0]) {
        const double theta = std::atan((static_cast<double>(centreY) - endY[0]) / (static_cast<double>(centreX) - endX[0]));
        c = std::cos(theta);
        s = std::sin(theta);
    }
    const double entered[2] = {static_cast<double>(endX[0]), static_cast<double>(endY[0])};
    const double first[2] = {centreX + r * c, centreY + r * s};
    if (std::fabs(first[0] - entered[0]) < 1 && std::fabs(first[1] - entered[1]) < 1) return k_nArcAccepted;
    const double second[2] = {centreX - r * c, centreY - r * s};
    if (std::fabs(second[0] - entered[0]) < 1 && std::fabs(second[1] - entered[1]) < 1) return k_nArcAccepted;
    // The proposals taken half up to whole units; a circle that reaches
    // beyond the range of the positioning values has no end to propose.
    const double proposed[4] = {std::floor(first[0] + 0.5), std::floor(first[1] + 0.5), std::floor(second[0] + 0.5),
                                std::floor(second[1] + 0.5)};
    for (double v : proposed)
        if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return k_nArcImpossible;
    endX[0] = static_cast<int>(proposed[0]);
    endY[0] = static_cast<int>(proposed[1]);
    endX[1] = static_cast<int>(proposed[2]);
    endY[1] = static_cast<int>(proposed[3]);
    return k_nArcProposals;
}

int CheckArcSegment(int centreMode, int startX, int startY, int endX[2], int endY[2], int pointX, int pointY)
{
    if (centreMode != 1) return CheckArcEnd(startX, startY, endX, endY, pointX, pointY);
    // Three points make an arc unless they lie on one line (coinciding points included).
    const double cross = (static_cast<double>(pointX) - startX) * (static_cast<double>(endY[0]) - startY) -
                         (static_cast<double>(pointY) - startY) * (static_cast<double>(endX[0]) - startX);
    return cross == 0 ? k_nArcImpossible : k_nArcAccepted;
}

} // namespace pos
