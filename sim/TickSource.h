#pragma once
// Time for the simulated PLC. A tick source calls its callback once per
// elapsed millisecond; the engine counts the calls and does the 1 ms work on
// its scan thread. A sleeper stands for the pause of every pass, which
// lasts to the next tick.
// Production code uses the steady clock; tests drive both by hand, so a test
// runs a second of PLC time in far less of its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include <poll.h>

namespace sim {

class ITickSource {
public:
    virtual ~ITickSource() = default;
    // Begins calling `tick` once per millisecond (from any thread).
    virtual void Start(std::function<void()> tick) = 0;
    // Stops the calls; no call is made after Stop returns.
    virtual void Stop() = 0;
};

// The pause at the end of a pass: it lasts until the tick source has
// ticked, and the engine answers the programming tool meanwhile whenever
// one of the transport's descriptors becomes readable.
class ISleeper {
public:
    virtual ~ISleeper() = default;
    // True once `ticks` differs from `seen` (a tick came); false as soon as
    // one of `fds` is readable first.
    virtual bool WaitForTick(std::span<pollfd> fds, const std::atomic<uint32_t>& ticks, uint32_t seen) = 0;
    // Called after every tick, on the tick source's thread.
    virtual void Wake() {}
};

// A thread that sleeps to the next steady-clock millisecond and calls the
// callback once for each millisecond that has elapsed (it catches up, it
// does not drift).
class CSteadyTickSource final : public ITickSource {
public:
    ~CSteadyTickSource() override { Stop(); }
    void Start(std::function<void()> tick) override;
    void Stop() override;

private:
    std::jthread m_thread;
};

// Ticks only when the test says so; Advance runs the callbacks on the
// caller's thread.
class CManualTickSource final : public ITickSource {
public:
    void Start(std::function<void()> tick) override;
    void Stop() override;
    void Advance(unsigned ms);

private:
    std::mutex m_mutex;
    std::function<void()> m_tick;
};

// Waits on the transport's descriptors and on an event the tick sets.
class CRealSleeper final : public ISleeper {
public:
    CRealSleeper();
    ~CRealSleeper() override;
    CRealSleeper(const CRealSleeper&) = delete;
    CRealSleeper& operator=(const CRealSleeper&) = delete;
    bool WaitForTick(std::span<pollfd> fds, const std::atomic<uint32_t>& ticks, uint32_t seen) override;
    void Wake() override;

private:
    int m_wake = -1; // an eventfd
};

// A sleeper that advances a manual tick source by one millisecond, so every
// pass lasts one simulated millisecond as it does on the real clock; or by
// several, for a PLC whose scan takes longer than the tick.
class CTickingSleeper final : public ISleeper {
public:
    explicit CTickingSleeper(CManualTickSource& source) : m_source(source) {}
    bool WaitForTick(std::span<pollfd>, const std::atomic<uint32_t>&, uint32_t) override
    {
        m_source.Advance(m_nMsPerPass);
        return true;
    }
    void SetMsPerPass(unsigned ms) { m_nMsPerPass = ms; }

private:
    CManualTickSource& m_source;
    unsigned m_nMsPerPass = 1;
};

} // namespace sim
