// The download image of the whole project: the program "PLCAPP.UCD" framed by
// the compiled-file head and tail, encrypted at rest in "Release" with its
// plain form in "ReleaseUncryption"; the data and system blocks at their
// places in the file list; the global variables, the program-unit table and
// the LCD image; and the summary lines of the build.

#include "compiler/CompileMessages.h"
#include "compiler/Compiler.h"
#include "compiler/ImageFiles.h"
#include "compiler/LCDCompile.h"
#include "compiler/UCodeStream.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/DisplayModel.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/LCDData.h"
#include "model/PLCFile.h"
#include "model/StringTable.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextRelease = 62214;
constexpr unsigned k_nTextPlainRelease = 63457;
constexpr unsigned k_nTextTemp = 62300;
constexpr unsigned k_nTextUcdFile = 62215;
constexpr unsigned k_nTextPouFile = 62282;
constexpr unsigned k_nTextGvtFile = 62284;
constexpr unsigned k_nTextDbFile = 62217;
constexpr unsigned k_nTextSscFile = 62283;
constexpr unsigned k_nTextLcdFile = 63473; // 63421 names a network operator
constexpr unsigned k_nTextCannotOpen = 62201;
constexpr unsigned k_nTextCannotEmpty = 63185;
constexpr unsigned k_nTextCancelled = 63165;
constexpr unsigned k_nTextDataBlockSummary = 63189;
constexpr unsigned k_nTextSysBlockSummary = 63190;
constexpr unsigned k_nTextProgramSummary = 63191;
constexpr unsigned k_nTextProgramFailed = 63192;
constexpr unsigned k_nTextLcdSummary = 63471;
constexpr unsigned k_nTextNoLcdCompiler = 63472;

// The capacity the LCD summary line shows: the limit the LCD compile applies.
constexpr unsigned k_nLcdSummaryCapacity = CLCDCompile::k_nMaxImageSize;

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
    return platform::g_fJoinPath(m_strProjectPath, g_fLoadString(textId));
}

std::string CCompiler::ImageFile(unsigned folderId, unsigned fileId) const
{
    return platform::g_fJoinPath(ProjectFolder(folderId), "/" + g_fLoadString(fileId));
}

bool CCompiler::IsDisplayModel() const
{
    return g_fIsDisplayModel(ModelName());
}

std::unique_ptr<CLCDCompile> CCompiler::CreateLCDCompile() { return std::make_unique<CLCDCompile>(); }

