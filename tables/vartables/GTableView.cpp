#include "tables/vartables/GTableView.h"

#include "model/StringTable.h"
#include "model/VarTable.h"
#include "defs/HWLexer.h"
#include "platform/TextCodec.h"
#include "tables/grid/CmdGrid.h"
#include "tables/grid/ElementAddress.h"
#include "tables/vartables/VarNameCheck.h"
#include "tables/vartables/VarTableEdits.h"

#include <cstdlib>

namespace {

constexpr int k_nCols = 5;
constexpr int k_nCheck = 4;
constexpr int k_nBitsName = 0x1 | 0x2 | 0x4 | 0x8;
constexpr int k_nBitsAddress = 0x10 | 0x20;
constexpr int k_nBitsComment = 0x40;

} // namespace

CGTableView::CGTableView() { m_nCheckCol = k_nCheck; }

void CGTableView::SetUp()
{
    m_grid.SetCols(k_nCols);
    m_grid.SetTitles(g_fLoadString(62198));
    m_grid.SetColWidth(0, 800);
    m_grid.SetColWidth(1, 1800);
    m_grid.SetColWidth(2, 1800);
    m_grid.SetColWidth(k_nCheck, 0);
    m_grid.SetColHidden(k_nCheck, true);
    FillGrid();
    OnEnterCell();
}

unsigned CGTableView::GetClipFormat()
{
    static const unsigned format = g_fRegisterClipboardFormat("GVT Clip Format");
    return format;
}

// ---------------------------------------------------------------- filling and storing

void CGTableView::FillGrid()
{
    if (m_nTable == -1) return;
    if (m_grid.Cols() != k_nCols) m_grid.SetCols(k_nCols);
    if (!m_pList) {
        m_grid.SetRows(1);
        return;
    }
    const bool recording = m_bRecording;
    m_bRecording = false;
    const int count = m_pList->GetCountOfTable(m_nTable);
    m_grid.SetRows(count + 1);
    structGridCellStyle style;
    style.nAlign = structGridCellStyle::ALIGN_CENTER;
    if (count > 0) m_grid.SetCellStyle(1, 1, count, k_nCols - 1, style);
    NumberRows(1);
    for (int row = 1; row <= count; ++row) {
        const CGVTItem& item = *m_pList->GetTableItem(m_nTable, row - 1);
        m_grid.SetText(row, k_nCheck, std::to_string(item.nCheckResult));
        m_grid.SetText(row, 1, item.strName);
        m_grid.SetText(row, 2, item.strAddress);
        m_grid.SetText(row, 3, item.strComment);
        for (int col = 1; col <= 3; ++col) ShowCheckResult(row, col, item.nCheckResult);
    }
    m_bRecording = recording;
}

void CGTableView::StoreGrid()
{
    if (!m_pList) return;
    for (int row = 1; row < m_grid.Rows(); ++row) {
        CGVTItem* item = m_pList->GetTableItem(m_nTable, row - 1);
        if (!item) break;
        item->nCheckResult = rowBits(row);
        item->strName = m_grid.Text(row, 1);
        item->strAddress = m_grid.Text(row, 2);
        item->strComment = m_grid.Text(row, 3);
        item->nTableID = m_nTable;
    }
}

int CGTableView::rowBits(int row) const { return std::atoi(m_grid.Text(row, k_nCheck).c_str()); }

void CGTableView::storeBits(int row, int bits)
{
    m_grid.SetText(row, k_nCheck, std::to_string(bits));
    if (CGVTItem* item = m_pList ? m_pList->GetTableItem(m_nTable, row - 1) : nullptr) item->nCheckResult = bits;
}

// ---------------------------------------------------------------- checks

void CGTableView::CheckCell(int row, int col)
{
    if (row < 1 || row >= m_grid.Rows()) return;
    switch (col) {
    case 1: checkName(row); break;
    case 2: checkAddress(row); break;
    case 3: checkComment(row); break;
    default: break;
    }
}

void CGTableView::checkName(int row)
{
    const std::string text = m_grid.Text(row, 1);
    const int bits = g_fCheckVarName(text, rowBits(row), m_fnIsKeyword);
    storeBits(row, bits);
    if (CGVTItem* item = m_pList ? m_pList->GetTableItem(m_nTable, row - 1) : nullptr) item->strName = text;
    ShowCheckResult(row, 1, bits);
}

