#include "tables/grid/GridSpreadsheet.h"

#include "defs/XmlDocument.h"
#include "platform/AtomicFile.h"
#include "tables/grid/GridModel.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr const char* k_strNamespace = "urn:schemas-microsoft-com:office:spreadsheet";
constexpr int k_nTwipsPerPoint = 20;

void fail(std::string* error, const std::string& reason)
{
    if (error) *error = reason;
}

// An attribute of the spreadsheet namespace, also where the file forgot to declare its prefix.
bool sheetAttribute(defs::XmlNode node, const char* name, std::string& value)
{
    return defs::CXmlDocument::Attribute(node, name, value)
           || defs::CXmlDocument::Attribute(node, ("ss:" + std::string(name)).c_str(), value);
}

// A whole-number attribute within 0..max; `fallback` when absent, -1 when malformed.
int numberAttribute(defs::XmlNode node, const char* name, int low, int max, int fallback)
{
    std::string text;
    if (!sheetAttribute(node, name, text)) return fallback;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > max) return -1;
    return static_cast<int>(value);
}

// A positive index attribute ("ss:Index"), 0 when absent, -1 when malformed.
int indexAttribute(defs::XmlNode node) { return numberAttribute(node, "Index", 1, 1000000, 0); }

// How many more columns or rows an element stands for ("ss:Span", "ss:MergeAcross",
// "ss:MergeDown"): 0 when absent, -1 when malformed.
int spanAttribute(defs::XmlNode node, const char* name) { return numberAttribute(node, name, 0, 1000000, 0); }

bool flagAttribute(defs::XmlNode node, const char* name)
{
    std::string text;
    return sheetAttribute(node, name, text) && (text == "1" || text == "true");
}

struct structSheet {
    std::map<std::pair<int, int>, std::string> cells;
    struct structColumn {
        int nWidth = -1;
        bool bHidden = false;
    };
    std::map<int, structColumn> columns;
    int nRows = 0, nCols = 0;
};

bool readColumn(defs::XmlNode node, int& col, structSheet& sheet, std::string& reason)
{
    const int index = indexAttribute(node);
    const int span = spanAttribute(node, "Span");
    if (index < 0 || (index > 0 && index - 1 <= col)) return reason = "a column index out of order", false;
    if (span < 0) return reason = "a column span that is no number", false;
    const int first = index > 0 ? index - 1 : col + 1;
    // The column and the `span` columns after it share its width and hidden flag.
    col = first + span;
    if (col >= CGridSpreadsheet::k_nMaxCols) return reason = "too many columns", false;
    structSheet::structColumn column;
    std::string text;
    if (sheetAttribute(node, "Width", text)) {
        double points = std::strtod(text.c_str(), nullptr);
        if (points >= 0 && points < 10000) column.nWidth = static_cast<int>(points * k_nTwipsPerPoint + 0.5);
    }
    column.bHidden = flagAttribute(node, "Hidden");
    for (int c = first; c <= col; ++c) sheet.columns[c] = column;
    sheet.nCols = std::max(sheet.nCols, col + 1);
    return true;
}

// How a cell's "ss:Index" counts the columns of its row. The format counts
// them all; one spreadsheet program writes its indexes counting only the
// columns that no merge from the rows above covers. A sheet that cannot be
// read the first way is read the second.
enum class EnumCellIndex { AllColumns, FreeColumns };

std::string atRow(int row, const std::string& what) { return "row " + std::to_string(row + 1) + ": " + what; }

