#pragma once
// Records of a cross-reference table made by hand for the table tests, and
// the places the tables ask to go to.

#include "model/RefData.h"

#include <string>

inline CRefInfo* g_fTestRecord(const std::string& element, const std::string& file = "MAIN.IL", int row = 0,
                               int col = 0, int sfcRow = -1, int sfcCol = -1, const std::string& owner = "",
                               const std::string& context = "LD")
{
    auto* info = new CRefInfo;
    info->strElement = element;
    info->strFile = file;
    info->nRow = row;
    info->nCol = col;
    info->nSFCRow = sfcRow;
    info->nSFCCol = sfcCol;
    info->strOwner = owner;
    info->strContext = context;
    return info;
}

struct structTestPlace {
    std::string file;
    int row, col, sfcRow, sfcCol;
    bool operator==(const structTestPlace&) const = default;
};
