#include "XmlDocument.h"

#include "platform/TextCodec.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>

namespace defs {

namespace {

void InitLibxml()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// Where libxml2 found a fault, as a message's lead: "line 2, column 1517: ".
// The column matters most where a writer puts a whole document on one line.
std::string ErrorPlace(int line, int column)
{
    if (line <= 0) return {};
    std::string place = "line " + std::to_string(line);
    if (column > 0) place += ", column " + std::to_string(column);
    return place + ": ";
}

// Catches everything libxml2 would report on this thread while it lives.
class CXmlErrorTrap {
public:
    CXmlErrorTrap()
        : m_oldStructured(xmlStructuredError), m_oldStructuredContext(xmlStructuredErrorContext),
          m_oldGeneric(xmlGenericError), m_oldGenericContext(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(this, &CXmlErrorTrap::OnStructured);
        xmlSetGenericErrorFunc(this, &CXmlErrorTrap::OnGeneric);
    }
    ~CXmlErrorTrap()
    {
        xmlSetStructuredErrorFunc(m_oldStructuredContext, m_oldStructured);
        xmlSetGenericErrorFunc(m_oldGenericContext, m_oldGeneric);
    }
    CXmlErrorTrap(const CXmlErrorTrap&) = delete;
    CXmlErrorTrap& operator=(const CXmlErrorTrap&) = delete;

    const std::string& Message() const { return m_message; }

private:
    static void OnStructured(void* context, xmlErrorPtr error)
    {
        auto* self = static_cast<CXmlErrorTrap*>(context);
        if (!self || !error || !self->m_message.empty())
            return;
        std::string text = error->message ? error->message : "XML error";
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        self->m_message = ErrorPlace(error->line, error->int2) + text;
    }
    static void OnGeneric(void* context, const char*, ...)
    {
        auto* self = static_cast<CXmlErrorTrap*>(context);
        if (self && self->m_message.empty())
            self->m_message = "XML error";
    }

    xmlStructuredErrorFunc m_oldStructured;
    void* m_oldStructuredContext;
    xmlGenericErrorFunc m_oldGeneric;
    void* m_oldGenericContext;
    std::string m_message;
};

const xmlChar* X(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

std::string Lower(std::string_view text)
{
    return platform::g_fAsciiLower(text);
}

// The value of encoding="..." in a leading XML declaration of ASCII bytes.
bool DeclaredEncoding(std::string_view bytes, std::string& name, std::string& error)
{
    name.clear();
    if (bytes.substr(0, 5) != "<?xml")
        return true;
    std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) {
        error = "the XML declaration is not closed";
        return false;
    }
    std::string_view decl = bytes.substr(0, end);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return true;
    at += 8;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || decl[at] != '=') {
        error = "malformed encoding in the XML declaration";
        return false;
    }
    ++at;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t'))
        ++at;
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) {
        error = "malformed encoding in the XML declaration";
        return false;
    }
    char quote = decl[at++];
    std::size_t close = decl.find(quote, at);
    if (close == std::string_view::npos) {
        error = "malformed encoding in the XML declaration";
        return false;
    }
    name = std::string(decl.substr(at, close - at));
    return true;
}

// Declaration with the given encoding name in place of whatever libxml2 wrote.
std::string ReplaceDeclaration(const std::string& dumped, const std::string& encodingName)
{
    std::string body = dumped;
    if (body.compare(0, 5, "<?xml") == 0) {
        std::size_t end = body.find("?>");
        if (end != std::string::npos) {
            end += 2;
            if (end < body.size() && body[end] == '\n')
                ++end;
            body.erase(0, end);
        }
    }
    std::string decl = "<?xml version=\"1.0\"";
    if (!encodingName.empty())
        decl += " encoding=\"" + encodingName + "\"";
    decl += "?>\n";
    return decl + body;
}

} // namespace

