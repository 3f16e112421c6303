#include "tables/grid/GridSpreadsheet.h"

#include "defs/XmlDocument.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "tables/grid/GridModel.h"
#include "tables/grid/GridSheetReader.h"

#include <cstdio>

namespace {

constexpr const char* k_strNamespace = "urn:schemas-microsoft-com:office:spreadsheet";

void fail(std::string* error, const std::string& reason)
{
    if (error) *error = reason;
}

// A refusal as the user reads it: where the table stopped, then why.
std::string describe(const structSheetFault& fault)
{
    const std::string reason = g_fLoadFilledString(fault.nReason, {std::to_string(fault.nIndex)});
    if (fault.nRow >= 0) return g_fLoadFilledString(CGridSpreadsheet::k_nMsgAtRow, {std::to_string(fault.nRow + 1)}) + reason;
    if (fault.nColumn >= 0)
        return g_fLoadFilledString(CGridSpreadsheet::k_nMsgAtColumn, {std::to_string(fault.nColumn + 1)}) + reason;
    return reason;
}

// Why the bytes are no XML document: where the parser stopped and its own words.
std::string describe(const defs::CXmlDocument& doc)
{
    if (doc.LastFault() == defs::EnumXmlFault::Encoding) return g_fLoadString(CGridSpreadsheet::k_nMsgBadEncoding);
    if (doc.LastFaultLine() > 0 && doc.LastFaultColumn() > 0)
        return g_fLoadFilledString(CGridSpreadsheet::k_nMsgXmlFaultAt,
                                   {std::to_string(doc.LastFaultLine()), std::to_string(doc.LastFaultColumn()),
                                    doc.LastFaultDetail()});
    return g_fLoadFilledString(CGridSpreadsheet::k_nMsgXmlFault, {doc.LastError()});
}

// A reading loses when, in the rows the two readings place otherwise, it puts
// a text past the columns the sheet declares, or into a column of the taking
// table that cannot hold it. A text past the table's own columns decides
// nothing: it may be a column the user added beside the table.
bool isRefuted(const structSheetCells& sheet, const std::vector<int>& rows, const CGridSpreadsheet::CellFits& fits)
{
    for (int row : rows)
        for (auto it = sheet.cells.lower_bound({row, 0}); it != sheet.cells.end() && it->first.first == row; ++it) {
            const int col = it->first.second;
            if (it->second.empty()) continue;
            if (sheet.nDeclaredCols > 0 && col >= sheet.nDeclaredCols) return true;
            if (fits && !fits(row, col, it->second)) return true;
        }
    return false;
}

// The reading of the table to take: the format's counting, or the other where
// the format's cannot be or the taking table refutes it.
bool readTable(defs::XmlNode table, const CGridSpreadsheet::CellFits& fits, std::vector<int>* ambiguousRows,
               structSheetCells& chosen, std::string& reason)
{
    structSheetCells all, free;
    structSheetFault allFault, freeFault;
    const bool allRead = CGridSheetReader(EnumCellIndex::AllColumns).Read(table, all, allFault);
    // The other counting is tried where the two place cells apart, or where a
    // cell's index named a column taken before it (as only the other reads it).
    const bool tryFree =
        allRead ? all.bCountingMatters : allFault.nReason == CGridSpreadsheet::k_nMsgColumnTaken;
    const bool freeRead = tryFree && CGridSheetReader(EnumCellIndex::FreeColumns).Read(table, free, freeFault);
    if (!allRead && !freeRead) return reason = describe(allFault), false;
    if (!allRead || !freeRead) {
        chosen = std::move(allRead ? all : free);
        return true;
    }
    const std::vector<int> rows = all.RowsPlacedOtherwise(free);
    const bool allRefuted = isRefuted(all, rows, fits), freeRefuted = isRefuted(free, rows, fits);
    if (!rows.empty() && allRefuted == freeRefuted) {
        if (!ambiguousRows)
            return reason = g_fLoadFilledString(CGridSpreadsheet::k_nMsgRowsReadTwoWays, {CGridSpreadsheet::RowList(rows)}),
                   false;
        *ambiguousRows = rows;
    }
    chosen = std::move(freeRefuted || !allRefuted ? all : free);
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

bool CGridSpreadsheet::IsBinaryWorkbook(const std::string& bytes)
{
    // A compound document (the binary workbook) or a zip archive (the newer workbooks).
    static const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return bytes.compare(0, compound.size(), compound) == 0 || bytes.compare(0, 4, std::string("PK\x03\x04", 4)) == 0;
}

bool CGridSpreadsheet::Read(CGridModel& grid, const std::string& bytes, std::string* error, const CellFits& fits,
                            std::vector<int>* ambiguousRows)
{
    std::vector<int> ambiguous;
    if (IsBinaryWorkbook(bytes)) return fail(error, g_fLoadString(k_nMsgBinaryWorkbook)), false;
    defs::CXmlDocument doc;
    if (!doc.Parse(bytes)) return fail(error, describe(doc)), false;
    defs::XmlNode book = doc.Root();
    if (defs::CXmlDocument::NodeName(book) != "Workbook") return fail(error, g_fLoadString(k_nMsgNotAWorkbook)), false;
    defs::XmlNode sheetNode = defs::CXmlDocument::ChildElement(book, "Worksheet");
    defs::XmlNode table = sheetNode ? defs::CXmlDocument::ChildElement(sheetNode, "Table") : nullptr;
    if (!table) return fail(error, g_fLoadString(k_nMsgNoWorksheet)), false;
    structSheetCells sheet;
    std::string reason;
    if (!readTable(table, fits, ambiguousRows ? &ambiguous : nullptr, sheet, reason)) return fail(error, reason), false;
    if (sheet.nRows < 1 || sheet.nCols < 1) return fail(error, g_fLoadString(k_nMsgEmptySheet)), false;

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
    if (ambiguousRows) *ambiguousRows = std::move(ambiguous);
    return true;
}

std::string CGridSpreadsheet::RowList(const std::vector<int>& rows)
{
    constexpr size_t k_nShown = 10;
    const std::string separator = g_fLoadString(k_nMsgListSeparator);
    std::string list;
    for (size_t i = 0; i < rows.size() && i < k_nShown; ++i) list += (i ? separator : "") + std::to_string(rows[i] + 1);
    return rows.size() > k_nShown ? g_fLoadFilledString(k_nMsgListAndMore, {list}) : list;
}

bool CGridSpreadsheet::Save(const CGridModel& grid, const std::string& path, std::string* error)
{
    std::string bytes;
    if (!Write(grid, bytes, error)) return false;
    return platform::g_fWriteFileAtomic(path, bytes, error);
}

bool CGridSpreadsheet::Load(CGridModel& grid, const std::string& path, std::string* error, const CellFits& fits,
                            std::vector<int>* ambiguousRows)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(path, bytes)) return fail(error, g_fLoadString(k_nMsgUnreadable)), false;
    return Read(grid, bytes, error, fits, ambiguousRows);
}
