#include "tables/montable/MonValueFormat.h"

#include "defs/HWLexer.h"
#include "model/NumberText.h"
#include "model/SoftAddr.h"
#include "model/StringTable.h"
#include "tables/grid/ElementAddress.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isOnOff(const std::string& text) { return text == "ON" || text == "OFF"; }

std::string format(const char* pattern, long long value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string binaryDigits(uint64_t value)
{
    if (value == 0) return "0";
    std::string digits;
    for (; value; value >>= 1) digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    return digits;
}

uint64_t parseHex(const std::string& digits)
{
    uint64_t value = 0;
    for (char c : digits) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        if (d < 0 || d > 15) break;
        value = (value << 4) | static_cast<uint64_t>(d);
    }
    return value;
}

// The number of a text: after "16#" hexadecimal, otherwise a decimal integer.
uint64_t parseInteger(const std::string& text)
{
    if (startsWith(text, "16#")) return parseHex(text.substr(3));
    return static_cast<uint64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

float parseReal(const std::string& text)
{
    float value = 0;
    if (std::sscanf(text.c_str(), "%e", &value) != 1) return 0;
    return value;
}

uint32_t realBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The hexadecimal digits of a decimal text for the type (lower case), "" for an unknown type.
std::string decimalToHexDigits(const std::string& text, int type)
{
    switch (type) {
    case softaddr::kWord:
    case softaddr::kInt: return format("%llx", static_cast<long long>(parseInteger(text) & 0xFFFF));
    case softaddr::kDWord:
    case softaddr::kDInt: return format("%llx", static_cast<long long>(parseInteger(text) & 0xFFFFFFFFu));
    case softaddr::kReal: return format("%08llx", static_cast<long long>(realBits(parseReal(text))));
    default: return "";
    }
}

std::string hexDigitsToDecimal(const std::string& digits, int type)
{
    const uint64_t value = parseHex(digits);
    switch (type) {
    case softaddr::kWord: return format("%lld", static_cast<long long>(value & 0xFFFF));
    case softaddr::kInt: return format("%lld", static_cast<int16_t>(value & 0xFFFF));
    case softaddr::kDWord: return format("%lld", static_cast<long long>(value & 0xFFFFFFFFu));
    case softaddr::kDInt: return format("%lld", static_cast<int32_t>(value & 0xFFFFFFFFu));
    case softaddr::kReal: return TransFloatToString(CMonValueFormat::HexToReal(digits));
    default: return "";
    }
}

bool allOf(const std::string& text, const char* allowed)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!std::strchr(allowed, c)) return false;
    return true;
}

bool isIntegerText(const std::string& text)
{
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

bool isSixteenBit(int type) { return type == softaddr::kWord || type == softaddr::kInt; }

// The value of a pattern of the type's width, signed for INT and DINT.
long long patternValue(uint64_t bits, int type)
{
    switch (type) {
    case softaddr::kWord: return static_cast<long long>(bits & 0xFFFF);
    case softaddr::kInt: return static_cast<int16_t>(bits & 0xFFFF);
    case softaddr::kDWord: return static_cast<long long>(bits & 0xFFFFFFFFu);
    default: return static_cast<int32_t>(bits & 0xFFFFFFFFu);
    }
}

} // namespace

const std::string& CMonValueFormat::FormatWord(int displayType)
{
    static const std::string words[3] = {g_fLoadString(62680), g_fLoadString(62681), g_fLoadString(62682)};
    return words[displayType >= 0 && displayType <= 2 ? displayType : 0];
}

int CMonValueFormat::FormatIndex(const std::string& word)
{
    for (int i = 1; i <= 2; ++i)
        if (word == FormatWord(i)) return i;
    return 0;
}

std::string CMonValueFormat::BinToHex(const std::string& binary)
{
    std::string hex;
    int value = 0, bits = 0;
    for (size_t i = binary.size(); i-- > 0;) {
        value |= (binary[i] == '1' ? 1 : 0) << bits;
        if (++bits == 4 || i == 0) {
            hex.insert(hex.begin(), "0123456789ABCDEF"[value]);
            value = bits = 0;
        }
    }
    const size_t first = hex.find_first_not_of('0');
    if (first == std::string::npos) return hex.empty() ? hex : "0";
    return hex.substr(first);
}

