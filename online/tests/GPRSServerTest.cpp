// The GPRS server link against the real communication library on loopback
// TCP: a frame-protocol test peer dials in as the PLC and is verified by the
// information request; a peer that never answers, a peer that leaves and a
// port beyond 65535; and the Modbus variant, where libmodbus answers as an
// RTU slave whose frames travel over the dialled-in TCP connection.
#include "FakeOnlineFrame.h"
#include "FakePLC.h"
#include "ModbusSlave.h"
#include "ShortFrameTimings.h"
#include "comm/Comm.h"
#include "comm/CommMainWindow.h"
#include "comm/CommTypes.h"
#include "comm/XThread.h"
#include "model/StringTable.h"
#include "online/GPRSServer.h"
#include "online/LinkControl.h"
#include "online/PCLinkState.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/tests/FreeLoopbackPort.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using platform::CMessagePort;

// An RTU-over-TCP client: dials the IDE's server and relays the bytes
// between that connection and a libmodbus RTU slave on a pseudo-terminal.
class CRtuOverTcpClient {
public:
    CRtuOverTcpClient(const std::string& slavePath, uint16_t port)
    {
        m_tty = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
        termios io{};
        // Raw mode turns off echo and character translation on the terminal. RTU frames are
        // binary, so a byte such as 0x0D could otherwise arrive changed.
        if (m_tty >= 0 && ::tcgetattr(m_tty, &io) == 0) {
            ::cfmakeraw(&io);
            ::tcsetattr(m_tty, TCSANOW, &io);
        }
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bConnected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        // The relay starts only when both ends are open. Without it m_thread stays unjoinable,
        // which the destructor checks before joining.
        if (m_bConnected && m_tty >= 0) m_thread = std::thread([this] { relay(); });
    }
    ~CRtuOverTcpClient()
    {
        // The thread must end before the descriptors are closed, or relay() could go on using
        // numbers that no longer belong to it. An idle relay sees the flag after at most one poll
        // time-out of 20 ms.
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_socket >= 0) ::close(m_socket);
        if (m_tty >= 0) ::close(m_tty);
    }
    bool Connected() const { return m_bConnected && m_tty >= 0; }

private:
    void relay()
    {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_tty, POLLIN, 0}};
        uint8_t buffer[512];
        while (!m_bStop) {
            // A time-out or a failed poll only leads back to the stop flag; the short wait bounds
            // how long the destructor blocks in join.
            if (::poll(fds, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                // Zero means the other end has closed and a negative value is an error; either one
                // ends the relay for both directions.
                if (n <= 0) return;
                // Entry 0 is the socket and entry 1 the terminal, so 1 - i is the opposite end. A
                // short write ends the relay instead of passing on a frame with a hole in it.
                if (::write(fds[1 - i].fd, buffer, static_cast<size_t>(n)) != n) return;
            }
        }
    }
    int m_tty = -1;
    int m_socket = -1;
    bool m_bConnected = false;
    // Atomic because the destructor sets it on the test's thread while the relay thread reads it.
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// Joins the dialog, the service and the library on a free port. The library's interface, protocol
// and version, the main window and the prompter are process-wide, so SetUp and TearDown must set
// and reset them around each test.
class GPRSServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        g_fSetCommMainWindow(window.Id());
        platform::g_fSetPrompter(&prompter);
        CComm::m_nPLCVersion = 1;
        g_fUseShortFrameTimings();
        port = g_fFreeLoopbackPort();
        // The dialog refuses ports below this minimum, so a lower free port would make OnStart
        // fail for a reason unrelated to the test.
        ASSERT_GE(port, CCreateServer::k_nMinPort);
        dialog.m_strAddress = "127.0.0.1";
        dialog.m_strPort = std::to_string(port);
        // Both callbacks write to fixture members, which lets the tests check the status texts and
        // how often the dialog was told to end.
        server.setStatus = [this](const std::string& text) { statuses.push_back(text); };
        server.endDialog = [this] { ++ended; };
    }
    void TearDown() override
    {
        // The window and the prompter are members of the fixture, so the global references to them
        // are dropped before they are destroyed.
        g_fSetCommMainWindow(0);
        platform::g_fSetPrompter(nullptr);
        CComm::Destroy();
        // The setters take pointers, hence the named variables. A test may leave the TCP server or
        // Modbus selected, and the next one expects serial and the frame protocol.
        EnumInterfaceType serial = INTERFACE_SERIAL;
        CComm::SetInterface(&serial);
        EnumProtocalType cpp = PROTOCAL_CPP;
        CComm::SetProtocal(&cpp);
        CComm::m_nPLCVersion = 0;
        // Messages still queued are processed here, so that they do not turn up in the next test.
        CMessagePort::Instance().ProcessPending();
    }
    // Waits (bounded) for the n-th peer notice and hands it to the service, as the frame does.
    bool deliverPeerNotice(size_t n)
    {
        // Up to 1000 rounds of 10 ms, about ten seconds in all. The count is cumulative over the
        // test, so the second notice is awaited with n = 2.
        for (int i = 0; i < 1000 && window.Count(comm_msg::kTcpServerLink) < n; ++i)
            CMessagePort::Instance().WaitAndProcess(10);
        if (window.Count(comm_msg::kTcpServerLink) < n) return false;
        platform::WPARAM last = 0;
        // Keeps the value of the latest matching record, which is the n-th one as long as no
        // further notice has come in.
        for (const auto& r : window.Records())
            if (r.message == comm_msg::kTcpServerLink) last = r.wParam;
        server.OnGPRSClientLink(last);
        return true;
    }
    std::vector<int> reportedResults() const
    {
        std::vector<int> out;
        for (const auto& r : frame.reports) out.push_back(r.nResult);
        return out;
    }

    platform::CRecordingTarget window;
    platform::CScriptedPrompter prompter;
    CFakeOnlineFrame frame;
    CCommLinkControl link;
    // The service holds on to the frame and the link, and the dialog to the service, so the
    // members must stay declared in this order.
    CGPRSServer server{frame, link};
    CCreateServer dialog{server};
    uint16_t port = 0;
    std::vector<std::string> statuses;
    int ended = 0;
};

