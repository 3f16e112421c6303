#include "XPowerLexer.h"

#include "DefNodes.h"
#include "ModuleCode.h"

using defs::CXmlDocument;

namespace {

constexpr const char* k_szRoot = "//Modules";

} // namespace

void CXPowerLexer::ReleaseLexer()
{
    Close();
    delete this;
}

CLexerEx::XmlNode CXPowerLexer::Branch(const std::string& series, bool main)
{
    if (series.empty())
        return nullptr;
    XmlNode node = CXmlDocument::ChildElement(SelectSingleNode(nullptr, k_szRoot), series);
    return CXmlDocument::ChildElement(node, main ? "MainModule" : "ExtendModule");
}

int CXPowerLexer::GetSeriesList(std::vector<std::string>& series)
{
    XmlNode root = SelectSingleNode(nullptr, k_szRoot);
    if (!root)
        return 0;
    series = defs::g_fChildNames(root);
    return 1;
}

int CXPowerLexer::GetMainModuleList(const std::string& series, std::vector<std::string>& modules)
{
    XmlNode branch = Branch(series, true);
    if (!branch)
        return 0;
    modules = defs::g_fModuleCodes(branch);
    return 1;
}

int CXPowerLexer::GetExtendModuleList(const std::string& series, std::string& modules)
{
    XmlNode branch = Branch(series, false);
    if (!branch)
        return 0;
    std::string joined;
    for (const std::string& code : defs::g_fModuleCodes(branch))
        joined += code + "|";
    while (!joined.empty() && joined.back() == '|')
        joined.pop_back();
    modules = joined;
    return 1;
}

int CXPowerLexer::GetModulePower(bool main, const std::string& series, const std::string& module, int& gnd5V,
                                 int& gnd24V, int& com24V, int& power)
{
    if (module.empty())
        return 0;
    XmlNode node = CXmlDocument::ChildElement(Branch(series, main), defs::g_fModuleElementName(module));
    if (!node)
        return 0;
    if (main && !defs::g_fChildInt(node, "Power", power))
        return 0;
    return defs::g_fChildInt(node, "GND_5V", gnd5V) && defs::g_fChildInt(node, "GND_24V", gnd24V) &&
                   defs::g_fChildInt(node, "COM_24V", com24V)
               ? 1
               : 0;
}
