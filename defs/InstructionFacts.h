#pragma once
// CInstructionFacts: what an instruction-set definition says about each
// instruction (kinds, opcode, scope, operand count and the rules of every
// operand), each operand class and the phase division of the element areas,
// read from the document once into plain tables. The compiler asks these
// facts for every line and operand; the instruction-set reader answers from
// here instead of walking the document again. A fact the definition leaves
// out is kept as absent, so a query still fails where the document fails it.

#include "DefNodes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace defs {

// One <operand> of an instruction.
struct structOperandFacts {
    structDefNumber inputType;  // input_type
    structDefNumber inputTypeZ; // input_type_Z
    structDefNumber dataType;   // data_type
    structDefNumber ioType;     // io_type
    structDefNumber valueMax;   // nValueMax
    structDefNumber valueMin;   // nValueMin
    structDefNumber id;         // the id attribute
};

// One child of the instruction section.
struct structInstructionFacts {
    std::string strName;        // the definition's own name ("LD0")
    std::string strHandled;     // the name it is handled under ("LD="), when given
    bool bHasHandled = false;
    structDefNumber insType;
    structDefNumber elemType;
    structDefNumber scope;
    structDefNumber code;
    structDefNumber operandNum;
    std::vector<structOperandFacts> vecOperands; // in definition order
};

// One row of the operand-class section.
struct structCastFacts {
    std::string strName;        // "K", "KNX", "DZ"
    std::string strLetters;     // the element letters (en), when given
    bool bHasLetters = false;
    structDefNumber dataType;
    structDefNumber code;
    structDefNumber type;
    structDefNumber rwAttr;
    structDefNumber cast;
};

// One entry of a phase division.
struct structPhaseFacts {
    structDefNumber start;
    structDefNumber end;
    structDefNumber offset;
};

class CInstructionFacts {
public:
    // Reads the sections of the document (the first instruction and class
    // sections, every phase division).
    explicit CInstructionFacts(CXmlDocument& document);
    CInstructionFacts(const CInstructionFacts&) = delete;
    CInstructionFacts& operator=(const CInstructionFacts&) = delete;

    // False when the document has no instruction section.
    bool HasInstructions() const { return m_bInstructions; }
    // Every child of the section in document order.
    const std::vector<structInstructionFacts>& Instructions() const { return m_vecInstructions; }
    // The first child of that exact name, or null.
    const structInstructionFacts* FindInstruction(std::string_view name) const;

    bool HasCasts() const { return m_bCasts; }
    const std::vector<structCastFacts>& Casts() const { return m_vecCasts; }
    const structCastFacts* FindCast(std::string_view name) const;

    // The entries named so, in document order over every phase division; null when none.
    const std::vector<structPhaseFacts>* FindPhases(std::string_view name) const;

private:
    using Index = std::unordered_map<std::string_view, size_t>;

    bool m_bInstructions = false;
    bool m_bCasts = false;
    std::vector<structInstructionFacts> m_vecInstructions;
    std::vector<structCastFacts> m_vecCasts;
    // Views into the names above, which never move once read.
    Index m_mapInstructions;
    Index m_mapCasts;
    std::unordered_map<std::string, std::vector<structPhaseFacts>, structNameHash, std::equal_to<>> m_mapPhases;
};

} // namespace defs
