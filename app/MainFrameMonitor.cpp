// CMainFrame: online monitoring and online modify. The logic is
// CMonitorControl's; the frame gives it its window side (the active
// document, the documents' modes, the find sheet, the run-state pane, the
// project's save, compile and program check), runs its timers on the event
// loop, hands it the communication library's results (WM_USER+202, +203,
// +204) and keeps its own flags in step with it. It also routes the element
// value dialog, the backup and restore of D register values and the data
// block made from PLC RAM.

#include "docview/ChildFrame.h"
#include "MainFrame.h"
#include "docview/MDIDocBase.h"
#include "OpenDebugSetDlg.h"
#include "TarvikApp.h"

#include "comm/Comm.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "online/ControlTexts.h"
#include "online/DebugSet.h"
#include "online/PLCControl.h"
#include "online/ProgramCompare.h"
#include "online/ReadDelem.h"
#include "online/RegReadSet.h"
#include "online/WrtElem.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>

#include <filesystem>

namespace {

// The protocol value of Modbus RTU in the frame's link state.
constexpr int k_nProtocolModbus = 1;

// True when a program file (or, on a model with a data-block source, the data block) is newer
// than the image in "Release", or there is no image. The global variables and the system block
// are left out: every save of the project writes them again.
bool isImageStale(CTarvikApp& app)
{
    namespace fs = std::filesystem;
    const std::string project = app.GetProjectFilePath();
    if (project.empty()) return true;
    std::error_code error;
    const fs::path image =
        fs::path(platform::g_fToPosixPath(project)).parent_path() / "Release" / "PLCAPP.UCD";
    const fs::file_time_type built = fs::last_write_time(image, error);
    if (error) return true;
    bool dataBlock = false;
    if (CDCenter* centre = app.GetDCenter()) dataBlock = centre->GetModCharacter().DBSSupport != 0;
    const std::list<structFileProp>* files = app.GetFileList();
    if (!files) return true;
    for (const structFileProp& entry : *files) {
        const bool source = entry.FileType == k_nFileIL || entry.FileType == k_nFileLD || entry.FileType == k_nFileSFC
                            || (dataBlock && entry.FileType == k_nFileDataBlock);
        if (!source || entry.FileName.empty()) continue;
        const fs::file_time_type changed = fs::last_write_time(platform::g_fToPosixPath(entry.FileName), error);
        if (!error && changed > built) return true;
    }
    return false;
}

// The window side of monitoring, as the frame supplies it.
class CFrameMonitorHost : public IMonitorHost {
public:
    explicit CFrameMonitorHost(CMainFrame& frame) : m_frame(frame) {}

