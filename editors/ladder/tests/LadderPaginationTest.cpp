// Cutting a diagram into printed pages.

#include "editors/ladder/LadderPagination.h"

#include "model/LDData.h"
#include "model/LDGridNotation.h"

#include <gtest/gtest.h>

namespace {

// 66 x 37 cells, a margin of 20, one document unit per printer pixel.
const structLDGridSize k_grid = g_fCalcLDGridSize(6, 12, false, 0);
constexpr int k_margin = 20;

structPrintMetrics Page(int width, int height, int listing = 0)
{
    structPrintMetrics m;
    m.nAreaWidth = width;
    m.nAreaHeight = height;
    m.nLineHeight = 10;
    m.fScale = 1.0;
    m.nListingLines = listing;
    return m;
}

int measure(const std::string& s) { return static_cast<int>(s.size()) * 6; }

struct CDiagram {
    CLDData data;
    explicit CDiagram(const std::string& grid)
    {
        std::string error;
        EXPECT_TRUE(g_fParseLDGrid(grid, data, &error)) << error;
    }
    structPrintLayout Paginate(const structPrintMetrics& m) const
    {
        return g_fPaginateLadder(data, k_grid, k_margin, m, measure);
    }
};

TEST(LadderPagination, AWideDiagramIsCutIntoSlicesOfEachBand)
{
    // Eight cells wide: 20 + 8 * 66 = 548 units on pages 200 wide: 3 slices.
    CDiagram d("[X0] [X1] [X2] [X3] [X4] [X5] [X6] (Y0)");
    const structPrintLayout layout = d.Paginate(Page(200, 1000));
    ASSERT_EQ(layout.arrPages.size(), 3u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(layout.arrPages[s], (structPageInfo{0, s, 0}));
    // No listing: the first band begins on the first page below the information lines.
    EXPECT_EQ(layout.nFirstDiagramPage, 0);
    EXPECT_EQ(layout.nFirstBandTop, k_nPrintInfoLines * 10);
    EXPECT_EQ(layout.nTotalPages, 3);
    EXPECT_EQ(layout.PageRowCount(0), 1);
}

TEST(LadderPagination, ALineCrossingABandRepeatsItsRowOnTheNextPage)
{
    // 188 units hold 5 rows of 37: 4 per band (one row is kept free). The
    // first band begins below 40 units of information lines: 148 hold 3 rows.
    CDiagram d("[X0] . (Y0)\n"
               "[X1] . (Y1)\n"
               "[X2]| [X3] (Y2)\n"
               "[X4] . (Y3)\n"
               "[X5] . (Y4)\n");
    const structPrintLayout layout = d.Paginate(Page(2000, 188));
    ASSERT_GE(layout.arrPages.size(), 2u);
    EXPECT_EQ(layout.arrPages[0], (structPageInfo{0, 0, 0}));
    // The line under row 2 reaches row 3: the second band starts at row 2 for it.
    EXPECT_EQ(layout.arrPages[1], (structPageInfo{2, 0, 1}));
    EXPECT_EQ(layout.PageRowCount(0), 3);
    // Every row is printed: the last page reaches the last element row.
    const structPageInfo& last = layout.arrPages.back();
    EXPECT_EQ(last.nFirstRow + layout.PageRowCount(layout.arrPages.size() - 1) - 1, 4);
}

TEST(LadderPagination, ALongBlockCommentWidensItsBand)
{
    CDiagram narrow("[X0] (Y0)");
    CDiagram commented("#" + std::string(300, 'c') + "\n[X0] (Y0)");
    EXPECT_EQ(narrow.Paginate(Page(400, 1000)).arrPages.size(), 1u);
    // 304 characters of 6 units: 1824 units, 5 slices of 400.
    EXPECT_EQ(commented.Paginate(Page(400, 1000)).arrPages.size(), 5u);
}

TEST(LadderPagination, AListingThatFillsThePageMovesTheDiagramToTheNextPage)
{
    CDiagram d("[X0] (Y0)");
    // 200 units of 10-unit lines: 16 lines below the information lines, less one blank.
    const structPrintLayout full = d.Paginate(Page(2000, 200, 15));
    ASSERT_EQ(full.arrListingStarts.size(), 1u);
    EXPECT_FALSE(full.bShared);
    EXPECT_EQ(full.nFirstDiagramPage, 1);
    EXPECT_EQ(full.nTotalPages, 2);
    // A short listing leaves room: the diagram shares its page.
    const structPrintLayout shared = d.Paginate(Page(2000, 200, 3));
    EXPECT_TRUE(shared.bShared);
    EXPECT_EQ(shared.nFirstDiagramPage, 0);
    EXPECT_EQ(shared.nFirstBandTop, (4 + 3 + 1) * 10);
    EXPECT_EQ(shared.nTotalPages, 1);
    // A listing of 40 lines takes three pages (15 + 19 + 6).
    const structPrintLayout longer = d.Paginate(Page(2000, 200, 40));
    EXPECT_EQ(longer.arrListingStarts, (std::vector<int>{0, 15, 34}));
}

TEST(LadderPagination, APageTooSmallForTwoRowsStillEnds)
{
    CDiagram d("[X0]| (Y0)\n"
               "[X1]| (Y1)\n"
               "[X2]| (Y2)\n"
               "[X3] (Y3)\n");
    // Less than one row per page: every band still takes a row of its own.
    const structPrintLayout layout = d.Paginate(Page(2000, 30));
    ASSERT_FALSE(layout.arrPages.empty());
    EXPECT_LE(layout.arrPages.size(), 4u);
    EXPECT_EQ(layout.arrPages.back().nFirstRow + layout.PageRowCount(layout.arrPages.size() - 1) - 1, 3);
}

TEST(LadderPagination, AnEmptyDiagramPrintsOnlyTheFirstPage)
{
    CDiagram d("");
    const structPrintLayout layout = d.Paginate(Page(2000, 1000, 0));
    EXPECT_TRUE(layout.arrPages.empty());
    EXPECT_EQ(layout.nTotalPages, 1);
}

} // namespace
