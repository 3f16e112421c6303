/*
 * Reads the element areas and the read-only registers of a definition document in the constructor
 * and then answers look-ups from hash tables without touching the document again. The tables do
 * not change after construction, so a pointer from FindArea holds for as long as the object lives.
 */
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
        for (XmlNode node : CXmlDocument::ChildElements(section)) {
            std::string name = CXmlDocument::NodeName(node);
            size_t letters = 0;
            // Takes the leading ASCII letters: for "SM0" the scan stops at index 2 and "SM" is
            // stored. A name without digits is stored whole.
            while (letters < name.size() && ((name[letters] >= 'A' && name[letters] <= 'Z') ||
                                             (name[letters] >= 'a' && name[letters] <= 'z')))
                ++letters;
            m_setReadOnlyLetters.insert(name.substr(0, letters));
            // The move must come last, because the prefix is cut from name above.
            m_setReadOnly.insert(std::move(name));
        }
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

bool CHardwareFacts::MayBeReadOnly(std::string_view letters) const
{
    // A quick first test only: with just "SM0" listed, "SM" gives true here while
    // IsReadOnly("SM1") is still false.
    return m_setReadOnlyLetters.find(letters) != m_setReadOnlyLetters.end();
}

} // namespace defs
