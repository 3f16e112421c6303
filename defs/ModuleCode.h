#pragma once
// Module codes in definition documents: an element is named "PRE_" + the
// module's type code, since an XML name cannot begin with a digit and type
// codes do.

#include "DefNodes.h"

#include <string>
#include <string_view>
#include <vector>

namespace defs {

constexpr std::string_view k_szModulePrefix = "PRE_";

// The code of an element name: its first four characters taken off.
inline std::string g_fModuleCodeOf(std::string_view elementName)
{
    return std::string(elementName.size() > k_szModulePrefix.size() ? elementName.substr(k_szModulePrefix.size())
                                                                      : std::string_view());
}

inline std::string g_fModuleElementName(std::string_view code)
{
    return std::string(k_szModulePrefix) + std::string(code);
}

// The codes of the modules under a MainModule or ExtendModule element.
inline std::vector<std::string> g_fModuleCodes(XmlNode section)
{
    std::vector<std::string> codes;
    for (const std::string& name : g_fChildNames(section))
        codes.push_back(g_fModuleCodeOf(name));
    return codes;
}

} // namespace defs
