#pragma once
// CProfiBusComm: the logic of the Profibus module dialog "Profibus模块配置":
// the module's ID and the first D register of its BFM area, which takes 75
// D registers of the main module.
//
// The controls are the public members (edit texts); field numbers are the
// dialog's control ids. The module changes only in a successful OnOK.

#include "model/CommModal.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

class IHWLexer;

class CProfiBusComm {
public:
    enum EnumField { FIELD_ID = 1052, FIELD_BFMSTART = 1056 };

    // The D area comes from the model's hardware reader; without a reader,
    // or a reader that does not know "D", the area is the numbers a word holds.
    CProfiBusComm(CCommProfibus& module, IHWLexer* hardware);

    // The BFM start's range: the area's first number to its last less 74.
    long FirstStart() const { return m_nFirstD; }
    // (The module keeps the start in one word.)
    long LastStart() const
    {
        const long last = m_nLastD - (CCommProfibus::k_nBFMWords - 1);
        return last < 0xFFFF ? last : 0xFFFF;
    }

    std::optional<structPageError> OnOK();

    std::string strID, strStart;

private:
    CCommProfibus& m_module;
    long m_nFirstD = 0;
    long m_nLastD = 0xFFFF;
};
