// DefMerge: writes the one source of a definition from its delivered copies,
// the inverse of DefDerive.
//
//   DefMerge <source.xml> <en.xml> <cn.xml>
//     One definition in two languages (the instruction set).
//   DefMerge <source.xml> --model MODEL <en.xml> <cn.xml> [--model MODEL <en.xml> <cn.xml>]...
//     A family: the definitions of several models (the hardware definitions),
//     each in two languages.
//
// The source holds everything once: a text that differs between the
// languages as en="..." cn="..."; a comment that differs as a pair of
// comments with selectors; a value that differs between models as an
// attribute named after each model that does not take the common value; an
// element that not every model has, or whose texts differ between models,
// with models="..." (see DefDerive, which writes the copies back). Its root
// says comments="both" and layout="kept", so the copies DefDerive writes are
// the given copies byte for byte; the shipped-definitions test checks that.
//
// The source's own comments before its root ("<!--source: ...-->", which
// DefDerive gives to no copy) are kept when the source is written anew.
//
// The two copies of one model must agree in everything but their texts and
// comments; where they do not (an element, an attribute or the layout
// differs), the tool stops and names the place, and writes nothing. A text
// that differs although neither copy is in Chinese is probably a value on
// which the copies disagree: each copy keeps its own, and the tool says so.

#include "defs/XmlDocument.h"

#include "platform/AtomicFile.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using defs::CXmlDocument;
using defs::XmlNode;

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The selector of the source's own comments (DefDerive).
constexpr const char* k_strSourceSelector = "source";

// One node of a model's two copies at once.
struct structBiNode {
    enum EnumKind { Element, Comment, Blank } nKind = Element;
    std::string strName;
    Attributes vecAttributes;
    bool bLeaf = false;  // an element holding text only (or nothing)
    std::string strEn;   // the text (leaf, comment, blank) of each language
    std::string strCn;
    std::vector<structBiNode> vecChildren;
};

// A child of the source: a node with the blank text before it, held by some
// of the family's models, each with its own version.
struct structToken {
    std::string strKey;
    std::string strBlank; // the blank text before the node, the same in every version
    std::vector<std::string> vecModels;
    std::vector<structBiNode> vecVersions; // one per model, in vecModels' order
};

class CMerger {
public:
    std::string m_strFault;
    std::vector<std::string> m_vecNotes;

    // The two copies of one model as one tree.
    bool Pair(XmlNode en, XmlNode cn, const std::string& model, const std::string& path, structBiNode& out)
    {
        if (en->type != cn->type)
            return Fail(path, "a " + Kind(en) + " in the English copy is a " + Kind(cn) + " in the Chinese copy");
        if (en->type == XML_COMMENT_NODE) {
            out.nKind = structBiNode::Comment;
            out.strEn = CXmlDocument::NodeContent(en);
            out.strCn = CXmlDocument::NodeContent(cn);
            return true;
        }
        if (en->type == XML_TEXT_NODE) {
            out.nKind = structBiNode::Blank;
            out.strEn = CXmlDocument::NodeContent(en);
            out.strCn = CXmlDocument::NodeContent(cn);
            if (!xmlIsBlankNode(en) || !xmlIsBlankNode(cn))
                return Fail(path, "text stands beside elements");
            if (out.strEn != out.strCn)
                return Fail(path, "the copies are laid out differently");
            return true;
        }
        if (en->type != XML_ELEMENT_NODE)
            return Fail(path, "holds a " + Kind(en) + ", which a definition does not use");
        out.nKind = structBiNode::Element;
        out.strName = CXmlDocument::NodeName(en);
        std::string here = path + "/" + out.strName;
        if (out.strName != CXmlDocument::NodeName(cn))
            return Fail(here, "is called " + CXmlDocument::NodeName(cn) + " in the Chinese copy");
        out.vecAttributes = AttributesOf(en);
        if (out.vecAttributes != AttributesOf(cn))
            return Fail(here, "has other attributes in the Chinese copy");
        for (const auto& [name, value] : out.vecAttributes) {
            if (IsDirective(name))
                return Fail(here, "has an attribute " + name + ", which the source uses for itself");
        }
        bool enLeaf = IsLeaf(en);
        if (enLeaf != IsLeaf(cn))
            return Fail(here, "holds elements in one copy and text in the other");
        if (enLeaf) {
            out.bLeaf = true;
            out.strEn = CXmlDocument::NodeContent(en);
            out.strCn = CXmlDocument::NodeContent(cn);
            if (out.strEn != out.strCn && IsAscii(out.strCn))
                m_vecNotes.push_back(model + " " + here + ": the English copy says \"" + out.strEn +
                                     "\", the Chinese copy \"" + out.strCn + "\"; each copy keeps its own");
            return true;
        }
        XmlNode a = en->children;
        XmlNode b = cn->children;
        for (; a && b; a = a->next, b = b->next) {
            structBiNode child;
            if (!Pair(a, b, model, here, child))
                return false;
            out.vecChildren.push_back(std::move(child));
        }
        if (a || b)
            return Fail(here, "has more children in the " + std::string(a ? "English" : "Chinese") + " copy");
        return true;
    }

