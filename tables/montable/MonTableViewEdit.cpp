// CMonTableView's editing commands: insert, delete and append rows, paste
// (the table's own cells where they fit, spreadsheet text), copy fill and
// series fill, and the spreadsheet export and import.
#include "tables/montable/MonTableView.h"

#include "defs/HWLexer.h"
#include "model/ElemMonData.h"
#include "model/StringTable.h"
#include "model/SymbolNameParser.h"
#include "platform/TextCodec.h"
#include "tables/grid/CmdGrid.h"
#include "tables/grid/ElementAddress.h"
#include "tables/montable/MonTableLink.h"

#include <algorithm>
#include <cstdio>

bool CMonTableView::IsOwnCommand(int id)
{
    switch (id) {
    case k_nCmdMonInsertRow: case k_nCmdMonDeleteRows: case k_nCmdMonAppendRow: case k_nCmdMonCopyFill:
    case k_nCmdMonSeriesFill: case k_nCmdMonExport: case k_nCmdMonImport: case k_nCmdMonWriteSelected:
    case k_nCmdMonWriteAll: case k_nCmdMonForce: case k_nCmdMonUnforce: case k_nCmdMonUnforceAll:
    case k_nCmdMonReadForces: return true;
    default: return false;
    }
}

bool CMonTableView::IsCommandEnabled(int id)
{
    switch (id) {
    case k_nCmdMonInsertRow: case k_nCmdMonDeleteRows: case k_nCmdMonAppendRow: case k_nCmdMonExport:
    case k_nCmdMonImport: return true;
    case k_nCmdMonCopyFill: return CanCopyFill();
    case k_nCmdMonSeriesFill: return CanSeriesFill();
    case k_nCmdMonWriteSelected: case k_nCmdMonWriteAll: case k_nCmdMonForce: case k_nCmdMonUnforce:
    case k_nCmdMonUnforceAll: case k_nCmdMonReadForces: return m_nMonitoring == 1;
    default: return CTableView::IsCommandEnabled(id);
    }
}

bool CMonTableView::OnCommand(int id)
{
    if (IsOwnCommand(id) && !IsCommandEnabled(id)) return true;
    switch (id) {
    case k_nCmdMonInsertRow: OnInsertRow(); return true;
    case k_nCmdMonDeleteRows: OnDeleteRows(); return true;
    case k_nCmdMonAppendRow: OnAppendRow(); return true;
    case k_nCmdMonCopyFill: OnCopyFill(); return true;
    case k_nCmdMonSeriesFill: OnSeriesFill(); return true;
    case k_nCmdMonExport: OnSpreadsheetCommand(true); return true;
    case k_nCmdMonImport: OnSpreadsheetCommand(false); return true;
    case k_nCmdMonWriteSelected: OnWrite(false); return true;
    case k_nCmdMonWriteAll: OnWrite(true); return true;
    case k_nCmdMonForce: OnForce(); return true;
    case k_nCmdMonUnforce: OnUnforce(); return true;
    case k_nCmdMonUnforceAll:
        if (m_pLink) m_pLink->UnforceAll();
        return true;
    case k_nCmdMonReadForces:
        if (m_pLink) m_pLink->ShowForceTable();
        return true;
    default: return CTableView::OnCommand(id);
    }
}

std::vector<std::pair<int, std::string>> CMonTableView::ContextMenuCommands()
{
    return {
        {k_nCmdMonCopyFill, "复制填充"},          {k_nCmdMonSeriesFill, "序列填充"},    {0, ""},
        {k_nCmdEditCut, "剪切(&T)"},              {k_nCmdEditCopy, "复制(&C)"},         {k_nCmdEditPaste, "粘贴(&P)"},
        {0, ""},                                  {k_nCmdEditSelectAll, "全选(&A)"},     {k_nCmdEditClear, "删除(&D)"},
        {0, ""},                                  {k_nCmdMonInsertRow, "插入行(&I)"},    {k_nCmdMonDeleteRows, "删除行(&L)"},
        {k_nCmdMonAppendRow, "添加行(&N)"},       {0, ""},                               {k_nCmdMonWriteSelected, "写入选中元件(&W)"},
        {k_nCmdMonWriteAll, "写入所有元件(&B)"},  {0, ""},                               {k_nCmdMonForce, "强制(&F)"},
        {k_nCmdMonUnforce, "取消强制(&U)"},       {k_nCmdMonUnforceAll, "全部取消强制(&E)"},
        {k_nCmdMonReadForces, "读取所有强制(&G)"},
    };
}

