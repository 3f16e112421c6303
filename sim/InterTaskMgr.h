#pragma once
// The work between two instructions (user-interrupt queues) and between two
// scans (10 ms timers, diagnostic code, clock bits, simulated clock).

#include <cstdint>

namespace sim {

class CExecUCode;

class CInterTaskMgr {
public:
    explicit CInterTaskMgr(CExecUCode& engine) : m_engine(engine) {}
    virtual ~CInterTaskMgr() = default;

    void RunUserIntr();
    void RunUserIntr2();
    void UpdateTimers();
    void ResetOverflow();
    void DiagCode();
    void ClockBits();
    bool Elapsed(uint32_t mark, uint32_t ms) const;

private:
    CExecUCode& m_engine;
};

} // namespace sim
