/*
 * Builds the keyword set from an XML text in upper case and looks words up in upper case too.
 */
#include "KeyWord.h"

#include "defs/XmlDocument.h"
#include "platform/TextCodec.h"

#include <vector>

bool CKeyWord::LoadXMLSettingsFromBuffer(std::string_view xml)
{
    defs::CXmlDocument document;
    if (!document.Parse(xml)) return false;
    std::vector<defs::XmlNode> nodes;
    // Picks elements without child elements, so text standing directly in a parent element gives
    // no keyword.
    if (!document.SelectNodes(nullptr, "//*[not(*)]", nodes)) return false;
    std::set<std::string> words;
    for (defs::XmlNode node : nodes) {
        std::string text = defs::CXmlDocument::NodeText(node);
        if (!text.empty()) words.insert(platform::g_fAsciiUpper(text));
    }
    m_words = std::move(words);
    return true;
}

bool CKeyWord::IsKeyWord(const std::string& word) const { return m_words.count(platform::g_fAsciiUpper(word)) != 0; }
