#pragma once
// The storage card: the transfer dialog's logic (CSDCardSet, "存储卡": what
// to transfer as one selection byte, the three transfers) and the card
// password dialog's (CCardPswSet: the checks of the new password and its
// sending).

#include <cstdint>
#include <string>

class IOnlineFrame;

class CSDCardSetLogic {
public:
    enum class EnumAction { PlcToCard, CardToPlc, Clear };

    // The four check boxes, all unticked when the dialog opens.
    bool m_bProgram = false;    // "用户程序" 5
    bool m_bGVT = false;        // "全局变量表" 16
    bool m_bSysBlock = false;   // "系统块" 2
    bool m_bDataBlock = false;  // "数据块" 8

    uint8_t SelectionByte() const;
    static const char* OperationText(EnumAction action);

    // One of the three buttons: a selection, a stopped PLC, the command, the
    // result line. True when the dialog closes (the command succeeded).
    bool Run(IOnlineFrame& frame, EnumAction action) const;
};

class CCardPswSetLogic {
public:
    enum class EnumField { None, Password, Confirm };

    // 1 card upload password, 2 card download password.
    explicit CCardPswSetLogic(int kind) : m_nKind(kind) {}

    int Kind() const { return m_nKind; }
    const char* Title() const;
    int CommandCode() const { return m_nKind == 2 ? 149 : 148; }

    // The checks of OK; false with the message shown and the edit to focus.
    static bool Validate(const std::string& password, const std::string& confirm, EnumField& field);
    // OK: the checks (false keeps the dialog open), then the password is sent
    // and its result reported; the dialog closes also after a failure.
    bool OnOK(IOnlineFrame& frame, const std::string& password, const std::string& confirm, EnumField& field) const;

private:
    int m_nKind;
};
