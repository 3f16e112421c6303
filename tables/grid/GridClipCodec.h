#pragma once
// CGridClipCodec: the byte layout of the tables' clipboard formats.
//
//   cell count   u16 little-endian when below 0xFFFF, else FFFF and a u32
//   per cell     row i32, column i32, old text, text
//   a text       its length (one byte below 255, else FF and a u16 below
//                0xFFFE, else FF FFFF and a u32), then its GBK bytes
//
// One cell (row 1, column 2, old "", text "D0") is
//   01 00 | 01 00 00 00 | 02 00 00 00 | 00 | 02 44 30

#include "tables/grid/GridCell.h"

#include <string>
#include <string_view>

class CGridClipCodec {
public:
    // Decoding stops with an error beyond this many cells, whatever the count says.
    static constexpr size_t k_nMaxCells = 1000000;

    // False with the reason when a text cannot be written in GBK; bytes are then incomplete.
    static bool Encode(const CGridCellList& cells, std::string& bytes, std::string* error = nullptr);
    // Appends the cells read; false with the reason when the stream ends early,
    // holds a text that is not GBK, or claims more cells than the cap. The
    // cells read before the fault stay appended.
    static bool Decode(std::string_view bytes, CGridCellList& cells, std::string* error = nullptr);
};
