/*
 * Public fields set what the host answers, and counters and vectors record what it was asked, so a
 * test arranges the former and checks the latter. bProjectOpen and strOpenFile tie the methods
 * together: creating, closing and reopening a project change them, and ProjectFilePath answers
 * from both. g_fWritePattern supplies files whose content the caller can compare later.
 */
#pragma once
// A recording ITransferHost over a project folder in a temporary directory,
// and the image files of a compiled project in its "Release" folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "OnlineTestSupport.h"
#include "model/UCodeCrypt.h"
#include "online/DownLoadSet.h"
#include "online/TransferHost.h"
#include "online/TransferProgress.h"
#include "platform/AtomicFile.h"

namespace onlinetest {

class CTestTransferHost : public ITransferHost {
public:
    explicit CTestTransferHost(std::string projectFolder) : strFolder(std::move(projectFolder))
    {
        // create_directories accepts folders that exist already, so a test may prepare the project
        // folder beforehand and NewUploadProject can repeat this loop.
        for (const char* sub : {"Release", "Temp", "UpLoad", "POUS", "DATA"})
            std::filesystem::create_directories(strFolder + "/" + sub);
    }
    std::string ProjectFilePath() override
    {
        if (!bProjectOpen) return std::string();
        return strOpenFile.empty() ? strFolder + "/Demo.tvp" : strOpenFile;
    }
    bool GetPLCType(std::string& model) override
    {
        // The model is filled in even with no project open; only the return value tells the
        // difference.
        model = strModel;
        return bProjectOpen;
    }
    bool SaveCurrentProject() override
    {
        ++nSaves;
        return bSaveOK;
    }
    unsigned DbsCapability() override { return nDbsCapability; }
    bool IsImageStale() override { return bImageStale; }
    bool StartCompileJob(int option) override
    {
        // The option is recorded before the answer, so a refused start also appears in
        // compileJobs.
        compileJobs.push_back(option);
        return bJobStarts;
    }
    void SetWatchListChanged() override { ++nWatchChanged; }
    void LeaveOnlineModify(bool persist) override { leaveOnlineModify.push_back(persist); }
    bool NewUploadProject(const std::string& model) override
    {
        newProjects.push_back(model);
        // A refusal comes after the recording but before any change of state, so the project that
        // was open stays as it was.
        if (!bNewProjectOK) return false;
        bProjectOpen = true;
        // Without this, ProjectFilePath would go on naming a project reopened earlier instead of
        // the Demo.tvp written below.
        strOpenFile.clear();
        for (const char* sub : {"Release", "Temp", "UpLoad", "POUS", "DATA"})
            std::filesystem::create_directories(strFolder + "/" + sub);
        platform::g_fWriteFileAtomic(strFolder + "/Demo.tvp", "project");
        return true;
    }
    bool SaveModifiedProject() override { return bSaveModifiedOK; }
    void CloseProject(bool keepPort, bool clearMessages) override
    {
        closes.push_back({keepPort, clearMessages});
        // strOpenFile keeps its value, but ProjectFilePath returns an empty path while this flag
        // is false.
        bProjectOpen = false;
    }
    bool ReopenProject(const std::string& projectFile) override
    {
        reopened.push_back(projectFile);
        bProjectOpen = true;
        strOpenFile = projectFile;
        return true;
    }
    unsigned DbsCapabilityOf(const std::string&) override { return nDbsCapability; }

    std::string strFolder;
    std::string strOpenFile; // the open project when it is not the folder's Demo.tvp
    std::string strModel = "QX310KE";
    bool bProjectOpen = true;
    bool bSaveOK = true;
    bool bSaveModifiedOK = true;
    bool bJobStarts = true;
    bool bNewProjectOK = true;
    bool bImageStale = false;
    unsigned nDbsCapability = 0;
    int nSaves = 0;
    int nWatchChanged = 0;
    std::vector<int> compileJobs;
    std::vector<bool> leaveOnlineModify;
    std::vector<std::string> newProjects;
    std::vector<std::pair<bool, bool>> closes;
    std::vector<std::string> reopened;
};

// Writes a file of n bytes (a recognisable pattern per name); returns its content.
inline std::string g_fWritePattern(const std::string& path, size_t n, int seed)
{
    std::string content(n, '\0');
    // Byte i is i * 31 + seed cut to eight bits: seed 1 gives 1, 32, 63. As 31 is odd, the values
    // repeat only after 256 bytes, and files of equal size differ when their seeds differ modulo
    // 256.
    for (size_t i = 0; i < n; ++i) content[i] = static_cast<char>(i * 31 + seed);
    // EXPECT_TRUE does not end the function, so the content is returned even when the write fails.
    EXPECT_TRUE(platform::g_fWriteFileAtomic(path, content));
    return content;
}

} // namespace onlinetest
