#pragma once
// Whether a text is a decimal number as the element dialogs and tables take
// it: an optional sign, digits with an optional fraction, an optional
// exponent ("12", "-1", "1.5", ".5", "1e3", "-2.5E-3"). No blanks, no hex,
// no "inf" or "nan".

#include <string>

// True with the value (when asked) when the whole text is such a number.
bool IsNumberString(const std::string& text, double* value = nullptr);
