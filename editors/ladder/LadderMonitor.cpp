// The ladder document while the PLC is monitored: the visible elements'
// addresses go to the watch buffer, their values and forced states come back
// for the drawing. Only elements edited since their last fill (or after a
// change of mode) are verified again.

#include "LadderDoc.h"

#include "docview/EditorHost.h"
#include "model/SymbolMap.h"
#include "model/DCenter.h"
#include "model/ForceTable.h"
#include "model/MonitElemBuffer.h"
#include "model/SymbolNameParser.h"
#include "model/VarTable.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

// The one data type a watched operand is read as: INT before WORD, DINT
// before DWORD, else the lowest type the instruction takes.
int watchType(unsigned mask)
{
    if (mask & softaddr::kBool) return softaddr::kBool;
    if (mask & softaddr::kInt) return softaddr::kInt;
    if (mask & softaddr::kWord) return softaddr::kWord;
    if (mask & softaddr::kDInt) return softaddr::kDInt;
    if (mask & softaddr::kDWord) return softaddr::kDWord;
    if (mask & softaddr::kReal) return softaddr::kReal;
    return 0;
}

// The cells of the visible area: first and last row, first and last column.
bool visibleCells(const structLDRect& area, int margin, int& r0, int& r1, int& c0, int& c1)
{
    const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
    if (area.IsEmpty() || W == 0 || H == 0) return false;
    const int left = std::max(area.left, margin) - margin, right = area.right - margin;
    if (right < 0) return false;
    r0 = std::max(area.top, 0) / H;
    r1 = std::max(area.bottom, 0) / H;
    c0 = left / W;
    c1 = std::min(right / W, static_cast<int>(CLDData::nMaxCol));
    return true;
}

} // namespace

std::vector<LDElemPtr> CLadderDoc::VisibleElements() const
{
    std::vector<LDElemPtr> out;
    int r0, r1, c0, c1;
    if (!m_pView || !visibleCells(m_pView->GetVisibleDocRect(), m_nLeftMargin, r0, r1, c0, c1)) return out;
    const auto& map = m_pData->GetElemMap();
    for (int row = r0; row <= r1; ++row) {
        int first = c0;
        // A wide element that begins left of the area takes part.
        if (LDElemPtr spanning = m_pData->GetElem(row, c0)) first = std::min(first, spanning->GetCol());
        auto it = map.lower_bound(CLDElement::MakeKey(row, first));
        const long end = CLDElement::MakeKey(row, c1);
        for (; it != map.end() && it->first <= end; ++it)
            if (it->second->GetType() != LD_BLOCK_COMMENT && !it->second->IsLine()) out.push_back(it->second);
    }
    return out;
}

std::vector<structSoftAddr> CLadderDoc::OperandRecords(const structCheckResult& result, const CLVTList* locals)
{
    std::vector<structSoftAddr> out;
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    const CSymbolMap symbols(dc ? dc->GetGVTList() : nullptr, locals);
    for (size_t i = 0; i < result.lstOperandText.size(); ++i) {
        // The name of the subroutine a CALL calls is no element.
        if (i == 0 && result.strName == "CALL") continue;
        structSoftAddr record;
        record.strName = result.lstOperandText[i];
        record.nType = watchType(i < result.lstDataType.size() ? result.lstDataType[i] : 0);
        const bool constant = i < result.arrConstFlag.size() && result.arrConstFlag[i] == 1;
        record.nParam1 = constant ? 1 : 0;
        if (!constant) {
            record.strName = symbols.ToAddress(record.strName);
            if (!record.strName.empty() && record.strName[0] == '#') continue; // a local the program does not have
        }
        if (!constant && (record.nType == 0 || !g_fIsElementAddress(record.strName))) continue;
        record.strName = platform::g_fAsciiUpper(record.strName);
        out.push_back(record);
    }
    return out;
}

void CLadderDoc::RecreateAddrList(CLDElement& elem, const structCheckResult& result) const
{
    elem.ClearAddrList();
    for (const structSoftAddr& r : OperandRecords(result, &m_pData->GetLVTList()))
        if (r.nParam1 == 0) elem.GetAddrList().push_back(CSoftAddrMap::MakeKey(r.nType, r.strName));
    elem.SetAddrListStale(false);
}

bool CLadderDoc::FillMonitorBuffer(CMonitElemBuffer* buffer)
{
    int r0, r1, c0, c1;
    if (!buffer || !m_bWatchListChanged || !m_pView ||
        !visibleCells(m_pView->GetVisibleDocRect(), m_nLeftMargin, r0, r1, c0, c1))
        return false;
    const std::vector<LDElemPtr> elems = VisibleElements();
    CSoftAddrMap shown;
    for (const LDElemPtr& e : elems) {
        if (e->IsAddrListStale()) {
            const std::string line = e->GetWholeInstruction();
            structCheckResult result;
            if (line.empty())
                e->SetAddrListStale(false);
            else if (VerifyLine(line, result) == LINE_OK)
                RecreateAddrList(*e, result);
            // A refused line keeps the element's earlier addresses.
        }
        for (const std::string& key : e->GetAddrList()) {
            if (key.size() < 2) continue;
            structSoftAddr record;
            record.nType = static_cast<unsigned char>(key[0]);
            record.strName = key.substr(1);
            shown.AddElem(record);
        }
    }
    PutWatchList(buffer, shown);
    return true;
}

bool CLadderDoc::ReadMonitorBuffer(CMonitElemBuffer* buffer)
{
    int r0, r1, c0, c1;
    if (!buffer || !m_pView || !visibleCells(m_pView->GetVisibleDocRect(), m_nLeftMargin, r0, r1, c0, c1))
        return false;
    CSoftAddrMap values;
    TakeWatchValues(buffer, values);
    m_values = std::move(values);
    m_forced.clear();
    IEditorHost* host = g_fEditorHost();
    if (const CForceTable* table = host ? host->ForceTable() : nullptr) {
        for (const auto& [key, record] : m_values) {
            if (!record) continue;
            structSoftAddr decimal = *record;
            if (!g_fChangeAddrBase(record->strName, true, decimal.strName)) continue;
            if (table->GetForcedResult(decimal)) m_forced.push_back(record->strName);
        }
    }
    return true;
}

const structSoftAddr* CLadderDoc::MonitorValue(int type, const std::string& name) const
{
    return m_values.Lookup(CSoftAddrMap::MakeKey(type, platform::g_fAsciiUpper(name)));
}

bool CLadderDoc::IsForcedValue(const std::string& name) const
{
    const std::string key = platform::g_fAsciiUpper(name);
    return std::find(m_forced.begin(), m_forced.end(), key) != m_forced.end();
}
