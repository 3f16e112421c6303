// The TCP client and server media on loopback, with their link notices.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../../platform/tests/FreeLoopbackPort.h"
#include "../../platform/tests/TestTempDir.h"
#include "FakePLC.h"
#include "comm/ClientSerial.h"
#include "comm/CommMainWindow.h"
#include "comm/CommTypes.h"
#include "comm/ServerSerial.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using platform::CMessagePort;
using platform::CRecordingTarget;

class TcpMedium : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        g_fSetCommMainWindow(window.Id());
        platform::g_fSetPrompter(&prompter);
        registry = std::make_unique<platform::CRegistry>(dir.File("registry.txt"));
    }
    void TearDown() override
    {
        g_fSetCommMainWindow(0);
        platform::g_fSetPrompter(nullptr);
        CMessagePort::Instance().ProcessPending();
    }
    // Handles messages until the window has n of `message` (bounded).
    size_t waitForMessages(uint32_t message, size_t n)
    {
        for (int i = 0; i < 1000 && window.Count(message) < n; ++i) CMessagePort::Instance().WaitAndProcess(10);
        return window.Count(message);
    }
    std::vector<platform::WPARAM> params(uint32_t message) const
    {
        std::vector<platform::WPARAM> out;
        for (const auto& r : window.Records())
            if (r.message == message) out.push_back(r.wParam);
        return out;
    }

    CTestTempDir dir;
    std::unique_ptr<platform::CRegistry> registry;
    CRecordingTarget window;
    platform::CScriptedPrompter prompter;
};

TEST_F(TcpMedium, ClientConnectsAndReportsBothEndsOfTheLink)
{
    auto plc = fakeplc::CFakePLC::ListenTcp();
    ASSERT_TRUE(plc);
    registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
    CClientSerial client;
    client.SetRegistry(registry.get());
    EXPECT_EQ(client.IsOpen(), 0);
    structSerialInfo s;
    s.nIPAddress = 0x7F000001;
    ASSERT_EQ(client.Init(&s), 1);
    EXPECT_EQ(client.IsOpen(), 1);
    EXPECT_EQ(client.Init(&s), 1); // already connected: nothing more
    ASSERT_EQ(waitForMessages(comm_msg::kTcpClientLink, 1), 1u);
    EXPECT_EQ(params(comm_msg::kTcpClientLink), (std::vector<platform::WPARAM>{1}));

    ASSERT_TRUE(plc->WaitConnected());
    plc->CloseLink();
    ASSERT_EQ(waitForMessages(comm_msg::kTcpClientLink, 2), 2u);
    EXPECT_EQ(params(comm_msg::kTcpClientLink), (std::vector<platform::WPARAM>{1, 0}));
    EXPECT_EQ(client.IsOpen(), 0);
    EXPECT_EQ(client.Open(), 0); // a closed client is not redialled
    client.Close();
    CMessagePort::Instance().ProcessPending();
    EXPECT_EQ(window.Count(comm_msg::kTcpClientLink), 2u); // no second notice
}

TEST_F(TcpMedium, MissingSocketPortIsCreatedFromTheSettings)
{
    CClientSerial client;
    client.SetRegistry(registry.get());
    client.SetConnectTimeout(500);
    structSerialInfo s;
    // A port of the test's own: a default port may be an IDE's simulator on this machine.
    s.nTCPPort = g_fFreeLoopbackPort();
    ASSERT_NE(s.nTCPPort, 0);
    client.Init(&s); // whether anything listens there does not matter
    uint32_t port = 0;
    ASSERT_TRUE(registry->QueryDWORD("Software\\Halvex", "SocketPort", port));
    EXPECT_EQ(port, static_cast<uint32_t>(s.nTCPPort));
    client.Close();
}

TEST_F(TcpMedium, TheSimulatorsPortWinsOverSocketPortAndTheSettingsAddress)
{
    auto plc = fakeplc::CFakePLC::ListenTcp();
    ASSERT_TRUE(plc);
    const uint16_t other = g_fFreeLoopbackPort();
    registry->SetDWORD("Software\\Halvex", "SocketPort", other);
    CClientSerial client;
    client.SetRegistry(registry.get());
    client.SetConnectTimeout(2000);
    structSerialInfo s;
    s.nTCPPort = other;
    s.nIPAddress = 0xC0000201; // 192.0.2.1, an address that leads nowhere
    client.SetFixedPort(plc->Port());
    EXPECT_EQ(client.PortFor(s), plc->Port());
    EXPECT_EQ(client.ConfiguredPortFor(s), other);
    ASSERT_EQ(client.Init(&s), 1);
    EXPECT_TRUE(plc->WaitConnected());
    client.Close();
    // Back to the settings: SocketPort again.
    client.SetFixedPort(0);
    EXPECT_EQ(client.PortFor(s), other);
}

