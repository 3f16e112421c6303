// The operand lexer: a character state machine that cuts one operand text
// into its parts (device letters, number, group size, index register,
// constant digits, bit number) and decides its kind. It judges nothing
// beyond the syntax; the operand checks judge the parts.

#include "compiler/Lexer.h"

#include "defs/HWLexer.h"
#include "defs/MessageCodes.h"

#include <cctype>
#include <string_view>

namespace {

// The longest part that Append builds. ScanOperand turns an operand with a longer part into a
// malformed one instead of cutting it short.
constexpr size_t k_nMaxPart = 255;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    // The cast matters for bytes above 127, such as those of double-byte characters: as a negative
    // char they would be outside what std::isxdigit and std::toupper accept.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool IsDeviceLetter(char c)
{
    switch (Upper(c)) {
    case 'C': case 'D': case 'F': case 'H': case 'M': case 'R':
    case 'S': case 'T': case 'V': case 'X': case 'Y': case 'Z':
        return true;
    default:
        return false;
    }
}

// LM, SM or SD at i (either case for each letter).
bool IsTwoLetterDevice(std::string_view text, size_t i, bool groupOnly)
{
    // The second letter must exist. At the last character of the text the answer is no, and a lone
    // "S" is then judged as a one-letter device.
    if (i + 1 >= text.size())
        return false;
    char a = Upper(text[i]);
    char b = Upper(text[i + 1]);
    if (a == 'L' && b == 'M')
        return true;
    if (a == 'S' && b == 'M')
        return true;
    // SD is left out for bit groups, so "K4SM0" is a group while "K4SD0" ends up as a symbol.
    return !groupOnly && a == 'S' && b == 'D';
}

bool IsGroupDeviceLetter(char c)
{
    char u = Upper(c);
    return u == 'M' || u == 'S' || u == 'X' || u == 'Y';
}

// Takes the character at i into the part: a part is always a run of
// adjacent characters of the text.
void Append(std::string_view& part, std::string_view text, size_t i, bool& overflow)
{
    // Only the first character is located by i; later ones just lengthen the view by one. Callers
    // must therefore pass each following character in turn without a gap.
    if (part.size() >= k_nMaxPart)
        overflow = true;
    else if (part.empty())
        part = text.substr(i, 1);
    else
        part = std::string_view(part.data(), part.size() + 1);
}

} // namespace

