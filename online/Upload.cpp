#include "Upload.h"

#include <filesystem>
#include <system_error>

#include "Download.h"
#include "OnlineFrame.h"
#include "TransferProgress.h"
#include "UpLoadDlg.h"
#include "CommandCode.h"
#include "model/FileHelpers.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {
// The sub-folders a new project gets.
const char* const k_projectFolders[] = {"POUS", "DATA", "Temp", "Release", "ReleaseUncryption", "UpLoad"};

void emptyFolderFiles(const std::string& folder)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
}
} // namespace

void CUpload::OnUpload()
{
    std::string model;
    if (!g_fGetConnectedPLCModel(m_frame, m_host, model)) return;
    if (!m_host.NewUploadProject(model)) return;
    const std::string projectFile = m_host.ProjectFilePath();
    const std::string folder = g_fProjectFolderOf(projectFile);
    emptyFolderFiles(folder + "/Temp");
    m_frame.SetPendingAction(k_nPendingUpload);

    CUpLoadDlg options;
    if (!m_host.m_fnRunUpLoadDlg || m_host.m_fnRunUpLoadDlg(options) != 1) {
        abandon(projectFile);
        return;
    }
    m_bUploadedProgram = options.m_bProgram;
    structTransferChoice choice;
    choice.nCmd = g_fCommandCode(99, 76);
    choice.bProgram = options.m_bProgram;
    choice.bGVT = 1;
    choice.bSystemBlock = options.m_bSystemBlock;
    choice.bDataBlock = options.m_bDataBlock;
    choice.bDataBlockSource = options.m_bDataBlock && m_host.DbsCapability() != 0;
    CTransferProgress progress(choice, folder);
    if (m_host.m_fnRunProgress)
        m_host.m_fnRunProgress(progress);
    else
        g_fRunProgressUntilDone(progress);
    if (!progress.AllOK() || !progress.IsFinished() || !m_host.StartCompileJob(3)) {
        abandon(projectFile);
        return;
    }
}

void CUpload::abandon(const std::string& projectFile)
{
    m_frame.SetPendingAction(0);
    m_bUploadedProgram = 0;
    const std::string folder = g_fProjectFolderOf(projectFile);
    if (!m_host.SaveModifiedProject()) return;
    m_host.CloseProject(false, true);
    if (folder.empty()) return;
    // Only what a new project consists of goes; a folder that held other
    // files before keeps them, and then stays itself.
    std::error_code ec;
    fs::remove(projectFile, ec);
    for (const char* sub : k_projectFolders) fs::remove_all(folder + "/" + sub, ec);
    if (fs::is_empty(folder, ec) && !ec) fs::remove(folder, ec);
}

void CUpload::OnConversionFinished(bool succeeded)
{
    if (!succeeded) {
        m_host.CloseProject(false, false);
    } else if (m_bUploadedProgram) {
        const std::string folder = g_fProjectFolderOf(m_host.ProjectFilePath());
        const std::string uploaded = folder + "/UpLoad/PLCAPP.UCD";
        const std::string release = folder + "/Release/PLCAPP.UCD";
        std::string content;
        if (platform::g_fReadWholeFile(uploaded, content) && platform::g_fWriteFileAtomic(release, content)
            && CUCodeCrypt::UCodeFileEncrypt(release))
            g_fSafeDelFile(uploaded);
    }
    m_bUploadedProgram = 0;
    m_frame.SetPendingAction(0);
}
