#pragma once
// Reading the leaves of a definition element: a named child's text, or that
// text read as a number the way the C library's atol reads it. Each returns
// false, with the output untouched, when the child is missing.

#include "XmlDocument.h"

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace defs {

inline std::vector<XmlNode> g_fChildElements(XmlNode parent)
{
    return CXmlDocument::ChildElements(parent);
}

// The names of parent's child elements, in document order.
inline std::vector<std::string> g_fChildNames(XmlNode parent)
{
    std::vector<std::string> names;
    for (XmlNode child : CXmlDocument::ChildElements(parent))
        names.push_back(CXmlDocument::NodeName(child));
    return names;
}

inline bool g_fChildText(XmlNode parent, const char* name, std::string& text)
{
    XmlNode child = CXmlDocument::ChildElement(parent, name);
    if (!child)
        return false;
    text = CXmlDocument::NodeText(child);
    return true;
}

inline bool g_fChildInt(XmlNode parent, const char* name, int& value)
{
    std::string text;
    if (!g_fChildText(parent, name, text))
        return false;
    value = g_fParseLeadingInt(text);
    return true;
}

// A number a definition gives as the text of a child element (or an
// attribute), read by atol's rules and kept as a long long: the readers cut
// it to unsigned or clamp it to int as their queries always did. Absent where
// the definition does not give it.
struct structDefNumber {
    long long nValue = 0;
    bool bPresent = false;

    unsigned Unsigned() const { return static_cast<unsigned>(nValue); }
    int Int() const
    {
        if (nValue > INT_MAX)
            return INT_MAX;
        if (nValue < INT_MIN)
            return INT_MIN;
        return static_cast<int>(nValue);
    }
};

// The ASCII upper-case form of a name a query was given, for looking it up
// without making a string: names up to 31 bytes stay in the object.
class CUpperName {
public:
    explicit CUpperName(std::string_view name)
    {
        char* out = m_szShort;
        if (name.size() >= sizeof m_szShort) {
            m_strLong.assign(name);
            out = m_strLong.data();
        } else {
            name.copy(m_szShort, name.size());
        }
        for (size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        m_view = std::string_view(out, name.size());
    }
    CUpperName(const CUpperName&) = delete;
    CUpperName& operator=(const CUpperName&) = delete;

    std::string_view View() const { return m_view; }

private:
    char m_szShort[32];
    std::string m_strLong;
    std::string_view m_view;
};

// Hashing of names that finds std::string keys by a std::string_view.
struct structNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

inline structDefNumber g_fChildNumber(XmlNode parent, std::string_view name)
{
    XmlNode child = CXmlDocument::ChildElement(parent, name);
    if (!child)
        return {};
    return {g_fParseLeadingNumber(CXmlDocument::NodeText(child)), true};
}

} // namespace defs
