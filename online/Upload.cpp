#include "Upload.h"

#include <cstdlib>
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
#include "platform/ScratchFolder.h"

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

// Where the PLC's files wait until the transfer is over: a folder of its own
// in the system's temporary folder, with an "UpLoad" folder as a project
// has, removed with this object.
class CStagingFolder : public platform::CScratchFolder {
public:
    CStagingFolder() : platform::CScratchFolder("tarvik-upload")
    {
        std::error_code ec;
        if (!Path().empty() && fs::create_directory(Path() + "/UpLoad", ec)) m_bReady = true;
    }
    // "" when the folder or its "UpLoad" folder could not be made.
    std::string Ready() const { return m_bReady ? Path() : std::string(); }

private:
    bool m_bReady = false;
};

// Moves every file of one folder into another; false when one could not be moved.
bool moveFiles(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path target = fs::path(to) / entry.path().filename();
        fs::rename(entry.path(), target, ec);
        if (ec) {
            // Another file system: copied, then the copy counts.
            ec.clear();
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
    }
    return true;
}
} // namespace

void CUpload::OnUpload()
{
    std::string model;
    if (!g_fGetConnectedPLCModel(m_frame, m_host, model)) return;
    m_frame.SetPendingAction(k_nPendingUpload);

    CUpLoadDlg options;
    if (!m_host.m_fnRunUpLoadDlg || m_host.m_fnRunUpLoadDlg(options) != 1) {
        m_frame.SetPendingAction(0);
        return;
    }
    structTransferChoice choice;
    choice.nCmd = g_fCommandCode(99, 76);
    choice.bProgram = options.m_bProgram;
    choice.bGVT = 1;
    choice.bSystemBlock = options.m_bSystemBlock;
    choice.bDataBlock = options.m_bDataBlock;
    choice.bDataBlockSource = options.m_bDataBlock && m_host.DbsCapabilityOf(model) != 0;

    // The PLC's files are fetched first, aside: the open project stays open
    // until all of them are here, and stays so when the transfer fails.
    CStagingFolder staging;
    if (staging.Ready().empty()) {
        m_frame.SetPendingAction(0);
        return;
    }
    {
        CTransferProgress progress(choice, staging.Path(), &m_frame);
        if (m_host.m_fnRunProgress)
            m_host.m_fnRunProgress(progress);
        else
            g_fRunProgressUntilDone(progress);
        if (!progress.AllOK() || !progress.IsFinished()) {
            m_frame.SetPendingAction(0);
            return;
        }
    }

    // Only now the new project (its properties, the save question of the open one).
    m_strPreviousProject = m_host.ProjectFilePath();
    m_bUploadedProgram = options.m_bProgram;
    if (!m_host.NewUploadProject(model)) {
        // Kept or cancelled: what was open before is open still (or again).
        m_bUploadedProgram = 0;
        m_frame.SetPendingAction(0);
        if (m_host.ProjectFilePath().empty()) reopenPrevious();
        return;
    }
    const std::string projectFile = m_host.ProjectFilePath();
    const std::string folder = g_fProjectFolderOf(projectFile);
    emptyFolderFiles(folder + "/Temp");
    if (!moveFiles(staging.Path() + "/UpLoad", folder + "/UpLoad") || !m_host.StartCompileJob(3)) {
        abandon(projectFile);
        return;
    }
}

void CUpload::reopenPrevious()
{
    const std::string previous = m_strPreviousProject;
    m_strPreviousProject.clear();
    if (!previous.empty() && m_host.ProjectFilePath().empty()) m_host.ReopenProject(previous);
}

void CUpload::abandon(const std::string& projectFile)
{
    m_frame.SetPendingAction(0);
    m_bUploadedProgram = 0;
    const std::string folder = g_fProjectFolderOf(projectFile);
    m_host.CloseProject(false, false);
    if (!folder.empty()) {
        // Only what a new project consists of goes; a folder that held other
        // files before keeps them, and then stays itself.
        std::error_code ec;
        fs::remove(projectFile, ec);
        for (const char* sub : k_projectFolders) fs::remove_all(folder + "/" + sub, ec);
        if (fs::is_empty(folder, ec) && !ec) fs::remove(folder, ec);
    }
    reopenPrevious();
}

void CUpload::OnConversionFinished(bool succeeded)
{
    if (!succeeded) {
        // The image could not become a project: the new one goes, the one before comes back.
        abandon(m_host.ProjectFilePath());
        return;
    }
    if (m_bUploadedProgram) {
        const std::string folder = g_fProjectFolderOf(m_host.ProjectFilePath());
        const std::string uploaded = folder + "/UpLoad/PLCAPP.UCD";
        const std::string release = folder + "/Release/PLCAPP.UCD";
        std::string content;
        if (platform::g_fReadWholeFile(uploaded, content) && platform::g_fWriteFileAtomic(release, content)
            && CUCodeCrypt::UCodeFileEncrypt(release))
            g_fSafeDelFile(uploaded);
    }
    m_bUploadedProgram = 0;
    m_strPreviousProject.clear();
    m_frame.SetPendingAction(0);
}