int CCompiler::CompileLCD(const std::string& path)
{
    m_nLcdSize = 0;
    std::unique_ptr<CLCDCompile> compiler = CreateLCDCompile();
    if (!compiler) {
        reportLine(g_fLoadString(k_nTextNoLcdCompiler));
        return 1;
    }
    // A screen or a configuration left out would be missing from the
    // display without anything saying so: each one that does not open is an error.
    int errors = 0;
    auto refuse = [&] {
        platform::g_fPrompter().Message(g_fLoadString(k_nTextCannotOpen) + m_CurFile.FileName,
                                        platform::EnumPromptIcon::Warning, platform::EnumPromptButtons::Ok);
        reportLine(g_fLoadString(k_nTextCannotOpen) + ": " + m_CurFile.FileName);
        ++errors;
    };
    for (const structFileProp& entry : m_lstFile) {
        m_CurFile = entry;
        if (entry.FileType == k_nFileLcdConfig) {
            if (!compiler->GetConfig().OpenFile(entry.FileName))
                refuse();
        } else if (entry.FileType == k_nFileLcdScreen) {
            auto screen = std::make_unique<CLCDGraphData>();
            if (screen->OpenFile(entry.FileName)) {
                // The project's screen number holds, also when it was changed
                // while the screen's file was not open.
                if (entry.POUID >= 1 && entry.POUID <= 255)
                    screen->m_byScreenID = static_cast<uint8_t>(entry.POUID);
                compiler->AddScreen(std::move(screen));
            }
            else
                refuse();
        }
    }
    if (errors != 0)
        return errors;
    return compiler->Compile(path, m_nLcdSize);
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
    head.m_wFormat = m_nPrgEncrypt != 0 ? CPLCFile::k_wFormatSecond : CPLCFile::k_wFormatPlain;
    const int headByte = capacity > k_nLargeProgramSteps ? 4 : 2;

    // "ReleaseUncryption" holds the plain form of this build only: a copy
    // left from an earlier build would be taken for part of this image.
    for (unsigned id : {k_nTextUcdFile, k_nTextPouFile, k_nTextGvtFile, k_nTextDbFile, k_nTextSscFile})
        g_fSafeDelFile(ImageFile(k_nTextPlainRelease, id));

    // The data block and the system block, at their places in the list.
    for (const structFileProp& entry : m_lstFile) {
        if (entry.FileType != k_nFileDataBlock && entry.FileType != k_nFileSysBlock)
            continue;
        m_CurFile = entry;
        CompileFile();
    }

    CUCodeStream stream(m_bBigEndian);
    StartProgramStream(stream);
    CompileProgram(stream);
    const int steps = m_nCompileErrors == 0 ? stream.GetWordCount() : 0;

    auto removeBoth = [&](unsigned fileId) {
        g_fSafeDelFile(ImageFile(k_nTextRelease, fileId));
        g_fSafeDelFile(ImageFile(k_nTextPlainRelease, fileId));
    };
    auto blockSummary = [&] {
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextDataBlockSummary), {std::to_string(m_nDataBlockErrors)}));
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextSysBlockSummary), {std::to_string(m_nSysBlockErrors)}));
    };
    if (m_nCompileErrors != 0) {
        removeBoth(k_nTextUcdFile);
        blockSummary();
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
        removeBoth(k_nTextUcdFile);
        return false;
    }

    if (static_cast<unsigned>(steps) > capacity) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::ProgramTooLarge, std::string(),
                              ERROR_PAGE_COMPILE);
        removeBoth(k_nTextUcdFile);
        ++m_nCompileErrors;
    }

    // An image file that cannot be written is an error of the program block.
    auto cannotWrite = [&](unsigned fileId) {
        reportLine(g_fLoadString(k_nTextCannotOpen) + ": " + ImageFile(k_nTextRelease, fileId));
        removeBoth(fileId);
        ++m_nCompileErrors;
    };
    auto copyToPlain = [&](unsigned fileId) {
        if (!g_fCopyImageFile(ImageFile(k_nTextRelease, fileId), ImageFile(k_nTextPlainRelease, fileId)))
            cannotWrite(fileId);
    };

    // Global variables: a table the PLC cannot hold stays out of the image
    // (a warning, the build goes on); no copy of it stays in either folder.
    const unsigned gvtCapacity = m_VkrCapability[k_nGvtCapability];
    const size_t gvtSize =
        m_GVTTable.SaveVKRFile(ImageFile(k_nTextRelease, k_nTextGvtFile), &m_LinkedData);
    if (gvtSize == 0) {
        cannotWrite(k_nTextGvtFile);
    } else if (gvtSize > gvtCapacity) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::GlobalTableTooLarge,
                              std::to_string(gvtCapacity / 1024), ERROR_PAGE_COMPILE);
        removeBoth(k_nTextGvtFile);
    } else {
        copyToPlain(k_nTextGvtFile);
    }

    // Program-unit table.
    const unsigned pouCapacity = m_VkrCapability[k_nPouCapability];
    const size_t pouSize = m_pLexer->GetPOUTable().SaveAsVKRPOU(ImageFile(k_nTextRelease, k_nTextPouFile),
                                                                m_nPrgEncrypt != 0 ? 1 : 0,
                                                                m_nPOUTableFlag != 0 ? 1 : 0);
    if (pouSize == 0) {
        cannotWrite(k_nTextPouFile);
    } else if (pouSize > pouCapacity) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::PouTableTooLarge,
                              std::to_string(pouCapacity / 1024), ERROR_PAGE_COMPILE);
        removeBoth(k_nTextPouFile);
        ++m_nCompileErrors;
    } else {
        copyToPlain(k_nTextPouFile);
    }

    const bool display = IsDisplayModel();
    if (display) {
        const std::string lcdPath = ImageFile(k_nTextRelease, k_nTextLcdFile);
        const int lcdErrors = CompileLCD(lcdPath);
        if (lcdErrors != 0) {
            g_fSafeDelFile(lcdPath);
            m_nCompileErrors += lcdErrors;
        }
    }

    blockSummary();
    reportLine(g_fFormatCompileText(
        g_fLoadString(k_nTextProgramSummary),
        {std::to_string(m_nCompileErrors), std::to_string(steps), std::to_string(capacity)}));
    if (display)
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextLcdSummary),
                                        {"0", std::to_string(m_nLcdSize), std::to_string(k_nLcdSummaryCapacity)}));
    return m_nDataBlockErrors == 0 && m_nCompileErrors == 0 && m_nSysBlockErrors == 0;
}
