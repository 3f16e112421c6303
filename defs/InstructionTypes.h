#pragma once
// The records an IL command is parsed into: one command with its operands.
// The instruction-set reader fills the definition facts of both (codes,
// kinds, masks, data types); the compiler fills the rest from the line.

#include <cstdint>
#include <map>
#include <string>

// One operand of an IL command.
struct structOperand {
    std::string strElement;    // element letters ("X", "SM", "D"), "" for a constant
    std::string strSymbol;     // variable name shown for the operand
    std::string strText;       // the operand as written, later in its normal form
    unsigned nNumber = 0;      // element number
    unsigned nDataType = 0;    // data types the instruction takes here (data_type)
    unsigned nInputTypeZ = 257726; // classes allowed with an index register (input_type_Z)
    unsigned nClass = 0;       // class bit of the operand's class (type)
    unsigned nInputType = 0;   // classes the instruction accepts here (input_type)
    uint32_t nValue = 0;       // constant value, label, unit or edge number
    int nKn = 0;               // n of a Kn bit group
    int nIndex = -1;           // index register number, -1 when not indexed
    int nIoType = 0;           // 0 read, 1 written, 2 read and written, 3 set value (io_type)
    int nRwAttr = 2;           // 0 read only, 2 read and write (rwattr of the class)
    unsigned nValueType = 0;   // data types the operand itself carries
    uint32_t nCastInfo = 0;    // kind word: class code in bits 8..15, cast extra in bits 0..7
    int nBitD = 0;
    int nBitF = 0;
    int nBitH = 0;

    uint8_t CastByte() const { return static_cast<uint8_t>(nCastInfo & 0xFF); }
    uint8_t ClassCode() const { return static_cast<uint8_t>((nCastInfo >> 8) & 0xFF); }
    void SetCastByte(uint8_t value) { nCastInfo = (nCastInfo & ~0xFFu) | value; }
    void SetClassCode(unsigned code) { nCastInfo = (nCastInfo & ~0xFF00u) | ((code & 0xFFu) << 8); }
};

// One IL command. The operands are owned by whoever made the command.
struct structCommand {
    std::string strName;       // mnemonic as written; the handled name after decoding
    std::string strDefName;    // name of the instruction's definition ("LD0" for "LD=")
    unsigned nCode = 0;        // opcode
    unsigned nElemType = 0;    // ladder element kind (elem_type)
    unsigned nInsType = 0;     // encoding kind (ins_type)
    unsigned nOperandNum = 0;  // operands on the line; operand_num once parsed
    int nLine = 0;
    std::map<unsigned, structOperand*> mapOperand; // operands by position
    unsigned nScope = 0;       // where the instruction may stand (scope)
};

// The scope of the instructions only the compiler writes (SBR, INTR, SRET,
// IRET, FEND, END): no line of a program may hold one.
constexpr unsigned k_nCompilerOnlyScope = 0xFFFF;

// One phase of an element area (bit instructions address it with a one-byte class).
struct structElemPhaseDiv {
    unsigned nStart = 0;
    unsigned nEnd = 0;
    uint8_t byOffset = 0;

    bool operator==(const structElemPhaseDiv&) const = default;
};

// Kinds of entries GetInsByFuncType makes.
enum EnumInstructTreeType {
    INSTRUCT_TREE_NAMES = 0,
    INSTRUCT_TREE_DESCRIBED = 1,
    INSTRUCT_TREE_DESCRIBED_SFC = 2,
};
