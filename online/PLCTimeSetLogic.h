#pragma once
// CPLCTimeSetLogic: what the PLC clock dialog (CPLCTimeSet, "PLC时间") does
// with its six values: the spin ranges (the days follow the month and the
// year shown), the PC's time on "当前时间", the checks of "设置时间" in their
// order with their messages, and the setting of the PLC's clock.
// OnPLCClock is the PLC menu's clock command around the dialog.

#include "comm/CommRecords.h"

#include <functional>
#include <string>

class IOnlineFrame;

// True for a leap year of the Gregorian calendar.
bool g_fLeapYear(int year);

class CPLCTimeSetLogic {
public:
    // The edits, by the order of their checks.
    enum class EnumField { None, Year, Month, Day, Hour, Minute, Second };

    struct structRange {
        int nLow, nHigh;
        bool operator==(const structRange&) const = default;
    };

    // The clock of the PC (local time); tests give a fixed one.
    using ClockSource = std::function<structPLCTime()>;

    explicit CPLCTimeSetLogic(ClockSource clock = ClockSource());

    // The values shown (the day of the week is not).
    int m_nYear = 2000, m_nMonth = 1, m_nDay = 1, m_nHour = 0, m_nMinute = 0, m_nSecond = 0;

    void SetFromRecord(const structPLCTime& time);
    // "当前时间": the PC's time now into the values (nothing is sent).
    void TakeCurrentTime();

    // Spin ranges.
    static structRange YearRange() { return {2000, 2099}; }
    static structRange MonthRange() { return {1, 12}; }
    static structRange HourRange() { return {0, 23}; }
    static structRange MinuteRange() { return {0, 59}; }
    static structRange SecondRange() { return {0, 59}; }
    // 1 to 31, 30 or 29/28 by the month and year (a month out of range: 1 to 31).
    static structRange DayRange(int year, int month);

    // Reads the six edit texts (year, month, day, hour, minute, second) and
    // checks them in order. False with the message and the edit to focus;
    // true with the values taken.
    bool Validate(const std::string& year, const std::string& month, const std::string& day, const std::string& hour,
                  const std::string& minute, const std::string& second, std::string& message, EnumField& field);

    // The record that "设置时间" sends (the day of the week derived from the date, 0 Sunday).
    structPLCTime Record() const;
    static int DayOfWeek(int year, int month, int day);

    // Sends the values to the PLC's clock; the result line goes to the output
    // pane; true on success.
    bool SetTime(IOnlineFrame& frame);
    // "设置时间": the download password, the checks (a refusal is shown and
    // field names the edit to focus), the clock. True when the dialog closes.
    bool OnSetTime(IOnlineFrame& frame, const std::string& year, const std::string& month, const std::string& day,
                   const std::string& hour, const std::string& minute, const std::string& second, EnumField& field);

private:
    ClockSource m_clock;
};

// The dialog of the clock command: the logic with the PLC's time filled in; true when it closed with OK.
using PLCTimeSetRunner = std::function<bool(CPLCTimeSetLogic&)>;
// The connected PLC's model name; false when it cannot be told (the query shows its own message).
using ConnectedModelQuery = std::function<bool(std::string& model)>;

// The PLC menu's clock command.
void g_fOnPLCClock(IOnlineFrame& frame, const ConnectedModelQuery& model, const PLCTimeSetRunner& runDialog,
                   CPLCTimeSetLogic::ClockSource clock = CPLCTimeSetLogic::ClockSource());
