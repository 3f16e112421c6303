/*
 * Builds the definition readers from three sources: a file, a text in memory, or a text that a
 * model or device library exports. The templates create a reader, give it a document, load it and,
 * on failure, return null with the reason in the caller's string, which is m_strLastError for the
 * public methods. Until release() hands a reader to the caller, a smart pointer ends it on every
 * early return. The library scan fills a list of models, and FindModelLibrary searches that same
 * list for a stored file name.
 */
#include "LexerCreater.h"

#include "ErrorCatalogue.h"
#include "LibraryText.h"
#include "XCLLexer.h"
#include "XErrLexer.h"
#include "XHWLexer.h"
#include "XInstLexer.h"
#include "XPLexer.h"
#include "XPowerLexer.h"
#include "XSMLexer.h"

#include "platform/DynamicLibrary.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <memory>

namespace {

// Owns a reader until it is handed out; ends it through ReleaseLexer.
template <class Reader>
struct ReleaseReader {
    void operator()(Reader* reader) const
    {
        if (reader)
            reader->ReleaseLexer();
    }
};
template <class Reader>
using ReaderPtr = std::unique_ptr<Reader, ReleaseReader<Reader>>;

// Makes a reader with its document; null (and the reason) on failure.
template <class Reader>
ReaderPtr<Reader> MakeReader(std::string& why)
{
    ReaderPtr<Reader> reader(new Reader);
    if (!reader->CreateDocument()) {
        // The reason is copied out first, because returning null ends the reader that holds it.
        why = "cannot create the XML document: " + reader->LastError();
        return nullptr;
    }
    return reader;
}

template <class Reader>
ReaderPtr<Reader> ReaderFromFile(const char* path, std::string& why, defs::EnumXmlFault* fault = nullptr,
                                 int* faultLine = nullptr)
{
    ReaderPtr<Reader> reader = MakeReader<Reader>(why);
    if (!reader)
        return nullptr;
    // A null or empty path is not a failure: the caller gets a reader whose document has had
    // nothing loaded. The fault outputs are written only when Load fails, not when the document
    // could not be created.
    if (path && *path && !reader->Load(path)) {
        why = reader->LastError();
        if (fault) *fault = reader->LastFault();
        if (faultLine) *faultLine = reader->LastFaultLine();
        return nullptr;
    }
    return reader;
}

template <class Reader>
ReaderPtr<Reader> ReaderFromText(const std::string& text, const char* what, std::string& why)
{
    ReaderPtr<Reader> reader = MakeReader<Reader>(why);
    if (!reader)
        return nullptr;
    // An empty text likewise yields a reader with nothing loaded, so callers that count it as a
    // failure must test for it before coming here.
    if (!text.empty() && !reader->LoadXML(std::string_view(text))) {
        why = std::string(what) + ": " + reader->LastError();
        return nullptr;
    }
    return reader;
}

// A reader over the text of one export of a library; the library is freed
// before the text is parsed. An empty text is a failure here: a library that
// hands out nothing has no document to offer.
template <class Reader>
ReaderPtr<Reader> ReaderFromLibrary(const char* libraryPath, const char* exportName, const char* what,
                                    std::string& why)
{
    std::string text;
    if (!defs::g_fReadLibraryText(libraryPath ? libraryPath : "", exportName, text, why))
        return nullptr;
    if (text.empty()) {
        why = std::string(exportName) + " of " + libraryPath + " gave an empty text";
        return nullptr;
    }
    return ReaderFromText<Reader>(text, what, why);
}

} // namespace

IHWLexer* ILexerCreater::CreateHardwareLexer(const char* path)
{
    m_strLastError.clear();
    // release() passes ownership to the caller, who must end the reader with ReleaseLexer. On
    // failure it yields null and m_strLastError holds the reason.
    return ReaderFromFile<CXHWLexer>(path, m_strLastError).release();
}

IInstLexer* ILexerCreater::CreateInstructionLexer(const char* path)
{
    m_strLastError.clear();
    return ReaderFromFile<CXInstLexer>(path, m_strLastError).release();
}

