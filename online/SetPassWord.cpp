/*
 * Checks a new PLC password and sends it together with the old one. OnOK asks about an empty
 * password first, then runs the local check, and only then issues the command, so a declined
 * question or a failed check sends nothing. The password kind supplies the command code and the
 * place where the new text is kept.
 */
#include "SetPassWord.h"

#include "CommResultReporter.h"
#include "CommandCode.h"
#include "comm/Comm.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

namespace {
bool allowedCharacter(unsigned char c)
{
    // Explicit ASCII ranges do not depend on the locale, and each byte of a multi-byte UTF-8
    // character falls outside them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

size_t characterCount(const std::string& text) { return platform::g_fCharacterCount(text); }
} // namespace

std::string CSetPassWord::CheckNewPassword(const std::string& newText, const std::string& confirm, EnumField& focus)
{
    // Cleared first so that a value left from an earlier check cannot steer the focus.
    focus = EnumField::None;
    if (characterCount(newText) > static_cast<size_t>(k_nMaxLength)) {
        focus = EnumField::New;
        return "密码太长，正常范围是0~8个字符";
    }
    for (unsigned char c : newText)
        if (!allowedCharacter(c)) return "密码中存在不合法的字符，合法的字符包括'a'~'z'，'A'~'Z'，'0'~'9'";
    if (newText != confirm) {
        focus = EnumField::Confirm;
        return "新密码和确认密码不一致，请重新输入";
    }
    return std::string();
}

CSetPassWord::structOutcome CSetPassWord::OnOK(const std::string& oldText, const std::string& newText,
                                              const std::string& confirm)
{
    structOutcome outcome;
    platform::IPrompter& prompter = platform::g_fPrompter();
    // Any answer but Ok returns the default outcome: the dialog stays open, no field is named and
    // nResult is 0.
    if (newText.empty()
        && prompter.Message("设置新密码为空，该操作将取消该密码，要继续吗？", platform::EnumPromptIcon::Question,
                            platform::EnumPromptButtons::OkCancel, platform::EnumPromptAnswer::Ok)
            != platform::EnumPromptAnswer::Ok)
        return outcome;
    std::string message = CheckNewPassword(newText, confirm, outcome.nFocus);
    if (!message.empty()) {
        prompter.Warn(message);
        return outcome;
    }
    const structPasswordKind& k = g_fPasswordKind(m_nKind);
    outcome.nResult = CComm::SettingPassword(g_fCommandCode(k.nSetV1, k.nSetV2), oldText, newText, EXECUTE_WAIT,
                                             LEVEL_URGENT);
    // A failed command leaves the kept password and its flag as they were.
    if (outcome.nResult == comm_result::kSuccess) {
        *k.pKeptText = newText;
        *k.pKeptFlag = 0;
    }
    g_fShowCommResult(outcome.nResult, Title(), 1);
    outcome.bClose = true;
    return outcome;
}
