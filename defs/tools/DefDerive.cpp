// DefDerive: writes one delivered definition document from its source.
//
//   DefDerive <source.xml> <out.xml> <en|cn> <encoding> [NAME[,NAME...]] [--model=MODEL]
//
// A definition that exists in two languages is written down once, in a
// source that holds both languages' texts side by side; the build writes
// each language's copy from it:
//   - an element with the attributes en="..." and cn="..." gets the text of
//     the chosen language as its content (both attributes go);
//   - an element with the attribute cn-name="..." is called so in the Chinese
//     copy (the attribute goes);
//   - comments, which the sources write in Chinese, stay in the Chinese copy
//     only, unless the root says comments="both";
//   - a comment that starts with selectors and a colon, "<!--en: text-->",
//     "<!--QX310KAN cn: text-->", goes only to the copies its selectors name
//     (a language, a model or both), without the selectors; one that starts
//     "<!--source: text-->" is the source's own and goes to no copy;
//   - the named entries (elements two levels below the root: the modules of
//     a special-module or power document) are left out, each of which must
//     exist.
// The copies are indented anew, two blanks a level, unless the root says
// layout="kept": then they keep the source's own line breaks and indentation.
//
// One source may describe several models ("a family"): its root names them,
// models="QX310KA QX310KB ...", and --model says which model's copy to write.
// Then
//   - an element with the attribute models="A B" is only in the copies of
//     those models;
//   - an attribute named after a model gives that model's content of the
//     element, <MaxModalCount QX310KB="2">4</MaxModalCount>: 2 for QX310KB,
//     4 for the others;
//   - "{model}" in a comment stands for the model's name.
// Every directive attribute (comments, layout, models, the model attributes)
// goes from the copies.
//
// The copy declares the given encoding and is written in it; an English copy
// holds nothing but ASCII. A source that is not sound stops the build with a
// message naming the file and the fault, and the output is left untouched.

#include "defs/XmlDocument.h"

#include "platform/AtomicFile.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using defs::CXmlDocument;
using defs::XmlNode;

// The selector of the source's own comments (DefMerge keeps them too).
constexpr const char* k_strSourceSelector = "source";