bool g_fDecodeXmlBytes(std::string_view bytes, std::string& utf8, std::string& encodingName,
                       std::string& error)
{
    encodingName.clear();
    auto starts = [&](const char* prefix, std::size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0;
    };
    if (starts("\xFF\xFE", 2) || (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0')) {
        if (!platform::g_fUtf16LEToUtf8(bytes, utf8, &error)) {
            error = "invalid UTF-16 text: " + error;
            return false;
        }
        std::string declared;
        if (!DeclaredEncoding(utf8, declared, error))
            return false;
        encodingName = declared.empty() ? "UTF-16" : declared;
        return true;
    }
    if (starts("\xFE\xFF", 2) || (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<')) {
        error = "big-endian UTF-16 documents are not supported";
        return false;
    }
    if (starts("\xEF\xBB\xBF", 3))
        bytes.remove_prefix(3);

    std::string declared;
    if (!DeclaredEncoding(bytes, declared, error))
        return false;
    std::string key = Lower(declared);
    platform::EnumTextEncoding from;
    if (key.empty() || key == "utf-8" || key == "utf8") {
        from = platform::EnumTextEncoding::Utf8;
    } else if (key == "gb2312" || key == "gbk" || key == "cp936" || key == "x-gbk") {
        // GB2312 documents are read as GBK, its superset, as the tools do.
        from = platform::EnumTextEncoding::Gbk;
    } else if (key == "iso-8859-1" || key == "latin1" || key == "latin-1" || key == "iso8859-1" ||
               key == "us-ascii" || key == "ascii") {
        from = platform::EnumTextEncoding::Latin1;
    } else {
        error = "unsupported encoding \"" + declared + "\"";
        return false;
    }
    if (from == platform::EnumTextEncoding::Utf8) {
        if (!platform::g_fIsValidUtf8(bytes)) {
            error = "the text is not valid UTF-8";
            return false;
        }
        utf8.assign(bytes.data(), bytes.size());
    } else if (!platform::g_fDecodeText(bytes, from, utf8, &error)) {
        error = "invalid " + declared + " text: " + error;
        return false;
    }
    if (key != "utf-8" && key != "utf8")
        encodingName = declared;
    return true;
}

long long g_fParseLeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned long long value = 0;
    const unsigned long long cap = static_cast<unsigned long long>(LLONG_MAX);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > cap) {
            value = cap;
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {}
            break;
        }
    }
    long long result = static_cast<long long>(value);
    return negative ? -result : result;
}

int g_fParseLeadingInt(std::string_view text)
{
    long long value = g_fParseLeadingNumber(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool CXmlDocument::CreateEmpty()
{
    InitLibxml();
    Reset();
    CXmlErrorTrap trap;
    m_doc = xmlNewDoc(BAD_CAST "1.0");
    if (!m_doc) {
        m_strError = trap.Message().empty() ? "cannot create the XML document" : trap.Message();
        return false;
    }
    return true;
}

bool CXmlDocument::Parse(std::string_view bytes, bool keepBlankText)
{
    InitLibxml();
    Reset();
    std::string utf8;
    std::string encoding;
    m_nFault = EnumXmlFault::Other;
    m_nFaultLine = 0;
    if (!g_fDecodeXmlBytes(bytes, utf8, encoding, m_strError)) {
        m_nFault = EnumXmlFault::Encoding;
        return false;
    }
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        m_strError = "the document is too large";
        return false;
    }
    CXmlErrorTrap trap;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        m_strError = "cannot create the XML parser";
        return false;
    }
    const int options = XML_PARSE_NONET | (keepBlankText ? 0 : XML_PARSE_NOBLANKS) | XML_PARSE_NOERROR |
                        XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC | XML_PARSE_NOCDATA;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options);
    bool wellFormed = doc && ctxt->wellFormed;
    if (!wellFormed || !xmlDocGetRootElement(doc)) {
        xmlErrorPtr last = xmlCtxtGetLastError(ctxt);
        m_nFault = EnumXmlFault::Malformed;
        m_nFaultLine = last && last->line > 0 ? last->line : 0;
        std::string why;
        if (last && last->message) {
            why = last->message;
            while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
                why.pop_back();
            why = ErrorPlace(last->line, last->int2) + why;
        } else if (!trap.Message().empty()) {
            why = trap.Message();
        } else {
            why = "the text is not a well-formed XML document";
        }
        m_strError = "XML parse error: " + why;
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    Reset();
    m_doc = doc;
    m_strEncoding = encoding;
    m_strError.clear();
    m_nFault = EnumXmlFault::None;
    return true;
}

