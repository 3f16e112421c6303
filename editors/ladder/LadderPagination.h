#pragma once
// Cutting a ladder diagram into pages: bands of whole rows, each band cut
// into slices of the page's width, after the local-variable listing. A pure
// function of the page's metrics and the diagram; the printer only draws
// what it plans. All sizes are printer pixels; one document unit is `scale`
// printer pixels.

#include "LadderGeometry.h"

#include <functional>
#include <string>
#include <vector>

class CLDData;

struct structPageInfo {
    int nFirstRow = 0;      // the first diagram row printed on the page
    int nSlice = 0;         // 0 the leftmost part of the band, 1 the next ...
    int nContinuation = 0;  // 1: the first row repeats the previous band's last row for its lines only
    bool operator==(const structPageInfo&) const = default;
};

struct structPrintMetrics {
    int nAreaWidth = 0;    // the page area less the margins
    int nAreaHeight = 0;   // the same, less the footer line
    int nLineHeight = 1;   // one line of the print font
    double fScale = 1.0;   // printer pixels per document unit
    int nListingLines = 0; // lines of the local-variable listing
};

struct structPrintLayout {
    std::vector<structPageInfo> arrPages;  // one entry per diagram page
    std::vector<int> arrListingStarts;     // the first listing line of each listing page
    int nFirstBandTop = 0;                 // where the first band begins on its page (from the area's top)
    bool bShared = false;                  // the first band begins on the listing's last page
    int nFirstDiagramPage = 0;             // page index (0-based) of the first diagram page
    int nTotalPages = 0;
    int nLastElemRow = -1;
    // The page index of diagram entry i, and its area's top (printer pixels).
    int PageOfEntry(size_t i) const { return nFirstDiagramPage + static_cast<int>(i); }
    int EntryTop(size_t i) const { return arrPages[i].nFirstRow == arrPages.front().nFirstRow ? nFirstBandTop : 0; }
    // The rows drawn on diagram page i (the continuation row included).
    int PageRowCount(size_t i) const;
    // The diagram entry printed on page index p, or -1.
    int EntryOfPage(int page) const;
};

// The information lines on the first page (project, program, author and a blank line).
constexpr int k_nPrintInfoLines = 4;
// The margins at the top and the bottom of a page, in printer pixels.
constexpr int k_nPrintMargin = 200;

// The text a block comment prints and measures ("/*" + text + "*/").
std::string g_fBlockCommentText(const std::string& text);

// measure: the width of a text in the print font, in printer pixels.
structPrintLayout g_fPaginateLadder(const CLDData& data, const structLDGridSize& grid, int margin,
                                    const structPrintMetrics& metrics,
                                    const std::function<int(const std::string&)>& measure);
