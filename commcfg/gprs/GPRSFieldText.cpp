/*
 * Parses a bounded decimal number from field text and formats the message naming its bounds.
 */
#include "commcfg/gprs/GPRSFieldText.h"

#include "model/StringTable.h"

#include <charconv>
#include <cstdio>

bool g_fParseGPRSNumber(const std::string& text, long low, long high, long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing must reach the end, so "12a" fails, as does an empty text.
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

std::string g_fGPRSRangeMessage(long low, long high)
{
    const std::string format = g_fLoadString(62745);
    char buf[256];
    std::snprintf(buf, sizeof buf, format.c_str(), static_cast<int>(low), static_cast<int>(high));
    return buf;
}
