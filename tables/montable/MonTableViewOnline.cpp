// CMonTableView while the IDE monitors: the monitoring flag and the row
// numbers that show it, the watch list of the visible rows, the values and
// force markers read back, and the write, force and unforce commands.
#include "tables/montable/MonTableView.h"

#include "model/ElemMonData.h"
#include "model/ForceTable.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "model/StringTable.h"
#include "model/SymbolNameParser.h"
#include "model/VarTable.h"
#include "platform/Prompter.h"
#include "tables/montable/MonTableLink.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The address with X and Y numbered in decimal, as the PLC and the force table number them.
std::string decimalName(const std::string& address)
{
    std::string out;
    return g_fChangeAddrBase(address, true, out) ? out : address;
}

} // namespace

CForceTable* CMonTableView::forceTable() const { return m_pLink ? m_pLink->ForceTable() : nullptr; }

structSoftAddr CMonTableView::forceRecord(const std::string& address, int type) const
{
    structSoftAddr record;
    record.strName = decimalName(address);
    record.nType = type;
    return record;
}

// ---------------------------------------------------------------- monitoring flag

void CMonTableView::SetMonitoringFlag(int value)
{
    markWatchListChanged();
    m_nMonitoring = value ? 1 : 0;
    NumberRows(1);
}

void CMonTableView::NumberRows(int fromRow)
{
    for (int row = 0; row < m_grid.Rows(); ++row) {
        structGridCellStyle style = m_grid.CellStyle(row, COL_NUMBER);
        style.bHasBackColor = m_nMonitoring == 1;
        style.clrBack = m_nMonitoring == 1 && m_fnWatchColor ? m_fnWatchColor() : 0;
        m_grid.SetCellStyle(row, COL_NUMBER, row, COL_NUMBER, style);
    }
    char number[24];
    for (int row = std::max(fromRow, 1); row < m_grid.Rows(); ++row) {
        if (m_nMonitoring == 0) OnClearCell(row, COL_CURRENT, 0);
        std::snprintf(number, sizeof number, " %d ", row);
        m_grid.SetText(row, COL_NUMBER, number);
    }
}

void CMonTableView::OnActivate()
{
    const int frame = m_pLink && m_pLink->IsMonitoring() == 1 ? 1 : 0;
    if (m_nMonitoring == frame)
        markWatchListChanged();
    else
        SetMonitoringFlag(frame);
    m_bOnlineModify = m_pLink && m_pLink->IsOnlineModify();
    if (m_pData) m_pData->SetAddressingWay(m_pGVT, m_fnShowSymbol && m_fnShowSymbol());
    FillGrid();
    PrepareCurrentCell();
}

void CMonTableView::OnVisibleRowsChanged()
{
    if (m_nMonitoring == 1) markWatchListChanged();
}

void CMonTableView::OnClearCell(int row, int col, int kind)
{
    if (col != COL_CURRENT || kind < 0 || kind > 4) return;
    structGridCellStyle style = m_grid.CellStyle(row, col);
    if (style.nPicture == kind) return;
    style.nPicture = kind;
    m_grid.SetCellStyle(row, col, row, col, style);
}

int CMonTableView::ForceMarker(int row) const { return m_grid.CellStyle(row, COL_CURRENT).nPicture; }

// ---------------------------------------------------------------- watch list

bool CMonTableView::FillMonitorBuffer(CMonitElemBuffer* buffer, bool& changed)
{
    if (!buffer || !changed || m_grid.Rows() <= 1) return false;
    CSoftAddrMap shown;
    const int first = std::max(m_grid.TopRow(), 1), last = std::min(m_grid.BottomRow(), m_grid.Rows() - 1);
    for (int row = first; row <= last; ++row) {
        const CElemMonItem* it = item(row);
        if (!it || (it->GetErrorFlags() & CElemMonItem::k_nErrElement) || it->GetElemName().empty()) continue;
        it->PutIntoBuffer(shown, m_pGVT, 0, 1);
    }
    CSoftAddrMap decimal;
    if (!shown.OctToDec(decimal)) return false;
    buffer->SetState(0);
    // Only a list the buffer holds may be registered: a failed write sends nothing and tries again.
    if (!buffer->WriteMonitBuf(&decimal, 0)) return false;
    changed = false;
    return true;
}