// Reads the text once from left to right. The parts are views into that text, so it must outlive
// them and stay unchanged. No error is reported here; a text that fits no form leaves with a kind
// that CheckOperand judges.
void CLexer::ScanOperand(std::string_view text, structOperandParts& parts)
{
    parts = structOperandParts();
    // A string is recognised by its two outer quotes alone and gets no parts; CheckString reads
    // the operand's text instead. The length test keeps a single quote character from serving as
    // both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        parts.nKind = OPK_STRING;
        return;
    }
    // The state is either a step number or one of the OPK_ kinds, and its last value becomes the
    // operand's kind. A new step number must therefore differ from the OPK_ values.
    int state = 0;
    bool overflow = false;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && state != OPK_MALFORMED) {
        const char c = text[i];
        switch (state) {
        case 0:
            // The radix prefixes are tested before the single digit, because "16#" would otherwise
            // start as the decimal 1 and fail at the "#". These branches move i themselves and use
            // continue to skip the ++i at the end of the loop.
            if (text.substr(i, 3) == "16#") {
                i += 3;
                state = 3;
                continue;
            }
            if (text.substr(i, 2) == "8#") {
                i += 2;
                state = 7;
                continue;
            }
            if (text.substr(i, 2) == "2#") {
                i += 2;
                state = 9;
                continue;
            }
            if (c == '+' || c == '-') {
                Append(parts.strConst, text, i, overflow);
                state = 5;
            } else if (IsDigit(c)) {
                Append(parts.strConst, text, i, overflow);
                state = 6;
            } else if (c == '#') {
                state = 35;
            } else if (IsTwoLetterDevice(text, i, false)) {
                parts.strElement = text.substr(i, 2);
                i += 2;
                state = 1;
                continue;
            } else if (IsDeviceLetter(c)) {
                parts.strElement = text.substr(i, 1);
                state = 1;
            } else if (c == 'K' || c == 'k') {
                state = 11;
            } else if (c == '_') {
                state = 30;
            } else {
                state = OPK_SYMBOL;
            }
            break;
        case 1:
        case 2:
            if (IsDigit(c)) {
                Append(parts.strNumber, text, i, overflow);
                state = 2;
            } else if (state == 2 && c == '.') {
                // Only D, F and H have a bit after the dot, and the first letter picks the kind.
                // "D10.5" becomes number "10" with "5" in strBitD, while "M10.5" is malformed and
                // not a name.
                switch (Upper(parts.strElement[0])) {
                case 'D': state = OPK_DBIT; break;
                case 'F': state = OPK_FBIT; break;
                case 'H': state = OPK_HBIT; break;
                default: state = OPK_MALFORMED; break;
                }
            } else if (state == 2 && (c == 'Z' || c == 'z')) {
                // Z cannot be indexed by another Z, so "Z1Z2" is taken as a name. For other
                // devices the letter opens the index: "D100Z2" gives number "100" and index "2".
                const bool afterZ = parts.strElement.size() == 1 && Upper(parts.strElement[0]) == 'Z';
                state = afterZ ? OPK_SYMBOL : 15;
            } else {
                // Text that starts like an element but goes on differently is a variable name:
                // "Motor" begins with device letter M, and "D10a" leaves at the last letter. This
                // is no syntax error.
                state = OPK_SYMBOL;
            }
            break;
        case 3:
        case 4:
            if (IsHexDigit(c)) {
                Append(parts.strConst, text, i, overflow);
                state = OPK_HEX;
            } else {
                state = OPK_MALFORMED;
            }
            break;
        case 5:
        case 6:
            if (IsDigit(c)) {
                Append(parts.strConst, text, i, overflow);
                state = OPK_DECIMAL;
            } else if (c == '.') {
                // The sign, the digits before the point and the point go into strConst, but the
                // digits after it do not. A real is converted from the operand's whole text, so
                // this part must not be taken for its value.
                Append(parts.strConst, text, i, overflow);
                state = 31;
            } else {
                state = OPK_MALFORMED;
            }
            break;
        case 7:
        case 8:
            if (c >= '0' && c <= '7') {
                Append(parts.strConst, text, i, overflow);
                state = OPK_OCTAL;
            } else {
                state = OPK_MALFORMED;
            }
            break;
        case 9:
        case 10:
            if (c == '0' || c == '1') {
                Append(parts.strConst, text, i, overflow);
                state = OPK_BINARY;
            } else {
                state = OPK_MALFORMED;
            }
            break;
        case 11:
        case 12:
            if (IsDigit(c)) {
                Append(parts.strKn, text, i, overflow);
                // The size comes before the device, so letters count as a device only once a digit
                // was seen: in "K4M0" the 4 goes to strKn, M to strElement and 0 to strNumber.
                // "KM0" has no size and becomes a symbol.
                state = 12;
            } else if (state == 12 && IsTwoLetterDevice(text, i, true)) {
                parts.strElement = text.substr(i, 2);
                i += 2;
                state = 13;
                continue;
            } else if (state == 12 && IsGroupDeviceLetter(c)) {
                parts.strElement = text.substr(i, 1);
                state = 13;
            } else {
                state = OPK_SYMBOL;
            }
            break;
        case 13:
        case 14:
            if (IsDigit(c)) {
                Append(parts.strNumber, text, i, overflow);
                state = OPK_BITGROUP;
            } else if (state == 14 && (c == 'Z' || c == 'z')) {
                state = 17;
            } else {
                state = OPK_SYMBOL;
            }
            break;
        case 15:
        case 16:
            if (IsDigit(c)) {
                Append(parts.strIndex, text, i, overflow);
                state = OPK_INDEXED;
            } else {
                state = OPK_SYMBOL;
            }
            break;
        case 17:
        case 18:
            if (IsDigit(c)) {
                Append(parts.strIndex, text, i, overflow);
                state = OPK_INDEXED_BITGROUP;
            } else {
                state = OPK_SYMBOL;
            }
            break;
        // A symbol takes in whatever follows, so nothing later in the text can make it malformed.
        case OPK_SYMBOL:
            break;
        case 30:
            // Leading underscores are held back until some other character follows; only then does
            // the text count as a symbol.
            if (c != '_')
                state = OPK_SYMBOL;
            break;
        case 31:
            state = IsDigit(c) ? OPK_REAL : OPK_MALFORMED;
            break;
        case OPK_REAL:
            if (c == 'E' || c == 'e')
                state = 33;
            else if (!IsDigit(c))
                state = OPK_MALFORMED;
            break;
        case 33:
            state = (c == '+' || c == '-' || IsDigit(c)) ? OPK_REAL_EXP : OPK_MALFORMED;
            break;
        case OPK_REAL_EXP:
            if (!IsDigit(c))
                state = OPK_MALFORMED;
            break;
        case 35:
            // A local name may not start with a digit directly after the "#". Leading underscores
            // are treated as in global names: another character has to follow before it is a local
            // symbol.
            if (IsDigit(c))
                state = OPK_MALFORMED;
            else if (c == '_')
                state = 36;
            else
                state = OPK_LOCAL_SYMBOL;
            break;
        case 36:
            if (c != '_')
                state = OPK_LOCAL_SYMBOL;
            break;
        case OPK_LOCAL_SYMBOL:
            break;
        case OPK_FBIT:
        case OPK_HBIT:
        case OPK_DBIT: {
            std::string_view& bit =
                state == OPK_FBIT ? parts.strBitF : state == OPK_HBIT ? parts.strBitH : parts.strBitD;
            if (IsDigit(c))
                Append(bit, text, i, overflow);
            else
                state = OPK_MALFORMED;
            break;
        }
        default:
            state = OPK_MALFORMED;
            break;
        }
        ++i;
    }
    // A lone device letter, a group size without device and an index mark
    // without digits are taken as variable names.
    if (state == 1 || state == 12 || state == 15)
        state = OPK_SYMBOL;
    // A part beyond its bound never names a valid operand.
    if (overflow)
        state = OPK_MALFORMED;
    parts.nKind = state;
}

