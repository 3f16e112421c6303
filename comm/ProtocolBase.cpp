/*
 * Translates element names and values between their text form and the binary element lists of the
 * protocol. Going out, BuildElemList writes a count byte and then, for each record, the encoded
 * name and, if asked, its value. Coming in, ReadElemRecords joins the received frames, walks the
 * same layout and puts the rebuilt texts into a map. Both directions share the class table and the
 * type codes, and numbers are big-endian. A name takes four bytes in form 0 and six in the others,
 * so NameSize, ParseName and the reader must agree on the form.
 */
#include "ProtocolBase.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CommAlert.h"

namespace {

// The form number picks the bit: 0b0101 accepts form 0 (D100) and form 2 (D100Z1) but refuses the
// K forms 1 and 3.
struct structClass {
    const char* letters;
    int code;
    unsigned forms; // bit n: accepted in form n
};

// Two-letter classes come first so that they are matched before one-letter ones.
constexpr structClass kClasses[] = {
    {"LM", 4, 0b1111}, {"SM", 5, 0b1111}, {"SD", 12, 0b0101},
    {"X", 1, 0b1111},  {"Y", 2, 0b1111},  {"M", 3, 0b1111},   {"S", 6, 0b1111},
    {"T", 7, 0b0101},  {"C", 8, 0b0101},  {"D", 9, 0b0101},   {"V", 10, 0b0101},
    {"Z", 11, 0b0001}, {"R", 15, 0b0101},
};

// Gives 0 when no digit stands at from, or from lies at the end. Stopping once the value passes
// 0xFFFFFF keeps a long run of digits from overflowing.
int leadingNumber(const std::string& text, size_t from)
{
    long value = 0;
    for (size_t i = from; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0xFFFFFF) break;
    }
    return static_cast<int>(value);
}

