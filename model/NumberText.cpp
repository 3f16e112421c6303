/*
 * Scans the text once from left to right against the number grammar and calls strtod only when
 * every character has been used.
 */
#include "NumberText.h"

#include <cctype>
#include <cstdlib>

bool IsNumberString(const std::string& text, double* value)
{
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // Digits before and after the point count together, so "1." and ".5" pass while "-" and "."
    // are refused.
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    if (i != n) return false;
    if (value) *value = std::strtod(text.c_str(), nullptr);
    return true;
}
