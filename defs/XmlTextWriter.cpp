#include "XmlTextWriter.h"

#include <libxml/tree.h>

namespace defs {

namespace {

std::string Name(const xmlChar* name)
{
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

// Appends text with markup escaped. False on a control character that XML 1.0 forbids.
bool AppendEscaped(std::string& out, const xmlChar* raw, bool attribute, std::string& error)
{
    if (!raw)
        return true;
    for (const unsigned char* p = raw; *p; ++p) {
        unsigned char c = *p;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        default:
            if (c < 0x20) {
                error = "the text holds a control character that XML cannot carry";
                return false;
            }
            out += static_cast<char>(c);
        }
    }
    return true;
}

bool WriteNode(std::string& out, xmlNodePtr node, int depth, std::string& error)
{
    if (depth > 256) {
        error = "the document is nested too deeply";
        return false;
    }
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        out += '<';
        out += Name(node->name);
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            out += ' ';
            out += Name(attr->name);
            out += "=\"";
            xmlChar* rawValue = xmlGetNoNsProp(node, attr->name);
            bool ok = AppendEscaped(out, rawValue, true, error);
            if (rawValue)
                xmlFree(rawValue);
            if (!ok)
                return false;
            out += '"';
        }
        if (!node->children) {
            out += "/>";
            return true;
        }
        out += '>';
        for (xmlNodePtr child = node->children; child; child = child->next)
            if (!WriteNode(out, child, depth + 1, error))
                return false;
        out += "</";
        out += Name(node->name);
        out += '>';
        return true;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return AppendEscaped(out, node->content, false, error);
    case XML_PI_NODE: {
        out += "<?";
        out += Name(node->name);
        std::string data = Name(node->content);
        if (!data.empty()) {
            out += ' ';
            out += data;
        }
        out += "?>";
        return true;
    }
    case XML_COMMENT_NODE: {
        std::string text = Name(node->content);
        if (text.find("--") != std::string::npos) {
            error = "a comment holds \"--\"";
            return false;
        }
        out += "<!--" + text + "-->";
        return true;
    }
    default:
        error = "the document holds a node that this writer does not write";
        return false;
    }
}

} // namespace

bool g_fWriteXmlText(const CXmlDocument& document, std::string& utf8, std::string& error)
{
    utf8.clear();
    if (!document.IsOpen()) {
        error = "no document";
        return false;
    }
    auto doc = reinterpret_cast<xmlDocPtr>(document.DocumentNode());
    std::string out;
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        if (node->type == XML_DTD_NODE) {
            error = "the document holds a document type declaration";
            return false;
        }
        if (!WriteNode(out, node, 0, error))
            return false;
        out += "\r\n";
    }
    utf8 = std::move(out);
    return true;
}

} // namespace defs