// Writes the low bytes, highest first: 0x1234 in 2 bytes gives 0x12, 0x34. Higher bits are
// dropped.
void putBig(std::vector<uint8_t>& out, uint32_t value, size_t bytes)
{
    for (size_t i = bytes; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t getBig(const uint8_t* p, size_t bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

} // namespace

int CProtocolBase::TypeCode(int dataType)
{
    switch (dataType) {
    case softaddr::kWord: return 2;
    case softaddr::kInt: return 3;
    case softaddr::kDWord: return 4;
    case softaddr::kDInt: return 5;
    case softaddr::kReal: return 6;
    default: return 1;
    }
}

// Reverse of TypeCode. 0 marks an unknown code, which ReadElemRecords treats as malformed.
int CProtocolBase::DataTypeOfCode(int typeCode)
{
    static constexpr int kTypes[] = {0, softaddr::kBool, softaddr::kWord, softaddr::kInt,
                                     softaddr::kDWord, softaddr::kDInt, softaddr::kReal};
    return typeCode >= 1 && typeCode <= 6 ? kTypes[typeCode] : 0;
}

size_t CProtocolBase::ValueSize(int dataType)
{
    switch (dataType) {
    case softaddr::kWord:
    case softaddr::kInt: return 2;
    case softaddr::kDWord:
    case softaddr::kDInt:
    case softaddr::kReal: return 4;
    default: return 1;
    }
}

// A leading Z is the class letter itself, so Z0 takes 4 bytes; a Z further on is an index, so
// D100Z1 takes 6, as does a name with a K. The result must match the form ParseName finds.
size_t CProtocolBase::NameSize(const std::string& name)
{
    bool k = name.find('K') != std::string::npos;
    bool z = name.find('Z') != std::string::npos && !name.empty() && name[0] != 'Z';
    return k || z ? 6 : 4;
}

int CProtocolBase::ClassCode(const std::string& letters)
{
    for (const auto& c : kClasses)
        if (letters == c.letters) return c.code;
    return 0;
}

std::string CProtocolBase::ClassLetters(int classCode)
{
    for (const auto& c : kClasses)
        if (classCode == c.code) return c.letters;
    return {};
}

// Forms are 0 plain, 1 with a K group, 2 with a Z index, 3 with both. K4M10Z2 gives form 3, group
// 4 and index 2; the base between them, M10, gives class 3 and number 10.
structElemName CProtocolBase::ParseName(const std::string& name)
{
    structElemName result;
    size_t k = name.find('K');
    size_t lastZ = name.rfind('Z');
    bool hasZ = lastZ != std::string::npos;
    std::string base;
    if (k == std::string::npos) {
        if (hasZ && name[0] != 'Z') {
            result.nForm = 2;
            base = name.substr(0, lastZ);
            result.nIndex = leadingNumber(name, lastZ + 1);
        } else {
            base = name;
        }
    } else {
        result.nForm = hasZ ? 3 : 1;
        size_t letter = k + 1;
        while (letter < name.size() && !std::isalpha(static_cast<unsigned char>(name[letter]))) ++letter;
        result.nGroup = leadingNumber(name, k + 1);
        // When the Z directly follows the group digits it is no later than letter, so the base
        // keeps it: K1Z0 gives base Z0 in form 3, which class Z then refuses.
        size_t end = hasZ && lastZ > letter ? lastZ : name.size();
        if (letter < end) base = name.substr(letter, end - letter);
        if (hasZ) result.nIndex = leadingNumber(name, lastZ + 1);
    }
    size_t n = 0;
    while (n < base.size() && std::isalpha(static_cast<unsigned char>(base[n]))) ++n;
    std::string letters = base.substr(0, n);
    for (const auto& c : kClasses) {
        if (letters != c.letters) continue;
        // A known class in a form it does not accept leaves class and number as the struct
        // initialises them.
        if (c.forms & (1u << result.nForm)) {
            result.nClass = c.code;
            result.nNumber = leadingNumber(base, n);
        }
        break;
    }
    return result;
}

// The first byte holds the form in its high half and the type code in its low half. D100 as a word
// becomes 02 09 00 64 in hex. Group and index are both sent for forms 1 to 3, which keeps those
// names at six bytes.
void CProtocolBase::EncodeName(const std::string& name, int dataType, std::vector<uint8_t>& out)
{
    structElemName parsed = ParseName(name);
    out.push_back(static_cast<uint8_t>((parsed.nForm << 4) | TypeCode(dataType)));
    out.push_back(static_cast<uint8_t>(parsed.nClass));
    putBig(out, static_cast<uint32_t>(parsed.nNumber), 2);
    if (NameSize(name) == 6) {
        out.push_back(static_cast<uint8_t>(parsed.nGroup));
        out.push_back(static_cast<uint8_t>(parsed.nIndex));
    }
}

void CProtocolBase::EncodeValue(const std::string& text, int dataType, std::vector<uint8_t>& out)
{
    switch (ValueSize(dataType)) {
    // Just the exact text ON gives 1; anything else gives 0.
    case 1: out.push_back(text == "ON" ? 1 : 0); break;
    case 2: putBig(out, static_cast<uint32_t>(std::strtol(text.c_str(), nullptr, 10)), 2); break;
    default:
        if (dataType == softaddr::kReal) {
            float value = std::strtof(text.c_str(), nullptr);
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            putBig(out, bits, 4);
        } else {
            // The 64-bit parse holds the whole unsigned range, such as 4294967295, even where long
            // has 32 bits. The low four bytes serve signed and unsigned types alike.
            putBig(out, static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10)), 4);
        }
        break;
    }
}

bool CProtocolBase::BuildElemList(const std::vector<const structSoftAddr*>& records, bool withValues,
                                  std::vector<uint8_t>& out)
{
    if (records.size() > kMaxListCount) return false;
    // The list is built aside and moved to out at the end, so a null record or too many records
    // leave out unchanged.
    std::vector<uint8_t> list{static_cast<uint8_t>(records.size())};
    for (const structSoftAddr* record : records) {
        if (!record) return false;
        EncodeName(record->strName, record->nType, list);
        if (withValues) EncodeValue(record->strValue, record->nType, list);
    }
    out = std::move(list);
    return true;
}

