#include "ForceTable.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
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

int CForceTable::GetForcedKind(const structSoftAddr& record, std::string* value) const
{
    if (GetForcedResult(record, value)) return 1;
    // K<digits><class><number>: 4 bits a digit, numbered on from the number.
    const std::string& name = record.strName;
    size_t at = 1;
    if (name.size() < 4 || (name[0] != 'K' && name[0] != 'k')) return 0;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
    const size_t classAt = at;
    while (at < name.size() && std::isalpha(static_cast<unsigned char>(name[at]))) ++at;
    const size_t numberAt = at;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
    if (classAt == 1 || numberAt == classAt || at == numberAt || at != name.size() || classAt - 1 > 2) return 0;
    const int bits = 4 * std::atoi(name.substr(1, classAt - 1).c_str());
    const std::string reg = name.substr(classAt, numberAt - classAt);
    const long first = std::strtol(name.c_str() + numberAt, nullptr, 10);
    int forced = 0;
    bool firstForced = false;
    uint32_t groupValue = 0;
    for (int i = 0; i < bits; ++i) {
        const structSoftAddr* bit = findByName(reg + std::to_string(first + i));
        if (!bit) continue;
        ++forced;
        if (i == 0) firstForced = true;
        if (bit->strValue == "ON") groupValue |= 1u << i;
    }
    if (forced == 0) return 0;
    if (forced == bits) {
        if (value) *value = std::to_string(groupValue);
        return 4;
    }
    return firstForced ? 2 : 3;
}
