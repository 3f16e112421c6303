#pragma once
// CUpLoadDlg: the upload options dialog "上载选项": program, system block
// and data block (all ticked at opening); its Upload button checks the
// PLC's upload password. The dialog's logic; UpLoadDlgView.h is its Qt view.

#include "PWSet.h"

class CUpLoadDlg {
public:
    explicit CUpLoadDlg(PasswordEntryRunner runner = g_fPasswordEntryRunner()) : m_runner(std::move(runner)) {}

    // A click on one of the boxes (its new state).
    void OnProgramClicked(int checked) { m_bProgram = checked; update(); }
    void OnSystemBlockClicked(int checked) { m_bSystemBlock = checked; update(); }
    void OnDataBlockClicked(int checked) { m_bDataBlock = checked; update(); }
    // The Upload button: true when the dialog closes with IDOK.
    bool OnUpload();

    int m_bProgram = 1, m_bSystemBlock = 1, m_bDataBlock = 1;
    bool m_bUploadEnabled = true;

private:
    void update() { m_bUploadEnabled = m_bProgram || m_bSystemBlock || m_bDataBlock; }
    PasswordEntryRunner m_runner;
};
