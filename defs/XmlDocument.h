#pragma once
// A small DOM and XPath layer over libxml2, the ground of every definition
// reader. Documents are parsed with fixed settings: no validation, no DTD or
// external resource fetched, white-space-only text between elements dropped
// (unless the caller asks to keep it).
// The bytes are decoded here, strictly, from the encoding the document names
// (byte-order mark or XML declaration: UTF-8, UTF-16LE, GB2312/GBK,
// ISO-8859-1); all text that comes out is UTF-8. libxml2 never prints: its
// messages are caught and kept as the document's last error.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlXPathContext;
struct _xmlXPathCompExpr;

namespace defs {

using XmlNode = _xmlNode*;

// Why a document could not be read, in kinds a user can be told about.
enum class EnumXmlFault {
    None,
    Unreadable, // the file could not be read at all
    Encoding,   // the bytes are no text of the encoding they claim
    Malformed,  // the text is no well-formed XML document
    Other,
};

class CXmlDocument {
public:
    CXmlDocument() = default;
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // An empty document (no root yet), as a writer starts from.
    bool CreateEmpty();
    // Parses the bytes; on failure the document is empty afterwards. With
    // keepBlankText the white space between elements stays in the tree, so
    // that the document is written back with its own line breaks.
    bool Parse(std::string_view bytes, bool keepBlankText = false);
    // The document in the encoding its declaration named, with that declaration;
    // indented one element a line when indent is set.
    bool Serialize(std::string& bytes, bool indent = false);
    // The encoding the next Serialize writes and declares ("gb2312", "iso-8859-1", "" for UTF-8).
    void SetEncoding(std::string encodingName) { m_strEncoding = std::move(encodingName); }
    void Reset();

    bool IsOpen() const { return m_doc != nullptr; }
    // The document node itself (XPath from here starts at the top).
    XmlNode DocumentNode() const;
    XmlNode Root() const;
    // The encoding name as the declaration wrote it ("gb2312"), "" for UTF-8.
    const std::string& Encoding() const { return m_strEncoding; }
    const std::string& LastError() const { return m_strError; }
    // The kind of fault that stopped the last Parse, and its line and column (0 when unknown).
    EnumXmlFault LastFault() const { return m_nFault; }
    int LastFaultLine() const { return m_nFaultLine; }
    int LastFaultColumn() const { return m_nFaultColumn; }
    // The parser's own words for a malformed document ("Opening and ending
    // tag mismatch: Data line 3 and Dta"); the place stands apart above.
    const std::string& LastFaultDetail() const { return m_strFaultDetail; }

    // Nodes selected by an XPath expression from context (the document when null),
    // in document order. False when the expression is invalid or is no node set.
    // Each expression is compiled once and kept with the document object.
    bool SelectNodes(XmlNode context, std::string_view path, std::vector<XmlNode>& nodes);
    // The first selected node, or null.
    XmlNode SelectSingleNode(XmlNode context, std::string_view path);

    // New nodes owned by the document; null on failure.
    XmlNode NewElement(std::string_view name, std::string_view text);
    XmlNode NewText(std::string_view text);
    // A processing instruction <?target data?>; null on failure.
    XmlNode NewProcessingInstruction(std::string_view target, std::string_view data);
    // Appends child as the last child of parent (the document node takes one
    // root element and any number of processing instructions).
    bool AppendChild(XmlNode parent, XmlNode child);
    // Sets or creates an attribute of an element.
    bool SetAttribute(XmlNode element, std::string_view name, std::string_view value);

    // Character data of the node and all its descendants, surrounding blanks trimmed.
    static std::string NodeText(XmlNode node);
    // The same, exactly as stored (nothing trimmed).
    static std::string NodeContent(XmlNode node);
    static std::string NodeName(XmlNode node);
    // The first child element named exactly name, or null.
    static XmlNode ChildElement(XmlNode parent, std::string_view name);
    // The child elements of parent in document order (comments and text left out).
    static std::vector<XmlNode> ChildElements(XmlNode parent);
    // The attribute's value; false when the node has no such attribute.
    static bool Attribute(XmlNode node, const char* name, std::string& value);
    static bool IsElement(XmlNode node);
    // Frees a node that is not (or no longer) in a document tree; null is fine.
    static void FreeNode(XmlNode node);
    // Takes the node out of its tree, with the blank text just before it, and frees it.
    static void RemoveNode(XmlNode node);

private:
    // The compiled form of an expression (null when it does not compile).
    _xmlXPathCompExpr* Compiled(std::string_view path);

    _xmlDoc* m_doc = nullptr;
    _xmlXPathContext* m_xpath = nullptr; // made on the first selection, freed with the document
    // Compiled expressions by their text; they do not depend on the document.
    std::unordered_map<std::string, _xmlXPathCompExpr*> m_mapCompiled;
    std::string m_strEncoding;
    std::string m_strError;
    EnumXmlFault m_nFault = EnumXmlFault::None;
    int m_nFaultLine = 0;
    int m_nFaultColumn = 0;
    std::string m_strFaultDetail;
};

// Decodes document bytes to UTF-8 by their byte-order mark or declaration.
// encodingName receives the declared name ("" when none or UTF-8).
bool g_fDecodeXmlBytes(std::string_view bytes, std::string& utf8, std::string& encodingName,
                       std::string& error);

// Number reading as the C library's atol/atoi do it (leading blanks, a sign,
// digits up to the first other character; no digits give 0), without their
// undefined behaviour: a value beyond the range is clamped.
// The child of an instruction definition that holds the name the
// instruction is handled under ("LD=" for a comparison, "RST" for RSTTA),
// and the name the shipped instruction sets give that child.
inline constexpr const char* k_szHandledNameChild = "spec";
inline constexpr const char* k_szHandledNameShipped = "shown";

long long g_fParseLeadingNumber(std::string_view text);
int g_fParseLeadingInt(std::string_view text);

} // namespace defs
