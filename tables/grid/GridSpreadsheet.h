#pragma once
// CGridSpreadsheet: a whole grid saved as, and loaded from, a spreadsheet
// file that the common spreadsheet programs open and write: the XML
// spreadsheet format ("XML Spreadsheet 2003", one worksheet). Every cell is
// kept as text, so element addresses, numbers with leading zeros and
// comments come back exactly as they were; the title row and the row-header
// column are rows and columns of the sheet like the others; column widths
// and hidden columns travel with the columns. Reading follows the format's
// placement: a cell's or row's "ss:Index", a merged cell's "ss:MergeAcross"
// and "ss:MergeDown" (the next cells stand after the range), and a column's or
// row's "ss:Span" (the columns after it share its width and hidden flag).
// A cell index counts every column of its row; a sheet whose indexes only fit
// when they leave out the columns a merge from the rows above covers (as one
// spreadsheet program writes them) is read that way. A refusal names its
// reason and the row it stopped at.
//
// Saving writes a temporary file and renames it; loading reads the whole
// file first and changes the grid only when the file is sound.

#include <string>

class CGridModel;

class CGridSpreadsheet {
public:
    // A sheet larger than this is refused when loading.
    static constexpr int k_nMaxRows = 65536;
    static constexpr int k_nMaxCols = 256;

    static bool Save(const CGridModel& grid, const std::string& path, std::string* error = nullptr);
    static bool Load(CGridModel& grid, const std::string& path, std::string* error = nullptr);

    // The same on bytes in memory.
    static bool Write(const CGridModel& grid, std::string& bytes, std::string* error = nullptr);
    static bool Read(CGridModel& grid, const std::string& bytes, std::string* error = nullptr);

    // A workbook in one of the binary formats (not read here), and the reason
    // Load then gives: it must be saved as "XML Spreadsheet 2003" first.
    static bool IsBinaryWorkbook(const std::string& bytes);
    static const std::string& BinaryWorkbookReason();
};
