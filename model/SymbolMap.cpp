#include "model/SymbolMap.h"

#include "model/VarTable.h"
#include "platform/TextCodec.h"

namespace {

bool Usable(const CLVTItem& item) { return item.nCheckResult == 0 && !item.strName.empty() && !item.strAddress.empty(); }

} // namespace

CSymbolMap::CSymbolMap(const CGVTList* globals, const CLVTList* locals) : m_pGlobals(globals), m_pLocals(locals) {}

std::string CSymbolMap::ToAddress(const std::string& token) const
{
    if (m_pLocals && token.size() > 1 && token[0] == '#') {
        const std::string name = token.substr(1);
        for (const CLVTItem& item : m_pLocals->Items())
            if (Usable(item) && platform::g_fEqualsNoCase(item.strName, name)) return item.strAddress;
    }
    std::string address;
    if (m_pGlobals && m_pGlobals->FindAddressByName(token, address)) return address;
    return token;
}

std::string CSymbolMap::ToSymbol(const std::string& token) const
{
    if (m_pLocals)
        for (const CLVTItem& item : m_pLocals->Items())
            if (Usable(item) && platform::g_fEqualsNoCase(item.strAddress, token)) return "#" + item.strName;
    std::string name;
    if (m_pGlobals && m_pGlobals->FindNameByAddress(token, name)) return name;
    return token;
}
