#include "commcfg/can/CanSlaveSet.h"

#include "commcfg/ports/RangeCheck.h"

#include <cstdio>

const char* const CCanSlaveSet::k_baudTexts[8] = {"1M", "800k", "500k", "250k", "125k", "50k", "20k", "10k"};

CCanSlaveSet::CCanSlaveSet(const uint16_t words[3])
{
    for (int i = 0; i < 3; ++i)
        m_wWords[i] = words[i];
    strNode = std::to_string(words[0] >> 8);
    const int code = words[0] & 0xFF;
    nBaud = code >= 1 && code <= 8 ? 8 - code : -1;
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(words[1]));
    strCobId = text;
    strPeriod = std::to_string(words[2]);
}

std::optional<structPageError> CCanSlaveSet::OnOK()
{
    long period = 0, node = 0;
    if (auto refused = g_fCheckRange(strPeriod, 0, 65535, FIELD_PERIOD, period, 62884))
        return refused;
    // A CANopen node id is 1 to 127.
    if (auto refused = g_fCheckRange(strNode, 1, 127, FIELD_NODE, node, 62884))
        return refused;
    if (nBaud < 0 || nBaud > 7) {
        structPageError refusal{0, {}, FIELD_BAUD};
        refusal.strText = "请选择传送速度";
        return refusal;
    }
    m_wWords[0] = static_cast<uint16_t>(node * 256 + (8 - nBaud));
    m_wWords[2] = static_cast<uint16_t>(period);
    return std::nullopt;
}
