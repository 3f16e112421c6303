#include "ForceTable.h"

#include <vector>

void CForceTable::InitForceTable(const CSoftAddrMap& map)
{
    m_map.FreeAllElements();
    AddForceAddr(map);
}

void CForceTable::AddForceAddr(const CSoftAddrMap& map)
{
    for (const auto& [key, record] : map) {
        if (!record) continue;
        CSoftAddrMap single;
        single.AddElem(*record);
        RemoveForceAddr(single); // one entry per element, whatever type it was forced as
        m_map.AddElem(*record);
    }
}

void CForceTable::RemoveForceAddr(const CSoftAddrMap& map)
{
    for (const auto& [key, record] : map) {
        if (!record) continue;
        std::vector<std::string> gone;
        for (const auto& [mine, forced] : m_map)
            if (forced && forced->strName == record->strName) gone.push_back(mine);
        for (const auto& k : gone) m_map.RemoveKey(k);
    }
}

const structSoftAddr* CForceTable::findByName(const std::string& name) const
{
    for (const auto& [key, forced] : m_map)
        if (forced && forced->strName == name) return forced.get();
    return nullptr;
}

bool CForceTable::GetForcedResult(const structSoftAddr& record, std::string* value) const
{
    const structSoftAddr* forced = findByName(record.strName);
    if (!forced) return false;
    if (value) *value = forced->strValue;
    return true;
}

bool CForceTable::CanForce(const structSoftAddr& record) const
{
    if (findByName(record.strName)) return true;
    if (record.nType == softaddr::kBool) return GetForcedBitCount() < kMaxBits;
    return GetForcedDataCount() < kMaxWords;
}

int CForceTable::GetForcedBitCount() const
{
    int n = 0;
    for (const auto& [key, forced] : m_map)
        if (forced && forced->nType == softaddr::kBool) ++n;
    return n;
}

int CForceTable::GetForcedDataCount() const
{
    int n = 0;
    for (const auto& [key, forced] : m_map)
        if (forced && forced->nType != softaddr::kBool) ++n;
    return n;
}

void CForceTable::GetIncreaseCount(const CSoftAddrMap& map, int& bits, int& words) const
{
    bits = 0;
    words = 0;
    for (const auto& [key, record] : map) {
        if (!record || findByName(record->strName)) continue;
        (record->nType == softaddr::kBool ? bits : words) += 1;
    }
}
