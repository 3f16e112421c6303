#pragma once
// CMoniJNVComSet: the logic of the GPRS module dialog "JNV通信模块配置":
// which D register of the PLC stands for each address of the module's
// buffer: eight system entries, ten single data entries and one continuous
// block. It works on a copy of the module; only a successful OnOK writes it.
//
// The controls are the public members: one text per entry (entry 2, the
// loopback test, is a list position) and the block's first register and
// count. Field numbers of refusals are the entry numbers, then the block's.

#include "model/CommModal.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

class IHWLexer;

class CMoniJNVComSet {
public:
    static constexpr int k_nEntries = CCommJNV::k_nItems;
    static constexpr int k_nLoopback = 2;
    static constexpr long k_nMaxBlock = 190;
    enum EnumField { FIELD_BLOCKFIRST = 100, FIELD_BLOCKCOUNT };

    // The D area comes from the model's reader; without one, or when it does
    // not know "D", the area is the numbers a word holds.
    CMoniJNVComSet(CCommJNV& module, IHWLexer* hardware);

    // "first + count - 1" when both are numbers, else "".
    std::string BlockLastText() const;
    // The end label: "#" and count + 1009 ("#1199" until a count is given).
    std::string BlockEndLabel() const;

    std::optional<structPageError> OnOK();

    std::string strEntry[k_nEntries];
    int nLoopback = 0; // "是", "否"
    std::string strBlockFirst, strBlockCount;

private:
    CCommJNV& m_module;
    long m_nFirstD = 0;
    long m_nLastD = 0xFFFF;
};
