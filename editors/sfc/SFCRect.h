/*
 * Supplies the rectangle arithmetic for chart areas; with exclusive edges, neighbouring cells
 * share a border value without overlapping.
 */
#pragma once

#include <algorithm>

// A rectangle in logical units with exclusive right and bottom edges.
struct structSFCRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Empty operands count too: uniting with an all-zero rectangle stretches the result to the
    // origin.
    structSFCRect United(const structSFCRect& o) const
    {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    bool operator==(const structSFCRect&) const = default;
};
