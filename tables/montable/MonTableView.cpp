#include "tables/montable/MonTableView.h"

#include "defs/HWLexer.h"
#include "model/ElemMonData.h"
#include "model/StringTable.h"
#include "model/SymbolNameParser.h"
#include "model/VarTable.h"
#include "tables/grid/ElementAddress.h"
#include "platform/Prompter.h"
#include "tables/grid/CmdGrid.h"
#include "tables/grid/GridClipboard.h"

#include <cstdlib>

namespace {

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

CMonTableView::CMonTableView() { m_nCheckCol = COL_ERROR; }

unsigned CMonTableView::GetClipFormat()
{
    static const unsigned format = g_fRegisterClipboardFormat("ElemMon Clip Format");
    return format;
}

void CMonTableView::SetUp()
{
    m_grid.SetCols(COL_COUNT);
    m_grid.SetTitles(g_fLoadString(62344));
    m_grid.SetComboList(COL_FORMAT, g_fLoadString(62351));
    const int widths[] = {800, 1500, 1500, 1500, 2000};
    for (int col = 0; col < 5; ++col) m_grid.SetColWidth(col, widths[col]);
    m_grid.SetColWidth(COL_ERROR, 0);
    m_grid.SetColHidden(COL_ERROR, true);
    FillGrid();
    SetMonitoringFlag(0);
    PrepareCurrentCell();
}

CElemMonItem* CMonTableView::item(int row) const { return m_pData ? m_pData->GetAt(row - 1) : nullptr; }

int CMonTableView::RowFlags(int row) const
{
    const int flags = std::atoi(m_grid.Text(row, COL_ERROR).c_str());
    return flags >= 1 && flags <= 3 ? flags : 0;
}

int CMonTableView::typeOfRow(int row) const { return CElemMonItem::TypeCode(m_grid.Text(row, COL_TYPE)); }

int CMonTableView::formatOfRow(int row) const { return CMonValueFormat::FormatIndex(m_grid.Text(row, COL_FORMAT)); }

std::string CMonTableView::symbolResolved(const std::string& element) const
{
    std::string address = trim(element), found;
    if (m_pGVT && !address.empty() && m_pGVT->FindAddressByName(address, found)) address = found;
    return address;
}

std::string CMonTableView::RowAddress(int row) const
{
    std::string address = symbolResolved(m_grid.Text(row, COL_ELEMENT));
    CElementAddress::NormalizeAddress(address, m_pHardware);
    return address;
}

bool CMonTableView::isReadOnlyElement(const std::string& address) const
{
    return m_pHardware && !address.empty() && m_pHardware->IsReadOnlyElem(address.c_str()) != 0;
}

std::string CMonTableView::DataTypeList(const std::string& element) const
{
    std::string address = element, found;
    if (m_pGVT && !address.empty() && m_pGVT->FindAddressByName(address, found)) address = found;
    return CMonValueFormat::TypeList(CMonValueFormat::DataTypeMask(address, m_pHardware, m_fnElemType));
}

// ---------------------------------------------------------------- rows

void CMonTableView::FillGrid()
{
    const int count = m_pData ? m_pData->GetCount() : 0;
    m_grid.SetRows(count + 1);
    if (count == 0) return;
    NumberRows(1);
    for (int row = 1; row <= count; ++row) {
        for (int col = 0; col < COL_COUNT; ++col) {
            structGridCellStyle style = m_grid.CellStyle(row, col);
            style.nAlign = structGridCellStyle::ALIGN_LEFT;
            m_grid.SetCellStyle(row, col, row, col, style);
        }
        fillRow(row);
    }
}

void CMonTableView::fillRow(int row)
{
    const CElemMonItem* it = item(row);
    if (!it) return;
    const int flags = it->GetErrorFlags();
    m_grid.SetText(row, COL_ERROR, std::to_string(flags));
    m_grid.SetText(row, COL_ELEMENT, it->GetElemName());
    m_grid.SetText(row, COL_NEW, it->GetNewValue());
    m_grid.SetText(row, COL_FORMAT, CMonValueFormat::FormatWord(it->GetDisplayType()));
    m_grid.SetText(row, COL_TYPE, it->GetDataTypeStr());
    Reformat(row, COL_NEW, it->GetDisplayType(), it->GetDataType());
    ShowCheckResult(row, COL_ELEMENT, flags);
    ShowCheckResult(row, COL_NEW, flags);
}

void CMonTableView::StoreGrid()
{
    for (int row = 1; row < m_grid.Rows(); ++row) {
        CElemMonItem* it = item(row);
        if (!it) continue;
        const int flags = RowFlags(row), type = typeOfRow(row);
        it->SetElement(m_grid.Text(row, COL_ELEMENT).empty() ? std::string() : RowAddress(row));
        it->SetDataType(type);
        it->SetDisplayType(formatOfRow(row));
        it->SetCurValue(m_grid.Text(row, COL_CURRENT));
        it->SetErrorFlags(flags);
        const std::string& value = m_grid.Text(row, COL_NEW);
        const bool asIs = flags != 0 || value.empty() || value == "ON" || value == "OFF";
        it->SetNewValue(asIs ? value : CMonValueFormat::ToDecimal(value, type));
    }
}

void CMonTableView::InsertRow(int row)
{
    if (!m_pData || row < 1 || row > m_grid.Rows()) return;
    if (m_bRecording) AddCommand(CCmdGrid::KIND_ROWS_INSERTED, {row}, {});
    m_pData->AddElemAt(row - 1);
    m_grid.InsertRow(row);
    fillRow(row);
    NumberRows(row);
}

void CMonTableView::AppendRows(int count)
{
    if (!m_pData || count <= 0) return;
    const int first = m_grid.Rows();
    m_pData->AddElemtoEnd(count);
    m_grid.SetRows(first + count);
    for (int row = first; row < first + count; ++row) fillRow(row);
    NumberRows(first);
}

void CMonTableView::DeleteRow(int row)
{
    if (!m_pData || row < 1 || row >= m_grid.Rows()) return;
    m_pData->RemoveAt(row - 1);
    m_grid.SetRowMarked(row, false);
    m_grid.RemoveRow(row);
}

void CMonTableView::SortByColumn(int col)
{
    if (col == COL_ELEMENT)
        SortSelectionByAddress(col);
    else
        SortSelectionByText(col);
}

// ---------------------------------------------------------------- checks

bool CMonTableView::IsCellEditable(int row, int col)
{
    if (col == COL_ELEMENT) return true;
    if (col != COL_NEW) return false;
    const std::string address = RowAddress(row);
    return !isReadOnlyElement(address) && CanForceOrWrite(address, 0);
}

void CMonTableView::CheckCell(int row, int col)
{
    if (row < 1) return;
    CElemMonItem* it = item(row);
    switch (col) {
    case COL_ELEMENT: CheckElement(row); break;
    case COL_TYPE:
        if (it) it->SetDataTypeStr(m_grid.Text(row, col));
        break;
    case COL_FORMAT:
        if (it) it->SetDisplayType(formatOfRow(row));
        break;
    case COL_CURRENT:
        if (it) it->SetCurValue(m_grid.Text(row, col));
        break;
    case COL_NEW: CheckNewValue(row); break;
    default: break;
    }
}

void CMonTableView::CheckElement(int row)
{
    std::string address = symbolResolved(m_grid.Text(row, COL_ELEMENT));
    int flags = RowFlags(row);
    std::string type = m_grid.Text(row, COL_TYPE), format = m_grid.Text(row, COL_FORMAT);
    if (!address.empty() && !CElementAddress::NormalizeAddress(address, m_pHardware)) {
        flags |= CElemMonItem::k_nErrElement;
    } else {
        flags &= ~CElemMonItem::k_nErrElement;
        const std::string types = CMonValueFormat::TypeList(CMonValueFormat::DataTypeMask(address, m_pHardware, m_fnElemType));
        if (!CMonValueFormat::IsWordInList(type, types)) type = CMonValueFormat::FirstWord(types);
        const std::string formats = CMonValueFormat::FormatList(type);
        if (!CMonValueFormat::IsWordInList(format, formats)) format = CMonValueFormat::FirstWord(formats);
    }
    if (CElemMonItem* it = item(row)) {
        it->SetElement(address);
        it->SetErrorFlags(flags);
        it->SetDataTypeStr(type);
        it->SetDisplayType(CMonValueFormat::FormatIndex(format));
    }
    m_grid.SetText(row, COL_TYPE, type);
    m_grid.SetText(row, COL_FORMAT, format);
    m_grid.SetText(row, COL_ERROR, std::to_string(flags));
    if (isReadOnlyElement(address) || !CanForceOrWrite(address, 0)) m_grid.SetText(row, COL_NEW, "");
    ShowCheckResult(row, COL_ELEMENT, flags);
}

void CMonTableView::CheckNewValue(int row)
{
    const std::string& text = m_grid.Text(row, COL_NEW);
    const int type = typeOfRow(row);
    // An empty new value is no error: there is simply nothing to write.
    const bool valid = text.empty() || CMonValueFormat::CheckNewValue(RowAddress(row), type, text, m_pHardware);
    int flags = RowFlags(row);
    flags = valid ? flags & ~CElemMonItem::k_nErrNewValue : flags | CElemMonItem::k_nErrNewValue;
    m_grid.SetText(row, COL_ERROR, std::to_string(flags));
    if (CElemMonItem* it = item(row)) {
        it->SetErrorFlags(flags);
        const bool asIs = !valid || text.empty() || text == "ON" || text == "OFF";
        it->SetNewValue(asIs ? text : CMonValueFormat::ToDecimal(text, type));
    }
    ShowCheckResult(row, COL_NEW, flags);
}

void CMonTableView::Reformat(int row, int col, int displayType, int type)
{
    if (col == COL_NEW && RowFlags(row) != 0) return;
    const std::string& text = m_grid.Text(row, col);
    if (text.empty() || text == "ON" || text == "OFF") return;
    m_grid.SetText(row, col, CMonValueFormat::Reformat(text, displayType, type));
}

void CMonTableView::OnCellChanged(int row, int col)
{
    CheckCell(row, col);
    const int type = typeOfRow(row), format = formatOfRow(row);
    switch (col) {
    case COL_ELEMENT:
        CheckNewValue(row);
        Reformat(row, COL_NEW, formatOfRow(row), typeOfRow(row));
        break;
    case COL_FORMAT:
        CheckNewValue(row);
        Reformat(row, COL_NEW, format, type);
        Reformat(row, COL_CURRENT, format, type);
        break;
    case COL_TYPE:
        CheckNewValue(row);
        Reformat(row, COL_NEW, format, type);
        if (m_grid.Text(row, COL_TYPE) == "BOOL") {
            m_grid.SetText(row, COL_FORMAT, CMonValueFormat::FormatWord(DISPLAY_BINARY));
            if (CElemMonItem* it = item(row)) it->SetDisplayType(DISPLAY_BINARY);
        }
        break;
    case COL_NEW: Reformat(row, COL_NEW, format, type); break;
    default: break;
    }
}

void CMonTableView::ShowCheckResult(int row, int col, int flags)
{
    if (col != COL_ELEMENT && col != COL_NEW) return;
    const bool bad = (flags & (col == COL_ELEMENT ? CElemMonItem::k_nErrElement : CElemMonItem::k_nErrNewValue)) != 0;
    structGridCellStyle style = m_grid.CellStyle(row, col);
    style.bUnderline = bad;
    style.bHasTextColor = bad;
    style.clrText = bad ? k_nColorBad : 0;
    m_grid.SetCellStyle(row, col, row, col, style);
}

// ---------------------------------------------------------------- entry

void CMonTableView::PrepareCurrentCell()
{
    const int row = m_grid.Row(), col = m_grid.Col();
    if (row < 1) return;
    m_strOldText = m_grid.Text(row, col);
    if (col == COL_TYPE) m_grid.SetComboList(COL_TYPE, DataTypeList(m_grid.Text(row, COL_ELEMENT)));
    if (col == COL_FORMAT) m_grid.SetComboList(COL_FORMAT, CMonValueFormat::FormatList(m_grid.Text(row, COL_TYPE)));
    if (col == COL_NEW) m_grid.SetComboList(COL_NEW, m_grid.Text(row, COL_TYPE) == "BOOL" ? "ON|OFF" : "");
}

void CMonTableView::OnAfterEdit(int row, int col, const std::string& text)
{
    if (row < 1 || row >= m_grid.Rows() || col < COL_ELEMENT || col > COL_NEW || col == COL_CURRENT) return;
    if (col == COL_NEW && !IsCellEditable(row, col)) return;
    m_grid.SetCurrent(row, col);
    m_grid.SetText(row, col, trim(text));
    RecordCellEdit();
    OnCellChanged(row, col);
    if (col == COL_ELEMENT)
        if (CElemMonItem* it = item(row)) {
            it->SetAddressingWay(m_pGVT, m_fnShowSymbol && m_fnShowSymbol());
            fillRow(row);
        }
    if (m_nMonitoring) markWatchListChanged();
    m_strOldText = m_grid.Text(row, col);
}

void CMonTableView::OnDropDownPick(int row, int col, const std::string& text)
{
    if (col != COL_TYPE && col != COL_FORMAT && col != COL_NEW) return;
    if (col == COL_NEW && m_grid.ComboList(COL_NEW).empty()) return;
    OnAfterEdit(row, col, text);
}

bool CMonTableView::OnDoubleClick(int row, int col)
{
    if (row < 1) return false;
    if (col == COL_NEW && !IsCellEditable(row, col)) {
        showText(k_nMsgMonCannotWriteOrForce, m_grid.Text(row, COL_ELEMENT));
        return false;
    }
    return col == COL_ELEMENT || col == COL_TYPE || col == COL_FORMAT || (col == COL_NEW);
}

bool CMonTableView::OnKeyDown(int key)
{
    const int row = m_grid.Row(), col = m_grid.Col();
    if (row < 1) return false;
    const bool last = row == m_grid.Rows() - 1;
    if (key == 0x28) {  // Down
        if (!last) return false;
        OnAppendRow();
        m_grid.SetCurrent(row + 1, col);
    } else if (key == 0x0D) {  // Enter
        if (col != COL_NEW) {
            m_grid.SetCurrent(row, col == COL_FORMAT || col == COL_CURRENT ? COL_NEW : col + 1);
        } else {
            if (last) OnAppendRow();
            m_grid.SetCurrent(row + 1, COL_ELEMENT);
        }
    } else {
        return false;
    }
    m_grid.SetSelectionMode(GRID_SELECT_CELLS);
    PrepareCurrentCell();
    return true;
}

void CMonTableView::showText(unsigned id, const std::string& text)
{
    std::string message = g_fLoadString(id);
    const size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, text);
    Prompter().Message(message, platform::EnumPromptIcon::Information);
}

void CMonTableView::markWatchListChanged()
{
    if (m_fnWatchListChanged) m_fnWatchListChanged();
}
