#pragma once
// The number fields of the GPRS dialogs: a whole decimal number within its
// range, and the range message (62745) with the two bounds.

#include <string>

bool g_fParseGPRSNumber(const std::string& text, long low, long high, long& value);
std::string g_fGPRSRangeMessage(long low, long high);
