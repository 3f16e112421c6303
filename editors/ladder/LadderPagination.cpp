/*
 * Plans the pages of a printed ladder in one pass. The listing lines are split over pages first,
 * and the space left under them decides whether the first band of rows shares that page. The
 * diagram is then walked band by band, each band adding one entry per page-width slice. The
 * lookups of structPrintLayout work on these entries later and rely on their order: bands from the
 * top, slices from the left.
 */
#include "LadderPagination.h"

#include "model/LDData.h"

#include <algorithm>
#include <cmath>

namespace {

bool rowHasVLine(const CLDData& data, int row)
{
    // Keys sort by row, then column, so the first line at or after column 0 belongs to this row
    // exactly when its key lies before the next row's first key.
    const auto& lines = data.GetVLineMap();
    auto it = lines.lower_bound(CLDElement::MakeKey(row, 0));
    return it != lines.end() && it->first < CLDElement::MakeKey(row + 1, 0);
}

} // namespace

std::string g_fBlockCommentText(const std::string& text) { return "/*" + text + "*/"; }

int structPrintLayout::PageRowCount(size_t i) const
{
    if (i >= arrPages.size()) return 0;
    // The next entry with slice 0 starts the next band, and its first row plus its continuation is
    // the first row not yet printed. A band from row 0 followed by one from row 9 with
    // continuation 1 has 9 + 1 - 0 = 10 rows.
    for (size_t j = i + 1; j < arrPages.size(); ++j)
        if (arrPages[j].nSlice == 0)
            return arrPages[j].nFirstRow + arrPages[j].nContinuation - arrPages[i].nFirstRow;
    return nLastElemRow - arrPages[i].nFirstRow + 1;
}

int structPrintLayout::EntryOfPage(int page) const
{
    const int i = page - nFirstDiagramPage;
    return i >= 0 && i < static_cast<int>(arrPages.size()) ? i : -1;
}

structPrintLayout g_fPaginateLadder(const CLDData& data, const structLDGridSize& grid, int margin,
                                    const structPrintMetrics& m,
                                    const std::function<int(const std::string&)>& measure)
{
    structPrintLayout layout;
    // The line height is a divisor below, so it must not be 0.
    const int lh = std::max(1, m.nLineHeight);
    const double rowHeight = grid.nHeight * m.fScale;
    const int areaHeight = std::max(0, m.nAreaHeight);

    // The listing pages; the first begins below the information lines.
    int remainingTop = k_nPrintInfoLines * lh;
    if (m.nListingLines > 0) {
        int top = k_nPrintInfoLines * lh;
        for (int line = 0; line < m.nListingLines;) {
            layout.arrListingStarts.push_back(line);
            // One line's height per page stays free, which the count + 1 below matches. With lines
            // of 20 in an area of 1000, the first page starts at 80 and takes 45 lines, a later
            // one 49; 60 lines leave the second page free from 16 * 20 = 320.
            const int capacity = std::max(1, (areaHeight - top) / lh - 1);
            const int count = std::min(capacity, m.nListingLines - line);
            line += count;
            remainingTop = top + (count + 1) * lh;
            top = 0;
        }
    }
    const int listingPages = static_cast<int>(layout.arrListingStarts.size());
    // The first band shares the last listing page (or the first page, below
    // the information lines) when one cell row still fits there.
    const bool fits = rowHeight > 0 && areaHeight - remainingTop >= rowHeight;
    if (fits) {
        layout.nFirstBandTop = remainingTop;
        layout.bShared = listingPages > 0;
        layout.nFirstDiagramPage = listingPages > 0 ? listingPages - 1 : 0;
    } else {
        layout.nFirstBandTop = 0;
        layout.nFirstDiagramPage = listingPages > 0 ? listingPages : 1;
    }

    layout.nLastElemRow = data.GetLastElemRow();
    const auto& elems = data.GetElemMap();
    int first = 0;
    bool firstBand = true;
    while (rowHeight > 0 && layout.nLastElemRow >= 0 && first <= layout.nLastElemRow) {
        int start = first;
        int continuation = 0;
        // A vertical line reaches down to the next row's wire, so a band cut below such a row
        // starts one row earlier to show the line's lower end.
        if (!firstBand && start > 0 && rowHasVLine(data, start - 1)) {
            --start;
            continuation = 1;
        }
        const int bandHeight = areaHeight - (firstBand ? layout.nFirstBandTop : 0);
        // Every band holds at least one row of its own, however small the page.
        int rows = static_cast<int>(bandHeight / rowHeight) - 1;
        // With a continuation the minimum is two rows, since the first one is only a repeat;
        // otherwise the band would bring nothing new.
        rows = std::max(rows, 1 + continuation);

        // The widest column of the band's rows, and its longest comment.
        int lastCol = 0;
        int commentWidth = 0;
        size_t commentLength = 0;
        std::string longest;
        for (auto it = elems.lower_bound(CLDElement::MakeKey(start, 0));
             it != elems.end() && it->first < CLDElement::MakeKey(start + rows, 0); ++it) {
            const CLDElement& e = *it->second;
            if (e.GetType() == LD_BLOCK_COMMENT) {
                // Only the comment with the most bytes is measured, the later one on a tie, so
                // measure runs at most once per band.
                if (e.GetText().size() >= commentLength) {
                    commentLength = e.GetText().size();
                    longest = g_fBlockCommentText(e.GetText());
                }
                continue;
            }
            lastCol = std::max(lastCol, e.GetLastCol());
        }
        const auto& lines = data.GetVLineMap();
        for (auto it = lines.lower_bound(CLDElement::MakeKey(start, 0));
             it != lines.end() && it->first < CLDElement::MakeKey(start + rows, 0); ++it)
            lastCol = std::max(lastCol, it->second->GetCol());
        int width = static_cast<int>((margin + (lastCol + 1) * static_cast<double>(grid.nWidth)) * m.fScale);
        if (!longest.empty() && measure) commentWidth = measure(longest);
        width = std::max(width, commentWidth);
        // Rounds up: a band 2500 wide on an area of 1000 needs 3 slices. Without a usable width it
        // stays one slice.
        const int slices = m.nAreaWidth > 0 ? std::max(1, (width + m.nAreaWidth - 1) / m.nAreaWidth) : 1;
        for (int s = 0; s < slices; ++s) layout.arrPages.push_back({start, s, continuation});

        first = std::max(start + rows, first + 1);
        firstBand = false;
    }
    if (layout.arrPages.empty()) layout.nFirstDiagramPage = listingPages;
    // A shared page is counted both as a listing page and as a diagram entry, so one is taken off:
    // 3 listing pages and 4 entries make 6 pages.
    layout.nTotalPages = static_cast<int>(layout.arrPages.size()) + listingPages - (layout.bShared ? 1 : 0);
    if (layout.nTotalPages == 0) layout.nTotalPages = 1;  // the information lines
    // Without a listing the first page carries the information lines and the first band.
    if (listingPages == 0 && !layout.arrPages.empty() && !fits)
        layout.nTotalPages = static_cast<int>(layout.arrPages.size()) + 1;
    return layout;
}
