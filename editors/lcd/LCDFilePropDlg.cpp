/*
 * Checks the edited properties of an LCD screen. OnInitDialog copies the entry into the public
 * fields, and OnOK tests them in turn, stops at the first failure and records which field should
 * get the focus. The entry itself is not written; accepted values stay in the fields.
 */
#include "editors/lcd/LCDFilePropDlg.h"

#include "model/FileProp.h"

#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "画面1" is 7 bytes but 3
// characters.
size_t charCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}
} // namespace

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

// Returns false so that OnOK can show the message, set the focus and refuse in one statement.
bool CLCDFilePropDlg::fail(const std::string& text, EnumFocus focus)
{
    platform::g_fPrompter().Message(text, platform::EnumPromptIcon::Warning);
    m_focus = focus;
    return false;
}

bool CLCDFilePropDlg::OnOK()
{
    m_focus = EnumFocus::None;
    // The length is measured before trimming, so surrounding spaces count. The length and range
    // checks refuse without a message.
    if (charCount(m_strCaption) > k_nCaptionMax) {
        m_focus = EnumFocus::Caption;
        return false;
    }
    if (charCount(m_strDesc) > k_nDescMax) return false;
    if (m_nNumber < k_nMinNumber || m_nNumber > k_nMaxNumber) {
        m_focus = EnumFocus::Number;
        return false;
    }
    const std::string caption = g_fTrim(m_strCaption);
    if (caption.empty()) return fail(g_fLoadString(62934), EnumFocus::Caption);
    if (!g_fIsValidSBRName(caption)) return fail(g_fLoadString(62935), EnumFocus::Caption);
    if (m_pFiles) {
        // One walk over the other screens: the first conflict is the one named.
        for (const structFileProp& other : *m_pFiles) {
            // The list may hold this screen's own entry, which must not count as a conflict with
            // itself.
            if (other.FileType != k_nFileLcdScreen || other.nFileID == m_entry.nFileID)
                continue;
            if (platform::g_fEqualsNoCase(other.Caption, caption))
                return fail("画面名称与其他画面重复", EnumFocus::Caption);
            if (other.POUID == m_nNumber)
                return fail("画面ID与其他画面重复", EnumFocus::Number);
        }
    }
    // The trimmed caption replaces the entered one only after every check has passed.
    m_strCaption = caption;
    return true;
}