bool CGTableView::isValidAddress(std::string& text) const
{
    if (CElementAddress::IsLocalRegister(text)) return false;
    return text.empty() || CElementAddress::NormalizeAddress(text, m_pHardware);
}

void CGTableView::checkAddress(int row)
{
    std::string text = platform::g_fAsciiUpper(m_grid.Text(row, 2));
    int bits = rowBits(row) & ~0x20;
    if (!isValidAddress(text)) bits |= 0x20;
    m_grid.SetText(row, 2, text);
    storeBits(row, bits);
    if (CGVTItem* item = m_pList ? m_pList->GetTableItem(m_nTable, row - 1) : nullptr) item->strAddress = text;
    ShowCheckResult(row, 2, bits);
}

void CGTableView::checkComment(int row)
{
    const std::string text = m_grid.Text(row, 3);
    int bits = rowBits(row) & ~0x40;
    if (g_fVarTextBytes(text) > static_cast<size_t>(k_nVarCommentMaxBytes)) bits |= 0x40;
    storeBits(row, bits);
    if (CGVTItem* item = m_pList ? m_pList->GetTableItem(m_nTable, row - 1) : nullptr) item->strComment = text;
    ShowCheckResult(row, 3, bits);
}

void CGTableView::rewriteFromEntries(int col)
{
    if (!m_pList) return;
    for (int row = 1; row < m_grid.Rows(); ++row) {
        const CGVTItem* item = m_pList->GetTableItem(m_nTable, row - 1);
        if (!item) break;
        m_grid.SetText(row, col, col == 1 ? item->strName : item->strAddress);
        m_grid.SetText(row, k_nCheck, std::to_string(item->nCheckResult));
        ShowCheckResult(row, col, item->nCheckResult);
    }
}

void CGTableView::CheckAll(int)
{
    if (!m_pList) return;
    m_pList->CheckNameUnique();
    m_pList->CheckAddressUnique();
    rewriteFromEntries(1);
    rewriteFromEntries(2);
}

void CGTableView::ShowCheckResult(int row, int col, int bits)
{
    int mask = col == 1 ? k_nBitsName : col == 2 ? k_nBitsAddress : col == 3 ? k_nBitsComment : 0;
    if (mask == 0) return;
    g_fMarkVarCell(*this, row, col, (bits & mask) != 0);
}

void CGTableView::OnAfterEdit(int row, int col, const std::string& text)
{
    if (!CanEdit() || !IsCellEditable(row, col) || row < 1 || row >= m_grid.Rows()) return;
    m_grid.SetCurrent(row, col);
    m_grid.SetText(row, col, g_fTrimVarText(text));
    RecordCellEdit();
    CheckCell(row, col);
    if (!m_pList) return;
    if (col == 1) {
        m_pList->CheckNameUnique();
        rewriteFromEntries(1);
    } else if (col == 2) {
        m_pList->CheckAddressUnique();
        rewriteFromEntries(2);
    }
}

// ---------------------------------------------------------------- rows

void CGTableView::InsertRow(int row)
{
    if (!m_pList || row < 1 || row > m_grid.Rows()) return;
    if (m_bRecording) AddCommand(CCmdGrid::KIND_ROWS_INSERTED, {row}, {});
    m_pList->InsertEmptyElemAt(m_nTable, row - 1);
    m_grid.InsertRow(row);
    m_grid.SetText(row, k_nCheck, "0");
    NumberRows(row);
}

void CGTableView::AppendRows(int count)
{
    if (!m_pList || count <= 0) return;
    const int before = m_grid.Rows();
    m_pList->AddEmptyElemToEnd(m_nTable, count);
    m_grid.SetRows(before + count);
    for (int row = before; row < before + count; ++row) {
        m_grid.SetText(row, k_nCheck, "0");
        for (int col = 1; col <= 3; ++col) ShowCheckResult(row, col, 0);
    }
    NumberRows(before);
}

