#pragma once
// One instruction of an instruction-set definition as the generated table
// (InstTableGen: "defs/InstructionTable.h") holds it.

#include <cstdint>
#include <string_view>

namespace inst {

// The most operands an instruction of a definition may have.
inline constexpr unsigned k_nMaxOperands = 16;

struct structInstructionEntry {
    std::string_view strName;    // definition name ("LD0")
    std::string_view strHandled; // name it is handled under ("LD=")
    uint16_t nCode;              // opcode
    uint16_t nInsType;           // encoding kind
    uint16_t nElemType;          // ladder element kind
    uint16_t nScope;             // where it may stand (65535: compiler only)
    uint8_t nOperandNum;
    uint16_t arrDataType[k_nMaxOperands]; // data_type of each operand
    // Bytes of its record as the compiler writes it, where that follows from
    // the encoding kind and the operands' data types; 0 where it varies (the
    // basic contacts and coils, CALL, string operands, an operand of 16 or
    // 32 bits).
    uint8_t nLength = 0;
};

} // namespace inst
