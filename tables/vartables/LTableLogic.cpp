#include "tables/vartables/LTableLogic.h"

#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/Prompter.h"
#include "tables/grid/CmdGrid.h"
#include "tables/vartables/GTableView.h"
#include "tables/vartables/VarNameCheck.h"
#include "tables/vartables/VarTableEdits.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int k_nCols = 6;
constexpr int k_nCheck = 5;
// The variable types a subroutine's variable is chosen from.
constexpr const char* k_szVarTypes = "IN|IN_OUT|OUT|TEMP";

} // namespace

CLTableLogic::CLTableLogic() { m_nCheckCol = k_nCheck; }

void CLTableLogic::SetUp()
{
    m_grid.SetCols(k_nCols);
    m_grid.SetTitles(g_fLoadString(62197));
    m_grid.SetComboList(3, g_fLoadString(62196));
    m_grid.SetComboList(2, m_nProgramKind == 1 ? k_szVarTypes : "");
    const int widths[] = {1600, 1600, 1600, 1200, 2400};
    for (int col = 0; col < 5; ++col) m_grid.SetColWidth(col, widths[col]);
    m_grid.SetColWidth(k_nCheck, 0);
    m_grid.SetColHidden(k_nCheck, true);
    m_grid.SetMaxEditLength(1, 16);
    m_grid.SetMaxEditLength(4, 40);
    FillGrid();
}

unsigned CLTableLogic::GetClipFormat()
{
    static const unsigned format = g_fRegisterClipboardFormat("LVT Clip Format");
    return format;
}

void CLTableLogic::SetProgramKind(int kind)
{
    m_nProgramKind = kind;
    // Only a subroutine chooses among the variable types.
    m_grid.SetComboList(2, kind == 1 ? k_szVarTypes : "");
    if (!m_pList) return;
    if (kind == 0 || kind == 2 || kind == 3) m_pList->ReSetIOTypeToTEMP();
    for (int row = 1; row < m_grid.Rows() && row <= m_pList->GetCount(); ++row)
        m_grid.SetText(row, 2, m_pList->Items()[static_cast<size_t>(row - 1)].GetIOTypeStr());
}

void CLTableLogic::FillGrid()
{
    if (m_grid.Cols() != k_nCols) m_grid.SetCols(k_nCols);
    if (!m_pList) {
        m_grid.SetRows(1);
        return;
    }
    const bool recording = m_bRecording;
    m_bRecording = false;
    // A row to begin typing in; it is not an edit of the program.
    if (m_pList->GetCount() == 0) m_pList->AddElemToEnd(1);
    const int count = m_pList->GetCount();
    m_grid.SetRows(count + 1);
    for (int row = 1; row <= count; ++row) {
        const CLVTItem& item = m_pList->Items()[static_cast<size_t>(row - 1)];
        m_grid.SetText(row, 0, item.strAddress);
        m_grid.SetText(row, 1, item.strName);
        m_grid.SetText(row, 2, item.GetIOTypeStr());
        m_grid.SetText(row, 3, item.GetDataTypeStr());
        m_grid.SetText(row, k_nCheck, std::to_string(item.nCheckResult));
        m_grid.SetText(row, 4, item.strComment);
        ShowCheckResult(row, 1, item.nCheckResult);
        ShowCheckResult(row, 4, item.nCheckResult);
    }
    m_bRecording = recording;
}

void CLTableLogic::StoreGrid()
{
    if (!m_pList) return;
    for (int row = 1; row < m_grid.Rows() && row <= m_pList->GetCount(); ++row) {
        CLVTItem& item = m_pList->Items()[static_cast<size_t>(row - 1)];
        item.strAddress = m_grid.Text(row, 0);
        item.strName = m_grid.Text(row, 1);
        item.SetIOTypeStr(m_grid.Text(row, 2));
        item.SetDataTypeStr(m_grid.Text(row, 3));
        item.nCheckResult = rowBits(row);
        item.strComment = m_grid.Text(row, 4);
    }
}