bool CProtocolBase::BuildElemList(const CSoftAddrMap& map, bool withValues, std::vector<uint8_t>& out)
{
    std::vector<const structSoftAddr*> records;
    for (const auto& [key, record] : map) records.push_back(record.get());
    return BuildElemList(records, withValues, out);
}

// Returns 1 when the list was read and 2, after an alert, when it is malformed. Records before the
// malformed spot have already been applied to target by then.
int CProtocolBase::ReadElemRecords(const std::vector<std::vector<uint8_t>>& frames, CSoftAddrMap& target,
                                   bool newRecords)
{
    if (!frames.empty() && frames.front().size() == 1) return 1; // nothing to read
    std::vector<uint8_t> data;
    // Frames are joined first so that a record split across two frames reads as one.
    for (const auto& f : frames) data.insert(data.end(), f.begin(), f.end());
    auto malformed = [] {
        g_fCommAlert(comm_alert::kSeriousError);
        return 2;
    };
    if (data.empty()) return malformed();
    size_t count = data[0];
    size_t at = 1;
    for (size_t n = 0; n < count; ++n) {
        // Four bytes are the shortest name, enough to read form and type. The full size is known
        // after that and checked again below.
        if (at + 4 > data.size()) return malformed();
        int form = data[at] >> 4;
        int type = DataTypeOfCode(data[at] & 0x0F);
        if (form > 3 || type == 0) return malformed();
        size_t nameSize = form == 0 ? 4 : 6;
        size_t valueSize = ValueSize(type);
        if (at + nameSize + valueSize > data.size()) return malformed();
        const uint8_t* p = data.data() + at;
        std::string letters = ClassLetters(p[1]);
        // The number is signed on the way in: 0xFFFF gives -1.
        int number = static_cast<int16_t>(getBig(p + 2, 2));
        char text[64];
        switch (form) {
        case 0: std::snprintf(text, sizeof text, "%s%d", letters.c_str(), number); break;
        case 1: std::snprintf(text, sizeof text, "K%d%s%d", p[4], letters.c_str(), number); break;
        case 2: std::snprintf(text, sizeof text, "%s%dZ%d", letters.c_str(), number, p[5]); break;
        default: std::snprintf(text, sizeof text, "K%d%s%dZ%d", p[4], letters.c_str(), number, p[5]); break;
        }
        const uint8_t* v = p + nameSize;
        char value[48] = "";
        switch (type) {
        case softaddr::kBool: std::snprintf(value, sizeof value, "%s", v[0] == 1 ? "ON" : v[0] == 0 ? "OFF" : ""); break;
        case softaddr::kWord: std::snprintf(value, sizeof value, "%d", static_cast<int>(getBig(v, 2))); break;
        case softaddr::kInt: std::snprintf(value, sizeof value, "%d", static_cast<int16_t>(getBig(v, 2))); break;
        case softaddr::kDWord: std::snprintf(value, sizeof value, "%u", getBig(v, 4)); break;
        case softaddr::kDInt: std::snprintf(value, sizeof value, "%d", static_cast<int32_t>(getBig(v, 4))); break;
        default: {
            uint32_t bits = getBig(v, 4);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            std::snprintf(value, sizeof value, "%s", TransFloatToString(f).c_str());
            break;
        }
        }
        at += nameSize + valueSize;
        // The key includes the type, so a record held under the same name with another type is not
        // the one updated. Without newRecords, an element the map lacks is skipped.
        std::string key = CSoftAddrMap::MakeKey(type, text);
        if (newRecords) {
            structSoftAddr record;
            record.strName = text;
            record.strValue = value;
            record.nType = type;
            record.nValid = 1;
            target.AddElem(record);
        } else if (structSoftAddr* mine = target.Lookup(key)) {
            mine->strValue = value;
            mine->nValid = 1;
        }
    }
    return 1;
}
