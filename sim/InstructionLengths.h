#pragma once
// Byte lengths of the application instructions the engine accepts, by code:
// those of the instruction definition at the lengths its generated table
// gives them (from their operands' data types), and the codes of other
// models' instructions (defs/OtherModelCodes.h) at lengths kept here.

#include "defs/InstructionEntry.h"
#include "defs/OtherModelCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

struct structInstructionLength {
    uint16_t code;
    uint8_t length;
    bool noEffect; // stepped over without any action
};

// The accepted codes (CALL excluded: its length depends on its parameters).
const structInstructionLength* g_fInstructionLengths(size_t& count);

// The accepted codes for an instruction definition's table: each instruction
// with an application code (from 0xF000) and a fixed length but the end mark
// and the instructions the engine refuses, then the other models' codes the
// definition does not name.
std::vector<structInstructionLength> g_fInstructionLengthsOf(std::span<const inst::structInstructionEntry> definition);

// Whether the engine accepts an application instruction of that code (CALL
// included); a program with any other code is refused whole.
bool g_fEngineAcceptsCode(uint16_t code);

// A CALL: code, subroutine number (byte 3), the counts of input (+4),
// output (+6) and in-out (+8) parameters, then the parameters from +10,
// inputs first, then in-outs, then outputs.
inline constexpr size_t k_nCallHead = 10;

// Length of one CALL parameter at `param` with `available` bytes; 0 when it
// does not fit.
size_t g_fCallParamLength(const uint8_t* param, size_t available);

// Length of a CALL at `ip` with `available` bytes from ip to the end of the
// program; 0 when the parameters do not fit or are malformed.
size_t g_fCallLength(const uint8_t* ip, size_t available);

} // namespace sim
