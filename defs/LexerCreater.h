#pragma once
// ILexerCreater: the one way the system obtains a definition reader. It finds
// the model libraries of a folder, pulls a model's XML out of its library and
// builds a reader over a file, a text or a library's text. The caller owns
// each reader it gets and ends it with the reader's ReleaseLexer. No library
// stays loaded once a call has returned. Failures are a null reader or 0;
// LastError() then tells why, for logs and tests (nothing is shown).

#include "AmpcapLexer.h"
#include "CommLinkedLexer.h"
#include "ErrorLexer.h"
#include "HWLexer.h"
#include "InstLexer.h"
#include "PLCLib.h"
#include "ProjectLexer.h"
#include "ModuleDefinitionLexer.h"
#include "XmlDocument.h"

#include <string>
#include <string_view>

class ILexerCreater {
public:
    ILexerCreater() = default;
    ILexerCreater(const ILexerCreater&) = default;
    ILexerCreater& operator=(const ILexerCreater&) = default;
    virtual ~ILexerCreater() = default;

    // Readers over the file at path; an empty path gives a reader with an empty document.
    IHWLexer* CreateHardwareLexer(const char* path);
    IInstLexer* CreateInstructionLexer(const char* path);
    // The project-file reader: over the file at path, or, with an empty path,
    // over an empty document to be written.
    IProjectLexer* CreateProjectLexer(const char* path);

    // A reader of the message catalogue over its text (any declared encoding); an
    // empty text gives a reader on which every query returns 0. Null when the
    // text is not well-formed XML.
    IErrorLexer* CreateErrorLexer(std::string_view text);
    // The same over the catalogue this library carries (ErrorCatalogue.h).
    IErrorLexer* CreateErrorLexer();

    // A reader of the power-budget tool's power table over its text; an empty
    // text gives a reader on which every query returns 0. Null when the text
    // is not well-formed XML.
    IAmpcapLexer* CreateAmpcapLexer(std::string_view text);

    // The special-module reader of the model library at libraryPath, from its
    // GetSpecXML text. Null when the library cannot be loaded, lacks the
    // export, gives no text or a text that does not parse.
    ISpecModalLexer* CreateSpecModalLexer(const char* libraryPath);
    // The reader of the device catalogue of the communication-linked device
    // library at libraryPath, from its ReadMDIInfo text; null as above.
    ICommLinkedLexer* CreateCommLinkedLexer(const char* libraryPath);

    // The hardware and instruction readers of the model library at libraryPath,
    // from its GethardXML and GetInstXML texts. 1 when both were made (the caller
    // owns both); 0 otherwise, with no reader left alive and the out-parameters
    // not to be used.
    int CreateVKRLexer(const std::string& libraryPath, IHWLexer*& hardware, IInstLexer*& instructions);

    // Appends one entry per model library (a loadable "*.so" exporting
    // GetProduct) found in folder, in the order of the folder listing; the list
    // is not emptied first. An empty or missing folder adds nothing. A folder or
    // file that anyone may write is not loaded from. Always 1.
    int SupportedQuery(const std::string& folder, PLCLibList& list);

    // The model library that a project names by its stored file name: a bare
    // file name only (no folder part), and it must be a library that
    // SupportedQuery lists in folder. A Windows-era name ("QX310KA.dll")
    // matches the library of the same stem. 1 with the entry, else 0.
    int FindModelLibrary(const std::string& folder, const std::string& storedName, structPLCLib& found);

    // The reason of the last failure of this object ("" after a success).
    const std::string& LastError() const { return m_strLastError; }
    // The kind and line of the fault that stopped the last project file read.
    defs::EnumXmlFault LastFault() const { return m_nLastFault; }
    int LastFaultLine() const { return m_nLastFaultLine; }

    // The file-name pattern of model libraries on this platform.
    static const char* LibraryPattern() { return "*.so"; }

private:
    std::string m_strLastError;
    defs::EnumXmlFault m_nLastFault = defs::EnumXmlFault::None;
    int m_nLastFaultLine = 0;
};
