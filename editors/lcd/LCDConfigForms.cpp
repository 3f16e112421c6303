/*
 * Converts between the packed LCD record or key code and the texts and indexes that the dialogs
 * edit. A form unpacks its values when constructed, or in Init for a key, and holds them unchecked
 * while they are edited. Check must succeed before Store, which converts texts and indexes screens
 * without testing them again; g_fCommitLCDConfig keeps that order for both pages. The key form
 * checks and packs in one step, OnOK.
 */
#include "editors/lcd/LCDConfigForms.h"

#include <cstdio>

namespace {

std::string number(long long v) { return std::to_string(v); }

// Bit 12 gives "M12=ON". UpdateAlarmRows also compares these labels to notice a changed start
// address.
std::string alarmLabel(int bit)
{
    char text[32];
    std::snprintf(text, sizeof text, "M%d=ON", bit);
    return text;
}

struct structRangeField {
    const std::string* text;
    long long low, high;
    int field;
};

// Stops at the first field that fails, so the order of the list decides which error the user sees.
// On success values has the same order as fields, and callers index it by position.
bool readFields(const std::vector<structRangeField>& fields, std::vector<long long>& values,
                structLCDRefusal& refusal)
{
    values.clear();
    for (const structRangeField& f : fields) {
        long long v = 0;
        std::string message;
        if (!g_fReadLCDInteger(*f.text, f.low, f.high, v, message)) {
            refusal = {message, f.field};
            return false;
        }
        values.push_back(v);
    }
    return true;
}

// Kind 1 is SM, any other kind M, so 300 is within the limit for M but not for SM.
int lampMaximum(int kind) { return kind == 1 ? 255 : 2047; }

} // namespace

// --- parameter page
CLCDInfoSetForm::CLCDInfoSetForm(const CLCDCfgData& config, std::vector<structLCDScreenChoice> screens)
    : m_vecScreens(std::move(screens))
{
    // IDs are compared as single bytes, the form in which Store writes them. The first match wins;
    // without one the index stays negative and Check asks for a screen.
    for (size_t i = 0; i < m_vecScreens.size(); ++i) {
        const auto id = static_cast<uint8_t>(m_vecScreens[i].nScreenID);
        if (m_nStart < 0 && id == config.m_byStartScreen)
            m_nStart = static_cast<int>(i);
        if (m_nDefault < 0 && id == config.m_byDefaultScreen)
            m_nDefault = static_cast<int>(i);
    }
    m_strStay = number(config.m_byStayTime);
    m_strReturn = number(config.m_byReturnTime);
    m_strHold = number(config.m_byPwdHoldTime);
    m_strEditWait = number(config.m_byEditWaitTime);
    m_strAlarmDelay = number(config.m_byAlarmDelay);
    // One number holds both kind and address: values from k_nSMLampBase up are SM lamps with the
    // base added. Base plus 5 becomes kind 1 and "5", and Store adds the base again.
    auto lamp = [](int stored, int& kind, std::string& text) {
        kind = stored >= CLCDCfgData::k_nSMLampBase ? 1 : 0;
        text = number(kind ? stored - CLCDCfgData::k_nSMLampBase : stored);
    };
    lamp(config.m_nRunLight, m_nRunKind, m_strRunLamp);
    lamp(config.m_nAlarmLight, m_nAlarmKind, m_strAlarmLamp);
    // The top bit is the on/off flag and the lower 15 bits are the D address, so 0x8064 reads as
    // on with "100".
    m_bRecord = (config.m_wRecordD & 0x8000) != 0;
    m_strRecordD = number(config.m_wRecordD & 0x7FFF);
    m_bControl = (config.m_wControlD & 0x8000) != 0;
    m_strControlD = number(config.m_wControlD & 0x7FFF);
}

// Leaves the start and default screens as chosen. The values go only into the form; the sheet
// copies them to its fields.
void CLCDInfoSetForm::SetDefaults()
{
    m_strStay = "5";
    m_strReturn = "5";
    m_strAlarmDelay = "5";
    m_strHold = "1";
    m_strEditWait = "1";
    m_nRunKind = m_nAlarmKind = 0;
    m_strRunLamp = m_strAlarmLamp = "100";
    m_bRecord = m_bControl = false;
    m_strRecordD = "100";
    m_strControlD = "101";
}