std::string CMonValueFormat::HexToBin(const std::string& hex)
{
    std::string binary;
    for (char c : hex) {
        const uint64_t d = parseHex(std::string(1, c));
        for (int bit = 3; bit >= 0; --bit) binary += (d >> bit) & 1 ? '1' : '0';
    }
    return binary;
}

float CMonValueFormat::HexToReal(const std::string& hex)
{
    uint32_t bits = 0;
    int byte = 0;
    for (size_t end = hex.size(); end > 0 && byte < 4; ++byte) {
        const size_t begin = end >= 2 ? end - 2 : 0;
        bits |= static_cast<uint32_t>(parseHex(hex.substr(begin, end - begin)) & 0xFF) << (8 * byte);
        end = begin;
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string CMonValueFormat::ToBinary(const std::string& text, int type)
{
    if (text.empty() || startsWith(text, "2#")) return text;
    if (type == softaddr::kReal) {
        const std::string hex = ToHex(text, type);
        return "2#" + HexToBin(hex.substr(3));
    }
    const uint64_t value = parseInteger(text);
    switch (type) {
    case softaddr::kWord:
    case softaddr::kInt: return "2#" + binaryDigits(value & 0xFFFF);
    case softaddr::kDWord:
    case softaddr::kDInt: return "2#" + binaryDigits(value & 0xFFFFFFFFu);
    default: return "2#";
    }
}

std::string CMonValueFormat::ToHex(const std::string& text, int type)
{
    if (text.empty() || startsWith(text, "16#")) return text;
    if (startsWith(text, "2#")) return "16#" + BinToHex(text.substr(2));
    return "16#" + decimalToHexDigits(text, type);
}

std::string CMonValueFormat::ToDecimal(const std::string& text, int type)
{
    if (startsWith(text, "2#")) return hexDigitsToDecimal(BinToHex(text.substr(2)), type);
    if (startsWith(text, "16#")) return hexDigitsToDecimal(text.substr(3), type);
    if (type == softaddr::kReal && !text.empty()) return TransFloatToString(parseReal(text));
    return text;
}

std::string CMonValueFormat::Reformat(const std::string& text, int displayType, int type)
{
    if (text.empty() || isOnOff(text)) return text;
    switch (displayType) {
    case 0: return ToBinary(text, type);
    case 1: return ToDecimal(text, type);
    case 2: return ToHex(text, type);
    default: return text;
    }
}

std::string CMonValueFormat::RemoveLeadingZeros(std::string text)
{
    while (text.size() >= 2 && text[0] == '0') text.erase(0, 1);
    while ((startsWith(text, "+") || startsWith(text, "-")) && text.size() >= 3 && text[1] == '0') text.erase(1, 1);
    return text;
}

bool CMonValueFormat::CheckRealRange(float value)
{
    // The low bound as a single-precision value is the smallest denormal itself, which is refused.
    const float magnitude = std::fabs(value);
    return value == 0 || (magnitude > static_cast<float>(1.401298e-45) && static_cast<double>(magnitude) <= 3.402823e38);
}

bool CMonValueFormat::CheckNewValue(const std::string& address, int type, const std::string& text, IHWLexer* hardware)
{
    if (address.empty()) return false;
    if (type == softaddr::kBool) return isOnOff(text);
    if (startsWith(text, "2#")) {
        const std::string digits = RemoveLeadingZeros(text.substr(2));
        return allOf(digits, "01") && CheckLimit(address, digits, type, 2, hardware);
    }
    if (startsWith(text, "16#")) {
        std::string digits = text.substr(3);
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        digits = RemoveLeadingZeros(digits);
        return allOf(digits, "0123456789ABCDEF") && CheckLimit(address, digits, type, 16, hardware);
    }
    const std::string digits = RemoveLeadingZeros(text);
    if (digits.empty() || !IsNumberString(digits)) return false;
    // The integer types take whole numbers only ("1.5" and "1e3" are no WORD).
    if (type != softaddr::kReal && !isIntegerText(digits)) return false;
    return CheckLimit(address, digits, type, 10, hardware);
}

bool CMonValueFormat::CheckLimit(const std::string& address, const std::string& digits, int type, int radix,
                                 IHWLexer* hardware)
{
    int low = 0, high = 0;
    const bool bounded = hardware && hardware->GetSpecRegisterRange(address.c_str(), low, high) != 0;
    const auto withinBounds = [&](long long value) { return !bounded || (value >= low && value <= high); };

    if (radix == 2 || radix == 16) {
        const size_t most = radix == 2 ? (isSixteenBit(type) ? 16 : 32) : (isSixteenBit(type) ? 4 : 8);
        if (digits.size() > most) return false;
        const std::string hex = radix == 2 ? BinToHex(digits) : digits;
        if (type == softaddr::kReal) return CheckRealRange(HexToReal(hex));
        // An element with its own bounds takes the pattern's value within them.
        return withinBounds(patternValue(parseHex(hex), type));
    }

    if (type == softaddr::kReal) return CheckRealRange(parseReal(digits));
    const bool negative = startsWith(digits, "-");
    const std::string magnitude = negative || startsWith(digits, "+") ? digits.substr(1) : digits;
    const size_t d = magnitude.size();
    const auto notAbove = [&](const char* limit) { return d < std::strlen(limit) || magnitude <= limit; };
    bool valid = true;
    switch (type) {
    case softaddr::kWord: valid = !negative && d <= 5 && notAbove("65535"); break;
    case softaddr::kInt: valid = d <= 5 && notAbove(negative ? "32768" : "32767"); break;
    case softaddr::kDWord: valid = !negative && d <= 10 && notAbove("4294967295"); break;
    case softaddr::kDInt: valid = d <= 10 && notAbove(negative ? "2147483648" : "2147483647"); break;
    default: break;
    }
    // The bounds compare the value itself, sign included.
    return valid && withinBounds(std::strtoll(digits.c_str(), nullptr, 10));
}

unsigned CMonValueFormat::DataTypeMask(const std::string& address, IHWLexer* hardware, const FnElemType& elemTypeOf)
{
    std::string text = address;
    if (text.empty() || !CElementAddress::NormalizeAddress(text, hardware)) return 0;
    if (text[0] == 'K') return text.size() > 1 && text[1] >= '1' && text[1] <= '4' ? 6 : 56;  // bit groups
    const size_t prefixLength = text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1])) ? 1 : 2;
    const std::string prefix = text.substr(0, prefixLength), rest = text.substr(prefixLength);
    const bool numeric = !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
    if (prefix == "C") return numeric && std::strtol(rest.c_str(), nullptr, 10) < 200 ? 7 : 57;
    if (prefix == "T") return 7;
    if (!numeric || !elemTypeOf) return 0;
    unsigned mask = elemTypeOf(prefix);
    const long number = CElementAddress::ParseIndex(prefix, rest);
    if (mask > 56 && number >= 0
        && !(hardware && hardware->IsElemAddrValid(prefix.c_str(), static_cast<unsigned>(number + 1))))
        mask &= ~56u;  // no room for a double word
    return mask;
}

std::string CMonValueFormat::TypeList(unsigned mask)
{
    static const char* const words[] = {"BOOL", "WORD", "INT", "DWORD", "DINT", "REAL"};
    std::string list;
    for (int bit = 0; bit < 6; ++bit)
        if (mask & (1u << bit)) list += (list.empty() ? "" : "|") + std::string(words[bit]);
    return list.empty() ? "WORD" : list;
}

std::string CMonValueFormat::FormatList(const std::string& typeWord)
{
    if (typeWord == "BOOL") return FormatWord(0);
    return FormatWord(1) + "|" + FormatWord(0) + "|" + FormatWord(2);
}

bool CMonValueFormat::IsWordInList(const std::string& word, const std::string& list)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('|', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, word) == 0 && end - start == word.size()) return true;
        start = end + 1;
    }
    return false;
}

std::string CMonValueFormat::FirstWord(const std::string& list) { return list.substr(0, list.find('|')); }
