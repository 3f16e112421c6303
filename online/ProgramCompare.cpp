#include "ProgramCompare.h"

#include "Download.h"
#include "OnlineFrame.h"
#include "CommandCode.h"
#include "comm/Comm.h"
#include "model/FileHelpers.h"
#include "model/PLCFile.h"
#include "model/UCodeCrypt.h"
#include "platform/Prompter.h"

void CProgramCompare::OnCompareProgram()
{
    if (!m_host.SaveCurrentProject()) return;
    if (m_host.IsImageStale()) {
        m_frame.SetPendingAction(k_nPendingCompare);
        if (!m_host.StartCompileJob(2)) m_frame.SetPendingAction(0);
        return;
    }
    ValidatePLCProgram(false);
}

void CProgramCompare::OnBuildFinished(bool succeeded)
{
    m_frame.SetPendingAction(0);
    if (succeeded) ValidatePLCProgram(false);
}

bool CProgramCompare::ValidatePLCProgram(bool forMonitoring)
{
    return ValidateProgramOf(m_frame, m_host.ProjectFilePath(), forMonitoring);
}

bool CProgramCompare::ValidateProgramOf(IOnlineFrame& frame, const std::string& projectFile, bool forMonitoring)
{
    const std::string folder = g_fProjectFolderOf(projectFile);
    // The decrypted copy goes where this IDE may write (not into a project opened read-only).
    const std::string plain = g_fWorkingCopyFolder(folder) + "/PLCAPP.UCD";
    // An old copy must not stand in for a program that cannot be decrypted.
    g_fSafeDelFile(plain);
    CUCodeCrypt::UCodeDecrypt(folder + "/Release/PLCAPP.UCD", plain);
    platform::IPrompter& prompter = platform::g_fPrompter();
    uint16_t local = 0;
    if (!CPLCFile::GetFileCRCValue(plain, local)) {
        prompter.Warn("ucode程序不存在或已经被损坏，请重新编译工程");
        return false;
    }
    structProgramCheck check;
    const int result = CComm::ProgramValidate(&check, g_fCommandCode(117, 106), EXECUTE_WAIT, LEVEL_URGENT);
    if (result != comm_result::kSuccess) {
        frame.ReportCommResult(result, "比较Ucode文件");
        return false;
    }
    if (check.wCheckSum == local) {
        frame.ReportCommResult(comm_result::kSuccess, "比较Ucode文件");
        return true;
    }
    if (forMonitoring)
        return prompter.Message("警告：本地文件和控制器中文件不相同，进入监控状态修改元件值可能会使程序执行造成不可预知的结果，要继续吗？",
                                platform::EnumPromptIcon::Question, platform::EnumPromptButtons::OkCancel,
                                platform::EnumPromptAnswer::Ok)
            == platform::EnumPromptAnswer::Ok;
    prompter.Warn("本地文件和控制器中文件不相同");
    return false;
}
