#pragma once
// The result holder of one command: written by the command on the worker
// thread, read by the caller that waited for it.

#include <atomic>
#include <cstdint>

class CExecuteResult {
public:
    void SetResult(int32_t result) { m_nResult.store(result, std::memory_order_release); }
    int32_t GetResult() const { return m_nResult.load(std::memory_order_acquire); }
    void Reset() { SetResult(0); }

private:
    std::atomic<int32_t> m_nResult{0};
};
