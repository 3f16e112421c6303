#include "HardwareFacts.h"

namespace defs {

namespace {

constexpr const char* k_szSoftElement = "//HARDWAREDEF/SoftElement";
constexpr const char* k_szReadOnly = "//HARDWAREDEF/ReadOnlyElement";

} // namespace

CHardwareFacts::CHardwareFacts(CXmlDocument& document)
{
    if (XmlNode section = document.SelectSingleNode(nullptr, k_szSoftElement)) {
        for (XmlNode node : CXmlDocument::ChildElements(section)) {
            structAreaFacts area;
            area.start = g_fChildNumber(node, "StartAddr");
            area.end = g_fChildNumber(node, "EndAddr");
            area.numberSystem = g_fChildNumber(node, "NumberSystem");
            // The first of a name answers for it, as a look-up in the document would.
            m_mapAreas.emplace(CXmlDocument::NodeName(node), area);
        }
    }
    if (XmlNode section = document.SelectSingleNode(nullptr, k_szReadOnly)) {
        for (XmlNode node : CXmlDocument::ChildElements(section))
            m_setReadOnly.insert(CXmlDocument::NodeName(node));
    }
}

const structAreaFacts* CHardwareFacts::FindArea(std::string_view name) const
{
    auto found = m_mapAreas.find(name);
    return found == m_mapAreas.end() ? nullptr : &found->second;
}

bool CHardwareFacts::IsReadOnly(std::string_view name) const
{
    return m_setReadOnly.find(name) != m_setReadOnly.end();
}

} // namespace defs
