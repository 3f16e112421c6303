#pragma once
// CFilePropSet: the program properties dialog's logic. It shows a program's
// name, author, description and, for an interrupt program, its interrupt
// event, and checks the name on OK (not empty, a valid unit name, no other
// program of the project with the same name, case ignored). The Qt dialog
// (FilePropSetDlg.h) is a thin view over it; messages go to the prompter.

#include "model/FileProp.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class IHWLexer;

class CFilePropSet {
public:
    enum class EnumFocus { None, Name };
    static constexpr size_t k_nNameMax = 20;
    static constexpr size_t k_nAuthorMax = 20;
    static constexpr size_t k_nDescMax = 128;
    // How much shorter the dialog is without the interrupt row.
    static constexpr int k_nNoEventShrink = 30;

    // files: the project's file list for the name check (null: no project, no check).
    CFilePropSet(const structFileProp& program, bool editable, IHWLexer* hardware,
                 const std::list<structFileProp>* files);

    // Fills the fields from the entry.
    void OnInitDialog();
    // The event text of an interrupt number.
    std::string EventText(int number) const;
    // The "…" button chose an interrupt number.
    void OnEventChosen(int number);
    // The checks of OK; true ends the dialog with OK (the name trimmed).
    bool OnOK();

    bool ShowsEventRow() const { return m_bInterrupt; }
    int HeightReduction() const { return m_bInterrupt ? 0 : k_nNoEventShrink; }
    bool OkEnabled() const { return m_bEditable; }
    EnumFocus Focus() const { return m_focus; }
    IHWLexer* Hardware() const { return m_pHardware; }
    const structFileProp& Entry() const { return m_entry; }
    // The project's interrupt programs (caption, event number) for the chooser.
    std::vector<std::pair<std::string, int>> InterruptPrograms() const;

    // Fields (the controls' values).
    std::string m_strName;
    std::string m_strAuthor;
    std::string m_strDesc;
    std::string m_strEventText;
    int m_nIntNumber = -1;
    std::string m_strTitle;
    bool m_bInterrupt = false;
    bool m_bEditable = false;

    // The number of characters of a UTF-8 text.
    static size_t CharCount(const std::string& text);

private:
    bool fail(unsigned textId);

    structFileProp m_entry;
    IHWLexer* m_pHardware;
    const std::list<structFileProp>* m_pFiles;
    EnumFocus m_focus = EnumFocus::None;
};
