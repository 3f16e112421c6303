/*
 * Turns single packed words into numbers or display texts with shifts and masks. The functions
 * keep no state and can be called in any order. Field values without a text give an empty string,
 * which leaves the handling of unknown values to the caller.
 */
#include "online/PLCInfoDecode.h"

#include <cstdio>

namespace {
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
} // namespace

std::string g_fFormatFirmwareVersion(uint16_t word)
{
    // Single precision, as the version has always been shown.
    return format("%.3f", static_cast<double>(static_cast<float>(word) / 1000.0f));
}

std::string g_fFormatBatteryVoltage(uint16_t word)
{
    return format("%.1fV", word * 0.1);
}

structExpModuleWord g_fDecodeExpModuleWord(uint16_t word)
{
    structExpModuleWord out;
    const int moduleClass = (word >> 12) & 0xF;
    const int middle = (word >> 4) & 0xF;
    out.nOutputs = (word >> 8) & 0xF;
    out.nVersion = (word & 0xF) * 10;
    // 0x8123 gives type 10, 1 output and version 30, with inputs left at 0; 0x3421 gives type 3, 4
    // outputs, 2 inputs and version 10.
    if (moduleClass == 8) {
        out.nTypeCode = 8 + middle;
    } else if (moduleClass == 12) {
        out.nTypeCode = 192 + middle;
    } else {
        out.nTypeCode = moduleClass;
        out.nInputs = middle;
    }
    return out;
}

structCommModuleWord g_fDecodeCommModuleWord(uint16_t word)
{
    structCommModuleWord out;
    // 0x6A35 splits into status 3, type 5, version 3 and number 5.
    out.nStatus = (word >> 13) & 0x7;
    out.nTypeCode = (word >> 9) & 0xF;
    out.nVersion = (word >> 4) & 0x1F;
    out.nNumber = word & 0xF;
    return out;
}

std::string g_fCommModuleStatusText(int status)
{
    static const char* const texts[] = {"未使用", "系统块配置，模块未连接", "模块连接，系统块未配置",
                                        "模块连接，系统块配置", "系统块配置错误"};
    return status >= 0 && status < 5 ? texts[status] : "";
}

structPortSettingsText g_fDecodePortSettingsWord(uint16_t word)
{
    static const char* const protocols[] = {"无协议", "自由口", "MODBUS", "QXBUS"};
    static const char* const bauds[] = {"38400", "19200", "9600", "4800", "2400", "1200", "57600", "115200"};
    structPortSettingsText out;
    // 0x0131 reads as MODBUS, 8 data bits, odd parity, 1 stop bit, 19200. The parity kind in bit 4
    // counts only when bit 5 is set. The baud table fills all eight values of its three bits, so
    // it needs no range check, unlike the protocol.
    const int protocol = (word >> 7) & 0x7;
    out.strProtocol = protocol < 4 ? protocols[protocol] : "";
    out.strDataBits = (word & 0x40) ? "7" : "8";
    if (!(word & 0x20)) out.strParity = "不校验";
    else out.strParity = (word & 0x10) ? "奇校验" : "偶校验";
    out.strStopBits = (word & 0x08) ? "2" : "1";
    out.strBaud = bauds[word & 0x7];
    return out;
}
