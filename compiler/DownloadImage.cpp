// The download image of the whole project: the program "PLCAPP.UCD" framed by
// the compiled-file head and tail, encrypted at rest in "Release" with its
// plain form in "ReleaseUncryption", and the summary lines of the build.

#include "compiler/CompileMessages.h"
#include "compiler/Compiler.h"
#include "compiler/UCodeStream.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/PLCFile.h"
#include "model/StringTable.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextRelease = 62214;
constexpr unsigned k_nTextPlainRelease = 63457;
constexpr unsigned k_nTextTemp = 62300;
constexpr unsigned k_nTextUcdFile = 62215;
constexpr unsigned k_nTextCannotEmpty = 63185;
constexpr unsigned k_nTextCancelled = 63165;
constexpr unsigned k_nTextDataBlockSummary = 63189;
constexpr unsigned k_nTextSysBlockSummary = 63190;
constexpr unsigned k_nTextProgramSummary = 63191;
constexpr unsigned k_nTextProgramFailed = 63192;

// Head byte of the program file: a 4-byte length field once the PLC can
// hold more steps than a 16-bit length can describe.
constexpr unsigned k_nLargeProgramSteps = 0xFFFF;

void reportLine(const std::string& line)
{
    g_fReportCompileInfo(line, ERROR_PAGE_COMPILE);
}

} // namespace

std::string CCompiler::ProjectFolder(unsigned textId) const
{
    return platform::g_fJoinPath(m_pDCenter ? m_pDCenter->GetProjectPath() : std::string(), g_fLoadString(textId));
}

void CCompiler::MakeImageFolders() const
{
    for (unsigned id : {k_nTextRelease, k_nTextTemp, k_nTextPlainRelease}) {
        const std::string folder = ProjectFolder(id);
        if (!g_fDirExists(folder))
            platform::g_fMakeDirectories(folder);
    }
}

bool CCompiler::BuildDownloadImage()
{
    if (!m_pDCenter)
        return false;
    const std::string release = ProjectFolder(k_nTextRelease);
    const std::string plain = ProjectFolder(k_nTextPlainRelease);
    MakeImageFolders();

    // An image may only be built into an empty "Release": a file that stays
    // there would be downloaded with the new ones.
    const std::string left = g_fDeleteFiles(release, "\\*.*");
    if (!left.empty()) {
        platform::g_fPrompter().Message(g_fFormatCompileText(g_fLoadString(k_nTextCannotEmpty), {left}),
                                        platform::EnumPromptIcon::Warning, platform::EnumPromptButtons::Ok);
        reportLine(g_fLoadString(k_nTextCancelled));
        return false;
    }

    const std::string ucdName = "/" + g_fLoadString(k_nTextUcdFile);
    const std::string ucdPath = platform::g_fJoinPath(release, ucdName);
    const std::string ucdPlainPath = platform::g_fJoinPath(plain, ucdName);
    const unsigned capacity = m_VkrCapability[k_nUcdCapability];

    CPLCFile head;
    head.m_wFormat = m_pDCenter->m_nPrgEncrypt != 0 ? CPLCFile::k_wFormatSecond : CPLCFile::k_wFormatPlain;
    const int headByte = capacity > k_nLargeProgramSteps ? 4 : 2;

    // The data block of the project (its entry in the list).
    for (const structFileProp& entry : m_lstFile) {
        if (entry.FileType != k_nFileDataBlock)
            continue;
        m_CurFile = entry;
        CompileFile();
    }

    CUCodeStream stream(m_pDCenter);
    // Models with program encryption expect a zero word before the first
    // record; it is not a step.
    if (m_pDCenter->m_nPrgEncrypt != 0)
        stream.WriteBytes(0, 2);
    CompileProgram(stream);
    const int steps = m_nCompileErrors == 0 ? stream.GetWordCount() : 0;

    // A plain copy of a failed or oversized program would be downloaded as
    // if it were good: both copies go.
    auto removeProgram = [&] {
        g_fSafeDelFile(ucdPath);
        g_fSafeDelFile(ucdPlainPath);
    };
    if (m_nCompileErrors != 0) {
        removeProgram();
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextDataBlockSummary), {std::to_string(m_nDataBlockErrors)}));
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextSysBlockSummary), {std::to_string(m_nSysBlockErrors)}));
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextProgramFailed), {std::to_string(m_nCompileErrors)}));
        return false;
    }

    std::string file;
    if (!head.WriteVKRFileHead(file, PLCFILE_PROGRAM, headByte))
        return false;
    file += stream.GetData();
    if (!CPLCFile::WriteVKRFileTail(file, headByte))
        return false;
    // The plain copy first, then the image that is encrypted in place.
    if (!platform::g_fWriteFileAtomic(ucdPlainPath, file) || !platform::g_fWriteFileAtomic(ucdPath, file) ||
        !CUCodeCrypt::UCodeFileEncrypt(ucdPath)) {
        removeProgram();
        return false;
    }

    if (static_cast<unsigned>(steps) > capacity) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, "E0113", std::string(),
                              ERROR_PAGE_COMPILE);
        removeProgram();
        ++m_nCompileErrors;
    }

    reportLine(g_fFormatCompileText(g_fLoadString(k_nTextDataBlockSummary), {std::to_string(m_nDataBlockErrors)}));
    reportLine(g_fFormatCompileText(g_fLoadString(k_nTextSysBlockSummary), {std::to_string(m_nSysBlockErrors)}));
    reportLine(g_fFormatCompileText(g_fLoadString(k_nTextProgramSummary),
                          {std::to_string(m_nCompileErrors), std::to_string(steps), std::to_string(capacity)}));
    return m_nDataBlockErrors == 0 && m_nCompileErrors == 0 && m_nSysBlockErrors == 0;
}
