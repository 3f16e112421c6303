// CMainFrame: the compile commands, the editor switch and the link settings.
// The logic is CCompileDispatch's; the frame binds it to its windows and to
// the communication library.

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "MainFrame.h"
#include "docview/MDIDocBase.h"
#include "OutputBar.h"
#include "TarvikApp.h"

#include "comm/Comm.h"
#include "model/SimpleDatas.h"

#include <QMdiArea>

// Connects the compile, editor switch and link settings commands to the code that does the work.
// The dispatcher gets hooks through which it calls back into the frame for the output bar, the
// ladder windows and the simulation state, while the command handlers call the dispatcher in turn.
// Registration ends at once without a dispatcher, so the lambdas set here may use it untested; it
// must therefore exist before registration and outlive the handlers.
void CMainFrame::registerCompileHandlers()
{
    if (!m_pDispatch) return;
    structDispatchHooks hooks;
    hooks.fnShowOutputBar = [this](bool show) { ShowOutputBar(show); };
    hooks.fnRefreshLadderViews = [this](int option, int result) { refreshLadderViews(option, result); };
    hooks.fnIsInnerLadder = [this](CMDIDocBase* document) {
        CChildFrame* child = childOf(document);
        return child && child->IsKeptDocument();
    };
    hooks.fnIsSimulating = [this] { return IsSimulating(); };
    m_pDispatch->SetHooks(std::move(hooks));

    m_router.SetHandler(cmd::ID_COMPILE, [this](int) { OnCompile(); });
    // Compile all: the project saved, then the download image built (compile only).
    m_router.SetHandler(cmd::ID_COMPILE_ALL, [this](int) {
        // A failed save stops here, so no build starts from a project that was not written.
        CTarvikApp* app = CTarvikApp::Instance();
        if (!app || !app->SaveCurrentProject()) return;
        m_pDispatch->StartCompile(PENDING_COMPILE, m_pDispatch->ProjectFileList(), CMP_BUILD);
    });
    // The loop's type becomes the command number: type 1 registers 32868, the number childIcon
    // uses for the LD picture. Capturing type by value gives every handler its own copy.
    for (int type = 0; type < 3; ++type)
        m_router.SetHandler(
            32867 + type, [this, type](int) { ConvertActiveProgram(type); },
            [this, type] { return g_fEditorSwitchUI(type, m_pDispatch->SwitchState(m_nMonitoring != 0)).bEnabled; });
}

void CMainFrame::OnCompile()
{
    if (m_pDispatch) m_pDispatch->OnCompile();
}

void CMainFrame::ConvertActiveProgram(int type)
{
    if (m_pDispatch) m_pDispatch->ConvertActiveProgram(type);
}

// Option 1 reaches the window in front, option 2 every ladder window; other values refresh
// nothing.
void CMainFrame::refreshLadderViews(int option, int result)
{
    // Only ladder windows take part (kind 1); the other editors refresh on their own.
    QList<CChildFrame*> children = Children();
    if (option == 1) {
        if (CChildFrame* child = ActiveChild(); child && child->GetActiveViewType() == 1) child->ActivateEditorView();
    } else if (option == 2) {
        for (CChildFrame* child : children)
            if (child->GetActiveViewType() == 1) child->ActivateEditorView();
    }
    (void)result;
}

void CMainFrame::ApplyCommSettings()
{
    if (!CResourceCenter::m_pSimpleDatas) return;
    structCommLinkSink sink;
    sink.fnSetCPPConfig = [](const structSerialInfo* settings, platform::TargetId window) {
        CComm::SetCommunicatCPPCfg(settings, window);
    };
    sink.fnSetModbusConfig = [](const structMSerialInfo* settings, platform::TargetId window) {
        CComm::SetCommunicatModbusCfg(settings, window);
    };
    sink.fnSetProtocol = [](int protocol) {
        // Protocol 1 selects Modbus and any other number falls back to CPP.
        const EnumProtocalType type = protocol == 1 ? PROTOCAL_MODBUS : PROTOCAL_CPP;
        CComm::SetProtocal(&type);
    };
    sink.fnSetInterface = [](int interfaceType) {
        const auto type = static_cast<EnumInterfaceType>(interfaceType);
        CComm::SetInterface(&type);
    };
    // Without a dispatcher the target handed over is 0.
    g_fApplyCommSettings(*CResourceCenter::m_pSimpleDatas, m_GDIItems, m_link, sink,
                         m_pDispatch ? m_pDispatch->Target() : 0);
}