IErrorLexer* ILexerCreater::CreateErrorLexer(std::string_view text)
{
    m_strLastError.clear();
    return ReaderFromText<CXErrLexer>(std::string(text), "message catalogue", m_strLastError).release();
}

IErrorLexer* ILexerCreater::CreateErrorLexer()
{
    std::string_view text = defs::g_fErrorCatalogueText();
    // Tested here because the overload below would accept an empty text and return a reader
    // without any messages.
    if (text.empty()) {
        m_strLastError = "the message catalogue is missing from this library";
        return nullptr;
    }
    return CreateErrorLexer(text);
}

IAmpcapLexer* ILexerCreater::CreateAmpcapLexer(std::string_view text)
{
    m_strLastError.clear();
    return ReaderFromText<CXPowerLexer>(std::string(text), "power table", m_strLastError).release();
}

ISpecModalLexer* ILexerCreater::CreateSpecModalLexer(const char* libraryPath)
{
    m_strLastError.clear();
    return ReaderFromLibrary<CXSMLexer>(libraryPath, "GetSpecXML", "special-module definition", m_strLastError)
        .release();
}

ICommLinkedLexer* ILexerCreater::CreateCommLinkedLexer(const char* libraryPath)
{
    m_strLastError.clear();
    return ReaderFromLibrary<CXCLLexer>(libraryPath, "ReadMDIInfo", "device catalogue", m_strLastError).release();
}

IProjectLexer* ILexerCreater::CreateProjectLexer(const char* path)
{
    m_strLastError.clear();
    // Starts as Other so that a failure before loading, when no document could be made, still
    // reports a fault. A failed Load replaces it with its own fault and line, and success sets
    // None.
    m_nLastFault = defs::EnumXmlFault::Other;
    m_nLastFaultLine = 0;
    IProjectLexer* reader = ReaderFromFile<CXPLexer>(path, m_strLastError, &m_nLastFault, &m_nLastFaultLine).release();
    if (reader) m_nLastFault = defs::EnumXmlFault::None;
    return reader;
}

// Makes both readers or neither: the two output pointers are written only at the end, so a result
// of 0 leaves them as they were.
int ILexerCreater::CreateVKRLexer(const std::string& libraryPath, IHWLexer*& hardware, IInstLexer*& instructions)
{
    m_strLastError.clear();
    std::string path = platform::g_fToPosixPath(libraryPath);
    if (path.empty()) {
        m_strLastError = "no model library named";
        return 0;
    }
    // Must come before Open, since loading a library already runs its start-up code. A refusal
    // leaves its reason in m_strLastError.
    if (!defs::g_fIsTrustedLibraryFile(path, m_strLastError))
        return 0;

    // Both texts are copied while the library is loaded; it is freed before
    // any of them is parsed, on every path.
    std::string hardwareText;
    std::string instructionText;
    bool hasInstructions = false;
    {
        platform::CDynamicLibrary library;
        if (!library.Open(path)) {
            m_strLastError = "cannot load " + path + ": " + library.LastError();
            return 0;
        }
        using TextExport = const char* (*)();
        auto getHardware = library.Function<TextExport>("GethardXML");
        if (!getHardware) {
            m_strLastError = path + " does not export GethardXML";
            return 0;
        }
        const char* text = getHardware();
        if (!text) {
            m_strLastError = "GethardXML of " + path + " gave no text";
            return 0;
        }
        hardwareText.assign(text);
        // A missing export or a null text is only noted here and reported after the hardware
        // definition has been parsed, so a fault in the hardware part is named first. An empty
        // text keeps the flag true and gets its own message.
        if (auto getInstructions = library.Function<TextExport>("GetInstXML")) {
            hasInstructions = true;
            if (const char* inst = getInstructions())
                instructionText.assign(inst);
            else
                hasInstructions = false;
        }
    }

    if (hardwareText.empty()) {
        m_strLastError = "GethardXML of " + path + " gave an empty text";
        return 0;
    }
    ReaderPtr<CXHWLexer> hardwareReader =
        ReaderFromText<CXHWLexer>(hardwareText, "hardware definition", m_strLastError);
    if (!hardwareReader)
        return 0;
    if (!hasInstructions) {
        m_strLastError = path + " does not export GetInstXML or it gave no text";
        return 0;
    }
    if (instructionText.empty()) {
        m_strLastError = "GetInstXML of " + path + " gave an empty text";
        return 0;
    }
    // If this one fails, the hardware reader made above is ended by its smart pointer on return.
    ReaderPtr<CXInstLexer> instructionReader =
        ReaderFromText<CXInstLexer>(instructionText, "instruction definition", m_strLastError);
    if (!instructionReader)
        return 0;
    // Nothing can fail between the two releases, so neither reader is lost; from here the caller
    // owns both.
    hardware = hardwareReader.release();
    instructions = instructionReader.release();
    return 1;
}

