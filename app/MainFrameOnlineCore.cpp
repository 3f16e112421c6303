// CMainFrame as the online operations' frame: the communication result
// lines, the run and stop services, and the PLC control commands of the PLC
// menu wired to their handlers.

#include "MainFrame.h"

#include "TarvikApp.h"

#include "comm/Comm.h"
#include "comm/XThread.h"
#include "model/DCenter.h"
#include "online/BoxDialogs.h"
#include "online/CommResultReport.h"
#include "online/CommandCode.h"
#include "online/DialBaudRate.h"
#include "online/PLCControl.h"
#include "online/ValidateDlg.h"
#include "online/PLCTimeSetDlg.h"
#include "online/StorageCardDlg.h"
#include "defs/LexerCreater.h"
#include "model/FileHelpers.h"
#include "platform/Prompter.h"
#include "platform/MessagePort.h"

#include <QApplication>
#include <QStatusBar>

CDCenter* CMainFrame::DataCenter()
{
    CTarvikApp* app = CTarvikApp::Instance();
    return app ? app->GetDCenter() : nullptr;
}

CProjCenter* CMainFrame::ProjectCenter()
{
    CTarvikApp* app = CTarvikApp::Instance();
    return app ? app->GetProjCenter() : nullptr;
}

void CMainFrame::ReportCommResult(int result, const std::string& operation, const std::string& firstList,
                                  const std::string& secondList, int variant)
{
    // After a lost simulator link nothing is open because the simulator is gone, not a serial port
    // (until a link is chosen again, which lifts the library's hold).
    if (result == comm_result::kNotOpen && g_fSimLinkStillLost(m_link)) {
        g_fReportCommResult(comm_report::kSimLost, operation, {}, {}, 0);
        return;
    }
    g_fReportCommResult(result, operation, firstList, secondList, variant);
}

bool CMainFrame::StopPLCIfRunning(bool ask) { return CPLCControl::StopPLCIfRunning(*this, ask); }

bool CMainFrame::RunPLCIfStopped() { return CPLCControl::RunPLCIfStopped(*this); }

void CMainFrame::RunStateFound(int state, bool byCommand)
{
    if (m_pMonitor) m_pMonitor->RunStateFound(state, byCommand);
}

void CMainFrame::SetCommMessageHandler(uint32_t message,
                                       std::function<platform::LRESULT(platform::WPARAM, platform::LPARAM)> handler)
{
    if (handler) m_commHandlers[message] = std::move(handler);
    else m_commHandlers.erase(message);
}

void CMainFrame::SetPLCControlHooks(const structPLCControlHooks& hooks)
{
    m_pPLCControl = std::make_unique<CPLCControl>(*this, hooks);
}

void CMainFrame::GetDialBaudRate() { m_nDialBaud = g_fDialBaudRate(m_link.m_nProtocal, m_link.m_SerialInfo, m_link.m_MSerialInfo); }

void CMainFrame::registerOnlineCoreHandlers()
{
    if (!m_nCommTarget)
        m_nCommTarget = platform::CMessagePort::Instance().Register(
            [this](uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) -> platform::LRESULT {
                auto it = m_commHandlers.find(message);
                return it == m_commHandlers.end() ? 0 : it->second(wParam, lParam);
            });

    structPLCControlHooks hooks;
    hooks.fnRunValidateDlg = [this](const CValidateCode& code) {
        CValidateDlg dialog(code, this);
        return dialog.exec() == QDialog::Accepted;
    };
    hooks.fnSetQuestionGuard = [this](int raised) { SetAskingLeaveOnline(raised); };
    hooks.fnSolidifyProgram = [this] { SolidifyPLCProgram(); };
    hooks.fnSetOnlineModifyState = [this](bool on) {
        SetOnlineModifyState(on);
        UpdateCommandUI();
    };
    hooks.fnRunBoxNameDlg = [this](const std::string& prompt, std::string& name) {
        CBoxName dialog(prompt, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        name = dialog.Name();
        return true;
    };
    hooks.fnRunBoxCountDlg = [this](const std::string& prompt, unsigned& count) {
        CBoxCiShu dialog(prompt, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        count = dialog.Count();
        return true;
    };
    SetPLCControlHooks(hooks);

    auto control = [this](void (CPLCControl::*command)()) {
        return [this, command](int) { if (m_pPLCControl) (m_pPLCControl.get()->*command)(); };
    };
    auto erasing = [this](EnumErasingCommand kind) {
        return [this, kind](int) { if (m_pPLCControl) m_pPLCControl->RunErasing(kind); };
    };
    m_router.SetHandler(32843, control(&CPLCControl::OnPLCRun));
    m_router.SetHandler(32844, control(&CPLCControl::OnPLCStop));
    m_router.SetHandler(32888, control(&CPLCControl::OnPLCReset));
    m_router.SetHandler(32887, erasing(EnumErasingCommand::Format));
    m_router.SetHandler(33131, erasing(EnumErasingCommand::Format));
    m_router.SetHandler(33009, erasing(EnumErasingCommand::RestoreDefaults));
    m_router.SetHandler(32885, erasing(EnumErasingCommand::ClearElements));
    m_router.SetHandler(32886, erasing(EnumErasingCommand::ClearProgram));
    m_router.SetHandler(32978, erasing(EnumErasingCommand::ClearDataBlock));
    m_router.SetHandler(33144, erasing(EnumErasingCommand::ClearLCD));
    m_router.SetHandler(33071, control(&CPLCControl::OnClearPLCErrors));
    m_router.SetHandler(33116, control(&CPLCControl::OnClearInverterErrors));
    m_router.SetHandler(33134, control(&CPLCControl::OnBoxName));
    m_router.SetHandler(33133, control(&CPLCControl::OnBoxDownloadCount));
    registerClockAndCardHandlers();
}

namespace {

// The model library of the connected PLC: its product code against the libraries of the configuration folder.
bool connectedModel(IOnlineFrame& frame, std::string& model)
{
    structPLCInfo info;
    const int result = CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT);
    if (result != comm_result::kSuccess) {
        frame.ReportCommResult(result, "读取PLC信息");
        return false;
    }
    PLCLibList libraries;
    ILexerCreater().SupportedQuery(g_fGetConfigPath(), libraries);
    for (const structPLCLib& library : libraries)
        if (library.nProductCode == info.ProductCode()) {
            model = library.strModuleName;
            return true;
        }
    platform::g_fPrompter().Message("无法识别当前连接的硬件模块类型，操作取消", platform::EnumPromptIcon::Warning);
    return false;
}

} // namespace

void CMainFrame::registerClockAndCardHandlers()
{
    m_router.SetHandler(32890, [this](int) {
        g_fOnPLCClock(
            *this, [this](std::string& model) { return connectedModel(*this, model); },
            [this](CPLCTimeSetLogic& logic) {
                CPLCTimeSet dialog(logic, *this, this);
                return dialog.exec() == QDialog::Accepted;
            });
    });
    m_router.SetHandler(33115, [this](int) {
        CSDCardSet dialog(*this, this);
        dialog.exec();
    });
    m_router.SetHandler(33121, [this](int) {
        CCardPswSet dialog(2, *this, this);
        dialog.exec();
    });
    m_router.SetHandler(33122, [this](int) {
        CCardPswSet dialog(1, *this, this);
        dialog.exec();
    });
}
