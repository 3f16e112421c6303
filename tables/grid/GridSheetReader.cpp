/*
 * Reads the rows, columns and cells of an XML spreadsheet table into a structSheetCells, counting
 * places from 0. Read walks the child elements in document order; an element without an index
 * follows the one before it, so the members that hold the last row and column carry state from one
 * element to the next. Merges that reach downwards are kept in m_merges, because they take columns
 * away from cells in later rows. The first fault ends the reading, and what was read before it
 * stays in the sheet. A separate comparison lists the rows in which two readings differ.
 */
#include "tables/grid/GridSheetReader.h"

#include "tables/grid/GridSpreadsheet.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An attribute of the spreadsheet namespace, also where the file forgot to declare its prefix.
bool sheetAttribute(defs::XmlNode node, const char* name, std::string& value)
{
    return defs::CXmlDocument::Attribute(node, name, value)
           || defs::CXmlDocument::Attribute(node, ("ss:" + std::string(name)).c_str(), value);
}

// A whole-number attribute within low..max; `fallback` when absent, -1 when malformed.
int numberAttribute(defs::XmlNode node, const char* name, int low, int max, int fallback)
{
    std::string text;
    if (!sheetAttribute(node, name, text)) return fallback;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // An empty text must be refused explicitly: strtol gives 0 and stops at the terminator, which
    // would pass as a valid span of 0. The upper limit also keeps later sums of index and span
    // within an int.
    if (text.empty() || *end != '\0' || value < low || value > max) return -1;
    return static_cast<int>(value);
}

// A positive index attribute ("ss:Index"), 0 when absent, -1 when malformed.
int indexAttribute(defs::XmlNode node) { return numberAttribute(node, "Index", 1, 1000000, 0); }

// How many more columns or rows an element stands for ("ss:Span", "ss:MergeAcross",
// "ss:MergeDown"): 0 when absent, -1 when malformed.
int spanAttribute(defs::XmlNode node, const char* name) { return numberAttribute(node, name, 0, 1000000, 0); }

// An absent flag is false, and so is a spelling other than "1" or "true".
bool flagAttribute(defs::XmlNode node, const char* name)
{
    std::string text;
    return sheetAttribute(node, name, text) && (text == "1" || text == "true");
}

// The texts of a reading by row: (column, text) of every cell that holds one.
std::map<int, std::vector<std::pair<int, std::string>>> textsByRow(const structSheetCells& sheet)
{
    // A row with only empty texts gets no entry, so the comparison treats it like a row that does
    // not exist.
    std::map<int, std::vector<std::pair<int, std::string>>> rows;
    for (const auto& [at, text] : sheet.cells)
        if (!text.empty()) rows[at.first].emplace_back(at.second, text);
    return rows;
}

} // namespace

// Walks both row maps side by side in ascending order. A row found in only one reading is listed,
// and a row found in both is listed when its columns or texts differ, so the result is ascending
// and without duplicates.
std::vector<int> structSheetCells::RowsPlacedOtherwise(const structSheetCells& other) const
{
    const auto mine = textsByRow(*this), theirs = textsByRow(other);
    std::vector<int> rows;
    auto a = mine.begin(), b = theirs.begin();
    while (a != mine.end() || b != theirs.end()) {
        if (b == theirs.end() || (a != mine.end() && a->first < b->first)) {
            rows.push_back(a++->first);
        } else if (a == mine.end() || b->first < a->first) {
            rows.push_back(b++->first);
        } else {
            if (a->second != b->second) rows.push_back(a->first);
            ++a;
            ++b;
        }
    }
    return rows;
}

// Returns false in every case, so that a caller can record the fault and leave in one statement.
bool CGridSheetReader::failAtRow(structSheetFault& fault, int row, unsigned reason) const
{
    fault.nReason = reason;
    fault.nRow = row;
    return false;
}