bool CXmlDocument::Serialize(std::string& bytes, bool indent)
{
    if (!m_doc) {
        m_strError = "no document";
        return false;
    }
    CXmlErrorTrap trap;
    std::string key = Lower(m_strEncoding);
    bool utf16 = key.rfind("utf-16", 0) == 0;
    const char* libEncoding = "UTF-8";
    if (key == "gb2312" || key == "gbk" || key == "cp936" || key == "x-gbk")
        libEncoding = "GBK";
    else if (!key.empty() && !utf16 && key != "utf-8")
        libEncoding = "ISO-8859-1";
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc, &memory, &size, libEncoding, indent ? 1 : 0);
    if (!memory || size < 0) {
        if (memory)
            xmlFree(memory);
        m_strError = trap.Message().empty() ? "cannot write the document" : trap.Message();
        return false;
    }
    std::string dumped(reinterpret_cast<const char*>(memory), static_cast<std::size_t>(size));
    xmlFree(memory);
    std::string text = ReplaceDeclaration(dumped, m_strEncoding);
    if (utf16) {
        bytes = platform::g_fUtf8ToUtf16LEWithBom(text);
    } else {
        bytes = std::move(text);
    }
    return true;
}

void CXmlDocument::Reset()
{
    if (m_xpath) {
        xmlXPathFreeContext(m_xpath);
        m_xpath = nullptr;
    }
    if (m_doc) {
        xmlFreeDoc(m_doc);
        m_doc = nullptr;
    }
    m_strEncoding.clear();
}

XmlNode CXmlDocument::DocumentNode() const
{
    return reinterpret_cast<XmlNode>(m_doc);
}

XmlNode CXmlDocument::Root() const
{
    return m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
}

CXmlDocument::~CXmlDocument()
{
    Reset();
    for (auto& [path, compiled] : m_mapCompiled)
        xmlXPathFreeCompExpr(compiled);
}

xmlXPathCompExprPtr CXmlDocument::Compiled(std::string_view path)
{
    std::string expression(path);
    auto found = m_mapCompiled.find(expression);
    if (found != m_mapCompiled.end())
        return found->second;
    xmlXPathCompExprPtr compiled = xmlXPathCompile(X(expression));
    // An expression that does not compile is compiled again next time, so
    // that its message is caught again.
    if (compiled)
        m_mapCompiled.emplace(std::move(expression), compiled);
    return compiled;
}

bool CXmlDocument::SelectNodes(XmlNode context, std::string_view path, std::vector<XmlNode>& nodes)
{
    nodes.clear();
    if (!m_doc || path.empty())
        return false;
    CXmlErrorTrap trap;
    // One evaluation context serves every selection of the document: making a
    // context registers all XPath functions anew, which costs more than most queries.
    if (!m_xpath)
        m_xpath = xmlXPathNewContext(m_doc);
    xmlXPathContextPtr xpath = m_xpath;
    if (!xpath)
        return false;
    xpath->node = context ? context : DocumentNode();
    xmlXPathCompExprPtr compiled = Compiled(path);
    xmlXPathObjectPtr result = compiled ? xmlXPathCompiledEval(compiled, xpath) : nullptr;
    bool ok = false;
    if (result && result->type == XPATH_NODESET) {
        ok = true;
        if (result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i)
                nodes.push_back(result->nodesetval->nodeTab[i]);
        }
    } else {
        m_strError = trap.Message().empty() ? "invalid path " + std::string(path) : trap.Message();
    }
    if (result)
        xmlXPathFreeObject(result);
    return ok;
}

XmlNode CXmlDocument::SelectSingleNode(XmlNode context, std::string_view path)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(context, path, nodes) || nodes.empty())
        return nullptr;
    return nodes.front();
}

XmlNode CXmlDocument::NewElement(std::string_view name, std::string_view text)
{
    if (!m_doc || name.empty())
        return nullptr;
    CXmlErrorTrap trap;
    std::string n(name);
    if (xmlValidateName(X(n), 0) != 0) {
        m_strError = "invalid element name " + n;
        return nullptr;
    }
    XmlNode element = xmlNewDocNode(m_doc, nullptr, X(n), nullptr);
    if (element && !text.empty()) {
        XmlNode content = NewText(text);
        if (!content || !xmlAddChild(element, content)) {
            if (content)
                xmlFreeNode(content);
            xmlFreeNode(element);
            return nullptr;
        }
    }
    return element;
}

