#pragma once
// CLCDFilePropDlg: the checks of an LCD screen's properties (caption, screen
// number, description) over a copy of its project file entry. On OK the
// caption is trimmed and must be a valid name that no other screen has
// (case ignored), and the number must be 1 to 255 and not another screen's.
// Messages go to the prompter; the Qt dialog is a thin view over it.

#include "model/FileProp.h"

#include <list>
#include <string>

class CLCDFilePropDlg {
public:
    enum class EnumFocus { None, Caption, Number };
    static constexpr size_t k_nCaptionMax = 20;
    static constexpr size_t k_nDescMax = 128;
    static constexpr int k_nMinNumber = 1;
    static constexpr int k_nMaxNumber = 255;

    CLCDFilePropDlg(const structFileProp& screen, const std::list<structFileProp>* files);

    void OnInitDialog();
    bool OnOK();

    std::string m_strCaption;
    int m_nNumber = 0;
    std::string m_strDesc;

    const structFileProp& Entry() const { return m_entry; }
    EnumFocus Focus() const { return m_focus; }

private:
    bool fail(const std::string& text, EnumFocus focus);

    structFileProp m_entry;
    const std::list<structFileProp>* m_pFiles;
    EnumFocus m_focus = EnumFocus::None;
};
