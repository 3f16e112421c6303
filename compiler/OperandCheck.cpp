// The operand checks: an operand that the operand lexer has cut into parts
// is checked against the model (element areas, operand classes, constant
// ranges), gets its numeric form and its normal text, and a variable name is
// resolved to its address (or an address to its variable name).

#include "compiler/Lexer.h"
#include "compiler/RealText.h"

#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "platform/TextCodec.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// Zero in each length of spelling comes back as an empty view: "000" and "0" both give "", while
// "007" gives "7". Callers therefore read an empty digit string as the number 0. The result still
// points into the caller's text.
std::string_view StripLeadingZeros(std::string_view digits)
{
    size_t i = 0;
    while (i < digits.size() && digits[i] == '0')
        ++i;
    return digits.substr(i);
}

// Digit strings compared by length, then character by character.
bool DigitsAbove(std::string_view digits, std::string_view bound)
{
    // Comparing lengths first is right only for digits without leading zeros, which is why
    // CheckOperand strips them beforehand. "9" is below "65535" by length; "70000" has equal
    // length and is decided by its first character. No conversion takes place, so digit strings
    // too long for an integer type can be compared.
    if (digits.size() != bound.size())
        return digits.size() > bound.size();
    return digits.compare(bound) > 0;
}

// Expects characters that are valid digits of the base, since it does not check them. Empty digits
// give 0, and a value above 32 bits saturates at 0xFFFFFFFF instead of wrapping. In base 16, "1F"
// gives 1 * 16 + 15 = 31.
unsigned ToUnsigned(std::string_view digits, int base = 10)
{
    unsigned long long value = 0;
    for (char c : digits) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Leaving at the first excess keeps the value below 2^32 before each step, so the next
        // multiplication by at most 16 fits in 64 bits however long the text is.
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return static_cast<unsigned>(value);
}

// Device letters keep the case in which they were written, so "x" and "X" have to match here.
bool IsLetters(std::string_view letters, std::string_view wanted)
{
    return platform::g_fEqualsNoCase(letters, wanted);
}

bool IsOctalElement(std::string_view letters)
{
    return IsLetters(letters, "X") || IsLetters(letters, "Y");
}

bool IsCounterOrTimer(std::string_view letters)
{
    return IsLetters(letters, "C") || IsLetters(letters, "T");
}

// A number appended in decimal (base 10) or octal (base 8).
void AppendNumber(std::string& out, unsigned long long value, int base = 10)
{
    // A 64-bit value takes at most 20 decimal or 22 octal digits, so the buffer cannot overflow
    // for the two bases in use. std::to_chars writes no terminator; the end comes from the
    // returned pointer.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, base);
    out.append(digits, written.ptr);
}

void AppendSigned(std::string& out, long long value)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

std::string NumberText(unsigned long long value)
{
    std::string text;
    AppendNumber(text, value);
    return text;
}

std::string SignedText(long long value)
{
    std::string text;
    AppendSigned(text, value);
    return text;
}

// The normal text of an element operand: an optional "K<n>" group size, the
// letters as written, the number (octal for X and Y) and an optional "Z<i>".
std::string ElementText(std::string_view letters, unsigned number, int groupSize = -1, int index = -1)
{
    // A negative group size or index means that the part is absent. The number is printed in the
    // base in which ElementNumber reads it: X with number 16 becomes "X20". Group size 4, letters
    // M, number 0 and index 2 give "K4M0Z2".
    std::string text;
    text.reserve(16);
    if (groupSize >= 0) {
        text += 'K';
        AppendNumber(text, static_cast<unsigned>(groupSize));
    }
    text += letters;
    AppendNumber(text, number, IsOctalElement(letters) ? 8 : 10);
    if (index >= 0) {
        text += 'Z';
        AppendNumber(text, static_cast<unsigned>(index));
    }
    return text;
}

// Copies the bit pattern and does not convert the value: 1.0f gives 0x3F800000. memcpy is the
// defined way to do this; reading the float through an integer pointer is not.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Local variable by name, with its data-type mask.
bool FindLocal(const CLVTList* list, const std::string& name, std::string& address, unsigned& dataType)
{
    if (!list)
        return false;
    // The first item whose name matches wins, and upper and lower case are equal. Items without a
    // name are passed over. When nothing matches, address and dataType keep what they held before.
    for (const CLVTItem& item : list->Items()) {
        if (!item.strName.empty() && platform::g_fEqualsNoCase(item.strName, name)) {
            address = item.strAddress;
            dataType = static_cast<unsigned>(item.nDataType);
            return true;
        }
    }
    return false;
}

