#pragma once
// Interprets the system block (flash block 2) into system registers, the
// STOP output mode and pattern, interrupt priorities and engine options.
// Every walk leaves a report of what it applied and what it did not, which
// the engine hands to its host.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class CExecUCode;

struct structCommEntry {
    uint16_t kind = 0;
    uint32_t offset = 0; // of the entry's data in the system block
    uint16_t length = 0;
};

// What one walk over the system block did. A record is stepped over, not
// applied, when the layout of the simulated model has no use for it or
// holds more than the engine reads; its size still carries the walk on to
// the records after it. The walk stops only where the size of the next
// record cannot be told: a type of no known size, or a record that runs
// past the end of the block; the bytes from there on are not read.
struct structSysBlockReport {
    enum EnumSkip : uint8_t {
        SKIP_NOT_USED,  // the simulated model's layout does not use the record
        SKIP_TOO_LONG,  // the record holds more words than the engine reads
    };
    struct structRecord {
        uint16_t wType = 0;
        uint32_t nOffset = 0; // of its type word in the block
    };
    struct structSkipped {
        uint16_t wType = 0;
        uint32_t nOffset = 0;
        EnumSkip eWhy = SKIP_NOT_USED;
    };
    enum EnumStop : uint8_t {
        STOP_NONE,
        STOP_UNKNOWN_SIZE, // a record type of no known size
        STOP_PAST_END,     // a record that runs past the end of the block
    };
    char cLayout = 'A';
    std::vector<structRecord> applied;
    std::vector<structSkipped> skipped;
    EnumStop eStop = STOP_NONE;
    uint16_t wStopType = 0;   // the type word where the walk stopped (0 when not even that was there)
    uint32_t nStopOffset = 0; // where the walk stopped
    uint32_t nUnread = 0;     // bytes from there to the end of the records

    // Every record of the block was applied.
    bool Complete() const { return skipped.empty() && eStop == STOP_NONE; }
    // What was applied and what was not, in one line; "" when complete.
    std::string Text() const;
};

class CSysBlockParser {
public:
    virtual ~CSysBlockParser() = default;

    void Attach(CExecUCode* engine);
    // Applies the system block and hands the walk's report to the host;
    // true when every record of it was applied.
    bool Parse();
    // The report of the last walk.
    const structSysBlockReport& Report() const { return m_report; }

    uint8_t output_mode = 0;
    std::array<uint8_t, 16> stop_pattern{};
    std::array<structCommEntry, 8> comm_table{};
    bool comm_loaded = false;
    std::vector<uint16_t> record11;
    std::vector<uint8_t> record12;
    uint8_t status = 0;

private:
    bool Walk(const uint8_t* block, size_t length, char layout);
    void Apply(const uint8_t* block, size_t pos, size_t end, uint16_t type, char layout);
    CExecUCode* m_pEngine = nullptr;
    structSysBlockReport m_report;
};

} // namespace sim
