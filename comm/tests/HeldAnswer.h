#pragma once
// An answer the fake PLC keeps back until the test lets it go: a PLC that
// freezes in the middle of a command and thaws when the test says so. The
// peer's thread passes through Pass(); the test holds, waits until the PLC
// is keeping an answer back, and releases. Waits are bounded safety limits.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fakeplc {

class CHeldAnswer {
public:
    CHeldAnswer() = default;
    CHeldAnswer(const CHeldAnswer&) = delete;
    CHeldAnswer& operator=(const CHeldAnswer&) = delete;

    // From now on every answer waits in Pass until Release.
    void Hold()
    {
        std::lock_guard lock(m_mutex);
        m_bHeld = true;
    }
    // Lets the waiting answers go; the later ones pass.
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bHeld = false;
        }
        m_changed.notify_all();
    }
    // The peer's side: returns at once unless held, else once released.
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        if (!m_bHeld) return;
        ++m_nKept;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_bHeld; });
    }
    // Waits until `count` answers in all have been kept back; false when the time ran out.
    bool WaitUntilKept(int count = 1, int timeoutMs = 10000)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_nKept >= count; });
    }
    int Kept() const
    {
        std::lock_guard lock(m_mutex);
        return m_nKept;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    int m_nKept = 0;
};

} // namespace fakeplc
