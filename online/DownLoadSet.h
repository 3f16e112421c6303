#pragma once
// CDownLoadSet: the download options dialog. It offers the image files that
// the project's "Release" folder holds, the upload permission (for models
// with the upload-permission commands) and the clearing of retained data
// after the download; its Download button checks the PLC's download
// password. The choices "nUploadOption" and "ClearAfterDown" are remembered
// in the settings store. This class is the dialog's logic; the Qt dialog
// (DownLoadSetDlg.h) is a view over it.

#include <string>

#include "PWSet.h"
#include "model/ModCharacter.h"

class CDownLoadSet {
public:
    CDownLoadSet(std::string releaseFolder, std::string model, const structModCharacter& features,
                 PasswordEntryRunner runner = g_fPasswordEntryRunner());

    // Opening: the remembered options, the files present, the enabled boxes.
    void OnInitDialog();
    // Clicks on the boxes (the new state of the box).
    void OnProgramClicked(int checked);
    void OnSystemBlockClicked(int checked);
    void OnDataBlockClicked(int checked);
    void OnLCDClicked(int checked);
    // The Download button: true when the dialog closes with IDOK.
    bool OnDownload();

    // Caption of the clearing group.
    std::string ClearGroupCaption() const;

    int m_bProgram = 0, m_bSystemBlock = 0, m_bDataBlock = 0, m_bGVT = 0, m_bLCD = 0;
    int m_nUploadOption = 1;    // 0 "允许", 1 "禁止"
    int m_nClearAfterDown = 1;  // 0 "是", 1 "否"
    int m_bGVTExists = 0;
    bool m_bProgramEnabled = true, m_bGVTEnabled = true, m_bSystemBlockEnabled = true,
         m_bDataBlockEnabled = true, m_bLCDEnabled = true, m_bUploadEnabled = true, m_bDownloadEnabled = false;

private:
    void updateDownloadButton();
    std::string m_strRelease;
    std::string m_strModel;
    structModCharacter m_features;
    PasswordEntryRunner m_runner;
};
