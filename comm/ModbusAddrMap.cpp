// The Modbus master's element address map, its code tables and the
// conversions between element maps and entry lists (see ModbusProtocol.h).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "ModbusProtocol.h"
#include "model/SoftAddr.h"

namespace {

struct structRange {
    const char* letters;
    long from, to; // element numbers, both included; to < 0: no upper end
    long offset;
};

constexpr structRange kBitRanges[] = {
    {"Y", 0, -1, 0},          {"X", 0, -1, 1200},      {"M", 0, 2047, 2000},    {"M", 2048, 10239, 9952},
    {"SM", 0, 255, 4400},     {"SM", 256, 511, 29744}, {"S", 0, 1023, 6000},    {"S", 1024, 4096, 29976},
    {"T", 0, 255, 8000},      {"T", 256, 511, 10744},  {"C", 0, 255, 9200},     {"C", 256, 511, 9744},
};

constexpr structRange kWordRanges[] = {
    {"D", 0, -1, 0},           {"SD", 0, 255, 8000},    {"SD", 256, 1023, 11744}, {"Z", 0, -1, 8500},
    {"T", 0, 255, 9000},       {"T", 256, 511, 10744},  {"C", 0, 255, 9500},      {"C", 256, 511, 9744},
    {"R", 0, -1, 13000},
};

struct structBack {
    long from; // first address of the range (each range runs to the next one's start)
    const char* letters;
    long offset;
};

constexpr structBack kBitBack[] = {
    {0, "Y", 0},         {1200, "X", 1200},   {2000, "M", 2000},   {4400, "SM", 4400},
    {6000, "S", 6000},   {8000, "T", 8000},   {9200, "C", 9200},   {10000, "C", 9744},
    {11000, "T", 10744}, {12000, "M", 9952},  {30000, "SM", 29744}, {31000, "S", 29976},
};

constexpr structBack kWordBack[] = {
    {0, "D", 0},          {8000, "SD", 8000},   {8500, "Z", 8500},    {9000, "T", 9000},
    {9500, "C", 9500},    {10000, "C", 9744},   {11000, "T", 10744},  {12000, "SD", 11744},
    {13000, "R", 13000},
};

// Class letters (the first letter, or SM and SD) and the number; false
// unless the rest of the name is a decimal number and nothing else.
bool splitName(const std::string& name, std::string& letters, long& number)
{
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    size_t n = 1;
    if (name.size() > 1 && name[0] == 'S' && (name[1] == 'M' || name[1] == 'D')) n = 2;
    letters = name.substr(0, n);
    if (n >= name.size()) return false;
    number = 0;
    for (size_t i = n; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        number = number * 10 + (name[i] - '0');
        if (number > 0xFFFFF) return false;
    }
    return true;
}

void setText(structSoftAddr& record, const char* format, unsigned long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    record.strValue = text;
}

} // namespace

bool CModbusProtocol::ElemToAddr(const std::string& name, bool bitMap, uint16_t& address)
{
    std::string letters;
    long number;
    if (!splitName(name, letters, number)) return false;
    const structRange* begin = bitMap ? std::begin(kBitRanges) : std::begin(kWordRanges);
    const structRange* end = bitMap ? std::end(kBitRanges) : std::end(kWordRanges);
    for (const structRange* r = begin; r != end; ++r) {
        if (letters != r->letters || number < r->from || (r->to >= 0 && number > r->to)) continue;
        long value = number + r->offset;
        if (value > 0xFFFF) return false;
        // An address that reads back as another element (X800 would be M0,
        // D8000 would be SD0) is no address of this one.
        std::string back = AddrToElem(static_cast<uint16_t>(value), bitMap);
        std::string backLetters;
        long backNumber;
        if (!splitName(back, backLetters, backNumber) || backLetters != letters || backNumber != number) return false;
        address = static_cast<uint16_t>(value);
        return true;
    }
    return false;
}

