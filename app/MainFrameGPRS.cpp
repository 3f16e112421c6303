// CMainFrame: the GPRS server link. "启动无线服务" opens the start dialog over
// the service, "停止" ends a linked service, and the library's peer notice
// (WM_USER+501) verifies or drops the peer that dialled in. "参数设置" opens
// the GPRS/SMS module's settings over the serial Modbus link.

#include "MainFrame.h"

#include "comm/CommTypes.h"
#include "commcfg/gprs/GPRSConfigCommand.h"
#include "commcfg/gprs/GPRSDlg.h"
#include "online/CreateServerDlg.h"
#include "online/GPRSServer.h"
#include "online/LinkControl.h"

#include <QPointer>

struct structGPRSService {
    explicit structGPRSService(CMainFrame& frame) : server(frame, link), start(server) {}
    CCommLinkControl link;
    CGPRSServer server;
    CCreateServer start;        // kept from one start to the next (the protocol choice)
    QPointer<CCreateServerDlg> dialog; // while the start dialog runs
};

void CMainFrame::registerGPRSHandlers()
{
    m_pGPRS = std::make_shared<structGPRSService>(*this);
    structGPRSService& gprs = *m_pGPRS;
    gprs.server.setStatus = [&gprs](const std::string& text) {
        if (gprs.dialog) gprs.dialog->SetStatusText(text);
    };
    gprs.server.endDialog = [&gprs] {
        if (gprs.dialog) gprs.dialog->EndByService();
    };
    m_router.SetHandler(
        33140,
        [this, &gprs](int) {
            gprs.start.Prepare();
            CCreateServerDlg dialog(gprs.start, this);
            gprs.dialog = &dialog;
            dialog.exec();
            gprs.dialog = nullptr;
        },
        [&gprs] { return gprs.server.CanStart() == 1; });
    m_router.SetHandler(
        33142, [&gprs](int) { gprs.server.OnStopGPRSServer(); }, [&gprs] { return gprs.server.CanStop() == 1; });
    m_router.SetHandler(63399, [this, &gprs](int) {
        CGPRSConfigCommand::Run(*this, gprs.link, CGPRSDlg::Runner(this, *this, gprs.link));
    });
    SetCommMessageHandler(comm_msg::kTcpServerLink, [&gprs](platform::WPARAM accepted, platform::LPARAM) {
        gprs.server.OnGPRSClientLink(accepted);
        return platform::LRESULT{0};
    });
}
