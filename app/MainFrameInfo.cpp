// CMainFrame: the PLC information, error history and inverter information
// commands, the PC link settings (configuration, close port, the PLC port's
// baud rate), and the tools beside the IDE (the simulator, the power budget
// tool, the temperature-controller tool). The logic lives in online/; the
// frame binds it to the communication library and to its dialogs.

#include "MainFrame.h"

#include "TarvikApp.h"

#include "comm/CommMainWindow.h"
#include "comm/CommTypes.h"
#include "online/CommConfigDlg.h"
#include "online/CommMSetDlg.h"
#include "online/CommSetDlg.h"
#include "online/InfoCommands.h"
#include "online/LinkControl.h"
#include "online/MDIInfoDlg.h"
#include "online/PCLinkCommands.h"
#include "online/PLCErrInfoSet.h"
#include "online/PLCInfoSet.h"
#include "online/ToolCommands.h"
#include "platform/PathUtil.h"

#include <QAction>
#include <QApplication>

struct structInfoCommands {
    explicit structInfoCommands(platform::TargetId target) : nTarget(target) {}
    ~structInfoCommands()
    {
        // The library's link notices have nowhere to go once the frame is gone.
        if (nTarget && g_fGetCommMainWindow() == nTarget) g_fSetCommMainWindow(0);
    }
    platform::TargetId nTarget;
    CCommLinkControl link;
    std::unique_ptr<CInfoCommands> info;
    std::unique_ptr<CPCLinkCommands> pcLink;
    std::unique_ptr<CToolCommands> tools;
};

namespace {

// The commands of the online-modify and monitoring toggles, which leaving the simulation runs.
constexpr int k_nOnlineModifyCommand = 32899;
constexpr int k_nMonitorCommand = 32893;
constexpr int k_nSimulateCommand = 33112;

// The folder of the programs beside the IDE: the running program's own.
std::string programFolder()
{
    CTarvikApp* app = CTarvikApp::Instance();
    if (app && !app->ProgramPath().empty()) return platform::g_fDirectoryOf(app->ProgramPath());
    return std::string(); // the tool commands take the executable's folder
}

} // namespace

void CMainFrame::SetToolProcessStarter(ProcessStarter starter)
{
    if (!m_pInfoCommands) return;
    m_pInfoCommands->tools =
        std::make_unique<CToolCommands>(*this, m_pInfoCommands->link, std::move(starter), programFolder());
}

bool CMainFrame::IsSimulating() const
{
    return m_pInfoCommands && m_pInfoCommands->tools && m_pInfoCommands->tools->IsSimulating();
}

void CMainFrame::registerInfoHandlers()
{
    m_pInfoCommands = std::make_shared<structInfoCommands>(m_nCommTarget);
    structInfoCommands& commands = *m_pInfoCommands;
    commands.info = std::make_unique<CInfoCommands>(*this);
    commands.pcLink = std::make_unique<CPCLinkCommands>(*this, commands.link);
    SetToolProcessStarter(nullptr);

    // The information dialogs: each opens only after its read succeeded.
    m_router.SetHandler(32889, [this](int) {
        m_pInfoCommands->info->OnPLCInfo([this](const CPLCInfoModel& model) {
            CPLCInfoSet dialog(model, this);
            dialog.exec();
        });
    });
    m_router.SetHandler(33136, [this](int) {
        m_pInfoCommands->info->OnPLCErrorHistory([this](const std::vector<CPLCErrHistory::Row>& rows) {
            CPLCErrInfoSet dialog(rows, this);
            dialog.exec();
        });
    });
    m_router.SetHandler(33118, [this](int) {
        m_pInfoCommands->info->OnInverterInfo([this](const CMDIInfoModel& model) {
            CMDIInfoDlg dialog(model, this);
            dialog.exec();
        });
    });

    // The PC link settings.
    m_router.SetHandler(32892, [this](int) {
        m_pInfoCommands->pcLink->OnCommConfig(CCommConfigDlg::Runner(this), CCommSetDlg::Runner(this),
                                              CCommMSetDlg::Runner(this));
    });
    m_router.SetHandler(33092, [this](int) { m_pInfoCommands->pcLink->OnClosePort(); });
    m_router.SetHandler(33108, [this](int) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_pInfoCommands->pcLink->OnPLCBaudRate();
        QApplication::restoreOverrideCursor();
    });

    // The tools beside the IDE.
    auto showSimulating = [this] {
        if (QAction* action = Action(k_nSimulateCommand))
            action->setChecked(m_pInfoCommands->tools->IsSimulating());
    };
    m_router.SetHandler(k_nSimulateCommand, [this, showSimulating](int) {
        m_pInfoCommands->tools->OnSimulate([this] { ExecuteCommand(k_nOnlineModifyCommand); },
                                           [this] { ExecuteCommand(k_nMonitorCommand); });
        showSimulating();
    });
    // The power budget tool only while its program is there.
    m_router.SetHandler(33103, [this](int) { m_pInfoCommands->tools->OnPowerBudget(); },
                        [this] { return m_pInfoCommands->tools->HasPowerProgram(); });
    m_router.SetHandler(33119, [this](int) {
        m_pInfoCommands->tools->OnTemperatureTool([] {
            CTarvikApp* app = CTarvikApp::Instance();
            return app && app->IsProjectOpen() && app->SaveCurrentProject();
        });
    });

    // The TCP client link's notices go to the main window: connected (W2007) or closed by the host (W2009).
    g_fSetCommMainWindow(m_nCommTarget);
    auto dropOnlineState = [this] {
        if (CMonitorControl* monitor = MonitorControl()) monitor->DropOnlineState();
        syncMonitorState();
        UpdateCommandUI();
    };
    SetCommMessageHandler(comm_msg::kTcpClientLink, [this, showSimulating, dropOnlineState](
                                                        platform::WPARAM connected, platform::LPARAM) -> platform::LRESULT {
        if (connected != 0 && connected != 1) return 0; // no notice of the link
        m_pInfoCommands->tools->OnTcpClientLink(static_cast<int>(connected), dropOnlineState);
        showSimulating();
        return 0;
    });
    showSimulating();
    // A closed project takes its simulation with it: the next project is
    // simulated by a simulator of its own model and flash image.
    if (CTarvikApp* app = CTarvikApp::Instance())
        app->SetClosePort([this, showSimulating, dropOnlineState] {
            m_pInfoCommands->tools->OnProjectClosed(dropOnlineState);
            showSimulating();
            UpdateCommandUI();
        });
}
