/*
 * Sorts an operand's text into a quoted string, a constant or an element address, and splits an
 * address into its parts. The constructor does all the parsing, trying constants before addresses
 * and using ParseElement for the class letters and number. GetResult, GetNumber and
 * CanForceOrWrite then only read the fields it set. A text that fits no form leaves m_nKind at its
 * initial value and the parts empty.
 */
#include "model/SymbolNameParser.h"

#include "model/StringHelpers.h"
#include "platform/TextCodec.h"

#include <cctype>

namespace {

const char* const k_aElementClasses[] = {"X", "Y", "M", "SM", "S", "LM", "T", "C", "HC", "D", "SD",
                                         "R", "V", "Z", "AI", "AQ"};

bool IsDigits(const std::string& s, size_t b, size_t e)
{
    // An empty range is no number, so a lone "-", "K" or "D10Z" is not accepted by the callers.
    if (b >= e) return false;
    for (size_t i = b; i < e; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

} // namespace

bool CSymbolNameParser::IsElementClass(const std::string& name)
{
    for (const char* c : k_aElementClasses)
        if (name == c) return true;
    return false;
}

bool CSymbolNameParser::IsOctalClass(const std::string& name) { return name == "X" || name == "Y"; }

// Reads the whole run of letters before looking it up, so SM10 is class SM and not S. The fields
// are set only on success, but pos moves on even when the result is false.
bool CSymbolNameParser::ParseElement(const std::string& t, size_t& pos)
{
    size_t b = pos;
    while (pos < t.size() && std::isalpha(static_cast<unsigned char>(t[pos]))) ++pos;
    std::string reg = t.substr(b, pos - b);
    size_t nb = pos;
    while (pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos]))) ++pos;
    if (!IsElementClass(reg) || nb == pos) return false;
    std::string number = t.substr(nb, pos - nb);
    // X18 is refused, so GetNumber can read the stored digits in base 8.
    if (IsOctalClass(reg) && number.find_first_of("89") != std::string::npos) return false;
    m_strReg = reg;
    m_strNumber = number;
    return true;
}

CSymbolNameParser::CSymbolNameParser(const std::string& text, int)
{
    std::string t = platform::g_fAsciiUpper(g_fTrim(text));
    if (t.empty()) return;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        m_nKind = SYMBOL_STRING;
        return;
    }
    // Constants.
    size_t s = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (IsDigits(t, s, t.size())) {
        m_nKind = SYMBOL_DEC_CONST;
        return;
    }
    size_t dot = t.find('.');
    // Digits are needed on both sides of the point: "-1.5" is a real constant, "1." and ".5" are
    // not.
    if (dot != std::string::npos && dot > s && IsDigits(t, s, dot) && IsDigits(t, dot + 1, t.size())) {
        m_nKind = SYMBOL_REAL_CONST;
        return;
    }
    if (t[0] == 'K') {
        size_t ks = (t.size() > 1 && (t[1] == '-' || t[1] == '+')) ? 2 : 1;
        // K100 and K-5 are constants; K4X0 fails here at its X and goes on to the bit group test
        // below.
        if (IsDigits(t, ks, t.size())) {
            m_nKind = SYMBOL_DEC_CONST;
            return;
        }
    }
    // "HC0" is the high-speed counter, not the number 0xC0.
    bool counter = t.size() > 2 && t[1] == 'C' && IsDigits(t, 2, t.size());
    // H0C is a hexadecimal constant, while HC0 skips this block and is parsed as class HC, number
    // 0.
    if (t[0] == 'H' && t.size() > 1 && !counter) {
        bool hex = true;
        for (size_t i = 1; i < t.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(t[i]))) hex = false;
        if (hex) {
            m_nKind = SYMBOL_HEX_CONST;
            return;
        }
    }
    size_t pos = 0;
    bool group = false;
    if (t[0] == 'K' && t.size() > 2 && std::isdigit(static_cast<unsigned char>(t[1]))) {
        size_t e = 1;
        while (e < t.size() && std::isdigit(static_cast<unsigned char>(t[e]))) ++e;
        // For K4X10, e stops at the X: "4" is kept as the group digits and ParseElement starts at
        // the X.
        if (e < t.size() && std::isalpha(static_cast<unsigned char>(t[e]))) {
            m_strKDigits = t.substr(1, e - 1);
            pos = e;
            group = true;
        }
    }
    if (!ParseElement(t, pos)) {
        m_strReg.clear();
        m_strKDigits.clear();
        return;
    }
    if (pos == t.size()) {
        m_nKind = group ? SYMBOL_BIT_GROUP : SYMBOL_ELEMENT;
        return;
    }
    // D10Z1 stops ParseElement at the Z, leaving class D, number 10, index register Z and index
    // number 1.
    if ((t[pos] == 'Z' || t[pos] == 'V') && IsDigits(t, pos + 1, t.size())) {
        m_strIndexReg = t.substr(pos, 1);
        m_strIndexNumber = t.substr(pos + 1);
        m_nKind = group ? SYMBOL_INDEXED_BIT_GROUP : SYMBOL_INDEXED;
        return;
    }
    // Something else follows the number, as in D10.5. The parts are cleared so that GetResult
    // gives an empty class for it.
    m_strReg.clear();
    m_strNumber.clear();
    m_strKDigits.clear();
}

int CSymbolNameParser::GetResult(std::string& first) const
{
    first = m_strReg;
    return m_nKind;
}

long CSymbolNameParser::GetNumber() const
{
    // Nine digits fit a 32-bit long, so std::stol cannot throw for range. X10 gives 8, D10 gives
    // 10, and -1 stands for no number or one too long.
    if (m_strNumber.empty() || m_strNumber.size() > 9) return -1;
    return std::stol(m_strNumber, nullptr, IsOctalClass(m_strReg) ? 8 : 10);
}

bool g_fIsElementAddress(const std::string& text)
{
    CSymbolNameParser parser(g_fTrim(text), 0);
    std::string first;
    int kind = parser.GetResult(first);
    // Constants and strings leave the class empty and end here.
    if (first.empty()) return false;
    return kind == CSymbolNameParser::SYMBOL_ELEMENT || kind == CSymbolNameParser::SYMBOL_BIT_GROUP ||
           kind == CSymbolNameParser::SYMBOL_INDEXED || kind == CSymbolNameParser::SYMBOL_INDEXED_BIT_GROUP;
}

bool CSymbolNameParser::CanForceOrWrite(int mode) const
{
    if (m_strReg == "HC" || m_strReg == "AI" || m_strReg == "AQ") return false;
    // Mode 1 takes a plain element only: M0 passes, K4M0 and D10Z1 do not. Other modes take all
    // four address forms.
    if (mode == 1) return m_nKind == SYMBOL_ELEMENT;
    return m_nKind == SYMBOL_ELEMENT || m_nKind == SYMBOL_BIT_GROUP || m_nKind == SYMBOL_INDEXED
           || m_nKind == SYMBOL_INDEXED_BIT_GROUP;
}

bool CanForceOrWrite(const std::string& address, int mode)
{
    return CSymbolNameParser(address, 0).CanForceOrWrite(mode);
}
