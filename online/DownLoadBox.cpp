/*
 * Starts both radio choices at -1, none chosen, and stores the choices before the download check.
 */
#include "DownLoadBox.h"

CDownLoadBox::CDownLoadBox(std::string releaseFolder, const structModCharacter& features, PasswordEntryRunner runner)
    : CDownLoadOptions(std::move(releaseFolder), features, std::move(runner), -1, -1)
{
}

bool CDownLoadBox::OnDownload()
{
    storeChoices();
    return checkAndProve();
}
