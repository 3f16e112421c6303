/*
 * Keeps one XML document behind a reader and answers path queries on it, remembering what was
 * selected from the top. CreateDocument has to come first: Load and LoadXML parse into the
 * document it made, and after a failed read or parse, or after Close, it must be called again.
 * Operations that replace or edit the tree start with Forget, because remembered nodes belong to
 * the tree as it was. The queries by id and by path end in SelectNodes and SelectSingleNode, which
 * use selectFromTop when no context node is given and ask the document directly otherwise.
 */
#include "LexerEx.h"

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

using defs::CXmlDocument;
using defs::g_fParseLeadingInt;
using defs::g_fParseLeadingNumber;

CLexerEx::CLexerEx() = default;

CLexerEx::~CLexerEx() = default;

int CLexerEx::CreateDocument()
{
    Forget();
    auto document = std::make_unique<CXmlDocument>();
    // The new document replaces the old one only once it is open, so a failure here leaves the
    // reader with the document it had.
    if (!document->CreateEmpty()) {
        m_strError = document->LastError();
        return 0;
    }
    m_pDocument = std::move(document);
    m_strError.clear();
    return 1;
}

int CLexerEx::Load(const char* path)
{
    Forget();
    // Without a document from CreateDocument there is nothing to parse into, so a second Load
    // after a failed one also returns 0 until CreateDocument has run again.
    if (!path || !*path || !m_pDocument)
        return 0;
    std::string bytes;
    std::string why;
    m_nFaultLine = 0;
    if (!platform::g_fReadWholeFile(platform::g_fToPosixPath(path), bytes, &why)) {
        m_strError = why.empty() ? std::string("cannot read ") + path : why;
        m_nFault = defs::EnumXmlFault::Unreadable;
        m_pDocument.reset();
        return 0;
    }
    if (!m_pDocument->Parse(bytes)) {
        m_strError = std::string(path) + ": " + m_pDocument->LastError();
        m_nFault = m_pDocument->LastFault();
        m_nFaultLine = m_pDocument->LastFaultLine();
        m_pDocument.reset();
        return 0;
    }
    m_strError.clear();
    m_nFault = defs::EnumXmlFault::None;
    return 1;
}

int CLexerEx::LoadXML(const char* text)
{
    if (!text)
        return 0;
    // The explicit string_view picks the other overload; passing text itself would call this
    // function again without end. The null test comes first because a string_view cannot be built
    // from a null pointer.
    return LoadXML(std::string_view(text));
}

int CLexerEx::LoadXML(std::string_view text)
{
    Forget();
    if (!m_pDocument)
        return 0;
    if (!m_pDocument->Parse(text)) {
        m_strError = m_pDocument->LastError();
        m_pDocument.reset();
        return 0;
    }
    m_strError.clear();
    return 1;
}

int CLexerEx::Save(const char* path)
{
    Forget();
    if (!path || !*path || !HasDocument())
        return 0;
    XmlNode root = m_pDocument->Root();
    if (!root)
        return 0;
    // Children made by AppendElement follow a line break and a tab, so this last break puts the
    // root's closing tag on its own line. It stays in the tree: saving twice leaves two breaks.
    XmlNode lineBreak = m_pDocument->NewText("\n");
    if (!lineBreak || !m_pDocument->AppendChild(root, lineBreak))
        return 0;
    std::string bytes;
    if (!m_pDocument->Serialize(bytes)) {
        m_strError = m_pDocument->LastError();
        return 0;
    }
    std::string why;
    if (!platform::g_fWriteFileAtomic(platform::g_fToPosixPath(path), bytes, &why)) {
        m_strError = why;
        return 0;
    }
    return 1;
}

bool CLexerEx::HasContent() const
{
    return HasDocument() && m_pDocument->Root() != nullptr;
}

int CLexerEx::Close()
{
    Forget();
    m_pDocument.reset();
    return 1;
}

int CLexerEx::AppendElement(const char* name, const char* text, const char* parentPath)
{
    Forget();
    if (!HasDocument() || !name || !*name)
        return 0;
    XmlNode parent = nullptr;
    bool toDocument = !parentPath || !*parentPath;
    if (toDocument) {
        // A document has one root element, so a second one is refused.
        if (m_pDocument->Root())
            return 0;
        parent = m_pDocument->DocumentNode();
    } else {
        // Asks the document directly, not through selectFromTop, which would remember nodes just
        // before the append below changes the tree.
        parent = m_pDocument->SelectSingleNode(nullptr, parentPath);
        if (!CXmlDocument::IsElement(parent))
            return 0;
    }
    XmlNode element = m_pDocument->NewElement(name, text ? text : "");
    if (!element)
        return 0;
    // Only a child element gets the indent, since text is not allowed beside the root.
    if (!toDocument) {
        XmlNode indent = m_pDocument->NewText("\n\t");
        if (!indent || !m_pDocument->AppendChild(parent, indent)) {
            CXmlDocument::FreeNode(indent);
            CXmlDocument::FreeNode(element);
            return 0;
        }
    }
    // Until AppendChild succeeds the new element belongs to this function, which must free it;
    // afterwards the tree owns it.
    if (!m_pDocument->AppendChild(parent, element)) {
        CXmlDocument::FreeNode(element);
        return 0;
    }
    return 1;
}

