#pragma once
// Byte lengths of the application instructions the engine accepts, by code.
// Codes come from the instruction definition's generated table; the few
// codes the definition does not carry are named once in the source.

#include <cstddef>
#include <cstdint>

namespace sim {

struct structInstructionLength {
    uint16_t code;
    uint8_t length;
    bool noEffect; // stepped over without any action
};

// The accepted codes (CALL excluded: its length depends on its parameters).
const structInstructionLength* g_fInstructionLengths(size_t& count);

// Length of a CALL at `ip` with `available` bytes from ip to the end of the
// program; 0 when the parameters do not fit or are malformed.
size_t g_fCallLength(const uint8_t* ip, size_t available);

} // namespace sim
