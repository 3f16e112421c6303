#include "ClientSerial.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "CommMainWindow.h"
#include "CommTypes.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

CClientSerial::CClientSerial() = default;

CClientSerial::~CClientSerial()
{
    m_stream.Close();
}

uint32_t CClientSerial::PortFor(const structSerialInfo& settings) const
{
    if (const uint32_t fixed = m_nFixedPort) return fixed;
    return ConfiguredPortFor(settings);
}

uint32_t CClientSerial::ConfiguredPortFor(const structSerialInfo& settings) const
{
    const platform::CRegistry& registry = m_pRegistry ? *m_pRegistry : platform::CRegistry::CurrentUser();
    uint32_t port = 0;
    if (registry.QueryDWORD(kRegistryKey, kPortValue, port)) return port;
    return static_cast<uint32_t>(settings.nTCPPort);
}

int CClientSerial::Init(const structSerialInfo* settings)
{
    if (m_bConnected) return 1;
    if (!settings) return 0;
    SetConfig(*settings);

    platform::CRegistry& registry = m_pRegistry ? *m_pRegistry : platform::CRegistry::CurrentUser();
    // One reading of the fixed port: the port and the host below must agree.
    const uint32_t fixedPort = m_nFixedPort;
    uint32_t port = fixedPort;
    if (port == 0 && !registry.QueryDWORD(kRegistryKey, kPortValue, port)) {
        port = static_cast<uint32_t>(settings->nTCPPort);
        registry.SetDWORD(kRegistryKey, kPortValue, port);
        std::string error;
        if (!registry.Flush(&error)) {
            platform::g_fPrompter().Message("创建注册表项错误，错误原因：" + std::to_string(errno) + error,
                                            platform::EnumPromptIcon::Error);
            return 0;
        }
    }
    if (port == 0 || port > 65535) return 0;

    // The simulator the IDE started listens on this machine's loopback address.
    const std::string host = fixedPort ? std::string("127.0.0.1") : g_fIPAddressToText(settings->nIPAddress);
    CFdHandle socket = tcp::Connect(host, static_cast<uint16_t>(port), m_nConnectTimeoutMs);
    if (!socket) return 0;
    m_stream.Attach(std::move(socket), [this] { peerClosed(); });
    m_bConnected = true;
    g_fPostToCommMainWindow(comm_msg::kTcpClientLink, 1, 0);
    return 1;
}

void CClientSerial::peerClosed()
{
    // The server ended the link: the medium closes, with its notice.
    if (m_bConnected.exchange(false)) g_fPostToCommMainWindow(comm_msg::kTcpClientLink, 0, 0);
}

int CClientSerial::Open()
{
    return m_bConnected ? 1 : 0;
}

int CClientSerial::IsOpen()
{
    return m_bConnected ? 1 : 0;
}

int CClientSerial::Close()
{
    bool was = m_bConnected.exchange(false);
    m_stream.Close();
    if (was) g_fPostToCommMainWindow(comm_msg::kTcpClientLink, 0, 0);
    return 1;
}

size_t CClientSerial::BytesWaiting()
{
    return m_bConnected ? m_stream.BytesWaiting() : 0;
}

size_t CClientSerial::Read(uint8_t* buffer, size_t count)
{
    // Only whole requests are handed out, as a serial line would give them.
    return m_bConnected ? m_stream.Read(buffer, count, true) : 0;
}

void CClientSerial::Purge()
{
    m_stream.Purge();
}

size_t CClientSerial::Write(const uint8_t* bytes, size_t count)
{
    return m_bConnected ? m_stream.Send(bytes, count) : 0;
}

void CClientSerial::WaitForInput(int timeoutMs)
{
    if (m_bConnected) m_stream.WaitForInput(timeoutMs);
}
