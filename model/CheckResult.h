#pragma once
// structCheckResult: the answer of the instruction-list line verifier. The
// caller owns it and passes it to IExecuter::ExecuteVerify; the verifier
// fills the parsed line (mnemonic, operands, comment) or the errors found.

#include <cstdint>
#include <string>
#include <vector>

struct structCheckResult {
    std::vector<std::string> lstOperandText;  // each operand in its normal form
    std::vector<std::string> lstOperandName;  // the variable name shown, else the text
    std::vector<uint16_t> lstDataType;        // data types the instruction takes per operand
    std::vector<uint16_t> arrConstFlag;       // 1 for a constant or string operand
    std::string strName;                      // mnemonic, upper case
    std::string strComment;                   // from "//" to the end of the line
    std::vector<std::string> arrErrorCode;    // one entry per error: "E0004"
    std::vector<std::string> arrErrorText;    // the text that fills the message's "%s"
    std::vector<int> arrErrorNumber;          // the number that fills its "%d", or -1
    std::vector<int> arrOperandIndex;         // the operand an error concerns, or -1
    int nScope = 0;                           // the instruction's scope; 0xFFFF after an error
    uint16_t nElemType = 0;                   // ladder element kind of the instruction

    // Empties the record and keeps its storage for the next line.
    void Clear()
    {
        lstOperandText.clear();
        lstOperandName.clear();
        lstDataType.clear();
        arrConstFlag.clear();
        strName.clear();
        strComment.clear();
        arrErrorCode.clear();
        arrErrorText.clear();
        arrErrorNumber.clear();
        arrOperandIndex.clear();
        nScope = 0;
        nElemType = 0;
    }
    bool HasErrors() const { return !arrErrorCode.empty(); }
};
