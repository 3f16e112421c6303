#pragma once
// CDownLoadBox: the download options dialog for the handheld operation box
// connected in the PLC's place. The shared options (DownLoadOptions.h)
// without the LCD screens; no button of either radio group is chosen until
// the user or a remembered choice picks one. Its clearing buttons read "否"
// (index 0) then "是" (index 1): a choice remembered by the PLC's dialog
// opens here with the opposite button. This class is the dialog's logic;
// the Qt dialog (DownLoadBoxDlg.h) is a view over it.

#include <string>

#include "DownLoadOptions.h"

class CDownLoadBox : public CDownLoadOptions {
public:
    CDownLoadBox(std::string releaseFolder, const structModCharacter& features,
                 PasswordEntryRunner runner = g_fPasswordEntryRunner());

    // Opening: the remembered options, the files present, the enabled boxes.
    void OnInitDialog() { initOptions(); }
    // The Download button: true when the dialog closes with IDOK.
    bool OnDownload();

    bool ClearsAfterDownload() const override { return m_nClearAfterDown == 1; }
};
