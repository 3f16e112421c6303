/*
 * Takes a download from the menu command to its closing report. The command handlers record the
 * target in m_bDownloadToPLC, make their checks, save the project and enter compileOrDownload(),
 * which either downloads the existing image at once or starts a compile job and returns. In the
 * second case OnBuildFinished() resumes the work later, so the target and the frame's pending
 * action must hold until then. Both ways meet in DownloadProject(), which picks one of three
 * transfers and clears the pending action.
 */
#include "Download.h"

#include "DownLoadBox.h"
#include "DownLoadSet.h"
#include "OnlineFrame.h"
#include "PCLinkState.h"
#include "PasswordCheck.h"
#include "TransferProgress.h"
#include "CommandCode.h"
#include "comm/Comm.h"
#include "model/DCenter.h"
#include "model/FileHelpers.h"
#include "platform/Prompter.h"

namespace {
// Fills the first "%s" only, so nested calls fill a text from left to right: the inner call sets
// the first place, the outer one the second. A text without "%s" comes back unchanged.
std::string format1(std::string text, const std::string& argument)
{
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

// Without a data centre a value-initialised record is returned, so callers need no null check.
structModCharacter featuresOf(IOnlineFrame& frame)
{
    CDCenter* center = frame.DataCenter();
    return center ? center->GetModCharacter() : structModCharacter{};
}
} // namespace

// "/work/a.prj" gives "/work"; a bare "a.prj" gives "", and so does a file directly under the
// root.
std::string g_fProjectFolderOf(const std::string& file)
{
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string CDownload::ProjectFolder() const { return g_fProjectFolderOf(m_host.ProjectFilePath()); }

bool g_fGetConnectedPLCModel(IOnlineFrame& frame, ITransferHost& host, std::string& model)
{
    structPLCInfo info{};
    const int result = CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT);
    if (result != comm_result::kSuccess) {
        frame.ReportCommResult(result, "读取PLC信息");
        return false;
    }
    // The first library with the reported code wins. model is written only on a match, so on
    // failure the caller's string keeps its value.
    for (const structPLCLib& library : host.ModelLibraries())
        if (library.nProductCode == info.ProductCode()) {
            model = library.strModuleName;
            return true;
        }
    platform::g_fPrompter().Warn("无法识别当前连接的硬件模块类型，操作取消");
    return false;
}

bool CDownload::GetConnectedPLCModel(std::string& model) { return g_fGetConnectedPLCModel(m_frame, m_host, model); }

void CDownload::OnDownload()
{
    m_bDownloadToPLC = 1;
    std::string connected, project;
    // The PLC is asked first: when it does not answer or is unknown, the command ends before the
    // project is looked at or saved.
    if (!GetConnectedPLCModel(connected) || !m_host.GetPLCType(project)) return;
    platform::IPrompter& prompter = platform::g_fPrompter();
    if (connected != project) {
        std::string text = format1(format1("工程的硬件类型（%s）与实际（%s）不符，操作取消", project), connected);
        prompter.Warn(text);
        return;
    }
    // The two modes need opposite run states: online modify goes on with a running PLC, an
    // ordinary download with a stopped one.
    const bool onlineModify = m_frame.IsOnlineModify();
    if (onlineModify) {
        if (!m_frame.RunPLCIfStopped()) {
            // Only models with InOutOnline get the question whether to persist the program before
            // online modify is left; for the others persist is false and a message follows.
            const bool persist = featuresOf(m_frame).InOutOnline
                && prompter.AskYesNo("PLC处在停止状态，即将退出在线修改，退出前是否需要固化PLC中的程序？");
            m_host.LeaveOnlineModify(persist);
            if (!featuresOf(m_frame).InOutOnline) prompter.Inform("由于PLC不在运行状态，已经退出在线修改");
            return;
        }
    } else if (!m_frame.StopPLCIfRunning(true)) {
        return;
    }
    if (!m_host.SaveCurrentProject()) return;
    // In online modify there is no question about the old image: the project is compiled each
    // time.
    compileOrDownload(!onlineModify);
}

void CDownload::OnDownloadBox()
{
    m_bDownloadToPLC = 0;
    if (!m_host.SaveCurrentProject()) return;
    compileOrDownload(true);
}

void CDownload::compileOrDownload(bool ask)
{
    // The question makes sense only when an earlier build left an image to fall back on; without
    // PLCAPP.UCD the compile goes ahead unasked.
    bool compile = true;
    if (ask && g_fFileExists(ReleaseFolder() + "/PLCAPP.UCD"))
        compile = platform::g_fPrompter().AskYesNo("在下载前是否需要重新编译\n(如果不编译则会下载上次全部编译的文件)");
    // Set before the job starts, because the report of the finished compile is dispatched by this
    // value.
    m_frame.SetPendingAction(k_nPendingDownload);
    if (compile) {
        // Without a job no report comes: the pending action must not stay set.
        if (!m_host.StartCompileJob(2)) reset();
    } else {
        DownloadProject();
    }
}

void CDownload::OnBuildFinished(bool succeeded)
{
    if (!succeeded) {
        reset();
        return;
    }
    DownloadProject();
}

void CDownload::reset() { m_frame.SetPendingAction(0); }

void CDownload::DownloadProject()
{
    // Online modify is looked up again here, as a compile may have run since the command. The
    // three transfers return nothing, so a cancelled or failed one also reaches reset().
    if (!m_bDownloadToPLC)
        downloadToBox();
    else if (m_frame.IsOnlineModify())
        downloadOnlineModify();
    else
        downloadToPLC();
    reset();
}

void CDownload::downloadOnlineModify()
{
    // This path shows no options dialog, whose Download button would otherwise make the password
    // check, so the check is made here.
    if (!m_frame.CheckDownloadPassword()) return;
    structTransferChoice choice;
    choice.nCmd = g_fCommandCode(93, 33);
    choice.bProgram = 1;
    choice.bNoPersist = 1;
    choice.bPersist = featuresOf(m_frame).NeedSolidity;
    choice.bSimulatedPLC = m_frame.LinkState().GoesToSimulator();
    CTransferProgress progress(choice, ProjectFolder(), &m_frame);
    // A host without a progress runner still gets its transfer, driven to the end by
    // g_fRunProgressUntilDone(). Any end other than 1 stops here without a success report.
    const int end = m_host.m_fnRunProgress ? m_host.m_fnRunProgress(progress) : g_fRunProgressUntilDone(progress);
    if (end != 1) return;
    m_frame.ReportCommResult(comm_result::kSuccess, "下载");
    m_host.SetWatchListChanged();
}

void CDownload::downloadToPLC()
{
    std::string model;
    m_host.GetPLCType(model);
    const structModCharacter features = featuresOf(m_frame);
    CDownLoadSet options(ReleaseFolder(), model, features);
    options.OnInitDialog();
    // Unlike the progress runner this one has no substitute: without a dialog nobody has confirmed
    // the options, and nothing is sent.
    if (!m_host.m_fnRunDownLoadSet || m_host.m_fnRunDownLoadSet(options) != 1) return;
    // OnDownload() dealt with the run state before the compile and the dialog; the PLC may have
    // been started since, so it is checked again just before the transfer.
    if (!m_frame.StopPLCIfRunning(false)) return;

    structTransferChoice choice;
    choice.nCmd = g_fCommandCode(93, 33);
    choice.bProgram = options.m_bProgram;
    choice.bGVT = options.m_bGVT;
    choice.bSystemBlock = options.m_bSystemBlock;
    choice.bDataBlock = options.m_bDataBlock;
    choice.bLCD = options.m_bLCD;
    choice.bNoPersist = options.m_bLCD;
    choice.bPersist = features.NeedSolidity;
    choice.bDataBlockSource = options.m_bDataBlock && m_host.DbsCapability() != 0;
    choice.bSimulatedPLC = m_frame.LinkState().GoesToSimulator();
    CTransferProgress progress(choice, ProjectFolder(), &m_frame);
    const int end = m_host.m_fnRunProgress ? m_host.m_fnRunProgress(progress) : g_fRunProgressUntilDone(progress);
    if (end != 1) return;

    if (sendFollowUps(options, features)) m_frame.ReportCommResult(comm_result::kSuccess, "下载");
}

// Runs once the files have been transferred, so its warnings say that the download itself
// succeeded. A failed upload command does not hold back the clearing, and both may warn. False
// after either failure keeps the caller from reporting success.
bool CDownload::sendFollowUps(const CDownLoadOptions& options, const structModCharacter& features)
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    bool success = true;
    if (features.UploadForbid) {
        EnumCmd code = 0;
        const char* name = nullptr;
        // Allowing is sent only when m_nPLCVersion is 1. With option 0 and another version name
        // stays null, no command goes out, and this does not count as a failure.
        if (options.m_nUploadOption == 0 && CComm::m_nPLCVersion == 1) {
            code = 136;
            name = "允许上载";
        } else if (options.m_nUploadOption == 1) {
            code = g_fCommandCode(135, 121);
            name = "禁止上载";
        }
        if (name && CComm::SingleCommand(code, 0, EXECUTE_WAIT, LEVEL_URGENT) != comm_result::kSuccess) {
            prompter.Warn(format1("下载成功，但是“%s”命令执行失败", name));
            success = false;
        }
    }
    if (options.ClearsAfterDownload()
        && CComm::SingleCommand(g_fCommandCode(78, 72), 0, EXECUTE_WAIT, LEVEL_URGENT) != comm_result::kSuccess) {
        prompter.Warn(format1("下载成功，但是“%s”命令执行失败", "清除元件值"));
        return false;
    }
    return success;
}

