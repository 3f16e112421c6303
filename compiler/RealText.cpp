/*
 * Turns a float into decimal text through std::to_chars, then reshapes it so that 5 becomes 5.0
 * and 1e+20 becomes 1.0E+20; infinities and NaN come out as 0.0.
 */
#include "compiler/RealText.h"

#include <charconv>
#include <cmath>

std::string g_fRealConstantText(float value)
{
    if (!std::isfinite(value))
        return "0.0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0.0";
    std::string text(buffer, end);
    size_t exponent = text.find_first_of("eE");
    std::string mantissa = text.substr(0, exponent);
    std::string tail = exponent == std::string::npos ? "" : text.substr(exponent + 1);
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    if (tail.empty())
        return mantissa;
    return mantissa + "E" + tail;
}
