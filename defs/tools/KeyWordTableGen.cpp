// KeyWordTableGen: writes the keyword table of the instruction list from the
// instruction-set definition.
//
//   KeyWordTableGen <definition.xml> <out.xml>
//
// The table is the program's XML setting of the text editors' keywords
// ("<KeyWords><Key>LD</Key>...</KeyWords>"): every instruction the
// definition names, as instruction list writes it ("LD0" is "LD="). The
// names tables check variable names against come from here, so a new
// instruction is a keyword without a second list. A definition that cannot
// be read, or names no instruction, stops the build with a message; the
// output is then left untouched.

#include "defs/ILMnemonic.h"

#include "platform/AtomicFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

const xmlNode* Child(const xmlNode* parent, const char* name)
{
    for (const xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == name)
            return node;
    return nullptr;
}

int Run(const char* source, const char* output)
{
    auto fail = [source](const std::string& why) {
        std::fprintf(stderr, "KeyWordTableGen: %s: %s\n", source, why.c_str());
        return 1;
    };
    std::string bytes, why;
    if (!platform::g_fReadWholeFile(source, bytes, &why))
        return fail("cannot read it: " + why);
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), source, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        return fail(error && error->message ? std::string("not well-formed: ") + error->message : "not well-formed");
    }
    std::set<std::string> names;
    if (const xmlNode* instructions = Child(xmlDocGetRootElement(doc), "INSTRUCTION")) {
        for (const xmlNode* node = instructions->children; node; node = node->next)
            if (node->type == XML_ELEMENT_NODE)
                names.insert(defs::g_fILMnemonicOf(reinterpret_cast<const char*>(node->name)));
    }
    xmlFreeDoc(doc);
    if (names.empty())
        return fail("it names no instruction (no INSTRUCTION element under the root, or an empty one)");
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!-- The keywords of the instruction list, written by the build from the instruction set. -->\n"
                       "<KeyWords>\n";
    for (const std::string& name : names)
        text += "\t<Key>" + Escaped(name) + "</Key>\n";
    text += "</KeyWords>\n";
    if (!platform::g_fWriteFileAtomic(output, text, &why))
        return fail(std::string("cannot write ") + output + ": " + why);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: KeyWordTableGen <definition.xml> <out.xml>\n");
        return 2;
    }
    return Run(argv[1], argv[2]);
}
