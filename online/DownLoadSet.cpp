#include "DownLoadSet.h"

#include "model/DisplayModel.h"

CDownLoadSet::CDownLoadSet(std::string releaseFolder, std::string model, const structModCharacter& features,
                           PasswordEntryRunner runner)
    : CDownLoadOptions(std::move(releaseFolder), features, std::move(runner), 1, 1), m_strModel(std::move(model))
{
}

std::string CDownLoadSet::ClearGroupCaption() const
{
    return m_strModel == "QXNW" ? "下载后清除所有元件值" : "下载完后清除掉电保持数据";
}

void CDownLoadSet::OnInitDialog()
{
    // The Download button is evaluated before the LCD box takes its state.
    initOptions();
    if (m_strModel == k_strDisplayModel && releaseHas("PLCAPP.LCD")) {
        m_bLCD = 1;
    } else {
        m_bLCD = 0;
        m_bLCDEnabled = false;
    }
}

void CDownLoadSet::OnLCDClicked(int checked)
{
    m_bLCD = checked;
    updateDownloadButton();
}

bool CDownLoadSet::OnDownload()
{
    storeChoices();
    // No button chosen counts as the harmless one: upload forbidden, nothing cleared.
    if (m_nUploadOption != 0 && m_nUploadOption != 1) m_nUploadOption = 1;
    if (m_nClearAfterDown != 0 && m_nClearAfterDown != 1) m_nClearAfterDown = ClearButtonIndex(false);
    return checkAndProve();
}
