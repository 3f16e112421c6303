#pragma once
// The positioning wizard's own texts by id, in the UI language the IDE set
// (Chinese, or English when the IDE runs in English).

#include <string>

std::string g_fPOSString(int id);
// The text formatted printf-style.
std::string g_fPOSFormat(int id, ...);
