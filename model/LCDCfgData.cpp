#include "model/LCDCfgData.h"

#include "platform/ByteStream.h"

#include <algorithm>

using platform::CByteReader;
using platform::CByteWriter;

namespace {
constexpr uint32_t k_nMaxAlarmTextBytes = 1024;

bool validPassword(const CLCDCfgData::Password& password)
{
    if (password[0] == CLCDCfgData::k_byPasswordUnset)
        return true;
    return std::all_of(password.begin(), password.end(), [](uint8_t digit) { return digit <= 9; });
}

bool validLamp(int value)
{
    return (value >= 0 && value <= 2047)
           || (value >= CLCDCfgData::k_nSMLampBase && value <= CLCDCfgData::k_nSMLampBase + 255);
}
} // namespace

void CLCDCfgData::Clear()
{
    m_byDefaultScreen = 1;
    m_byStartScreen = 1;
    SetDefaultTimesAndLamps();
    for (Password& level : m_byPwd)
        level.fill(k_byPasswordUnset);
    m_nAlarmStart = 0;
    m_arrAlarm.clear();
    m_nFScope.fill(0);
    for (auto& row : m_wFKey)
        row.fill(0);
}

void CLCDCfgData::SetDefaultTimesAndLamps()
{
    m_byStayTime = 5;
    m_byReturnTime = 5;
    m_byAlarmDelay = 5;
    m_byPwdHoldTime = 1;
    m_byEditWaitTime = 1;
    m_nRunLight = 100;
    m_nAlarmLight = 100;
    m_wRecordD = 100;
    m_wControlD = 101;
}

bool CLCDCfgData::IsPasswordSet(int level) const
{
    return level >= 1 && level <= k_nPasswordLevels
           && m_byPwd[static_cast<size_t>(level - 1)][0] != k_byPasswordUnset;
}

bool CLCDCfgData::SetPassword(int level, const std::string& digits)
{
    if (level < 1 || level > k_nPasswordLevels || digits.empty() || digits.size() > k_nPasswordBytes)
        return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    Password& stored = m_byPwd[static_cast<size_t>(level - 1)];
    stored.fill(0);
    const size_t lead = k_nPasswordBytes - digits.size();
    for (size_t i = 0; i < digits.size(); ++i)
        stored[lead + i] = static_cast<uint8_t>(digits[i] - '0');
    return true;
}

void CLCDCfgData::ClearPassword(int level)
{
    if (level >= 1 && level <= k_nPasswordLevels)
        m_byPwd[static_cast<size_t>(level - 1)][0] = k_byPasswordUnset;
}

void CLCDCfgData::WriteBody(CByteWriter& w) const
{
    for (uint8_t b : {m_byDefaultScreen, m_byStartScreen, m_byStayTime, m_byReturnTime, m_byPwdHoldTime,
                      m_byEditWaitTime, m_byAlarmDelay})
        w.PutU8(b);
    for (const Password& level : m_byPwd)
        w.PutBytes(std::string_view(reinterpret_cast<const char*>(level.data()), level.size()));
    w.PutI16(m_nAlarmLight);
    w.PutI16(m_nRunLight);
    w.PutI16(m_nAlarmStart);
    w.PutU32(static_cast<uint32_t>(m_arrAlarm.size()));
    for (const std::string& text : m_arrAlarm)
        PutText(w, text);
    w.PutU16(m_wRecordD);
    w.PutU16(m_wControlD);
    for (int scope : m_nFScope)
        w.PutU8(static_cast<uint8_t>(scope));
    for (const auto& row : m_wFKey)
        for (uint16_t code : row)
            w.PutU16(code);
}

bool CLCDCfgData::ReadBody(CByteReader& r, uint16_t version, std::string& error)
{
    if (version < 2)
        return ReadFirstForm(r, error);
    CLCDCfgData read;
    uint8_t* bytes[] = {&read.m_byDefaultScreen, &read.m_byStartScreen, &read.m_byStayTime, &read.m_byReturnTime,
                        &read.m_byPwdHoldTime, &read.m_byEditWaitTime, &read.m_byAlarmDelay};
    for (uint8_t* b : bytes)
        *b = r.GetU8();
    for (Password& level : read.m_byPwd) {
        std::string_view stored = r.GetBytes(level.size());
        if (!r.ok())
            break;
        std::copy(stored.begin(), stored.end(), level.begin());
    }
    read.m_nAlarmLight = r.GetI16();
    read.m_nRunLight = r.GetI16();
    read.m_nAlarmStart = r.GetI16();
    uint32_t alarms = r.GetU32();
    bool sound = r.ok() && alarms <= static_cast<uint32_t>(k_nMaxAlarms) && read.m_nAlarmStart >= 0
                 && read.m_nAlarmStart + static_cast<int>(alarms) <= k_nAlarmBits;
    for (uint32_t i = 0; sound && i < alarms; ++i) {
        std::string text;
        sound = ReadSizedText(r, text, k_nMaxAlarmTextBytes);
        read.m_arrAlarm.push_back(std::move(text));
    }
    if (sound) {
        read.m_wRecordD = r.GetU16();
        read.m_wControlD = r.GetU16();
        for (int& scope : read.m_nFScope)
            scope = r.GetU8();
        for (auto& row : read.m_wFKey)
            for (uint16_t& code : row)
                code = r.GetU16();
    }
    sound = sound && r.ok() && validLamp(read.m_nAlarmLight) && validLamp(read.m_nRunLight)
            && std::all_of(read.m_byPwd.begin(), read.m_byPwd.end(), validPassword)
            && std::all_of(read.m_nFScope.begin(), read.m_nFScope.end(), [](int s) { return s == 0 || s == 1; })
            && (read.m_wRecordD & 0x7FFF) <= 7999 && (read.m_wControlD & 0x7FFF) <= 7999;
    if (!sound) {
        error = "the LCD configuration is damaged";
        return false;
    }
    static_cast<structLCDSettings&>(*this) = static_cast<structLCDSettings&&>(read);
    return true;
}

// The first form held named numbers and an optional password verifier,
// none of which the display uses: the settings start as for a new project.
bool CLCDCfgData::ReadFirstForm(CByteReader& r, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 8))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        if (!ReadSizedText(r, key, 256))
            return false;
        (void)r.GetI32();
    }
    const int hasLock = r.GetU8();
    if (hasLock == 1)
        r.Skip(48);
    if (!r.ok() || hasLock > 1) {
        error = "the LCD configuration is damaged";
        return false;
    }
    Clear();
    return true;
}