// CheckSymbol calls this again with the text replaced by the variable's address, so it has to work
// on an operand that is already partly filled. A null operand gives 0 without a message.
int CLexer::LexOperand(structOperand* operand)
{
    if (!operand)
        return 0;
    if (operand->strText == "$$___RegForMDIInsRcv" || operand->strText == "$$___RegForMDIInsSend")
        return ResolveReservedOperand(operand);
    structOperandParts parts;
    ScanOperand(operand->strText, parts);
    return CheckOperand(operand, parts);
}

int CLexer::ResolveReservedOperand(structOperand* operand)
{
    unsigned start = 0;
    unsigned end = 0;
    unsigned numberSystem = 0;
    // The test for 59 keeps the subtractions below from wrapping, since end is unsigned. It covers
    // both names, although the first subtracts only 29.
    if (!m_pHWLexer || !m_pHWLexer->GetAddressLimitByName("D", 10, start, end, numberSystem) || end < 59) {
        // The register area these names stand for is unknown: the operand cannot be placed.
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    structOperandParts parts;
    parts.strElement = "D";
    // The parts view this text while the operand is checked.
    std::string digits;
    // The two names take different forms. With an end address of 7999, the "Rcv" name becomes the
    // decimal constant 7970, while the other one becomes the element D7940.
    if (operand->strText == "$$___RegForMDIInsRcv") {
        digits = std::to_string(end - 29);
        parts.strConst = digits;
        parts.nKind = OPK_DECIMAL;
    } else {
        digits = std::to_string(end - 59);
        parts.strNumber = digits;
        parts.nKind = OPK_ELEMENT;
    }
    return CheckOperand(operand, parts);
}

// The first letter alone decides the base: X and Y are octal, the rest decimal. "X17" gives 15 and
// "D17" gives 17. Empty digits give 0, which CheckOperand relies on after it strips the zeros of
// "X0".
long long CLexer::ElementNumber(std::string_view letters, std::string_view digits)
{
    if (!letters.empty() && (Upper(letters[0]) == 'X' || Upper(letters[0]) == 'Y')) {
        long long value = 0;
        for (char c : digits) {
            // -1 covers both a digit outside 0 to 7 and an octal value beyond 32 bits.
            // ReadElementNumber bounds the digits beforehand, so from there it means a wrong
            // digit.
            if (c < '0' || c > '7')
                return -1;
            value = value * 8 + (c - '0');
            if (value > 0xFFFFFFFFLL)
                return -1;
        }
        return value;
    }
    long long value = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            break;
        value = value * 10 + (c - '0');
        // Stops as soon as the value leaves 32 bits, so the accumulator cannot overflow on a long
        // digit run. The result is then above the limit, not a negative mark as in the octal
        // branch.
        if (value > 0xFFFFFFFFLL)
            break;
    }
    return value;
}
