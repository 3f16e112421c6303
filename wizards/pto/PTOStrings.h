#pragma once
// The envelope wizard's own texts by id, in the UI language the IDE set
// (Chinese, or English when the IDE runs in English).

#include <string>

std::string g_fPTOString(int id);
// The text formatted printf-style.
std::string g_fPTOFormat(int id, ...);
// The standard message for a number outside its range, and for a text over its length.
std::string g_fPTORangeText(int low, int high);
std::string g_fPTOLengthText(int maxLength);
