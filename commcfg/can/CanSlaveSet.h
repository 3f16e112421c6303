#pragma once
// CCanSlaveSet: the logic of the CANopen slave dialog "CANOpen 从站设置":
// the bit rate and the PLC's own node id on a CAN port run as CANopen
// slave. The SYNC COB-ID and period are shown only.
//
// The controls are the public members; OnOK gives the three words back.

#include "sysblock/SysBlockPage.h"

#include <cstdint>
#include <optional>
#include <string>

class CCanSlaveSet {
public:
    enum EnumField { FIELD_PERIOD = 1057, FIELD_NODE = 1058, FIELD_BAUD = 1045 };
    // "1M", "800k", … "10k"; list index i is baud code 8 - i.
    static const char* const k_baudTexts[8];

    explicit CCanSlaveSet(const uint16_t words[3]);

    // Node ids 1 to 127 and a chosen bit rate; the words on success.
    std::optional<structPageError> OnOK();
    const uint16_t* Words() const { return m_wWords; }

    std::string strNode, strCobId, strPeriod;
    int nBaud = -1;

private:
    uint16_t m_wWords[3];
};
