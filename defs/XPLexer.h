#pragma once
// CXPLexer: the project-file reader and writer over one XML document. A
// written file is laid out by the text nodes the writer puts in (a line feed
// and tabs before each element) and saved by the deterministic writer, so the
// same project always gives the same bytes.

#include "LexerEx.h"
#include "ProjectLexer.h"

class CXPLexer : public IProjectLexer, public CLexerEx {
public:
    CXPLexer() = default;

    int GetFileList(FilePropList* list, const char* path) override;
    int SetFileList(const FilePropList* list, const char* parentPath) override;
    int SetNodeTextByName(const char* name, unsigned value, const char* parentPath) override;
    int SetNodeTextByName(const char* name, const char* text, const char* parentPath) override;
    int GetNodeTextByName(const char* path, unsigned& value) override;
    int GetNodeTextByName(const char* path, std::string& text) override;
    // Writes UTF-16LE with a byte-order mark, atomically.
    int Save(const char* path) override;
    int CreateProcessingInstruction(const char* target, const char* data) override;
    void ReleaseLexer() override;
    int SetAttribute(const char* path, const char* name, const char* value) override;
    int GetAttribute(const char* path, const char* name, std::string& value) override;
    std::string GetLastError() const override;

private:
    ~CXPLexer() override = default;

    // Appends a text node and then child under parent.
    bool AppendAfterText(XmlNode parent, const char* text, XmlNode child);
    int Fail(std::string why);

    std::string m_strLastError;
};
