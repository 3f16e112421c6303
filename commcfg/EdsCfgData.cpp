#include "commcfg/EdsCfgData.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One unsigned term by the data-sheet rules.
bool ParseTerm(const std::string& t, unsigned long long& v)
{
    if (t.empty()) return false;
    unsigned base = 10;
    size_t i = 0;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (t.size() > 1 && t[0] == '0') {
        base = 8;
        i = 1;
    }
    v = 0;
    for (; i < t.size(); ++i) {
        int c = std::tolower(static_cast<unsigned char>(t[i]));
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else return false;
        if (d >= base) return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFull) return false;
    }
    return true;
}

// A line or name quoted in a message: at most 60 bytes, cut between characters.
std::string Excerpt(const std::string& text)
{
    constexpr size_t k_nMax = 60;
    if (text.size() <= k_nMax) return text;
    size_t cut = k_nMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
}

bool IsHex(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A sub-object section's index and sub-index ("1A00sub1"); false for any other name.
bool SubObjectName(const std::string& name, std::string& index, std::string& sub)
{
    const std::string upper = Upper(name);
    const size_t at = upper.find("SUB");
    if (at == std::string::npos || at == 0) return false;
    index = upper.substr(0, at);
    sub = upper.substr(at + 3);
    return IsHex(index) && IsHex(sub);
}

// Whether a hexadecimal text stays within a limit (leading zeros allowed).
bool HexWithin(const std::string& text, unsigned long limit)
{
    unsigned long long v = 0;
    for (char c : text) {
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
        if (v > limit) return false;
    }
    return true;
}

// Sub-indices and sub-object counts within what an object dictionary holds.
bool CheckLimits(const CEdsCfgData::SectionMap& sections, std::string& error)
{
    for (const auto& [name, keys] : sections) {
        std::string index, sub;
        if (SubObjectName(name, index, sub) && (!HexWithin(index, 0xFFFF) || !HexWithin(sub, 0xFF))) {
            error = "section [" + Excerpt(name) + "]: " +
                    (HexWithin(index, 0xFFFF) ? "a sub-index beyond FF" : "an index beyond FFFF");
            return false;
        }
        auto count = keys.find("SubNumber");
        unsigned long n = 0;
        if (count != keys.end() && g_fParseEdsNumber(count->second, 0, n) && n > 0xFF) {
            error = "section [" + Excerpt(name) + "]: SubNumber " + std::to_string(n) +
                    " is more sub-objects than an object holds (255)";
            return false;
        }
    }
    return true;
}

} // namespace

bool structCaseLess::operator()(const std::string& a, const std::string& b) const
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

bool g_fParseEdsNumber(const std::string& text, unsigned nodeId, unsigned long& value, bool* usesNodeId)
{
    if (usesNodeId) *usesNodeId = false;
    std::string s = Trim(text);
    if (s.empty()) return false;
    unsigned long long sum = 0;
    size_t pos = 0;
    while (true) {
        size_t plus = s.find('+', pos);
        std::string term = Trim(s.substr(pos, plus == std::string::npos ? std::string::npos : plus - pos));
        unsigned long long v = 0;
        if (Upper(term) == "$NODEID") {
            v = nodeId;
            if (usesNodeId) *usesNodeId = true;
        } else if (!ParseTerm(term, v)) {
            return false;
        }
        sum += v;
        if (sum > 0xFFFFFFFFull) return false;
        if (plus == std::string::npos) break;
        pos = plus + 1;
    }
    value = static_cast<unsigned long>(sum);
    return true;
}

bool CEdsCfgData::ParseText(const std::string& text, std::string& error)
{
    SectionMap sections;
    std::istringstream in(text);
    std::string line;
    KeyMap* current = nullptr;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (lineNo == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            std::string name = close == std::string::npos ? std::string() : Trim(t.substr(1, close - 1));
            std::string rest = close == std::string::npos ? std::string() : Trim(t.substr(close + 1));
            if (close == std::string::npos || name.empty() || (!rest.empty() && rest[0] != ';')) {
                error = "line " + std::to_string(lineNo) + ": malformed section header \"" + Excerpt(t) + "\"";
                return false;
            }
            current = &sections[name];
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
            error = "line " + std::to_string(lineNo) + ": expected key=value, found \"" + Excerpt(t) + "\"";
            return false;
        }
        if (!current) {
            error = "line " + std::to_string(lineNo) + ": key outside any section";
            return false;
        }
        std::string value = Trim(t.substr(eq + 1));
        // A comment may follow a value after white space and ';'.
        size_t sc = value.find(';');
        if (sc != std::string::npos && sc > 0 && std::isspace(static_cast<unsigned char>(value[sc - 1])))
            value = Trim(value.substr(0, sc));
        (*current)[Trim(t.substr(0, eq))] = value;
    }
    if (!CheckLimits(sections, error)) return false;
    SectionMap old;
    old.swap(m_sections);
    m_sections.swap(sections);
    if (!ExpandCompactSubObjects(error)) {
        m_sections.swap(old);
        return false;
    }
    return true;
}

