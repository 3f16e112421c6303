/*
 * Translates one port's packed free-port block into list positions and edit texts, and back. The
 * constructor unpacks the block, RateText previews the custom rate from the texts as they stand,
 * and OnOK checks the texts and packs them again. The checks all come before the first write, so a
 * refusal leaves the block unchanged.
 */
#include "commcfg/can/CanFreeSet.h"

#include "commcfg/ports/RangeCheck.h"

#include <cstdio>

const char* const CCanFreeSet::k_baudTexts[8] = {"5K", "10K", "20K", "40K", "50K", "100K", "250K", "自定义"};

CCanFreeSet::CCanFreeSet(structCanPortSetting& setting, int port, bool qxnw)
    : m_setting(setting), m_nPort(port), m_bQXNW(qxnw)
{
    // With a port out of range the members keep their initial values, and OnOK later returns
    // without writing.
    if (port < 0 || port >= structCanPortSetting::k_nPorts)
        return;
    const structCanFreePortBlock& block = setting.Ports[port].FreePort;
    nBaud = block.byLine & 0x07;
    if (nBaud == k_nCustomBaud) {
        // The word holds SEG2 in bits 0 to 2, SEG1 in bits 3 to 6 and BRP from bit 8. For example,
        // 4156 is 16 * 256 + 7 * 8 + 4, which gives BRP 16, SEG1 7 and SEG2 4.
        strBRP = std::to_string((block.dwBitTiming >> 8) & 0x3FF);
        strSEG1 = std::to_string((block.dwBitTiming >> 3) & 0x0F);
        strSEG2 = std::to_string(block.dwBitTiming & 0x07);
    }
    nFormat = (block.byFlags >> 4) & 1;
    strTimeout = std::to_string(block.wFrameTimeout);
}

std::string CCanFreeSet::Formula() const
{
    return m_bQXNW ? "自定义波特率计算式：\n波特率 = 80000/((BRP+1)*(Seg1+Seg2+3))"
                   : "自定义波特率计算式：\n波特率 = 12000/((BRP + 1)*(SEG1 + SEG2 + 3))";
}

std::string CCanFreeSet::RateText() const
{
    if (!CustomEnabled())
        return {};
    auto term = [](const std::string& text) -> std::optional<long> {
        if (text.find_first_not_of(" \t") == std::string::npos)
            return 0;
        return g_fPageNumber(text);
    };
    const std::optional<long> brp = term(strBRP), seg1 = term(strSEG1), seg2 = term(strSEG2);
    // Refusing negative terms keeps both factors of the divisor above zero. BRP 16, SEG1 7 and
    // SEG2 4 give 17 * 14 = 238, so the text is "50.420", or "336.134" for QXNW.
    if (!brp || !seg1 || !seg2 || *brp < 0 || *seg1 < 0 || *seg2 < 0)
        return {};
    const double divisor = static_cast<double>(*brp + 1) * static_cast<double>(*seg1 + *seg2 + 3);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", (m_bQXNW ? 80000.0 : 12000.0) / divisor);
    return text;
}

void CCanFreeSet::Defaults()
{
    nFormat = 0;
    nBaud = 2;
    strTimeout = "200";
    strBRP = "16";
    strSEG1 = "7";
    strSEG2 = "4";
}

std::optional<structPageError> CCanFreeSet::OnOK()
{
    long timeout = 0, brp = 0, seg1 = 0, seg2 = 0;
    if (auto refused = g_fCheckRange(strTimeout, 0, 32767, FIELD_TIMEOUT, timeout, 62884))
        return refused;
    // The three numbers count only for the custom rate, so a bad text left in them does not block
    // OK for a fixed rate.
    if (CustomEnabled()) {
        if (auto refused = g_fCheckRange(strBRP, 0, k_nMaxBRP, FIELD_BRP, brp, 62884))
            return refused;
        if (auto refused = g_fCheckRange(strSEG1, 0, k_nMaxSEG1, FIELD_SEG1, seg1, 62884))
            return refused;
        if (auto refused = g_fCheckRange(strSEG2, 0, k_nMaxSEG2, FIELD_SEG2, seg2, 62884))
            return refused;
        // Equal values are refused too: 7 and 4 pass, 7 and 7 do not, and SEG1 0 can never pass.
        if (seg2 >= seg1) {
            structPageError refusal{0, {}, FIELD_SEG2};
            refusal.strText = "SEG2必须小于SEG1";
            return refusal;
        }
    }
    if (m_nPort < 0 || m_nPort >= structCanPortSetting::k_nPorts)
        return std::nullopt;
    structCanFreePortBlock& block = m_setting.Ports[m_nPort].FreePort;
    // With no rate selected (-1), code 0 is stored, which is the 5K entry.
    const int code = nBaud < 0 ? 0 : nBaud;
    block.dwBitTiming = code == k_nCustomBaud ? static_cast<uint32_t>(seg2 + 8 * seg1 + 256 * brp) : 0;
    block.byLine = static_cast<uint8_t>(code);
    // Bit 4 is the frame format, the top three bits are kept and the low four are cleared: 0xE5
    // with CAN2.0B becomes 0xF0.
    block.byFlags = static_cast<uint8_t>((block.byFlags & 0xE0) | (nFormat == 1 ? 0x10 : 0));
    block.wFrameTimeout = static_cast<uint16_t>(timeout);
    return std::nullopt;
}
