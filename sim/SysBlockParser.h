#pragma once
// Interprets the system block (flash block 2) into system registers, the
// STOP output mode and pattern, interrupt priorities and engine options.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class CExecUCode;

struct structCommEntry {
    uint16_t kind = 0;
    uint32_t offset = 0; // of the entry's data in the system block
    uint16_t length = 0;
};

class CSysBlockParser {
public:
    virtual ~CSysBlockParser() = default;

    void Attach(CExecUCode* engine);
    // Applies the system block; true when the walk ended cleanly.
    bool Parse();

    uint8_t output_mode = 0;
    std::array<uint8_t, 16> stop_pattern{};
    std::array<structCommEntry, 8> comm_table{};
    bool comm_loaded = false;
    std::vector<uint16_t> record11;
    std::vector<uint8_t> record12;
    uint8_t status = 0;

private:
    bool Walk(const uint8_t* block, size_t length, char layout);
    CExecUCode* m_pEngine = nullptr;
};

} // namespace sim
