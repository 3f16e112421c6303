/*
 * Decides whether an operation may go on by asking the PLC about its password. CheckFrame and
 * CheckDialog run the same sequence: an empty password, then the kept one, then an entry by the
 * user through prompt. They differ in where results are reported and in how the second answer is
 * treated. The kept text and flag of the password kind are shared between checks, so one accepted
 * entry serves later ones.
 */
#include "PasswordCheck.h"

#include "CommResultReporter.h"
#include "KeptPasswords.h"
#include "OnlineFrame.h"
#include "PCLinkState.h"
#include "CommandCode.h"
#include "comm/Comm.h"
#include "platform/Prompter.h"

namespace {
std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
} // namespace

EnumCmd CPasswordCheck::checkCode() const
{
    const structPasswordKind& k = g_fPasswordKind(m_nKind);
    return g_fCommandCode(k.nCheckV1, k.nCheckV2);
}

int CPasswordCheck::send(const std::string& text) const
{
    return CComm::CheckPassword(checkCode(), text, EXECUTE_WAIT, LEVEL_URGENT);
}

void CPasswordCheck::showFirstFailure(int result, bool simLinkLost) const
{
    const std::string operation = g_fPasswordKind(m_nKind).strOperation;
    platform::IPrompter& prompter = platform::g_fPrompter();
    // Other results show nothing here; both callers pass only these three failures and report the
    // rest themselves.
    if (result == comm_result::kFailed)
        prompter.Warn("校验" + operation + "密码命令执行错误");
    else if (result == comm_result::kTimeout)
        prompter.Warn("校验" + operation + "密码命令执行超时");
    else if (result == comm_result::kNotOpen && simLinkLost)
        prompter.Warn("仿真连接已断开，请重新进入仿真状态或选择通讯端口");
    else if (result == comm_result::kNotOpen)
        prompter.Warn("计算机串口设置失败,请检查计算机串口是否被占用或损坏 ");
}

bool CPasswordCheck::prompt(const std::function<void(int, const std::string&)>& report)
{
    const structPasswordKind& k = g_fPasswordKind(m_nKind);
    std::string entered;
    // A cancelled entry, or having no runner, ends the check without a message or a command to the
    // PLC.
    if (!m_runner || !m_runner(k.strOperation, entered)) return false;
    const int result = send(entered);
    // Each call makes one attempt: after a refusal the user must start the operation again, and
    // the password kept earlier is left unchanged.
    if (result == comm_result::kPasswordRefused) {
        platform::g_fPrompter().Warn(
            replaceAll("本机%s密码和下位机%s密码校验不一致，请重新输入", "%s", k.strOperation));
        return false;
    }
    if (result == comm_result::kSuccess) {
        *k.pKeptText = entered;
        *k.pKeptFlag = 1;
        // Text and flag are both set by now, because g_fUsableKeptPassword needs both. An accepted
        // empty text is stored too but does not count as usable later.
        report(result, k.strCheckText);
        return true;
    }
    report(result, k.strCheckText);
    return false;
}

bool CPasswordCheck::PromptFrame(IOnlineFrame& frame)
{
    return prompt([&frame](int result, const std::string& text) { frame.ReportCommResult(result, text); });
}

bool CPasswordCheck::PromptDialog()
{
    return prompt([](int result, const std::string& text) { g_fShowCommResult(result, text, 2); });
}

bool CPasswordCheck::CheckFrame(IOnlineFrame& frame)
{
    const structPasswordKind& k = g_fPasswordKind(m_nKind);
    const int first = send(std::string());
    if (first == comm_result::kSuccess) return true;
    if (first == comm_result::kFailed || first == comm_result::kTimeout || first == comm_result::kNotOpen) {
        showFirstFailure(first, g_fSimLinkStillLost(frame.LinkState()));
        return false;
    }
    if (first != comm_result::kPasswordRefused) {
        // The protection is unknown: the operation does not go on.
        frame.ReportCommResult(first, k.strCheckText);
        return false;
    }
    std::string kept;
    if (!g_fUsableKeptPassword(m_nKind, kept)) {
        if (!PromptFrame(frame)) return false;
        // The entry step returns only a bool, so the accepted text is read back from the kept
        // password. It is then sent once more below, and that second answer decides.
        kept = *k.pKeptText;
    }
    const int second = send(kept);
    if (second == comm_result::kSuccess) return true;
    // For monitoring, only a refusal leads to another entry. A timeout here ends the monitoring
    // check with a report, while the download check goes on to ask the user.
    if (m_nKind == PASSWORD_MONITOR && second != comm_result::kPasswordRefused) {
        frame.ReportCommResult(second, k.strCheckText);
        return false;
    }
    return PromptFrame(frame);
}

bool CPasswordCheck::CheckDialog()
{
    const structPasswordKind& k = g_fPasswordKind(m_nKind);
    const int first = send(std::string());
    if (first == comm_result::kSuccess) return true;
    if (first == comm_result::kFailed || first == comm_result::kTimeout || first == comm_result::kNotOpen) {
        // The link state is not passed here, so a port that is not open gives the serial port
        // message even where CheckFrame could name the simulator link.
        showFirstFailure(first);
        return false;
    }
    if (first != comm_result::kPasswordRefused) {
        g_fShowCommResult(first, k.strCheckText, 2);
        return false;
    }
    std::string kept;
    if (!g_fUsableKeptPassword(m_nKind, kept)) {
        if (!PromptDialog()) return false;
        kept = *k.pKeptText;
    }
    const int second = send(kept);
    if (second == comm_result::kSuccess) return true;
    // Unlike CheckFrame, this form asks again only on a refusal, whatever the password kind; other
    // results are reported and end the check.
    if (second == comm_result::kPasswordRefused) return PromptDialog();
    g_fShowCommResult(second, k.strCheckText, 2);
    return false;
}

// The temporary object fetches the entry runner at each call, so a runner installed later is used
// from the next check on.
bool g_fCheckDownloadPassword(IOnlineFrame& frame) { return CPasswordCheck(PASSWORD_DOWNLOAD).CheckFrame(frame); }
bool g_fCheckMonitorPassword(IOnlineFrame& frame) { return CPasswordCheck(PASSWORD_MONITOR).CheckFrame(frame); }

void g_fOnClearLocalPasswords()
{
    if (platform::g_fPrompter().AskYesNo("您确认要清空本机密码吗？")) g_fClearKeptPasswords();
}