bool CGridSheetReader::Read(defs::XmlNode table, structSheetCells& sheet, structSheetFault& fault)
{
    // The positions and merges are reset so that a reader can be used again. The sheet is not
    // cleared: new cells are added to those it already holds.
    m_nRow = -1;
    m_nCol = -1;
    m_merges.clear();
    const int declared = numberAttribute(table, "ExpandedColumnCount", 1, CGridSpreadsheet::k_nMaxCols, 0);
    // A malformed count arrives as -1 and is treated like an absent one; it does not stop the
    // reading.
    sheet.nDeclaredCols = std::max(declared, 0);
    for (defs::XmlNode node : defs::CXmlDocument::ChildElements(table)) {
        const std::string name = defs::CXmlDocument::NodeName(node);
        if (name == "Column" && !readColumn(node, sheet, fault)) return false;
        if (name == "Row" && !readRow(node, sheet, fault)) return false;
    }
    return true;
}

bool CGridSheetReader::readColumn(defs::XmlNode node, structSheetCells& sheet, structSheetFault& fault)
{
    const int index = indexAttribute(node);
    const int span = spanAttribute(node, "Span");
    // Index 3 with span 2 covers columns 2 to 4, and the next column without an index is then 5.
    const int first = index > 0 ? index - 1 : m_nCol + 1;
    // Set before the checks so that each failing return below carries the column; it goes back to
    // -1 once they have passed.
    fault.nColumn = first;
    if (index < 0 || (index > 0 && index - 1 <= m_nCol))
        return fault.nReason = CGridSpreadsheet::k_nMsgColumnIndexOrder, false;
    if (span < 0) return fault.nReason = CGridSpreadsheet::k_nMsgColumnSpan, false;
    // The column and the `span` columns after it share its width and hidden flag.
    if (first + span >= CGridSpreadsheet::k_nMaxCols)
        return fault.nReason = CGridSpreadsheet::k_nMsgTooManySheetColumns, false;
    fault.nColumn = -1;
    m_nCol = first + span;
    structSheetCells::structColumn column;
    std::string text;
    if (sheetAttribute(node, "Width", text)) {
        double points = std::strtod(text.c_str(), nullptr);
        // A negative, huge or non-numeric result such as NaN fails this test and leaves the
        // default width. Adding 0.5 rounds to the nearest twip.
        if (points >= 0 && points < 10000) column.nWidth = static_cast<int>(points * k_nTwipsPerPoint + 0.5);
    }
    column.bHidden = flagAttribute(node, "Hidden");
    for (int c = first; c <= m_nCol; ++c) sheet.columns[c] = column;
    sheet.nCols = std::max(sheet.nCols, m_nCol + 1);
    return true;
}

bool CGridSheetReader::readRow(defs::XmlNode node, structSheetCells& sheet, structSheetFault& fault)
{
    const int index = indexAttribute(node);
    const int span = spanAttribute(node, "Span");
    const int next = m_nRow + 1;
    if (index < 0 || (index > 0 && index - 1 <= m_nRow))
        return failAtRow(fault, next, CGridSpreadsheet::k_nMsgRowIndexOrder);
    if (span < 0) return failAtRow(fault, next, CGridSpreadsheet::k_nMsgRowSpan);
    m_nRow = index > 0 ? index - 1 : next;
    if (m_nRow >= CGridSpreadsheet::k_nMaxRows)
        return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgTooManySheetRows);
    sheet.nRows = std::max(sheet.nRows, m_nRow + 1);
    // Rows only move forward, so a merge that ended above this row can no longer cover a cell.
    // Dropping it keeps the list short for coveredUpTo.
    std::erase_if(m_merges, [this](const structMerge& m) { return m.nLastRow < m_nRow; });
    int col = -1;
    for (defs::XmlNode cell : defs::CXmlDocument::ChildElements(node))
        if (defs::CXmlDocument::NodeName(cell) == "Cell" && !readCell(cell, col, sheet, fault)) return false;
    // The `span` rows after it are empty rows of its kind.
    if (m_nRow + span >= CGridSpreadsheet::k_nMaxRows)
        return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgTooManySheetRows);
    // Moves on past the spanned rows: index 5 with span 2 leaves m_nRow at 6, and the next row
    // without an index is 7.
    m_nRow += span;
    return true;
}

