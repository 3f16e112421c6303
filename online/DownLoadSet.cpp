#include "DownLoadSet.h"

#include "PasswordCheck.h"
#include "model/FileHelpers.h"
#include "model/SimpleDatas.h"
#include "platform/Prompter.h"

CDownLoadSet::CDownLoadSet(std::string releaseFolder, std::string model, const structModCharacter& features,
                           PasswordEntryRunner runner)
    : m_strRelease(std::move(releaseFolder)), m_strModel(std::move(model)), m_features(features),
      m_runner(std::move(runner))
{
}

std::string CDownLoadSet::ClearGroupCaption() const
{
    return m_strModel == "QXNW" ? "下载后清除所有元件值" : "下载完后清除掉电保持数据";
}

void CDownLoadSet::OnInitDialog()
{
    if (CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas) {
        int value = 0;
        if (settings->Get("nUploadOption", value)) m_nUploadOption = value;
        if (settings->Get("ClearAfterDown", value)) m_nClearAfterDown = value;
    }
    auto exists = [this](const char* name) { return g_fFileExists(m_strRelease + "/" + name); };
    m_bGVTExists = exists("PLCAPP.GVT") ? 1 : 0;
    if (exists("PLCAPP.UCD") && exists("PLCAPP.POU")) {
        m_bProgram = 1;
        if (m_bGVTExists)
            m_bGVT = 1;
        else
            m_bGVTEnabled = false;
    } else {
        m_bProgramEnabled = false;
        m_bGVTEnabled = false;
    }
    if (exists("PLCAPP.DB"))
        m_bDataBlock = 1;
    else
        m_bDataBlockEnabled = false;
    if (exists("PLCAPP.SSC"))
        m_bSystemBlock = 1;
    else
        m_bSystemBlockEnabled = false;
    updateDownloadButton();
    if (!m_features.UploadForbid) m_bUploadEnabled = false;
    if (m_strModel == "QXNR-4410KG" && exists("PLCAPP.LCD")) {
        m_bLCD = 1;
    } else {
        m_bLCD = 0;
        m_bLCDEnabled = false;
    }
}

void CDownLoadSet::updateDownloadButton()
{
    m_bDownloadEnabled = m_bProgram || m_bSystemBlock || m_bDataBlock || m_bLCD;
}

void CDownLoadSet::OnProgramClicked(int checked)
{
    m_bProgram = checked;
    if (m_bProgram && m_bGVTExists) {
        m_bGVTEnabled = true;
        m_bGVT = 1;
    } else if (!m_bProgram) {
        m_bGVTEnabled = false;
        m_bGVT = 0;
    }
    updateDownloadButton();
}

void CDownLoadSet::OnSystemBlockClicked(int checked)
{
    m_bSystemBlock = checked;
    updateDownloadButton();
}

void CDownLoadSet::OnDataBlockClicked(int checked)
{
    m_bDataBlock = checked;
    updateDownloadButton();
}

void CDownLoadSet::OnLCDClicked(int checked)
{
    m_bLCD = checked;
    updateDownloadButton();
}

bool CDownLoadSet::OnDownload()
{
    if (CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas) {
        settings->Set("nUploadOption", m_nUploadOption);
        settings->Set("ClearAfterDown", m_nClearAfterDown);
    }
    if (m_nUploadOption != 0 && m_nUploadOption != 1) m_nUploadOption = 0;
    if (m_nClearAfterDown != 0 && m_nClearAfterDown != 1) m_nClearAfterDown = 0;
    if (m_nUploadOption == 0 && !(m_bProgram && m_bDataBlock && m_bSystemBlock)) {
        platform::g_fPrompter().Warn("必须同时选中所有下载内容，才能选择允许上载");
        return false;
    }
    return CPasswordCheck(PASSWORD_DOWNLOAD, m_runner).CheckDialog();
}