std::string CModbusProtocol::AddrToElem(uint16_t address, bool bitMap)
{
    const structBack* begin = bitMap ? std::begin(kBitBack) : std::begin(kWordBack);
    const structBack* end = bitMap ? std::end(kBitBack) : std::end(kWordBack);
    const structBack* found = begin;
    for (const structBack* r = begin; r != end; ++r)
        if (address >= r->from) found = r;
    return found->letters + std::to_string(address - found->offset);
}

bool CModbusProtocol::ElemToAddrPair(const std::string& name, uint16_t& first, uint16_t& second)
{
    std::string letters;
    long number;
    if (!splitName(name, letters, number)) return false;
    if (letters == "C") {
        long base;
        if (number >= 200 && number <= 255) base = 9300 + 2 * number;
        else if (number >= 256 && number <= 511) base = 9488 + 2 * number;
        else return false;
        first = static_cast<uint16_t>(base);
        second = static_cast<uint16_t>(base + 1);
        return true;
    }
    uint16_t a, b;
    if (!ElemToAddr(name, false, a) || !ElemToAddr(letters + std::to_string(number + 1), false, b)) return false;
    first = a;
    second = b;
    return true;
}

std::optional<uint8_t> CModbusProtocol::MapSingleCommand(EnumCmd code)
{
    static const std::map<int, uint8_t> kTable = {
        {53, 41},  {54, 51},  {55, 52},  {56, 53},  {57, 54},  {58, 35},   {59, 36},  {60, 56},  {72, 68},
        {77, 9},   {78, 32},  {80, 19},  {81, 20},  {82, 21},  {83, 22},   {84, 3},   {85, 4},   {86, 24},
        {90, 50},  {100, 100}, {106, 55}, {110, 110}, {117, 23}, {118, 57}, {121, 73}, {122, 70}, {129, 18},
        {131, 131}, {132, 25}, {135, 48}, {136, 49}, {138, 64}, {139, 65},
    };
    auto it = kTable.find(code & 0xFF);
    if (it == kTable.end()) return std::nullopt;
    return it->second;
}

std::optional<uint8_t> CModbusProtocol::MapTransferCode(int code)
{
    if (code >= 33 && code <= 35) return static_cast<uint8_t>(code + 60);
    if ((code >= 73 && code <= 81) || (code >= 93 && code <= 104)) return static_cast<uint8_t>(code);
    return std::nullopt;
}

bool CModbusProtocol::SplitElemMap(const CSoftAddrMap* map, CWordElemList& words, CBitElemList& bits,
                                   size_t* skipped) const
{
    words.clear();
    bits.clear();
    if (skipped) *skipped = 0;
    if (!map || map->IsEmpty()) return false;
    auto skip = [&] {
        if (skipped) ++*skipped;
    };
    for (const auto& [key, record] : *map) {
        if (!record) {
            words.clear();
            bits.clear();
            return false;
        }
        const std::string& text = record->strValue;
        uint16_t a, b;
        switch (record->nType) {
        case softaddr::kBool:
            if (!ElemToAddr(record->strName, true, a)) {
                skip();
                break;
            }
            bits.push_back({a, static_cast<uint8_t>(text == "ON" ? 1 : 0)});
            break;
        case softaddr::kWord:
        case softaddr::kInt:
            if (!ElemToAddr(record->strName, false, a)) {
                skip();
                break;
            }
            words.push_back({a, static_cast<uint16_t>(std::strtol(text.c_str(), nullptr, 10))});
            break;
        case softaddr::kDWord:
        case softaddr::kDInt:
        case softaddr::kReal: {
            if (!ElemToAddrPair(record->strName, a, b)) {
                skip();
                break;
            }
            uint32_t bitsOfValue;
            if (record->nType == softaddr::kReal) {
                float f = std::strtof(text.c_str(), nullptr);
                std::memcpy(&bitsOfValue, &f, sizeof bitsOfValue);
            } else {
                bitsOfValue = static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
            }
            words.push_back({a, static_cast<uint16_t>(bitsOfValue >> 16)});
            words.push_back({b, static_cast<uint16_t>(bitsOfValue & 0xFFFF)});
            break;
        }
        default: skip(); break;
        }
    }
    return true;
}

