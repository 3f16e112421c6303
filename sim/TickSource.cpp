/*
 * Supplies the millisecond ticks and the pause that waits for them. The steady source calls the
 * tick from its own thread, and the manual one from whoever calls Advance. CRealSleeper polls the
 * caller's descriptors together with an eventfd that Wake signals, but the tick counter alone
 * decides whether a tick has come.
 */
#include "sim/TickSource.h"

#include <chrono>
#include <algorithm>
#include <iterator>

#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

void CSteadyTickSource::Start(std::function<void()> tick)
{
    Stop();
    m_thread = std::jthread([tick = std::move(tick)](std::stop_token stop) {
        using clock = std::chrono::steady_clock;
        auto next = clock::now() + std::chrono::milliseconds(1);
        while (!stop.stop_requested()) {
            std::this_thread::sleep_until(next);
            // Catch up on every millisecond that passed while we slept late.
            const auto now = clock::now();
            // The deadline moves in fixed steps, so lateness does not add up: waking 3.2 ms late
            // makes four calls.
            while (next <= now && !stop.stop_requested()) {
                tick();
                next += std::chrono::milliseconds(1);
            }
        }
    });
}

void CSteadyTickSource::Stop()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        // Joining waits for a tick in progress, so the callback must not call Stop.
        m_thread.join();
    }
}

CRealSleeper::CRealSleeper() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CRealSleeper::~CRealSleeper()
{
    if (m_wake >= 0)
        close(m_wake);
}

void CRealSleeper::Wake()
{
    if (m_wake < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof one);
}

bool CRealSleeper::WaitForTick(std::span<pollfd> fds, const std::atomic<uint32_t>& ticks, uint32_t seen)
{
    // The transport's descriptors and the tick's event; without the event
    // the wait is one millisecond at a time.
    pollfd all[8];
    // One slot is kept for the event, which leaves room for seven descriptors.
    const size_t n = std::min<size_t>(fds.size(), std::size(all) - 1);
    for (size_t i = 0; i < n; ++i) {
        all[i] = fds[i];
        all[i].revents = 0;
    }
    all[n] = pollfd{m_wake, POLLIN, 0};
    const nfds_t count = static_cast<nfds_t>(m_wake >= 0 ? n + 1 : n);
    while (ticks.load(std::memory_order_acquire) == seen) {
        // The timeout makes the loop look at the counter again even if no event arrives.
        const int ready = poll(all, count, m_wake >= 0 ? 5 : 1);
        if (ready <= 0)
            continue;
        if (m_wake >= 0 && all[n].revents) {
            uint64_t value = 0;
            // Reading resets the event's count; otherwise the next poll would return at once.
            [[maybe_unused]] const ssize_t got = read(m_wake, &value, sizeof value);
        }
        for (size_t i = 0; i < n; ++i)
            if (all[i].revents)
                return false;
    }
    return true;
}

void CManualTickSource::Start(std::function<void()> tick)
{
    std::lock_guard lock(m_mutex);
    m_tick = std::move(tick);
}

void CManualTickSource::Stop()
{
    std::lock_guard lock(m_mutex);
    m_tick = nullptr;
}

void CManualTickSource::Advance(unsigned ms)
{
    // The mutex is held during the callbacks, so a tick must not call back into this object.
    std::lock_guard lock(m_mutex);
    if (!m_tick)
        return;
    for (unsigned i = 0; i < ms; ++i)
        m_tick();
}

} // namespace sim
