#include "LadderGeometry.h"

#include <cmath>

structLDGridSize g_LDGridSize;

structLDGridSize g_fCalcLDGridSize(int aveCharWidth, int fontHeight, bool showSymbol, int commentLines)
{
    structLDGridSize g;
    if (aveCharWidth <= 0 || fontHeight <= 0) return g;
    if (commentLines < 0) commentLines = 0;
    const unsigned h = static_cast<unsigned>(fontHeight);
    g.nWidth = static_cast<unsigned>((40 / 4 + 1) * aveCharWidth);
    g.nBlank = h;
    g.nGraph = h;
    g.nText = showSymbol ? 2 * h : h;
    g.nHeight = h * static_cast<unsigned>(commentLines + 2) + g.nText + 1;
    return g;
}

namespace LadderZoom {

float ClampFactor(float zoom)
{
    if (!(zoom > k_fMinZoom)) return k_fMinZoom;  // also NaN
    if (zoom >= k_fMaxZoom) return k_fMaxZoom;
    return zoom;
}

int ClampPercent(int percent)
{
    if (percent < k_nMinPercent) return k_nMinPercent;
    if (percent > k_nMaxPercent) return k_nMaxPercent;
    return percent;
}

int Extent(float zoom)
{
    // In single precision, as the factor is kept: 1.255 gives 126.
    const float scaled = zoom * 100.0f;
    return static_cast<int>(std::lround(scaled));
}

structLDPoint WindowToDoc(structLDPoint w, structLDPoint scroll, int extent, bool origin)
{
    if (extent <= 0) extent = 100;
    const long long x = w.x + (origin ? scroll.x : 0);
    const long long y = w.y + (origin ? scroll.y : 0);
    return {static_cast<int>(x * 100 / extent), static_cast<int>(y * 100 / extent)};
}

structLDPoint DocToWindow(structLDPoint d, structLDPoint scroll, int extent, bool origin)
{
    if (extent <= 0) extent = 100;
    const long long x = static_cast<long long>(d.x) * extent / 100 - (origin ? scroll.x : 0);
    const long long y = static_cast<long long>(d.y) * extent / 100 - (origin ? scroll.y : 0);
    return {static_cast<int>(x), static_cast<int>(y)};
}

structLDRect WindowToDoc(const structLDRect& w, structLDPoint scroll, int extent)
{
    const structLDPoint tl = WindowToDoc(structLDPoint{w.left, w.top}, scroll, extent);
    const structLDPoint br = WindowToDoc(structLDPoint{w.right, w.bottom}, scroll, extent);
    return {tl.x, tl.y, br.x, br.y};
}

structScrollSizes ScrollSizes(const structLDGridSize& grid, int margin, int maxCol, int lastRow, int percent,
                              int clientWidth, int clientHeight)
{
    const double f = ClampPercent(percent) * 0.01;
    structScrollSizes s;
    const double cellW = grid.nWidth * f;
    const double cellH = grid.nHeight * f;
    s.totalWidth = static_cast<int>((margin + (maxCol + 1) * static_cast<double>(grid.nWidth) + 1) * f);
    s.totalHeight = static_cast<int>((lastRow + 1) * static_cast<double>(grid.nHeight) * f);
    int cols = cellW > 0 ? static_cast<int>(clientWidth / cellW) : 1;
    int rows = cellH > 0 ? static_cast<int>(clientHeight / cellH) : 1;
    if (cols < 1) cols = 1;
    if (rows < 1) rows = 1;
    s.pageWidth = static_cast<int>(cols * cellW);
    s.pageHeight = static_cast<int>(rows * cellH);
    s.lineWidth = static_cast<int>(cellW);
    s.lineHeight = static_cast<int>(cellH);
    return s;
}

structLDPoint EnsureVisible(const structLDRect& r, const structLDRect& v, structLDPoint p, int margin, int percent)
{
    const double f = ClampPercent(percent) * 0.01;
    structLDPoint n = p;
    if (r.Width() > v.Width() || r.left < v.left)
        n.x = static_cast<int>((r.left - margin) * f);
    else if (r.right > v.right)
        n.x = p.x + static_cast<int>((r.right - v.right + 1) * f);
    if (r.Height() > v.Height() || r.top < v.top)
        n.y = static_cast<int>(r.top * f);
    else if (r.bottom > v.bottom)
        n.y = p.y + static_cast<int>((r.bottom - v.bottom + 1) * f);
    return n;
}

} // namespace LadderZoom
