#include "sim/TickSource.h"

#include <chrono>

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
        m_thread.join();
    }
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
    std::lock_guard lock(m_mutex);
    if (!m_tick)
        return;
    for (unsigned i = 0; i < ms; ++i)
        m_tick();
}

} // namespace sim
