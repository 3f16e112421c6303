#include "model/SFCData.h"

#include "model/SymbolMap.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

void CSFCData::Clear()
{
    m_map.RemoveAll();
    m_nAddressWay = 0;
    m_LVTList.RemoveAll();
}

bool CSFCData::AddElem(CSFCElemBase* elem)
{
    SFCElemPtr handle(elem);
    if (!elem || elem->GetRow() < 0 || elem->GetCol() < 0 || elem->GetRow() >= CSFCElemBase::GetMaxRows() ||
        elem->GetCol() >= CSFCElemBase::GetMaxCols())
        return false;
    return m_map.AddOneElem(handle) == 0;
}

SFCElemPtr CSFCData::GetFirstBlockbyName(const std::string& name) const
{
    for (const auto& [key, e] : m_map.Elements())
        if (e->GetType() == SFC_LAD_BLOCK && platform::g_fEqualsNoCase(e->GetText(), name)) return e;
    return {};
}

long CSFCData::GetFirstUnuseID(int type, const CGVTList* globals, long highest) const
{
    if (type == SFC_LAD_BLOCK) {
        // One more number than there are blocks is always enough.
        const long blocks = m_map.GetCount() + 1;
        for (long n = 1; n <= blocks; ++n)
            if (!GetFirstBlockbyName("LAD" + std::to_string(n))) return n;
        return -1;
    }
    long first = 0, last = SFC_VAR::lMaxInitStep;
    if (type == SFC_STEP) {
        first = SFC_VAR::lMaxInitStep + 1;
        last = highest;
    } else if (type != SFC_INIT_STEP) {
        return -1;
    }
    for (long n = first; n <= last; ++n)
        if (m_map.CountRejectRepeatItems("S" + std::to_string(n), globals) == 0) return n;
    return -1;
}

void CSFCData::SetAddressingWay(int way, const CGVTList* globals)
{
    if (way != m_nAddressWay) {
        const CSymbolMap symbols(globals, &m_LVTList);
        for (const auto& [key, e] : m_map.Elements()) {
            if (e->IsStep() || e->IsJumpOrReset()) e->SetSoftAddr(symbols.Map(way, e->GetText()));
            // The inner ladders name the chart's own variables.
            if (e->GetLDData()) e->GetLDData()->SetAddressingWay(way, globals, &m_LVTList);
        }
    }
    m_nAddressWay = way;
}

void CSFCData::WriteBody(platform::CByteWriter& w) const
{
    w.PutI32(m_nAddressWay);
    w.PutU32(static_cast<uint32_t>(m_map.GetCount()));
    for (const auto& [key, e] : m_map.Elements()) e->Write(w);
    m_LVTList.Write(w);
}

bool CSFCData::ReadBody(platform::CByteReader& r, uint16_t, std::string& error)
{
    Clear();
    int way = r.GetI32();
    uint32_t count = 0;
    if (!r.ok() || (way != 0 && way != 1) || !GetItemCount(r, count, 18)) {
        error = "the chart's header is damaged";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int type = r.GetU8();
        CSFCElemBase* e = r.ok() ? CSFCElemBase::CreateElem(type) : nullptr;
        if (!e) {
            error = "SFC element " + std::to_string(i) + " has an unknown type";
            return false;
        }
        SFCElemPtr handle(e);
        if (!e->Read(r, error)) return false;
        if (m_map.AddOneElem(handle) != 0) {
            error = "two SFC elements share cell (" + std::to_string(e->GetRow()) + ", " +
                    std::to_string(e->GetCol()) + ")";
            return false;
        }
    }
    if (!m_LVTList.Read(r)) {
        error = "the chart's local variables are damaged";
        return false;
    }
    m_nAddressWay = way;
    return true;
}