int CLTableLogic::rowBits(int row) const { return std::atoi(m_grid.Text(row, k_nCheck).c_str()); }

void CLTableLogic::storeBits(int row, int bits)
{
    m_grid.SetText(row, k_nCheck, std::to_string(bits));
    if (m_pList && row >= 1 && row <= m_pList->GetCount()) m_pList->Items()[static_cast<size_t>(row - 1)].nCheckResult = bits;
}

void CLTableLogic::CheckCell(int row, int col)
{
    if (!m_pList || row < 1 || row > m_pList->GetCount() || row >= m_grid.Rows()) return;
    CLVTItem& item = m_pList->Items()[static_cast<size_t>(row - 1)];
    const std::string text = m_grid.Text(row, col);
    switch (col) {
    case 1: {
        const int bits = g_fCheckVarName(text, rowBits(row), m_fnIsKeyword);
        storeBits(row, bits);
        item.strName = text;
        ShowCheckResult(row, 1, bits);
        break;
    }
    case 2: item.SetIOTypeStr(text); break;
    case 3: item.SetDataTypeStr(text); break;
    case 4: {
        int bits = rowBits(row) & ~0x10;
        if (g_fVarTextBytes(text) > static_cast<size_t>(k_nVarCommentMaxBytes)) bits |= 0x10;
        storeBits(row, bits);
        item.strComment = text;
        ShowCheckResult(row, 4, bits);
        break;
    }
    default: break;
    }
}

void CLTableLogic::reassign(int row)
{
    if (!m_pList) return;
    const std::string message = m_fnReAssignAddress ? m_fnReAssignAddress(*m_pList, row)
                                                    : m_pList->ReAssignAddress(row);
    for (int r = 1; r < m_grid.Rows() && r <= m_pList->GetCount(); ++r)
        m_grid.SetText(r, 0, m_pList->Items()[static_cast<size_t>(r - 1)].strAddress);
    if (!message.empty()) Prompter().Message(message, platform::EnumPromptIcon::Warning);
}

void CLTableLogic::CheckAll(int row)
{
    if (!m_pList) return;
    m_pList->CheckNameUnique();
    for (int r = 1; r < m_grid.Rows() && r <= m_pList->GetCount(); ++r) {
        const CLVTItem& item = m_pList->Items()[static_cast<size_t>(r - 1)];
        m_grid.SetText(r, 1, item.strName);
        m_grid.SetText(r, k_nCheck, std::to_string(item.nCheckResult));
        ShowCheckResult(r, 1, item.nCheckResult);
    }
    reassign(row);
}

void CLTableLogic::ShowCheckResult(int row, int col, int bits)
{
    const int mask = col == 1 ? 0xF : col == 4 ? 0x10 : 0;
    if (mask == 0) return;
    g_fMarkVarCell(*this, row, col, (bits & mask) != 0);
}

void CLTableLogic::OnAfterEdit(int row, int col, const std::string& text)
{
    if (!CanEdit() || row < 1 || row >= m_grid.Rows()) return;
    if (col == 3) return OnDataTypeChosen(row, text);
    if (col == 2) return OnVarTypeChosen(row, text);
    if (!IsCellEditable(row, col)) return;
    m_grid.SetCurrent(row, col);
    m_grid.SetText(row, col, g_fTrimVarText(text));
    RecordCellEdit();
    CheckCell(row, col);
    if (col == 1) CheckAll(row);
}

void CLTableLogic::OnDataTypeChosen(int row, const std::string& text)
{
    if (!CanEdit() || row < 1 || row >= m_grid.Rows()) return;
    writeChoice(row, 3, text);
    reassign(row);
}

void CLTableLogic::writeChoice(int row, int col, const std::string& text)
{
    // The text the list replaced is what an undo brings back.
    m_grid.SetCurrent(row, col);
    m_strOldText = m_grid.Text(row, col);
    m_grid.SetText(row, col, text);
    RecordCellEdit();
    CheckCell(row, col);
}

