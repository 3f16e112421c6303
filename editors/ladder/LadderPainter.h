#pragma once
// CLadderPainter: draws a ladder document's cells with QPainter into any
// paint device (a window, an image, a printer). Coordinates are document
// units; a document point (x, y) is drawn at (x - ox, y - oy). Only the
// cells of the clip rectangle are visited: each row's elements are found in
// the diagram's ordered element map, so a paint costs O(visible cells +
// log n) whatever the length of the program.

#include "LadderDrawItems.h"
#include "LadderGeometry.h"

#include <string>

class CLadderDoc;
class CLDElement;
class QPainter;

class CLadderPainter {
public:
    CLadderPainter(const CLadderDoc& doc, const structLDGridSize& grid, const CLadderDrawItems& items);

    // The cells of clip (document units, margin included) drawn relative to
    // (x, y), then the network labels while the label strip is visible and
    // the document is unmodified.
    void DrawCells(QPainter& p, structLDRect clip, int mode, int x, int y) const;
    // One element with its operand, its comment lines and the vertical line
    // it carries, relative to (ox, oy).
    void DrawElement(QPainter& p, const CLDElement& elem, int ox, int oy) const;
    // Only the vertical lines of a row (the first row of a continuation page).
    void DrawRowVLines(QPainter& p, int row, int firstCol, int lastCol, int ox, int oy) const;
    // Network labels of the networks starting in [firstRow, lastRow]:
    // "NETWORK\n%d" on the screen, "NETWORK_%d" on paper.
    void DrawNetworkLabels(QPainter& p, int firstRow, int lastRow, int ox, int oy, bool paper) const;
    // The left rail at x (window units) from 0 to height: two lines at a zoom
    // of 100 % or more, one below; the band left of it filled unless printing.
    void DrawLeftRail(QPainter& p, int x, int top, int bottom, int percent, bool monitoring, bool band) const;
    // The notice of a locked program (string 62841).
    void DrawLockedNotice(QPainter& p, int ox, int oy) const;

private:
    int CellX(int col, int ox) const;
    int CellY(int row, int oy) const;
    int WireY(int row, int oy) const;
    void DrawElements(QPainter& p, int row, int firstCol, int lastCol, int ox, int oy) const;
    void DrawVLines(QPainter& p, int firstRow, int lastRow, int firstCol, int lastCol, int ox, int oy) const;
    // The monitored state over an element: a closed contact or an energised
    // coil filled, word values above a box, "F" on a forced element.
    void DrawMonitored(QPainter& p, const CLDElement& elem, int ox, int oy) const;

    const CLadderDoc& m_doc;
    structLDGridSize m_grid;
    const CLadderDrawItems& m_items;
    int m_nMargin;
    mutable bool m_bMonitoring = false;  // the cells being drawn are monitored
};
