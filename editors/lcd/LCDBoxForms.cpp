/*
 * Moves box settings between the packed fields of a control and the plain values a dialog edits.
 * In each form SetCtrl copies a control in and decodes it, the caller changes the form's public
 * fields, and OnOK checks them before encoding them into the form's own copy, which GetCtrl
 * exposes. Numbers stay as text until OnOK, so a half-typed entry can exist in a form but not
 * reach its box. The data and information forms share one flag layout, so the decode and encode
 * helpers must change together.
 */
#include "editors/lcd/LCDBoxForms.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace {

constexpr const char* k_szInteger = "请输入一个整数";

// Decimal digits only (and a leading minus where allowed); false otherwise.
bool ParseInteger(const std::string& text, bool allowSign, long long& value)
{
    // Eleven characters are enough for "-2147483648" and keep the sum below far under the limit of
    // long long, so it needs no overflow check.
    if (text.empty() || text.size() > 11)
        return false;
    size_t i = 0;
    bool negative = false;
    // A plus sign is accepted along with the minus, but a sign with no digit after it is refused.
    if (allowSign && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Edit mode and password level of a box's flags, and their encoding.
void DecodeEdit(uint8_t flags, bool& editable, bool& password, int& level)
{
    // Bits 0-1 hold the mode and bits 3-4 the level plus one. Flags 0x12 give mode 2 and stored
    // level 2, so editable, password, level 1. A stored level of 0 is clamped to level 0.
    editable = (flags & 3) != 0;
    password = (flags & 3) == 2;
    level = std::clamp(((flags >> 3) & 3) - 1, 0, 2);
}

// Password counts only for an editable box; otherwise the mode is 0 and the setting is lost on the
// next SetCtrl. The level is kept in either case.
uint8_t EncodeEdit(bool editable, bool password, int level)
{
    const uint8_t mode = !editable ? 0 : password ? 2 : 1;
    return static_cast<uint8_t>(mode | ((std::clamp(level, 0, 2) + 1) << 3));
}

} // namespace

std::string g_fCutLCDText(const std::string& text, size_t bytes)
{
    const std::optional<std::string> gbk = platform::g_fUtf8ToGbk(text);
    if (!gbk)
        return text.substr(0, std::min(text.size(), bytes)); // not displayable; keep what fits
    if (gbk->size() <= bytes)
        return text;
    // Walks whole characters, because a lead byte above 128 takes its second byte with it. With 23
    // ASCII characters and then a Chinese one, a limit of 24 stops at 23 rather than keeping half
    // a character.
    size_t end = 0;
    while (end < gbk->size()) {
        const size_t step = static_cast<uint8_t>((*gbk)[end]) > 128 ? 2 : 1;
        if (end + step > bytes)
            break;
        end += step;
    }
    return platform::g_fGbkToUtf8(std::string_view(*gbk).substr(0, end)).value_or(std::string());
}

std::string g_fLCDRangeMessage(long long low, long long high)
{
    char text[96];
    std::snprintf(text, sizeof text, "请输入一个%lld到%lld之间的整数", low, high);
    return text;
}

bool g_fReadLCDInteger(const std::string& text, long long low, long long high, long long& value,
                       std::string& message)
{
    long long v = 0;
    // A sign is parsed only when the range reaches below zero, so "-5" for 0..10 gets the integer
    // message, not the range message.
    if (!ParseInteger(text, low < 0, v)) {
        message = k_szInteger;
        return false;
    }
    if (v < low || v > high) {
        message = g_fLCDRangeMessage(low, high);
        return false;
    }
    value = v;
    return true;
}

// --- text box
void CLCDTextForm::SetCtrl(const CCtrlBase& control)
{
    m_ctrl.Copy(control);
    m_strText = m_ctrl.m_strText;
    m_bBorder = m_ctrl.m_bBorder != 0;
    m_bInverse = m_ctrl.m_bInverse != 0;
}

bool CLCDTextForm::OnOK(structLCDRefusal& refusal)
{
    if (m_strText.empty()) {
        refusal = {"请输入文本内容", FIELD_TEXT};
        return false;
    }
    m_ctrl.m_strText = g_fCutLCDText(m_strText);
    m_ctrl.m_bBorder = m_bBorder ? 1 : 0;
    m_ctrl.m_bInverse = m_bInverse ? 1 : 0;
    // Measured on the cut text, so the width matches what is stored, not what was typed.
    m_ctrl.FitWidthToBytes(g_fLCDTextBytes(m_ctrl.m_strText));
    return true;
}

// --- data box
void CLCDDataForm::SetCtrl(const CCtrlBase& control)
{
    m_ctrl.Copy(control);
    m_bInverse = m_ctrl.m_bInverse != 0;
    DecodeEdit(m_ctrl.m_byFlags, m_bEditable, m_bPassword, m_nLevel);
    m_bDoubleWord = (m_ctrl.m_byFlags & 0x04) != 0;
    m_bSigned = (m_ctrl.m_byFlags & 0x80) != 0;
    m_nDigits = m_ctrl.m_byFormat >> 4;
    m_nDecimals = m_ctrl.m_byFormat & 0x0F;
    m_strAddress = std::to_string(m_ctrl.m_wAddr);
    // The limits are stored as signed 32-bit values. Unsigned boxes read them back through
    // uint32_t, so a stored -1 shows as 4294967295.
    if (m_bSigned) {
        m_strMin = std::to_string(m_ctrl.m_nMin);
        m_strMax = std::to_string(m_ctrl.m_nMax);
    } else {
        m_strMin = std::to_string(static_cast<uint32_t>(m_ctrl.m_nMin));
        m_strMax = std::to_string(static_cast<uint32_t>(m_ctrl.m_nMax));
    }
    // A refusal is dropped here: a box with digits out of range still loads, keeps the previous
    // example, and is refused at OnOK.
    structLCDRefusal ignored;
    UpdateExample(ignored);
}

bool CLCDDataForm::UpdateExample(structLCDRefusal& refusal)
{
    const int maximum = MaxDigits();
    if (m_nDigits <= 0 || m_nDigits > maximum) {
        refusal = {g_fLCDRangeMessage(1, maximum), FIELD_DIGITS};
        return false;
    }
    if (m_nDecimals < 0 || m_nDecimals > maximum) {
        refusal = {g_fLCDRangeMessage(0, maximum), FIELD_DECIMALS};
        return false;
    }
    // The first digits of 1234567890 that the word size can show.
    const long long actual = m_bDoubleWord ? 1234567890LL : 12345LL;
    long long modulus = 1;
    for (int i = 0; i < m_nDigits; ++i)
        modulus *= 10;
    // 10^10 becomes 1410065408, still above 1234567890, so the remainder is the full number.
    // Smaller powers of ten fit in 32 bits and are unchanged.
    modulus &= 0xFFFFFFFFLL; // ten digits: the low 32 bits of 10^10, so the value stays whole
    double shown = static_cast<double>(actual % modulus);
    for (int i = 0; i < m_nDecimals; ++i)
        shown /= 10.0;
    char text[64];
    std::snprintf(text, sizeof text, "%s%.*f", m_bSigned ? "+" : "", m_nDecimals, shown);
    m_strActual = std::to_string(actual);
    m_strExample = text;
    return true;
}

void CLCDDataForm::SetDefaultRange()
{
    if (m_bDoubleWord) {
        m_strMin = m_bSigned ? "-2147483648" : "0";
        m_strMax = m_bSigned ? "2147483647" : "4294967295";
    } else {
        m_strMin = m_bSigned ? "-32768" : "0";
        m_strMax = m_bSigned ? "32767" : "65535";
    }
}

// Replaces whatever range was entered, since old limits may not fit the new form. SetCtrl sets the
// field directly instead, to keep the stored range. Going from 8 digits in a double word to a
// single word leaves the old example standing until the digits are corrected.
void CLCDDataForm::SetDoubleWord(bool doubleWord)
{
    m_bDoubleWord = doubleWord;
    SetDefaultRange();
    structLCDRefusal ignored;
    UpdateExample(ignored);
}

void CLCDDataForm::SetSigned(bool isSigned)
{
    m_bSigned = isSigned;
    SetDefaultRange();
    structLCDRefusal ignored;
    UpdateExample(ignored);
}

bool CLCDDataForm::OnOK(structLCDRefusal& refusal)
{
    // Goes first because it both bounds the digits packed below and refreshes the example that
    // becomes the box text.
    if (!UpdateExample(refusal))
        return false;
    // A double word may start at 7998 at most, so that the address after it is still within 7999.
    const long long lastAddress = 7999 - (m_bDoubleWord ? 1 : 0);
    long long address = -1;
    if (!ParseInteger(m_strAddress, false, address) || address > lastAddress) {
        refusal = {g_fLCDRangeMessage(0, lastAddress), FIELD_ADDRESS};
        return false;
    }
    long long low = 0, high = 0;
    if (!ParseInteger(m_strMin, true, low)) {
        refusal = {k_szInteger, FIELD_MIN};
        return false;
    }
    if (!ParseInteger(m_strMax, true, high)) {
        refusal = {k_szInteger, FIELD_MAX};
        return false;
    }
    const long long floor = m_bSigned ? (m_bDoubleWord ? std::numeric_limits<int32_t>::min() : -32768) : 0;
    const long long ceiling = m_bSigned ? (m_bDoubleWord ? std::numeric_limits<int32_t>::max() : 32767)
                                        : (m_bDoubleWord ? 4294967295LL : 65535);
    if (low < floor || low > ceiling) {
        refusal = {"值域最小值越界，请重新设置", FIELD_MIN};
        return false;
    }
    if (high < floor || high > ceiling) {
        refusal = {"值域最大值越界，请重新设置", FIELD_MAX};
        return false;
    }
    if (low > high) {
        refusal = {"值域设置不合理，请重新设置", FIELD_MIN};
        return false;
    }
    // All checks have passed by here; keep any new check above this point, or a refused entry
    // would leave the box half changed. The cast through uint32_t keeps the bit pattern that
    // SetCtrl reverses.
    m_ctrl.m_nMin = static_cast<int32_t>(static_cast<uint32_t>(low));
    m_ctrl.m_nMax = static_cast<int32_t>(static_cast<uint32_t>(high));
    m_ctrl.m_wAddr = static_cast<uint16_t>(address);
    m_ctrl.m_byFlags = static_cast<uint8_t>(EncodeEdit(m_bEditable, m_bPassword, m_nLevel) | (m_bDoubleWord ? 0x04 : 0) |
                                            (m_bInverse ? 0x40 : 0) | (m_bSigned ? 0x80 : 0));
    m_ctrl.m_bInverse = m_bInverse ? 1 : 0;
    // Both counts are at most 10, so each fits in four bits: 4 digits and 1 decimal give 0x41.
    m_ctrl.m_byFormat = static_cast<uint8_t>(m_nDigits << 4 | m_nDecimals);
    m_ctrl.m_strText = m_strExample;
    m_ctrl.FitWidthToBytes(m_strExample.size());
    return true;
}

// --- information box
void CLCDInfoForm::SetCtrl(const CCtrlBase& control)
{
    m_ctrl.Copy(control);
    m_bInverse = m_ctrl.m_bInverse != 0;
    DecodeEdit(m_ctrl.m_byFlags, m_bEditable, m_bPassword, m_nLevel);
    m_nKind = (m_ctrl.m_byFlags & 0x04) ? 1 : 0;
    m_strNumber = std::to_string(m_ctrl.m_wAddr);
    // A box without messages gets the same row count as SetKind gives: five for D, two for M.
    if (!m_ctrl.m_arrInfo.empty())
        m_vecMessages = m_ctrl.m_arrInfo;
    else
        m_vecMessages.assign(m_nKind == 1 ? 5 : 2, k_szUndefined);
    if (m_nKind == 0)
        m_vecMessages.resize(2, k_szUndefined); // an M bit has two states
}

// Resets number and messages even when the kind is unchanged, so call it only for a real change.
void CLCDInfoForm::SetKind(int kind)
{
    m_nKind = kind == 1 ? 1 : 0;
    m_strNumber = m_nKind == 1 ? "7800" : "1952";
    m_vecMessages.assign(m_nKind == 1 ? 5 : 2, k_szUndefined);
}

bool CLCDInfoForm::SetCount(int count, structLCDRefusal& refusal)
{
    if (!CountEditable())
        return true;
    if (count < 2 || count > 40) {
        refusal = {g_fLCDRangeMessage(2, 40), FIELD_COUNT};
        return false;
    }
    // Shrinking discards the rows at the end; growing again brings back undefined rows, not the
    // old messages.
    m_vecMessages.resize(static_cast<size_t>(count), k_szUndefined);
    return true;
}

void CLCDInfoForm::SetMessage(size_t row, const std::string& text)
{
    if (row < m_vecMessages.size())
        m_vecMessages[row] = text.empty() ? std::string(k_szUndefined) : g_fCutLCDText(text);
}

bool CLCDInfoForm::OnOK(structLCDRefusal& refusal)
{
    long long number = -1;
    if (!ParseInteger(m_strNumber, false, number) || number > ElementMax()) {
        refusal = {g_fLCDRangeMessage(0, ElementMax()), FIELD_NUMBER};
        return false;
    }
    m_ctrl.m_arrInfo = m_vecMessages;
    m_ctrl.m_strText = m_vecMessages.empty() || m_vecMessages.front().empty() ? std::string(k_szUndefined)
                                                                               : m_vecMessages.front();
    // The kind takes bit 2, which EncodeEdit leaves free between mode and level.
    m_ctrl.m_byFlags = static_cast<uint8_t>(EncodeEdit(m_bEditable, m_bPassword, m_nLevel) | (m_nKind << 2) |
                                            (m_bInverse ? 0x40 : 0));
    m_ctrl.m_bInverse = m_bInverse ? 1 : 0;
    m_ctrl.m_wAddr = static_cast<uint16_t>(number);
    // The box shows one message at a time, so it is sized for the longest, not for the first one
    // used as its text.
    size_t longest = 0;
    for (const std::string& message : m_vecMessages)
        longest = std::max(longest, g_fLCDTextBytes(message));
    m_ctrl.FitWidthToBytes(longest);
    return true;
}

// --- picture box
void CLCDPicForm::SetCtrl(const CCtrlBase& control)
{
    m_ctrl.Copy(control);
    // A new box keeps the form's defaults. For an existing one, a nonzero top four bits means
    // controlled and the low twelve hold the number: 6048 is 0x17A0, so controlled by 1952.
    if (!m_bNew) {
        m_bControlled = (m_ctrl.m_wShowCtrl >> 12) != 0;
        if (m_ctrl.m_wShowCtrl > 4095)
            m_strNumber = std::to_string(m_ctrl.m_wShowCtrl & 0x0FFF);
    }
}

bool CLCDPicForm::Browse(int picture, const std::string& bmpFile, std::string& message)
{
    // The picture goes straight into the form's control, not waiting for OnOK as the other fields
    // do.
    if (!m_ctrl.SetBmp(picture, bmpFile)) {
        message = "只支持16*16的单色图片";
        return false;
    }
    return true;
}

bool CLCDPicForm::OnOK(structLCDRefusal& refusal)
{
    long long number = -1;
    if (m_bControlled && (!ParseInteger(m_strNumber, false, number) || number > 2047)) {
        refusal = {g_fLCDRangeMessage(0, 2047), FIELD_NUMBER};
        return false;
    }
    // Picture 1 alone is enough; picture 2 alone is enough only when the box is controlled. Field
    // 0 matches no entry field.
    if (!m_ctrl.m_bPic1 && !(m_bControlled && m_ctrl.m_bPic2)) {
        refusal = {"请选择图片", 0};
        return false;
    }
    // Without control the second picture has no use, so it is blanked and the number returns to
    // its default.
    if (!m_bControlled) {
        m_ctrl.m_byBmp2 = CtrlPic::BlankBitmap();
        m_ctrl.m_bPic2 = 0;
        m_strNumber = "1952";
    }
    // A number up to 2047 stays clear of the 0x1000 mark, so number 0 still reads back as
    // controlled.
    m_ctrl.m_wShowCtrl = m_bControlled ? static_cast<uint16_t>(0x1000 | number) : 0;
    m_ctrl.m_rect.right = m_ctrl.m_rect.left + 16;
    m_ctrl.m_rect.bottom = m_ctrl.m_rect.top + 16;
    return true;
}
