/*
 * Serves register requests from a sparse map that a test can also fill or inspect directly. A
 * request is logged before the refusal check, so refused ones appear in the log too. Pauses are
 * added up instead of waited for, which keeps the tests fast.
 */
#pragma once
// A module's register bank behind the register calls, for the transfer
// tests: it keeps every word written, answers reads from what it holds,
// logs each request and can refuse a chosen register.

#include "online/GPRSRegisters.h"

#include <map>
#include <optional>
#include <vector>

struct structRegisterRequest {
    bool bWrite = false;
    uint16_t nFirst = 0;
    uint16_t nCount = 0;
    // Compares direction, first register and count; the words written are not part of a request.
    bool operator==(const structRegisterRequest&) const = default;
};

class CFakeRegisterBank : public IGPRSRegisters {
public:
    int ReadWords(uint16_t first, uint16_t count, std::vector<uint16_t>& words) override
    {
        requests.push_back({false, first, count});
        // A request is refused if its range covers failAt: first 100 with count 6 covers 105 but
        // not 106. The caller's words stay as they were.
        if (failAt && *failAt >= first && *failAt < first + count) return 0;
        words.clear();
        for (uint16_t i = 0; i < count; ++i) words.push_back(Get(static_cast<uint16_t>(first + i)));
        return 1;
    }
    int WriteWords(uint16_t first, const std::vector<uint16_t>& words) override
    {
        requests.push_back({true, first, static_cast<uint16_t>(words.size())});
        // Refuses the whole block, so registers ahead of failAt are not stored either.
        if (failAt && *failAt >= first && *failAt < first + words.size()) return 0;
        for (size_t i = 0; i < words.size(); ++i) regs[static_cast<uint16_t>(first + i)] = words[i];
        return 1;
    }
    void Pause(int milliseconds) override { pausedMs += milliseconds; }

    // A register never written reads as 0. Calls from a test are neither logged nor subject to
    // failAt.
    uint16_t Get(uint16_t reg) const
    {
        auto it = regs.find(reg);
        return it == regs.end() ? 0 : it->second;
    }
    std::vector<uint16_t> Words(uint16_t first, uint16_t count) const
    {
        std::vector<uint16_t> out;
        for (uint16_t i = 0; i < count; ++i) out.push_back(Get(static_cast<uint16_t>(first + i)));
        return out;
    }
    // Counts refused writes as well, since they are in the log.
    size_t Writes() const
    {
        size_t n = 0;
        for (const auto& r : requests) n += r.bWrite;
        return n;
    }

    std::map<uint16_t, uint16_t> regs;
    std::vector<structRegisterRequest> requests;
    std::optional<uint16_t> failAt;
    int pausedMs = 0;
};
