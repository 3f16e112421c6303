#pragma once
// CXInstLexer: the reader of a model's instruction-set definition. The facts
// the compiler asks for every line (instructions, operand classes, phase
// divisions) are read from the document once into plain tables on the first
// such query; the instruction-tree queries select from the document.

#include "InstLexer.h"
#include "InstructionFacts.h"
#include "LexerEx.h"

#include <memory>

class CXInstLexer : public IInstLexer, public CLexerEx {
public:
    CXInstLexer() = default;

    int GetAllILOperand(std::vector<std::string>& mnemonics) override;
    int GetParsTyByIns(const char* mnemonic, std::vector<unsigned>& dataTypes) override;
    int GetCastByCode(int code, int& cast, std::string& elementLetters) override;
    int GetInstructionDesc(structCommand* command) override;
    int CheckArguNum(const char* mnemonic, unsigned count) override;
    int IsInstructionValid(const char* mnemonic) override;
    int GetCastType(const char* className, structOperand* operand) override;
    int GetParamsByIns(const char* path, std::vector<unsigned>& inputTypes,
                       std::vector<unsigned>& inputTypesZ) override;
    int GetOperandDesc(const char* path, std::vector<std::string>& descriptions) override;
    int GetInsByFuncType(const char* path, unsigned type, std::vector<std::string>& entries,
                         EnumInstructTreeType kind) override;
    int GetAllFuncType(const char* path, std::vector<std::string>& types,
                       std::vector<std::string>& captions) override;
    int GetCompareCaption(const char* path, unsigned type, std::string& caption) override;
    int ParseCommand(structCommand* command) override;
    int GetInsElemType(const std::string& mnemonic, int& elemType) override;
    int GetOperandRange(const char* mnemonic, unsigned operandId, unsigned& valueMax, unsigned& valueMin,
                        unsigned& dataType) override;
    int GetPhaseOffset(const std::string& element, std::vector<structElemPhaseDiv>& phases) override;
    int GetInsDescByName(const char* mnemonic, std::string& description) override;
    void ReleaseLexer() override;
    unsigned GetElemType(const char* className) override;

private:
    ~CXInstLexer() override = default;

    void DocumentChanged() override
    {
        m_pLastInstruction = nullptr;
        m_pFacts.reset();
    }
    // The tables of the document, read on the first call; null without a document.
    const defs::CInstructionFacts* Facts();
    // The definition of an instruction (mnemonic upper-cased), or null. A
    // name that is no plain XML name names no instruction.
    const defs::structInstructionFacts* Instruction(std::string_view mnemonic);

    std::unique_ptr<defs::CInstructionFacts> m_pFacts;
    // The instruction found last: a line asks for its instruction several times.
    const defs::structInstructionFacts* m_pLastInstruction = nullptr;
};
