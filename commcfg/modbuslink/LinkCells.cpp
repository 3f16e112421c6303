/*
 * Turns link table cells into checked numbers and lays out the table. Both parsers return nothing
 * and set value on success; on refusal they return an error with the limits and leave value alone.
 * The range from g_fAreaRange supplies the bounds for element cells.
 */
#include "commcfg/modbuslink/LinkCells.h"

#include "commcfg/modbuslink/ModbusInstMap.h"
#include "defs/HWLexer.h"
#include "sysblock/ConMDIPage.h"

#include <cctype>

structAreaRange g_fAreaRange(IHWLexer* hardware, const char* area)
{
    structAreaRange range;
    unsigned first = 0, last = 0, numberSystem = 10;
    // Without hardware, on a failed lookup or with reversed limits, the range keeps its defaults.
    if (hardware && hardware->GetAddressLimitByName(area, 10, first, last, numberSystem) && first <= last) {
        range.nFirst = first;
        range.nLast = last;
    }
    return range;
}

std::string g_fTrimmedCell(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    // For "  D10 " begin is 2 and the last kept index 4, so three characters remain.
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::optional<structPageError> g_fParseElementCell(const std::string& text, char letter,
                                                   const structAreaRange& area, long& value)
{
    std::string cell = g_fTrimmedCell(text);
    // toupper needs the unsigned cast, because bytes of non-ASCII text may be negative as char.
    for (char& c : cell)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Also keeps an empty cell away from cell[0] below.
    if (cell.size() < 2)
        return structPageError{62785, {}, -1};
    // "d100" gives 100 for letter D; a wrong letter is refused like a number out of range.
    const std::optional<long> number = cell[0] == letter ? g_fStationNumber(cell.substr(1)) : std::nullopt;
    if (number && *number >= area.nFirst && *number <= area.nLast) {
        value = *number;
        return std::nullopt;
    }
    structPageError refusal{62843, {static_cast<int>(area.nFirst), static_cast<int>(area.nLast)}, -1};
    refusal.texts = {cell, std::string(1, letter)};
    return refusal;
}

std::optional<structPageError> g_fParseNumberCell(const std::string& text, long low, long high, long& value)
{
    const std::optional<long> number = g_fStationNumber(text);
    if (number && *number >= low && *number <= high) {
        value = *number;
        return std::nullopt;
    }
    return structPageError{62745, {static_cast<int>(low), static_cast<int>(high)}, -1};
}

void g_fSetUpLinkGrid(CGridModel& grid, const std::string& titles, std::initializer_list<int> widths)
{
    grid.SetRows(1 + k_nModbusInstRows);
    grid.SetTitles(titles);
    int col = 0;
    for (int width : widths)
        grid.SetColWidth(col++, width);
    // Row 0 holds the titles, so grid row 1 is labelled 0.
    for (int row = 1; row <= k_nModbusInstRows; ++row)
        grid.SetText(row, 0, std::to_string(row - 1));
}
