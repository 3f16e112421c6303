#include "XPLexer.h"

#include "XmlTextWriter.h"

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <string>

using defs::CXmlDocument;

namespace {

// The nine children of a "file" element, in the order they are written.
constexpr const char* k_fileChildren[] = {"FileType", "ProgType", "Author", "Caption", "CreateTime",
                                          "FileName", "LastModifyTime", "FileDesc", "POUID"};

} // namespace

int CXPLexer::Fail(std::string why)
{
    m_strLastError = std::move(why);
    return 0;
}

std::string CXPLexer::GetLastError() const
{
    if (!m_strLastError.empty())
        return m_strLastError;
    return LastError();
}

bool CXPLexer::AppendAfterText(XmlNode parent, const char* text, XmlNode child)
{
    CXmlDocument* document = Document();
    XmlNode space = document->NewText(text);
    if (!space || !document->AppendChild(parent, space)) {
        CXmlDocument::FreeNode(space);
        return false;
    }
    return document->AppendChild(parent, child);
}

int CXPLexer::GetFileList(FilePropList* list, const char* path)
{
    m_strLastError.clear();
    if (!list)
        return Fail("no list to fill");
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return Fail(std::string("cannot select ") + (path ? path : ""));
    for (XmlNode node : nodes) {
        structFileProp entry;
        std::string id;
        if (!CXmlDocument::Attribute(node, "id", id))
            return Fail("a file entry has no id");
        entry.nFileID = defs::g_fParseLeadingInt(id);
        XmlNode children[std::size(k_fileChildren)];
        for (std::size_t i = 0; i < std::size(k_fileChildren); ++i) {
            children[i] = CXmlDocument::ChildElement(node, k_fileChildren[i]);
            if (!children[i])
                return Fail("file entry " + id + " has no " + k_fileChildren[i]);
        }
        auto text = [&](int i) { return CXmlDocument::NodeContent(children[i]); };
        entry.FileType = defs::g_fParseLeadingInt(text(0));
        entry.ProgType = defs::g_fParseLeadingInt(text(1));
        entry.Author = text(2);
        entry.Caption = text(3);
        entry.CreateTime = text(4);
        entry.FileName = text(5);
        entry.LastModifyTime = text(6);
        entry.FileDesc = text(7);
        entry.POUID = defs::g_fParseLeadingInt(text(8));
        entry.bCrypted = 0;
        list->push_back(std::move(entry));
    }
    return 1;
}

int CXPLexer::SetFileList(const FilePropList* list, const char* parentPath)
{
    m_strLastError.clear();
    if (!list)
        return 1;
    if (!HasContent())
        return Fail("the document has no root");
    CXmlDocument* document = Document();
    for (const structFileProp& entry : *list) {
        XmlNode file = document->NewElement("file", "");
        if (!file)
            return Fail("cannot create a file element");
        if (!document->SetAttribute(file, "id", std::to_string(entry.nFileID))) {
            CXmlDocument::FreeNode(file);
            return Fail("cannot set the id of a file element");
        }
        const std::string values[] = {std::to_string(entry.FileType),
                                      std::to_string(entry.ProgType),
                                      entry.Author,
                                      entry.Caption,
                                      entry.CreateTime,
                                      platform::g_fFileNameOf(entry.FileName),
                                      entry.LastModifyTime,
                                      entry.FileDesc,
                                      std::to_string(entry.POUID)};
        for (std::size_t i = 0; i < std::size(k_fileChildren); ++i) {
            XmlNode child = document->NewElement(k_fileChildren[i], values[i]);
            if (!child || !AppendAfterText(file, "\n\t\t", child)) {
                CXmlDocument::FreeNode(child);
                CXmlDocument::FreeNode(file);
                return Fail(std::string("cannot write ") + k_fileChildren[i] + " of file entry " +
                            std::to_string(entry.nFileID) + ": " + document->LastError());
            }
        }
        XmlNode closing = document->NewText("\n\t");
        if (!closing || !document->AppendChild(file, closing)) {
            CXmlDocument::FreeNode(closing);
            CXmlDocument::FreeNode(file);
            return Fail("cannot close a file element");
        }
        XmlNode parent = SelectSingleNode(nullptr, parentPath);
        if (!CXmlDocument::IsElement(parent) || !AppendAfterText(parent, "\n\t", file)) {
            CXmlDocument::FreeNode(file);
            return Fail(std::string("cannot append to ") + (parentPath ? parentPath : ""));
        }
    }
    return 1;
}