    bool HasActiveChild() override { return m_frame.ActiveChild() != nullptr; }
    CMDIDocBase* ActiveDocument() override { return m_frame.ActiveDocument(); }
    void SetMonitorModeAll(bool on) override { m_frame.SetMonitorModeAll(on); }
    void UpdateOnlineModifyMode(bool) override { m_frame.UpdateOnlineModifyMode(); }
    void EnableReplaceFor(CMDIDocBase* document) override
    {
        if (document) m_frame.UpdateFindReplaceDlg(document);
    }
    void ShowRunState(int state) override
    {
        QLabel* pane = m_frame.StatusPane(2);
        if (!pane) return;
        if (state == 1 || state == 0) {
            pane->setText(QString::fromUtf8(state == 1 ? control_text::kRunning : control_text::kStopped));
            pane->setProperty("plcRunning", state == 1);
        } else {
            pane->clear();
            pane->setProperty("plcRunning", QVariant());
        }
        pane->repaint();
    }
    bool SaveCurrentProject() override
    {
        CTarvikApp* app = CTarvikApp::Instance();
        return app && app->IsProjectOpen() && app->SaveCurrentProject();
    }
    bool IsImageStale() override
    {
        CTarvikApp* app = CTarvikApp::Instance();
        return !app || isImageStale(*app);
    }
    void CompileProject() override
    {
        // The compile-finished dispatch starts monitoring after a good build.
        CCompileDispatch* dispatch = m_frame.CompileDispatch();
        if (!dispatch || !dispatch->StartCompile(CMonitorControl::kPendingStartMonitoring, dispatch->ProjectFileList(), CMP_BUILD))
            m_frame.SetPendingAction(0);
    }
    bool ValidatePLCProgram(bool forMonitoring) override
    {
        CTarvikApp* app = CTarvikApp::Instance();
        if (!app || !app->IsProjectOpen()) return false;
        return CProgramCompare::ValidateProgramOf(m_frame, app->GetProjectFilePath(), forMonitoring);
    }
    void SetWaitCursor(bool on) override
    {
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    void CheckRunError() override
    {
        if (CPLCControl* control = m_frame.PLCControl()) control->CheckRunError();
    }

private:
    CMainFrame& m_frame;
};

} // namespace

void CMainFrame::registerMonitorHandlers()
{
    m_pMonitorHost = std::make_unique<CFrameMonitorHost>(*this);
    m_pMonitorTimers = std::make_unique<CQtTimerDriver>([this](int id) {
        if (!m_pMonitor) return;
        m_pMonitor->OnTimer(id);
        syncMonitorState();
    });
    m_pMonitor = std::make_unique<CMonitorControl>(*this, *m_pMonitorHost, *m_pMonitorTimers);

    // The results of the watch commands, of force, unforce and write, and the run state.
    for (uint32_t message : {comm_msg::kWatchResult, comm_msg::kElemCmdResult, comm_msg::kRunState})
        SetCommMessageHandler(message, [this, message](platform::WPARAM wParam, platform::LPARAM lParam) -> platform::LRESULT {
            m_pMonitor->OnMessage(message, wParam, lParam);
            syncMonitorState();
            UpdateCommandUI();
            return 1;
        });

    if (m_pDispatch) m_pDispatch->Hooks().fnStartMonitoring = [this] { StartMonitoring(); };

    // A document that becomes active while monitoring runs watches its own elements from the next tick on.
    if (m_pMdiArea)
        connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
            if (!m_nMonitoring) return;
            if (CMDIDocBase* document = ActiveDocument()) {
                document->SetMonitorMode(true);
                document->SetWatchListChanged(true);
            }
        });

    m_router.SetHandler(32893, [this](int) { OnMonitor(); });
    m_router.SetHandler(
        32899, [this](int) { OnOnlineModify(); },
        [this] { return m_pMonitor && m_pMonitor->IsOnlineModifyEnabled(GetActiveViewType()); });
    m_router.SetHandler(32897, [this](int) { UnforceAllElements(); });
    m_router.SetHandler(32898, [](int) { g_fOpenDebugSetDlg(); });
    m_router.SetHandler(
        33024, [this](int) { OnDataBlockFromRAM(); }, [this] { return m_link.m_nProtocal != k_nProtocolModbus; });
    m_router.SetHandler(33138, [this](int) { OnBackupRAM(); });
    m_router.SetHandler(33139, [this](int) { OnRestoreRAM(); });
}

void CMainFrame::syncMonitorState()
{
    if (!m_pMonitor) return;
    m_bOnlineModify = m_pMonitor->IsOnlineModify() ? 1 : 0;
    m_bAskingLeaveOnline = m_pMonitor->IsAskingLeaveOnline();
    if (m_nMonitoring != m_pMonitor->IsMonitoring()) m_nMonitoring = m_pMonitor->IsMonitoring();
}

void CMainFrame::updateMonitorCommandUI()
{
    if (QAction* monitor = Action(32893)) monitor->setChecked(m_nMonitoring == 1);
    if (QAction* online = Action(32899)) online->setChecked(m_bOnlineModify != 0);
}

int CMainFrame::RunMonitorDialog(QDialog& dialog)
{
    if (m_fnRunMonitorDialog) return m_fnRunMonitorDialog(dialog);
    return dialog.exec();
}

// ---- the monitoring logic's operations, with the frame's flags kept in step ----

void CMainFrame::OnMonitor()
{
    if (!m_pMonitor) return;
    m_pMonitor->OnMonitor();
    syncMonitorState();
}

void CMainFrame::OnOnlineModify()
{
    if (!m_pMonitor) return;
    m_pMonitor->OnOnlineModify();
    syncMonitorState();
}

void CMainFrame::StartMonitoring()
{
    if (!m_pMonitor) return;
    m_pMonitor->StartMonitoring();
    syncMonitorState();
    UpdateCommandUI();
}

void CMainFrame::StopMonitoring()
{
    if (!m_pMonitor) {
        m_nMonitoring = 0;
        return;
    }
    m_pMonitor->StopMonitoring();
    syncMonitorState();
}

bool CMainFrame::SetOnlineModifyState(bool on)
{
    if (!m_pMonitor) {
        m_bOnlineModify = on ? 1 : 0;
        return true;
    }
    const bool done = m_pMonitor->SetOnlineModifyState(on);
    syncMonitorState();
    return done;
}

void CMainFrame::SolidifyPLCProgram()
{
    if (m_pMonitor) m_pMonitor->SolidifyPLCProgram();
}

