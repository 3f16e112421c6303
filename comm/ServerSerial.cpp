#include "ServerSerial.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "CommMainWindow.h"
#include "CommTypes.h"
#include "platform/Prompter.h"

CServerSerial::CServerSerial() = default;

CServerSerial::~CServerSerial()
{
    Close();
}

int CServerSerial::Init(const structSerialInfo* settings)
{
    if (!settings) return 0;
    Close();
    SetConfig(*settings);
    if (settings->nTCPPort < 0 || settings->nTCPPort > 65535) return 0;
    CFdHandle listener = tcp::Listen(g_fIPAddressToText(settings->nIPAddress),
                                     static_cast<uint16_t>(settings->nTCPPort), 5);
    if (!listener) {
        int error = errno;
        platform::g_fPrompter().Message("服务建立失败，失败原因：" + std::to_string(error) + ":" + std::strerror(error),
                                        platform::EnumPromptIcon::Error);
        return 0;
    }
    std::lock_guard lock(m_mutex);
    m_nListeningPort = tcp::LocalPort(listener.Get());
    m_wake.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    int fd = listener.Get();
    int wake = m_wake.Get();
    m_listener = std::move(listener);
    m_bListening = true;
    m_acceptor = std::thread([this, fd, wake] { acceptLoop(fd, wake); });
    return 1;
}

void CServerSerial::acceptLoop(int listener, int wake)
{
    for (;;) {
        pollfd p[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
        int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        CFdHandle peer(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        if (!peer) continue;
        // One peer only: no second one can come once it is here.
        {
            std::lock_guard lock(m_mutex);
            m_listener.Reset();
            m_bListening = false;
        }
        m_peer.Attach(std::move(peer), [] {
            g_fPostToCommMainWindow(comm_msg::kTcpServerLink, 0, 0);
        });
        m_bConnected = true;
        g_fPostToCommMainWindow(comm_msg::kTcpServerLink, 1, 0);
        return;
    }
}

void CServerSerial::stopListening()
{
    std::unique_lock lock(m_mutex);
    if (m_wake) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wake.Get(), &one, sizeof one);
    }
    std::thread acceptor = std::move(m_acceptor);
    lock.unlock();
    if (acceptor.joinable()) acceptor.join();
    lock.lock();
    m_listener.Reset();
    m_wake.Reset();
    m_bListening = false;
}

int CServerSerial::Open()
{
    return IsOpen();
}

int CServerSerial::IsOpen()
{
    return m_bConnected && m_peer.IsConnected() ? 1 : 0;
}

int CServerSerial::Close()
{
    stopListening();
    m_peer.Close();
    m_bConnected = false;
    return 1;
}

size_t CServerSerial::BytesWaiting()
{
    return m_peer.BytesWaiting();
}

size_t CServerSerial::Read(uint8_t* buffer, size_t count)
{
    return m_peer.Read(buffer, count, false);
}

void CServerSerial::Purge()
{
    m_peer.Purge();
}

size_t CServerSerial::Write(const uint8_t* bytes, size_t count)
{
    return m_peer.Send(bytes, count);
}

void CServerSerial::WaitForInput(int timeoutMs)
{
    if (IsOpen()) m_peer.WaitForInput(timeoutMs);
    else CMediumBase::WaitForInput(timeoutMs);
}
