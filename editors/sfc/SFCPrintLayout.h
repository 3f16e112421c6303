#pragma once
// The page plan of a printed SFC chart, in printer units of 1/100 inch:
// the header lines first (whole pages of them, then the rest above the
// grid), then the grid cut into page-sized areas of whole cells, row by row
// and column by column. Only areas that hold an element become pages, and
// the page numbers stay consecutive.

#include "SFCRect.h"

#include <functional>
#include <map>

// One grid page: its area of the grid (logical units) and its page row and column.
struct structSFCPrintPage {
    structSFCRect area;
    int nPageRow = 0;
    int nPageCol = 0;
};

struct structSFCPrintMetrics {
    int nPageWidth = 0;   // the page's drawing rectangle
    int nPageHeight = 0;
    int nLineHeight = 1;  // one header line (the height of "H" in the chart's font)
    int nHeaderLines = 0;
    int nCellWidth = 72;
    int nCellHeight = 22;
    int nGridWidth = 0;   // the grid's extent: its cells and the two margins of 5
    int nGridHeight = 0;
};

struct structSFCPrintLayout {
    int nLinesPerPage = 1;   // header lines on one page
    int nHeaderSkip = 0;     // the room kept for the header on the first grid page
    int nHeaderPages = 0;    // pages that hold header lines only
    int nLastPage = 0;       // the number of the last page
    int nUsableHeight = 0;   // the page less the footer's room
    std::map<int, structSFCPrintPage> pages;
};

// The footer's room at the bottom of every page.
inline int g_fSFCFooterRoom(int lineHeight) { return lineHeight + 5; }

// The plan; hasElements tells whether an area of the grid holds an element.
structSFCPrintLayout g_fLayoutSFCPages(const structSFCPrintMetrics& metrics,
                                       const std::function<bool(const structSFCRect&)>& hasElements);

// Which header lines page p (from 1) carries: [first, last). The result is
// 0 when the page carries none, -1 when the header fills it, 1 when the
// grid follows below the lines.
int g_fSFCHeaderLinesOfPage(int page, int linesPerPage, int headerLines, int& first, int& last);
