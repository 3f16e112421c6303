#pragma once
// Workbooks in the XML spreadsheet format as the spreadsheet program that
// counts cell indexes over the free columns writes them: the declaration and
// the processing instruction on their own lines, then the whole workbook on
// one line (settings, styles, one worksheet with its columns and rows). A
// cell it leaves out (empty, or covered by a merge from above) is skipped;
// the next cell after an empty one carries an index counted over the
// columns no merge from above covers.

#include <initializer_list>
#include <string>

// One cell: its text, the index it carries (0: none) and the rows it merges down.
inline std::string g_fWrittenCell(const std::string& text, int index = 0, int mergeDown = 0)
{
    std::string cell = "<Cell";
    if (index > 0) cell += " ss:Index=\"" + std::to_string(index) + "\"";
    if (mergeDown > 0) cell += " ss:MergeDown=\"" + std::to_string(mergeDown) + "\"";
    return cell + "><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}

inline std::string g_fWrittenRow(std::initializer_list<std::string> cells)
{
    std::string row = "<Row ss:AutoFitHeight=\"0\" ss:Height=\"12.81\">";
    for (const std::string& cell : cells)
        row += cell.rfind("<Cell", 0) == 0 ? cell : g_fWrittenCell(cell);
    return row + "</Row>";
}

// The workbook of a sheet of `columns` columns with the rows.
inline std::string g_fWrittenWorkbook(int columns, const std::string& rows)
{
    std::string book =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:c=\"urn:schemas-microsoft-com:office:component:spreadsheet\" xmlns:html=\"http://www.w3.org/TR/REC-html40\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:x2=\"http://schemas.microsoft.com/office/excel/2003/xml\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<OfficeDocumentSettings xmlns=\"urn:schemas-microsoft-com:office:office\"><Colors/></OfficeDocumentSettings>"
        "<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\"><WindowHeight>9000</WindowHeight>"
        "<WindowWidth>13860</WindowWidth><WindowTopX>240</WindowTopX><WindowTopY>75</WindowTopY>"
        "<ProtectStructure>False</ProtectStructure><ProtectWindows>False</ProtectWindows></ExcelWorkbook>"
        "<Styles><Style ss:ID=\"Default\" ss:Name=\"Default\"/></Styles><ss:Worksheet ss:Name=\"Sheet1\"><Table>";
    for (int c = 0; c < columns; ++c) book += "<Column ss:Width=\"64.01\"/>";
    return book + rows + "</Table><x:WorksheetOptions/></ss:Worksheet></Workbook>";
}