void CModbusProtocol::BitListToMap(const CBitElemList& bits, CSoftAddrMap& map, bool create) const
{
    for (const auto& e : bits) {
        std::string name = AddrToElem(e.nAddr, true);
        const char* text = e.nValue == 1 ? "ON" : e.nValue == 0 ? "OFF" : "";
        if (create) {
            structSoftAddr record;
            record.strName = name;
            record.strValue = text;
            record.nType = softaddr::kBool;
            map.AddElem(record);
        } else if (structSoftAddr* mine = map.Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, name))) {
            if (e.nValue > 1) continue;
            mine->strValue = text;
            mine->nValid = 1; // the value came from the PLC
        }
    }
}

void CModbusProtocol::WordListToMap(const CWordElemList& words, CSoftAddrMap& map, bool create) const
{
    if (create) {
        for (const auto& e : words) {
            // One half of a 32-bit counter: C200 to C255 in 9700 to 9811 (the
            // decoder takes 9700 to 9999), C256 to C511 in pairs from 10000 on.
            const bool low32 = e.nAddr >= 9700 && e.nAddr <= 9999;
            const bool high32 = e.nAddr >= 10000 && e.nAddr <= 10511;
            if (low32 || high32) {
                long c;
                bool high;
                if (low32) {
                    long n = e.nAddr - 9500;
                    high = n % 2 == 0;
                    c = high ? (n - 200) / 2 + 200 : (n - 201) / 2 + 200;
                } else {
                    long n = e.nAddr - 9488;
                    high = n % 2 == 0;
                    c = n / 2;
                }
                std::string name = "C" + std::to_string(c);
                std::string key = CSoftAddrMap::MakeKey(softaddr::kDWord, name);
                structSoftAddr* record = map.Lookup(key);
                if (!record) {
                    structSoftAddr fresh;
                    fresh.strName = name;
                    fresh.nType = softaddr::kDWord;
                    fresh.nValid = 1;
                    record = map.AddElem(fresh);
                }
                uint32_t v = static_cast<uint32_t>(std::strtoul(record->strValue.c_str(), nullptr, 10));
                v = high ? (v & 0xFFFFu) | (static_cast<uint32_t>(e.nValue) << 16) : (v & 0xFFFF0000u) | e.nValue;
                setText(*record, "%llu", v);
                continue;
            }
            structSoftAddr record;
            record.strName = AddrToElem(e.nAddr, false);
            record.nType = softaddr::kWord;
            record.nValid = 1;
            setText(record, "%llu", e.nValue);
            map.AddElem(record);
        }
        return;
    }
    std::map<uint16_t, uint16_t> byAddress;
    for (const auto& e : words) byAddress[e.nAddr] = e.nValue;
    auto wordAt = [&](uint16_t address, uint16_t& value) {
        auto it = byAddress.find(address);
        if (it == byAddress.end()) return false;
        value = it->second;
        return true;
    };
    for (const auto& [key, record] : map) {
        if (!record) continue;
        uint16_t a, b, hi, lo;
        switch (record->nType) {
        case softaddr::kWord:
        case softaddr::kInt:
            if (!ElemToAddr(record->strName, false, a) || !wordAt(a, lo)) continue;
            if (record->nType == softaddr::kWord) setText(*record, "%llu", lo);
            else record->strValue = std::to_string(static_cast<int16_t>(lo));
            break;
        case softaddr::kDWord:
        case softaddr::kDInt:
        case softaddr::kReal: {
            if (!ElemToAddrPair(record->strName, a, b) || !wordAt(a, hi) || !wordAt(b, lo)) continue;
            uint32_t v = (static_cast<uint32_t>(hi) << 16) | lo;
            if (record->nType == softaddr::kDWord) {
                setText(*record, "%llu", v);
            } else if (record->nType == softaddr::kDInt) {
                record->strValue = std::to_string(static_cast<int32_t>(v));
            } else {
                float f;
                std::memcpy(&f, &v, sizeof f);
                record->strValue = TransFloatToString(f);
            }
            break;
        }
        default: continue;
        }
        record->nValid = 1; // the value came from the PLC
    }
}