bool CMonTableView::ReadMonitorBuffer(CMonitElemBuffer* buffer)
{
    if (!buffer) return false;
    CSoftAddrMap values;
    buffer->ReadMonitBuf(&values);
    ShowWatchValues(m_grid.TopRow(), m_grid.BottomRow(), values);
    return true;
}

void CMonTableView::ShowWatchValues(int first, int last, const CSoftAddrMap& values)
{
    CForceTable* table = forceTable();
    for (int row = std::max(first, 1); row <= std::min(last, m_grid.Rows() - 1); ++row) {
        CElemMonItem* it = item(row);
        if (!it) continue;
        const std::string address = it->GetAddress(m_pGVT);
        if ((it->GetErrorFlags() & CElemMonItem::k_nErrElement) || address.empty()) {
            OnClearCell(row, COL_CURRENT, 0);
            m_grid.SetText(row, COL_CURRENT, "");
            continue;
        }
        const structSoftAddr record = forceRecord(address, it->GetDataType());
        std::string forcedValue;
        const int kind = table ? table->GetForcedKind(record, &forcedValue) : 0;
        OnClearCell(row, COL_CURRENT, kind);
        std::string text;
        if (kind == 1 || kind == 4) {
            text = CMonValueFormat::Reformat(forcedValue, it->GetDisplayType(), it->GetDataType());
        } else {
            const structSoftAddr* entry = values.Lookup(CSoftAddrMap::KeyOf(record));
            if (!entry || !entry->nValid) continue;  // the last value stays
            text = CMonValueFormat::Reformat(entry->strValue, it->GetDisplayType(), entry->nType);
        }
        m_grid.SetText(row, COL_CURRENT, text);
        it->SetCurValue(text);
    }
}

// ---------------------------------------------------------------- write and force

void CMonTableView::commandRows(int& first, int& last) const
{
    first = std::min(m_grid.Row(), m_grid.RowSel());
    last = std::max(m_grid.Row(), m_grid.RowSel());
    first = std::max(first, 1);
    last = std::min(last, m_grid.Rows() - 1);
}

void CMonTableView::OnWrite(bool all)
{
    int first = 1, last = m_grid.Rows() - 1;
    if (!all) commandRows(first, last);
    if (first > last) return;
    for (int row = first; row <= last; ++row) {
        CheckElement(row);
        CheckNewValue(row);
    }
    if (preSendCheck(false, first, last)) send(false, first, last);
}

void CMonTableView::OnForce()
{
    int first = 1, last = 0;
    commandRows(first, last);
    if (first > last) return;
    for (int row = first; row <= last; ++row) {
        CheckElement(row);
        CheckNewValue(row);
    }
    if (preSendCheck(true, first, last)) send(true, first, last);
}

