/*
 * Steps a spin's text by reading it with strtol, wrapping it inside the range and writing it back
 * in the same base.
 */
#include "SpinStep.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

std::string g_fSpinStepped(const std::string& text, int base, long low, long high, int steps)
{
    base = base == 8 ? 8 : 10;
    // The range's ends are written in the base's digits (octal X 0 .. 177).
    auto value = [base](long written) {
        return base == 8 ? std::strtol(std::to_string(written).c_str(), nullptr, 8) : written;
    };
    // In base 8 the bound 177 becomes 127, because its decimal digits are reread as octal.
    const long lo = value(low), hi = value(high);
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, base);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE)
        n = lo;
    else if (n < lo || n > hi)
        n = std::min(std::max(n, lo), hi);
    else {
        const long span = hi - lo + 1;
        // The second modulo lifts a negative remainder: in 0..9, stepping 0 by -1 gives -1 % 10 =
        // -1, then 9.
        n = lo + (((n - lo + steps) % span) + span) % span;
    }
    if (base == 10) return std::to_string(n);
    const bool negative = n < 0;
    unsigned long u = negative ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    std::string out;
    do {
        out.insert(out.begin(), static_cast<char>('0' + u % 8));
        u /= 8;
    } while (u > 0);
    return negative ? "-" + out : out;
}

