#pragma once
// IInstLexer: the instruction-set definition of a PLC model (root
// INSTRUCTION_DESC: instructions, operand classes, phase division of the
// element areas, instruction groups). Made by ILexerCreater together with the
// hardware reader; the holder ends it with ReleaseLexer, never with delete.
//
// Every int result is 1 for success and 0 for failure; a query that finds
// nothing leaves its outputs as they were unless its description says
// otherwise. Mnemonics and class names are looked up in upper case; the
// comparison instructions are defined under digit names (0 "=", 1 "<",
// 2 ">": "LD0" is "LD=", "LD12" is "LD<>"). Texts are UTF-8.

#include "InstructionTypes.h"

#include <string>
#include <vector>

class IInstLexer {
public:
    IInstLexer() = default;
    IInstLexer(const IInstLexer&) = default;
    IInstLexer& operator=(const IInstLexer&) = default;

    // Every IL mnemonic in definition order ("LD=", "LD<>", "CRC16"); the list is replaced.
    virtual int GetAllILOperand(std::vector<std::string>& mnemonics) = 0;
    // data_type of each operand of the instruction.
    virtual int GetParsTyByIns(const char* mnemonic, std::vector<unsigned>& dataTypes) = 0;
    // The cast kind and element letters of the operand class with that code.
    virtual int GetCastByCode(int code, int& cast, std::string& elementLetters) = 0;
    // Decodes command->nCode back to its instruction (name, kind, operand count, scope);
    // a one-byte bit opcode leaves its element class in nCode.
    virtual int GetInstructionDesc(structCommand* command) = 0;
    // 1 when the instruction takes exactly count operands.
    virtual int CheckArguNum(const char* mnemonic, unsigned count) = 0;
    // 1 when the instruction exists and a user may write it.
    virtual int IsInstructionValid(const char* mnemonic) = 0;
    // Fills the operand's class facts from the class row (className "K", "KNX", "DZ").
    virtual int GetCastType(const char* className, structOperand* operand) = 0;
    // input_type and input_type_Z of every node at path (an instruction's operand nodes).
    virtual int GetParamsByIns(const char* path, std::vector<unsigned>& inputTypes,
                               std::vector<unsigned>& inputTypesZ) = 0;
    // oper_desc of every node at path ("" where there is none).
    virtual int GetOperandDesc(const char* path, std::vector<std::string>& descriptions) = 0;
    // Members of the group of that type at path (every group with type 0), bare or with
    // their descriptions in brackets (kind 1 and 2).
    virtual int GetInsByFuncType(const char* path, unsigned type, std::vector<std::string>& entries,
                                 EnumInstructTreeType kind) = 0;
    // Type and caption of every group at path, appended side by side.
    virtual int GetAllFuncType(const char* path, std::vector<std::string>& types,
                               std::vector<std::string>& captions) = 0;
    // Caption of the comparison group (type 1) at path.
    virtual int GetCompareCaption(const char* path, unsigned type, std::string& caption) = 0;
    // Fills code, kinds, scope and the first nOperandNum operands' masks and types from
    // the definition named command->strDefName; nOperandNum becomes operand_num.
    virtual int ParseCommand(structCommand* command) = 0;
    // elem_type of the instruction.
    virtual int GetInsElemType(const std::string& mnemonic, int& elemType) = 0;
    // Value bounds and data type of the operand with that id.
    virtual int GetOperandRange(const char* mnemonic, unsigned operandId, unsigned& valueMax,
                                unsigned& valueMin, unsigned& dataType) = 0;
    // The phases of an element area ("M"); the list is replaced.
    virtual int GetPhaseOffset(const std::string& element, std::vector<structElemPhaseDiv>& phases) = 0;
    // One-line description of an instruction in the instruction tree (case ignored).
    virtual int GetInsDescByName(const char* mnemonic, std::string& description) = 0;
    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;
    // Data types an operand of that class carries (62 for "D", 1 for "X", 0 unknown).
    virtual unsigned GetElemType(const char* className) = 0;

protected:
    ~IInstLexer() = default;
};