bool CGridSheetReader::readCell(defs::XmlNode cell, int& col, structSheetCells& sheet, structSheetFault& fault)
{
    const int index = indexAttribute(cell);
    const int across = spanAttribute(cell, "MergeAcross");
    const int down = spanAttribute(cell, "MergeDown");
    if (index < 0) return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgCellIndex);
    if (across < 0 || down < 0) return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgMergeRange);
    if (index > 0) {
        const int at = indexedColumn(index, m_nCounting);
        const EnumCellIndex other =
            m_nCounting == EnumCellIndex::AllColumns ? EnumCellIndex::FreeColumns : EnumCellIndex::AllColumns;
        // Both ways of counting agree when no merge is open. Where they give different columns,
        // the sheet is flagged, as its reading then depends on the counting chosen.
        if (!m_merges.empty() && indexedColumn(index, other) != at) sheet.bCountingMatters = true;
        // An index may not go back in the row or land on a column that a merge from above still
        // holds.
        if (at <= col || coveredUpTo(at) >= 0) {
            fault.nIndex = index;
            return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgColumnTaken);
        }
        col = at;
    } else {
        col = col + 1;
        // Steps over merges from above, and checks again because another may begin right behind:
        // with columns 1 to 2 and 3 to 3 covered, a cell due at 1 lands at 4.
        for (int last; (last = coveredUpTo(col)) >= 0;) col = last + 1;
    }
    if (col + across >= CGridSpreadsheet::k_nMaxCols)
        return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgTooManySheetColumns);
    if (m_nRow + down >= CGridSpreadsheet::k_nMaxRows)
        return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgTooManySheetRows);
    if (defs::XmlNode data = defs::CXmlDocument::ChildElement(cell, "Data"))
        sheet.cells[{m_nRow, col}] = defs::CXmlDocument::NodeContent(data);
    // A merged cell holds its text in its first column; the next cell stands
    // after the range, and the rows below keep its columns.
    if (down > 0) m_merges.push_back({m_nRow + 1, m_nRow + down, col, col + across});
    // Ranges that do not overlap are never more than the columns.
    if (m_merges.size() > static_cast<size_t>(CGridSpreadsheet::k_nMaxCols))
        return failAtRow(fault, m_nRow, CGridSpreadsheet::k_nMsgMergesOverlap);
    // Only rows below are entered in m_merges, so within this row the step past the merged columns
    // is what keeps the next cell off them.
    col += across;
    sheet.nCols = std::max(sheet.nCols, col + 1);
    sheet.nRows = std::max(sheet.nRows, m_nRow + down + 1);
    return true;
}

// Gives the last column of the merge that covers column c in the current row, or -1. Returning the
// end lets readCell jump past the whole range at once.
int CGridSheetReader::coveredUpTo(int c) const
{
    for (const structMerge& m : m_merges)
        if (m_nRow >= m.nFirstRow && m_nRow <= m.nLastRow && c >= m.nFirstCol && c <= m.nLastCol) return m.nLastCol;
    return -1;
}

int CGridSheetReader::indexedColumn(int index, EnumCellIndex counting) const
{
    if (counting == EnumCellIndex::AllColumns) return index - 1;
    // Counts only uncovered columns: with columns 1 and 2 covered, index 2 gives column 3, where
    // AllColumns gives 1. The loop stops at k_nMaxCols at the latest, and readCell rejects that
    // column as beyond the limit.
    int c = -1;
    for (int free = 0; free < index && c < CGridSpreadsheet::k_nMaxCols;) {
        ++c;
        if (coveredUpTo(c) < 0) ++free;
    }
    return c;
}
