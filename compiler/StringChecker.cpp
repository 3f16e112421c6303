/*
 * Checks and rewrites the texts of chart elements. For steps, jumps and resets a text is turned
 * into an S address, directly or through the global symbols, then into a number that is compared
 * with the bounds the hardware gives. For other types the rule is reversed, and a text that looks
 * like a step is refused. Search and replace, IL text and the ladder name test stand beside this
 * path. No function here keeps state between calls.
 */
#include "compiler/StringChecker.h"

#include "compiler/StepAddress.h"
#include "defs/HWLexer.h"
#include "defs/MessageCodes.h"
#include "model/SFCElem.h"
#include "model/SymbolNameParser.h"
#include "model/VarTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The IL keyword of each element type (only the addressed types use theirs).
constexpr std::array<const char*, 9> k_aszILKeyword = {"STL", "STL", "", "", "SET", "RST", "", "", ""};

// Characters a ladder-block name may not hold.
constexpr std::array<unsigned, 30> k_aExcludedCodes = {126, 96, 33, 64, 35, 36, 37, 94, 38, 42, 40, 41, 43, 61, 123,
                                                       125, 91, 93, 124, 92, 58, 59, 34, 39, 60, 62, 44, 63, 47, 0};

// Changes only a to z, byte for byte, so the length stays the same and positions found in the
// upper-case copy are valid in the original token.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

} // namespace

CStringChecker::~CStringChecker() = default;

bool CStringChecker::IsLimitType(int type)
{
    return type == SFC_INIT_STEP || type == SFC_STEP || type == SFC_JUMP || type == SFC_RESET;
}

// Words are joined again with one blank, so runs of blanks shrink and outer ones vanish. With X0
// replaced by Y1 as a whole word, "X0  X01" becomes "Y1 X01". An empty find or replace text
// returns the input unchanged, so nothing can be deleted this way.
std::string CStringChecker::GetReplaceString(const char* text, const char* find, const char* replace, int matchCase,
                                             int wholeWord)
{
    if (!text || !*text) return text ? std::string(text) : std::string();
    if (!find || !*find || !replace || !*replace) return text;
    const std::string what = matchCase ? std::string(find) : Upper(find);
    const std::string with = replace;
    auto comparable = [&](const std::string& token) { return matchCase ? token : Upper(token); };
    std::string out;
    for (std::string token : SplitAtBlanks(text)) {
        if (wholeWord) {
            if (comparable(token) == what) token = with;
        } else {
            std::string copy = comparable(token);
            size_t at = copy.find(what);
            while (at != std::string::npos) {
                token.replace(at, what.size(), with);
                // The search goes on behind the inserted text, so a
                // replacement holding the find text is not replaced again.
                copy = comparable(token);
                at = copy.find(what, at + with.size());
            }
        }
        if (!out.empty()) out += ' ';
        out += token;
    }
    return out;
}

std::string CStringChecker::CheckSFCString(const std::string& text, int type, IHWLexer* hardware,
                                           const CGVTList* globals)
{
    if (IsLimitType(type)) {
        std::string address;
        if (!Get_S_String(address, text, globals)) {
            // A symbol that stands for some other element is known, but is no step.
            std::string other;
            return globals && globals->FindAddressByName(text, other) == 1 ? msgcode::ElementAddressOutOfRange : msgcode::SymbolUndefined;
        }
        // A text "s20" becomes S20, then 20. Upper case comes first because GetSFCStepNumber skips
        // only a capital S.
        address = Upper(address);
        return CheckIDInRange(GetSFCStepNumber(address.c_str()), type, hardware) ? "true" : msgcode::ElementAddressOutOfRange;
    }
    return CSFCElemBase::IsStepString(text) ? msgcode::LadderBlockNamedAsElement : "true";
}

// Leaves out untouched for types without an address. An initial step with "S0" gives "STL S0".
bool CStringChecker::GetILStringByType(std::string& out, const std::string& text, int type)
{
    if (!IsLimitType(type)) return false;
    out = std::string(k_aszILKeyword[static_cast<size_t>(type)]) + " " + text;
    return true;
}

long CStringChecker::GetSFCStepNumber(const char* text)
{
    if (!text) return 0;
    while (*text == 'S') ++text;
    // strtol does not clear errno on success, so an old ERANGE would make a valid number look
    // overflowed.
    errno = 0;
    long number = std::strtol(text, nullptr, 10);
    if (errno == ERANGE) number = number < 0 ? LONG_MIN : LONG_MAX;
    return number;
}

// The caller presets low and high, and they keep those values when there is no hardware or it
// reports no limit.
void CStringChecker::GetSFCRange(unsigned& low, unsigned& high, IHWLexer* hardware)
{
    if (!hardware) return;
    unsigned start = low, end = high, numberSystem = 65535;
    if (hardware->GetAddressLimitByName("S", 10, start, end, numberSystem)) {
        low = start;
        high = end;
    }
}

// lMaxInitStep divides the two kinds of step: that number is still an initial step, the next one
// an ordinary step. Jumps and resets may name either.
bool CStringChecker::CheckIDInRange(long number, int type, IHWLexer* hardware)
{
    unsigned lowBound = 65535, highBound = 65535;
    GetSFCRange(lowBound, highBound, hardware);
    const long low = static_cast<long>(lowBound), high = static_cast<long>(highBound);
    const long maxInit = SFC_VAR::lMaxInitStep;
    switch (type) {
    case SFC_INIT_STEP: return low <= number && number <= maxInit;
    case SFC_STEP: return maxInit < number && number <= high;
    case SFC_JUMP:
    case SFC_RESET: return low <= number && number <= high;
    default: return false;
    }
}

// Text that already reads as a step is never looked up as a symbol. out is written only on
// success.
bool CStringChecker::Get_S_String(std::string& out, const std::string& text, const CGVTList* globals)
{
    if (CSFCElemBase::IsStepString(text)) {
        out = Upper(text);
        return true;
    }
    // A symbol counts only when it stands for a step.
    std::string address;
    // The step test gets no tables, so the address must itself be an S address; a symbol standing
    // for another symbol is not followed.
    if (!globals || globals->FindAddressByName(text, address) != 1 || !g_fIsStepAddress(address)) return false;
    out = address;
    return true;
}

bool CStringChecker::IsValidKey(unsigned code)
{
    return std::find(k_aExcludedCodes.begin(), k_aExcludedCodes.end(), code) == k_aExcludedCodes.end();
}

// The address test comes first, so a known symbol gives k_nAddressInLadder even if it also holds
// excluded characters. An empty text that names no symbol passes with 0.
long CStringChecker::IsLADString(const std::string& text, const CGVTList* globals)
{
    std::string address;
    if ((globals && globals->FindAddressByName(text, address) != 0) || IsAddress(text)) return k_nAddressInLadder;
    for (char c : text) {
        // A byte taken as a signed character and widened: bytes of multi-byte
        // characters fall outside the table and pass.
        const unsigned code = static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c)));
        if (!IsValidKey(code)) return k_nInvalidCharacter;
    }
    return 0;
}

// Surrounding white space is ignored, and blank text is no address.
bool CStringChecker::IsAddress(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(" \t\r\n");
    CSymbolNameParser parser(text.substr(first, last - first + 1), 0);
    std::string element;
    const int kind = parser.GetResult(element);
    if (element.empty()) return false;
    return kind == CSymbolNameParser::SYMBOL_ELEMENT || kind == CSymbolNameParser::SYMBOL_BIT_GROUP ||
           kind == CSymbolNameParser::SYMBOL_INDEXED || kind == CSymbolNameParser::SYMBOL_INDEXED_BIT_GROUP;
}