void CMainFrame::UnforceAllElements()
{
    if (m_pMonitor) m_pMonitor->UnforceAllElements();
}

void CMainFrame::SetAskingLeaveOnline(int asking)
{
    m_bAskingLeaveOnline = asking;
    if (m_pMonitor) m_pMonitor->SetAskingLeaveOnline(asking);
}

CForceTable* CMainFrame::GetForceTable() { return m_pMonitor ? &m_pMonitor->GetForceTable() : nullptr; }

void CMainFrame::SetMonitorModeAll(bool on)
{
    // The documents ask the frame whether they are read-only: its flags first.
    syncMonitorState();
    QList<CChildFrame*> children = Children();
    const qsizetype active = children.indexOf(ActiveChild());
    const qsizetype first = active < 0 ? 0 : active;
    for (qsizetype i = 0; i < children.size(); ++i)
        if (CMDIDocBase* document = children[(first + i) % children.size()]->GetActiveDocument())
            document->SetMonitorMode(on);
}

void CMainFrame::UpdateOnlineModifyMode()
{
    syncMonitorState();
    // Every open document takes the flag, so that none keeps a stale one when it becomes active.
    for (CChildFrame* child : Children())
        if (CMDIDocBase* document = child->GetActiveDocument()) document->SetOnlineModifyMode(m_bOnlineModify != 0);
    if (CMDIDocBase* document = ActiveDocument()) UpdateFindReplaceDlg(document);
}

// ---- the element value dialog ----

// The editors name the dialog's modes through the editor host.
static_assert(int{ELEMENT_VALUE_FORCE} == int{CDebugSetLogic::MODE_FORCE}
              && int{ELEMENT_VALUE_WRITE} == int{CDebugSetLogic::MODE_WRITE}
              && int{ELEMENT_VALUE_UNFORCE} == int{CDebugSetLogic::MODE_UNFORCE}
              && int{ELEMENT_VALUE_FORCE_TABLE} == int{CDebugSetLogic::MODE_READ_FORCES});

void CMainFrame::OpenDebugSetDlg(int mode, const CSoftAddrMap* elements)
{
    CForceTable* table = GetForceTable();
    if (!table) return;
    CTarvikApp* app = CTarvikApp::Instance();
    CDebugSet dialog(mode, elements, *table, app ? app->GetHWLexer() : nullptr, CommTarget(), nullptr);
    RunMonitorDialog(dialog);
}

void g_fOpenDebugSetDlg()
{
    CTarvikApp* app = CTarvikApp::Instance();
    auto* frame = app ? dynamic_cast<CMainFrame*>(app->DocumentHost()) : nullptr;
    if (frame) frame->OpenDebugSetDlg(CDebugSetLogic::MODE_READ_FORCES, nullptr);
}

// ---- backup, restore and the data block from RAM ----

void CMainFrame::OnBackupRAM()
{
    CTarvikApp* app = CTarvikApp::Instance();
    CDCenter* centre = app && app->IsProjectOpen() ? app->GetDCenter() : nullptr;
    if (m_link.m_nProtocal == k_nProtocolModbus && (!centre || !centre->GetModCharacter().MenuVQCUPRG)) {
        platform::g_fPrompter().Warn("MODBUS协议不支持此操作");
        return;
    }
    CReadDelem dialog(app ? app->GetHWLexer() : nullptr, this);
    RunMonitorDialog(dialog);
}

void CMainFrame::OnRestoreRAM()
{
    CTarvikApp* app = CTarvikApp::Instance();
    CWrtElem dialog(app ? app->GetHWLexer() : nullptr, *this, this);
    RunMonitorDialog(dialog);
}

void CMainFrame::OnDataBlockFromRAM()
{
    CTarvikApp* app = CTarvikApp::Instance();
    // The block read is written into the project's data block: a read-only project is asked about first.
    if (!app || !app->IsProjectOpen() || !app->MayWriteProject()) return;
    CRegReadSet dialog(app->GetHWLexer(), app->GetProjCenter(), this);
    RunMonitorDialog(dialog);
    if (!dialog.Logic().IsDataBlockChanged()) return;
    const int fileId = dialog.Logic().DataBlockFileID();
    if (FindFileWindow(fileId)) {
        platform::g_fPrompter().Inform("DB数据块文件数据已经改变，重新装载数据到打开文档");
        CloseFileWindow(fileId);
        app->OpenFileByID(fileId);
    } else {
        platform::g_fPrompter().Inform("DB数据块文件已经被修改");
    }
}
