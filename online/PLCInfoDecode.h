#pragma once
// Decoding of the packed words of the PLC information record: firmware
// version, battery voltage, expansion and communication module words and the
// settings words of the PLC's serial ports. Plain functions over one word.

#include <cstdint>
#include <string>

// "%.3f" of the version in thousandths: 3120 -> "3.120".
std::string g_fFormatFirmwareVersion(uint16_t word);
// "%.1fV" of the voltage in tenths: 36 -> "3.6V".
std::string g_fFormatBatteryVoltage(uint16_t word);

// An expansion module word (bits 15-12 class, 11-8 outputs, 7-4 inputs, 3-0 version).
struct structExpModuleWord {
    int nTypeCode = 0; // the class; 8 + bits 7-4 for class 8, 192 + bits 7-4 for class 12
    int nInputs = 0;   // 0 for classes 8 and 12, whose bits 7-4 belong to the type
    int nOutputs = 0;
    int nVersion = 0;  // bits 3-0 times 10
};
structExpModuleWord g_fDecodeExpModuleWord(uint16_t word);

// A communication module word (bits 15-13 status, 12-9 type, 8-4 version, 3-0 number).
struct structCommModuleWord {
    int nStatus = 0;
    int nTypeCode = 0;
    int nVersion = 0;
    int nNumber = 0;
};
structCommModuleWord g_fDecodeCommModuleWord(uint16_t word);
// The text of a communication module status (0-4); "" for 5 to 7.
std::string g_fCommModuleStatusText(int status);

// The words of "no module" and "module in error".
constexpr uint16_t k_wNoModule = 0;
constexpr uint16_t k_wModuleError = 0xFFFF;

// A serial port settings word, as the texts of its five rows.
struct structPortSettingsText {
    std::string strProtocol; // "无协议", "自由口", "MODBUS", "QXBUS" or ""
    std::string strBaud;     // "38400", "19200", "9600", ...
    std::string strDataBits; // "7" or "8"
    std::string strParity;   // "不校验", "奇校验", "偶校验"
    std::string strStopBits; // "1" or "2"
};
structPortSettingsText g_fDecodePortSettingsWord(uint16_t word);