bool CMonTableView::preSendCheck(bool force, int first, int last)
{
    CForceTable* table = forceTable();
    int bits = table ? table->GetForcedBitCount() : 0, data = table ? table->GetForcedDataCount() : 0;
    const int freeBits = k_nMaxForcedBits - bits, freeData = k_nMaxForcedData - data;
    char text[256];
    const auto twoNumbers = [&](unsigned id, int a, int b) {
        std::snprintf(text, sizeof text, g_fLoadString(id).c_str(), a, b);
        Prompter().Message(text, platform::EnumPromptIcon::Information);
    };
    if (force) {
        for (int row = first; row <= last; ++row) {
            const CElemMonItem* it = item(row);
            if (!it || it->GetNewValue().empty()) continue;
            const std::string address = it->GetAddress(m_pGVT);
            if (address.empty()) continue;
            CSoftAddrMap one;
            one.AddElem(forceRecord(address, it->GetDataType()));
            int newBits = 1, newData = 1;
            if (table) table->GetIncreaseCount(one, newBits, newData);
            if (it->GetDataType() == softaddr::kBool) {
                bits += newBits;
                if (bits > k_nMaxForcedBits) return twoNumbers(k_nMsgMonTooManyBits, k_nMaxForcedBits, freeBits), false;
            } else {
                data += newData;
                if (data > k_nMaxForcedData) return twoNumbers(k_nMsgMonTooManyData, k_nMaxForcedData, freeData), false;
            }
        }
    }
    if (first != last) return true;
    const CElemMonItem* it = item(first);
    if (!it) return false;
    const int flags = it->GetErrorFlags();
    const std::string address = it->GetAddress(m_pGVT), value = m_grid.Text(first, COL_NEW);
    const std::string shown = m_grid.Text(first, COL_ELEMENT);
    if ((flags & CElemMonItem::k_nErrNewValue) && !value.empty()) return showText(k_nMsgMonBadNewValue, value), false;
    if ((flags & CElemMonItem::k_nErrElement) && !address.empty()) return showText(k_nMsgMonBadElement, shown), false;
    if (!address.empty()) {
        if (force) {
            if (!CanForceOrWrite(address, 1) || (table && !table->CanForce(forceRecord(address, it->GetDataType()))))
                return showText(k_nMsgMonNotForceable, shown), false;
        } else if (!CanForceOrWrite(address, 0)) {
            return showText(k_nMsgMonNotWritable, shown), false;
        }
    }
    if (value.empty()) return showText(k_nMsgMonBadNewValue, ""), false;
    if (address.empty()) return showText(k_nMsgMonBadElement, ""), false;
    return true;
}

void CMonTableView::send(bool force, int first, int last)
{
    auto elements = std::make_unique<CSoftAddrMap>();
    auto rejected = std::make_unique<CSoftAddrMap>();
    CForceTable* table = forceTable();
    CForceTable taken;  // what this command forces already
    for (int row = first; row <= last; ++row) {
        const CElemMonItem* it = item(row);
        if (!it) continue;
        const std::string address = it->GetAddress(m_pGVT);
        bool accepted = it->GetErrorFlags() == 0 && !address.empty() && !it->GetNewValue().empty();
        if (accepted && force) {
            const structSoftAddr record = forceRecord(address, it->GetDataType());
            accepted = CanForceOrWrite(address, 1) && (!table || table->CanForce(record)) && taken.CanForce(record);
            if (accepted) {
                CSoftAddrMap one;
                one.AddElem(record);
                taken.AddForceAddr(one);
            }
        } else if (accepted) {
            accepted = CanForceOrWrite(address, 0);
        }
        it->PutIntoBuffer(accepted ? *elements : *rejected, m_pGVT, 0, 0);
    }
    const int count = elements->GetCount();
    if (count == 0) return ShowMessage(force ? k_nMsgMonCannotForce : k_nMsgMonCannotWrite);
    if (count > k_nMaxBatch) return ShowMessage(k_nMsgMonTooManyElements);
    auto decimal = std::make_unique<CSoftAddrMap>();
    if (!elements->OctToDec(*decimal) || !m_pLink) return;
    if (force)
        m_pLink->Force(std::move(decimal), std::move(rejected));
    else
        m_pLink->WriteElemValue(std::move(decimal), std::move(rejected));
}

void CMonTableView::OnUnforce()
{
    int first = 1, last = 0;
    commandRows(first, last);
    CForceTable* table = forceTable();
    auto elements = std::make_unique<CSoftAddrMap>();
    auto rest = std::make_unique<CSoftAddrMap>();
    for (int row = first; row <= last; ++row) {
        const CElemMonItem* it = item(row);
        if (!it) continue;
        const std::string address = it->GetAddress(m_pGVT);
        const bool forced = !address.empty() && table && table->CanUnforce(forceRecord(address, it->GetDataType()));
        it->PutIntoBuffer(forced ? *elements : *rest, m_pGVT, 0, 0);
    }
    if (elements->IsEmpty()) return ShowMessage(k_nMsgMonCannotUnforce);
    auto decimal = std::make_unique<CSoftAddrMap>();
    if (!elements->OctToDec(*decimal) || !m_pLink) return;
    m_pLink->Unforce(std::move(decimal), std::move(rest));
}
