// CMainFrame: the download, upload and program comparison commands, the PLC
// passwords, the compile-result file and the PLC information command. The
// logic is the online operations'; the frame binds it to the compile
// dispatch, the open project and its Qt dialogs.

#include "FrameTransfer.h"

#include "docview/CommandIds.h"
#include "docview/MDIDocBase.h"
#include "MainFrame.h"
#include "ProjProperty.h"
#include "TarvikApp.h"

#include "comm/Comm.h"
#include "defs/HWLexer.h"
#include "model/FileHelpers.h"
#include "online/CommandCode.h"
#include "online/ControlTexts.h"
#include "online/DownLoadBoxDlg.h"
#include "online/DownLoadSetDlg.h"
#include "online/PLCInfoSet.h"
#include "online/PWSetDlg.h"
#include "online/PasswordCheck.h"
#include "online/ProgressDlg.h"
#include "online/SetPassWordDlg.h"
#include "online/UpLoadDlgView.h"
#include "platform/PathUtil.h"
#include "project/ProjCenter.h"

#include <QApplication>
#include <QFileDialog>

#include <filesystem>
#include <system_error>

namespace {

CTarvikApp* application() { return CTarvikApp::Instance(); }

} // namespace

CFrameTransfer::CFrameTransfer(CMainFrame& frame)
    : m_frame(frame), m_download(frame, *this), m_upload(frame, *this), m_compare(frame, *this)
{
    m_fnRunDownLoadSet = CDownLoadSetDlg::Runner(&frame);
    m_fnRunProgress = CProgressDlg::Runner(&frame);
    m_fnRunUpLoadDlg = CUpLoadDlgView::Runner(&frame);
    m_fnRunDownLoadBox = CDownLoadBoxDlg::Runner(&frame);
    m_fnRunSetPassWord = [&frame](EnumPasswordKind kind) {
        CSetPassWordDlg dialog(kind, &frame);
        dialog.exec();
    };
    m_fnAskCompileResultFile = [&frame](std::string& path) {
        QFileDialog dialog(&frame);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QString::fromUtf8("编译结果文件(*.cmf)"));
        dialog.setDefaultSuffix(QStringLiteral("cmf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        path = dialog.selectedFiles().front().toStdString();
        return true;
    };
    // The password entry of every check is the Qt dialog over the frame.
    g_fSetPasswordEntryRunner(CPWSetDlg::Runner(&frame));
}

CFrameTransfer::~CFrameTransfer() { g_fSetPasswordEntryRunner({}); }

std::string CFrameTransfer::ProjectFilePath()
{
    CTarvikApp* app = application();
    return app ? app->GetProjectFilePath() : std::string();
}

bool CFrameTransfer::GetPLCType(std::string& model)
{
    CTarvikApp* app = application();
    return app && app->GetPLCType(model);
}

bool CFrameTransfer::SaveCurrentProject()
{
    CTarvikApp* app = application();
    return app && app->SaveCurrentProject();
}

unsigned CFrameTransfer::DbsCapability()
{
    CTarvikApp* app = application();
    IHWLexer* hardware = app ? app->GetHWLexer() : nullptr;
    unsigned capacities[k_nVkrCapabilityCount] = {};
    if (!hardware || !hardware->GetVkrCapability(capacities)) return 0;
    return capacities[k_nDbsCapability];
}

bool CFrameTransfer::StartCompileJob(int option)
{
    CCompileDispatch* dispatch = m_frame.CompileDispatch();
    if (!dispatch) return false;
    if (option == CMP_UPLOAD_CONVERT) {
        // The import after the conversion takes the uploaded program image over.
        dispatch->SetProgramUploaded(m_upload.m_bUploadedProgram != 0);
        return dispatch->StartCompile(PENDING_UPLOAD, FilePropList{}, CMP_UPLOAD_CONVERT);
    }
    return dispatch->StartCompile(m_frame.GetPendingAction(), dispatch->ProjectFileList(), CMP_BUILD);
}

void CFrameTransfer::SetWatchListChanged()
{
    if (CMDIDocBase* document = m_frame.ActiveDocument()) document->SetWatchListChanged(true);
}

void CFrameTransfer::LeaveOnlineModify(bool persist)
{
    // Through the monitoring logic, so its timers, the documents' modes and
    // the frame's flags stay in step.
    if (persist) m_frame.SolidifyPLCProgram();
    m_frame.SetOnlineModifyState(false);
    m_frame.UpdateCommandUI();
}

bool CFrameTransfer::NewUploadProject(const std::string& model)
{
    CTarvikApp* app = application();
    std::string chosen = model;
    return app && app->NewProject(CProjProperty::k_nModeUpload, chosen, 0);
}

bool CFrameTransfer::SaveModifiedProject()
{
    CTarvikApp* app = application();
    return !app || app->SaveModifiedProject();
}

void CFrameTransfer::CloseProject(bool keepPort, bool clearMessages)
{
    if (CTarvikApp* app = application()) app->CloseProject(keepPort, clearMessages);
}

bool CFrameTransfer::ReopenProject(const std::string& projectFile)
{
    CTarvikApp* app = application();
    if (!app || projectFile.empty()) return false;
    app->OpenProject(projectFile);
    return app->IsProjectOpen() && app->GetProjectFilePath() == projectFile;
}

bool CFrameTransfer::IsImageStale()
{
    namespace fs = std::filesystem;
    CTarvikApp* app = application();
    const std::string projectFile = ProjectFilePath();
    if (!app || projectFile.empty()) return true;
    const std::string release = g_fProjectFolderOf(projectFile) + "/Release";
    std::error_code ec;
    const fs::file_time_type image = fs::last_write_time(release + "/PLCAPP.UCD", ec);
    if (ec || !fs::is_regular_file(release + "/PLCAPP.POU", ec)) return true;
    // Any program or table written after the image makes it stale; the
    // cross reference, which every build writes after the image, is none of them.
    std::vector<std::string> sources{projectFile};
    if (const auto* files = app->GetFileList())
        for (const structFileProp& entry : *files)
            if (!entry.FileName.empty() && entry.FileType != k_nFileCrossRef && entry.FileType != k_nFileUsage)
                sources.push_back(entry.FileName);
    for (const std::string& source : sources) {
        const fs::file_time_type written = fs::last_write_time(source, ec);
        if (!ec && written > image) return true;
    }
    return false;
}

void CFrameTransfer::OnMakeCompileResult()
{
    CCompileDispatch* dispatch = m_frame.CompileDispatch();
    if (!dispatch || !SaveCurrentProject()) return;
    dispatch->StartCompile(PENDING_RESULT_FILE, dispatch->ProjectFileList(), CMP_BUILD);
}

bool CMainFrame::CheckDownloadPassword() { return g_fCheckDownloadPassword(*this); }

bool CMainFrame::CheckMonitorPassword() { return g_fCheckMonitorPassword(*this); }

void CMainFrame::registerTransferHandlers()
{
    m_pTransfer = std::make_shared<CFrameTransfer>(*this);
    CFrameTransfer* transfer = m_pTransfer.get();
    if (m_pDispatch) {
        structDispatchHooks& hooks = m_pDispatch->Hooks();
        hooks.fnDownloadProject = [transfer] { transfer->Download().DownloadProject(); };
        hooks.fnValidatePLCProgram = [transfer] { transfer->Compare().ValidatePLCProgram(false); };
        hooks.fnAskCompileResultFile = [transfer](std::string& path) {
            return transfer->m_fnAskCompileResultFile && transfer->m_fnAskCompileResultFile(path);
        };
        // An uploaded image that does not convert: its project goes, the one before comes back.
        hooks.fnUploadNotConverted = [transfer] { transfer->Upload().OnConversionFinished(false); };
    }
    m_router.SetHandler(32882, [transfer](int) { transfer->Download().OnDownload(); });
    m_router.SetHandler(33130, [transfer](int) { transfer->Download().OnDownloadBox(); });
    // An upload becomes a project through the conversion of the uploaded image: without it, no upload.
    m_router.SetHandler(32881, [transfer](int) { transfer->Upload().OnUpload(); },
                        [this] { return m_pDispatch && m_pDispatch->CanCompile(CMP_UPLOAD_CONVERT); });
    m_router.SetHandler(33129, [transfer](int) { transfer->Upload().OnUpload(); });
    m_router.SetHandler(32883, [transfer](int) { transfer->Compare().OnCompareProgram(); });
    // 33100 download, 33101 upload, 33102 monitor password.
    for (const EnumPasswordKind kind : {PASSWORD_DOWNLOAD, PASSWORD_UPLOAD, PASSWORD_MONITOR})
        m_router.SetHandler(33100 + kind, [transfer, kind](int) {
            if (transfer->m_fnRunSetPassWord) transfer->m_fnRunSetPassWord(kind);
        });
    m_router.SetHandler(33051, [](int) { g_fOnClearLocalPasswords(); });
}
