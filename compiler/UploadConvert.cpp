// Option 3 of the compile job: the image files an upload fetched into the
// project's "UpLoad" folder become project files again. The system block,
// the data block and the program are all read and decoded first; only then
// are their project files written into "Temp" (from where the IDE takes
// them into the project) and the table images into "Release".

#include "compiler/CompileMessages.h"
#include "compiler/Compiler.h"
#include "compiler/UploadProgram.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/StringTable.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "model/UCodeCrypt.h"
#include "platform/PathUtil.h"

#include <vector>

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextRelease = 62214;
constexpr unsigned k_nTextTemp = 62300;
constexpr unsigned k_nTextUpload = 62301;
constexpr unsigned k_nTextUcdFile = 62215;
constexpr unsigned k_nTextSscFile = 62283;
constexpr unsigned k_nTextSysBlockFile = 62183;
constexpr unsigned k_nTextDataBlockFile = 62182;
constexpr unsigned k_nTextCannotOpen = 62201;
constexpr unsigned k_nTextCannotWrite = 63322;

void reportLine(const std::string& line)
{
    g_fReportCompileInfo(line, ERROR_PAGE_COMPILE);
}

} // namespace

bool CCompiler::ConvertUploadedImage()
{
    if (!m_pDCenter || m_strProjectPath.empty())
        return false;
    const std::string upload = ProjectFolder(k_nTextUpload);
    const std::string temp = ProjectFolder(k_nTextTemp);
    const std::string release = ProjectFolder(k_nTextRelease);

    // 1. The system block; an upload without one gives an empty block.
    CSysBlockData block;
    const std::string sscPath = ImageFile(k_nTextUpload, k_nTextSscFile);
    if (platform::g_fPathIsFile(sscPath)) {
        std::string why;
        if (!block.LoadVKRFile(sscPath, &why)) {
            reportLine(g_fLoadString(k_nTextCannotOpen) + ": " + sscPath + " (" + why + ")");
            return false;
        }
    }

    // 2. The data block, as its source text.
    std::string dataBlock;
    bool hasDataBlock = false;
    if (!ReadUploadedDataBlock(upload, dataBlock, hasDataBlock))
        return false;

    // 3. The program with its tables, when the program was uploaded.
    const std::string ucdPath = ImageFile(k_nTextUpload, k_nTextUcdFile);
    const bool hasProgram = platform::g_fPathIsFile(ucdPath);
    CUploadProgram program(m_pLexer->GetInstLexer(), m_bBigEndian, m_VkrCapability[k_nUcdCapability],
                           m_nPOUTableFlag != 0 ? 1 : 0);
    if (hasProgram && !program.Read(upload)) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::UcodeDecompileFailed,
                              program.GetFailedFile() + " (" + program.GetFailure() + ")", ERROR_PAGE_COMPILE);
        // The program the PLC gave stays only in its encrypted form.
        CUCodeCrypt::UCodeFileEncrypt(ucdPath);
        return false;
    }

    // Everything decoded: now the files.
    MakeImageFolders();
    std::vector<std::string> written;
    auto failWrite = [&](const std::string& path) {
        for (const std::string& file : written)
            g_fSafeDelFile(file);
        reportLine(g_fFormatCompileText(g_fLoadString(k_nTextCannotWrite), {path}));
        return false;
    };
    const std::string sysBlockPath = platform::g_fJoinPath(temp, g_fLoadString(k_nTextSysBlockFile));
    if (!block.SaveFile(sysBlockPath))
        return failWrite(sysBlockPath);
    written.push_back(sysBlockPath);
    if (hasDataBlock) {
        CDBData data;
        data.SetText(dataBlock);
        const std::string path = platform::g_fJoinPath(temp, g_fLoadString(k_nTextDataBlockFile));
        if (!data.SaveFile(path))
            return failWrite(path);
        written.push_back(path);
    }
    if (hasProgram) {
        if (!program.Write(temp, release))
            return failWrite(program.GetFailedFile());
        program.RemoveUploadedTables(upload);
    }
    return true;
}
