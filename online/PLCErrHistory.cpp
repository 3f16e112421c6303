/*
 * Unpacks the controller's fault registers into ready-made text rows, one array of five strings
 * per recorded fault. BuildRows walks the records at fixed offsets, has FormatTime turn three
 * packed words into a date, and asks the model's reader for a description. StartElement names the
 * register where the caller's read has to begin.
 */
#include "online/PLCErrHistory.h"

#include "defs/HWLexer.h"

#include <cstdio>

const char* const CPLCErrHistory::k_strColumnFormat = "  |  故障代码 |  故障描述 |   发生时间  |   用户自定义 ";
const int CPLCErrHistory::k_aColumnWidths[5] = {400, 800, 2400, 2400, 3200};

std::string CPLCErrHistory::FormatTime(uint16_t yearMonth, uint16_t dayHour, uint16_t minuteSecond)
{
    char text[64];
    // Each word holds two plain binary bytes: 0x1805, 0x0C09, 0x1E07 give "2024-5-12  9:30:7".
    std::snprintf(text, sizeof text, "20%02d-%d-%d  %d:%d:%d", yearMonth >> 8, yearMonth & 0xFF, dayHour >> 8,
                  dayHour & 0xFF, minuteSecond >> 8, minuteSecond & 0xFF);
    return text;
}

std::string CPLCErrHistory::StartElement()
{
    return "D" + std::to_string(k_nFirstRegister);
}

std::vector<CPLCErrHistory::Row> CPLCErrHistory::BuildRows(const std::vector<uint16_t>& words, IHWLexer* hardware)
{
    auto word = [&words](size_t i) -> uint16_t { return i < words.size() ? words[i] : 0; };
    std::vector<Row> rows;
    for (int k = 0; k < k_nRecords; ++k) {
        const size_t base = static_cast<size_t>(k) * k_nRecordWords;
        // An unused record is skipped, not taken as the end; numbering from rows.size() keeps the
        // shown numbers free of gaps.
        if (word(base) == 0) continue;
        Row row;
        row[0] = std::to_string(rows.size() + 1);
        const unsigned code = word(base + 4);
        row[1] = std::to_string(code);
        std::string desc, level;
        if (hardware && hardware->GetRunErrorInfo(static_cast<int>(code), desc, level)) row[2] = desc;
        row[3] = FormatTime(word(base + 1), word(base + 2), word(base + 3));
        char user[80];
        std::snprintf(user, sizeof user, "%u;%u;%u;%u;%u", word(base + 5), word(base + 6), word(base + 7),
                      word(base + 8), word(base + 9));
        row[4] = user;
        rows.push_back(row);
    }
    return rows;
}
