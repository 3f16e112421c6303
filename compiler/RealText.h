#pragma once
// The text of a REAL constant as the IL shows it: the shortest decimal text
// that reads back to the same 32-bit value, always with a decimal point (and
// an exponent when the value needs one), so that it lexes again as a real.

#include <string>

std::string g_fRealConstantText(float value);