int CLexerEx::GetNodeText(XmlNode node, const char* path, std::string& out)
{
    if (!HasContent())
        return 0;
    // With a path the target is its first match, without one it is node itself, and with neither
    // it is the whole document.
    XmlNode target = node;
    if (path && *path) {
        target = SelectSingleNode(node, path);
    } else if (!target) {
        target = m_pDocument->DocumentNode();
    }
    if (!target)
        return 0;
    out = CXmlDocument::NodeText(target);
    return 1;
}

int CLexerEx::GetNodeNumber(XmlNode node, const char* path, unsigned& out)
{
    std::string text;
    if (!GetNodeText(node, path, text))
        return 0;
    // The cast wraps a negative number: the text "-1" gives 4294967295.
    out = static_cast<unsigned>(g_fParseLeadingNumber(text));
    return 1;
}

int CLexerEx::GetNumberById(XmlNode node, const char* path, const char* child, int id, unsigned& out)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(node, path, nodes))
        return 0;
    // The loop runs on after a match, so the last one wins: for ids 1, 2, 2 with numbers 5, 7, 9,
    // id 2 gives 9. A later node without an id still makes the result 0, though out may already be
    // set. No match at all returns 1 with out unchanged.
    for (XmlNode candidate : nodes) {
        std::string value;
        if (!CXmlDocument::Attribute(candidate, "id", value))
            return 0;
        if (g_fParseLeadingInt(value) == id)
            GetNodeNumber(candidate, child, out);
    }
    return 1;
}

int CLexerEx::GetTextById(XmlNode node, const char* path, const char* child, int id, std::string& out)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(node, path, nodes))
        return 0;
    for (XmlNode candidate : nodes) {
        std::string value;
        if (!CXmlDocument::Attribute(candidate, "id", value))
            return 0;
        if (g_fParseLeadingInt(value) == id) {
            GetNodeText(candidate, child, out);
            // Stops at the first match, so nodes after it are not looked at, not even for a
            // missing id.
            return 1;
        }
    }
    return 1;
}

int CLexerEx::GetNodeName(XmlNode node, std::string& out)
{
    if (!node)
        return 0;
    out = CXmlDocument::NodeName(node);
    return 1;
}

int CLexerEx::GetNodeTextValue(XmlNode node, std::string& out)
{
    if (!node)
        return 0;
    out = CXmlDocument::NodeText(node);
    return 1;
}

int CLexerEx::GetNodeInt(XmlNode node, int& out)
{
    if (!node)
        return 0;
    out = g_fParseLeadingInt(CXmlDocument::NodeText(node));
    return 1;
}

void CLexerEx::Forget()
{
    // Runs before the change itself, so the old nodes are dropped while their document still
    // exists.
    m_selections.clear();
    DocumentChanged();
}

// The caller must have checked HasContent and a non-null path. The reference holds until the next
// Forget; adding other paths does not move it.
const std::vector<CLexerEx::XmlNode>& CLexerEx::selectFromTop(const char* path)
{
    auto found = m_selections.find(path);
    if (found != m_selections.end())
        return found->second;
    std::vector<XmlNode> nodes;
    // A failed selection is remembered as an empty list, so it is not tried again until the
    // document changes.
    if (!m_pDocument->SelectNodes(nullptr, path, nodes))
        nodes.clear();
    return m_selections.emplace(path, std::move(nodes)).first->second;
}

CLexerEx::XmlNode CLexerEx::SelectSingleNode(XmlNode context, const char* path)
{
    if (!HasContent() || !path)
        return nullptr;
    // Selections below a context node are not remembered, because the map's key is the path alone.
    if (context)
        return m_pDocument->SelectSingleNode(context, path);
    const std::vector<XmlNode>& nodes = selectFromTop(path);
    return nodes.empty() ? nullptr : nodes.front();
}

bool CLexerEx::SelectNodes(XmlNode context, const char* path, std::vector<XmlNode>& nodes)
{
    nodes.clear();
    if (!HasContent() || !path)
        return false;
    if (context)
        return m_pDocument->SelectNodes(context, path, nodes);
    nodes = selectFromTop(path);
    // A path that matches nothing still counts as success here, with nodes empty.
    return true;
}