void CLTableLogic::OnVarTypeChosen(int row, const std::string& text)
{
    if (!CanEdit() || m_nProgramKind != 1 || !m_pList || row < 1 || row >= m_grid.Rows() || row > m_pList->GetCount())
        return;
    CLVTItem probe;
    probe.SetIOTypeStr(text);
    if (probe.GetIOTypeStr() != text) return;  // not one of the four
    if (probe.nIOType != LVT_TEMP && !m_pList->CanMakeParameter(row - 1)) {
        ShowMessage(k_nMsgTooManyParameters);
        return;
    }
    writeChoice(row, 2, text);
    reassign(row);
}

std::vector<std::pair<int, std::string>> CLTableLogic::ContextMenuCommands() { return g_fVarTableContextMenu(); }

void CLTableLogic::fillTypes(int row)
{
    if (!m_pList || row < 1 || row > m_pList->GetCount()) return;
    const CLVTItem& item = m_pList->Items()[static_cast<size_t>(row - 1)];
    m_grid.SetText(row, 2, item.GetIOTypeStr());
    m_grid.SetText(row, 3, item.GetDataTypeStr());
    m_grid.SetText(row, k_nCheck, std::to_string(item.nCheckResult));
}

void CLTableLogic::InsertRow(int row)
{
    if (!m_pList || row < 1 || row > m_grid.Rows()) return;
    if (m_bRecording) AddCommand(CCmdGrid::KIND_ROWS_INSERTED, {row}, {});
    m_pList->AddElemAt(row - 1);
    m_grid.InsertRow(row);
    fillTypes(row);
}

void CLTableLogic::AppendRows(int count)
{
    if (!m_pList || count <= 0) return;
    const int before = m_grid.Rows();
    m_pList->AddElemToEnd(count);
    m_grid.SetRows(before + count);
    for (int row = before; row < before + count; ++row) fillTypes(row);
}

void CLTableLogic::DeleteRow(int row)
{
    if (!m_pList || row < 1 || row >= m_grid.Rows()) return;
    m_pList->RemoveAt(row - 1);
    m_grid.RemoveRow(row);
}

bool CLTableLogic::IsOwnCommand(int id)
{
    return id == k_nCmdInsertRow || id == k_nCmdDeleteRows || id == k_nCmdAddLines || id == k_nCmdSequenceFill
           || IsCaretCommand(id);
}

bool CLTableLogic::IsCaretCommand(int id)
{
    return (id >= k_nCmdCaretNextRow && id <= k_nCmdCaretRight) || (id >= k_nCmdCaretHome && id <= k_nCmdCaretEnd2);
}

void CLTableLogic::OnCaretCommand(int id)
{
    const int last = m_grid.Rows() - 1;
    if (last < 1) return;
    const int lastCol = k_nCheck - 1;  // the check column is hidden
    const int r = std::clamp(m_grid.Row(), 1, last), c = std::clamp(m_grid.Col(), 1, lastCol);
    switch (id) {
    case k_nCmdCaretNextRow:
        if (r == last) {
            if (CanEdit() && OnAddLine()) m_grid.SetCurrent(r + 1, c);
        } else {
            m_grid.SetCurrent(r + 1, c);
        }
        break;
    case k_nCmdCaretUp: m_grid.SetCurrent(std::max(r - 1, 1), c); break;
    case k_nCmdCaretLeft: m_grid.SetCurrent(r, std::max(c - 1, 1)); break;
    case k_nCmdCaretRight: m_grid.SetCurrent(r, std::min(c + 1, lastCol)); break;
    case k_nCmdCaretHome:
    case k_nCmdCaretHome2: m_grid.SetCurrent(r, 1); break;
    case k_nCmdCaretEnd:
    case k_nCmdCaretEnd2: m_grid.SetCurrent(r, lastCol); break;
    default: return;
    }
    m_grid.SetSelectionMode(GRID_SELECT_CELLS);
    m_strOldText = m_grid.Text(m_grid.Row(), m_grid.Col());
}

