// The cell geometry, the zoom arithmetic, keeping a rectangle in view, the
// left margin and the network ranges.

#include "LadderTestSupport.h"

#include "editors/ladder/LadderGeometry.h"

namespace {

using namespace LadderZoom;

TEST(LadderGeometry, CellSizeFollowsTheFontAndTheSettings)
{
    const structLDGridSize full = g_fCalcLDGridSize(6, 12, true, 4);
    EXPECT_EQ(full, (structLDGridSize{66, 97, 24, 12, 12}));
    const structLDGridSize bare = g_fCalcLDGridSize(6, 12, false, 0);
    EXPECT_EQ(bare.nHeight, 37u);
    EXPECT_EQ(bare.nText, 12u);
    EXPECT_EQ(g_fCalcLDGridSize(0, 12, true, 4).nWidth, 0u);
    EXPECT_EQ(g_fCalcLDGridSize(6, 0, true, 4).nHeight, 0u);
}

TEST(LadderGeometry, ZoomFactorPercentAndExtentAreClamped)
{
    const struct { float in, out; } factors[] = {{0.1f, 0.2f}, {0.2f, 0.2f}, {1.0f, 1.0f}, {10.0f, 10.0f}, {12.0f, 10.0f}};
    for (const auto& c : factors) EXPECT_FLOAT_EQ(ClampFactor(c.in), c.out) << c.in;
    EXPECT_EQ(Extent(1.255f), 126);
    EXPECT_EQ(Extent(1.25f), 125);
    EXPECT_EQ(ClampPercent(1500), 1000);
    EXPECT_EQ(ClampPercent(5), 20);
    EXPECT_EQ(ClampPercent(150), 150);
}

TEST(LadderGeometry, WindowAndDocumentPointsRoundTrip)
{
    const structLDPoint scroll{40, 300};
    for (int extent : {50, 100, 125, 300}) {
        const structLDPoint doc{660, 968};
        const structLDPoint w = DocToWindow(doc, scroll, extent);
        EXPECT_EQ(w, (structLDPoint{660 * extent / 100 - 40, 968 * extent / 100 - 300}));
        EXPECT_EQ(WindowToDoc(w, scroll, extent), doc) << extent;
    }
    // Products truncate toward zero.
    EXPECT_EQ(DocToWindow(structLDPoint{970, 3}, {0, 0}, 125), (structLDPoint{1212, 3}));
    EXPECT_EQ(WindowToDoc(structLDPoint{1212, 3}, {0, 0}, 125), (structLDPoint{969, 2}));
    // Without the origin the scroll position is left out.
    EXPECT_EQ(WindowToDoc(structLDPoint{100, 100}, scroll, 200, false), (structLDPoint{50, 50}));
}

TEST(LadderGeometry, ScrollSizesUseTheClampedPercent)
{
    const structLDGridSize g = g_fCalcLDGridSize(6, 12, false, 0);  // 66 x 37
    const structScrollSizes at100 = ScrollSizes(g, 20, 31, 9, 100, 400, 300);
    EXPECT_EQ(at100.totalWidth, 20 + 32 * 66 + 1);
    EXPECT_EQ(at100.totalHeight, 10 * 37);
    EXPECT_EQ(at100.lineWidth, 66);
    EXPECT_EQ(at100.pageWidth, (400 / 66) * 66);
    EXPECT_EQ(at100.pageHeight, (300 / 37) * 37);
    // 1500 % draws at 1000 %: the scroll range follows the drawing.
    EXPECT_EQ(ScrollSizes(g, 20, 31, 9, 1500, 400, 300), ScrollSizes(g, 20, 31, 9, 1000, 400, 300));
    // A client smaller than a cell still pages by one cell.
    EXPECT_EQ(ScrollSizes(g, 20, 31, 9, 100, 10, 10).pageHeight, 37);
}

TEST(LadderGeometry, EnsureVisibleScrollsOnlyAsFarAsNeeded)
{
    const int M = 20;
    const structLDRect visible{0, 0, 400, 300};
    // Past the right edge: the rectangle's right edge ends one unit inside.
    const structLDRect right{M + 6 * 66, 0, M + 7 * 66, 37};
    const structLDPoint p = EnsureVisible(right, visible, {0, 0}, M, 100);
    EXPECT_EQ(p, (structLDPoint{right.right - visible.right + 1, 0}));
    EXPECT_LT(right.right - p.x, visible.right);
    // Inside: no move.
    EXPECT_EQ(EnsureVisible(structLDRect{M, 0, M + 66, 37}, visible, {0, 0}, M, 100), (structLDPoint{0, 0}));
    // Left of the visible area: scrolled to the rectangle's column.
    EXPECT_EQ(EnsureVisible(structLDRect{M + 66, 0, M + 132, 37}, structLDRect{200, 0, 600, 300}, {200, 0}, M, 100),
              (structLDPoint{66, 0}));
    // Below, at 200 %: the movement is scaled.
    EXPECT_EQ(EnsureVisible(structLDRect{M, 370, M + 66, 407}, visible, {0, 0}, M, 200), (structLDPoint{0, 216}));
    // An unclamped 1500 % moves like 1000 %.
    EXPECT_EQ(EnsureVisible(structLDRect{M, 370, M + 66, 407}, visible, {0, 0}, M, 1500),
              EnsureVisible(structLDRect{M, 370, M + 66, 407}, visible, {0, 0}, M, 1000));
}

using CLadderMarginTest = CLadderFixture;

TEST_F(CLadderMarginTest, LeftMarginHasAFloorAndReportsChanges)
{
    EXPECT_EQ(m_doc.GetLeftMargin(), 0);
    EXPECT_TRUE(m_doc.SetLeftMargin(5));
    EXPECT_EQ(m_doc.GetLeftMargin(), 20);
    EXPECT_FALSE(m_doc.SetLeftMargin(20));
    EXPECT_TRUE(m_doc.SetLeftMargin(64));
}

TEST_F(CLadderMarginTest, NetworkRangeFindsTheNetworksStartingInTheRows)
{
    for (int start : {0, 3, 7, 12}) m_doc.GetData()->AddNetwork(start);
    const struct { int from, to, first, last; } cases[] = {
        {0, 20, 0, 3}, {1, 6, 1, 1}, {4, 6, -1, -1}, {3, 12, 1, 3}, {13, 40, -1, -1}, {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_doc.GetNetworkRange(c.from, c.to), std::make_pair(c.first, c.last)) << c.from << ".." << c.to;
}

} // namespace