    // The models' trees as one source tree: tokens of the root's level.
    bool Family(const std::vector<std::string>& models, const std::vector<structBiNode>& roots,
                std::vector<structBiNode>& out)
    {
        m_vecFamily = models;
        std::vector<structToken> tokens;
        for (size_t m = 0; m < models.size(); ++m)
            Align(tokens, Tokenize(roots[m].vecChildren, models[m]), models[m]);
        return Resolve(tokens, models, "", out);
    }

    static bool IsAscii(const std::string& text)
    {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

private:
    std::vector<std::string> m_vecFamily; // the models, in the order given

    bool Fail(const std::string& where, const std::string& why)
    {
        m_strFault = (where.empty() ? "" : where + ": ") + why;
        return false;
    }

    static std::string Kind(XmlNode node)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE: return "element";
        case XML_TEXT_NODE: return "text";
        case XML_COMMENT_NODE: return "comment";
        case XML_CDATA_SECTION_NODE: return "CDATA section";
        case XML_PI_NODE: return "processing instruction";
        default: return "node of kind " + std::to_string(node->type);
        }
    }

    bool IsDirective(const std::string& name) const
    {
        return name == "en" || name == "cn" || name == "cn-name" || name == "models" || name == "comments" ||
               name == "layout";
    }

    static Attributes AttributesOf(XmlNode element)
    {
        Attributes out;
        for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
            xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
            out.emplace_back(reinterpret_cast<const char*>(attribute->name),
                             value ? reinterpret_cast<const char*>(value) : "");
            xmlFree(value);
        }
        return out;
    }

    static bool IsLeaf(XmlNode element)
    {
        for (XmlNode child = element->children; child; child = child->next) {
            if (child->type != XML_TEXT_NODE)
                return false;
        }
        return true;
    }

    // "{model}" for the model's name in a comment of a family.
    static std::string Generic(std::string text, const std::string& model)
    {
        for (size_t at = 0; (at = text.find(model, at)) != std::string::npos;) {
            bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
            bool after = at + model.size() >= text.size() ||
                         !std::isalnum(static_cast<unsigned char>(text[at + model.size()]));
            if (before && after) {
                text.replace(at, model.size(), "{model}");
                at += 7;
            } else {
                at += model.size();
            }
        }
        return text;
    }

    // The children as tokens: each node with the blank text before it.
    std::vector<structToken> Tokenize(const std::vector<structBiNode>& children, const std::string& model)
    {
        std::vector<structToken> tokens;
        std::string blank;
        for (const structBiNode& child : children) {
            if (child.nKind == structBiNode::Blank) {
                blank += child.strEn;
                continue;
            }
            structToken token;
            structBiNode node = child;
            if (node.nKind == structBiNode::Comment && m_vecFamily.size() > 1) {
                node.strEn = Generic(node.strEn, model);
                node.strCn = Generic(node.strCn, model);
            }
            token.strKey = blank + "\n" + KeyOf(node);
            token.strBlank = blank;
            token.vecModels = {model};
            token.vecVersions = {std::move(node)};
            tokens.push_back(std::move(token));
            blank.clear();
        }
        structToken tail;
        tail.strKey = blank + "\n\x02tail";
        structBiNode end;
        end.nKind = structBiNode::Blank;
        end.strEn = end.strCn = blank;
        tail.vecModels = {model};
        tail.vecVersions = {end};
        tokens.push_back(std::move(tail));
        return tokens;
    }

    static std::string KeyOf(const structBiNode& node)
    {
        if (node.nKind == structBiNode::Comment)
            return "<!--" + node.strEn + "\x01" + node.strCn;
        std::string key = "<" + node.strName;
        for (const auto& [name, value] : node.vecAttributes)
            key += " " + name + "=" + value;
        return key;
    }

    // Adds one model's tokens to the family's, matching equal keys in order
    // (longest common subsequence); the others go in where they stand.
    static void Align(std::vector<structToken>& family, std::vector<structToken> tokens, const std::string& model)
    {
        if (family.empty()) {
            family = std::move(tokens);
            return;
        }
        const size_t n = family.size();
        const size_t m = tokens.size();
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                lcs[i][j] = family[i].strKey == tokens[j].strKey ? lcs[i + 1][j + 1] + 1
                                                                  : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        std::vector<structToken> merged;
        size_t i = 0;
        size_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && family[i].strKey == tokens[j].strKey) {
                family[i].vecModels.push_back(model);
                family[i].vecVersions.push_back(std::move(tokens[j].vecVersions[0]));
                merged.push_back(std::move(family[i]));
                ++i;
                ++j;
            } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
                merged.push_back(std::move(tokens[j++]));
            } else {
                merged.push_back(std::move(family[i++]));
            }
        }
        family = std::move(merged);
    }

    static bool Same(const structBiNode& a, const structBiNode& b)
    {
        if (a.nKind != b.nKind || a.strName != b.strName || a.vecAttributes != b.vecAttributes ||
            a.bLeaf != b.bLeaf || a.strEn != b.strEn || a.strCn != b.strCn ||
            a.vecChildren.size() != b.vecChildren.size())
            return false;
        for (size_t i = 0; i < a.vecChildren.size(); ++i)
            if (!Same(a.vecChildren[i], b.vecChildren[i]))
                return false;
        return true;
    }

    static std::string Joined(const std::vector<std::string>& words)
    {
        std::string out;
        for (const std::string& word : words)
            out += (out.empty() ? "" : " ") + word;
        return out;
    }

    // The models of `all` in the family's order.
    std::vector<std::string> Ordered(std::vector<std::string> models) const
    {
        std::sort(models.begin(), models.end(), [&](const std::string& a, const std::string& b) {
            return std::find(m_vecFamily.begin(), m_vecFamily.end(), a) <
                   std::find(m_vecFamily.begin(), m_vecFamily.end(), b);
        });
        return models;
    }

    // The source's nodes of one level from the family's tokens; `all` are the
    // models that hold the level's parent.
    bool Resolve(std::vector<structToken>& tokens, const std::vector<std::string>& all, const std::string& path,
                 std::vector<structBiNode>& out)
    {
        for (structToken& token : tokens) {
            std::vector<size_t> order(token.vecModels.size());
            for (size_t k = 0; k < order.size(); ++k)
                order[k] = k;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return std::find(m_vecFamily.begin(), m_vecFamily.end(), token.vecModels[a]) <
                       std::find(m_vecFamily.begin(), m_vecFamily.end(), token.vecModels[b]);
            });
            std::vector<std::string> models;
            std::vector<structBiNode> versions;
            for (size_t k : order) {
                models.push_back(token.vecModels[k]);
                versions.push_back(std::move(token.vecVersions[k]));
            }
            const std::string& blank = token.strBlank;
            if (versions.front().nKind == structBiNode::Blank) {
                if (models.size() != all.size())
                    return Fail(path, "the models' copies end their children differently");
                out.push_back(versions.front());
                continue;
            }
            const bool everyModel = models.size() == all.size();
            std::vector<structBiNode> made;
            if (!ResolveToken(versions, models, path, made))
                return false;
            for (structBiNode& node : made) {
                if (!blank.empty()) {
                    structBiNode space;
                    space.nKind = structBiNode::Blank;
                    space.strEn = space.strCn = blank;
                    out.push_back(space);
                }
                if (!everyModel && node.nKind == structBiNode::Element && !HasModels(node))
                    node.vecAttributes.emplace_back("models", Joined(models));
                if (!everyModel && node.nKind == structBiNode::Comment && m_vecFamily.size() > 1)
                    node.strName = Joined(models) + (node.strName.empty() ? "" : " " + node.strName);
                if (node.nKind == structBiNode::Comment && node.strName.empty() && ReadsAsSelectors(node.strEn))
                    return Fail(path, "the comment \"" + node.strEn + "\" would read as one for some copies only");
                out.push_back(std::move(node));
            }
        }
        return true;
    }

    // Whether a plain comment starts as one for some copies only does
    // ("en: ...", "QX310KB: ..."), which DefDerive would take it for.
    bool ReadsAsSelectors(const std::string& text) const
    {
        const size_t colon = text.find(':');
        if (text.empty() || text[0] == ' ' || colon == std::string::npos || colon == 0)
            return false;
        std::string words = text.substr(0, colon);
        for (size_t start = 0; start <= words.size();) {
            size_t end = words.find(' ', start);
            const std::string word = words.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!word.empty() && word != "en" && word != "cn" && word != k_strSourceSelector &&
                std::find(m_vecFamily.begin(), m_vecFamily.end(), word) == m_vecFamily.end())
                return false;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return true;
    }

    static bool HasModels(const structBiNode& node)
    {
        return std::any_of(node.vecAttributes.begin(), node.vecAttributes.end(),
                           [](const auto& attribute) { return attribute.first == "models"; });
    }

    // A node held by `models` with one version each: as one source node, or
    // as alternatives that each say their models. A comment's selectors go
    // in strName while it is made.
    bool ResolveToken(std::vector<structBiNode>& versions, const std::vector<std::string>& models,
                      const std::string& path, std::vector<structBiNode>& made)
    {
        structBiNode& first = versions.front();
        if (first.nKind == structBiNode::Comment) {
            // Equal keys: every version says the same.
            if (first.strEn == first.strCn) {
                made.push_back(first);
            } else {
                structBiNode en = first;
                en.strName = "en";
                en.strCn = en.strEn;
                structBiNode cn = first;
                cn.strName = "cn";
                cn.strEn = cn.strCn;
                made.push_back(en);
                made.push_back(cn);
            }
            return true;
        }
        const std::string here = path + "/" + first.strName;
        bool allSame = std::all_of(versions.begin(), versions.end(), [&](const structBiNode& v) { return Same(v, first); });
        bool allLeaves = std::all_of(versions.begin(), versions.end(), [](const structBiNode& v) { return v.bLeaf; });
        if (allSame && first.bLeaf) {
            made.push_back(first);
            return true;
        }
        if (allLeaves &&
            std::all_of(versions.begin(), versions.end(), [](const structBiNode& v) { return v.strEn == v.strCn; })) {
            // A value of its own for some models.
            std::map<std::string, unsigned> counts;
            for (const structBiNode& v : versions)
                ++counts[v.strEn];
            std::string common = first.strEn;
            for (const structBiNode& v : versions)
                if (counts[v.strEn] > counts[common])
                    common = v.strEn;
            structBiNode node = first;
            node.strEn = node.strCn = common;
            for (size_t k = 0; k < versions.size(); ++k)
                if (versions[k].strEn != common)
                    node.vecAttributes.emplace_back(models[k], versions[k].strEn);
            made.push_back(std::move(node));
            return true;
        }
        bool rowOfLeaves = !allLeaves && std::all_of(versions.begin(), versions.end(), [](const structBiNode& v) {
            return !v.bLeaf && std::all_of(v.vecChildren.begin(), v.vecChildren.end(), [](const structBiNode& c) {
                return c.nKind != structBiNode::Element || c.bLeaf;
            });
        });
        // (An element alike in every model is merged child by child too: its
        // comments may differ between the languages.)
        if (!allLeaves && std::none_of(versions.begin(), versions.end(), [](const structBiNode& v) { return v.bLeaf; }) &&
            (allSame || !(rowOfLeaves && NeedsSplit(versions)))) {
            // Alike in shape: one element, its children merged in turn.
            std::vector<structToken> tokens;
            for (size_t k = 0; k < versions.size(); ++k)
                Align(tokens, Tokenize(versions[k].vecChildren, models[k]), models[k]);
            structBiNode node = first;
            node.vecChildren.clear();
            if (!Resolve(tokens, models, here, node.vecChildren))
                return false;
            made.push_back(std::move(node));
            return true;
        }
        // Alternatives: the models grouped by equal versions.
        std::vector<bool> taken(versions.size(), false);
        for (size_t k = 0; k < versions.size(); ++k) {
            if (taken[k])
                continue;
            std::vector<std::string> group;
            for (size_t l = k; l < versions.size(); ++l) {
                if (!taken[l] && Same(versions[l], versions[k])) {
                    taken[l] = true;
                    group.push_back(models[l]);
                }
            }
            structBiNode node = versions[k];
            node.vecAttributes.emplace_back("models", Joined(Ordered(group)));
            made.push_back(std::move(node));
        }
        return true;
    }

    // Whether a row of leaves, alike in shape in every version, differs in a
    // text of some language: then each group of models has a row of its own,
    // which reads better than alternatives of single texts.
    static bool NeedsSplit(const std::vector<structBiNode>& versions)
    {
        const structBiNode& first = versions.front();
        bool languageDiffers = false;
        for (const structBiNode& v : versions) {
            if (v.vecChildren.size() != first.vecChildren.size())
                return false;
            for (size_t i = 0; i < v.vecChildren.size(); ++i) {
                const structBiNode& a = first.vecChildren[i];
                const structBiNode& b = v.vecChildren[i];
                if (a.nKind != b.nKind || a.strName != b.strName || a.vecAttributes != b.vecAttributes)
                    return false;
                if ((a.strEn != b.strEn || a.strCn != b.strCn) && (a.strEn != a.strCn || b.strEn != b.strCn))
                    languageDiffers = true;
            }
        }
        return languageDiffers;
    }
};