bool CLCDInfoSetForm::Check(structLCDRefusal& refusal) const
{
    std::vector<long long> v;
    // Both D addresses are checked even when their flags are off, because Store converts them
    // regardless. The positions in this list matter: v[1] and v[3] are used below.
    if (!readFields({{&m_strStay, 0, 60, FIELD_STAY},
                     {&m_strReturn, 1, 240, FIELD_RETURN},
                     {&m_strHold, 1, 120, FIELD_HOLD},
                     {&m_strEditWait, 1, 3, FIELD_EDIT_WAIT},
                     {&m_strAlarmDelay, 0, 30, FIELD_ALARM_DELAY},
                     {&m_strRecordD, 0, 7999, FIELD_RECORD_D},
                     {&m_strControlD, 0, 7999, FIELD_CONTROL_D}},
                    v, refusal))
        return false;
    if (m_nStart < 0 || m_nStart >= static_cast<int>(m_vecScreens.size())) {
        refusal = {"请设置开始画面", FIELD_START};
        return false;
    }
    if (m_nDefault < 0 || m_nDefault >= static_cast<int>(m_vecScreens.size())) {
        refusal = {"请设置默认画面", FIELD_DEFAULT};
        return false;
    }
    // The edit wait must be strictly shorter than the return time: 2 against 3 passes, 3 against 3
    // is refused.
    if (v[3] >= v[1]) {
        refusal = {"编辑等待时间要小于返回默认画面的时间", FIELD_EDIT_WAIT};
        return false;
    }
    for (const auto& [text, kind, field] : {std::tuple{&m_strRunLamp, m_nRunKind, int(FIELD_RUN_LAMP)},
                                            std::tuple{&m_strAlarmLamp, m_nAlarmKind, int(FIELD_ALARM_LAMP)}}) {
        long long lamp = 0;
        std::string message;
        if (!g_fReadLCDInteger(*text, 0, lampMaximum(kind), lamp, message)) {
            // The range message replaces whatever the reader reported, so the user sees the limits
            // that apply to the chosen kind.
            refusal = {g_fLCDRangeMessage(0, lampMaximum(kind)), field};
            return false;
        }
    }
    return true;
}

// Requires a successful Check: stol throws on an empty text, and a negative screen index would
// read outside the vector. The checked limits, 240 at most for the times, also make the byte casts
// lossless.
void CLCDInfoSetForm::Store(CLCDCfgData& config) const
{
    auto value = [](const std::string& text) { return static_cast<int>(std::stol(text)); };
    config.m_byStartScreen = static_cast<uint8_t>(m_vecScreens[static_cast<size_t>(m_nStart)].nScreenID);
    config.m_byDefaultScreen = static_cast<uint8_t>(m_vecScreens[static_cast<size_t>(m_nDefault)].nScreenID);
    config.m_byStayTime = static_cast<uint8_t>(value(m_strStay));
    config.m_byReturnTime = static_cast<uint8_t>(value(m_strReturn));
    config.m_byPwdHoldTime = static_cast<uint8_t>(value(m_strHold));
    config.m_byEditWaitTime = static_cast<uint8_t>(value(m_strEditWait));
    config.m_byAlarmDelay = static_cast<uint8_t>(value(m_strAlarmDelay));
    config.m_nRunLight = static_cast<int16_t>(value(m_strRunLamp) + (m_nRunKind ? CLCDCfgData::k_nSMLampBase : 0));
    config.m_nAlarmLight =
        static_cast<int16_t>(value(m_strAlarmLamp) + (m_nAlarmKind ? CLCDCfgData::k_nSMLampBase : 0));
    // The checked address is at most 7999, below 0x8000, so it cannot disturb the flag bit. On
    // with 100 gives 0x8064.
    config.m_wRecordD = static_cast<uint16_t>((m_bRecord ? 0x8000 : 0) | value(m_strRecordD));
    config.m_wControlD = static_cast<uint16_t>((m_bControl ? 0x8000 : 0) | value(m_strControlD));
}

// --- password page
CLCDPwdSetForm::CLCDPwdSetForm(const CLCDCfgData& config) : m_byPwd(config.m_byPwd)
{
    m_strAlarmStart = number(config.m_nAlarmStart);
    m_strAlarmCount = number(static_cast<long long>(config.m_arrAlarm.size()));
    // The record stores only the texts; labels are derived from the start address, so a start of
    // 10 with three texts gives M10 to M12.
    for (size_t i = 0; i < config.m_arrAlarm.size(); ++i)
        m_vecRows.emplace_back(alarmLabel(config.m_nAlarmStart + static_cast<int>(i)), config.m_arrAlarm[i]);
}

// The first byte of a level alone tells whether a password is set, and ClearPassword relies on
// that by overwriting just this byte. Levels outside the range count as having none.
bool CLCDPwdSetForm::HasPassword(int level) const
{
    return level >= 1 && level <= CLCDCfgData::k_nPasswordLevels
           && m_byPwd[static_cast<size_t>(level - 1)][0] != CLCDCfgData::k_byPasswordUnset;
}

