/*
 * Gathers what a TCP peer sends into a fixed buffer and hands it out on request, while a watcher
 * thread waits for the peer to leave. Attach takes over a socket and starts the watcher,
 * BytesWaiting moves arrived bytes into the buffer, and Read only empties that buffer, so
 * BytesWaiting has to run first. One mutex guards the descriptors, the buffer and the connected
 * flag, and whoever clears that flag first, Close or one of the two places that see the end,
 * decides whether the callback runs. The tcp helpers create the non-blocking sockets and report
 * failure through an invalid handle.
 */
#include "SocketStream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

CSocketStream::~CSocketStream()
{
    Close();
}

void CSocketStream::Attach(CFdHandle socket, std::function<void()> onPeerClosed)
{
    // Ends an earlier watcher first: assigning to a std::thread that is still joinable terminates
    // the program.
    Close();
    int flags = ::fcntl(socket.Get(), F_GETFL);
    ::fcntl(socket.Get(), F_SETFL, flags | O_NONBLOCK);
    // Switches off Nagle's algorithm, so a short request leaves at once instead of waiting for
    // earlier data to be acknowledged.
    int one = 1;
    ::setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
        std::lock_guard lock(m_mutex);
        m_socket = std::move(socket);
        m_wake.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        m_onPeerClosed = std::move(onPeerClosed);
        m_nFill = 0;
        m_bConnected = true;
    }
    // Started last, because watch copies the descriptors when it begins.
    m_watcher = std::thread([this] { watch(); });
}

// Must not run on the watcher thread, for instance from onPeerClosed, since a thread cannot join
// itself. Calling it again, or before Attach, does no harm.
void CSocketStream::Close()
{
    {
        std::lock_guard lock(m_mutex);
        // Cleared before the wake-up, so markGone returns false from here on and a deliberate
        // close is not reported.
        m_bConnected = false;
        if (m_wake) {
            uint64_t one = 1;
            // The eventfd stays readable until it is read, so the watcher sees the wake-up even if
            // it has not yet reached poll.
            [[maybe_unused]] auto n = ::write(m_wake.Get(), &one, sizeof one);
        }
    }
    // Joined without the mutex, which the watcher may need in markGone, and before the descriptors
    // are reset, because the watcher polls its own copies of them.
    if (m_watcher.joinable()) m_watcher.join();
    std::lock_guard lock(m_mutex);
    m_socket.Reset();
    m_wake.Reset();
    m_nFill = 0;
    m_onPeerClosed = nullptr;
}

bool CSocketStream::IsConnected() const
{
    std::lock_guard lock(m_mutex);
    return m_bConnected;
}

bool CSocketStream::markGone()
{
    std::lock_guard lock(m_mutex);
    if (!m_bConnected) return false;
    m_bConnected = false;
    return true;
}

