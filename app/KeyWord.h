#pragma once
// CKeyWord: the keyword table of the text editors (instruction names and
// reserved words), loaded from an XML setting: every element's text that is
// not empty is one keyword ("<KeyWords><Key>LD</Key>...</KeyWords>").

#include <set>
#include <string>
#include <string_view>

class CKeyWord {
public:
    // False when the text is no well-formed XML (the table is then unchanged).
    bool LoadXMLSettingsFromBuffer(std::string_view xml);
    // ASCII case ignored.
    bool IsKeyWord(const std::string& word) const;
    size_t GetCount() const { return m_words.size(); }

private:
    std::set<std::string> m_words;
};
