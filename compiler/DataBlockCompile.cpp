// The data block of a project: its text parsed line by line and, when it is
// correct, written as the compiled block "PLCAPP.DB" framed by the
// compiled-file head and tail, encrypted in "Release" with its plain form in
// "ReleaseUncryption".

#include "compiler/CompileMessages.h"
#include "compiler/Compiler.h"
#include "compiler/DBParser.h"
#include "compiler/UCodeStream.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/PLCFile.h"
#include "model/StringTable.h"
#include "model/TextBaseData.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextRelease = 62214;
constexpr unsigned k_nTextPlainRelease = 63457;
constexpr unsigned k_nTextDbFile = 62217;
constexpr unsigned k_nTextDbSourceFile = 62182;
constexpr unsigned k_nTextSummary = 63184;
constexpr unsigned k_nTextCannotWrite = 62201;

// Parsing stops once a block has given more errors than this.
constexpr int k_nMaxDataBlockErrors = 100;

struct structAreaLimit {
    unsigned first = 0;
    unsigned last = 0;
};

structAreaLimit areaLimit(IHWLexer* hardware, const char* area)
{
    structAreaLimit limit;
    unsigned numberSystem = 10;
    if (hardware)
        hardware->GetAddressLimitByName(area, 10, limit.first, limit.last, numberSystem);
    return limit;
}

} // namespace

bool CCompiler::CompileDataBlockFile()
{
    CDBData block;
    if (!block.OpenFile(m_CurFile.FileName)) {
        g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, msgcode::FileOpenFailed, m_CurFile.Caption,
                              ERROR_PAGE_COMPILE);
        ++m_nCompileErrors;
        return false;
    }
    const std::string dbName = "/" + g_fLoadString(k_nTextDbFile);
    const std::string dbPath = platform::g_fJoinPath(ProjectFolder(k_nTextRelease), dbName);
    const std::string dbPlainPath = platform::g_fJoinPath(ProjectFolder(k_nTextPlainRelease), dbName);
    const std::string sourcePath = ImageFile(k_nTextRelease, k_nTextDbSourceFile);
    unsigned size = 0;
    if (CompileDataBlock(block.GetText(), size)) {
        // Models that keep the source in the PLC get it in image form.
        const unsigned sourceCapacity = m_VkrCapability[k_nDbsCapability];
        if (sourceCapacity > 0) {
            const size_t sourceSize = block.SaveAsVkrFile(sourcePath);
            if (sourceSize == 0) {
                g_fReportCompileInfo(g_fLoadString(k_nTextCannotWrite) + ": " + sourcePath, ERROR_PAGE_COMPILE);
                ++m_nDataBlockErrors;
            } else if (sourceSize > sourceCapacity) {
                g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::DataBlockSourceTooLarge,
                                      std::to_string(sourceCapacity / 1024), ERROR_PAGE_COMPILE);
                ++m_nDataBlockErrors;
            }
        }
        // The PLC holds the plain block: that is what must fit.
        const unsigned capacity = m_VkrCapability[k_nDbkCapability];
        if (size > capacity) {
            g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::DataBlockTooLarge,
                                  std::to_string(capacity / 1024), ERROR_PAGE_COMPILE);
            ++m_nDataBlockErrors;
        }
    }
    if (m_nDataBlockErrors != 0) {
        // Neither copy may be downloaded as the project's data block.
        g_fSafeDelFile(sourcePath);
        g_fSafeDelFile(dbPath);
        g_fSafeDelFile(dbPlainPath);
    }
    if (m_nOption == CMP_CHECK_AND_COMPILE)
        g_fReportCompileInfo(g_fLoadString(k_nTextDbFile) +
                                 g_fFormatCompileText(g_fLoadString(k_nTextSummary),
                                                      {std::to_string(m_nDataBlockErrors)}),
                             ERROR_PAGE_COMPILE);
    return m_nDataBlockErrors == 0;
}

