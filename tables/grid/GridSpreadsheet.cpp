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

// A positive index attribute ("ss:Index"), 0 when absent, -1 when malformed.
int indexAttribute(defs::XmlNode node)
{
    std::string text;
    if (!sheetAttribute(node, "Index", text)) return 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 1000000) return -1;
    return static_cast<int>(value);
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

bool readTable(defs::XmlNode table, structSheet& sheet, std::string& reason)
{
    int row = -1, col = -1;
    for (defs::XmlNode node : defs::CXmlDocument::ChildElements(table)) {
        std::string name = defs::CXmlDocument::NodeName(node);
        if (name == "Column") {
            int index = indexAttribute(node);
            if (index < 0 || (index > 0 && index - 1 <= col)) return reason = "a column index out of order", false;
            col = index > 0 ? index - 1 : col + 1;
            if (col >= CGridSpreadsheet::k_nMaxCols) return reason = "too many columns", false;
            structSheet::structColumn column;
            std::string text;
            if (sheetAttribute(node, "Width", text)) {
                double points = std::strtod(text.c_str(), nullptr);
                if (points >= 0 && points < 10000) column.nWidth = static_cast<int>(points * k_nTwipsPerPoint + 0.5);
            }
            column.bHidden = sheetAttribute(node, "Hidden", text) && text == "1";
            sheet.columns[col] = column;
            sheet.nCols = std::max(sheet.nCols, col + 1);
        } else if (name == "Row") {
            int index = indexAttribute(node);
            if (index < 0 || (index > 0 && index - 1 <= row)) return reason = "a row index out of order", false;
            row = index > 0 ? index - 1 : row + 1;
            if (row >= CGridSpreadsheet::k_nMaxRows) return reason = "too many rows", false;
            sheet.nRows = std::max(sheet.nRows, row + 1);
            int c = -1;
            for (defs::XmlNode cell : defs::CXmlDocument::ChildElements(node)) {
                if (defs::CXmlDocument::NodeName(cell) != "Cell") continue;
                int cellIndex = indexAttribute(cell);
                if (cellIndex < 0 || (cellIndex > 0 && cellIndex - 1 <= c))
                    return reason = "a cell index out of order", false;
                c = cellIndex > 0 ? cellIndex - 1 : c + 1;
                if (c >= CGridSpreadsheet::k_nMaxCols) return reason = "too many columns", false;
                sheet.nCols = std::max(sheet.nCols, c + 1);
                if (defs::XmlNode data = defs::CXmlDocument::ChildElement(cell, "Data"))
                    sheet.cells[{row, c}] = defs::CXmlDocument::NodeContent(data);
            }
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

bool CGridSpreadsheet::Read(CGridModel& grid, const std::string& bytes, std::string* error)
{
    defs::CXmlDocument doc;
    if (!doc.Parse(bytes)) return fail(error, "not a spreadsheet file: " + doc.LastError()), false;
    defs::XmlNode book = doc.Root();
    if (defs::CXmlDocument::NodeName(book) != "Workbook") return fail(error, "not a spreadsheet file"), false;
    defs::XmlNode sheetNode = defs::CXmlDocument::ChildElement(book, "Worksheet");
    defs::XmlNode table = sheetNode ? defs::CXmlDocument::ChildElement(sheetNode, "Table") : nullptr;
    if (!table) return fail(error, "the file holds no worksheet table"), false;
    structSheet sheet;
    std::string reason;
    if (!readTable(table, sheet, reason)) return fail(error, reason), false;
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
