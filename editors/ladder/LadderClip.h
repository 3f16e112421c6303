#pragma once
// The ladder's own clipboard block ("LD Clip Format"): a rectangle of cells
// with the elements standing in it. All integers little-endian:
//   marker 0xFFFF (32 bit), marker 0xFFFF (32 bit),
//   first row, last row, first column, last column (32 bit each),
//   element count (16 bit below 0xFFFF, else 0xFFFF and a 32-bit count),
//   per element: its kind (32 bit) and its own stored form (CLDElement::Write).
// Elements stand row by row, each row left to right; a vertical line is an
// element of kind 8 in the cell whose left edge it runs down. A block
// without the two markers starts with the first and last row directly.
// The block may come from any process: the reader checks all of it (the
// rectangle, the count, every element inside the rectangle, no two on the
// same cells) before the caller places anything.

#include "model/LDData.h"

#include <string>
#include <string_view>
#include <vector>

struct structLadderClip {
    int nFirstRow = 0;
    int nLastRow = 0;
    int nFirstCol = 0;
    int nLastCol = 0;
    std::vector<LDElemPtr> elems;  // in block order
};

// The block of the rectangle of the diagram (editor cells); "" when nothing
// stands in it. The diagram is only read. A line leading down out of the
// last row is left out.
std::string g_fWriteLadderClip(const CLDData& data, int row1, int row2, int col1, int col2);

// The block read into clip; false with a reason in error for a damaged block.
bool g_fReadLadderClip(std::string_view bytes, structLadderClip& clip, std::string& error);