TEST_F(GPRSServerTest, APeerThatDialsInAndAnswersIsLinkedUntilItLeaves)
{
    frame.linkState.m_nProtocal = PROTOCAL_MODBUS; // what was in force before
    dialog.m_nProtocol = 1;                        // "编程口"
    ASSERT_TRUE(dialog.OnStart());
    EXPECT_EQ(dialog.m_strStatus, CCreateServer::k_strWaiting);
    EXPECT_FALSE(dialog.m_bStartEnabled);
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_TCP_SERVER);
    // With the frame protocol the port is kept in m_SerialInfo; the Modbus variant uses
    // m_MSerialInfo instead.
    EXPECT_EQ(frame.linkState.m_SerialInfo.nTCPPort, port);
    // While waiting, the service itself still says it can start, although the dialog has disabled
    // its own start button.
    EXPECT_EQ(server.CanStart(), 1);
    EXPECT_EQ(server.CanStop(), 0); // the dialog's cancel is the way out while waiting

    auto plc = fakeplc::CFakePLC::ConnectTcp(port);
    ASSERT_TRUE(plc);
    fakeplc::CFakePLCResponder responder;
    std::vector<uint8_t> info(58, 0);
    // Words travel high byte first, so 17 in the second byte makes the first word 17, which is
    // read back below as the product code.
    info[1] = 17;
    responder.Define(116, {.replies = {info}, .bNoStatus = true});
    responder.Attach(*plc);
    ASSERT_TRUE(deliverPeerNotice(1));
    // Result 11 announces the peer and 1 the successful information request. Both are there when
    // the delivery returns, because verification runs inside it.
    EXPECT_EQ(reportedResults(), (std::vector<int>{11, 1}));
    EXPECT_EQ(frame.reports[0].strOperation, g_fLoadString(63033));
    EXPECT_EQ(frame.reports[1].strOperation, g_fLoadString(63040));
    EXPECT_EQ(statuses, (std::vector<std::string>{g_fLoadString(63397)}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(frame.linkState.m_bGPRSLinked, 1);
    EXPECT_EQ(server.CanStart(), 0);
    EXPECT_EQ(server.CanStop(), 1);
    // Later commands go over the peer.
    structPLCInfo again;
    // A second information request, sent after verification, shows that the connection stays in
    // use. The one scripted reply serves again.
    EXPECT_EQ(CComm::GetVKRInfo(&again, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(again.ProductCode(), 17);

    plc->CloseLink();
    ASSERT_TRUE(deliverPeerNotice(2));
    EXPECT_EQ(reportedResults(), (std::vector<int>{11, 1, 12}));
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
    // The session ran on the frame protocol, but its end brings back the Modbus setting that was
    // in force before the start, in the frame and in the library alike.
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_MODBUS);
    EXPECT_EQ(frame.linkState.m_bGPRSLinked, 0);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_MODBUS);
}

TEST_F(GPRSServerTest, APeerThatNeverAnswersStopsTheService)
{
    dialog.m_nProtocol = 1;
    ASSERT_TRUE(dialog.OnStart());
    auto plc = fakeplc::CFakePLC::ConnectTcp(port); // no script: it only listens
    ASSERT_TRUE(plc);
    ASSERT_TRUE(deliverPeerNotice(1));
    // Asserted rather than expected, since the next lines index both reports.
    ASSERT_EQ(frame.reports.size(), 2u);
    EXPECT_EQ(frame.reports[0].nResult, 11);
    // The test fixes only that verification did not succeed, not which failure code is given.
    EXPECT_NE(frame.reports[1].nResult, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(frame.linkState.m_bGPRSLinked, 0);
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_CPP);
    // The stop command reports the end of the link.
    server.OnStopGPRSServer();
    // The service had already fallen back to serial when verification failed; the stop command
    // adds its report 12 all the same.
    EXPECT_EQ(frame.reports.back().nResult, 12);
}

TEST_F(GPRSServerTest, PortsOutsideTheRangeAndCancelWhileWaiting)
{
    // The range must be checked on the full number: cut to 16 bits, 70000 would become 4464 and
    // pass, and 65536 would become 0. The others are one below the minimum, empty, and digits with
    // a letter between them.
    for (const char* bad : {"65536", "1999", "", "70000", "3x89"}) {
        dialog.m_strPort = bad;
        EXPECT_FALSE(dialog.OnStart()) << bad;
        EXPECT_EQ(g_fLastMessage(prompter), "请输入一个介于 2000 和 65535 之间的整数。");
        // A refused port must leave the link state alone, so the interface is still serial and the
        // start button still usable.
        EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
        EXPECT_TRUE(dialog.m_bStartEnabled);
    }
    // Cancel while waiting stops the service and restores what was in force.
    frame.linkState.m_nProtocal = PROTOCAL_MODBUS;
    dialog.m_strPort = std::to_string(port);
    dialog.m_nProtocol = 1;
    ASSERT_TRUE(dialog.OnStart());
    dialog.OnCancel();
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_MODBUS);
    EXPECT_EQ(fakeplc::CFakePLC::ConnectTcp(port), nullptr); // nothing listens any more
    // A server that cannot listen leaves the link as it was.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This bind can succeed only because the cancel released the port. Once the test's own socket
    // listens there, the service cannot.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // The successful start above switched this off; it is set again so that the check below shows
    // a failed start leaving it on.
    dialog.m_bStartEnabled = true;
    EXPECT_FALSE(dialog.OnStart());
    EXPECT_TRUE(dialog.m_bStartEnabled);
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
    ::close(listener);
}