struct structJob {
    std::string strSource;
    bool bChinese = false;
    bool bCommentsBoth = false;
    bool bKeepLayout = false;
    std::vector<std::string> vecModels; // the family's models, in the root's order
    std::string strModel;               // the model whose copy is written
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

std::vector<std::string> Words(const std::string& text, char separator)
{
    std::vector<std::string> words;
    std::stringstream stream(text);
    for (std::string word; std::getline(stream, word, separator);) {
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

bool IsModel(const structJob& job, const std::string& name)
{
    return std::find(job.vecModels.begin(), job.vecModels.end(), name) != job.vecModels.end();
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

void SetContent(XmlNode element, const std::string& text)
{
    while (XmlNode child = element->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    xmlNodeAddContentLen(element, BAD_CAST text.data(), static_cast<int>(text.size()));
}

bool HasElementChildren(XmlNode element)
{
    for (XmlNode child = element->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE)
            return true;
    }
    return false;
}

// Whether the element belongs in the model's copy (models="..." names it).
bool BelongsToModel(XmlNode element, structJob& job, bool& belongs)
{
    belongs = true;
    std::string list;
    if (!TakeAttribute(element, "models", list))
        return true;
    if (job.vecModels.empty()) {
        job.strFault = "element " + Name(element) + " names models, but the root declares none";
        return false;
    }
    std::vector<std::string> models = Words(list, ' ');
    if (models.empty()) {
        job.strFault = "element " + Name(element) + " has an empty models list";
        return false;
    }
    for (const std::string& model : models) {
        if (!IsModel(job, model)) {
            job.strFault = "element " + Name(element) + " names the model " + model + ", which the root does not declare";
            return false;
        }
    }
    belongs = std::find(models.begin(), models.end(), job.strModel) != models.end();
    return true;
}

// Whether a comment goes to this copy; its text without selectors in `text`.
bool CommentBelongs(XmlNode comment, const structJob& job, std::string& text)
{
    text = CXmlDocument::NodeContent(comment);
    size_t colon = text.find(':');
    std::vector<std::string> selectors;
    if (!text.empty() && text[0] != ' ' && colon != std::string::npos)
        selectors = Words(text.substr(0, colon), ' ');
    bool languageNamed = false;
    bool languageMatches = false;
    bool modelNamed = false;
    bool modelMatches = false;
    bool sourceOnly = false;
    for (const std::string& word : selectors) {
        if (word == k_strSourceSelector) {
            sourceOnly = true;
        } else if (word == "en" || word == "cn") {
            languageNamed = true;
            languageMatches = languageMatches || (word == "cn") == job.bChinese;
        } else if (IsModel(job, word)) {
            modelNamed = true;
            modelMatches = modelMatches || word == job.strModel;
        } else {
            selectors.clear(); // no selectors: a plain comment that has a colon
            languageNamed = modelNamed = sourceOnly = false;
            break;
        }
    }
    bool belongs = true;
    if (selectors.empty()) {
        belongs = job.bChinese || job.bCommentsBoth;
    } else {
        text.erase(0, colon + 1);
        belongs = !sourceOnly && (!languageNamed || languageMatches) && (!modelNamed || modelMatches);
    }
    if (!job.vecModels.empty()) {
        for (size_t at; (at = text.find("{model}")) != std::string::npos;)
            text.replace(at, 7, job.strModel);
    }
    return belongs;
}

// Keeps or drops each comment below `parent` (not descending).
void SelectComments(XmlNode parent, const structJob& job)
{
    for (XmlNode child = parent->children; child;) {
        XmlNode next = child->next;
        if (child->type == XML_COMMENT_NODE) {
            std::string text;
            if (CommentBelongs(child, job, text))
                xmlNodeSetContent(child, BAD_CAST text.c_str());
            else
                CXmlDocument::RemoveNode(child);
        }
        child = next;
    }
}

bool Derive(XmlNode element, structJob& job)
{
    bool modelValue = false;
    for (const std::string& model : job.vecModels) {
        std::string value;
        if (!TakeAttribute(element, model.c_str(), value))
            continue;
        if (HasElementChildren(element)) {
            job.strFault = "element " + Name(element) + " gives a value for " + model + " but holds elements";
            return false;
        }
        if (model == job.strModel) {
            SetContent(element, value);
        }
        modelValue = true;
    }
    std::string en;
    std::string cn;
    bool hasEn = TakeAttribute(element, "en", en);
    bool hasCn = TakeAttribute(element, "cn", cn);
    if (hasEn || hasCn) {
        if (!hasEn || !hasCn) {
            job.strFault = "element " + Name(element) + " gives its text in one language only";
            return false;
        }
        if (modelValue) {
            job.strFault = "element " + Name(element) + " gives both model values and language texts";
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
    SelectComments(element, job);
    for (XmlNode child = element->children; child;) {
        XmlNode next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            bool belongs = true;
            if (!BelongsToModel(child, job, belongs))
                return false;
            if (!belongs)
                CXmlDocument::RemoveNode(child);
            else if (!Derive(child, job))
                return false;
        }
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
    std::vector<std::string> words = Words(list, ',');
    std::set<std::string> names(words.begin(), words.end());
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

// Reads the root's directives (comments, layout, models) into the job and
// takes them off.
bool ReadDirectives(XmlNode root, structJob& job, const std::string& model)
{
    std::string value;
    if (TakeAttribute(root, "comments", value)) {
        if (value != "both") {
            job.strFault = "comments=\"" + value + "\" is not \"both\"";
            return false;
        }
        job.bCommentsBoth = true;
    }
    if (TakeAttribute(root, "layout", value)) {
        if (value != "kept") {
            job.strFault = "layout=\"" + value + "\" is not \"kept\"";
            return false;
        }
        job.bKeepLayout = true;
    }
    if (TakeAttribute(root, "models", value)) {
        job.vecModels = Words(value, ' ');
        if (job.vecModels.empty()) {
            job.strFault = "the root declares an empty models list";
            return false;
        }
        for (const std::string& name : job.vecModels) {
            if (std::count(job.vecModels.begin(), job.vecModels.end(), name) > 1 || name == "en" || name == "cn" ||
                name == k_strSourceSelector) {
                job.strFault = "the root declares the model " + name + " twice or under a language's name";
                return false;
            }
        }
    }
    if (job.vecModels.empty() && !model.empty()) {
        job.strFault = "the copy of model " + model + " is asked for, but the root declares no models";
        return false;
    }
    if (!job.vecModels.empty() && !IsModel(job, model)) {
        job.strFault = model.empty() ? std::string("the source describes several models: say which (--model=NAME)")
                                     : "the root does not declare the model " + model;
        return false;
    }
    job.strModel = model;
    return true;
}

int Run(const std::string& source, const std::string& output, const std::string& language,
        const std::string& encoding, const std::string& omitted, const std::string& model)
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
    std::string layout;
    if (CXmlDocument::Attribute(doc.Root(), "layout", layout) && layout == "kept" && !doc.Parse(bytes, true))
        return fail(doc.LastError());
    if (!ReadDirectives(doc.Root(), job, model))
        return fail(job.strFault);
    SelectComments(doc.DocumentNode(), job);
    if (!Derive(doc.Root(), job) || !Omit(doc.Root(), omitted, job))
        return fail(job.strFault);
    if (!job.bChinese) {
        std::string where = NonAscii(doc.DocumentNode()->children);
        if (!where.empty())
            return fail("the English copy holds text that is not ASCII at " + where);
    }
    doc.SetEncoding(encoding);
    std::string text;
    if (!doc.Serialize(text, !job.bKeepLayout))
        return fail("cannot write it in " + encoding + ": " + doc.LastError());
    if (!platform::g_fWriteFileAtomic(output, text, &why))
        return fail("cannot write " + output + ": " + why);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string model;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--model=", 0) == 0)
            model = argument.substr(8);
        else
            positional.push_back(argument);
    }
    if (positional.size() == 4 || positional.size() == 5)
        return Run(positional[0], positional[1], positional[2], positional[3],
                   positional.size() == 5 ? positional[4] : "", model);
    std::fprintf(stderr,
                 "usage: DefDerive <source.xml> <out.xml> <en|cn> <encoding> [NAME[,NAME...]] [--model=MODEL]\n");
    return 2;
}
