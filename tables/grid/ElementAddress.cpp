/*
 * Checks, rewrites and orders element addresses. CSymbolNameParser splits a text into register,
 * digits, K count and index; NormalizeAddress rebuilds it once the hardware accepts it, while
 * MakeSortKey pads the same pieces without asking the hardware. An element number is read twice:
 * ParseIndex gives the value to check, decimalValue the digits to write. X017 is thus checked as
 * 15 and written as X17.
 */
#include "tables/grid/ElementAddress.h"

#include "defs/HWLexer.h"
#include "model/SymbolNameParser.h"
#include "platform/TextCodec.h"

#include <cctype>

namespace {

bool allDigits(const std::string& digits)
{
    if (digits.empty()) return false;
    for (char ch : digits)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The digits as a decimal integer; -1 when they do not fit an int.
long decimalValue(const std::string& digits)
{
    if (!allDigits(digits)) return -1;
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    // Leading zeros do not count. At most nine digits remain, so the largest result is 999999999
    // and std::stol cannot overflow.
    if (digits.size() - first > 9) return -1;
    return std::stol(digits.substr(first));
}

// The digits padded to at least four places ("%.4d" of their value), leading zeros beyond four gone.
std::string padded(const std::string& digits)
{
    // Zeros alone leave an empty core, which fills up to "0000"; "00012" becomes "0012", and a
    // longer number is never cut.
    size_t first = digits.find_first_not_of('0');
    std::string core = first == std::string::npos ? std::string() : digits.substr(first);
    if (core.size() < 4) core.insert(0, 4 - core.size(), '0');
    return core;
}

bool accepted(IHWLexer* hardware, const std::string& reg, long value)
{
    // The sign is tested before the cast, which would turn -1 into a huge number. Callers can
    // therefore pass a failed parse straight in.
    return value >= 0 && hardware->IsElemAddrValid(reg.c_str(), static_cast<unsigned>(value)) == 1;
}

} // namespace

long CElementAddress::ParseIndex(const std::string& reg, const std::string& digits)
{
    std::string upper = platform::g_fAsciiUpper(reg);
    if (!allDigits(digits)) return -1;
    if (upper == "X" || upper == "Y") {
        long value = 0;
        for (char ch : digits) {
            if (ch > '7') return -1;
            value = value * 8 + (ch - '0');
            // The limit is 268435455, and 268435455 * 8 + 7 is just 0x7FFFFFFF, so the next digit
            // cannot overflow even a 32-bit long.
            if (value > 0x7FFFFFFF / 8) return -1;
        }
        return value;
    }
    return decimalValue(digits);
}

bool CElementAddress::NormalizeAddress(std::string& text, IHWLexer* hardware)
{
    if (!hardware) return false;
    CSymbolNameParser parser(text, 0);
    std::string reg;
    int kind = parser.GetResult(reg);
    const std::string& number = parser.GetNumberText();
    if (reg.empty() || number.empty()) return false;
    long v = ParseIndex(reg, number);
    long shown = decimalValue(number);
    if (v < 0 || shown < 0) return false;

    std::string result;
    switch (kind) {
    case CSymbolNameParser::SYMBOL_ELEMENT:
        if (!accepted(hardware, reg, v)) return false;
        result = reg + std::to_string(shown);
        break;
    case CSymbolNameParser::SYMBOL_BIT_GROUP:
    case CSymbolNameParser::SYMBOL_INDEXED_BIT_GROUP: {
        long n = decimalValue(parser.GetKDigits());
        if (n < 1 || n > 8) return false;
        // Each K stands for four bits, and both ends must exist. K2X10 starts at 8 and ends at 8 +
        // 4 * 2 - 1 = 15, which is X17.
        if (!accepted(hardware, reg, v) || !accepted(hardware, reg, v + 4 * n - 1)) return false;
        result = "K" + std::to_string(n) + reg + std::to_string(shown);
        if (kind == CSymbolNameParser::SYMBOL_INDEXED_BIT_GROUP) {
            long index = decimalValue(parser.GetIndexNumber());
            if (!accepted(hardware, parser.GetIndexReg(), index)) return false;
            result += parser.GetIndexReg() + std::to_string(index);
        }
        break;
    }
    case CSymbolNameParser::SYMBOL_INDEXED: {
        long index = decimalValue(parser.GetIndexNumber());
        if (!accepted(hardware, reg, v) || !accepted(hardware, parser.GetIndexReg(), index)) return false;
        result = reg + std::to_string(shown) + parser.GetIndexReg() + std::to_string(index);
        break;
    }
    default:
        return false;
    }
    // The only write to text, so every refusal above leaves it as it came.
    text = platform::g_fAsciiUpper(result);
    return true;
}

bool CElementAddress::IsLocalRegister(const std::string& text)
{
    std::string reg;
    CSymbolNameParser(text, 0).GetResult(reg);
    return reg == "LM" || reg == "V";
}

bool CElementAddress::IsElementAddress(const std::string& text) { return g_fIsElementAddress(text); }

std::string CElementAddress::MakeSortKey(const std::string& text)
{
    CSymbolNameParser parser(text, 0);
    std::string reg;
    int kind = parser.GetResult(reg);
    if (reg.empty()) return text;
    switch (kind) {
    case CSymbolNameParser::SYMBOL_ELEMENT:
        // The digits are padded as written, without octal conversion for X and Y; octal digits of
        // equal length already sort like their values.
        return reg + padded(parser.GetNumberText());
    case CSymbolNameParser::SYMBOL_BIT_GROUP:
        return "K" + padded(parser.GetKDigits()) + reg + padded(parser.GetNumberText());
    case CSymbolNameParser::SYMBOL_INDEXED:
        return reg + padded(parser.GetNumberText()) + parser.GetIndexReg() + padded(parser.GetIndexNumber());
    case CSymbolNameParser::SYMBOL_INDEXED_BIT_GROUP:
        return "K" + padded(parser.GetKDigits()) + reg + padded(parser.GetNumberText()) + parser.GetIndexReg()
               + padded(parser.GetIndexNumber());
    default:
        return text;
    }
}

int CElementAddress::CompareSortKeys(const std::string& first, const std::string& second)
{
    // "D5" against "D10" compares D0005 with D0010 and gives -1, where the plain texts would sort
    // the other way. "D5" and "D005" share a key and give 0.
    int order = MakeSortKey(first).compare(MakeSortKey(second));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
