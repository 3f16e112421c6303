#pragma once
// CSetPassWord: the dialog that sets or removes one of the PLC's three
// passwords. It checks the new password locally (at most 8 letters, digits
// or blanks, equal to the confirmation; an empty one removes the password
// after a question), sends the old and the new text to the PLC, reports the
// result on the communication page and keeps the new text (unconfirmed) as
// the kind's password. This class is the dialog's logic; the Qt dialog
// (SetPassWordDlg.h) is a view over it.

#include <string>

#include "PasswordKind.h"

class CSetPassWord {
public:
    static constexpr int k_nMaxLength = 8;

    enum class EnumField { None, New, Confirm };
    struct structOutcome {
        bool bClose = false;          // the dialog closes (also after a failed command)
        EnumField nFocus = EnumField::None; // where the focus goes when it stays open
        int nResult = 0;              // the command's result when it was sent, else 0
    };

    explicit CSetPassWord(EnumPasswordKind kind) : m_nKind(kind) {}

    // "设置下载密码", "设置上载密码" or "设置监控密码".
    std::string Title() const { return g_fPasswordKind(m_nKind).strSetTitle; }
    EnumPasswordKind Kind() const { return m_nKind; }

    // The local check alone: the message to show for the new password and
    // its confirmation ("" when they pass; an empty password passes here and
    // is asked about by OnOK).
    static std::string CheckNewPassword(const std::string& newText, const std::string& confirm, EnumField& focus);

    // The OK button with the three texts as typed.
    structOutcome OnOK(const std::string& oldText, const std::string& newText, const std::string& confirm);

private:
    EnumPasswordKind m_nKind;
};
