#include "SlowLine.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>

namespace testpty {

namespace {

using Clock = std::chrono::steady_clock;

bool writeAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count) {
        ssize_t n = ::write(fd, bytes, count);
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CSlowLine::CSlowLine(int line) : m_line(line)
{
    int pair[2];
    if (line < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
    m_peer = pair[0];
    m_inner = pair[1];
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) return;
    m_thread = std::thread([this] { run(); });
}

CSlowLine::~CSlowLine()
{
    if (m_thread.joinable()) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (int fd : {m_wake, m_inner, m_peer})
        if (fd >= 0) ::close(fd);
}

void CSlowLine::QueueReplyDelays(const std::vector<int>& delays)
{
    std::lock_guard lock(m_mutex);
    m_queuedDelays.insert(m_queuedDelays.end(), delays.begin(), delays.end());
}

namespace {

// Bytes on their way in one direction, each with the time it arrives.
class CPacedBytes {
public:
    // Queues bytes that were written at `now`: the first arrives after
    // `delay`, and each starts one character time after the one before it.
    void Add(const uint8_t* bytes, size_t count, Clock::time_point now, std::chrono::microseconds perChar,
             std::chrono::milliseconds delay)
    {
        const auto first = now + delay;
        for (size_t i = 0; i < count; ++i) {
            m_lastDue = std::max(first, m_lastDue + perChar);
            m_pending.push_back({bytes[i], m_lastDue});
        }
    }
    // Milliseconds until the next byte is due; -1 when none waits.
    int MsToNext(Clock::time_point now) const
    {
        if (m_pending.empty()) return -1;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(m_pending.front().due - now);
        return static_cast<int>(std::max<long long>(0, left.count()));
    }
    // Everything due goes out in one write.
    void Deliver(int fd, Clock::time_point now)
    {
        uint8_t out[512];
        size_t due = 0;
        while (!m_pending.empty() && m_pending.front().due <= now && due < sizeof out) {
            out[due++] = m_pending.front().value;
            m_pending.pop_front();
        }
        if (due) writeAll(fd, out, due);
    }

private:
    struct Byte {
        uint8_t value;
        Clock::time_point due;
    };
    std::deque<Byte> m_pending;
    Clock::time_point m_lastDue = Clock::now(); // of the last byte queued
};

int earliest(int a, int b)
{
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

} // namespace

void CSlowLine::run()
{
    CPacedBytes toLibrary; // the peer's bytes not yet on the library's side
    CPacedBytes toPeer;    // the library's bytes not yet at the peer
    for (;;) {
        const auto before = Clock::now();
        const int timeout = earliest(toLibrary.MsToNext(before), toPeer.MsToNext(before));
        pollfd p[3] = {{m_line, POLLIN, 0}, {m_inner, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(p, 3, timeout) < 0) continue;
        if (p[2].revents) return;
        const int baud = m_nBaud;
        const auto perChar = baud > 0 ? std::chrono::microseconds(10'000'000 / baud) : std::chrono::microseconds(0);
        uint8_t chunk[512];
        if (p[0].revents & POLLIN) {
            ssize_t n = ::read(m_line, chunk, sizeof chunk);
            if (n > 0) toPeer.Add(chunk, static_cast<size_t>(n), Clock::now(), perChar, std::chrono::milliseconds(0));
        }
        if (p[1].revents & POLLIN) {
            ssize_t n = ::read(m_inner, chunk, sizeof chunk);
            int delay = m_nDelayMs;
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                if (!m_queuedDelays.empty()) {
                    delay = m_queuedDelays.front();
                    m_queuedDelays.pop_front();
                }
                toLibrary.Add(chunk, static_cast<size_t>(n), Clock::now(), perChar, std::chrono::milliseconds(delay));
            }
        }
        const auto now = Clock::now();
        toPeer.Deliver(m_inner, now);
        toLibrary.Deliver(m_line, now);
    }
}

} // namespace testpty
