#pragma once
// CPWSet: the password entry dialog "密码校验". Its group box asks for the
// password of an operation ("请输入下载密码"); the edit hides what is typed
// and takes at most 8 characters. This class is the dialog's logic; the Qt
// dialog (PWSetDlg.h) is a view over it. Operations ask for a password
// through a PasswordEntryRunner so that tests script the answers.

#include <functional>
#include <string>

class CPWSet {
public:
    static constexpr int k_nMaxLength = 8;

    explicit CPWSet(std::string operation) : m_strOperation(std::move(operation)) {}

    static const char* Caption() { return "密码校验"; }
    // "请输入%s密码" with the operation text.
    std::string GroupText() const;
    const std::string& Operation() const { return m_strOperation; }

    // The text as the edit keeps it (cut to 8 characters).
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_strText; }

private:
    std::string m_strOperation;
    std::string m_strText;
};

// Runs the entry dialog for an operation text; true on OK with the entered text.
using PasswordEntryRunner = std::function<bool(const std::string& operation, std::string& text)>;

// The runner in use: the one installed, else one that asks g_fPrompter().
PasswordEntryRunner g_fPasswordEntryRunner();
// Installs a runner (the Qt dialog in the program); an empty one restores the default.
void g_fSetPasswordEntryRunner(PasswordEntryRunner runner);
