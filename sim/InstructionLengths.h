#pragma once
// Byte lengths of the application instructions the engine accepts, by code.
// Codes come from the instruction definition's generated table; the few
// codes the definition does not carry are named once in the source.

#include <cstddef>
#include <cstdint>

namespace sim {

// Codes the engine executes that the instruction definition does not name
// (instructions of other models, kept so their programs still load and run).
inline constexpr uint16_t k_codeLCNV = 0xF150;
inline constexpr uint16_t k_codeCMP = 0xF151;
inline constexpr uint16_t k_codeLCMP = 0xF152;
inline constexpr uint16_t k_codeRCMP = 0xF153;
inline constexpr uint16_t k_codeABSD = 0xF155;
inline constexpr uint16_t k_codeDABSD = 0xF156;
// A positioning instruction of another model, accepted and passed over.
inline constexpr uint16_t k_codePR = 0xF137;

struct structInstructionLength {
    uint16_t code;
    uint8_t length;
    bool noEffect; // stepped over without any action
};

// The accepted codes (CALL excluded: its length depends on its parameters).
const structInstructionLength* g_fInstructionLengths(size_t& count);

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
