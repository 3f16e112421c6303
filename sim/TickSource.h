#pragma once
// Time for the simulated PLC. A tick source calls its callback once per
// elapsed millisecond; the engine counts the calls and does the 1 ms work on
// its scan thread. A sleeper stands for the 1 ms pause of every pass.
// Production code uses the steady clock; tests drive both by hand, so a test
// runs a second of PLC time in far less of its own.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace sim {

class ITickSource {
public:
    virtual ~ITickSource() = default;
    // Begins calling `tick` once per millisecond (from any thread).
    virtual void Start(std::function<void()> tick) = 0;
    // Stops the calls; no call is made after Stop returns.
    virtual void Stop() = 0;
};

class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void SleepOneMs() = 0;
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

class CRealSleeper final : public ISleeper {
public:
    void SleepOneMs() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

// A sleeper that advances a manual tick source by one millisecond, so every
// pass lasts one simulated millisecond as it does on the real clock.
class CTickingSleeper final : public ISleeper {
public:
    explicit CTickingSleeper(CManualTickSource& source) : m_source(source) {}
    void SleepOneMs() override { m_source.Advance(1); }

private:
    CManualTickSource& m_source;
};

} // namespace sim
