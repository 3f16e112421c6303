// CMainFrame: the PLC password checks of the frame (download and monitor).
// The PLC is asked with an empty password first; only a protected PLC gets
// the password kept from earlier in this run, else the user types it.

#include "MainFrame.h"

#include "comm/Comm.h"
#include "online/CommandCode.h"
#include "online/KeptPasswords.h"
#include "platform/Prompter.h"

namespace {

struct structPasswordKind {
    EnumCmd nCodeV1, nCodeV2;
    const char* strOperation;
    const char* strCheck;
    std::string* pText;
    int* pFlag;
    bool bMonitor;
};

std::string fillAll(std::string text, const std::string& value)
{
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

int check(const structPasswordKind& kind, const std::string& text)
{
    return CComm::CheckPassword(g_fCommandCode(kind.nCodeV1, kind.nCodeV2), text, EXECUTE_WAIT, LEVEL_URGENT);
}

// The entry step: the typed password, proved at the PLC, is kept.
bool prompt(IOnlineFrame& frame, const structPasswordKind& kind)
{
    std::string typed;
    platform::IPrompter& prompter = platform::g_fPrompter();
    if (!prompter.Password("密码校验", fillAll("请输入%s密码", kind.strOperation), 8, typed)) return false;
    const int result = check(kind, typed);
    if (result == comm_result::kPasswordRefused) {
        prompter.Message(fillAll("本机%s密码和下位机%s密码校验不一致，请重新输入", kind.strOperation),
                         platform::EnumPromptIcon::Warning);
        return false;
    }
    frame.ReportCommResult(result, kind.strCheck);
    if (result != comm_result::kSuccess) return false;
    *kind.pText = typed;
    *kind.pFlag = 1;
    return true;
}

bool checkPassword(IOnlineFrame& frame, const structPasswordKind& kind)
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    const int first = check(kind, std::string());
    switch (first) {
    case comm_result::kSuccess: return true;
    case comm_result::kFailed:
        prompter.Message(fillAll("校验%s密码命令执行错误", kind.strOperation), platform::EnumPromptIcon::Error);
        return false;
    case comm_result::kTimeout:
        prompter.Message(fillAll("校验%s密码命令执行超时", kind.strOperation), platform::EnumPromptIcon::Error);
        return false;
    case comm_result::kNotOpen:
        prompter.Message("计算机串口设置失败,请检查计算机串口是否被占用或损坏 ", platform::EnumPromptIcon::Error);
        return false;
    case comm_result::kPasswordRefused: break;
    default:
        // A check that never reached the PLC proves nothing: the operation stops.
        frame.ReportCommResult(first, kind.strCheck);
        return false;
    }
    const bool usable = *kind.pFlag == 1 && !kind.pText->empty();
    if (!usable && !prompt(frame, kind)) return false;
    const int second = check(kind, *kind.pText);
    if (second == comm_result::kSuccess) return true;
    if (!kind.bMonitor || second == comm_result::kPasswordRefused) return prompt(frame, kind);
    frame.ReportCommResult(second, kind.strCheck);
    return false;
}

} // namespace

bool CMainFrame::CheckDownloadPassword()
{
    return checkPassword(*this, {90, 64, "下载", "校验下载密码", &g_strDownloadPassword, &g_bDownloadPasswordOK, false});
}

bool CMainFrame::CheckMonitorPassword()
{
    return checkPassword(*this, {92, 32, "监控", "校验监控密码", &g_strMonitorPassword, &g_bMonitorPasswordOK, true});
}