// Returns 1 on every path, even for a folder that is missing or refused, so the result does not
// tell whether anything was found. Entries are appended and the list is not cleared first.
int ILexerCreater::SupportedQuery(const std::string& folder, PLCLibList& list)
{
    m_strLastError.clear();
    // An empty folder names nothing; it is never taken as the root of a drive.
    if (folder.empty())
        return 1;
    std::string posixFolder = platform::g_fToPosixPath(folder);
    if (!platform::g_fPathIsDirectory(posixFolder))
        return 1;
    if (!defs::g_fIsTrustedFolder(posixFolder, m_strLastError))
        return 1;
    for (const std::string& name : platform::g_fFindFiles(posixFolder, LibraryPattern())) {
        std::string path = platform::g_fJoinPath(posixFolder, name);
        // The reason stays local: a file that is refused, does not load or lacks GetProduct is
        // skipped without an error, and the scan goes on.
        std::string why;
        if (!defs::g_fIsTrustedLibraryFile(path, why))
            continue;
        platform::CDynamicLibrary library;
        if (!library.Open(path))
            continue;
        using ProductExport = const char* (*)(int*);
        auto getProduct = library.Function<ProductExport>("GetProduct");
        if (!getProduct)
            continue;
        structPLCLib entry;
        // The export writes the product code straight into the entry. Its text is copied in the
        // next statement, before the library is freed at the end of this round.
        const char* text = getProduct(&entry.nProductCode);
        // A library that names no model is listed under its file's stem.
        entry.strModuleName = text ? std::string(text) : platform::g_fReplaceExtension(name, "");
        entry.strLibraryPath = path;
        list.push_back(std::move(entry));
    }
    return 1;
}

int ILexerCreater::FindModelLibrary(const std::string& folder, const std::string& storedName,
                                    structPLCLib& found)
{
    m_strLastError.clear();
    // Only a bare file name passes: "../a.so" fails on the slash and "C:a" on the colon. An
    // embedded null is refused too, as C functions would see the name cut short there.
    if (storedName.empty() || storedName == "." || storedName == ".." ||
        storedName.find_first_of("/\\:") != std::string::npos ||
        storedName.find('\0') != std::string::npos) {
        m_strLastError = "\"" + storedName + "\" is not a bare library file name";
        return 0;
    }
    std::string stem = platform::g_fReplaceExtension(storedName, "");
    PLCLibList libraries;
    // Loads the libraries of the folder in turn to build the list, so each call costs a full scan.
    SupportedQuery(folder, libraries);
    for (const structPLCLib& library : libraries) {
        std::string name = platform::g_fFileNameOf(library.strLibraryPath);
        // Either the whole name or the stem may match, ignoring case: a stored "Abc.dll" finds
        // "abc.so" because both stems are "abc". The first match in scan order is taken, and found
        // is written only then.
        if (platform::g_fEqualsNoCase(name, storedName) ||
            platform::g_fEqualsNoCase(platform::g_fReplaceExtension(name, ""), stem)) {
            found = library;
            return 1;
        }
    }
    m_strLastError = "no model library \"" + storedName + "\" in " + folder;
    return 0;
}