bool CCompiler::CompileDataBlock(const std::string& text, unsigned& size)
{
    IHWLexer* hardware = m_pLexer->GetHWLexer();
    const structAreaLimit d = areaLimit(hardware, "D");
    const structAreaLimit r = areaLimit(hardware, "R");

    CDBParser parser(static_cast<std::uintptr_t>(m_pWnd), m_VkrCapability, d.last, r.last);
    parser.SetFileName(m_CurFile.FileName);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        parser.ParseLine(text.substr(start, end - start).c_str());
        start = end + 1;
        if (parser.GetErrorCount() > k_nMaxDataBlockErrors)
            break;
    }
    m_nDataBlockErrors = parser.GetErrorCount();
    if (m_nDataBlockErrors != 0)
        return false;

    MakeImageFolders();
    const std::string dbName = "/" + g_fLoadString(k_nTextDbFile);
    const std::string dbPath = platform::g_fJoinPath(ProjectFolder(k_nTextRelease), dbName);
    const std::string dbPlainPath = platform::g_fJoinPath(ProjectFolder(k_nTextPlainRelease), dbName);
    g_fSafeDelFile(dbPath);

    CPLCFile head;
    head.m_wFormat = m_nDBFormat != 0 ? CPLCFile::k_wFormatSecond
                                                                 : CPLCFile::k_wFormatPlain;
    std::string file;
    head.WriteVKRFileHead(file, PLCFILE_DATABLOCK, 2);
    CUCodeStream stream(m_bBigEndian);
    const unsigned dCount = d.last - d.first + 1;
    const unsigned rCount = r.last == 0 ? 0 : r.last - r.first + 1;
    parser.WriteBlock(stream, dCount, rCount, m_nDBFormat != 0 ? 1 : 0);
    file += stream.GetData();
    // A block that cannot be stored is an error of the data block: a build
    // without it would download no initial values.
    if (!CPLCFile::WriteVKRFileTail(file, 2) || !platform::g_fWriteFileAtomic(dbPlainPath, file) ||
        !platform::g_fWriteFileAtomic(dbPath, file) || !CUCodeCrypt::UCodeFileEncrypt(dbPath)) {
        g_fReportCompileInfo(g_fLoadString(k_nTextCannotWrite) + ": " + dbPath, ERROR_PAGE_COMPILE);
        g_fSafeDelFile(dbPath);
        g_fSafeDelFile(dbPlainPath);
        ++m_nDataBlockErrors;
        return false;
    }
    size = static_cast<unsigned>(file.size());
    return true;
}

bool CCompiler::ReadUploadedDataBlock(const std::string& uploadFolder, std::string& text, bool& present)
{
    present = false;
    auto refuse = [](const std::string& file, const std::string& why) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::DataBlockDecompileFailed, file + " (" + why + ")",
                              ERROR_PAGE_COMPILE);
        return false;
    };
    // The source, when the model keeps one and the PLC gave a text.
    if (m_VkrCapability[k_nDbsCapability] != 0) {
        const std::string name = g_fLoadString(k_nTextDbSourceFile);
        const std::string path = platform::g_fJoinPath(uploadFolder, name);
        if (platform::g_fPathIsFile(path)) {
            CDBData source;
            std::string why;
            if (!source.OpenAsVkrFile(path, &why))
                return refuse(name, why);
            if (!source.GetText().empty()) {
                text = source.GetText();
                present = true;
                return true;
            }
        }
    }
    // Else the compiled block, read back into text.
    const std::string name = g_fLoadString(k_nTextDbFile);
    std::string image;
    if (!platform::g_fReadWholeFile(platform::g_fJoinPath(uploadFolder, name), image))
        return true; // no data block was uploaded
    CPLCFile head;
    if (!head.ReadVKRFileHead(image, PLCFILE_DATABLOCK, 2))
        return refuse(name, "the file head, length or check sum is not that of a data block");
    IHWLexer* hardware = m_pLexer->GetHWLexer();
    const structAreaLimit d = areaLimit(hardware, "D");
    const structAreaLimit r = areaLimit(hardware, "R");
    const unsigned dCount = d.last - d.first + 1;
    const unsigned rCount = r.last == 0 ? 0 : r.last - r.first + 1;
    CUCodeStream stream(m_bBigEndian);
    stream.SetData(image.substr(CPLCFile::k_nHeadSize, head.GetDataLen()));
    CDBParser parser(static_cast<std::uintptr_t>(m_pWnd), m_VkrCapability, d.last, r.last);
    if (!parser.DecodeText(stream, head.m_wFormat, dCount, rCount, text))
        return false; // the parser said why
    present = true;
    return true;
}