int CXPLexer::SetNodeTextByName(const char* name, unsigned value, const char* parentPath)
{
    return SetNodeTextByName(name, std::to_string(static_cast<int>(value)).c_str(), parentPath);
}

int CXPLexer::SetNodeTextByName(const char* name, const char* text, const char* parentPath)
{
    m_strLastError.clear();
    if (!AppendElement(name, text, parentPath))
        return Fail(std::string("cannot write element ") + (name ? name : "") +
                    (Document() ? ": " + Document()->LastError() : std::string()));
    return 1;
}

int CXPLexer::GetNodeTextByName(const char* path, unsigned& value)
{
    std::string text;
    if (!GetNodeTextByName(path, text))
        return 0;
    value = static_cast<unsigned>(defs::g_fParseLeadingNumber(text));
    return 1;
}

int CXPLexer::GetNodeTextByName(const char* path, std::string& text)
{
    m_strLastError.clear();
    XmlNode node = SelectSingleNode(nullptr, path);
    if (!node)
        return Fail(std::string("no ") + (path ? path : ""));
    text = CXmlDocument::NodeContent(node);
    return 1;
}

int CXPLexer::Save(const char* path)
{
    m_strLastError.clear();
    if (!path || !*path)
        return Fail("no path to write to");
    if (!HasContent())
        return Fail("the document has no root");
    CXmlDocument* document = Document();
    XmlNode lineBreak = document->NewText("\n");
    if (!lineBreak || !document->AppendChild(document->Root(), lineBreak)) {
        CXmlDocument::FreeNode(lineBreak);
        return Fail("cannot close the root");
    }
    std::string text;
    std::string why;
    if (!defs::g_fWriteXmlText(*document, text, why))
        return Fail(why);
    if (!platform::g_fWriteFileAtomic(platform::g_fToPosixPath(path), platform::g_fUtf8ToUtf16LEWithBom(text),
                                      &why))
        return Fail(why.empty() ? std::string("cannot write ") + path : why);
    return 1;
}

int CXPLexer::CreateProcessingInstruction(const char* target, const char* data)
{
    m_strLastError.clear();
    CXmlDocument* document = Document();
    if (!document || !target)
        return Fail("no document");
    XmlNode pi = document->NewProcessingInstruction(target, data ? data : "");
    if (!pi || !document->AppendChild(document->DocumentNode(), pi)) {
        CXmlDocument::FreeNode(pi);
        return Fail(std::string("cannot add the processing instruction ") + target);
    }
    return 1;
}

void CXPLexer::ReleaseLexer()
{
    Close();
    delete this;
}

int CXPLexer::SetAttribute(const char* path, const char* name, const char* value)
{
    m_strLastError.clear();
    XmlNode node = SelectSingleNode(nullptr, path);
    if (!CXmlDocument::IsElement(node))
        return Fail(std::string("no element ") + (path ? path : ""));
    if (!name || !Document()->SetAttribute(node, name, value ? value : ""))
        return Fail(std::string("cannot set the attribute ") + (name ? name : ""));
    return 1;
}

int CXPLexer::GetAttribute(const char* path, const char* name, std::string& value)
{
    m_strLastError.clear();
    XmlNode node = SelectSingleNode(nullptr, path);
    if (!CXmlDocument::IsElement(node) || !name)
        return Fail(std::string("no element ") + (path ? path : ""));
    std::string found;
    value = CXmlDocument::Attribute(node, name, found) ? found : std::string();
    return 1;
}
