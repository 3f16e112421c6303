#include "XCLLexer.h"

#include "DefNodes.h"
#include "ThreadLanguage.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdint>

using defs::CXmlDocument;
using defs::XmlNode;

namespace {

constexpr const char* k_szFactories = "//MDI/FACTORY";
constexpr const char* k_szCaption = "caption";

std::vector<XmlNode> ChildrenNamed(XmlNode parent, const char* name)
{
    std::vector<XmlNode> children;
    for (XmlNode child : defs::g_fChildElements(parent)) {
        if (CXmlDocument::NodeName(child) == name)
            children.push_back(child);
    }
    return children;
}

bool TypeOf(XmlNode node, long long& type)
{
    std::string text;
    if (!CXmlDocument::Attribute(node, "type", text))
        return false;
    type = defs::g_fParseLeadingNumber(text);
    return true;
}

// The number a caller asks for, as the catalogue compares it.
long long Asked(int number)
{
    return static_cast<std::int16_t>(number);
}

bool IsCaption(XmlNode node)
{
    return platform::g_fEqualsNoCase(CXmlDocument::NodeName(node), k_szCaption);
}

void AppendOnce(std::vector<std::string>& list, const std::string& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Appends the non-empty captions of the nodes; false at one without a caption.
bool AppendCaptions(const std::vector<XmlNode>& nodes, std::vector<std::string>& captions)
{
    for (XmlNode node : nodes) {
        std::string caption;
        if (!defs::g_fChildText(node, k_szCaption, caption))
            return false;
        if (!caption.empty())
            captions.push_back(caption);
    }
    return true;
}

// The type of the first node whose caption matches; 1 with type unchanged when none does.
int TypeByCaption(const std::vector<XmlNode>& nodes, const std::string& caption, int& type)
{
    for (XmlNode node : nodes) {
        std::string text;
        if (!defs::g_fChildText(node, k_szCaption, text))
            return 0;
        if (!platform::g_fEqualsNoCase(text, caption))
            continue;
        long long value = 0;
        if (!TypeOf(node, value))
            return 0;
        type = static_cast<int>(value);
        return 1;
    }
    return 1;
}

int CaptionOf(XmlNode node, std::string& caption)
{
    return defs::g_fChildText(node, k_szCaption, caption) ? 1 : 0;
}

} // namespace

// A path the caller wrote: an expression that is no valid XPath fails.
bool CXCLLexer::SelectCallerPath(const char* path, std::vector<XmlNode>& nodes)
{
    if (!path || !*path || !HasContent())
        return false;
    return Document()->SelectNodes(nullptr, path, nodes);
}

std::vector<XmlNode> CXCLLexer::Factories()
{
    std::vector<XmlNode> nodes;
    SelectNodes(nullptr, k_szFactories, nodes);
    return nodes;
}

// The first of the nodes whose type is number; a node on the way without a type breaks the search.
CXCLLexer::EnumFind CXCLLexer::FindAmong(const std::vector<XmlNode>& nodes, int number, XmlNode& found)
{
    for (XmlNode node : nodes) {
        long long type = 0;
        if (!TypeOf(node, type))
            return EnumFind::Broken;
        if (type == Asked(number)) {
            found = node;
            return EnumFind::Found;
        }
    }
    return EnumFind::Missing;
}

CXCLLexer::EnumFind CXCLLexer::FindFactory(int factory, XmlNode& found)
{
    return FindAmong(Factories(), factory, found);
}

CXCLLexer::EnumFind CXCLLexer::FindProduct(int factory, int product, XmlNode& found)
{
    XmlNode maker = nullptr;
    EnumFind result = FindFactory(factory, maker);
    if (result != EnumFind::Found)
        return result;
    return FindAmong(ChildrenNamed(maker, "PRODUCT"), product, found);
}

CXCLLexer::EnumFind CXCLLexer::FindProtocol(int factory, int product, int protocol, XmlNode& found)
{
    XmlNode item = nullptr;
    EnumFind result = FindProduct(factory, product, item);
    if (result != EnumFind::Found)
        return result;
    return FindAmong(ChildrenNamed(item, "PROTOCOL"), protocol, found);
}

std::vector<XmlNode> CXCLLexer::AllProtocols()
{
    std::vector<XmlNode> protocols;
    for (XmlNode maker : Factories()) {
        for (XmlNode product : ChildrenNamed(maker, "PRODUCT")) {
            std::vector<XmlNode> own = ChildrenNamed(product, "PROTOCOL");
            protocols.insert(protocols.end(), own.begin(), own.end());
        }
    }
    return protocols;
}

int CXCLLexer::GetFactoryList(std::vector<std::string>& captions)
{
    if (!HasContent())
        return 0;
    return AppendCaptions(Factories(), captions) ? 1 : 0;
}

int CXCLLexer::GetProductList(int factory, std::vector<std::string>& captions)
{
    XmlNode maker = nullptr;
    if (FindFactory(factory, maker) != EnumFind::Found)
        return 0;
    return AppendCaptions(ChildrenNamed(maker, "PRODUCT"), captions) ? 1 : 0;
}

int CXCLLexer::GetProtocolList(int factory, int product, std::vector<std::string>& captions)
{
    XmlNode item = nullptr;
    if (FindProduct(factory, product, item) != EnumFind::Found)
        return 0;
    return AppendCaptions(ChildrenNamed(item, "PROTOCOL"), captions) ? 1 : 0;
}

int CXCLLexer::GetAllItemNames(std::vector<std::string>& names)
{
    if (!HasContent())
        return 0;
    for (XmlNode protocol : AllProtocols()) {
        for (XmlNode child : defs::g_fChildElements(protocol)) {
            std::string name = CXmlDocument::NodeName(child);
            if (!name.empty() && !IsCaption(child))
                AppendOnce(names, name);
        }
    }
    return 1;
}

int CXCLLexer::GetAllItemTexts(std::vector<std::string>& texts)
{
    if (!HasContent())
        return 0;
    for (XmlNode protocol : AllProtocols()) {
        for (XmlNode child : defs::g_fChildElements(protocol)) {
            if (!CXmlDocument::NodeName(child).empty() && !IsCaption(child))
                AppendOnce(texts, CXmlDocument::NodeText(child));
        }
    }
    return 1;
}

int CXCLLexer::GetFactoryType(const std::string& caption, int& type)
{
    if (!HasContent())
        return 0;
    return TypeByCaption(Factories(), caption, type);
}

int CXCLLexer::GetProductType(int factory, const std::string& caption, int& type)
{
    XmlNode maker = nullptr;
    if (FindFactory(factory, maker) != EnumFind::Found)
        return 0;
    return TypeByCaption(ChildrenNamed(maker, "PRODUCT"), caption, type);
}

int CXCLLexer::GetProtocolType(int factory, int product, const std::string& caption, int& type)
{
    XmlNode item = nullptr;
    if (FindProduct(factory, product, item) != EnumFind::Found)
        return 0;
    return TypeByCaption(ChildrenNamed(item, "PROTOCOL"), caption, type);
}

int CXCLLexer::GetFactoryCaption(int factory, std::string& caption)
{
    XmlNode maker = nullptr;
    if (FindFactory(factory, maker) != EnumFind::Found)
        return 0;
    return CaptionOf(maker, caption);
}

int CXCLLexer::GetProductCaption(int factory, int product, std::string& caption)
{
    XmlNode item = nullptr;
    if (FindProduct(factory, product, item) != EnumFind::Found)
        return 0;
    return CaptionOf(item, caption);
}

int CXCLLexer::GetProtocolCaption(int factory, int product, int protocol, std::string& caption)
{
    XmlNode node = nullptr;
    if (FindProtocol(factory, product, protocol, node) != EnumFind::Found)
        return 0;
    return CaptionOf(node, caption);
}

int CXCLLexer::GetLinkedText(int factory, int product, int protocol, const std::string& name, std::string& text)
{
    XmlNode node = nullptr;
    if (FindProtocol(factory, product, protocol, node) != EnumFind::Found)
        return 0;
    for (XmlNode child : defs::g_fChildElements(node)) {
        std::string childName = CXmlDocument::NodeName(child);
        if (!childName.empty() && platform::g_fEqualsNoCase(childName, name)) {
            text = CXmlDocument::NodeText(child);
            break;
        }
    }
    return 1;
}

int CXCLLexer::GetLinkedName(int factory, int product, int protocol, const std::string& text, std::string& name)
{
    XmlNode node = nullptr;
    if (FindProtocol(factory, product, protocol, node) != EnumFind::Found)
        return 0;
    for (XmlNode child : defs::g_fChildElements(node)) {
        std::string childName = CXmlDocument::NodeName(child);
        if (!childName.empty() && platform::g_fEqualsNoCase(CXmlDocument::NodeText(child), text)) {
            name = childName;
            break;
        }
    }
    return 1;
}

int CXCLLexer::GetTypeCaptionList(const char* path, std::vector<std::string>& types,
                                  std::vector<std::string>& captions)
{
    std::vector<XmlNode> nodes;
    if (!SelectCallerPath(path, nodes))
        return 0;
    for (XmlNode node : nodes) {
        std::string type;
        std::string caption;
        if (!CXmlDocument::Attribute(node, "type", type) || !defs::g_fChildText(node, k_szCaption, caption))
            return 0;
        if (!type.empty() && !caption.empty()) {
            types.push_back(type);
            captions.push_back(caption);
        }
    }
    return 1;
}

int CXCLLexer::GetItemList(const char* path, int type, std::vector<std::string>& items, int mode)
{
    std::vector<XmlNode> nodes;
    if (!SelectCallerPath(path, nodes))
        return 0;
    bool chinese = defs::g_fIsChineseLangID(defs::g_fGetThreadLangID());
    const char* open = chinese ? "\xEF\xBC\x88" : "(";    // full-width brackets in Chinese
    const char* close = chinese ? "\xEF\xBC\x89" : ")";
    long long asked = Asked(type);
    for (XmlNode node : nodes) {
        long long nodeType = 0;
        if (!TypeOf(node, nodeType))
            return 0;
        bool taken = nodeType == asked || (asked == 0 && nodeType != 1);
        if (!taken)
            continue;
        for (XmlNode child : defs::g_fChildElements(node)) {
            std::string name = CXmlDocument::NodeName(child);
            if (name == k_szCaption)
                continue;
            if (mode == 1 || mode == 2)
                items.push_back(name + open + CXmlDocument::NodeText(child) + close);
            else
                items.push_back(name);
        }
        if (asked != 0)
            break;
    }
    return 1;
}

void CXCLLexer::ReleaseLexer()
{
    Close();
    delete this;
}
