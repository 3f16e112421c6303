#pragma once
// CDownLoadSet: the download options dialog for a PLC. Beside the shared
// options (DownLoadOptions.h) it offers the LCD screens (model
// "QXNR-4410KG" only) and names its clearing group after the model. Its
// clearing buttons read "是" (index 0) then "否". This class is the dialog's
// logic; the Qt dialog (DownLoadSetDlg.h) is a view over it.

#include <string>

#include "DownLoadOptions.h"

class CDownLoadSet : public CDownLoadOptions {
public:
    CDownLoadSet(std::string releaseFolder, std::string model, const structModCharacter& features,
                 PasswordEntryRunner runner = g_fPasswordEntryRunner());

    // Opening: the remembered options, the files present, the enabled boxes.
    void OnInitDialog();
    void OnLCDClicked(int checked);
    // The Download button: true when the dialog closes with IDOK.
    bool OnDownload();

    // Caption of the clearing group.
    std::string ClearGroupCaption() const;
    int ClearButtonIndex(bool clear) const override { return clear ? 0 : 1; }

    int m_bLCD = 0;
    bool m_bLCDEnabled = true;

protected:
    bool anyChosen() const override { return CDownLoadOptions::anyChosen() || m_bLCD; }

private:
    std::string m_strModel;
};
