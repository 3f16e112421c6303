// The GPRS server start dialog as a widget over a recording link: it shows
// what the start command prepared, "启动" starts the service and waits with
// the button disabled, cancel while waiting stops it, a verified peer ends
// the dialog without stopping the service.
#include "FakeOnlineFrame.h"
#include "RecordingLink.h"
#include "online/CreateServerDlg.h"
#include "online/GPRSServer.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CreateServerDlgTest : public ::testing::Test {
protected:
    void SetUp() override { platform::g_fSetPrompter(&prompter); }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    bool called(const std::string& call) const
    {
        return std::find(link.calls.begin(), link.calls.end(), call) != link.calls.end();
    }

    platform::CScriptedPrompter prompter;
    CFakeOnlineFrame frame;
    CRecordingLink link;
    CGPRSServer server{frame, link};
    CCreateServer logic{server};
};

TEST_F(CreateServerDlgTest, StartWaitsAndCancelStopsTheService)
{
    logic.Prepare();
    logic.m_strAddress = "127.0.0.1";
    logic.m_nProtocol = 1;
    CCreateServerDlg dialog(logic);
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.1");
    EXPECT_EQ(dialog.PortSpin()->value(), 3389);
    EXPECT_TRUE(dialog.FrameRadio()->isChecked());
    EXPECT_EQ(dialog.StatusLabel()->text().toStdString(), CCreateServer::k_strIdle);
    dialog.show();
    dialog.StartButton()->click();
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    EXPECT_EQ(dialog.StatusLabel()->text().toStdString(), CCreateServer::k_strWaiting);
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_TCP_SERVER);
    EXPECT_EQ(frame.linkState.m_SerialInfo.nTCPPort, 3389);
    EXPECT_EQ(frame.linkState.m_SerialInfo.nIPAddress, 0x7F000001u);
    EXPECT_TRUE(called("SetInterface 2"));
    dialog.reject();
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
    EXPECT_TRUE(called("CloseCPP"));
}

TEST_F(CreateServerDlgTest, AVerifiedPeerEndsTheDialogAndKeepsTheLink)
{
    logic.Prepare();
    logic.m_strAddress = "127.0.0.1";
    logic.m_nProtocol = 0;
    CCreateServerDlg dialog(logic);
    server.setStatus = [&dialog](const std::string& text) { dialog.SetStatusText(text); };
    server.endDialog = [&dialog] { dialog.EndByService(); };
    dialog.show();
    dialog.StartButton()->click();
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_MODBUS);
    server.OnGPRSClientLink(1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(frame.linkState.m_bGPRSLinked, 1);
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_TCP_SERVER);
    EXPECT_EQ(dialog.StatusLabel()->text().toStdString(), "\"远程GPRS已连接,正在校验连接是否正确.....\"");
    // A server that cannot open keeps the start button and the link as it was.
    link.nOpenCPP = 0;
    server.OnStopGPRSServer();
    logic.Prepare();
    logic.m_strAddress = "127.0.0.1";
    logic.m_nProtocol = 1;
    CCreateServerDlg again(logic);
    again.StartButton()->click();
    EXPECT_TRUE(again.StartButton()->isEnabled());
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
}

} // namespace
