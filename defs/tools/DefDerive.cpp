// DefDerive: writes one delivered definition document from its source.
//
//   DefDerive <source.xml> <out.xml> <en|cn> <encoding> [NAME[,NAME...]]
//
// A definition that exists in two languages is written down once, in a
// source that holds both languages' texts side by side; the build writes
// each language's copy from it:
//   - an element with the attributes en="..." and cn="..." gets the text of
//     the chosen language as its content (both attributes go);
//   - an element with the attribute cn-name="..." is called so in the Chinese
//     copy (the attribute goes);
//   - comments, which the sources write in Chinese, stay in the Chinese copy
//     only;
//   - the named entries (elements two levels below the root: the modules of
//     a special-module or power document) are left out, each of which must
//     exist.
// The copy declares the given encoding and is written in it; an English copy
// holds nothing but ASCII. A source that is not sound stops the build with a
// message naming the file and the fault, and the output is left untouched.

#include "defs/XmlDocument.h"

#include "platform/AtomicFile.h"

#include <libxml/tree.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using defs::CXmlDocument;
using defs::XmlNode;

struct structJob {
    std::string strSource;
    bool bChinese = false;
    std::string strFault;
};

std::string Name(XmlNode node)
{
    return CXmlDocument::NodeName(node);
}

bool IsAscii(const char* text)
{
    for (const char* p = text; p && *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    }
    return true;
}

// Takes an attribute off the element; its value in `value`. False when it has none.
bool TakeAttribute(XmlNode element, const char* name, std::string& value)
{
    if (!CXmlDocument::Attribute(element, name, value))
        return false;
    xmlAttrPtr attribute = xmlHasProp(element, BAD_CAST name);
    if (attribute)
        xmlRemoveProp(attribute);
    return true;
}

bool Derive(XmlNode element, structJob& job)
{
    std::string en;
    std::string cn;
    bool hasEn = TakeAttribute(element, "en", en);
    bool hasCn = TakeAttribute(element, "cn", cn);
    if (hasEn || hasCn) {
        if (!hasEn || !hasCn) {
            job.strFault = "element " + Name(element) + " gives its text in one language only";
            return false;
        }
        if (element->children) {
            job.strFault = "element " + Name(element) + " has both language texts and content";
            return false;
        }
        const std::string& text = job.bChinese ? cn : en;
        xmlNodeAddContentLen(element, BAD_CAST text.data(), static_cast<int>(text.size()));
    }
    std::string chineseName;
    if (TakeAttribute(element, "cn-name", chineseName) && job.bChinese) {
        if (chineseName.empty()) {
            job.strFault = "element " + Name(element) + " has an empty cn-name";
            return false;
        }
        xmlNodeSetName(element, BAD_CAST chineseName.c_str());
    }
    for (XmlNode child = element->children; child;) {
        XmlNode next = child->next;
        if (child->type == XML_COMMENT_NODE && !job.bChinese)
            CXmlDocument::RemoveNode(child);
        else if (child->type == XML_ELEMENT_NODE && !Derive(child, job))
            return false;
        child = next;
    }
    return true;
}

// The first text of the English copy that is not ASCII, or "".
std::string NonAscii(XmlNode node)
{
    for (; node; node = node->next) {
        if (!IsAscii(reinterpret_cast<const char*>(node->name)) ||
            !IsAscii(reinterpret_cast<const char*>(node->content)))
            return Name(node->parent) + "/" + Name(node);
        for (xmlAttrPtr attribute = node->type == XML_ELEMENT_NODE ? node->properties : nullptr; attribute;
             attribute = attribute->next) {
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            bool ascii = IsAscii(reinterpret_cast<const char*>(value));
            xmlFree(value);
            if (!ascii)
                return Name(node) + "@" + reinterpret_cast<const char*>(attribute->name);
        }
        std::string inner = NonAscii(node->children);
        if (!inner.empty())
            return inner;
    }
    return {};
}

bool Omit(XmlNode root, const std::string& list, structJob& job)
{
    std::set<std::string> names;
    std::stringstream stream(list);
    for (std::string name; std::getline(stream, name, ',');) {
        if (!name.empty())
            names.insert(name);
    }
    std::set<std::string> found;
    for (XmlNode group : CXmlDocument::ChildElements(root)) {
        for (XmlNode entry : CXmlDocument::ChildElements(group)) {
            if (names.count(Name(entry))) {
                found.insert(Name(entry));
                CXmlDocument::RemoveNode(entry);
            }
        }
    }
    for (const std::string& name : names) {
        if (!found.count(name)) {
            job.strFault = "there is no entry " + name + " to leave out";
            return false;
        }
    }
    return true;
}

int Run(const std::string& source, const std::string& output, const std::string& language,
        const std::string& encoding, const std::string& omitted)
{
    structJob job;
    job.strSource = source;
    job.bChinese = language == "cn";
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "DefDerive: %s: %s\n", source.c_str(), why.c_str());
        return 1;
    };
    if (language != "en" && language != "cn")
        return fail("the language is \"en\" or \"cn\", not \"" + language + "\"");
    std::string bytes;
    std::string why;
    if (!platform::g_fReadWholeFile(source, bytes, &why))
        return fail("cannot read it: " + why);
    CXmlDocument doc;
    if (!doc.Parse(bytes))
        return fail(doc.LastError());
    XmlNode top = doc.DocumentNode();
    for (XmlNode child = top->children; child;) {
        XmlNode next = child->next;
        if (child->type == XML_COMMENT_NODE && !job.bChinese)
            CXmlDocument::RemoveNode(child);
        child = next;
    }
    if (!Derive(doc.Root(), job) || !Omit(doc.Root(), omitted, job))
        return fail(job.strFault);
    if (!job.bChinese) {
        std::string where = NonAscii(top->children);
        if (!where.empty())
            return fail("the English copy holds text that is not ASCII at " + where);
    }
    doc.SetEncoding(encoding);
    std::string text;
    if (!doc.Serialize(text, true))
        return fail("cannot write it in " + encoding + ": " + doc.LastError());
    if (!platform::g_fWriteFileAtomic(output, text, &why))
        return fail("cannot write " + output + ": " + why);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 || argc == 6)
        return Run(argv[1], argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
    std::fprintf(stderr, "usage: DefDerive <source.xml> <out.xml> <en|cn> <encoding> [NAME[,NAME...]]\n");
    return 2;
}
