#pragma once
// CSFCPainter: how a chart element looks in its cell. Steps are boxes (an
// initial step a double box) on the chart's vertical connection, a
// transition a bar across it, a ladder block a box with its name, a jump or
// a reset an arrow with the target step, a line piece the connections it
// carries (a parallel branch as a double line). A selected element shows on
// the focus colour; while monitoring an active step shows on the watch
// colour with its value, a forced step with an "F" mark.

#include "SFCDrawItems.h"

#include <QRect>

class CSFCElemBase;
class QPainter;

class CSFCPainter {
public:
    explicit CSFCPainter(const CSFCDrawItems& items) : m_items(items) {}
    // The normal look only: no selection (printing).
    void SetPlain(bool plain) { m_bPlain = plain; }

    // The element in the cell (logical units, right and bottom exclusive).
    void Draw(QPainter& p, const CSFCElemBase& elem, const QRect& cell, bool monitoring) const;

private:
    void drawStep(QPainter& p, const CSFCElemBase& elem, const QRect& cell, bool monitoring) const;
    void drawTransition(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const;
    void drawBlock(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const;
    void drawJump(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const;
    void drawLine(QPainter& p, const CSFCElemBase& elem, const QRect& cell) const;
    QColor textOn(const CSFCElemBase& elem) const;
    void drawBody(QPainter& p, const QRect& body, const QColor& fill) const;
    void drawText(QPainter& p, const QRect& area, const QString& text, const QColor& colour,
                  int flags) const;

    const CSFCDrawItems& m_items;
    bool m_bPlain = false;
};
