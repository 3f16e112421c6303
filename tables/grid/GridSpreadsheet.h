#pragma once
// CGridSpreadsheet: a whole grid saved as, and loaded from, a spreadsheet
// file that the common spreadsheet programs open and write: the XML
// spreadsheet format ("XML Spreadsheet 2003", one worksheet). Every cell is
// kept as text, so element addresses, numbers with leading zeros and
// comments come back exactly as they were; the title row and the row-header
// column are rows and columns of the sheet like the others; column widths
// and hidden columns travel with the columns. Reading follows the format's
// placement (CGridSheetReader). A cell index counts every column of its row;
// a sheet whose indexes only fit when they leave out the columns a merge from
// the rows above covers (as one spreadsheet program writes them) is read that
// way. Where both countings fit and put cells in other columns, the table
// that takes the sheet judges: a reading that puts a text into one of its
// columns that the column cannot hold, or past the columns the sheet itself
// declares, loses; when that does not decide, the rows in question are named
// (to ask the user) and the format's counting is read, or the sheet is
// refused when there is nobody to ask. A cell is never put silently into a
// column other than the one its writer meant. A refusal names its reason and
// the row (or column definition) it stopped at.
//
// Saving writes a temporary file and renames it; loading reads the whole
// file first and changes the grid only when the file is sound.

#include <functional>
#include <string>
#include <vector>

class CGridModel;

class CGridSpreadsheet {
public:
    // A sheet larger than this is refused when loading.
    static constexpr int k_nMaxRows = 65536;
    static constexpr int k_nMaxCols = 256;

    // Texts of refusals, by string-table id.
    static constexpr unsigned k_nMsgAtRow = 64760;          // "第%d行："
    static constexpr unsigned k_nMsgAtColumn = 64761;       // "第%d列："
    static constexpr unsigned k_nMsgRowsReadTwoWays = 64762; // "文件第%s行的单元格位于向下合并的单元格之下，…"
    static constexpr unsigned k_nMsgListSeparator = 64764;   // "、"
    static constexpr unsigned k_nMsgListAndMore = 64765;     // "%s等"

    // Whether a text suits a column of the table that takes the sheet (row
    // and column from 0); a column the table does not take suits any text.
    using CellFits = std::function<bool(int row, int col, const std::string& text)>;

    static bool Save(const CGridModel& grid, const std::string& path, std::string* error = nullptr);
    // The sheet into the grid. With `fits` the table judges a sheet whose cell
    // indexes read two ways; with `ambiguousRows` the rows (from 0) the judge
    // could not decide are listed there, else such a sheet is refused.
    static bool Load(CGridModel& grid, const std::string& path, std::string* error = nullptr,
                     const CellFits& fits = {}, std::vector<int>* ambiguousRows = nullptr);

    // The same on bytes in memory.
    static bool Write(const CGridModel& grid, std::string& bytes, std::string* error = nullptr);
    static bool Read(CGridModel& grid, const std::string& bytes, std::string* error = nullptr,
                     const CellFits& fits = {}, std::vector<int>* ambiguousRows = nullptr);

    // The rows (from 0) of a question or a refusal, as the user counts them:
    // "2、5、9"; of many, the first ten and "等".
    static std::string RowList(const std::vector<int>& rows);

    // A workbook in one of the binary formats (not read here), and the reason
    // Load then gives: it must be saved as "XML Spreadsheet 2003" first.
    static bool IsBinaryWorkbook(const std::string& bytes);
    static const std::string& BinaryWorkbookReason();
};
