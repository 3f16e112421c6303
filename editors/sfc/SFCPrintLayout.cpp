/*
 * Plans the pages from plain measurements. Header lines are counted off first, and their remainder
 * shortens the first row of grid areas; g_fSFCHeaderLinesOfPage then tells, with the same lines
 * per page, what header text a page takes.
 */
#include "SFCPrintLayout.h"

#include <algorithm>
#include <cmath>

structSFCPrintLayout g_fLayoutSFCPages(const structSFCPrintMetrics& m,
                                       const std::function<bool(const structSFCRect&)>& hasElements)
{
    structSFCPrintLayout layout;
    const int lh = std::max(1, m.nLineHeight);
    const int W = std::max(1, m.nCellWidth), H = std::max(1, m.nCellHeight);
    layout.nUsableHeight = m.nPageHeight - g_fSFCFooterRoom(lh);
    // A page lower than two lines still carries one, so the header always ends.
    layout.nLinesPerPage = std::max(1, layout.nUsableHeight / lh - 1);
    const int s = (m.nHeaderLines % layout.nLinesPerPage) * lh;
    // The remainder is rounded up to whole cells plus, on an exact multiple, one more row: with H
    // 22, 30 becomes 44, 44 becomes 66 and 0 becomes 22. Area borders thus stay on cell borders.
    layout.nHeaderSkip = s + H - s % H;
    layout.nHeaderPages = m.nHeaderLines / layout.nLinesPerPage;
    int k = layout.nHeaderPages;
    layout.nLastPage = k;

    // Whole cells a page; two cell rows stay free on every page.
    const int pw = W * (m.nPageWidth / W);
    const int ph = H * (layout.nUsableHeight / H - 2);
    if (pw <= 0 || ph <= 0) return layout; // no cell fits: the header only
    const int nc = static_cast<int>(std::ceil(static_cast<double>(m.nGridWidth - 10) / pw));
    const int nr = static_cast<int>(std::ceil(static_cast<double>(m.nGridHeight + layout.nHeaderSkip - 10) / ph));
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            structSFCRect area;
            area.left = 5 + j * pw;
            area.right = area.left + pw;
            if (i == 0) {
                area.top = 5;
                area.bottom = ph - layout.nHeaderSkip + 5;
            } else {
                area.top = i * ph - layout.nHeaderSkip + 5;
                area.bottom = area.top + ph;
            }
            if (area.IsEmpty() || !hasElements(area)) continue;
            layout.pages[++k] = {area, i, j};
        }
    }
    layout.nLastPage = k;
    return layout;
}

int g_fSFCHeaderLinesOfPage(int page, int linesPerPage, int headerLines, int& first, int& last)
{
    // With 40 lines a page and 50 in all, page 1 gets [0, 40) and -1, page 2 [40, 50) and 1, page
    // 3 an empty range and 0.
    first = linesPerPage * (page - 1);
    last = linesPerPage * page;
    if (first > headerLines) {
        last = first;
        return 0;
    }
    if (last <= headerLines) return -1;
    last = headerLines;
    return 1;
}
