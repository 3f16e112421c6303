#pragma once
// CUCodeDecoder: reads the UCode of a program image back into IL commands,
// one program unit at a time. It is the mirror of CUCodeStream's record
// writer: instruction facts (opcode, record kind, operand count and data
// types) come from the generated instruction table, the operand classes
// (cast and element letters) and the phases of the M and SM areas from the
// model's instruction definition.
//
// Words are read in the stream's byte order, so an image of either byte
// order decodes; a record's first word always holds the opcode byte in its
// high half. Anything that does not decode exactly (an unknown opcode or
// class, a CALL of a missing subroutine, data that ends inside a record or
// without the end word) fails the unit with a reason: the caller refuses
// the image rather than guessing at the rest.

#include "defs/InstructionTypes.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CPOUTable;
class CUCodeStream;
class IInstLexer;

class CUCodeDecoder {
public:
    enum EnumReadResult {
        READ_FAILED = -1,  // the unit did not decode; GetFailure says why
        READ_END = 0,      // the end word was read
        READ_UNIT_END = 1, // the unit ended with FEND, SRET or IRET; more may follow
    };

    // The class facts and phases are read once from `definition`.
    CUCodeDecoder(CUCodeStream& stream, IInstLexer* definition);
    ~CUCodeDecoder() = default;
    CUCodeDecoder(const CUCodeDecoder&) = delete;
    CUCodeDecoder& operator=(const CUCodeDecoder&) = delete;

    // The program-unit table that names the subroutines a CALL gives by number.
    void SetPOUTable(const CPOUTable* table) { m_pPOUTable = table; }

    // Appends the commands of the next program unit (its closing FEND, SRET
    // or IRET included; the end word is not appended). On READ_FAILED the
    // commands of the unit read so far stay in the list for the caller to free.
    int ReadCommands(std::list<structCommand*>& commands);
    const std::string& GetFailure() const { return m_strFailure; }

    // The IL line of a decoded command: the name, a blank, then a blank and
    // the text of each operand; ASC shows its characters as one word.
    static std::string FormatLine(const structCommand& command);
    static void FreeCommands(std::list<structCommand*>& commands);

private:
    struct structClass {
        bool bKnown = false;
        int nCast = 0;
        std::string strLetters;
    };

    bool Fail(const std::string& why);
    bool ReadBitCommand(uint16_t first, structCommand& command);
    bool ReadOperands(structCommand& command);
    bool ReadCall(structCommand& command);
    // The rest of an operand after its kind word.
    bool FormatOperand(structOperand& operand, unsigned classCode, unsigned low, unsigned dataType);
    const structClass& ClassOf(unsigned code);

    CUCodeStream& m_stream;
    IInstLexer* m_pDefinition = nullptr;
    const CPOUTable* m_pPOUTable = nullptr;
    std::vector<structElemPhaseDiv> m_lstPhaseM;
    std::vector<structElemPhaseDiv> m_lstPhaseSM;
    std::map<unsigned, structClass> m_mapClass;
    std::string m_strFailure;
};
