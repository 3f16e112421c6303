/*
 * Carries out the storage card commands behind the two dialogs. A transfer needs a selection and a
 * stopped PLC before its command goes out, while a password needs only to pass its checks. Both
 * report the command's result through the frame, but only the transfer makes its return value
 * depend on it.
 */
#include "StorageCardLogic.h"

#include "OnlineFrame.h"

#include "comm/Comm.h"
#include "platform/Prompter.h"

#include <cctype>

uint8_t CSDCardSetLogic::SelectionByte() const
{
    // The four values share no bits, so the sum acts as a bit mask. Program and data block give 5
    // + 8 = 13, all four give 31, and 0 means nothing is ticked.
    return static_cast<uint8_t>((m_bProgram ? 5 : 0) + (m_bSysBlock ? 2 : 0) + (m_bDataBlock ? 8 : 0)
                                + (m_bGVT ? 16 : 0));
}

const char* CSDCardSetLogic::OperationText(EnumAction action)
{
    switch (action) {
    case EnumAction::PlcToCard: return "PLC传送至存储卡";
    case EnumAction::CardToPlc: return "存储卡传送至PLC";
    case EnumAction::Clear: return "清除存储卡";
    }
    return "";
}

bool CSDCardSetLogic::Run(IOnlineFrame& frame, EnumAction action) const
{
    const uint8_t selection = SelectionByte();
    if (selection == 0) {
        platform::g_fPrompter().Message("请选择要操作的数据", platform::EnumPromptIcon::Warning);
        return false;
    }
    // When the stop is refused or fails, no command is sent and no result line is written here.
    if (!frame.StopPLCIfRunning(true)) return false;
    // Starts as failed, so an action without a case could not be reported as a success.
    int result = comm_result::kFailed;
    switch (action) {
    case EnumAction::PlcToCard: result = CComm::SendPlcDataToCard(selection, EXECUTE_WAIT, LEVEL_URGENT); break;
    case EnumAction::CardToPlc: result = CComm::SendCardDataToPlc(selection, EXECUTE_WAIT, LEVEL_URGENT); break;
    case EnumAction::Clear: result = CComm::ClearStorageCard(selection, EXECUTE_WAIT, LEVEL_URGENT); break;
    }
    frame.ReportCommResult(result, OperationText(action));
    return result == comm_result::kSuccess;
}

// Any kind other than 2 counts as upload, the same split that CommandCode makes.
const char* CCardPswSetLogic::Title() const { return m_nKind == 2 ? "存储卡下载密码" : "存储卡上载密码"; }

bool CCardPswSetLogic::Validate(const std::string& password, const std::string& confirm, EnumField& field)
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    // Stays None when the checks pass; each failing check sets the field before it returns false.
    // An empty password with an empty confirmation passes.
    field = EnumField::None;
    if (password.size() >= 9) {
        field = EnumField::Password;
        prompter.Message("密码太长，正常范围是0~8个字符", platform::EnumPromptIcon::Warning);
        return false;
    }
    for (char c : password) {
        // isalnum is undefined for negative char values, hence the cast. The test below 0x80 keeps
        // out letters that a locale might add.
        const auto u = static_cast<unsigned char>(c);
        if (!(u < 0x80 && (std::isalnum(u) || c == ' '))) {
            field = EnumField::Password;
            prompter.Message("密码中存在不合法的字符，合法的字符包括'a'~'z'，'A'~'Z'，'0'~'9'",
                             platform::EnumPromptIcon::Warning);
            return false;
        }
    }
    if (password != confirm) {
        field = EnumField::Confirm;
        prompter.Message("确认密码与密码不符，请重新输入", platform::EnumPromptIcon::Warning);
        return false;
    }
    return true;
}

bool CCardPswSetLogic::OnOK(IOnlineFrame& frame, const std::string& password, const std::string& confirm,
                            EnumField& field) const
{
    if (!Validate(password, confirm, field)) return false;
    // The result is reported but not returned, so true means that the command was issued, not that
    // it succeeded.
    frame.ReportCommResult(CComm::SettingCardPsw(CommandCode(), password, EXECUTE_WAIT, LEVEL_URGENT), Title());
    return true;
}
