#pragma once
// IProjectLexer: the reader and writer of a project file (".tvp"): an XML
// document in UTF-16LE with a byte-order mark, whose root "project" holds ten
// header elements and one "file" element per project file. Made by
// ILexerCreater::CreateProjectLexer; the holder ends it with ReleaseLexer,
// never with delete. Every int result is 1 for success and 0 for failure; the
// default bodies do nothing and report success. Nothing is ever shown. Texts
// are UTF-8.

#include "model/FileProp.h"

#include <string>

class IProjectLexer {
public:
    IProjectLexer() = default;
    IProjectLexer(const IProjectLexer&) = default;
    IProjectLexer& operator=(const IProjectLexer&) = default;

    // Appends one entry per element the path selects ("//project/file"), in
    // document order. Each needs its "id" attribute and all nine children; the
    // first that lacks one ends the call with 0, the entries before it staying.
    virtual int GetFileList(FilePropList* list, const char* path) { return 1; }
    // Appends one "file" element per entry under the node at parentPath ("//project").
    virtual int SetFileList(const FilePropList* list, const char* parentPath) { return 1; }
    // <name>value</name>, the value written in decimal; see the text overload.
    virtual int SetNodeTextByName(const char* name, unsigned value, const char* parentPath) { return 1; }
    // <name>text</name>: the root when parentPath is empty, else appended after
    // a line feed and a tab under the node at parentPath. An empty name fails.
    virtual int SetNodeTextByName(const char* name, const char* text, const char* parentPath) { return 1; }
    // The text of the node at path read as a decimal number.
    virtual int GetNodeTextByName(const char* path, unsigned& value) { return 1; }
    // All the text of the node at path, exactly as stored.
    virtual int GetNodeTextByName(const char* path, std::string& text) { return 1; }
    // Closes the root with a line feed and writes the document to path, whole
    // or not at all.
    virtual int Save(const char* path) { return 1; }
    // Appends a processing instruction to the document.
    virtual int CreateProcessingInstruction(const char* target, const char* data) { return 1; }
    // Releases the document and deletes the object.
    virtual void ReleaseLexer() {}
    // Sets (or creates) the attribute on the node at path.
    virtual int SetAttribute(const char* path, const char* name, const char* value) { return 1; }
    // The attribute of the node at path; a missing attribute gives "" and 1.
    virtual int GetAttribute(const char* path, const char* name, std::string& value) { return 1; }

    // The reason of the last failure ("" when there was none).
    virtual std::string GetLastError() const { return {}; }

protected:
    virtual ~IProjectLexer() = default;
};