// levelIndex counts from 0, while the record's own SetPassword takes levels from 1. The password
// is encoded in a scratch record and only this level's entry is copied, so a refusal keeps the old
// password and the other levels are unaffected. message is filled on success too.
bool CLCDPwdSetForm::SetPassword(int levelIndex, const std::string& password, const std::string& repeat,
                                 std::string& message)
{
    if (password != repeat) {
        message = "两次密码输入不一致";
        return false;
    }
    // An empty entry would set a password of zeros without anyone typing one.
    CLCDCfgData level;
    if (password.empty() || !level.SetPassword(levelIndex + 1, password)) {
        message = password.empty() ? "请输入密码" : "密码只能由最多8位数字组成";
        return false;
    }
    m_byPwd[static_cast<size_t>(levelIndex)] = level.m_byPwd[static_cast<size_t>(levelIndex)];
    char text[64];
    std::snprintf(text, sizeof text, "%d级密码已设置，下载后生效", levelIndex + 1);
    message = text;
    return true;
}

void CLCDPwdSetForm::ClearPassword(int level)
{
    if (level >= 1 && level <= CLCDCfgData::k_nPasswordLevels)
        m_byPwd[static_cast<size_t>(level - 1)][0] = CLCDCfgData::k_byPasswordUnset;
}

// Fits the rows to the start and count texts while keeping the alarm texts already entered. The
// rows change only after both numbers and their sum have passed.
bool CLCDPwdSetForm::UpdateAlarmRows(std::string& message)
{
    long long start = 0, count = 0;
    if (!g_fReadLCDInteger(m_strAlarmStart, 0, 2047, start, message)
        || !g_fReadLCDInteger(m_strAlarmCount, 0, CLCDCfgData::k_nMaxAlarms, count, message))
        return false;
    // The last address used is start + count - 1, so the sum may equal k_nAlarmBits. Start 2000
    // with 5 alarms ends at M2004.
    if (start + count > CLCDCfgData::k_nAlarmBits) {
        message = "最大报警地址超出范围";
        return false;
    }
    const auto rows = static_cast<size_t>(count);
    // Growing appends undefined rows behind the present ones: from 2 to 4 rows at start 10, M12
    // and M13 are added.
    if (m_vecRows.size() < rows) {
        for (size_t i = m_vecRows.size(); i < rows; ++i)
            m_vecRows.emplace_back(alarmLabel(static_cast<int>(start + static_cast<long long>(i))), k_szUndefined);
    } else if (m_vecRows.size() == rows) {
        // With an unchanged count only the labels move and each text keeps its row, so a new start
        // of 20 turns the first row from M10 into M20 with the same text.
        if (!m_vecRows.empty() && m_vecRows[0].first != alarmLabel(static_cast<int>(start)))
            for (size_t i = 0; i < rows; ++i)
                m_vecRows[i].first = alarmLabel(static_cast<int>(start + static_cast<long long>(i)));
    } else {
        // The texts of the rows cut off are lost; raising the count again brings undefined rows.
        m_vecRows.resize(rows);
    }
    return true;
}

// An empty text becomes k_szUndefined and others pass through g_fCutLCDText, so callers should
// show the stored text and not their input. A row beyond the end is ignored.
void CLCDPwdSetForm::SetAlarmText(size_t row, const std::string& text)
{
    if (row < m_vecRows.size())
        m_vecRows[row].second = text.empty() ? k_szUndefined : g_fCutLCDText(text);
}

bool CLCDPwdSetForm::Check(structLCDRefusal& refusal) const
{
    long long start = 0, count = 0;
    std::string message;
    if (!g_fReadLCDInteger(m_strAlarmStart, 0, 2047, start, message)) {
        refusal = {message, FIELD_ALARM_START};
        return false;
    }
    if (!g_fReadLCDInteger(m_strAlarmCount, 0, CLCDCfgData::k_nMaxAlarms, count, message)) {
        refusal = {message, FIELD_ALARM_COUNT};
        return false;
    }
    // The rows must stand for what the fields say before they are stored.
    if (start + count > CLCDCfgData::k_nAlarmBits) {
        refusal = {"最大报警地址超出范围", FIELD_ALARM_COUNT};
        return false;
    }
    // Rows are added only by the constructor and UpdateAlarmRows, so a count raised without that
    // call is refused here. Surplus rows are accepted, since Store stops at the count.
    if (m_vecRows.size() < static_cast<size_t>(count)) {
        refusal = {"最大报警地址超出范围", FIELD_ALARM_COUNT};
        return false;
    }
    return true;
}

// Needs a successful Check, as stoll throws on text that is not a number. All password levels and
// alarm texts in the record are replaced.
void CLCDPwdSetForm::Store(CLCDCfgData& config) const
{
    const long long start = std::stoll(m_strAlarmStart);
    const auto count = static_cast<size_t>(std::stoll(m_strAlarmCount));
    config.m_byPwd = m_byPwd;
    config.m_nAlarmStart = static_cast<int16_t>(start);
    config.m_arrAlarm.clear();
    for (size_t i = 0; i < count && i < m_vecRows.size(); ++i)
        config.m_arrAlarm.push_back(m_vecRows[i].second);
}

