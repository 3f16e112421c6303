/*
 * Holds the editable properties of one screen apart from its stored entry: OnInitDialog copies
 * them out, OnOK checks them and names in m_focus a field to go back to. OnOK leaves m_entry as it
 * was; the accepted values stand in the dialog's own members.
 */
#include "LCDFilePropDlg.h"

#include "FilePropSet.h"

#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

CLCDFilePropDlg::CLCDFilePropDlg(const structFileProp& screen, const std::list<structFileProp>* files)
    : m_entry(screen), m_pFiles(files)
{
}

void CLCDFilePropDlg::OnInitDialog()
{
    m_strCaption = m_entry.Caption;
    m_nNumber = m_entry.POUID;
    m_strDesc = m_entry.FileDesc;
}

bool CLCDFilePropDlg::fail(const std::string& text, EnumFocus focus)
{
    platform::g_fPrompter().Message(text, platform::EnumPromptIcon::Warning);
    m_focus = focus;
    return false;
}

bool CLCDFilePropDlg::OnOK()
{
    m_focus = EnumFocus::None;
    if (CFilePropSet::CharCount(m_strCaption) > k_nCaptionMax) {
        m_focus = EnumFocus::Caption;
        return false;
    }
    if (CFilePropSet::CharCount(m_strDesc) > k_nDescMax) return false;
    if (m_nNumber < k_nMinNumber || m_nNumber > k_nMaxNumber) {
        m_focus = EnumFocus::Number;
        return false;
    }
    // The length was measured on the text as typed; the name and duplicate tests below use the
    // trimmed caption, which is also what is kept.
    const std::string caption = g_fTrim(m_strCaption);
    if (caption.empty()) return fail(g_fLoadString(62934), EnumFocus::Caption);
    if (!g_fIsValidSBRName(caption)) return fail(g_fLoadString(62935), EnumFocus::Caption);
    // A null list skips both duplicate tests. The entry's own nFileID is passed over, so unchanged
    // values do not clash with themselves.
    if (m_pFiles) {
        for (const structFileProp& other : *m_pFiles)
            if (other.FileType == k_nFileLcdScreen && other.nFileID != m_entry.nFileID
                && platform::g_fEqualsNoCase(other.Caption, caption))
                return fail("画面名称与其他画面重复", EnumFocus::Caption);
        for (const structFileProp& other : *m_pFiles)
            if (other.FileType == k_nFileLcdScreen && other.nFileID != m_entry.nFileID && other.POUID == m_nNumber)
                return fail("画面ID与其他画面重复", EnumFocus::Number);
    }
    m_strCaption = caption;
    return true;
}
