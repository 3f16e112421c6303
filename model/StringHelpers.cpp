/*
 * Checks and converts names and numbers, and measures, splits and cuts UTF-8 text by its width in
 * GBK bytes. The width functions walk the text in the same way: CharLength gives the step in UTF-8
 * bytes and AnsiWidth the cost of that character, so their counts agree. The functions keep no
 * state between calls.
 */
#include "model/StringHelpers.h"

#include "platform/TextCodec.h"

#include <cctype>
#include <cstdint>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the UTF-8 character starting at text[i] (1 for a stray byte).
size_t CharLength(const std::string& text, size_t i)
{
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is clipped, so a walk adding this length ends
    // exactly at text.size().
    if (i + n > text.size()) n = text.size() - i;
    return n;
}

size_t AnsiWidth(const std::string& ch)
{
    if (ch.size() == 1) return 1;
    auto n = platform::g_fGbkByteLength(ch);
    return n ? *n : 2;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

bool g_fIsValidSBRName(const std::string& name)
{
    // Validity is settled here for the whole name, which is why the loop below can let bytes from
    // 0x80 up pass one by one.
    if (name.empty() || !platform::g_fIsValidUtf8(name)) return false;
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name) {
        if (c >= 0x80) continue;
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

std::string g_fConvertString(const std::string& text, int direction)
{
    static const std::string prefix = "PRE_";
    if (direction == 1) {
        // The strict size test keeps a bare "PRE_" as it is instead of making an empty name. Case
        // is ignored: "pre_2X" gives "2X".
        if (text.size() > prefix.size() && platform::g_fEqualsNoCase(text.substr(0, prefix.size()), prefix))
            return text.substr(prefix.size());
        return text;
    }
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) return prefix + text;
    return text;
}

std::string g_fTrim(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string ConvertToDEC(const std::string& text)
{
    std::string t = platform::g_fAsciiUpper(g_fTrim(text));
    if (t.empty()) return t;
    std::string digits;
    int base = 10;
    // The first matching form decides. "H0C", "0CH" and "0X0C" all leave the digits "0C" in base
    // 16 and end as "12"; "0X1H" is taken by its prefix, and the H left in "1H" makes it no
    // number.
    if (t.size() > 1 && t[0] == 'K') {
        digits = t.substr(1);
    } else if (t.size() > 2 && t[0] == '0' && t[1] == 'X') {
        digits = t.substr(2);
        base = 16;
    } else if (t.size() > 1 && t[0] == 'H') {
        digits = t.substr(1);
        base = 16;
    } else if (t.size() > 1 && t.back() == 'H') {
        digits = t.substr(0, t.size() - 1);
        base = 16;
    } else {
        digits = t;
    }
    // Sixteen hexadecimal digits just fill 64 bits and sixteen decimal ones need fewer, so value
    // cannot overflow below.
    if (digits.empty() || digits.size() > 16) return t;
    uint64_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return t;
        value = value * base + d;
    }
    return std::to_string(value);
}

std::vector<std::string> g_fSplitString(const std::string& text, size_t maxBytes, int flag)
{
    std::vector<std::string> lines;
    if (maxBytes == 0) maxBytes = 1;
    std::string line;
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            // Pushed even when empty, so blank lines in the text survive.
            lines.push_back(line);
            line.clear();
            width = 0;
            ++i;
            continue;
        }
        if (c == '\r' && flag == 0) {
            ++i;
            continue;
        }
        size_t n = CharLength(text, i);
        std::string ch = text.substr(i, n);
        size_t w = AnsiWidth(ch);
        // With maxBytes 4, "abc" followed by a two-byte character makes 3 + 2 = 5, so "abc" is
        // closed first. A character wider than the limit itself still goes on an empty line, which
        // keeps the loop from pushing an empty one before it.
        if (width + w > maxBytes && !line.empty()) {
            lines.push_back(line);
            line.clear();
            width = 0;
        }
        line += ch;
        width += w;
        i += n;
    }
    // A final line feed adds no extra line: "a\n" gives one line. An empty text gives one empty
    // line, so the result has at least one element.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

bool g_fSafeBreakLine(std::string& text, size_t maxBytes)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = CharLength(text, i);
        size_t w = AnsiWidth(text.substr(i, n));
        if (width + w > maxBytes) {
            // i is the start of the character that does not fit, so the cut falls between
            // characters.
            text.resize(i);
            return false;
        }
        width += w;
        i += n;
    }
    return true;
}

void g_fAddSpaceChar(std::string& text, int count)
{
    // A negative count turned into size_t would be a huge length.
    if (count > 0) text.append(static_cast<size_t>(count), ' ');
}

size_t g_fFindSafeInsertPos(const std::string& text, size_t pos)
{
    // Also keeps the loop below from indexing past the end.
    if (pos >= text.size()) return text.size();
    while (pos > 0 && IsContinuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

bool g_fIsBlankString(const std::string& text)
{
    for (char c : text)
        if (!IsBlank(c)) return false;
    return true;
}

size_t g_fAnsiLength(const std::string& text)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = CharLength(text, i);
        width += AnsiWidth(text.substr(i, n));
        i += n;
    }
    return width;
}
