// The system block of a project: its project file read into a block of the
// job's own and written in its image form "PLCAPP.SSC" into "Release", with
// its plain copy in "ReleaseUncryption", checked against the model's capacity.

#include "compiler/CompileMessages.h"
#include "compiler/Compiler.h"
#include "compiler/ImageFiles.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/StringTable.h"
#include "model/SysBlockData.h"

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextRelease = 62214;
constexpr unsigned k_nTextPlainRelease = 63457;
constexpr unsigned k_nTextSscFile = 62283;
constexpr unsigned k_nTextCannotWrite = 62201;

} // namespace

bool CCompiler::CompileSysBlockFile()
{
    const std::string sscPath = ImageFile(k_nTextRelease, k_nTextSscFile);
    const std::string sscPlainPath = ImageFile(k_nTextPlainRelease, k_nTextSscFile);
    // Neither copy may stay as the project's system block once this one failed.
    auto fail = [&] {
        ++m_nSysBlockErrors;
        g_fSafeDelFile(sscPath);
        g_fSafeDelFile(sscPlainPath);
        return false;
    };

    // The job reads the file into a block of its own: the data centre's block
    // belongs to the IDE's thread, and a block that did not load must not be
    // replaced by whatever the centre held before.
    CSysBlockData block;
    if (!block.OpenFile(m_CurFile.FileName)) {
        g_fReportCompileError(m_CurFile.FileName, -1, -1, -1, -1, ERROR_POS_NONE, msgcode::FileOpenFailed, m_CurFile.Caption,
                              ERROR_PAGE_COMPILE);
        return fail();
    }
    MakeImageFolders();
    std::string reason;
    if (!block.SaveVKRFile(sscPath, &reason)) {
        const std::string why = reason.empty() ? std::string() : " (" + reason + ")";
        g_fReportCompileInfo(g_fLoadString(k_nTextCannotWrite) + ": " + sscPath + why, ERROR_PAGE_COMPILE);
        return fail();
    }
    const unsigned capacity = m_VkrCapability[k_nSbkCapability];
    if (g_fImageFileSize(sscPath).value_or(0) > capacity) {
        g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, msgcode::SystemBlockTooLarge, std::to_string(capacity / 1024),
                              ERROR_PAGE_COMPILE);
        return fail();
    }
    if (!g_fCopyImageFile(sscPath, sscPlainPath)) {
        g_fReportCompileInfo(g_fLoadString(k_nTextCannotWrite) + ": " + sscPlainPath, ERROR_PAGE_COMPILE);
        return fail();
    }
    return true;
}
