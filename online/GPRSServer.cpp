/*
 * Turns the online link into a TCP server that a remote module can connect to, and back again.
 * CCreateServer checks the user's input and starts the service; the peer's arrival or departure
 * then comes in through OnGPRSClientLink(), which confirms the link or ends the service. Protocol,
 * interface and the linked flag live in the frame's link state, so starting saves the previous
 * settings there and StopGPRSServer() restores them.
 */
#include "online/GPRSServer.h"

#include "comm/CommRecords.h"
#include "comm/CommTypes.h"
#include "model/StringTable.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "platform/Prompter.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <charconv>

CGPRSServer::CGPRSServer(IOnlineFrame& frame, ILinkControl& link) : m_frame(frame), m_link(link) {}

bool CGPRSServer::StartGPRSServer(uint16_t port, uint32_t address, bool modbus)
{
    structPCLinkState& state = m_frame.LinkState();
    state.m_nSavedProtocal = state.m_nProtocal;
    state.m_nSavedInterface = state.m_nInterface;
    state.m_nProtocal = modbus ? PROTOCAL_MODBUS : PROTOCAL_CPP;
    state.m_nInterface = INTERFACE_TCP_SERVER;
    // The link learns protocol and interface before the port is opened; address and port go only
    // into the record of the chosen protocol.
    m_link.SetProtocal(state.m_nProtocal);
    m_link.SetInterface(state.m_nInterface);
    int opened = 0;
    if (modbus) {
        state.m_MSerialInfo.nIPAddress = address;
        state.m_MSerialInfo.nTCPPort = port;
        opened = m_link.OpenModbusSerialPort(state.m_MSerialInfo);
    } else {
        state.m_SerialInfo.nIPAddress = address;
        state.m_SerialInfo.nTCPPort = port;
        opened = m_link.OpenCPPSerialPort(state.m_SerialInfo);
    }
    if (opened == 1) return true;
    // The settings are already switched at this point, so a failed opening is undone by the
    // ordinary stop.
    StopGPRSServer();
    return false;
}

void CGPRSServer::StopGPRSServer()
{
    structPCLinkState& state = m_frame.LinkState();
    auto closeLink = [this](int protocol) {
        if (protocol == PROTOCAL_MODBUS)
            m_link.CloseModbusSerialPort();
        else
            m_link.CloseCPPSerialPort();
    };
    // The order matters: the server's port is closed while the state still names its protocol, and
    // only then are the saved values restored. The second close acts on the restored protocol:
    // after a Modbus server started from a CPP link, first the Modbus and then the CPP port is
    // closed.
    closeLink(state.m_nProtocal);
    state.m_nProtocal = state.m_nSavedProtocal;
    state.m_nInterface = state.m_nSavedInterface;
    m_link.SetProtocal(state.m_nProtocal);
    m_link.SetInterface(state.m_nInterface);
    closeLink(state.m_nProtocal);
    state.m_bGPRSLinked = 0;
}

// 1 means yes, 0 no, and -1 an interface not listed here. For a TCP server the linked flag
// decides: while no peer is confirmed CanStart() gives 1 and CanStop() 0, afterwards the reverse.
int CGPRSServer::CanStart() const
{
    const structPCLinkState& state = m_frame.LinkState();
    switch (state.m_nInterface) {
    case INTERFACE_SERIAL: return 1;
    case INTERFACE_TCP_CLIENT: return 0;
    case INTERFACE_TCP_SERVER: return state.m_bGPRSLinked ? 0 : 1;
    default: return -1;
    }
}

int CGPRSServer::CanStop() const
{
    const structPCLinkState& state = m_frame.LinkState();
    switch (state.m_nInterface) {
    case INTERFACE_SERIAL:
    case INTERFACE_TCP_CLIENT: return 0;
    case INTERFACE_TCP_SERVER: return state.m_bGPRSLinked ? 1 : 0;
    default: return -1;
    }
}

void CGPRSServer::OnStopGPRSServer()
{
    StopGPRSServer();
    m_frame.ReportCommResult(12, g_fLoadString(63033));
}

// A connection alone does not count as linked: the PLC information must also be read with result
// 1, otherwise the service is stopped. endDialog is called in both cases, so the waiting dialog
// does not stay open after a failure. Values other than 0 and 1 are ignored.
void CGPRSServer::OnGPRSClientLink(platform::WPARAM connected)
{
    if (connected == 1) {
        m_frame.ReportCommResult(11, g_fLoadString(63033));
        if (setStatus) setStatus(g_fLoadString(63397));
        structPLCInfo info;
        const int result = m_link.GetVKRInfo(info);
        m_frame.ReportCommResult(result, g_fLoadString(63040));
        if (result == 1)
            m_frame.LinkState().m_bGPRSLinked = 1;
        else
            StopGPRSServer();
        if (endDialog) endDialog();
    } else if (connected == 0) {
        // Only a running service hears its peer leave.
        if (m_frame.LinkState().m_nInterface != INTERFACE_TCP_SERVER) return;
        StopGPRSServer();
        m_frame.ReportCommResult(12, g_fLoadString(63033));
    }
}

std::string CCreateServer::FirstHostAddress()
{
    char name[256] = {};
    // One byte is held back because gethostname() need not terminate a name it cuts short; the
    // zeroed array does.
    if (::gethostname(name, sizeof name - 1) != 0) return "127.0.0.1";
    addrinfo hints{};
    // Only IPv4 results are asked for, which makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return "127.0.0.1";
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    char text[INET_ADDRSTRLEN] = {};
    // in points into the list, so the address is turned into text before the list is freed.
    const bool ok = ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    return ok ? text : "127.0.0.1";
}

void CCreateServer::Prepare()
{
    m_strAddress = FirstHostAddress();
    m_strPort = "3389";
    m_strStatus = k_strIdle;
    // Also tells OnCancel() that no service has been started from this dialog.
    m_bStartEnabled = true;
}

bool CCreateServer::OnStart()
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    long port = 0;
    const char* end = m_strPort.data() + m_strPort.size();
    // The whole text must be a number: "3389x" stops before the x, so ptr differs from end, and an
    // empty text sets ec.
    auto [ptr, ec] = std::from_chars(m_strPort.data(), end, port);
    // A TCP port is 16 bits: 65536 would become port 0.
    if (ec != std::errc() || ptr != end || port < k_nMinPort || port > k_nMaxPort) {
        prompter.Warn("请输入一个介于 2000 和 65535 之间的整数。");
        return false;
    }
    uint32_t address = 0;
    if (!g_fTextToIPAddress(m_strAddress, address)) {
        prompter.Warn("请输入一个有效的IP地址。");
        return false;
    }
    // Choice 0 is Modbus. After a failed start the status and the button stay as they are, so the
    // user can try again.
    if (!m_server.StartGPRSServer(static_cast<uint16_t>(port), address, m_nProtocol == 0)) return false;
    m_strStatus = k_strWaiting;
    m_bStartEnabled = false;
    return true;
}

void CCreateServer::OnCancel()
{
    // A disabled Start button means OnStart() succeeded, so leaving the dialog ends the service it
    // began.
    if (!m_bStartEnabled) m_server.StopGPRSServer();
}