bool g_fCommitLCDConfig(const CLCDInfoSetForm& info, const CLCDPwdSetForm& passwords, CLCDCfgData& config,
                        structLCDRefusal& refusal, int& page)
{
    // Set ahead of each check so that it names the refusing page. Both checks come before the
    // first Store, so a refusal on the second page leaves the record unchanged.
    page = 0;
    if (!info.Check(refusal))
        return false;
    page = 1;
    if (!passwords.Check(refusal))
        return false;
    info.Store(config);
    passwords.Store(config);
    return true;
}

// --- key dialog
CLCDKeyForm::CLCDKeyForm(std::string keyName, std::vector<structLCDScreenChoice> screens)
    : m_strKey(std::move(keyName)), m_vecScreens(std::move(screens))
{
}

// Choosing no function stores code 0 for every key; for these three the label names the action the
// key has in that case.
std::string CLCDKeyForm::NoneText() const
{
    if (m_strKey == "ESC")
        return "返回默认画面";
    if (m_strKey == "UP")
        return "跳转画面(ID减1)";
    if (m_strKey == "DOWN")
        return "跳转画面(ID加1)";
    return "无操作";
}

// Unpacks m_wKeyCode into the fields the dialog shows. The bit operation and M text are set only
// for a bit function and otherwise keep their values.
void CLCDKeyForm::Init()
{
    const int function = g_fLCDKeyFunction(m_wKeyCode);
    const int operand = g_fLCDKeyOperand(m_wKeyCode);
    m_nJump = -1;
    switch (function) {
    case LCD_KEY_JUMP:
        m_nFunction = FUNC_JUMP;
        for (size_t i = 0; i < m_vecScreens.size(); ++i)
            if (m_vecScreens[i].nScreenID == operand)
                m_nJump = static_cast<int>(i);
        break;
    case LCD_KEY_SET:
    case LCD_KEY_RESET:
    case LCD_KEY_MOMENT:
    case LCD_KEY_TOGGLE:
        m_nFunction = FUNC_BIT;
        // Relies on the four bit functions having consecutive codes from LCD_KEY_SET; OnOK
        // reverses it by adding the code back.
        m_nBitOperation = function - LCD_KEY_SET;
        m_strM = number(operand);
        break;
    case LCD_KEY_ALARM:
        m_nFunction = FUNC_ALARM;
        break;
    case LCD_KEY_EDIT:
        m_nFunction = FUNC_EDIT;
        break;
    case LCD_KEY_LOCK:
        m_nFunction = FUNC_LOCK;
        break;
    default:
        m_nFunction = FUNC_NONE;
    }
    // A key of a kind that does not offer the function shows none.
    if (m_nFunction == FUNC_EDIT && !EditEnabled())
        m_nFunction = FUNC_NONE;
    if (!ScopeEnabled())
        m_nScope = 0;
}

// Builds the key code with the function in the top four bits and the operand below. A refusal
// returns before the code is assigned, so the previous one survives.
bool CLCDKeyForm::OnOK(structLCDRefusal& refusal)
{
    switch (m_nFunction) {
    case FUNC_JUMP:
        if (m_nJump < 0 || m_nJump >= static_cast<int>(m_vecScreens.size())) {
            refusal = {"请选择要跳转的画面", FIELD_JUMP};
            return false;
        }
        // Only the low byte of the ID fits the operand; screen 5 gives 0x1005.
        m_wKeyCode = static_cast<uint16_t>(0x1000 | (m_vecScreens[static_cast<size_t>(m_nJump)].nScreenID & 0xFF));
        return true;
    case FUNC_BIT: {
        long long m = 0;
        std::string message;
        if (!g_fReadLCDInteger(m_strM, 0, 2047, m, message)) {
            refusal = {message, FIELD_M};
            return false;
        }
        int operation = m_nBitOperation;
        // A key that does not offer the momentary operation gets set instead.
        if (operation == 2 && !MomentEnabled())
            operation = 0;
        // m is at most 2047, which needs 11 bits, so it cannot reach the function bits starting at
        // bit 12.
        m_wKeyCode = static_cast<uint16_t>((LCD_KEY_SET + operation) << 12 | m);
        return true;
    }
    case FUNC_ALARM:
        m_wKeyCode = 0x8000;
        return true;
    case FUNC_EDIT:
        m_wKeyCode = EditEnabled() ? LCD_KEY_EDIT << 12 : 0;
        return true;
    case FUNC_LOCK:
        m_wKeyCode = LCD_KEY_LOCK << 12;
        return true;
    default:
        m_wKeyCode = 0;
        return true;
    }
}
