#pragma once
// The number spins' step: the text read in its base (8 or 10), stepped and
// written back in that base.

#include <string>

// The text after stepping text (in base) by steps within [low, high],
// wrapping at the ends; the range's ends are written in the base's digits
// (octal X 0 .. 177). A text that is no number starts from low; a number
// outside the range goes to the nearer end.
std::string g_fSpinStepped(const std::string& text, int base, long low, long high, int steps);