std::string Escaped(const std::string& text, bool attribute)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

void Write(const structBiNode& node, std::string& out)
{
    if (node.nKind == structBiNode::Blank) {
        out += node.strEn;
        return;
    }
    if (node.nKind == structBiNode::Comment) {
        out += "<!--" + (node.strName.empty() ? "" : node.strName + ":") + node.strEn + "-->";
        return;
    }
    out += "<" + node.strName;
    for (const auto& [name, value] : node.vecAttributes)
        out += " " + name + "=\"" + Escaped(value, true) + "\"";
    if (node.bLeaf && node.strEn != node.strCn) {
        out += " en=\"" + Escaped(node.strEn, true) + "\" cn=\"" + Escaped(node.strCn, true) + "\"/>";
        return;
    }
    if (node.bLeaf ? node.strEn.empty() : node.vecChildren.empty()) {
        out += "/>";
        return;
    }
    out += ">";
    if (node.bLeaf)
        out += Escaped(node.strEn, false);
    for (const structBiNode& child : node.vecChildren)
        Write(child, out);
    out += "</" + node.strName + ">";
}

struct structCopies {
    std::string strModel;
    std::string strEn;
    std::string strCn;
};

bool Load(const std::string& file, CXmlDocument& doc, std::string& why)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(file, bytes, &why))
        return false;
    if (!doc.Parse(bytes, true)) {
        why = doc.LastError();
        return false;
    }
    return true;
}

