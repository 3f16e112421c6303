#pragma once
// CCompilePOUTable: the program units of one compile with their parameters,
// as the linking step checks CALLs against them. The compile job fills its
// own table (a copy of each unit's parameter list), so the worker never
// touches the data centre's table while the IDE uses it.

#include "model/Crypter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CLVTList;

// Parameter kinds as the CALL record orders them.
enum EnumParamKind { PARAM_IN = 0, PARAM_OUT = 1, PARAM_INOUT = 2 };

struct structPOUParam {
    std::string strName;
    int nKind = PARAM_IN;      // EnumParamKind
    unsigned nDataType = 0;    // data-type mask (BOOL 1 ... REAL 32)
};

struct structCompilePOU {
    int nNumber = -1;
    int nKind = 0;             // 0 main, 1 subroutine, 2 interrupt
    std::string strName;
    // The lock (salt and password verifier) of an encrypted unit; the
    // password itself never reaches the compiler.
    std::optional<structProgramLock> lock;
    std::vector<structPOUParam> lstParam; // in the order of the variable table
};

class CCompilePOUTable {
public:
    // The unit's parameters are those of its local variable table (may be
    // null): CLVTList::GetParameters, in table order.
    void AddPOU(int number, int kind, const std::string& name, const CLVTList* locals, const structProgramLock* lock);
    // Case is ignored; the unit found becomes the current one.
    bool FindPOUByName(const std::string& name, int& kind, int& number);
    bool VerifyCurPOUParCnt(unsigned count) const;
    // The number of input, output and in-out parameters of the current unit.
    void GetPOUParSize(int& inputs, int& outputs, int& inOuts) const;
    // True when parameter index accepts a type of mask; mask becomes the parameter's type.
    bool VerifyCurPOUParType(unsigned index, unsigned& mask) const;
    // True when an operand with read/write attribute attr (0 read only) may be
    // given to parameter index; attr becomes the parameter's kind (non-zero
    // for a parameter the subroutine writes).
    bool VerifyCurPOUParAttr(unsigned index, int& attr) const;
    const std::vector<structCompilePOU>& Items() const { return m_lstPOU; }
    // The image "PLCAPP.POU" of the table in the data-model library's form
    // (CPOUTable::BuildVKRPOU): with the locks when bEncrypt is set, with the
    // parameters when bWithParams is set. The bytes written, 0 on failure.
    size_t SaveAsVKRPOU(const std::string& path, int bEncrypt, int bWithParams) const;
    void Clear()
    {
        m_lstPOU.clear();
        m_nCurrent = -1;
    }

private:
    const structPOUParam* Param(unsigned index) const;
    std::vector<structCompilePOU> m_lstPOU;
    int m_nCurrent = -1;
};
