#pragma once
// The PLC password check before download, upload and monitoring. The PLC is
// first asked with an empty password: an unprotected PLC accepts it. A
// protected one gets the password proved earlier in this run, else the one
// the user types; a password the PLC accepts is kept for the rest of the run.
//
// Two forms: the main frame's (before an online-modify download and before
// monitoring), which reports through the frame, and the options dialogs'
// (Download and Upload buttons), which report through the dialogs' own
// reporter and keep the dialog open on failure.
//
// Results other than success, "password refused" and the three known
// failures (the queue refused the command, the wait ran out, ...) fail the
// check: the operation must not go on against a PLC whose protection it
// could not learn.

#include "PWSet.h"
#include "PasswordKind.h"

class IOnlineFrame;

class CPasswordCheck {
public:
    explicit CPasswordCheck(EnumPasswordKind kind, PasswordEntryRunner runner = g_fPasswordEntryRunner())
        : m_nKind(kind), m_runner(std::move(runner)) {}

    // The frame's form: true to go on.
    bool CheckFrame(IOnlineFrame& frame);
    // The dialogs' form: true when the dialog may close with IDOK.
    bool CheckDialog();

    // The entry steps of both forms: ask, send the text, keep it when accepted.
    bool PromptFrame(IOnlineFrame& frame);
    bool PromptDialog();

private:
    EnumCmd checkCode() const;
    int send(const std::string& text) const;
    // Step 3 of both forms: message boxes for 2, 3 and 4.
    // simLinkLost: the link the command had was the simulator's, and it is gone.
    void showFirstFailure(int result, bool simLinkLost = false) const;
    // The entry step, reporting through `report` (result, check text).
    bool prompt(const std::function<void(int, const std::string&)>& report);

    EnumPasswordKind m_nKind;
    PasswordEntryRunner m_runner;
};

// The main frame's two checks (CMainFrame::CheckDownloadPassword and
// CheckMonitorPassword delegate here).
bool g_fCheckDownloadPassword(IOnlineFrame& frame);
bool g_fCheckMonitorPassword(IOnlineFrame& frame);

// "清除本机密码": asks, and on Yes empties the three kept passwords.
void g_fOnClearLocalPasswords();