// The comments before the root of the source as it stands that are its own
// ("<!--source: ...-->"), each written out; none when there is no source yet.
std::string SourceComments(const std::string& source)
{
    std::string bytes;
    CXmlDocument doc;
    if (!platform::g_fReadWholeFile(source, bytes, nullptr) || !doc.Parse(bytes, true))
        return {};
    std::string out;
    const std::string selector = std::string(k_strSourceSelector) + ":";
    for (XmlNode node = doc.DocumentNode()->children; node && node->type != XML_ELEMENT_NODE; node = node->next) {
        const std::string text = node->type == XML_COMMENT_NODE ? CXmlDocument::NodeContent(node) : "";
        if (text.rfind(selector, 0) == 0)
            out += "<!--" + text + "-->\n";
    }
    return out;
}

int Run(const std::string& output, const std::vector<structCopies>& copies, bool family)
{
    CMerger merger;
    std::vector<std::string> models;
    std::vector<structBiNode> documents;
    for (const structCopies& pair : copies) {
        CXmlDocument en;
        CXmlDocument cn;
        std::string why;
        for (auto [file, doc] : {std::pair{&pair.strEn, &en}, std::pair{&pair.strCn, &cn}}) {
            if (!Load(*file, *doc, why)) {
                std::fprintf(stderr, "DefMerge: %s: %s\n", file->c_str(), why.c_str());
                return 1;
            }
        }
        // The document level: comments around the root, and the root.
        structBiNode top;
        XmlNode a = en.DocumentNode()->children;
        XmlNode b = cn.DocumentNode()->children;
        for (; a && b; a = a->next, b = b->next) {
            structBiNode child;
            if (!merger.Pair(a, b, pair.strModel, "", child)) {
                std::fprintf(stderr, "DefMerge: %s and %s: %s\n", pair.strEn.c_str(), pair.strCn.c_str(),
                             merger.m_strFault.c_str());
                return 1;
            }
            top.vecChildren.push_back(std::move(child));
        }
        if (a || b) {
            std::fprintf(stderr, "DefMerge: %s and %s: the copies hold different nodes around the root\n",
                         pair.strEn.c_str(), pair.strCn.c_str());
            return 1;
        }
        models.push_back(pair.strModel);
        documents.push_back(std::move(top));
    }
    std::vector<structBiNode> level;
    if (!merger.Family(models, documents, level)) {
        std::fprintf(stderr, "DefMerge: %s\n", merger.m_strFault.c_str());
        return 1;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + SourceComments(output);
    bool rootSeen = false;
    for (structBiNode& node : level) {
        if (node.nKind == structBiNode::Blank)
            continue;
        if (node.nKind == structBiNode::Element) {
            if (rootSeen) {
                std::fprintf(stderr, "DefMerge: the models' copies have different root elements\n");
                return 1;
            }
            rootSeen = true;
            Attributes directives{{"comments", "both"}, {"layout", "kept"}};
            if (family)
                directives.emplace_back("models", [&] {
                    std::string all;
                    for (const std::string& model : models)
                        all += (all.empty() ? "" : " ") + model;
                    return all;
                }());
            node.vecAttributes.insert(node.vecAttributes.end(), directives.begin(), directives.end());
        }
        Write(node, text);
        text += "\n";
    }
    for (const std::string& note : merger.m_vecNotes)
        std::fprintf(stderr, "DefMerge: note: %s\n", note.c_str());
    std::string why;
    if (!platform::g_fWriteFileAtomic(output, text, &why)) {
        std::fprintf(stderr, "DefMerge: cannot write %s: %s\n", output.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3)
        return Run(args[0], {{"", args[1], args[2]}}, false);
    std::vector<structCopies> copies;
    size_t i = 1;
    while (i + 4 <= args.size() && args[i] == "--model") {
        copies.push_back({args[i + 1], args[i + 2], args[i + 3]});
        i += 4;
    }
    if (!args.empty() && !copies.empty() && i == args.size())
        return Run(args[0], copies, true);
    std::fprintf(stderr, "usage: DefMerge <source.xml> <en.xml> <cn.xml>\n"
                         "       DefMerge <source.xml> --model MODEL <en.xml> <cn.xml> [--model MODEL <en.xml> <cn.xml>]...\n");
    return 2;
}