void CGTableView::DeleteRow(int row)
{
    if (!m_pList || row < 1 || row >= m_grid.Rows()) return;
    m_pList->RemoveAt(m_nTable, row - 1);
    m_grid.RemoveRow(row);
}

void CGTableView::SortByColumn(int col)
{
    if (col == 2)
        SortSelectionByAddress(col);
    else
        SortSelectionByText(col);
}

void CGTableView::appendRecorded()
{
    const int before = m_grid.Rows();
    AppendRows(1);
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED, {before}, {});
}

// ---------------------------------------------------------------- commands

bool CGTableView::IsCommandEnabled(int id)
{
    switch (id) {
    case k_nCmdInsertRow:
    case k_nCmdDeleteRows: return m_grid.Rows() > 1 && CanEdit();
    case k_nCmdAddLines:
    case k_nCmdImportTable: return CanEdit();
    case k_nCmdSequenceFill:
    case k_nCmdExportTable: return true;
    default: return CTableView::IsCommandEnabled(id);
    }
}

bool CGTableView::OnCommand(int id)
{
    switch (id) {
    case k_nCmdInsertRow: OnInsertRow(); return true;
    case k_nCmdDeleteRows: OnDeleteRows(); return true;
    case k_nCmdAddLines: OnAddLines(); return true;
    case k_nCmdSequenceFill: OnSequenceFill(); return true;
    case k_nCmdExportTable: OnSpreadsheetCommand(true); return true;
    case k_nCmdImportTable: OnSpreadsheetCommand(false); return true;
    default: return CTableView::OnCommand(id);
    }
}

void CGTableView::OnInsertRow()
{
    if (!CanEdit() || m_grid.Rows() < 2) return;
    InsertRowAtSelection();
}

void CGTableView::OnDeleteRows()
{
    if (!CanEdit() || !m_pList || m_grid.Rows() < 2) return;
    const int r1 = std::max(1, std::min(m_grid.Row(), m_grid.RowSel()));
    // The table never loses its last row: it is emptied instead.
    g_fDeleteVarRows(*this, 1, k_nCheck, [this](int) { return m_grid.Rows() > 2; });
    NumberRows(r1);
    ResetSelection();
}

void CGTableView::OnAddLines()
{
    if (!CanEdit() || !m_pList) return;
    int count = 10;
    if (!m_fnAskLineCount || !m_fnAskLineCount(count) || count < 1) return;
    const int before = m_grid.Rows();
    AppendRows(count);
    std::vector<int> rows;
    for (int row = before; row < m_grid.Rows(); ++row) rows.push_back(row);
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED, std::move(rows), {});
}

void CGTableView::OnEditPaste()
{
    std::string text;
    if (PasteFromClipboard(&text) != PASTE_PLAIN_TEXT || text.empty() || !CanEdit()) return;
    // The text may reach the comment column at most; every line is measured.
    PasteText(text, 3);
}

void CGTableView::OnSequenceFill()
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    if (top < 1 || left < 1 || bottom <= top) return;
    // A plain element address: register letters, then digits.
    const std::string start = platform::g_fAsciiUpper(m_grid.Text(top, left));
    size_t digitsAt = 0;
    while (digitsAt < start.size() && start[digitsAt] >= 'A' && start[digitsAt] <= 'Z') ++digitsAt;
    const std::string reg = start.substr(0, digitsAt), digits = start.substr(digitsAt);
    if (reg.empty() || digits.empty() || !CElementAddress::IsElementAddress(start)) return;
    if (digits.find_first_not_of("0123456789") != std::string::npos) return;
    const bool octal = reg == "X" || reg == "Y";
    long value = CElementAddress::ParseIndex(reg, digits);
    if (value < 0) return;
    CGridCellList cells;
    for (int row = top + 1; row <= bottom; ++row) {
        ++value;
        char number[32];
        std::snprintf(number, sizeof number, octal ? "%lo" : "%ld", value);
        std::string address = reg + number;
        if (!m_pHardware || m_pHardware->IsElemAddrValid(reg.c_str(), static_cast<unsigned>(value)) == 0) continue;
        const std::string old = m_grid.Text(row, left);
        m_grid.SetText(row, left, address);
        cells.push_back({left, row, address, old});
        OnCellChanged(row, left);
    }
    if (cells.empty()) return;
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED_AND_CELLS, {}, std::move(cells));
    CheckAll(-1);
}