void CSocketStream::watch()
{
    int fd, wake;
    {
        std::lock_guard lock(m_mutex);
        fd = m_socket.Get();
        wake = m_wake.Get();
    }
    for (;;) {
        // POLLIN is not requested for the socket, so arriving data does not wake this thread and
        // is left to the reading side.
        pollfd p[2] = {{fd, POLLRDHUP, 0}, {wake, POLLIN, 0}};
        int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (p[1].revents) return; // Close
        if (p[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) {
            if (markGone()) {
                std::function<void()> report;
                {
                    std::lock_guard lock(m_mutex);
                    // The callback is copied under the lock and run outside it, so it can call
                    // methods such as IsConnected without blocking on the mutex.
                    report = m_onPeerClosed;
                }
                if (report) report();
            }
            return;
        }
    }
}

// The caller holds m_mutex. An end is only passed back through gone, since markGone locks the
// mutex itself.
void CSocketStream::receiveLocked(bool& gone)
{
    // Stops at a full buffer and leaves the rest in the kernel. This also avoids a recv of zero
    // length, whose result of 0 would look like the peer's close.
    while (m_bConnected && m_nFill < kBufferSize) {
        ssize_t got = ::recv(m_socket.Get(), m_buffer + m_nFill, kBufferSize - m_nFill, MSG_DONTWAIT);
        if (got > 0) {
            m_nFill += static_cast<size_t>(got);
            continue;
        }
        // A result of 0 is the peer's orderly close. EAGAIN and EWOULDBLOCK mean nothing more has
        // arrived, and EINTR leaves the rest for the next call.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) gone = true;
        break;
    }
}

size_t CSocketStream::BytesWaiting()
{
    bool gone = false;
    size_t fill;
    {
        std::lock_guard lock(m_mutex);
        if (!m_bConnected) return 0;
        receiveLocked(gone);
        fill = m_nFill;
    }
    // When the watcher has already marked the end, markGone returns false and the callback is not
    // run a second time.
    if (gone && markGone()) {
        std::function<void()> report;
        {
            std::lock_guard lock(m_mutex);
            report = m_onPeerClosed;
        }
        if (report) report();
        return 0;
    }
    return fill;
}

size_t CSocketStream::Read(uint8_t* buffer, size_t count, bool exactOnly)
{
    std::lock_guard lock(m_mutex);
    if (!buffer || count == 0 || m_nFill == 0) return 0;
    // With 10 bytes buffered, an exact request for 12 takes nothing and leaves all 10 in place,
    // while a plain request for 12 returns 10.
    if (exactOnly && count > m_nFill) return 0;
    size_t n = count < m_nFill ? count : m_nFill;
    std::memcpy(buffer, m_buffer, n);
    // Moves the remainder to the front, as receiveLocked appends at m_nFill. The ranges may
    // overlap, hence memmove.
    std::memmove(m_buffer, m_buffer + n, m_nFill - n);
    m_nFill -= n;
    return n;
}

void CSocketStream::Purge()
{
    bool gone = false;
    std::lock_guard lock(m_mutex);
    if (!m_bConnected) return;
    // A full buffer may mean more is waiting. With 1200 bytes pending the rounds take 512, 512 and
    // 176, and the last, being short, ends the loop.
    do {
        m_nFill = 0;
        receiveLocked(gone);
    } while (m_nFill == kBufferSize && !gone);
    m_nFill = 0;
    // An end seen here is reported by the next BytesWaiting or the watcher.
}

// The deadline covers the whole call, not each piece. A result of 0 does not mean that nothing
// left: part of the bytes may already have been sent. The mutex is held throughout, so Close
// cannot release the descriptor midway.
size_t CSocketStream::Send(const uint8_t* bytes, size_t count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (!m_bConnected || !bytes) return 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < count) {
        ssize_t put = ::send(m_socket.Get(), bytes + done, count - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return 0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd p{m_socket.Get(), POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return done;
}

void CSocketStream::WaitForInput(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (!m_bConnected) return;
    // Polling here would return at once while unread data sits in the socket, and a waiting caller
    // would spin.
    if (m_nFill == kBufferSize) {
        // No room to take more: let the time pass.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    // The socket is closed only by Close, which the exchange never overlaps;
    // the watcher merely marks the end, so the descriptor stays valid.
    int fd = m_socket.Get();
    lock.unlock();
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    ::poll(&p, 1, timeoutMs);
}

namespace tcp {

namespace {
bool makeAddress(const std::string& address, uint16_t port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    // inet_pton accepts numeric dotted addresses only, so a host name fails here.
    return ::inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}
} // namespace

CFdHandle Connect(const std::string& address, uint16_t port, int timeoutMs)
{
    sockaddr_in to{};
    if (!makeAddress(address, port, to)) {
        errno = EINVAL;
        return {};
    }
    CFdHandle s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s) return {};
    // On a non-blocking socket, connect normally returns EINPROGRESS. The socket becomes writable
    // when the attempt ends, whether it succeeded or not.
    if (::connect(s.Get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (errno != EINPROGRESS) return {};
        pollfd p{s.Get(), POLLOUT, 0};
        int n;
        do {
            n = ::poll(&p, 1, timeoutMs);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            // poll leaves errno alone when it times out, so the reason is set by hand.
            errno = n == 0 ? ETIMEDOUT : errno;
            return {};
        }
        int error = 0;
        socklen_t len = sizeof error;
        // Writability does not prove success; SO_ERROR holds the outcome of the attempt.
        if (::getsockopt(s.Get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            errno = error ? error : errno;
            return {};
        }
    }
    return s;
}

CFdHandle Listen(const std::string& address, uint16_t port, int backlog)
{
    sockaddr_in at{};
    if (!makeAddress(address, port, at)) {
        errno = EINVAL;
        return {};
    }
    CFdHandle s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s) return {};
    // Has to be set before bind. It lets a restarted listener take its port again while old
    // connections are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(s.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(s.Get(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return {};
    if (::listen(s.Get(), backlog) != 0) return {};
    return s;
}

// Finds the port the system chose after Listen with port 0. The result is 0 on failure.
uint16_t LocalPort(int socket)
{
    sockaddr_in at{};
    socklen_t len = sizeof at;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&at), &len) != 0) return 0;
    return ntohs(at.sin_port);
}

} // namespace tcp
