#pragma once
// The ladder's cell geometry and the arithmetic of zoom, scrolling and
// keeping the caret in view. Every ladder window lays the diagram out on a
// grid of equal cells whose size follows from the ladder font and two
// settings, with a strip for network labels (the left margin) left of the
// first column. Cell (r, c) covers x from M + c * width to M + (c + 1) *
// width and y from r * height to (r + 1) * height, in document units.
// Everything here is plain arithmetic that tests drive directly.

#include <cstdint>

struct structLDGridSize {
    unsigned nWidth = 0;   // one cell
    unsigned nHeight = 0;  // one row: text, graph, blank and the comment lines
    unsigned nText = 0;    // the operand band above the graph (two lines with symbols)
    unsigned nGraph = 0;   // the band holding the drawing of the element
    unsigned nBlank = 0;   // a font height below the graph
    bool operator==(const structLDGridSize&) const = default;
};

// The geometry of every ladder window: the last computation wins.
extern structLDGridSize g_LDGridSize;

// The geometry of a font (average character width, height) with the
// settings "bShowSymbol" and "nElemCommentLine" (0, 2 or 4).
structLDGridSize g_fCalcLDGridSize(int aveCharWidth, int fontHeight, bool showSymbol, int commentLines);

struct structLDRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Intersects(const structLDRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool operator==(const structLDRect&) const = default;
};

struct structLDPoint {
    int x = 0, y = 0;
    bool operator==(const structLDPoint&) const = default;
};

namespace LadderZoom {
constexpr float k_fMinZoom = 0.2f;
constexpr float k_fMaxZoom = 10.0f;
constexpr int k_nMinPercent = 20;
constexpr int k_nMaxPercent = 1000;
constexpr int k_nDefaultPercent = 100;

// The zoom factor kept in [0.2, 10.0].
float ClampFactor(float zoom);
// The zoom percent kept in the same range as the factor (20 to 1000).
int ClampPercent(int percent);
// The viewport extent of a zoom factor: factor * 100 rounded half away from zero.
int Extent(float zoom);

// Window pixels and document units at a zoom extent Z and a scroll position:
// document = (window + scroll) * 100 / Z, window = document * Z / 100 - scroll.
structLDPoint WindowToDoc(structLDPoint window, structLDPoint scroll, int extent, bool origin = true);
structLDPoint DocToWindow(structLDPoint doc, structLDPoint scroll, int extent, bool origin = true);
structLDRect WindowToDoc(const structLDRect& window, structLDPoint scroll, int extent);

// The scroll bookkeeping of a ladder window, in window pixels.
struct structScrollSizes {
    int totalWidth = 0, totalHeight = 0;
    int pageWidth = 0, pageHeight = 0;
    int lineWidth = 0, lineHeight = 0;
    bool operator==(const structScrollSizes&) const = default;
};
// The sizes for a diagram whose last row is lastRow, in a client area of
// the size given, at a zoom percent (clamped), with margin M and columns
// 0..maxCol.
structScrollSizes ScrollSizes(const structLDGridSize& grid, int margin, int maxCol, int lastRow, int percent,
                              int clientWidth, int clientHeight);

// The scroll position that brings the document rectangle r into the
// visible area `visible` (document units) from the scroll position
// `scroll`, at a zoom percent (clamped), with margin M. The result is not
// yet clamped to the scroll range.
structLDPoint EnsureVisible(const structLDRect& r, const structLDRect& visible, structLDPoint scroll, int margin,
                            int percent);
} // namespace LadderZoom
