/*
 * Draws the toolbar and program icons in code instead of loading images. CommandIcon() asks
 * painterFor() for a drawing function by command id, and render() runs it on a fresh transparent
 * pixmap for each icon size. The drawings share one 20 by 20 coordinate grid, which render()
 * scales to the wanted pixels, so shapes, pen widths and text grow together. The helpers leave
 * their pen and brush set on the painter, so code that draws after one must set its own. Later
 * strokes cover earlier ones, which makes the order of calls part of each picture.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Shared palette: ink for outlines and connecting lines, paper for light fills, the others for
// accents. A change here reaches the icons that use the colour, while one-off shades stay in the
// drawings.
const QColor k_ink(0x33, 0x3b, 0x47);
const QColor k_blue(0x1f, 0x6f, 0xc5);
const QColor k_green(0x2e, 0x9d, 0x4f);
const QColor k_red(0xd2, 0x3f, 0x31);
const QColor k_amber(0xe8, 0xa3, 0x17);
const QColor k_paper(0xfd, 0xfd, 0xfd);

using Painter = std::function<void(QPainter&)>;

// Widths are in grid units: 1.5 becomes 1.2 pixels in a 16 pixel icon and 3 in a 40 pixel one. The
// round cap also lets drawPoint() leave a round dot as wide as the pen.
QPen pen(const QColor& c, qreal w = 1.5) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet with its top right corner folded. The fold takes 4 units whatever the rectangle, so r
// must be clearly larger than that. With the default rectangle the cut runs from (12.5, 2.5) to
// (16.5, 6.5), and the two lines at the end meet at (12.5, 6.5) to form the flap.
void page(QPainter& p, QRectF r = QRectF(4.5, 2.5, 12, 15))
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(k_ink, 1.2));
    p.setBrush(k_paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

// The back with its tab is drawn first and the lighter front flap over it. The flap leans out to x
// = 19.5, past the back's right edge at 17.5, which makes the folder look open.
void folder(QPainter& p)
{
    p.setPen(pen(QColor(0xa8, 0x72, 0x0c), 1.2));
    p.setBrush(QColor(0xf6, 0xc3, 0x4a));
    QPainterPath path;
    path.moveTo(2.5, 5.5);
    path.lineTo(7.5, 5.5);
    path.lineTo(9, 7);
    path.lineTo(17.5, 7);
    path.lineTo(17.5, 16.5);
    path.lineTo(2.5, 16.5);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(0xfa, 0xd7, 0x7a));
    QPainterPath front;
    front.moveTo(2.5, 16.5);
    front.lineTo(5, 9.5);
    front.lineTo(19.5, 9.5);
    front.lineTo(17.5, 16.5);
    front.closeSubpath();
    p.drawPath(front);
}

// One body colour gives the whole picture: darker(150) divides its brightness by 1.5 for the
// outline, and darker(130) shades the lower panel. A new variant needs no further colours.
void disk(QPainter& p, const QColor& body)
{
    p.setPen(pen(body.darker(150), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 3.5, 13, 13), 1.5, 1.5);
    p.setBrush(k_paper);
    p.drawRect(QRectF(6, 3.5, 8, 5));
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(6.5, 11, 7, 5.5));
}

// The two leads stop at the bars at x = 7 and x = 13, leaving a gap for the extras. closed adds a
// slash across both bars. The sign of edge picks the arrow in the gap: above 0 it points up, below
// 0 down, and 0 draws none.
void contact(QPainter& p, bool closed, int edge)
{
    p.setPen(pen(k_ink, 1.6));
    p.drawLine(QPointF(1, 10), QPointF(7, 10));
    p.drawLine(QPointF(13, 10), QPointF(19, 10));
    p.drawLine(QPointF(7, 4), QPointF(7, 16));
    p.drawLine(QPointF(13, 4), QPointF(13, 16));
    if (closed) p.drawLine(QPointF(14.5, 4.5), QPointF(5.5, 15.5));
    if (edge != 0) {
        p.setPen(pen(k_blue, 1.6));
        p.drawLine(QPointF(10, 6), QPointF(10, 14));
        // The head starts at the end of the shaft that it marks: y = 6 is the top, since y grows
        // downwards, and y = 14 the bottom.
        if (edge > 0) { p.drawLine(QPointF(10, 6), QPointF(8.5, 8)); p.drawLine(QPointF(10, 6), QPointF(11.5, 8)); }
        else { p.drawLine(QPointF(10, 14), QPointF(8.5, 12)); p.drawLine(QPointF(10, 14), QPointF(11.5, 12)); }
    }
}

// A framed label with a lead on either side. Fill, frame and text are derived from the one colour:
// lighter(185) gives a pale ground on which the darker(140) text stays readable.
void box(QPainter& p, const QString& text, const QColor& color)
{
    p.setPen(pen(k_ink, 1.6));
    p.drawLine(QPointF(1, 10), QPointF(4, 10));
    p.drawLine(QPointF(16, 10), QPointF(19, 10));
    p.setPen(pen(color, 1.4));
    p.setBrush(color.lighter(185));
    p.drawRect(QRectF(4, 4.5, 12, 11));
    QFont f = p.font();
    // The pixel size counts in grid units because the painter is scaled, so the text is 14 pixels
    // high in a 40 pixel icon. The box is 12 units wide, which leaves room for about two letters.
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color.darker(140));
    p.drawText(QRectF(4, 4.5, 12, 11), Qt::AlignCenter, text);
}

void step(QPainter& p, bool initial)
{
    p.setPen(pen(k_ink, 1.4));
    p.drawLine(QPointF(10, 1), QPointF(10, 5));
    p.drawLine(QPointF(10, 15), QPointF(10, 19));
    p.setBrush(QColor(220, 240, 254));
    p.drawRect(QRectF(4.5, 5, 11, 10));
    // The inner frame uses the pen and brush of the outer one, so just its outline shows and the
    // step appears double-framed.
    if (initial) p.drawRect(QRectF(6.5, 7, 7, 6));
}

// Draws the shaft from `from` to `to` and puts the head at `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(pen(c, 2));
    p.drawLine(from, to);
    // The line is reversed so that it starts at the tip. setLength() and setAngle() keep the start
    // point fixed, so both head strokes turn about the tip, 35 degrees to either side of the
    // shaft. For an arrow from (14, 4) down to (14, 17) the reversed line has angle 90, and the
    // strokes at 125 and 55 degrees end near (11.4, 13.3) and (16.6, 13.3).
    QLineF line(to, from);
    QLineF a = line;
    a.setLength(4.5);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(4.5);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void pc(QPainter& p)
{
    p.setPen(pen(k_ink, 1.2));
    p.setBrush(QColor(0xdd, 0xe6, 0xf1));
    p.drawRoundedRect(QRectF(2.5, 4.5, 15, 10), 1, 1);
    p.drawLine(QPointF(7, 17.5), QPointF(13, 17.5));
}

// c is the centre of the lens, so callers can move the glass over another shape.
void magnifier(QPainter& p, QPointF c = QPointF(8.5, 8.5))
{
    p.setPen(pen(k_ink, 1.6));
    p.setBrush(QColor(0xe3, 0xf0, 0xfb));
    p.drawEllipse(c, 5, 5);
    p.setPen(pen(k_ink, 2.4));
    // The handle starts 3.8 units right and down of the centre, about 5.4 along the diagonal,
    // which is just outside the lens radius of 5. It ends 8 units away on both axes: at (16.5,
    // 16.5) for the default centre.
    p.drawLine(c + QPointF(3.8, 3.8), c + QPointF(8, 8));
}

// Draws a fork of one stem and two legs. parallel picks a double bar instead of a single one, and
// converge turns the picture upside down, so four icons come from one routine.
void branch(QPainter& p, bool parallel, bool converge)
{
    p.setPen(pen(k_ink, 1.4));
    // The bar lies near the stem's end. Diverging, the stem runs from y = 1 to 6 and the legs go
    // down to 18; converging, the stem runs from 19 up to 14 and the legs go up to 2.
    const qreal y = converge ? 14 : 6;
    if (parallel) {
        p.drawLine(QPointF(3, y - 1), QPointF(17, y - 1));
        p.drawLine(QPointF(3, y + 1), QPointF(17, y + 1));
    } else {
        p.drawLine(QPointF(5, y), QPointF(15, y));
    }
    p.drawLine(QPointF(10, converge ? 19 : 1), QPointF(10, y));
    p.drawLine(QPointF(5, y), QPointF(5, converge ? 2 : 18));
    p.drawLine(QPointF(15, y), QPointF(15, converge ? 2 : 18));
}

// Maps a command id to its drawing, or to an empty function when the id has none. The lambdas
// capture nothing, so one can be run again for each size with the same result. Each starts on a
// new painter, so nothing set in one case reaches another.
Painter painterFor(int id)
{
    switch (id) {
    case 32858: return [](QPainter& p) { page(p); p.setPen(pen(k_amber, 1.6)); p.drawLine(QPointF(15, 12), QPointF(15, 18)); p.drawLine(QPointF(12, 15), QPointF(18, 15)); };
    case 32859: return [](QPainter& p) { folder(p); };
    case 57603: return [](QPainter& p) { disk(p, k_blue); };
    case 32861: return [](QPainter& p) { disk(p, QColor(0x5b, 0x4d, 0xb7)); p.setPen(pen(Qt::white, 1)); p.drawLine(QPointF(8, 14), QPointF(12, 14)); };
    case 57635: return [](QPainter& p) {
        p.setPen(pen(k_ink, 1.4)); p.drawLine(QPointF(6, 2), QPointF(13, 12)); p.drawLine(QPointF(14, 2), QPointF(7, 12));
        p.setBrush(Qt::NoBrush); p.setPen(pen(k_red, 1.5)); p.drawEllipse(QPointF(6, 15), 3, 3); p.drawEllipse(QPointF(14, 15), 3, 3); };
    // page() fills its sheet, so the second one, moved by 5 and 4 units, hides part of the first
    // and looks as if it lies in front. Swapping the calls would reverse that.
    case 57634: return [](QPainter& p) { page(p, QRectF(2.5, 2.5, 10, 12)); page(p, QRectF(7.5, 6.5, 10, 12)); };
    case 57637: return [](QPainter& p) {
        p.setPen(pen(QColor(0x8a, 0x5a, 0x2b), 1.2)); p.setBrush(QColor(0xd9, 0xa4, 0x6a)); p.drawRoundedRect(QRectF(3.5, 3.5, 11, 14), 1, 1);
        p.setBrush(QColor(0x9a, 0xa4, 0xb1)); p.drawRect(QRectF(6.5, 2, 5, 3)); page(p, QRectF(8.5, 7.5, 9, 11)); };
    case 57643: return [](QPainter& p) {
        p.setPen(pen(k_blue, 2)); QPainterPath path; path.moveTo(5, 8); path.cubicTo(9, 3, 17, 5, 16, 12); p.setBrush(Qt::NoBrush); p.drawPath(path);
        p.drawLine(QPointF(5, 8), QPointF(5, 3.5)); p.drawLine(QPointF(5, 8), QPointF(9.5, 8.5)); };
    case 57644: return [](QPainter& p) {
        // The mirror image of the case before: each x becomes 20 - x, so 5 turns into 15 and 9.5
        // into 10.5. A change to one curve needs the same change in the other.
        p.setPen(pen(k_blue, 2)); QPainterPath path; path.moveTo(15, 8); path.cubicTo(11, 3, 3, 5, 4, 12); p.setBrush(Qt::NoBrush); p.drawPath(path);
        p.drawLine(QPointF(15, 8), QPointF(15, 3.5)); p.drawLine(QPointF(15, 8), QPointF(10.5, 8.5)); };
    case 57632: return [](QPainter& p) { p.setPen(pen(k_red, 2.4)); p.drawLine(QPointF(5, 5), QPointF(15, 15)); p.drawLine(QPointF(15, 5), QPointF(5, 15)); };
    case 57636: return [](QPainter& p) { magnifier(p); };
    case 33097: return [](QPainter& p) { folder(p); magnifier(p, QPointF(10, 10)); };
    case 57609: return [](QPainter& p) { page(p); magnifier(p, QPointF(11, 11)); };
    case 57607: return [](QPainter& p) {
        p.setPen(pen(k_ink, 1.2)); p.setBrush(k_paper); p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(0x9a, 0xa4, 0xb1)); p.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
        // This single point shows as a green dot because of the pen's round cap.
        p.setBrush(k_paper); p.drawRect(QRectF(5.5, 12.5, 9, 5)); p.setPen(pen(k_green, 1.5)); p.drawPoint(QPointF(15, 10)); };
    case 32803: return [](QPainter& p) {
        p.setPen(pen(k_ink, 1.2)); p.setBrush(k_paper); p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.setBrush(QColor(0xc9, 0xdc, 0xf2)); p.drawRect(QRectF(2.5, 2.5, 5, 15));
        p.setPen(pen(k_blue, 1.2)); for (int y : {6, 9, 12}) p.drawLine(QPointF(9.5, y), QPointF(15, y)); };
    case 32804: return [](QPainter& p) {
        p.setPen(pen(k_ink, 1.2)); p.setBrush(k_paper); p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.setBrush(QColor(0xc9, 0xdc, 0xf2)); p.drawRect(QRectF(2.5, 11.5, 15, 6));
        p.setPen(pen(k_blue, 1.1)); p.drawLine(QPointF(4.5, 14.5), QPointF(13, 14.5)); };
    case 32918: return [](QPainter& p) { p.setPen(pen(k_blue.darker(120), 1.2)); p.setBrush(k_blue); QPainterPath b; b.moveTo(6, 2.5); b.lineTo(14, 2.5); b.lineTo(14, 17.5); b.lineTo(10, 13.5); b.lineTo(6, 17.5); b.closeSubpath(); p.drawPath(b); };
    case 32919: return [](QPainter& p) { p.setPen(pen(k_blue.darker(120), 1.2)); p.setBrush(k_blue.lighter(140)); p.drawRect(QRectF(3.5, 3, 7, 10)); arrow(p, QPointF(14, 4), QPointF(14, 17), k_green); };
    case 32916: return [](QPainter& p) { p.setPen(pen(k_blue.darker(120), 1.2)); p.setBrush(k_blue.lighter(140)); p.drawRect(QRectF(3.5, 7, 7, 10)); arrow(p, QPointF(14, 16), QPointF(14, 3), k_green); };
    case 32990: return [](QPainter& p) { p.setPen(pen(k_blue.darker(120), 1.2)); p.setBrush(k_blue.lighter(140)); p.drawRect(QRectF(4.5, 2.5, 8, 12)); p.setPen(pen(k_red, 2.2)); p.drawLine(QPointF(10, 11), QPointF(17, 18)); p.drawLine(QPointF(17, 11), QPointF(10, 18)); };
    case 32992: return [](QPainter& p) { page(p); p.setPen(pen(k_green, 2.2)); p.drawLine(QPointF(7, 11), QPointF(10, 14)); p.drawLine(QPointF(10, 14), QPointF(16, 6)); };
    case 32993: return [](QPainter& p) { page(p, QRectF(2.5, 1.5, 11, 14)); page(p, QRectF(6.5, 4.5, 11, 14)); p.setPen(pen(k_green, 2.2)); p.drawLine(QPointF(9, 12), QPointF(11.5, 14.5)); p.drawLine(QPointF(11.5, 14.5), QPointF(16.5, 8)); };
    case 32843: return [](QPainter& p) { p.setPen(pen(k_green.darker(130), 1.2)); p.setBrush(k_green); QPainterPath t; t.moveTo(5.5, 3.5); t.lineTo(16, 10); t.lineTo(5.5, 16.5); t.closeSubpath(); p.drawPath(t); };
    case 32844: return [](QPainter& p) { p.setPen(pen(k_red.darker(130), 1.2)); p.setBrush(k_red); p.drawRoundedRect(QRectF(4.5, 4.5, 11, 11), 1.5, 1.5); };
    // This case and the next differ in the arrow's direction and colour: here the tip is inside
    // the screen at y = 12, there it is above it at 1.5.
    case 32882: return [](QPainter& p) { pc(p); arrow(p, QPointF(10, 1.5), QPointF(10, 12), k_green); };
    case 32881: return [](QPainter& p) { pc(p); arrow(p, QPointF(10, 12), QPointF(10, 1.5), k_blue); };
    case 32893: return [](QPainter& p) {
        p.setPen(pen(k_ink, 1.2)); p.setBrush(QColor(0x24, 0x2b, 0x36)); p.drawRoundedRect(QRectF(2.5, 3.5, 15, 13), 1.5, 1.5);
        // The dark screen brush must go before the trace is drawn: drawPath() fills an open path
        // as if it were closed, and the areas under the zigzag would be painted over.
        p.setPen(pen(QColor(0x5c, 0xe0, 0x7c), 1.4)); p.setBrush(Qt::NoBrush);
        QPainterPath w; w.moveTo(4, 11); w.lineTo(7, 11); w.lineTo(9, 6); w.lineTo(11, 14); w.lineTo(13, 9); w.lineTo(16, 9); p.drawPath(w); };
    case 32966: return [](QPainter& p) { p.setPen(pen(k_ink, 1.2)); p.setBrush(k_paper); p.drawRect(QRectF(2.5, 6.5, 11, 8)); p.setPen(pen(k_amber.darker(120), 2.2)); p.drawLine(QPointF(9, 13), QPointF(17, 4)); };
    case 32895: return [](QPainter& p) { box(p, "F", k_red); };
    // The strike-through comes after box(), whose fill would otherwise cover it. The next case
    // does the same with its own label.
    case 32896: return [](QPainter& p) { box(p, "F", QColor(0x80, 0x88, 0x92)); p.setPen(pen(k_red, 1.6)); p.drawLine(QPointF(4, 16), QPointF(16, 4)); };
    case 32897: return [](QPainter& p) { box(p, "FA", QColor(0x80, 0x88, 0x92)); p.setPen(pen(k_red, 1.6)); p.drawLine(QPointF(4, 16), QPointF(16, 4)); };
    case 32931: return [](QPainter& p) { contact(p, false, 0); };
    case 32932: return [](QPainter& p) { contact(p, true, 0); };
    case 32933: return [](QPainter& p) { contact(p, false, 1); };
    case 32934: return [](QPainter& p) { contact(p, false, -1); };
    case 32926: return [](QPainter& p) { box(p, "S", k_blue); };
    case 32927: return [](QPainter& p) { box(p, "=", k_blue); };
    case 32840: return [](QPainter& p) {
        p.setPen(pen(k_ink, 1.6)); p.drawLine(QPointF(1, 10), QPointF(5, 10)); p.drawLine(QPointF(15, 10), QPointF(19, 10));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, hence
        // the factor 16. The left arc goes from 100 to 260 degrees and the right one from -80 to
        // 80, so they bulge outwards and stay open at top and bottom.
        p.setBrush(Qt::NoBrush); p.drawArc(QRectF(4, 4, 8, 12), 100 * 16, 160 * 16); p.drawArc(QRectF(8, 4, 8, 12), -80 * 16, 160 * 16); };
    case 32841: return [](QPainter& p) { box(p, "FN", QColor(0x5b, 0x4d, 0xb7)); };
    case 33029: return [](QPainter& p) { box(p, "SB", k_green); };
    case 32937: return [](QPainter& p) { p.setPen(pen(k_ink, 2)); p.drawLine(QPointF(2, 10), QPointF(18, 10)); };
    case 32935: return [](QPainter& p) { p.setPen(pen(k_ink, 2)); p.drawLine(QPointF(10, 2), QPointF(10, 18)); };
    case 32929: return [](QPainter& p) { p.setPen(pen(k_ink, 1.6)); p.drawLine(QPointF(1, 10), QPointF(19, 10)); p.setPen(pen(k_blue, 1.8)); p.drawLine(QPointF(13, 4), QPointF(7, 16)); };
    case 32930: return [](QPainter& p) { p.setPen(pen(QColor(0x9a, 0xa4, 0xb1), 2)); p.drawLine(QPointF(10, 2), QPointF(10, 18)); p.setPen(pen(k_red, 2)); p.drawLine(QPointF(5, 6), QPointF(15, 14)); p.drawLine(QPointF(15, 6), QPointF(5, 14)); };
    case 32853: return [](QPainter& p) { p.setPen(pen(k_ink, 1.2)); p.setBrush(k_paper); p.drawRect(QRectF(2.5, 3.5, 15, 13)); p.setPen(pen(k_ink, 1)); p.drawLine(QPointF(4, 10), QPointF(8, 10)); p.drawLine(QPointF(8, 7), QPointF(8, 13)); p.drawLine(QPointF(11, 7), QPointF(11, 13)); p.drawLine(QPointF(11, 10), QPointF(16, 10)); };
    case 32845: return [](QPainter& p) { step(p, true); };
    case 32846: return [](QPainter& p) { step(p, false); };
    case 32847: return [](QPainter& p) { p.setPen(pen(k_ink, 1.4)); p.drawLine(QPointF(10, 2), QPointF(10, 18)); p.setPen(pen(k_ink, 2.4)); p.drawLine(QPointF(4, 10), QPointF(16, 10)); };
    case 32848: return [](QPainter& p) { p.setPen(pen(k_ink, 1.4)); p.drawLine(QPointF(10, 2), QPointF(10, 8)); p.setBrush(k_ink); QPainterPath t; t.moveTo(5, 8); t.lineTo(15, 8); t.lineTo(10, 16); t.closeSubpath(); p.drawPath(t); };
    // The same triangle as in the case before but hollow, so that the letter inside can be read.
    case 32947: return [](QPainter& p) { p.setPen(pen(k_ink, 1.4)); p.drawLine(QPointF(10, 2), QPointF(10, 8)); p.setBrush(Qt::NoBrush); QPainterPath t; t.moveTo(5, 8); t.lineTo(15, 8); t.lineTo(10, 16); t.closeSubpath(); p.drawPath(t); p.setPen(pen(k_red, 1.2)); p.drawText(QRectF(5, 7, 10, 7), Qt::AlignCenter, "R"); };
    case 32849: return [](QPainter& p) { branch(p, false, false); };
    case 32850: return [](QPainter& p) { branch(p, false, true); };
    case 32851: return [](QPainter& p) { branch(p, true, false); };
    case 32852: return [](QPainter& p) { branch(p, true, true); };
    // The blue arrow starts at x = 10, inside the ink line that ends at 13, so the two join
    // without a gap.
    case 32948: return [](QPainter& p) { p.setPen(pen(k_ink, 1.4)); p.drawLine(QPointF(3, 10), QPointF(13, 10)); arrow(p, QPointF(10, 10), QPointF(18, 10), k_blue); };
    case 32949: return [](QPainter& p) { p.setPen(pen(k_ink, 1.4)); p.drawLine(QPointF(10, 2), QPointF(10, 12)); arrow(p, QPointF(10, 10), QPointF(10, 18), k_blue); };
    case 32950: return [](QPainter& p) { arrow(p, QPointF(4, 16), QPointF(16, 4), k_blue); };
    case 32951: return [](QPainter& p) { arrow(p, QPointF(4, 4), QPointF(16, 16), k_blue); };
    case 32997: return [](QPainter& p) { magnifier(p); };
    case 57664: return [](QPainter& p) { p.setPen(pen(k_blue, 1.4)); p.setBrush(k_blue.lighter(170)); p.drawEllipse(QPointF(10, 10), 7.5, 7.5); p.setPen(pen(k_blue, 2)); p.drawLine(QPointF(10, 9), QPointF(10, 14.5)); p.drawPoint(QPointF(10, 6)); };
    // An empty function tells CommandIcon() that there is nothing to draw.
    default: return {};
    }
}

// Draws once at the given edge length in pixels. paint must not be empty, since calling an empty
// std::function throws.
QPixmap render(const Painter& paint, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared first; what the drawing leaves
    // untouched stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The factor is 0.8 for size 16 and 2 for size 40. Dividing by 20.0 rather than 20 keeps the
    // fraction, which integer division would drop.
    p.scale(size / 20.0, size / 20.0);
    paint(p);
    return pixmap;
}

} // namespace

// Gives a null icon for an id without a drawing, so callers can test isNull(). Nothing is kept
// between calls: each one draws the five sizes again.
QIcon CToolbarIcons::CommandIcon(int id)
{
    Painter paint = painterFor(id);
    if (!paint) return {};
    QIcon icon;
    // Each size is drawn from the shapes rather than shrunk from one bitmap, and QIcon then picks
    // the pixmap that suits the size asked for.
    for (int size : {16, 20, 24, 32, 40}) icon.addPixmap(render(paint, size));
    return icon;
}

QPixmap CToolbarIcons::ProgramPixmap(int size)
{
    return render([](QPainter& p) {
        // The gradient is given in grid units as well, so it runs from corner to corner at any
        // size.
        QLinearGradient g(0, 0, 20, 20);
        g.setColorAt(0, QColor(0x1f, 0x6f, 0xc5));
        g.setColorAt(1, QColor(0x13, 0x3d, 0x73));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
        p.setPen(pen(Qt::white, 1.4));
        p.drawLine(QPointF(3, 5), QPointF(3, 15));
        p.drawLine(QPointF(17, 5), QPointF(17, 15));
        p.drawLine(QPointF(3, 10), QPointF(7, 10));
        p.drawLine(QPointF(7, 7), QPointF(7, 13));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
        p.drawLine(QPointF(10, 10), QPointF(12, 10));
        // Without this the ellipse would be filled with the gradient brush still set from the
        // background. It spans x = 12.2 to 15.8, so the line ending at 12 touches it through the
        // pen's width, and the last line starts right at its edge.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(14, 10), 1.8, 2.6);
        p.drawLine(QPointF(15.8, 10), QPointF(17, 10));
    }, size);
}

QIcon CToolbarIcons::ProgramIcon()
{
    QIcon icon;
    // The range reaches further up than for commands; at 128 pixels the factor is 6.4 and the 1.4
    // pen is about 9 pixels wide.
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(ProgramPixmap(size));
    return icon;
}