bool CLTableLogic::IsCommandEnabled(int id)
{
    switch (id) {
    case k_nCmdInsertRow:
    case k_nCmdDeleteRows:
    case k_nCmdAddLines: return CanEdit() && m_pList;
    case k_nCmdSequenceFill: return false;  // the pane has no sequence fill
    default: return IsCaretCommand(id) || CTableView::IsCommandEnabled(id);
    }
}

bool CLTableLogic::OnCommand(int id)
{
    switch (id) {
    case k_nCmdInsertRow: OnInsertRow(); return true;
    case k_nCmdDeleteRows: OnDeleteRows(); return true;
    case k_nCmdAddLines: OnAddLine(); return true;
    case k_nCmdSequenceFill: return true;
    default:
        if (IsCaretCommand(id)) return OnCaretCommand(id), true;
        return CTableView::OnCommand(id);
    }
}

void CLTableLogic::OnInsertRow()
{
    if (!CanEdit() || !m_pList) return;
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    const int r = bottom < 1 ? 1 : bottom;
    if (!m_pList->CanInsertLine(r - 1)) {
        ShowMessage(k_nMsgTooManyParameters);
        return;
    }
    const bool recording = m_bRecording;
    m_bRecording = true;
    InsertRow(r);
    m_bRecording = recording;
    reassign(r);
}

bool CLTableLogic::OnAddLine()
{
    if (!CanEdit() || !m_pList) return false;
    if (!m_pList->CanAddLine(1)) {
        ShowMessage(k_nMsgTooManyVariables);
        return false;
    }
    AppendRows(1);
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED, {m_grid.Rows() - 1}, {});
    return true;
}

void CLTableLogic::OnDeleteRows()
{
    if (!CanEdit() || !m_pList || m_grid.Rows() < 2) return;
    g_fDeleteVarRows(*this, 0, k_nCheck, [this](int row) { return m_pList->CanDelLine(row - 1); });
    ResetSelection();
}

void CLTableLogic::OnEditPaste()
{
    if (!m_pList || !CanEdit()) return;
    // Only the pane's own cells; the rows the paste needs must fit the list's limit.
    ClearClipList();
    std::string text;
    if (!ReadClipboard(GetClipFormat(), text) || m_clipList.empty()) return;
    int first = m_clipList.front().nRow, last = first;
    for (const auto& cell : m_clipList) last = std::max(last, cell.nRow);
    const int needed = m_grid.Row() + (last - first) - (m_grid.Rows() - 1);
    if (needed > 0 && !m_pList->CanAddLine(needed)) {
        ShowMessage(k_nMsgTooManyVariables);
        return;
    }
    PasteClipList();
}

bool CLTableLogic::OnKeyDown(int key)
{
    if (!CanEdit()) return false;
    const int r = m_grid.Row(), c = m_grid.Col();
    const bool last = r == m_grid.Rows() - 1;
    bool handled = false;
    if (key == k_nKeyDown && last && r >= 1) {
        if (OnAddLine()) m_grid.SetCurrent(r + 1, c);
        handled = true;
    } else if (key == k_nKeyReturn && r >= 1) {
        if (c == 4) {
            if (!last || OnAddLine()) m_grid.SetCurrent(r + 1, 1);
        } else {
            m_grid.SetCurrent(r, c == 1 ? 3 : c == 3 ? 4 : std::min(c + 1, 4));
        }
        handled = true;
    }
    if (handled) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
        m_strOldText = m_grid.Text(m_grid.Row(), m_grid.Col());
    }
    return handled;
}

void CLTableLogic::OnLeftButtonDown(int row, int col)
{
    if (!CanEdit() || (row == 0 && col == 0)) return;
    if (row == 0) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
        ResetSelection();
    } else if (col > 0) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
    } else {
        m_grid.SetSelectionMode(GRID_SELECT_ROWS);
        m_grid.Select(m_grid.Row() > 0 ? m_grid.Row() : row, 1, row, m_grid.Cols() - 1);
    }
}