// ---------------------------------------------------------------- rows

void CMonTableView::OnInsertRow() { InsertRowAtSelection(); }

void CMonTableView::OnDeleteRows()
{
    int first = 1, last = 0;
    commandRows(first, last);
    if (!m_pData || first > last) return;
    std::vector<int> rows;
    CGridCellList cells;
    for (int row = last; row >= first; --row) {
        if (m_grid.Rows() <= 2) {
            // The last element is emptied, never removed.
            std::vector<std::string> before;
            for (int col = 0; col < COL_COUNT; ++col) before.push_back(m_grid.Text(row, col));
            if (CElemMonItem* it = item(row)) it->ClearUp();
            FillGrid();
            m_grid.SetText(row, COL_CURRENT, "");
            OnClearCell(row, COL_CURRENT, 0);
            for (int col = 0; col < COL_COUNT; ++col)
                cells.push_back({col, row, m_grid.Text(row, col), before[static_cast<size_t>(col)]});
            break;
        }
        for (int col = 0; col < COL_COUNT; ++col) cells.push_back({col, row, m_grid.Text(row, col), m_grid.Text(row, col)});
        rows.insert(rows.begin(), row);
        DeleteRow(row);
    }
    AddCommand(CCmdGrid::KIND_ROWS_DELETED, std::move(rows), std::move(cells));
    NumberRows(first);
    ResetSelection();
}

void CMonTableView::OnAppendRow()
{
    AppendRows(1);
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED, {m_grid.Rows() - 1}, {});
}

// ---------------------------------------------------------------- paste

bool CMonTableView::CanPasteCell(int row, int col, const std::string& text)
{
    switch (col) {
    case COL_ELEMENT:
    case COL_NEW: return true;
    case COL_TYPE: return CMonValueFormat::IsWordInList(text, DataTypeList(m_grid.Text(row, COL_ELEMENT)));
    case COL_FORMAT: return CMonValueFormat::IsWordInList(text, CMonValueFormat::FormatList(m_grid.Text(row, COL_TYPE)));
    default: return false;
    }
}

void CMonTableView::OnEditPaste()
{
    std::string text;
    if (PasteFromClipboard(&text) != PASTE_PLAIN_TEXT || text.empty()) return;
    // Spreadsheet text up to the new-value column; every line is measured.
    PasteText(text, COL_NEW);
    m_bRecording = true;
}

// ---------------------------------------------------------------- fills

bool CMonTableView::CanCopyFill()
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    return top >= 1 && left == right && left >= 1 && left != COL_CURRENT && left != COL_ERROR && bottom > top
           && !m_grid.Text(top, left).empty();
}

void CMonTableView::OnCopyFill()
{
    if (!CanCopyFill()) return;
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    const std::string text = m_grid.Text(top, left);
    CGridCellList cells;
    for (int row = top + 1; row <= bottom; ++row) {
        if (!CanPasteCell(row, left, text)) continue;
        cells.push_back({left, row, text, m_grid.Text(row, left)});
        m_grid.SetText(row, left, text);
        OnCellChanged(row, left);
    }
    if (!cells.empty()) AddCommand(CCmdGrid::KIND_ROWS_APPENDED_AND_CELLS, {}, std::move(cells));
    if (m_nMonitoring) markWatchListChanged();
}

bool CMonTableView::CanSeriesFill()
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    std::string first = m_grid.Text(top, left);
    return top >= 1 && left == COL_ELEMENT && right == COL_ELEMENT && bottom > top
           && CElementAddress::NormalizeAddress(first, m_pHardware);
}