// A variable whose address is itself a name is resolved at most this often.
constexpr int k_nMaxResolveDepth = 2;

} // namespace

// A list set on the lexer itself takes precedence over the one of the data center. The result is
// null when there is neither, so callers test it.
CGVTList* CLexer::GlobalList() const
{
    if (m_pGlobalList)
        return m_pGlobalList;
    return m_pDCenter ? m_pDCenter->GetGVTList() : nullptr;
}

int CLexer::FindGlobalAddress(const std::string& name, std::string& address) const
{
    // The prepared lookup is used only while it belongs to the list now set. After a change of
    // list, or with the data center's list, the search goes to the list itself, so a lookup made
    // for another list cannot answer.
    if (m_pGlobalList && m_GlobalLookup.List() == m_pGlobalList)
        return m_GlobalLookup.FindAddressByName(name, address);
    CGVTList* globals = GlobalList();
    return globals ? globals->FindAddressByName(name, address) : 0;
}

int CLexer::FindGlobalName(const std::string& address, std::string& name) const
{
    if (m_pGlobalList && m_GlobalLookup.List() == m_pGlobalList)
        return m_GlobalLookup.FindNameByAddress(address, name);
    CGVTList* globals = GlobalList();
    return globals ? globals->FindNameByAddress(address, name) : 0;
}

CLVTList* CLexer::LocalList() const
{
    if (m_pLocalList) return m_pLocalList;
    if (!m_pDCenter)
        return nullptr;
    // In a mode other than 0 the local variables come from the list kept for compiling, not from
    // the ordinary one. Both are passed on as they are, so the result can be null.
    return m_nMode != 0 ? m_pDCenter->GetLVTListForCompile() : m_pDCenter->GetLVTList();
}

// Takes the parts by value because it trims them. They are still views, mostly into
// operand->strText, so a check has to finish reading them before it replaces that text. A check
// returns 1 on success and 0 once it has reported an error.
int CLexer::CheckOperand(structOperand* operand, structOperandParts parts)
{
    // The later bounds compare digit strings by length, so leading zeros must go first: "D00010"
    // and "D10" have to be judged alike.
    for (std::string_view* digits : {&parts.strNumber, &parts.strKn, &parts.strIndex, &parts.strBitF,
                                     &parts.strBitH, &parts.strBitD})
        *digits = StripLeadingZeros(*digits);
    // A decimal may begin with a sign, which would stop the stripping, so CheckDecimal removes the
    // sign and then the zeros itself. CheckReal reads the operand's full text and does not use
    // this part.
    if (parts.nKind != OPK_DECIMAL && parts.nKind != OPK_REAL && parts.nKind != OPK_REAL_EXP)
        parts.strConst = StripLeadingZeros(parts.strConst);

    switch (parts.nKind) {
    case OPK_ELEMENT:
        return CheckElement(operand, parts);
    case OPK_INDEXED:
        return CheckIndexed(operand, parts);
    case OPK_BITGROUP:
        return CheckBitGroup(operand, parts, false);
    case OPK_INDEXED_BITGROUP:
        return CheckBitGroup(operand, parts, true);
    case OPK_FBIT:
    case OPK_HBIT:
    case OPK_DBIT:
        return CheckBitOfWord(operand, parts);
    case OPK_HEX:
    case OPK_OCTAL:
    case OPK_BINARY:
        return CheckRadixConstant(operand, parts);
    case OPK_DECIMAL:
        return CheckDecimal(operand, parts);
    case OPK_REAL:
    case OPK_REAL_EXP:
        return CheckReal(operand);
    case OPK_STRING:
        return CheckString(operand);
    case OPK_SYMBOL:
        return CheckSymbol(operand, false);
    case OPK_LOCAL_SYMBOL:
        return CheckSymbol(operand, true);
    default:
        ReportError(msgcode::SymbolUndefined, operand->strText);
        return 0;
    }
}

