#pragma once
// CCanFreeSet: the logic of the CAN free-port dialog "CAN自由口协议": frame
// format, bit rate (a fixed one or a custom bit timing) and frame time-out
// of one CAN port's free-port block.
//
// The controls are the public members (list position, -1 = none; edit
// texts). The block changes only in a successful OnOK.

#include "commcfg/can/CanPortSetting.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

class CCanFreeSet {
public:
    enum EnumField { FIELD_BRP = 1, FIELD_SEG1, FIELD_SEG2, FIELD_TIMEOUT };
    static constexpr int k_nCustomBaud = 7;
    // The widths the bit-timing word packs them in.
    static constexpr long k_nMaxBRP = 1023, k_nMaxSEG1 = 15, k_nMaxSEG2 = 7;

    // qxnw: a model of the QXNW series, whose CAN clock gives 80000 in the
    // custom rate's formula (12000 otherwise).
    CCanFreeSet(structCanPortSetting& setting, int port, bool qxnw);

    // "5K" … "250K", "自定义".
    static const char* const k_baudTexts[8];
    std::string Formula() const;
    bool CustomEnabled() const { return nBaud == k_nCustomBaud; }
    // The custom rate in kHz with three decimals ("" for a fixed rate, or
    // when the three numbers give no rate); an empty edit counts as 0.
    std::string RateText() const;

    // "默认值": CAN2.0A, 20K, time-out 200 ms, BRP 16, SEG1 7, SEG2 4.
    void Defaults();
    std::optional<structPageError> OnOK();

    int nFormat = 0; // "CAN2.0A", "CAN2.0B"
    int nBaud = -1;
    std::string strBRP = "16", strSEG1 = "7", strSEG2 = "4", strTimeout = "0";

private:
    structCanPortSetting& m_setting;
    int m_nPort;
    bool m_bQXNW;
};