bool CEdsCfgData::ExpandCompactSubObjects(std::string& error)
{
    std::vector<std::string> names;
    for (const auto& [name, keys] : m_sections)
        if (keys.count("CompactSubObj")) names.push_back(name);
    for (const std::string& name : names) {
        KeyMap base = m_sections[name];
        unsigned long n = 0;
        if (!g_fParseEdsNumber(base["CompactSubObj"], 0, n) || n > 254) {
            error = "section [" + Excerpt(name) + "]: invalid CompactSubObj \"" + Excerpt(base["CompactSubObj"]) + "\"";
            return false;
        }
        if (n == 0) continue;
        unsigned long index = 0;
        if (!g_fParseEdsNumber("0x" + name, 0, index) || index > 0xFFFF) {
            error = "section [" + Excerpt(name) + "]: CompactSubObj outside an object section";
            return false;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lXsub0", index);
        KeyMap& sub0 = m_sections[buf];
        if (!sub0.count("DefaultValue")) {
            sub0["ParameterName"] = "NrOfObjects";
            sub0["DataType"] = "0x0005";
            sub0["AccessType"] = "ro";
            sub0["DefaultValue"] = std::to_string(n);
        }
        const KeyMap* names2 = nullptr;
        const KeyMap* values = nullptr;
        auto itN = m_sections.find(name + "Name");
        if (itN != m_sections.end()) names2 = &itN->second;
        auto itV = m_sections.find(name + "Value");
        if (itV != m_sections.end()) values = &itV->second;
        for (unsigned long s = 1; s <= n; ++s) {
            std::snprintf(buf, sizeof buf, "%lXsub%lX", index, s);
            KeyMap& sub = m_sections[buf];
            for (const char* k : {"DataType", "AccessType", "PDOMapping", "DefaultValue", "LowLimit", "HighLimit"}) {
                auto it = base.find(k);
                if (it != base.end() && !sub.count(k)) sub[k] = it->second;
            }
            std::string key = std::to_string(s);
            if (names2 && names2->count(key)) sub["ParameterName"] = names2->at(key);
            if (values && values->count(key)) sub["DefaultValue"] = values->at(key);
        }
    }
    return true;
}

bool CEdsCfgData::LoadBytes(const std::string& bytes, const std::string& fileName, std::string& error)
{
    if (bytes.size() > k_nMaxFileBytes) {
        error = "\"" + fileName + "\" is larger than " + std::to_string(k_nMaxFileBytes >> 20) + " MiB";
        return false;
    }
    if (bytes.find('\0') != std::string::npos) {
        error = "\"" + fileName + "\" is not a text file";
        return false;
    }
    if (!ParseText(bytes, error)) {
        error = fileName + ": " + error;
        return false;
    }
    m_strFileName = fileName;
    return true;
}

bool CEdsCfgData::LoadFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > k_nMaxFileBytes) {
        error = "\"" + path + "\" is larger than " + std::to_string(k_nMaxFileBytes >> 20) + " MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open \"" + path + "\"";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    return LoadBytes(ss.str(), std::filesystem::path(path).filename().string(), error);
}

std::string CEdsCfgData::ProductName() const
{
    auto info = m_sections.find("DeviceInfo");
    if (info != m_sections.end()) {
        auto name = info->second.find("ProductName");
        if (name != info->second.end() && !name->second.empty()) return name->second;
    }
    return std::filesystem::path(m_strFileName).stem().string();
}

bool CEdsCfgData::NamedFromFile() const
{
    auto info = m_sections.find("DeviceInfo");
    if (info == m_sections.end()) return true;
    auto name = info->second.find("ProductName");
    return name == info->second.end() || name->second.empty();
}

int CEdsCfgData::GetValueText(std::string& value) const
{
    return GetStrData("DefaultValue", value) || GetStrData("ParameterValue", value);
}

int CEdsCfgData::GetValue(unsigned long& value) const
{
    std::string text;
    if (!GetValueText(text)) return 0;
    unsigned long v = 0;
    if (!g_fParseEdsNumber(text, 0, v)) return 0;
    value = v;
    return 1;
}

int CEdsCfgData::GetStrData(const std::string& key, std::string& value) const
{
    auto s = m_sections.find(m_section);
    if (s == m_sections.end()) return 0;
    auto k = s->second.find(key);
    if (k == s->second.end()) return 0;
    value = k->second;
    return 1;
}

int CEdsCfgData::GetLongData(const std::string& key, unsigned long& value) const
{
    std::string text;
    if (!GetStrData(key, text)) return 0;
    unsigned long v = 0;
    if (!g_fParseEdsNumber(text, 0, v)) return 0;
    value = v;
    return 1;
}
