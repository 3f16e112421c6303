/*
 * Holds the rules shared by the download option dialogs: which parts can be chosen, which choices
 * are remembered and what must hold before a download starts. initOptions combines the remembered
 * settings with the files in the release folder, the click methods keep dependent options in step,
 * and checkAndProve makes the last checks.
 */
#include "DownLoadOptions.h"

#include "PasswordCheck.h"
#include "model/FileHelpers.h"
#include "model/SimpleDatas.h"
#include "platform/Prompter.h"

CDownLoadOptions::CDownLoadOptions(std::string releaseFolder, const structModCharacter& features,
                                   PasswordEntryRunner runner, int initialUpload, int initialClear)
    : m_nUploadOption(initialUpload), m_nClearAfterDown(initialClear), m_strRelease(std::move(releaseFolder)),
      m_features(features), m_runner(std::move(runner))
{
}

namespace {
constexpr const char* k_szClearKey = "bClearAfterDownload";
constexpr const char* k_szOldClearKey = "ClearAfterDown";
} // namespace

bool CDownLoadOptions::releaseHas(const char* name) const { return g_fFileExists(m_strRelease + "/" + name); }

// The global variable table does not count, because it can only go along with the program.
bool CDownLoadOptions::anyChosen() const { return m_bProgram || m_bSystemBlock || m_bDataBlock; }

// This cannot move into the constructor: ClearButtonIndex is virtual, and a derived dialog's
// button order would not be in effect there yet.
void CDownLoadOptions::initOptions()
{
    if (CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas) {
        int value = 0;
        if (settings->Get("nUploadOption", value) && (value == 0 || value == 1)) m_nUploadOption = value;
        if (settings->Get(k_szOldClearKey, value)) {
            // Written by an older version as a button index of this dialog.
            settings->Remove(k_szOldClearKey);
            // The index becomes a meaning before it is saved: where "是" is button 1, an old 1 is
            // stored as 1; where it is button 0, an old 0 is stored as 1. This comes before the
            // read below, which then picks up the converted value.
            if (value == ClearButtonIndex(true) || value == ClearButtonIndex(false))
                settings->Set(k_szClearKey, value == ClearButtonIndex(true) ? 1 : 0);
        }
        if (settings->Get(k_szClearKey, value) && (value == 0 || value == 1))
            m_nClearAfterDown = ClearButtonIndex(value == 1);
    }
    m_bGVTExists = releaseHas("PLCAPP.GVT") ? 1 : 0;
    // The program needs both files; without either one the variable table is disabled too, even if
    // its own file exists.
    if (releaseHas("PLCAPP.UCD") && releaseHas("PLCAPP.POU")) {
        m_bProgram = 1;
        if (m_bGVTExists)
            m_bGVT = 1;
        else
            m_bGVTEnabled = false;
    } else {
        m_bProgramEnabled = false;
        m_bGVTEnabled = false;
    }
    if (releaseHas("PLCAPP.DB"))
        m_bDataBlock = 1;
    else
        m_bDataBlockEnabled = false;
    if (releaseHas("PLCAPP.SSC"))
        m_bSystemBlock = 1;
    else
        m_bSystemBlockEnabled = false;
    updateDownloadButton();
    if (!m_features.UploadForbid) m_bUploadEnabled = false;
}

void CDownLoadOptions::OnProgramClicked(int checked)
{
    m_bProgram = checked;
    // Choosing the program also chooses its variable table when there is one, and dropping the
    // program drops both.
    if (m_bProgram && m_bGVTExists) {
        m_bGVTEnabled = true;
        m_bGVT = 1;
    } else if (!m_bProgram) {
        m_bGVTEnabled = false;
        m_bGVT = 0;
    }
    updateDownloadButton();
}

void CDownLoadOptions::OnSystemBlockClicked(int checked)
{
    m_bSystemBlock = checked;
    updateDownloadButton();
}

void CDownLoadOptions::OnDataBlockClicked(int checked)
{
    m_bDataBlock = checked;
    updateDownloadButton();
}

void CDownLoadOptions::storeChoices() const
{
    if (CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas) {
        // A choice of -1 is not written, so an earlier remembered value stays.
        if (m_nUploadOption == 0 || m_nUploadOption == 1)
            settings->Set("nUploadOption", m_nUploadOption);
        if (m_nClearAfterDown == ClearButtonIndex(true) || m_nClearAfterDown == ClearButtonIndex(false))
            settings->Set(k_szClearKey, ClearsAfterDownload() ? 1 : 0);
    }
}

bool CDownLoadOptions::checkAndProve() const
{
    // Allowing upload requires program, data block and system block together. This is tested
    // before the password, so the user is not asked for one in vain.
    if (m_nUploadOption == 0 && !(m_bProgram && m_bDataBlock && m_bSystemBlock)) {
        platform::g_fPrompter().Warn("必须同时选中所有下载内容，才能选择允许上载");
        return false;
    }
    return CPasswordCheck(PASSWORD_DOWNLOAD, m_runner).CheckDialog();
}
