/*
 * Moves six clock values between edit texts, checked integers and the PLC's clock record.
 * g_fOnPLCClock reads the PLC's clock, loads it into a CPLCTimeSetLogic and lends that object to
 * the dialog runner. OnSetTime then takes the edit texts through the password check, Validate and
 * SetTime, in that order. The six value members are the shared state: Validate replaces them only
 * when every text passes, and Record builds what is sent from them.
 */
#include "PLCTimeSetLogic.h"

#include "OnlineFrame.h"

#include "comm/Comm.h"
#include "platform/Prompter.h"

#include <cctype>
#include <ctime>

namespace {

structPLCTime localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    structPLCTime t;
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3.
    t.wYear = static_cast<uint16_t>(local.tm_year + 1900);
    t.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
    t.wDay = static_cast<uint16_t>(local.tm_mday);
    t.wHour = static_cast<uint16_t>(local.tm_hour);
    t.wMinute = static_cast<uint16_t>(local.tm_min);
    t.wSecond = static_cast<uint16_t>(local.tm_sec);
    t.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
    return t;
}

// A decimal number of at most nine digits (an optional sign), blanks around it allowed.
bool parseNumber(const std::string& text, int& value)
{
    // Only the space character is trimmed; a tab or a blank between digits fails the digit test
    // below.
    size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') ++i;
    while (end > i && text[end - 1] == ' ') --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // The sign is already passed, so it does not count towards the nine digits. An empty text,
    // blanks alone or a lone sign ends here with nothing left. The limit keeps the largest number
    // at 999999999, which fits an int, so the loop cannot overflow.
    if (i == end || end - i > 9) return false;
    int number = 0;
    for (; i < end; ++i) {
        // The cast is needed because isdigit is undefined for negative values, and bytes of
        // non-ASCII text can be negative as char.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        number = number * 10 + (text[i] - '0');
    }
    // The caller's value is written only on success; a refused text leaves it as it was.
    value = negative ? -number : number;
    return true;
}

constexpr const char* k_setTime = "设置PLC时间";

} // namespace

bool g_fLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// An empty source is replaced by localNow, so TakeCurrentTime can call m_clock without testing it.
CPLCTimeSetLogic::CPLCTimeSetLogic(ClockSource clock) : m_clock(clock ? std::move(clock) : ClockSource(localNow)) {}

void CPLCTimeSetLogic::SetFromRecord(const structPLCTime& t)
{
    // Values are taken without a range check, so a clock holding month 0 is stored as 0. The
    // weekday is dropped because Record derives it again from the date.
    m_nYear = t.wYear;
    m_nMonth = t.wMonth;
    m_nDay = t.wDay;
    m_nHour = t.wHour;
    m_nMinute = t.wMinute;
    m_nSecond = t.wSecond;
}

void CPLCTimeSetLogic::TakeCurrentTime() { SetFromRecord(m_clock()); }

CPLCTimeSetLogic::structRange CPLCTimeSetLogic::DayRange(int year, int month)
{
    // The year matters for February alone: 2000 divides by 400 and gives 29 days, 2100 divides by
    // 100 but not by 400 and gives 28.
    switch (month) {
    case 4: case 6: case 9: case 11: return {1, 30};
    case 2: return {1, g_fLeapYear(year) ? 29 : 28};
    default: return {1, 31};
    }
}

