#pragma once
// The fault history the PLC keeps in D7800-D7899 (ten records of ten words:
// recorded flag, year/month, day/hour, minute/second, fault code, five user
// values), turned into the rows of the error history grid.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class IHWLexer;

class CPLCErrHistory {
public:
    static constexpr int k_nFirstRegister = 7800;
    static constexpr int k_nWordCount = 100;
    static constexpr int k_nRecordWords = 10;
    static constexpr int k_nRecords = 10;
    // The grid: one header row and ten record rows of five columns.
    static const char* const k_strColumnFormat; // string 63380
    static const int k_aColumnWidths[5];
    static constexpr unsigned k_nBackColor = 0xFFE4C4; // (196, 228, 255) as 0x00BBGGRR

    using Row = std::array<std::string, 5>; // number, code, description, time, user values

    // words: the history words as read (a short array counts as zeros).
    // hardware: the connected model's reader, or null (descriptions empty).
    static std::vector<Row> BuildRows(const std::vector<uint16_t>& words, IHWLexer* hardware);
    // "20yy-m-d  h:m:s" from words 1 to 3 of a record; the year keeps two
    // digits (a year 5 is 2005).
    static std::string FormatTime(uint16_t yearMonth, uint16_t dayHour, uint16_t minuteSecond);
    // The start element of the read: "D7800".
    static std::string StartElement();
};