void CDownload::downloadToBox()
{
    const structModCharacter features = featuresOf(m_frame);
    CDownLoadBox options(ReleaseFolder(), features);
    options.OnInitDialog();
    if (!m_host.m_fnRunDownLoadBox || m_host.m_fnRunDownLoadBox(options) != 1) return;

    // The box has no run state to bring about: the transfer starts at once.
    structTransferChoice choice;
    choice.nCmd = g_fCommandCode(93, 33);
    choice.bProgram = options.m_bProgram;
    choice.bGVT = options.m_bGVT;
    choice.bSystemBlock = options.m_bSystemBlock;
    choice.bDataBlock = options.m_bDataBlock;
    choice.bDataBlockSource = options.m_bDataBlock && m_host.DbsCapability() != 0;
    choice.bPersist = features.NeedSolidity;
    choice.bOperationBox = 1;
    CTransferProgress progress(choice, ProjectFolder(), &m_frame);
    const int end = m_host.m_fnRunProgress ? m_host.m_fnRunProgress(progress) : g_fRunProgressUntilDone(progress);
    // The follow-up commands are sent only after a transfer that ended with 1; if one of them
    // fails, the box is not told the model either.
    if (end != 1 || !sendFollowUps(options, features)) return;

    m_frame.ReportCommResult(comm_result::kSuccess, "下载");
    std::string model;
    m_host.GetPLCType(model);
    // CheckPassword() serves here to send a command with a string, the model's name. Success of
    // the download is already reported, so a failure only adds a warning.
    if (CComm::CheckPassword(153, model, EXECUTE_WAIT, LEVEL_URGENT) == comm_result::kSuccess)
        m_frame.ReportCommResult(comm_result::kSuccess, "设置操作盒型号");
    else
        platform::g_fPrompter().Warn("设置操作盒型号失败!");
}