// ---------------------------------------------------------------- keys and cells

void CGTableView::OnEnterCell()
{
    m_strOldText = m_grid.Text(m_grid.Row(), m_grid.Col());
    m_grid.SetMaxEditLength(1, 16);
    m_grid.SetMaxEditLength(2, 128);
    m_grid.SetMaxEditLength(3, 40);
}

bool CGTableView::OnKeyDown(int key)
{
    if (!CanEdit()) return false;
    const int r = m_grid.Row(), c = m_grid.Col();
    const bool last = r == m_grid.Rows() - 1;
    bool handled = false;
    if (key == k_nKeyDown && last && r >= 1) {
        appendRecorded();
        m_grid.SetCurrent(r + 1, c);
        handled = true;
    } else if (key == k_nKeyReturn && r >= 1) {
        if (c == 3) {
            if (last) appendRecorded();
            m_grid.SetCurrent(r + 1, 1);
        } else {
            m_grid.SetCurrent(r, std::min(c + 1, 3));
        }
        handled = true;
    }
    if (handled) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
        OnEnterCell();
    }
    return handled;
}

// ---------------------------------------------------------------- files and printing

bool CGTableView::SheetCellFits(int row, int col, const std::string& text)
{
    if (row < 1) return true;  // the title row is not imported
    switch (col) {
    case 0:
    case k_nCheck: return IsWholeNumberText(text);
    case 1: return g_fCheckVarName(text, 0, m_fnIsKeyword) == 0;
    case 2: {
        std::string address = platform::g_fAsciiUpper(text);
        return isValidAddress(address);
    }
    case 3: return g_fVarTextBytes(text) <= static_cast<size_t>(k_nVarCommentMaxBytes);
    default: return true;
    }
}

bool CGTableView::ImportFrom(const std::string& path)
{
    if (!CanEdit() || !m_pList) return false;
    CGridModel loaded;
    if (!LoadImportSheet(path, k_nMsgImportFailed, loaded)) return false;
    // Five columns; the check column hidden; the grid's own colours.
    const int rows = loaded.Rows();
    m_grid.SetRows(rows);
    for (int row = 1; row < rows; ++row)
        for (int col = 1; col < k_nCols; ++col)
            m_grid.SetText(row, col, col < loaded.Cols() ? loaded.Text(row, col) : std::string());
    m_grid.SetColWidth(k_nCheck, 0);
    m_grid.SetColHidden(k_nCheck, true);
    if (rows > 1) m_grid.SetCellStyle(1, 1, rows - 1, k_nCols - 1, structGridCellStyle{});
    // The table is rebuilt from the grid.
    m_pList->DeleteList(m_nTable);
    m_pList->AddEmptyElemToEnd(m_nTable, rows - 1);
    for (int row = 1; row < rows; ++row) {
        m_grid.SetText(row, k_nCheck, "0");
        checkAddress(row);
        checkComment(row);
        checkName(row);
    }
    CheckAll(-1);
    NumberRows(1);
    // The commands of both lists name rows as they were before the import.
    m_undo.DropCommands();
    MarkModified();
    OnTableModified();
    FillGrid();
    OnEnterCell();
    return true;
}

int CGTableView::PrintHeader(std::vector<std::string>* lines)
{
    if (lines) {
        lines->push_back(g_fLoadString(63104) + (m_fnProjectName ? m_fnProjectName() : std::string()));
        std::string name = m_nTable == 0 ? g_fLoadString(63459) : (m_pList ? m_pList->GetTableName(m_nTable) : "");
        lines->push_back(g_fLoadString(62190) + "：" + name);
        lines->push_back(" ");
    }
    return 3;
}

std::vector<std::pair<int, std::string>> CGTableView::ContextMenuCommands() { return g_fVarTableContextMenu(); }

bool CGTableView::IsOwnCommand(int id)
{
    switch (id) {
    case k_nCmdInsertRow: case k_nCmdDeleteRows: case k_nCmdAddLines: case k_nCmdSequenceFill:
    case k_nCmdExportTable: case k_nCmdImportTable: return true;
    default: return false;
    }
}
