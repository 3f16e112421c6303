#pragma once
// Reading the leaves of a definition element: a named child's text, or that
// text read as a number the way the C library's atol reads it. Each returns
// false, with the output untouched, when the child is missing.

#include "XmlDocument.h"

#include <string>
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

} // namespace defs
