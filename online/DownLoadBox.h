#pragma once
// CDownLoadBox: the download options dialog for the handheld operation box
// connected in the PLC's place. The shared options (DownLoadOptions.h)
// without the LCD screens; no button of either radio group is chosen until
// the user or a remembered choice picks one. Its clearing buttons read "否"
// (index 0) then "是" (index 1), the opposite order of the PLC's dialog; the
// remembered meaning chooses the right one in each. This class is the dialog's logic;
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

    int ClearButtonIndex(bool clear) const override { return clear ? 1 : 0; }
};