TEST_F(TcpMedium, SocketPortWinsOverTheSettings)
{
    auto plc = fakeplc::CFakePLC::ListenTcp();
    ASSERT_TRUE(plc);
    registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
    CClientSerial client;
    client.SetRegistry(registry.get());
    structSerialInfo s;
    s.nTCPPort = plc->Port() == 1 ? 2 : 1; // the record names another port
    ASSERT_EQ(client.Init(&s), 1);
    EXPECT_TRUE(plc->WaitConnected());
    client.Close();
}

TEST(TcpAddress, DottedFormMostSignificantByteFirst)
{
    EXPECT_EQ(g_fIPAddressToText(0x7F000001), "127.0.0.1");
    EXPECT_EQ(g_fIPAddressToText(0xC0A80A02), "192.168.10.2");
}

TEST_F(TcpMedium, ServerAcceptsOnePeerReadsABurstAndReportsItsLeaving)
{
    CServerSerial server;
    structSerialInfo s;
    s.nIPAddress = 0x7F000001;
    s.nTCPPort = 0; // any free port
    ASSERT_EQ(server.Init(&s), 1);
    EXPECT_TRUE(server.IsListening());
    EXPECT_EQ(server.IsOpen(), 0);
    auto peer = fakeplc::CFakePLC::ConnectTcp(server.ListeningPort());
    ASSERT_TRUE(peer);
    ASSERT_EQ(waitForMessages(comm_msg::kTcpServerLink, 1), 1u);
    EXPECT_EQ(params(comm_msg::kTcpServerLink), (std::vector<platform::WPARAM>{1}));
    EXPECT_EQ(server.IsOpen(), 1);
    EXPECT_FALSE(server.IsListening());

    // No second peer: the server no longer listens.
    int second = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.ListeningPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_NE(::connect(second, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ::close(second);

    std::vector<uint8_t> burst(2000);
    for (size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<uint8_t>(i * 13);
    peer->Send(burst);
    std::vector<uint8_t> got;
    for (int i = 0; i < 2000 && got.size() < burst.size(); ++i) {
        size_t waiting = server.BytesWaiting();
        EXPECT_LE(waiting, 512u);
        if (waiting == 0) {
            server.WaitForInput(10);
            continue;
        }
        std::vector<uint8_t> part(waiting);
        part.resize(server.Read(part.data(), part.size()));
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, burst);

    const uint8_t hello[3] = {1, 2, 3};
    EXPECT_EQ(server.Write(hello, 3), 3u);

    peer.reset(); // the peer leaves
    ASSERT_EQ(waitForMessages(comm_msg::kTcpServerLink, 2), 2u);
    EXPECT_EQ(params(comm_msg::kTcpServerLink), (std::vector<platform::WPARAM>{1, 0}));
    EXPECT_EQ(server.IsOpen(), 0);
    EXPECT_EQ(server.Write(hello, 3), 0u);
    server.Close();
}

TEST_F(TcpMedium, ServerThatCannotListenSaysSo)
{
    CServerSerial first;
    structSerialInfo s;
    s.nTCPPort = 0;
    ASSERT_EQ(first.Init(&s), 1);
    CServerSerial second;
    s.nTCPPort = first.ListeningPort();
    EXPECT_EQ(second.Init(&s), 0); // the port is taken
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0).rfind("服务建立失败，失败原因：", 0), 0u);
}

TEST_F(TcpMedium, NoNoticesWithoutAMainWindow)
{
    g_fSetCommMainWindow(0);
    auto plc = fakeplc::CFakePLC::ListenTcp();
    ASSERT_TRUE(plc);
    registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
    CClientSerial client;
    client.SetRegistry(registry.get());
    structSerialInfo s;
    ASSERT_EQ(client.Init(&s), 1);
    client.Close();
    CMessagePort::Instance().ProcessPending();
    EXPECT_EQ(window.Records().size(), 0u);
}

} // namespace
