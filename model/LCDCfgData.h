#pragma once
// CLCDCfgData: the settings all LCD screens of a project share ("LcdCfg.LSC",
// project file kind 12): the start and default screens, the idle times, the
// run and alarm lamps, the screen record and control registers, three
// password levels, the alarm bits with their texts and the codes of the keys
// F1, F2 and F3 for every screen ID.

#include "model/BaseData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A panel key code: bits 12-15 the function, bits 0-11 its operand.
enum EnumLCDKeyFunction {
    LCD_KEY_NONE = 0,     // no operation (ESC: back to the default screen, UP/DOWN: screen ID -1/+1)
    LCD_KEY_JUMP = 1,     // show the screen whose ID is the operand
    LCD_KEY_EDIT = 2,     // enter the edit screen (not for F1-F3)
    LCD_KEY_LOCK = 3,     // password lock
    LCD_KEY_SET = 4,      // set M(operand)
    LCD_KEY_RESET = 5,    // reset M(operand)
    LCD_KEY_MOMENT = 6,   // M(operand) while held (not for SET)
    LCD_KEY_TOGGLE = 7,   // toggle M(operand)
    LCD_KEY_ALARM = 8,    // enter the alarm screen
};

inline int g_fLCDKeyFunction(uint16_t code) { return code >> 12; }
inline int g_fLCDKeyOperand(uint16_t code) { return code & 0x0FFF; }

// The fields of the configuration, in their order in the record.
struct structLCDSettings {
    static constexpr int k_nPasswordLevels = 3;
    static constexpr size_t k_nPasswordBytes = 8;
    using Password = std::array<uint8_t, k_nPasswordBytes>;
    static constexpr int k_nFunctionKeys = 3;
    static constexpr int k_nScreenIDs = 256;

    uint8_t m_byDefaultScreen = 1;
    uint8_t m_byStartScreen = 1;
    uint8_t m_byStayTime = 5;     // s, 0..60
    uint8_t m_byReturnTime = 5;   // min, 1..240
    uint8_t m_byPwdHoldTime = 1;  // min, 1..120
    uint8_t m_byEditWaitTime = 1; // min, 1..3, below the return time
    uint8_t m_byAlarmDelay = 5;   // s, 0..30
    std::array<Password, k_nPasswordLevels> m_byPwd{};
    int16_t m_nAlarmLight = 100; // M n as n, SM n as 2400 + n
    int16_t m_nRunLight = 100;
    int16_t m_nAlarmStart = 0;
    std::vector<std::string> m_arrAlarm; // text i belongs to M(m_nAlarmStart + i)
    uint16_t m_wRecordD = 100;  // bit 15 on, bits 0-14 the D number
    uint16_t m_wControlD = 101; // likewise
    std::array<int, k_nFunctionKeys> m_nFScope{};                              // 1: all screens
    std::array<std::array<uint16_t, k_nFunctionKeys>, k_nScreenIDs> m_wFKey{}; // by screen ID

};

class CLCDCfgData : public CBaseData, public structLCDSettings {
public:
    static constexpr uint8_t k_byPasswordUnset = 0xFF;
    static constexpr int k_nSMLampBase = 2400; // a lamp of SM n is stored as 2400 + n
    static constexpr int k_nMaxAlarms = 50;
    static constexpr int k_nAlarmBits = 2048; // start + count never passes M2047

    CLCDCfgData() { Clear(); }
    int GetFileType() const override { return 12; }
    // The settings of a new project: the values of the parameter page's
    // default button, screen 1 to start with and fall back to, no password,
    // no alarm, no function key.
    void Clear() override;
    void SetPasswordPrompt(const std::string& text) { m_strPrompt = text; }
    const std::string& GetPasswordPrompt() const { return m_strPrompt; }

    // The parameter page's default button (the screen choices stay).
    void SetDefaultTimesAndLamps();
    // Level 1..3: set when its first byte is not 0xFF.
    bool IsPasswordSet(int level) const;
    // Stores the typed digits right-aligned behind 0 bytes; false (nothing
    // changed) for a level outside 1..3, an empty entry, more than eight
    // characters or anything but digits.
    bool SetPassword(int level, const std::string& digits);
    void ClearPassword(int level);

protected:
    const char* FormatTag() const override { return "LCDC"; }
    uint16_t FormatVersion() const override { return 2; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    bool ReadFirstForm(platform::CByteReader& r, std::string& error);

    std::string m_strPrompt;
};
