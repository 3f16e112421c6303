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

void CSlowLine::run()
{
    struct Byte {
        uint8_t value;
        Clock::time_point due;
    };
    std::deque<Byte> pending; // the peer's bytes not yet on the library's side
    Clock::time_point lastDue = Clock::now(); // of the last byte queued
    for (;;) {
        int timeout = -1;
        if (!pending.empty()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(pending.front().due - Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        pollfd p[3] = {{m_line, POLLIN, 0}, {m_inner, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(p, 3, timeout) < 0) continue;
        if (p[2].revents) return;
        uint8_t chunk[512];
        if (p[0].revents & POLLIN) {
            ssize_t n = ::read(m_line, chunk, sizeof chunk);
            if (n > 0) writeAll(m_inner, chunk, static_cast<size_t>(n));
        }
        if (p[1].revents & POLLIN) {
            ssize_t n = ::read(m_inner, chunk, sizeof chunk);
            const auto now = Clock::now();
            const int baud = m_nBaud;
            const auto perChar = baud > 0 ? std::chrono::microseconds(10'000'000 / baud) : std::chrono::microseconds(0);
            int delay = m_nDelayMs;
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                if (!m_queuedDelays.empty()) {
                    delay = m_queuedDelays.front();
                    m_queuedDelays.pop_front();
                }
            }
            const auto first = now + std::chrono::milliseconds(delay);
            for (ssize_t i = 0; i < n; ++i) {
                // A character starts one character time after the one before it.
                lastDue = std::max(first, lastDue + perChar);
                pending.push_back({chunk[i], lastDue});
            }
        }
        // Everything due goes out in one write.
        const auto now = Clock::now();
        size_t due = 0;
        uint8_t out[512];
        while (!pending.empty() && pending.front().due <= now && due < sizeof out) {
            out[due++] = pending.front().value;
            pending.pop_front();
        }
        if (due) writeAll(m_line, out, due);
    }
}

} // namespace testpty