int CLexer::ReadElementNumber(structOperand* operand, const structOperandParts& parts, unsigned& number)
{
    // The bound applies to the digits as written, before X and Y are read as octal. It also keeps
    // the conversion below far from its own overflow limit.
    if (DigitsAbove(parts.strNumber, "65535")) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    // A negative result means that an X or Y number holds an 8 or a 9, as in "X18". Other letters
    // are read in decimal and do not give it.
    long long value = ElementNumber(parts.strElement, parts.strNumber);
    if (value < 0) {
        ReportError(msgcode::AddressNotOctal, operand->strText);
        return 0;
    }
    number = static_cast<unsigned>(value);
    return 1;
}

int CLexer::CheckIndexRegister(structOperand* operand, std::string_view digits, unsigned& index)
{
    if (DigitsAbove(digits, "65535")) {
        ReportError(msgcode::IndexAddressOutOfRange, operand->strText);
        return 0;
    }
    index = ToUnsigned(digits);
    // An index register is judged as element Z of its own: the "2" in "D100Z2" is accepted only if
    // Z2 exists in the hardware's area. Without a hardware lexer the check fails.
    if (!m_pHWLexer || !m_pHWLexer->IsElemAddrValid("Z", index)) {
        ReportError(msgcode::IndexAddressOutOfRange, operand->strText);
        return 0;
    }
    return 1;
}

void CLexer::LookUpName(structOperand* operand, bool globalOnly)
{
    // The symbol is cleared before anything is looked up, which also drops the name that
    // CheckSymbol stored. For a variable that stands for an element, the symbol is then whatever
    // name this search finds for the address.
    operand->strSymbol.clear();
    CGVTList* globals = GlobalList();
    CLVTList* locals = globalOnly ? nullptr : LocalList();
    const bool anyGlobal = globals && globals->GetCount() != 0;
    const bool anyLocal = locals && locals->GetCount() != 0;
    if (!anyGlobal && !anyLocal)
        return;
    // The operand's text may hold lower-case device letters, as in "m10", so the search is made
    // with an upper-case copy and the text itself stays as it is.
    const std::string address = platform::g_fAsciiUpper(operand->strText);
    std::string name;
    if (anyGlobal && FindGlobalName(address, name)) {
        operand->strSymbol = name;
        return;
    }
    // Reached only when no global name has the address, so a global name wins over a local one.
    // The "#" in front marks the name as local, the form in which ScanOperand recognises local
    // symbols.
    if (anyLocal && locals->FindNameByAddress(address, name))
        operand->strSymbol = "#" + name;
}