bool CPLCTimeSetLogic::Validate(const std::string& year, const std::string& month, const std::string& day,
                                const std::string& hour, const std::string& minute, const std::string& second,
                                std::string& message, EnumField& field)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    field = EnumField::None;
    // All six texts are parsed before a range is tested, so a letter in the seconds is reported
    // ahead of a month of 13. The field stays None here, since this message does not point to one
    // edit.
    if (!parseNumber(year, y) || !parseNumber(month, mo) || !parseNumber(day, d) || !parseNumber(hour, h)
        || !parseNumber(minute, mi) || !parseNumber(second, s)) {
        message = "正确的输入为数字";
        return false;
    }
    auto fail = [&](const char* text, EnumField which) {
        message = text;
        field = which;
        return false;
    };
    if (y < 2000 || y > 2099) return fail("年份输入错误，请输入2000~2099之间的数值", EnumField::Year);
    if (mo < 1 || mo > 12) return fail("月份输入错误，请输入1~12之间的数值", EnumField::Month);
    // The day can be judged only after year and month have passed, because its upper bound comes
    // from both.
    const structRange days = DayRange(y, mo);
    if (d < days.nLow || d > days.nHigh) {
        // The message is chosen by the month's last day: 31 April gets the range 1 to 30 and
        // therefore the text for 30.
        switch (days.nHigh) {
        case 31: return fail("日期输入错误，该月的正确日期为1~31之间", EnumField::Day);
        case 30: return fail("日期输入错误，该月的正确日期为1~30之间", EnumField::Day);
        case 29: return fail("日期输入错误，该月的正确日期为1~29之间", EnumField::Day);
        default: return fail("日期输入错误，该月的正确日期为1~28之间", EnumField::Day);
        }
    }
    if (h < 0 || h > 23) return fail("小时输入错误，请输入0~23之间的数值", EnumField::Hour);
    if (mi < 0 || mi > 59) return fail("分钟输入错误，请输入0~59之间的数值", EnumField::Minute);
    if (s < 0 || s > 59) return fail("秒输入错误，请输入0~59之间的数值", EnumField::Second);
    // The members change together and only after the last check, so a refusal leaves the earlier
    // values whole.
    m_nYear = y;
    m_nMonth = mo;
    m_nDay = d;
    m_nHour = h;
    m_nMinute = mi;
    m_nSecond = s;
    message.clear();
    return true;
}

int CPLCTimeSetLogic::DayOfWeek(int year, int month, int day)
{
    // Sakamoto's method: 0 Sunday.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // Keeps the table index within 0 to 11; the 0 returned for a bad month is the same number as
    // Sunday.
    if (month < 1 || month > 12) return 0;
    // January and February count with the year before, so that a leap day affects only the dates
    // after it.
    if (month < 3) year -= 1;
    // For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

structPLCTime CPLCTimeSetLogic::Record() const
{
    structPLCTime t;
    t.wYear = static_cast<uint16_t>(m_nYear);
    t.wMonth = static_cast<uint16_t>(m_nMonth);
    t.wDay = static_cast<uint16_t>(m_nDay);
    t.wHour = static_cast<uint16_t>(m_nHour);
    t.wMinute = static_cast<uint16_t>(m_nMinute);
    t.wSecond = static_cast<uint16_t>(m_nSecond);
    t.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(m_nYear, m_nMonth, m_nDay));
    return t;
}

bool CPLCTimeSetLogic::SetTime(IOnlineFrame& frame)
{
    const structPLCTime record = Record();
    const int result = CComm::SetVKRClock(&record, EXECUTE_WAIT, LEVEL_URGENT);
    // Success is reported as well as failure, before the result is reduced to a bool.
    frame.ReportCommResult(result, k_setTime);
    return result == comm_result::kSuccess;
}

bool CPLCTimeSetLogic::OnSetTime(IOnlineFrame& frame, const std::string& year, const std::string& month,
                                 const std::string& day, const std::string& hour, const std::string& minute,
                                 const std::string& second, EnumField& field)
{
    field = EnumField::None;
    // A failed password check returns before the texts are read, with field still None and no
    // message from here.
    if (!frame.CheckDownloadPassword()) return false;
    std::string message;
    if (!Validate(year, month, day, hour, minute, second, message, field)) {
        platform::g_fPrompter().Message(message, platform::EnumPromptIcon::Warning);
        return false;
    }
    return SetTime(frame);
}

void g_fOnPLCClock(IOnlineFrame& frame, const ConnectedModelQuery& model, const PLCTimeSetRunner& runDialog,
                   CPLCTimeSetLogic::ClockSource clock)
{
    std::string connected;
    if (!model || !model(connected)) return;
    std::string upper = connected;
    // The comparison uses an upper-case copy, so "qx308" is refused like "QX308". This happens
    // before the clock is read from the PLC.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "QX308" || upper == "QXNW") {
        platform::g_fPrompter().Message("该类型PLC不支持此命令", platform::EnumPromptIcon::Warning);
        return;
    }
    structPLCTime time;
    const int result = CComm::GetVKRClock(&time, EXECUTE_WAIT, LEVEL_URGENT);
    if (result != comm_result::kSuccess) {
        frame.ReportCommResult(result, "取得PLC时钟时间");
        return;
    }
    // The logic lives on this stack frame, so a runner must not keep the reference after it
    // returns. The runner's result is not used: the sending happens inside OnSetTime.
    CPLCTimeSetLogic logic(std::move(clock));
    logic.SetFromRecord(time);
    if (runDialog) runDialog(logic);
}
