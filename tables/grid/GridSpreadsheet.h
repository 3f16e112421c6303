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
// the row (or column definition) it stopped at, in the UI's language; an XML
// fault names its line and column and the parser's own words.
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
    // Why a worksheet table breaks the format or the limits, after its row or column.
    static constexpr unsigned k_nMsgColumnIndexOrder = 64766;   // "列的序号不在前面的列之后"
    static constexpr unsigned k_nMsgColumnSpan = 64767;         // "列的跨度不是有效的数字"
    static constexpr unsigned k_nMsgTooManySheetColumns = 64768; // "列数过多"
    static constexpr unsigned k_nMsgRowIndexOrder = 64769;      // "行的序号不在前面的行之后"
    static constexpr unsigned k_nMsgRowSpan = 64770;            // "行的跨度不是有效的数字"
    static constexpr unsigned k_nMsgTooManySheetRows = 64771;   // "行数过多"
    static constexpr unsigned k_nMsgCellIndex = 64772;          // "单元格的序号不是有效的数字"
    static constexpr unsigned k_nMsgMergeRange = 64773;         // "合并单元格的范围不是有效的数字"
    static constexpr unsigned k_nMsgColumnTaken = 64774;        // "单元格的序号%d所指的列已被前面的单元格或合并区域占用"
    static constexpr unsigned k_nMsgMergesOverlap = 64775;      // "合并区域相互重叠"
    // Why a file holds no worksheet to read.
    static constexpr unsigned k_nMsgXmlFaultAt = 64776;     // "该文件不是电子表格文件：第%d行第%d列不是有效的XML内容（%s）"
    static constexpr unsigned k_nMsgXmlFault = 64777;       // "该文件不是电子表格文件：不是有效的XML文档（%s）"
    static constexpr unsigned k_nMsgNotAWorkbook = 64778;   // "该文件不是电子表格文件"
    static constexpr unsigned k_nMsgNoWorksheet = 64779;    // "该文件中没有工作表"
    static constexpr unsigned k_nMsgEmptySheet = 64780;     // "工作表是空的"
    static constexpr unsigned k_nMsgBinaryWorkbook = 64781; // "该文件是二进制格式的电子表格，请…另存为“XML Spreadsheet 2003”格式后再导入"
    // The project files' texts for a file that cannot be read or decoded.
    static constexpr unsigned k_nMsgUnreadable = 64124;     // "无法读取该文件"
    static constexpr unsigned k_nMsgBadEncoding = 64125;    // "文件中的文字编码有误，该文件可能已损坏"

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

    // A workbook in one of the binary formats (not read here): Load refuses it
    // with k_nMsgBinaryWorkbook, it must be saved as "XML Spreadsheet 2003" first.
    static bool IsBinaryWorkbook(const std::string& bytes);
};
