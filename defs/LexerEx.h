#pragma once
// CLexerEx: the base of every definition reader. It owns one XML document,
// loads it from a file or from text, saves it, and offers the node operations
// the readers' queries are built on. Every operation returns 1 for success
// and 0 for failure and shows nothing; a query that finds nothing leaves its
// output as it was, so callers preset what they test. Texts are UTF-8.

#include "XmlDocument.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CLexerEx {
public:
    using XmlNode = defs::XmlNode;

    CLexerEx();
    virtual ~CLexerEx();
    CLexerEx(const CLexerEx&) = delete;
    CLexerEx& operator=(const CLexerEx&) = delete;

    // Appends a line break to the root element and writes the document to path
    // (atomically, in the encoding its declaration names).
    virtual int Save(const char* path);
    // Releases the document; always 1.
    virtual int Close();

    // Makes an empty document; a reader has none until this succeeded.
    int CreateDocument();
    // Parses the file at path; on failure the reader is left without a document.
    int Load(const char* path);
    // Parses the text; on failure the reader is left without a document.
    int LoadXML(const char* text);
    int LoadXML(std::string_view text);

    // Appends <name>text</name>: as the root when parentPath is empty, else
    // under the node at parentPath, after a "\n\t" text node.
    int AppendElement(const char* name, const char* text, const char* parentPath);

    // out = text of the node at path relative to node (the document when node
    // is null); an empty path names node itself.
    int GetNodeText(XmlNode node, const char* path, std::string& out);
    // out = that text read as a decimal number (atol rules).
    int GetNodeNumber(XmlNode node, const char* path, unsigned& out);
    // Among the nodes at path whose "id" attribute is id, the number of child
    // in the last one. 0 when a selected node has no "id".
    int GetNumberById(XmlNode node, const char* path, const char* child, int id, unsigned& out);
    // The text of child in the first node at path whose "id" is id.
    int GetTextById(XmlNode node, const char* path, const char* child, int id, std::string& out);

    static int GetNodeName(XmlNode node, std::string& out);
    static int GetNodeTextValue(XmlNode node, std::string& out);
    static int GetNodeInt(XmlNode node, int& out);

    // The reason of the last failed load or save ("" when there was none).
    const std::string& LastError() const { return m_strError; }
    // The kind and line of the last failed load's fault.
    defs::EnumXmlFault LastFault() const { return m_nFault; }
    int LastFaultLine() const { return m_nFaultLine; }
    bool HasDocument() const { return m_pDocument && m_pDocument->IsOpen(); }
    // A document with a root element: the only kind that answers queries.
    bool HasContent() const;

protected:
    // Selection helpers for the readers; both fail without a document.
    // Selections from the top of the document are remembered until the
    // document changes, so a reader's repeated queries do not walk it again.
    XmlNode SelectSingleNode(XmlNode context, const char* path);
    bool SelectNodes(XmlNode context, const char* path, std::vector<XmlNode>& nodes);
    // The document itself, for readers that change it (remembered selections are dropped).
    defs::CXmlDocument* Document()
    {
        Forget();
        return m_pDocument.get();
    }
    // The document to read from (null without content); what a reader
    // keeps of it must be dropped in DocumentChanged.
    defs::CXmlDocument* ContentDocument() { return HasContent() ? m_pDocument.get() : nullptr; }
    // Called whenever the document is replaced, changed or closed: a reader
    // that keeps facts read from it drops them here.
    virtual void DocumentChanged() {}

private:
    const std::vector<XmlNode>& selectFromTop(const char* path);
    void Forget();

    std::unique_ptr<defs::CXmlDocument> m_pDocument;
    std::string m_strError;
    defs::EnumXmlFault m_nFault = defs::EnumXmlFault::None;
    int m_nFaultLine = 0;
    std::unordered_map<std::string, std::vector<XmlNode>> m_selections;
};
