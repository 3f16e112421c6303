/*
 * Copies and edits a map whose entries own their records, and rewrites X and Y numbers between
 * octal and decimal text. OctToDec clones the records, passes their names through
 * g_fChangeAddrBase and lets AddElem file them under keys made from the new names.
 * TransFloatToString stands apart from the map.
 */
#include "SoftAddr.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

CSoftAddrMap::CSoftAddrMap(const CSoftAddrMap& other)
{
    *this = other;
}

CSoftAddrMap& CSoftAddrMap::operator=(const CSoftAddrMap& other)
{
    if (this == &other) return *this;
    // Cloning into a second map and swapping at the end keeps the old content if an allocation
    // throws midway.
    Map copy;
    for (const auto& [key, record] : other.m_map)
        copy.emplace(key, record ? std::make_unique<structSoftAddr>(*record) : nullptr);
    m_map.swap(copy);
    return *this;
}

std::string CSoftAddrMap::MakeKey(int type, const std::string& name)
{
    // The type becomes one character code, so D100 as WORD (2) and as INT (4) are two entries, and
    // entries sort by type first.
    std::string key(1, static_cast<char>(type));
    key += name;
    return key;
}

structSoftAddr* CSoftAddrMap::AddElem(const structSoftAddr& record)
{
    auto stored = std::make_unique<structSoftAddr>(record);
    // Taken before the move empties stored; the pointer stays good until this key is replaced or
    // removed.
    structSoftAddr* at = stored.get();
    m_map[KeyOf(record)] = std::move(stored);
    return at;
}

void CSoftAddrMap::SetAt(const std::string& key, std::unique_ptr<structSoftAddr> record)
{
    m_map[key] = std::move(record);
}

structSoftAddr* CSoftAddrMap::Lookup(const std::string& key) const
{
    auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second.get();
}

bool CSoftAddrMap::RemoveKey(const std::string& key)
{
    return m_map.erase(key) != 0;
}

bool CSoftAddrMap::OctToDec(CSoftAddrMap& out) const
{
    CSoftAddrMap result;
    for (const auto& [key, record] : m_map) {
        if (!record) {
            result.SetAt(key, nullptr);
            continue;
        }
        structSoftAddr copy = *record;
        if (!g_fChangeAddrBase(record->strName, true, copy.strName)) return false;
        result.AddElem(copy);
    }
    // Assigned only after the loop, so a name that fails leaves out as it was.
    out = std::move(result);
    return true;
}

bool g_fChangeAddrBase(const std::string& name, bool toDecimal, std::string& out)
{
    // [K<digits>] letters digits [Z<digits>]: only the number after X or Y changes.
    size_t at = 0;
    if (at < name.size() && name[at] == 'K') {
        ++at;
        while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
    }
    size_t letters = at;
    while (at < name.size() && std::isalpha(static_cast<unsigned char>(name[at]))) ++at;
    std::string cls = name.substr(letters, at - letters);
    size_t digits = at;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
    if ((cls != "X" && cls != "Y") || at == digits) {
        out = name;
        return true;
    }
    std::string number = name.substr(digits, at - digits);
    unsigned long value = 0;
    for (char c : number) {
        int d = c - '0';
        if (toDecimal && d > 7) return false;
        value = value * (toDecimal ? 8 : 10) + static_cast<unsigned long>(d);
        if (value > 0xFFFFFFFFul) return false;
    }
    char converted[32];
    std::snprintf(converted, sizeof converted, toDecimal ? "%lu" : "%lo", value);
    // K4X10 to decimal: the number after X, 10 in base 8, is 8, which gives K4X8. X10Z1 gives
    // X8Z1, its suffix kept.
    out = name.substr(0, digits) + converted + name.substr(at);
    return true;
}

std::string TransFloatToString(float value)
{
    char text[48];
    // Nine significant digits let each finite 32-bit float read back equal; 0.1f already matches
    // at precision 1. NaN never equals itself and runs through the loop.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    return text; // NaN: its text
}
