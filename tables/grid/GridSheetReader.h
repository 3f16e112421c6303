#pragma once
// CGridSheetReader: the cells of one worksheet table of the XML spreadsheet
// format placed in their rows and columns, as the file's placement says: a
// cell's or row's "ss:Index", a merged cell's "ss:MergeAcross" and
// "ss:MergeDown" (the next cells stand after the range, the rows below keep
// its columns), and a column's or row's "ss:Span" (the columns or rows after
// it share its settings).
//
// A cell index below a downward merge is counted one of two ways: the format
// counts every column of the row; one spreadsheet program counts only the
// columns no merge from the rows above covers. A reader walks the table under
// one counting and notes whether the other would have placed a cell elsewhere.

#include "defs/XmlDocument.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

enum class EnumCellIndex { AllColumns, FreeColumns };

// One worksheet table as a reading placed it; rows and columns from 0.
struct structSheetCells {
    struct structColumn {
        int nWidth = -1;  // twips, -1 when the file gives none
        bool bHidden = false;
    };
    std::map<std::pair<int, int>, std::string> cells;  // (row, column): the cell's text
    std::map<int, structColumn> columns;
    int nRows = 0, nCols = 0;
    // The columns the table says it spans ("ss:ExpandedColumnCount"), 0 when it says nothing.
    int nDeclaredCols = 0;
    // A cell index would name another column under the other counting.
    bool bCountingMatters = false;

    // The rows of the texts that stand elsewhere in the other reading (texts
    // only: an empty cell is nowhere), in ascending order.
    std::vector<int> RowsPlacedOtherwise(const structSheetCells& other) const;
};

// Column widths: the grid counts twips, a workbook points.
constexpr int k_nTwipsPerPoint = 20;

// Why a table was refused, and where it stopped.
struct structSheetFault {
    unsigned nReason = 0;  // the string-table id of why (CGridSpreadsheet::k_nMsg…)
    int nIndex = 0;        // the cell index the reason names, where it names one
    int nRow = -1;     // the row (0-based), -1 when the fault has none
    int nColumn = -1;  // the column of a column definition (0-based), -1 when none
};

class CGridSheetReader {
public:
    explicit CGridSheetReader(EnumCellIndex counting) : m_nCounting(counting) {}

    // The table's cells; false with the fault when the table breaks the format or the limits.
    bool Read(defs::XmlNode table, structSheetCells& sheet, structSheetFault& fault);

private:
    // A merge from a row above that reaches down into the rows to come.
    struct structMerge {
        int nFirstRow, nLastRow, nFirstCol, nLastCol;
    };

    bool readColumn(defs::XmlNode node, structSheetCells& sheet, structSheetFault& fault);
    bool readRow(defs::XmlNode node, structSheetCells& sheet, structSheetFault& fault);
    bool readCell(defs::XmlNode cell, int& col, structSheetCells& sheet, structSheetFault& fault);
    // The last column of the merge from above that covers column c of the row, -1 when none does.
    int coveredUpTo(int c) const;
    // The column an index names under a counting.
    int indexedColumn(int index, EnumCellIndex counting) const;
    bool failAtRow(structSheetFault& fault, int row, unsigned reason) const;

    EnumCellIndex m_nCounting;
    int m_nRow = -1;
    int m_nCol = -1;  // the last column a column definition reached
    std::vector<structMerge> m_merges;
};