XmlNode CXmlDocument::NewText(std::string_view text)
{
    if (!m_doc)
        return nullptr;
    if (!platform::g_fIsValidUtf8(text)) {
        m_strError = "the text is not valid UTF-8";
        return nullptr;
    }
    return xmlNewDocTextLen(m_doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
}

XmlNode CXmlDocument::NewProcessingInstruction(std::string_view target, std::string_view data)
{
    if (!m_doc || target.empty())
        return nullptr;
    CXmlErrorTrap trap;
    std::string t(target);
    std::string d(data);
    if (xmlValidateName(X(t), 0) != 0 || !platform::g_fIsValidUtf8(d) || d.find("?>") != std::string::npos) {
        m_strError = "invalid processing instruction " + t;
        return nullptr;
    }
    return xmlNewDocPI(m_doc, X(t), X(d));
}

bool CXmlDocument::SetAttribute(XmlNode element, std::string_view name, std::string_view value)
{
    if (!m_doc || !element || element->type != XML_ELEMENT_NODE || name.empty())
        return false;
    CXmlErrorTrap trap;
    std::string n(name);
    std::string v(value);
    if (xmlValidateName(X(n), 0) != 0 || !platform::g_fIsValidUtf8(v)) {
        m_strError = "invalid attribute " + n;
        return false;
    }
    return xmlSetProp(element, X(n), X(v)) != nullptr;
}

bool CXmlDocument::AppendChild(XmlNode parent, XmlNode child)
{
    if (!m_doc || !parent || !child)
        return false;
    CXmlErrorTrap trap;
    if (parent == DocumentNode() && child->type == XML_PI_NODE)
        return xmlAddChild(parent, child) != nullptr;
    if (parent == DocumentNode()) {
        if (child->type != XML_ELEMENT_NODE || xmlDocGetRootElement(m_doc)) {
            m_strError = "a document has one root element";
            return false;
        }
        xmlDocSetRootElement(m_doc, child);
        return true;
    }
    // xmlAddChild merges adjacent text nodes; keep each appended text as its own node.
    if (child->type == XML_TEXT_NODE) {
        child->parent = parent;
        child->doc = m_doc;
        if (!parent->children) {
            parent->children = parent->last = child;
        } else {
            child->prev = parent->last;
            parent->last->next = child;
            parent->last = child;
        }
        return true;
    }
    return xmlAddChild(parent, child) != nullptr;
}

std::string CXmlDocument::NodeText(XmlNode node)
{
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string CXmlDocument::NodeContent(XmlNode node)
{
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

std::string CXmlDocument::NodeName(XmlNode node)
{
    if (!node || !node->name)
        return {};
    return reinterpret_cast<const char*>(node->name);
}

XmlNode CXmlDocument::ChildElement(XmlNode parent, std::string_view name)
{
    if (!parent || name.empty())
        return nullptr;
    for (XmlNode child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && child->name &&
            name == reinterpret_cast<const char*>(child->name))
            return child;
    }
    return nullptr;
}

std::vector<XmlNode> CXmlDocument::ChildElements(XmlNode parent)
{
    std::vector<XmlNode> children;
    for (XmlNode child = parent ? parent->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            children.push_back(child);
    }
    return children;
}

bool CXmlDocument::Attribute(XmlNode node, const char* name, std::string& value)
{
    if (!node || node->type != XML_ELEMENT_NODE || !name)
        return false;
    xmlChar* raw = xmlGetProp(node, BAD_CAST name);
    if (!raw)
        return false;
    value = reinterpret_cast<const char*>(raw);
    xmlFree(raw);
    return true;
}

bool CXmlDocument::IsElement(XmlNode node)
{
    return node && node->type == XML_ELEMENT_NODE;
}

void CXmlDocument::FreeNode(XmlNode node)
{
    if (node)
        xmlFreeNode(node);
}

void CXmlDocument::RemoveNode(XmlNode node)
{
    if (!node)
        return;
    XmlNode before = node->prev;
    if (before && before->type == XML_TEXT_NODE && xmlIsBlankNode(before)) {
        xmlUnlinkNode(before);
        xmlFreeNode(before);
    }
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

} // namespace defs