TEST_F(GPRSServerTest, TheModbusVariantCarriesRtuFramesOverTheDialledConnection)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    // Register 100 of the slave is what the library reads as D100, and 101 is the word after it.
    slave.SetRegister(100, 0x1234);
    slave.SetRegister(101, 77);
    dialog.m_nProtocol = 0; // "MODBUS"
    ASSERT_TRUE(dialog.OnStart());
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_MODBUS);
    EXPECT_EQ(frame.linkState.m_MSerialInfo.nTCPPort, port);
    CRtuOverTcpClient client(slave.SlavePath(), port);
    ASSERT_TRUE(client.Connected());
    // The notice is awaited but not handed to the service, so no information request goes out and
    // the register commands are the first traffic on the connection.
    for (int i = 0; i < 1000 && window.Count(comm_msg::kTcpServerLink) < 1; ++i)
        CMessagePort::Instance().WaitAndProcess(10);
    ASSERT_EQ(window.Count(comm_msg::kTcpServerLink), 1u);
    std::vector<uint16_t> words(2, 0);
    ASSERT_EQ(CComm::RdMultiWord("D100", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x1234, 77}));
    std::vector<uint16_t> out{5, 6};
    ASSERT_EQ(CComm::WrtMultiWord("D200", 2, &out, EXECUTE_WAIT, LEVEL_URGENT), 1);
    // Checked in the slave's own registers, so the write is proved without relying on the
    // library's read.
    EXPECT_EQ(slave.Register(200), 5);
    EXPECT_EQ(slave.Register(201), 6);
    server.OnStopGPRSServer();
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_SERIAL);
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_CPP);
}

} // namespace