void CMonTableView::OnSeriesFill()
{
    if (!CanSeriesFill()) return;
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    const CSymbolNameParser parser(m_grid.Text(top, COL_ELEMENT));
    std::string prefix;
    if (parser.GetResult(prefix) != CSymbolNameParser::SYMBOL_ELEMENT) return;
    prefix = platform::g_fAsciiUpper(prefix);
    long number = CElementAddress::ParseIndex(prefix, parser.GetNumberText());
    if (number < 0) return;
    const bool octal = prefix == "X" || prefix == "Y";
    CGridCellList cells;
    for (int row = top + 1; row <= bottom; ++row) {
        ++number;
        if (!m_pHardware || !m_pHardware->IsElemAddrValid(prefix.c_str(), static_cast<unsigned>(number))) continue;
        char text[48];
        std::snprintf(text, sizeof text, octal ? "%s%lo" : "%s%ld", prefix.c_str(), number);
        const std::string element = platform::g_fAsciiUpper(text);
        cells.push_back({COL_ELEMENT, row, element, m_grid.Text(row, COL_ELEMENT)});
        m_grid.SetText(row, COL_ELEMENT, element);
        OnCellChanged(row, COL_ELEMENT);
    }
    if (!cells.empty()) AddCommand(CCmdGrid::KIND_ROWS_APPENDED_AND_CELLS, {}, std::move(cells));
    if (m_nMonitoring) markWatchListChanged();
}

// ---------------------------------------------------------------- spreadsheet files

bool CMonTableView::SheetCellFits(int row, int col, const std::string& text)
{
    if (row < 1) return true;  // the title row is not imported
    switch (col) {
    case COL_NUMBER: return IsWholeNumberText(text);
    case COL_ELEMENT: {
        std::string address = symbolResolved(text);
        return address.empty() || CElementAddress::NormalizeAddress(address, m_pHardware);
    }
    case COL_TYPE: return text.empty() || CMonValueFormat::IsWordInList(text, CMonValueFormat::TypeList(0x3F));
    case COL_FORMAT: return text.empty() || CMonValueFormat::IsWordInList(text, CMonValueFormat::FormatList("WORD"));
    case COL_ERROR: return IsWholeNumberText(text, 3);
    default: return true;  // the values, and columns beside the table
    }
}

bool CMonTableView::ImportFrom(const std::string& path)
{
    if (!m_pData) return false;
    CGridModel loaded;
    if (!LoadImportSheet(path, k_nMsgMonImportFailed, loaded)) return false;
    // Seven columns, 65535 rows at most; the grid's own colours; the error column hidden.
    const int rows = std::min(loaded.Rows(), k_nMaxImportRows + 1);
    m_pData->ReleaseAll();
    m_pData->AddElemtoEnd(rows - 1);
    m_grid.SetRows(rows);
    if (rows > 1) m_grid.SetCellStyle(1, 0, rows - 1, COL_COUNT - 1, structGridCellStyle{});
    m_grid.SetColWidth(COL_ERROR, 0);
    m_grid.SetColHidden(COL_ERROR, true);
    const bool symbols = m_fnShowSymbol && m_fnShowSymbol();
    for (int row = 1; row < rows; ++row) {
        for (int col = COL_ELEMENT; col < COL_COUNT; ++col)
            m_grid.SetText(row, col, col < loaded.Cols() && col != COL_CURRENT ? loaded.Text(row, col) : std::string());
        // The file's error column is judged again, not believed.
        m_grid.SetText(row, COL_ERROR, "0");
        CheckElement(row);
        CheckNewValue(row);
        if (CElemMonItem* it = item(row)) it->SetAddressingWay(m_pGVT, symbols);
        fillRow(row);
    }
    NumberRows(1);
    // The commands of both lists name rows as they were before the import.
    m_undo.DropCommands();
    MarkModified();
    OnTableModified();
    return true;
}