// `misplaced` is set when the sheet fails only because a cell's index falls on
// or before a column already taken (by a cell of its row or a merge from above).
bool readTable(defs::XmlNode table, structSheet& sheet, std::string& reason, EnumCellIndex counting, bool* misplaced)
{
    int row = -1, col = -1;
    // Merges from rows above that reach down into the rows to come: a cell
    // without an index goes past the columns they cover.
    struct structMerge {
        int nFirstRow, nLastRow, nFirstCol, nLastCol;
    };
    std::vector<structMerge> merges;
    auto coveredUpTo = [&merges, &row](int c) {
        for (const structMerge& m : merges)
            if (row >= m.nFirstRow && row <= m.nLastRow && c >= m.nFirstCol && c <= m.nLastCol) return m.nLastCol;
        return -1;
    };
    // The column an index names: the index'th of all columns, or of those no merge from above covers.
    auto indexedColumn = [&](int index) {
        if (counting == EnumCellIndex::AllColumns) return index - 1;
        int c = -1;
        for (int free = 0; free < index && c < CGridSpreadsheet::k_nMaxCols;) {
            ++c;
            if (coveredUpTo(c) < 0) ++free;
        }
        return c;
    };
    for (defs::XmlNode node : defs::CXmlDocument::ChildElements(table)) {
        std::string name = defs::CXmlDocument::NodeName(node);
        if (name == "Column") {
            if (!readColumn(node, col, sheet, reason)) return false;
        } else if (name == "Row") {
            const int index = indexAttribute(node);
            const int span = spanAttribute(node, "Span");
            if (index < 0 || (index > 0 && index - 1 <= row)) return reason = atRow(row + 1, "a row index out of order"), false;
            if (span < 0) return reason = atRow(row + 1, "a row span that is no number"), false;
            row = index > 0 ? index - 1 : row + 1;
            if (row >= CGridSpreadsheet::k_nMaxRows) return reason = "too many rows", false;
            sheet.nRows = std::max(sheet.nRows, row + 1);
            std::erase_if(merges, [row](const structMerge& m) { return m.nLastRow < row; });
            int c = -1;
            for (defs::XmlNode cell : defs::CXmlDocument::ChildElements(node)) {
                if (defs::CXmlDocument::NodeName(cell) != "Cell") continue;
                const int cellIndex = indexAttribute(cell);
                const int across = spanAttribute(cell, "MergeAcross");
                const int down = spanAttribute(cell, "MergeDown");
                if (cellIndex < 0) return reason = atRow(row, "a cell index that is no number"), false;
                if (across < 0 || down < 0) return reason = atRow(row, "a merged range that is no number"), false;
                if (cellIndex > 0) {
                    const int at = indexedColumn(cellIndex);
                    if (at <= c || coveredUpTo(at) >= 0) {
                        if (misplaced) *misplaced = true;
                        return reason = atRow(row, "the cell index " + std::to_string(cellIndex) +
                                                       " names a column already taken by a cell or merge before it"),
                               false;
                    }
                    c = at;
                } else {
                    c = c + 1;
                    for (int last; (last = coveredUpTo(c)) >= 0;) c = last + 1;
                }
                if (c + across >= CGridSpreadsheet::k_nMaxCols) return reason = atRow(row, "too many columns"), false;
                if (row + down >= CGridSpreadsheet::k_nMaxRows) return reason = "too many rows", false;
                if (defs::XmlNode data = defs::CXmlDocument::ChildElement(cell, "Data"))
                    sheet.cells[{row, c}] = defs::CXmlDocument::NodeContent(data);
                // A merged cell holds its text in its first column; the next cell
                // stands after the range, and the rows below keep its columns.
                if (down > 0) merges.push_back({row + 1, row + down, c, c + across});
                // Ranges that do not overlap are never more than the columns.
                if (merges.size() > static_cast<size_t>(CGridSpreadsheet::k_nMaxCols))
                    return reason = atRow(row, "merged ranges that overlap"), false;
                c += across;
                sheet.nCols = std::max(sheet.nCols, c + 1);
                sheet.nRows = std::max(sheet.nRows, row + down + 1);
            }
            // The `span` rows after it are empty rows of its kind.
            row += span;
            if (row >= CGridSpreadsheet::k_nMaxRows) return reason = "too many rows", false;
        }
    }
    return true;
}

} // namespace

