#pragma once
// structGridCell: one cell in a copy, a paste or an undo command: its place,
// the text it gets (new text) and the text it had (old text).

#include <string>
#include <vector>

struct structGridCell {
    int nCol = 0;
    int nRow = 0;
    std::string strText;
    std::string strOldText;
    bool operator==(const structGridCell&) const = default;
};

using CGridCellList = std::vector<structGridCell>;
