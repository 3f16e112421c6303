#pragma once
// CFrameTransfer: the main frame's download, upload, program comparison and
// compile-result file. It is the frame's ITransferHost (the open project,
// the compile jobs through the compile dispatch, the project's life cycle),
// owns the three operations, plugs their continuations into the compile
// dispatch and supplies the Qt dialogs as runners, which tests replace.

#include "online/Download.h"
#include "online/InfoCommands.h"
#include "online/PasswordKind.h"
#include "online/ProgramCompare.h"
#include "online/TransferHost.h"
#include "online/Upload.h"

#include <functional>
#include <string>

class CMainFrame;

class CFrameTransfer : public ITransferHost {
public:
    explicit CFrameTransfer(CMainFrame& frame);
    ~CFrameTransfer() override;

    // ITransferHost.
    std::string ProjectFilePath() override;
    bool GetPLCType(std::string& model) override;
    bool SaveCurrentProject() override;
    unsigned DbsCapability() override;
    bool StartCompileJob(int option) override;
    void SetWatchListChanged() override;
    void LeaveOnlineModify(bool persist) override;
    bool NewUploadProject(const std::string& model) override;
    bool SaveModifiedProject() override;
    void CloseProject(bool keepPort, bool clearMessages) override;
    bool ReopenProject(const std::string& projectFile) override;
    bool IsImageStale() override;

    CDownload& Download() { return m_download; }
    CUpload& Upload() { return m_upload; }
    CProgramCompare& Compare() { return m_compare; }

    // The compile-result file: save, build, then ask for the file and write it.
    void OnMakeCompileResult();

    std::function<bool(std::string& path)> m_fnAskCompileResultFile;
    // The set-password dialog of commands 33100 to 33102 (the Qt dialog by default).
    std::function<void(EnumPasswordKind kind)> m_fnRunSetPassWord;

private:
    CMainFrame& m_frame;
    CDownload m_download;
    CUpload m_upload;
    CProgramCompare m_compare;
};
