#include "model/SymbolMap.h"

#include "model/VarTable.h"
#include "platform/TextCodec.h"

namespace {

// A name the pane marks (taken twice, say) is not shown for an address: read
// back, it would name the first variable of that name instead.
bool Shown(const CLVTItem& item) { return item.nCheckResult == 0 && !item.strName.empty() && !item.strAddress.empty(); }

} // namespace

CSymbolMap::CSymbolMap(const CGVTList* globals, const CLVTList* locals) : m_pGlobals(globals), m_pLocals(locals) {}

std::string CSymbolMap::ToAddress(const std::string& token) const
{
    // As the compiler reads a name: "#name" is the program's own; a bare name
    // is a global one, else the program's own of that name.
    std::string address;
    if (token.size() > 1 && token[0] == '#')
        return m_pLocals && m_pLocals->FindAddressByName(token.substr(1), address) && !address.empty() ? address : token;
    if (m_pGlobals && m_pGlobals->FindAddressByName(token, address) && !address.empty()) return address;
    if (m_pLocals && m_pLocals->FindAddressByName(token, address) && !address.empty()) return address;
    return token;
}

std::string CSymbolMap::ToSymbol(const std::string& token) const
{
    if (m_pLocals)
        for (const CLVTItem& item : m_pLocals->Items())
            if (Shown(item) && platform::g_fEqualsNoCase(item.strAddress, token)) return "#" + item.strName;
    std::string name;
    if (m_pGlobals && m_pGlobals->FindNameByAddress(token, name)) return name;
    return token;
}
