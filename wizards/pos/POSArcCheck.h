#pragma once
// The check that an arc's end point lies on its circle, shared by the
// positioning wizard's segment editors.

namespace pos {

enum EnumArcCheck { k_nArcAccepted = 1, k_nArcProposals = 2, k_nArcImpossible = 3 };

// The circle through the start point about the centre. Accepted when the end
// point lies on it (within one unit); else the two points where the line
// through the centre and the end meets the circle are proposed in slots 0
// and 1 of endX/endY (both slots hold the entered end on entry); impossible
// when the start is the centre, or when a proposal would lie beyond the range
// of the positioning values (32 bits).
int CheckArcEnd(int startX, int startY, int endX[2], int endY[2], int centreX, int centreY);

// The check as a segment's circle-centre mode reads its centre fields: mode 0
// names the centre (the check above); mode 1 names a point the arc passes
// through, so any end point not on one line with start and that point gives an
// arc (accepted), and one on that line none (impossible).
int CheckArcSegment(int centreMode, int startX, int startY, int endX[2], int endY[2], int pointX, int pointY);

} // namespace pos
