/*
 * Paints one chart element into its cell. Draw picks a routine by element type, and the routines
 * share drawBody for a filled box with a shadow and drawText for a single line of text. Their
 * geometry starts from the cell's centre lines, so connections of cells above one another meet.
 * Colours and font come from the draw items, held by reference, which must outlive the painter.
 * Draw saves and restores the QPainter, so the routines leave pen, brush and font changed.
 */
#include "SFCPainter.h"

#include "model/SFCElem.h"

#include <QPainter>
#include <QPainterPath>

namespace {

int centreX(const QRect& cell) { return cell.left() + cell.width() / 2; }
int centreY(const QRect& cell) { return cell.top() + cell.height() / 2; }
// QRect::right() is left + width - 1. This gives the exclusive edge instead: a cell at 5 with
// width 72 yields 77, where the next cell begins, so connections have no gap.
int right(const QRect& cell) { return cell.left() + cell.width(); }
int bottom(const QRect& cell) { return cell.top() + cell.height(); }

} // namespace

void CSFCPainter::Draw(QPainter& p, const CSFCElemBase& elem, const QRect& cell, bool monitoring) const
{
    p.save();
    // Inside the cell, so the focus rectangle around it stays visible.
    if (!m_bPlain && elem.IsSelected()) p.fillRect(cell.adjusted(1, 1, -1, -1), m_items.focus);
    switch (elem.GetType()) {
    case SFC_INIT_STEP:
    case SFC_STEP: drawStep(p, elem, cell, monitoring); break;
    case SFC_TRANS: drawTransition(p, elem, cell); break;
    case SFC_LAD_BLOCK: drawBlock(p, elem, cell); break;
    case SFC_JUMP:
    case SFC_RESET: drawJump(p, elem, cell); break;
    case SFC_LINE: drawLine(p, elem, cell); break;
    default: break;
    }
    p.restore();
}

QColor CSFCPainter::textOn(const CSFCElemBase& elem) const
{
    // Texts outside a body stand on the focus colour of a selected element.
    return !m_bPlain && elem.IsSelected() ? m_items.focusText : m_items.text;
}

void CSFCPainter::drawBody(QPainter& p, const QRect& body, const QColor& fill) const
{
    // The shadow goes first, since the fill then covers all of it but a strip at the right and
    // lower edges.
    p.fillRect(body.translated(2, 2), m_items.shadow);
    p.fillRect(body, fill);
    p.setPen(QPen(m_items.line, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body);
}

void CSFCPainter::drawText(QPainter& p, const QRect& area, const QString& text, const QColor& colour,
                           int flags) const
{
    p.setFont(m_items.font);
    p.setPen(colour);
    p.drawText(area, flags | Qt::TextSingleLine, text);
}

void CSFCPainter::drawStep(QPainter& p, const CSFCElemBase& elem, const QRect& cell, bool monitoring) const
{
    // A cell of 72 by 22 gives a box of 48 by 16, with 3 units left above and below for the
    // connection.
    const int w = cell.width() * 2 / 3, h = cell.height() - 6;
    const QRect body(centreX(cell) - w / 2, cell.top() + 3, w, h);
    p.setPen(QPen(m_items.line, 0));
    p.drawLine(centreX(cell), cell.top(), centreX(cell), body.top());
    p.drawLine(centreX(cell), body.bottom(), centreX(cell), bottom(cell));
    const bool active = monitoring && elem.GetDebugValue() == "ON";
    drawBody(p, body, active ? m_items.watch : m_items.solid);
    // The inner frame uses the line pen and empty brush that drawBody leaves set, so it must come
    // before drawText changes the pen.
    if (elem.GetType() == SFC_INIT_STEP) p.drawRect(body.adjusted(2, 2, -2, -2));
    drawText(p, body, QString::fromStdString(elem.GetText()), m_items.text, Qt::AlignCenter);
    if (monitoring && elem.IsForced()) {
        // The forced mark left of the box.
        drawText(p, QRect(cell.left(), cell.top(), body.left() - cell.left(), cell.height()), QStringLiteral("F"),
                 m_items.watch, Qt::AlignCenter);
    }
}

void CSFCPainter::drawTransition(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const
{
    p.setPen(QPen(m_items.line, 0));
    p.drawLine(centreX(cell), cell.top(), centreX(cell), bottom(cell));
    // With a width of 72, half is 12: the bar is 25 wide and 3 high, and the comment starts 14
    // right of the centre.
    const int half = cell.width() / 6;
    p.fillRect(QRect(centreX(cell) - half, centreY(cell) - 1, 2 * half + 1, 3), m_items.line);
    if (!elem.GetComment().empty())
        drawText(p, QRect(centreX(cell) + half + 2, cell.top(), right(cell) - centreX(cell) - half - 2, cell.height()),
                 QString::fromStdString(elem.GetComment()), textOn(elem), Qt::AlignLeft | Qt::AlignVCenter);
}

void CSFCPainter::drawBlock(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const
{
    const QRect body = cell.adjusted(4, 3, -4, -5);
    p.setPen(QPen(m_items.line, 0));
    // A block has a connection only downwards; nothing is drawn from the cell's top edge to the
    // box.
    p.drawLine(centreX(cell), body.bottom(), centreX(cell), bottom(cell));
    drawBody(p, body, m_items.solid);
    drawText(p, body, QString::fromStdString(elem.GetText()), m_items.text, Qt::AlignCenter);
}

void CSFCPainter::drawJump(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const
{
    // The connection from above ends in an arrow; the target stands beside it.
    const int x = centreX(cell), tip = bottom(cell) - 3;
    p.setPen(QPen(m_items.line, 0));
    p.drawLine(x, cell.top(), x, tip);
    QPainterPath arrow;
    arrow.moveTo(x - 5, tip - 7);
    arrow.lineTo(x + 5, tip - 7);
    arrow.lineTo(x, tip);
    arrow.closeSubpath();
    p.fillPath(arrow, m_items.line);
    if (elem.GetType() == SFC_RESET) p.drawLine(x - 6, tip, x + 6, tip);
    const QString text = QString::fromStdString(elem.GetText());
    drawText(p, QRect(x + 8, cell.top(), right(cell) - x - 8, cell.height()),
             elem.GetType() == SFC_RESET ? QStringLiteral("R ") + text : text, textOn(elem),
             Qt::AlignLeft | Qt::AlignVCenter);
}

void CSFCPainter::drawLine(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const
{
    // The cast holds because Draw comes here only for SFC_LINE.
    const auto& line = static_cast<const CSFCLine&>(elem);
    const int x = centreX(cell), y = centreY(cell);
    p.setPen(QPen(m_items.line, 0));
    if (line.m_bUp) p.drawLine(x, cell.top(), x, y);
    if (line.m_bDown) p.drawLine(x, y, x, bottom(cell));
    // A missing side collapses to the centre. For a cell at 5 with width 72, left alone runs 5 to
    // 41, both sides 5 to 77, and neither gives 41 twice, which draws nothing.
    const int from = line.m_bLeft ? cell.left() : x;
    const int to = line.m_bRight ? right(cell) : x;
    if (from == to) return;
    // A parallel branch joins with a double line.
    if (line.m_bParallel) {
        p.drawLine(from, y - 1, to, y - 1);
        p.drawLine(from, y + 1, to, y + 1);
    } else {
        p.drawLine(from, y, to, y);
    }
}