bool CGridSpreadsheet::Write(const CGridModel& grid, std::string& bytes, std::string* error)
{
    defs::CXmlDocument doc;
    if (!doc.CreateEmpty()) return fail(error, "no document"), false;
    doc.AppendChild(doc.DocumentNode(), doc.NewProcessingInstruction("mso-application", "progid=\"Excel.Sheet\""));
    defs::XmlNode book = doc.NewElement("Workbook", "");
    doc.AppendChild(doc.DocumentNode(), book);
    doc.SetAttribute(book, "xmlns", k_strNamespace);
    doc.SetAttribute(book, "xmlns:ss", k_strNamespace);
    defs::XmlNode sheet = doc.NewElement("Worksheet", "");
    doc.AppendChild(book, sheet);
    doc.SetAttribute(sheet, "ss:Name", "Sheet1");
    defs::XmlNode table = doc.NewElement("Table", "");
    doc.AppendChild(sheet, table);
    doc.SetAttribute(table, "ss:ExpandedColumnCount", std::to_string(grid.Cols()));
    doc.SetAttribute(table, "ss:ExpandedRowCount", std::to_string(grid.Rows()));
    for (int c = 0; c < grid.Cols(); ++c) {
        defs::XmlNode column = doc.NewElement("Column", "");
        doc.AppendChild(table, column);
        char width[32];
        std::snprintf(width, sizeof width, "%.2f", grid.ColWidth(c) / static_cast<double>(k_nTwipsPerPoint));
        doc.SetAttribute(column, "ss:Width", width);
        if (grid.IsColHidden(c)) doc.SetAttribute(column, "ss:Hidden", "1");
    }
    for (int r = 0; r < grid.Rows(); ++r) {
        defs::XmlNode row = doc.NewElement("Row", "");
        doc.AppendChild(table, row);
        for (int c = 0; c < grid.Cols(); ++c) {
            defs::XmlNode cell = doc.NewElement("Cell", "");
            doc.AppendChild(row, cell);
            if (grid.Text(r, c).empty()) continue;
            defs::XmlNode data = doc.NewElement("Data", grid.Text(r, c));
            if (!data) return fail(error, "a cell text cannot be written: " + grid.Text(r, c)), false;
            doc.AppendChild(cell, data);
            doc.SetAttribute(data, "ss:Type", "String");
        }
    }
    if (!doc.Serialize(bytes, true)) return fail(error, doc.LastError()), false;
    return true;
}

const std::string& CGridSpreadsheet::BinaryWorkbookReason()
{
    static const std::string reason =
        "该文件是二进制格式的电子表格，请在电子表格程序中将它另存为“XML Spreadsheet 2003”格式后再导入";
    return reason;
}

bool CGridSpreadsheet::IsBinaryWorkbook(const std::string& bytes)
{
    // A compound document (the binary workbook) or a zip archive (the newer workbooks).
    static const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return bytes.compare(0, compound.size(), compound) == 0 || bytes.compare(0, 4, std::string("PK\x03\x04", 4)) == 0;
}

bool CGridSpreadsheet::Read(CGridModel& grid, const std::string& bytes, std::string* error)
{
    if (IsBinaryWorkbook(bytes)) return fail(error, BinaryWorkbookReason()), false;
    defs::CXmlDocument doc;
    if (!doc.Parse(bytes)) return fail(error, "not a spreadsheet file: " + doc.LastError()), false;
    defs::XmlNode book = doc.Root();
    if (defs::CXmlDocument::NodeName(book) != "Workbook") return fail(error, "not a spreadsheet file"), false;
    defs::XmlNode sheetNode = defs::CXmlDocument::ChildElement(book, "Worksheet");
    defs::XmlNode table = sheetNode ? defs::CXmlDocument::ChildElement(sheetNode, "Table") : nullptr;
    if (!table) return fail(error, "the file holds no worksheet table"), false;
    structSheet sheet;
    std::string reason;
    bool misplaced = false;
    if (!readTable(table, sheet, reason, EnumCellIndex::AllColumns, &misplaced)) {
        // Indexes that only fit when they count the columns merges from above leave free.
        structSheet free;
        std::string other;
        if (!misplaced || !readTable(table, free, other, EnumCellIndex::FreeColumns, nullptr))
            return fail(error, reason), false;
        sheet = std::move(free);
    }
    if (sheet.nRows < 1 || sheet.nCols < 1) return fail(error, "the worksheet is empty"), false;

    grid.SetCols(sheet.nCols);
    grid.SetRows(sheet.nRows);
    for (int r = 0; r < sheet.nRows; ++r)
        for (int c = 0; c < sheet.nCols; ++c) {
            auto it = sheet.cells.find({r, c});
            grid.SetText(r, c, it == sheet.cells.end() ? std::string() : it->second);
        }
    for (const auto& [c, column] : sheet.columns) {
        if (column.nWidth >= 0) grid.SetColWidth(c, column.nWidth);
        grid.SetColHidden(c, column.bHidden);
    }
    return true;
}

bool CGridSpreadsheet::Save(const CGridModel& grid, const std::string& path, std::string* error)
{
    std::string bytes;
    if (!Write(grid, bytes, error)) return false;
    return platform::g_fWriteFileAtomic(path, bytes, error);
}

bool CGridSpreadsheet::Load(CGridModel& grid, const std::string& path, std::string* error)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(path, bytes, error)) return false;
    return Read(grid, bytes, error);
}
