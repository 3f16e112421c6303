#pragma once
// ITransferHost: what the download, the upload and the program comparison
// need of the IDE beyond IOnlineFrame: the open project, the compile jobs,
// the project's life cycle and the dialogs. The main frame supplies it;
// tests use a recording host that scripts the dialogs.

#include <functional>
#include <string>

#include "defs/PLCLib.h"

class CDownLoadBox;
class CDownLoadSet;
class CTransferProgress;
class CUpLoadDlg;

class ITransferHost {
public:
    virtual ~ITransferHost() = default;

    // The open project's file (".tvp"); "" without a project.
    virtual std::string ProjectFilePath() = 0;
    // The project's PLC model; false without a project.
    virtual bool GetPLCType(std::string& model) = 0;
    virtual bool SaveCurrentProject() = 0;
    // The DbsCapability of the project's model (0: no data-block source).
    virtual unsigned DbsCapability() = 0;
    // The same of a model by its module name, before a project of it exists
    // (the model library's own reader; 0 when no library has the model).
    virtual unsigned DbsCapabilityOf(const std::string& model);
    // Starts a compile job (2 build the download image, 3 convert the
    // uploaded image) that reports to the frame's compile-finished dispatch;
    // false when it could not be started.
    virtual bool StartCompileJob(int option) = 0;
    // Marks the active editor's watch list changed (after an online-modify download).
    virtual void SetWatchListChanged() = 0;
    // Ends online modify when the PLC does not run; persist: whether the
    // user asked to persist the program first.
    virtual void LeaveOnlineModify(bool persist) = 0;

    // A new, empty project for the model (upload mode); false when none was made.
    virtual bool NewUploadProject(const std::string& model) = 0;
    virtual bool SaveModifiedProject() = 0;
    virtual void CloseProject(bool keepPort, bool clearMessages) = 0;
    // Opens the project again that an upload's new project replaced; false when it did not open.
    virtual bool ReopenProject(const std::string& projectFile) = 0;

    // True when the image in "Release" is older than the project (it must be compiled again).
    virtual bool IsImageStale() = 0;

    // The model libraries of the configuration folder (the definition readers' listing by default).
    virtual PLCLibList ModelLibraries();

    // The modal dialogs; each returns the dialog's end code (1 IDOK, 2 IDCANCEL).
    std::function<int(CDownLoadSet&)> m_fnRunDownLoadSet;
    std::function<int(CTransferProgress&)> m_fnRunProgress;
    std::function<int(CUpLoadDlg&)> m_fnRunUpLoadDlg;
    std::function<int(CDownLoadBox&)> m_fnRunDownLoadBox;
};
