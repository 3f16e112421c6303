#include "tables/vartables/VarNameCheck.h"

#include "platform/TextCodec.h"
#include "tables/grid/ElementAddress.h"

#include <limits>

size_t g_fVarTextBytes(const std::string& utf8)
{
    auto bytes = platform::g_fGbkByteLength(utf8);
    return bytes ? *bytes : std::numeric_limits<size_t>::max();
}

namespace {

// The code points of a UTF-8 text; a malformed sequence counts as one code 0xFFFD per byte.
std::u32string codePoints(const std::string& text)
{
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        char32_t cp = ok ? (extra == 0 ? b : (b & (0x3F >> extra))) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool isForbidden(char32_t c)
{
    return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 || (c >= 123 && c <= 255);
}

} // namespace

int g_fCheckVarName(const std::string& name, int bits, const std::function<bool(const std::string&)>& isKeyword)
{
    bits &= ~(k_nVarBadChar | k_nVarNameTooLong | k_nVarReserved);
    if (g_fVarTextBytes(name) > static_cast<size_t>(k_nVarNameMaxBytes)) bits |= k_nVarNameTooLong;
    if (name.empty()) return bits;
    if ((isKeyword && isKeyword(name)) || CElementAddress::IsElementAddress(name)) bits |= k_nVarReserved;
    const std::u32string cps = codePoints(name);
    bool bad = !cps.empty() && cps.front() >= U'0' && cps.front() <= U'9';
    for (char32_t c : cps) bad = bad || isForbidden(c);
    if (bad) bits |= k_nVarBadChar;
    return bits;
}
