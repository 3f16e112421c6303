#include "compiler/VariableLookup.h"

#include "model/VarTable.h"
#include "platform/TextCodec.h"

void CVariableLookup::Clear()
{
    m_pList = nullptr;
    m_mapByName.clear();
    m_mapByAddress.clear();
}

void CVariableLookup::Index(const CGVTList* list)
{
    Clear();
    m_pList = list;
    if (!list)
        return;
    const std::vector<CGVTItem>& items = list->Items();
    m_mapByName.reserve(items.size());
    m_mapByAddress.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].strName.empty())
            m_mapByName.emplace(platform::g_fAsciiUpper(items[i].strName), i);
        if (!items[i].strAddress.empty())
            m_mapByAddress.emplace(platform::g_fAsciiUpper(items[i].strAddress), i);
    }
}

int CVariableLookup::FindAddressByName(const std::string& name, std::string& address) const
{
    if (!m_pList || m_mapByName.empty())
        return 0;
    auto found = m_mapByName.find(platform::g_fAsciiUpper(name));
    if (found == m_mapByName.end())
        return 0;
    address = m_pList->Items()[found->second].strAddress;
    return 1;
}

int CVariableLookup::FindNameByAddress(const std::string& address, std::string& name) const
{
    if (!m_pList || m_mapByAddress.empty())
        return 0;
    auto found = m_mapByAddress.find(platform::g_fAsciiUpper(address));
    if (found == m_mapByAddress.end())
        return 0;
    name = m_pList->Items()[found->second].strName;
    return 1;
}