int CLexer::CheckElement(structOperand* operand, const structOperandParts& parts)
{
    // The view in parts has no terminating zero. The copy in strElement gives the C string that
    // the hardware lexer takes.
    operand->strElement = parts.strElement;
    unsigned number = 0;
    if (!ReadElementNumber(operand, parts, number))
        return 0;
    const char* letters = operand->strElement.c_str();
    if (!m_pHWLexer || !m_pHWLexer->IsElemAddrValid(letters, number)) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    // A 32-bit operand takes the next element too; a 32-bit counter is one element.
    if ((operand->nDataType & 0x38) && !IsLetters(parts.strElement, "C") &&
        !m_pHWLexer->IsElemAddrValid(letters, number + 1)) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    // The number is stored before GetCastType is called, because that lookup is handed the whole
    // operand. Keep this order here and in the other checks.
    operand->nNumber = number;
    // A counter or timer has two cast names, chosen by the expected data type: with one of the
    // bits 0x1E set, "C" is looked up as "CV", otherwise as plain "C".
    std::string cast(parts.strElement);
    if (IsCounterOrTimer(parts.strElement) && (operand->nDataType & 0x1E))
        cast += "V";
    if (!m_pInstLexer || !m_pInstLexer->GetCastType(cast.c_str(), operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    // A text that was scanned into these parts and is written as letters
    // and digits without leading zeros is already in its normal form.
    const size_t digits = parts.strNumber.empty() ? 1 : parts.strNumber.size();
    // Both conditions are needed. The pointer test fails for parts that were not cut from this
    // text, as in ResolveReservedOperand, and the length test fails for leading zeros. "D7" has
    // length 1 + 1 and stays; "D007" has length 4 against 1 + 1 and is rebuilt as "D7". Zero was
    // stripped to nothing but counts as one digit.
    const bool normal = parts.strElement.data() == operand->strText.data() &&
                        operand->strText.size() == parts.strElement.size() + digits;
    if (!normal)
        operand->strText = ElementText(parts.strElement, number);
    LookUpName(operand, false);
    return 1;
}

int CLexer::CheckIndexed(structOperand* operand, const structOperandParts& parts)
{
    // nInputTypeZ must already be set when the operand arrives: 0 means that this operand position
    // takes no index register. The test comes first, so such an operand is refused whatever its
    // address is.
    if (operand->nInputTypeZ == 0) {
        ReportError(msgcode::NotIndexable, operand->strText);
        return 0;
    }
    operand->strElement = parts.strElement;
    unsigned number = 0;
    if (!ReadElementNumber(operand, parts, number))
        return 0;
    const char* letters = operand->strElement.c_str();
    // Only the written base address is held against the area. The content of the index register is
    // not known here and plays no part in the check.
    if (!m_pHWLexer || !m_pHWLexer->IsElemAddrValid(letters, number)) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    if ((operand->nDataType & 0x38) && !IsLetters(parts.strElement, "C") &&
        !m_pHWLexer->IsElemAddrValid(letters, number + 1)) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    unsigned index = 0;
    if (!CheckIndexRegister(operand, parts.strIndex, index))
        return 0;
    // The cast name gets a trailing "Z" for the index: "D100Z2" is looked up as "DZ", and a
    // counter or timer used as a value as "CVZ" or "TVZ".
    std::string cast(parts.strElement);
    cast += (IsCounterOrTimer(parts.strElement) && (operand->nDataType & 0x1E)) ? "VZ" : "Z";
    operand->nIndex = static_cast<int>(index);
    operand->nNumber = number;
    if (!m_pInstLexer || !m_pInstLexer->GetCastType(cast.c_str(), operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    operand->strText = ElementText(parts.strElement, number, -1, static_cast<int>(index));
    // Only global names are searched for an indexed address, so a local variable is not shown for
    // it. Bit groups are handled the same way.
    LookUpName(operand, true);
    return 1;
}

int CLexer::CheckBitGroup(structOperand* operand, const structOperandParts& parts, bool indexed)
{
    if (indexed && operand->nInputTypeZ == 0) {
        ReportError(msgcode::NotIndexable, operand->strText);
        return 0;
    }
    operand->strElement = parts.strElement;
    unsigned number = 0;
    if (!ReadElementNumber(operand, parts, number))
        return 0;
    // A group size counts groups of four bits, so 1 to 8 covers 4 to 32 bits. More than two digits
    // become 99, which the range test refuses. An absent or zero size gives 0 and is refused too.
    const unsigned n = parts.strKn.size() > 2 ? 99 : ToUnsigned(parts.strKn);
    if (n < 1 || n > 8) {
        ReportError(msgcode::BitGroupOverflow, operand->strText);
        return 0;
    }
    const char* letters = operand->strElement.c_str();
    // Only the last bit of the group is checked against the area.
    if (!m_pHWLexer || !m_pHWLexer->IsElemAddrValid(letters, number + 4 * n - 1)) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    unsigned index = 0;
    if (indexed && !CheckIndexRegister(operand, parts.strIndex, index))
        return 0;
    // The cast name is built from the letters, not from the size: "K4M0" and "K8M0" are both
    // looked up as "KNM", and "K4M0Z1" as "KNMZ". The size travels separately in nKn.
    std::string cast = "KN";
    cast += parts.strElement;
    if (indexed)
        cast += 'Z';
    operand->nNumber = number;
    operand->nKn = static_cast<int>(n);
    if (indexed)
        operand->nIndex = static_cast<int>(index);
    if (!m_pInstLexer || !m_pInstLexer->GetCastType(cast.c_str(), operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    operand->strText =
        ElementText(parts.strElement, number, static_cast<int>(n), indexed ? static_cast<int>(index) : -1);
    LookUpName(operand, true);
    return 1;
}

int CLexer::CheckBitOfWord(structOperand* operand, const structOperandParts& parts)
{
    const std::string_view bitDigits = parts.nKind == OPK_FBIT   ? parts.strBitF
                                       : parts.nKind == OPK_HBIT ? parts.strBitH
                                                                 : parts.strBitD;
    // More than three digits become 1000, which is above both limits, so the range test further
    // down refuses them. A D bit runs from 0 to 15, an F or H bit from 0 to 99.
    const unsigned bit = bitDigits.size() > 3 ? 1000 : ToUnsigned(bitDigits);
    const unsigned maxBit = parts.nKind == OPK_DBIT ? 15 : 99;
    // The bit number is stored before it is judged, so the field is filled even when the check
    // fails. Callers must go by the return value.
    if (parts.nKind == OPK_FBIT)
        operand->nBitF = static_cast<int>(bit);
    else if (parts.nKind == OPK_HBIT)
        operand->nBitH = static_cast<int>(bit);
    else
        operand->nBitD = static_cast<int>(bit);
    operand->strElement = parts.strElement;
    unsigned number = 0;
    if (!ReadElementNumber(operand, parts, number))
        return 0;
    const char* letters = operand->strElement.c_str();
    // An F or H bit address is one word: the element number in its high
    // byte, so a number above 255 cannot be written.
    const bool fitsWord = parts.nKind == OPK_DBIT || number <= 0xFF;
    if (!m_pHWLexer || !m_pHWLexer->IsElemAddrValid(letters, number) || bit > maxBit || !fitsWord) {
        ReportError(msgcode::AddressOutOfRange, operand->strText);
        return 0;
    }
    operand->nNumber = number;
    const char* cast = parts.nKind == OPK_FBIT ? "FN" : parts.nKind == OPK_HBIT ? "HN" : "DXY";
    if (!m_pInstLexer || !m_pInstLexer->GetCastType(cast, operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    // The text is put together from both numbers, which removes leading zeros on either side of
    // the dot: "D010.05" becomes "D10.5". Decimal is right here because D, F and H are not octal
    // devices.
    std::string text(parts.strElement);
    AppendNumber(text, number);
    text += '.';
    AppendNumber(text, bit);
    operand->strText = std::move(text);
    if (parts.nKind == OPK_DBIT && m_pCurCommand) {
        // The instruction becomes its bit-of-word variant (LD -> LDDXY).
        m_pCurCommand->strDefName += "DXY";
        // The command is looked up again under its longer definition name, so one operand changes
        // the instruction it belongs to.
        if (!m_pInstLexer->ParseCommand(m_pCurCommand)) {
            ReportError(msgcode::InstructionLookupFailed, m_pCurCommand->strName);
            return 0;
        }
        // Written after ParseCommand, so that the operand count of this lexer stands whatever the
        // lookup left in the field.
        m_pCurCommand->nOperandNum = m_nOperandCount;
    }
    LookUpName(operand, false);
    return 1;
}

int CLexer::CheckRadixConstant(structOperand* operand, const structOperandParts& parts)
{
    const std::string_view s = parts.strConst;
    bool shortForm = false;
    const char* overflowCode = msgcode::HexOverflow;
    int base = 16;
    size_t prefix = 3;
    unsigned shortFits = 0x3E;
    if (parts.nKind == OPK_HEX) {
        // Each hex digit is four bits, so up to four digits fit 16 bits and up to eight fit 32.
        // The count is reliable because the zeros are gone: "16#0000FF" has two digits and takes
        // the short form.
        shortForm = s.size() <= 4;
        if (s.size() > 8) {
            ReportError(overflowCode, operand->strText);
            return 0;
        }
    } else if (parts.nKind == OPK_OCTAL) {
        overflowCode = msgcode::OctalOverflow;
        base = 8;
        prefix = 2;
        shortFits = 0x3F;
        // Octal digits are three bits wide and do not line up with 16 or 32 bits, so the values
        // are compared: 177777 octal is 65535 and 37777777777 octal is 4294967295.
        shortForm = !DigitsAbove(s, "177777");
        if (DigitsAbove(s, "37777777777")) {
            ReportError(overflowCode, operand->strText);
            return 0;
        }
    } else {
        overflowCode = msgcode::BinaryOverflow;
        base = 2;
        prefix = 2;
        shortForm = s.size() <= 16;
        if (s.size() > 32) {
            ReportError(overflowCode, operand->strText);
            return 0;
        }
    }
    if (!m_pInstLexer || !m_pInstLexer->GetCastType("K", operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    // The value is read only after the length tests, so it fits 32 bits and the saturation in
    // ToUnsigned does not come into play. "16#FF" gives 255; a constant of zeros alone has no
    // digits left and gives 0.
    operand->nValue = ToUnsigned(s, base);
    operand->nValueType = shortForm ? shortFits : 0x38;
    // The digits view the old text: the new one is made before it is replaced.
    std::string text = operand->strText.substr(0, prefix);
    // Puts one zero back where stripping removed all digits, so "16#000" becomes "16#0" and not a
    // bare prefix.
    text += s.empty() ? std::string_view("0") : s;
    operand->strText = std::move(text);
    // Without a current command the reference binds to an empty temporary, which lives until the
    // end of the function. No mnemonic matches then, and the data type stays as it was.
    const std::string& mnemonic = m_pCurCommand ? m_pCurCommand->strName : std::string();
    if (mnemonic == "DMOV")
        operand->nDataType = 8;
    else if (mnemonic == "MOV")
        operand->nDataType = 2;
    // Read after MOV and DMOV have set the type, so the size below follows the new type. "DMOV"
    // with "16#FF" has type 8 and gets 2; "MOV" with the same constant has type 2 and gets 0.
    const unsigned expected = operand->nDataType;
    if (shortForm)
        operand->nCastInfo = (expected & 0x18) ? 2 : (expected & 0x20) ? 4 : 0;
    else
        operand->nCastInfo = (expected & 0x20) ? 4 : 2;
    return 1;
}

int CLexer::CheckDecimal(structOperand* operand, const structOperandParts& parts)
{
    const char sign = (!parts.strConst.empty() && (parts.strConst[0] == '+' || parts.strConst[0] == '-'))
                          ? parts.strConst[0]
                          : 0;
    const std::string_view magnitude = StripLeadingZeros(sign ? parts.strConst.substr(1) : parts.strConst);
    const unsigned expected = operand->nDataType;
    const bool wide = (expected & 0x18) != 0;
    // An exact comparison: the integer becomes a real only where a real is the sole expected type.
    // An operand that also admits integer types keeps the integer form.
    const bool asReal = expected == 0x20;
    const std::string& mnemonic = m_pCurCommand ? m_pCurCommand->strName : std::string();
    auto castK = [&] {
        if (m_pInstLexer && m_pInstLexer->GetCastType("K", operand))
            return true;
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return false;
    };

    unsigned fits = 0;
    uint32_t size = 0;
    std::string text;
    bool small = false;
    uint32_t value = 0;
    float real = 0;
    if (!sign) {
        if (!castK())
            return 0;
        if (DigitsAbove(magnitude, "4294967295")) {
            ReportError(msgcode::IntegerOverflow, operand->strText);
            return 0;
        }
        value = ToUnsigned(magnitude);
        real = static_cast<float>(value);
        small = value <= 65535;
        // The mask of fitting types loses a bit at each bound: 100 gives 0x1E, 40000 gives 0x1A,
        // 70000 gives 0x18 and 3000000000 gives 0x08.
        fits = value <= 32767 ? 0x1E : value <= 65535 ? 0x1A : value <= 2147483647u ? 0x18 : 0x08;
        if (small) {
            size = wide ? 2 : 0;
            text = wide ? SignedText(static_cast<int>(value)) : NumberText(value);
        } else {
            size = 2;
            text = NumberText(value);
        }
    } else {
        const bool negative = sign == '-';
        // A written sign makes the constant signed, so its bounds are narrower and lopsided:
        // -32768 is still small, +32768 is not. "40000" counts as small while "+40000" does not.
        const char* smallBound = negative ? "32768" : "32767";
        const char* largeBound = negative ? "2147483648" : "2147483647";
        if (DigitsAbove(magnitude, largeBound)) {
            ReportError(msgcode::IntegerOverflow, operand->strText);
            return 0;
        }
        if (!castK())
            return 0;
        const uint32_t m = ToUnsigned(magnitude);
        // Negating in unsigned arithmetic is defined for each magnitude, including 2147483648,
        // which has no positive signed counterpart. -5 gives 0xFFFFFFFB and -2147483648 gives
        // 0x80000000.
        value = negative ? static_cast<uint32_t>(0u - m) : m;
        const int32_t signedValue = static_cast<int32_t>(value);
        real = static_cast<float>(signedValue);
        small = !DigitsAbove(magnitude, smallBound);
        fits = small ? 0x14 : 0x10;
        if (small) {
            size = wide ? 2 : 0;
            // A small constant with a plus sign keeps its written text where a wide type is
            // expected, so "+5" stays "+5". In the other cases the text is rebuilt, which drops
            // the plus and leading zeros: "-007" becomes "-7".
            text = (wide && !negative) ? operand->strText : SignedText(signedValue);
        } else {
            size = 2;
            text = SignedText(signedValue);
        }
    }
    // Replaces the integer results computed above. The value becomes the bit pattern of the float,
    // so "5" is stored as 0x40A00000, not as 5. Above 2^24 not each integer has an exact float,
    // and the nearest one is taken.
    if (asReal) {
        value = FloatBits(real);
        text = g_fRealConstantText(real);
        fits = 0x20;
        size = 4;
    }
    operand->nValue = value;
    operand->nValueType = fits;
    operand->nCastInfo = size;
    operand->strText = text;
    // DMOV and MOV take their operand type from the constant itself: 8 or 2 without a sign, 0x10
    // or 4 with one. For MOV this happens only with a small constant; a larger one leaves the
    // expected type unchanged.
    if (mnemonic == "DMOV")
        operand->nDataType = sign ? 0x10 : 8;
    else if (mnemonic == "MOV" && small)
        operand->nDataType = sign ? 4 : 2;
    return 1;
}

int CLexer::CheckReal(structOperand* operand)
{
    if (!m_pInstLexer || !m_pInstLexer->GetCastType("K", operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    const std::string& text = operand->strText;
    const char* first = text.c_str();
    const char* last = first + text.size();
    // std::from_chars accepts a leading minus but no leading plus, so the plus is stepped over.
    // Without this "+1.5" would not be read.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    std::from_chars(first, last, value);
    // The text is read as a double and narrowed to the 32-bit float that is stored: "1.5" gives
    // 0x3FC00000. The operand's text is then written anew from the narrowed value.
    const float real = static_cast<float>(value);
    operand->nValue = FloatBits(real);
    operand->nValueType = 0x20;
    operand->nCastInfo = 4;
    operand->strText = g_fRealConstantText(real);
    return 1;
}

int CLexer::CheckString(structOperand* operand)
{
    // Lengths count bytes of the GBK text: a double-byte character counts two.
    std::optional<size_t> bytes = platform::g_fGbkByteLength(operand->strText);
    // The two quotes are part of the text and take one byte each, so 2 to 34 bytes leave 0 to 32
    // for the content. The lower bound is tested before the subtraction, which would otherwise
    // wrap.
    if (!bytes || *bytes < 2 || *bytes - 2 > 32) {
        ReportError(msgcode::StringFormatWrong, operand->strText);
        return 0;
    }
    if (!m_pInstLexer || !m_pInstLexer->GetCastType("STR", operand)) {
        ReportError(msgcode::RegisterLookupFailed, operand->strText);
        return 0;
    }
    // Adds the content length to what nCastInfo holds after the lookup, so this has to follow
    // GetCastType. A quoted "AB" is four bytes long and adds 2.
    operand->nCastInfo += static_cast<uint32_t>(*bytes - 2);
    return 1;
}

int CLexer::CheckSymbol(structOperand* operand, bool local)
{
    operand->strSymbol = operand->strText;
    operand->strText.clear();
    // The first name is resolved at depth 0 and a name found as its address at depth 1; a third
    // name in the chain meets depth 2 and is refused. This also ends a pair of variables that name
    // each other.
    if (m_nResolveDepth >= k_nMaxResolveDepth) {
        // A variable whose address names another variable again and again.
        ReportError(msgcode::SymbolUndefined, operand->strSymbol);
        return 0;
    }
    std::string address;
    if (local) {
        const std::string name = operand->strSymbol.substr(1);
        // The name is searched without its "#", as the local list is compared with plain names. A
        // match also writes the variable's data-type mask into nValueType; if the address is a
        // constant, its check overwrites that mask.
        if (!FindLocal(LocalList(), name, address, operand->nValueType)) {
            ReportError(msgcode::LocalVariableUndefined, name);
            return 0;
        }
    } else if (FindGlobalAddress(operand->strSymbol, address)) {
        // Global names hide local names written the same way.
    } else if (FindLocal(LocalList(), operand->strSymbol, address, operand->nValueType)) {
        operand->strSymbol = "#" + operand->strSymbol;
    } else {
        ReportError(msgcode::SymbolUndefined, operand->strSymbol);
        return 0;
    }
    // The address takes the place of the name, and the operand goes through the whole lexer again,
    // so an address may be an element, a constant or one more name. The depth is lowered
    // afterwards so that the next operand starts from the same level.
    operand->strText = address;
    ++m_nResolveDepth;
    int result = LexOperand(operand);
    --m_nResolveDepth;
    return result;
}
