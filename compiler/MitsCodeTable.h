#pragma once
// The instruction codes of foreign program files (".wpg") and what each
// becomes in this system's instruction list. One table holds every code: the
// instruction record's payload bytes (one to four) give the foreign
// instruction, its number of operand records and the rewriting that turns it
// into IL commands (an EU or ED command before or after it, a new name, an
// operand dropped or prefixed).
//
// Names that this system has no instruction for keep the foreign name behind
// "MITSU " so that they stay visible in the imported text; such a line passes
// the editors' verifier and is refused when the project is compiled.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Where an edge command goes around the rewritten command.
enum EnumMitsEdge : uint8_t {
    MITS_EDGE_NONE = 0,
    MITS_EU_BEFORE, // EU, then the command (pulse outputs, pulse-executed instructions)
    MITS_ED_BEFORE,
    MITS_EU_AFTER, // the command, then EU (rising-edge contacts)
    MITS_ED_AFTER,
};

// What happens to the operands of the rewritten command.
enum EnumMitsOperandRule : uint8_t {
    MITS_OPERANDS_KEPT = 0,
    MITS_DROP_SECOND,  // the second operand is removed, one operand is left
    MITS_SBR_PREFIX,   // "SBR_" before the first operand (a call of a subroutine label)
};

struct structMitsInstruction {
    std::string strName;      // the decoded mnemonic
    unsigned nOperands = 0;   // operand records that follow the instruction record
    EnumMitsEdge nEdge = MITS_EDGE_NONE;
    EnumMitsOperandRule nOperandRule = MITS_OPERANDS_KEPT;
    std::string strResult;    // the name the command is appended under; empty: strName
    bool bPulseForm = false;  // the pulse-executed form of a three-byte code
};

// The instruction of a record's payload (count 0 to 4 bytes); null when the
// table holds none (the caller then writes an unknown-code marker).
const structMitsInstruction* g_fFindMitsInstruction(const uint8_t* payload, size_t count);

// Every entry, keyed by payload size (bits 40..47), a flag for an entry that
// stands for every value of its second byte (bit 32) and the payload bytes
// (b1 in bits 24..31, b2, b3, b4 below it); for the table's own checks.
const std::map<uint64_t, structMitsInstruction>& g_fMitsInstructionTable();
