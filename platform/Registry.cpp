#include "Registry.h"

#include "AtomicFile.h"
#include "PathUtil.h"
#include "TextCodec.h"

#include <cstdio>
#include <sstream>

namespace platform {

namespace {

const char* const k_header = "Tarvik Registry 1";

std::vector<std::string> splitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

// Reads a quoted text starting at pos (at the opening quote); pos ends after the closing quote.
bool unquote(std::string_view line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return true;
        if (c != '\\') { out.push_back(c); continue; }
        if (pos >= line.size()) return false;
        char e = line[pos++];
        switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'x': {
            if (pos + 2 > line.size()) return false;
            unsigned v = 0;
            if (std::sscanf(std::string(line.substr(pos, 2)).c_str(), "%2x", &v) != 1) return false;
            out.push_back(static_cast<char>(v));
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

std::string toHex(std::string_view bytes)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i) out.push_back(',');
        out += buf;
    }
    return out;
}

bool fromHex(std::string_view text, std::string& out)
{
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (i + 2 > text.size()) return false;
        unsigned v = 0;
        auto hexDigit = [](char c, unsigned& d) {
            if (c >= '0' && c <= '9') { d = c - '0'; return true; }
            if (c >= 'a' && c <= 'f') { d = c - 'a' + 10; return true; }
            if (c >= 'A' && c <= 'F') { d = c - 'A' + 10; return true; }
            return false;
        };
        unsigned hi, lo;
        if (!hexDigit(text[i], hi) || !hexDigit(text[i + 1], lo)) return false;
        v = hi * 16 + lo;
        out.push_back(static_cast<char>(v));
        i += 2;
        if (i < text.size()) {
            if (text[i] != ',') return false;
            ++i;
        }
    }
    return true;
}

std::string encodeNumber(uint64_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

uint64_t decodeNumber(std::string_view data)
{
    uint64_t v = 0;
    for (size_t i = 0; i < data.size(); ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return v;
}

} // namespace

CRegistry::CRegistry(std::string filePath)
    : m_filePath(std::move(filePath)), m_root(std::make_unique<Key>())
{
    std::string text;
    if (!g_fPathIsFile(m_filePath))
        return;
    std::string error;
    if (!g_fReadWholeFile(m_filePath, text, &error) || !parse(text, &error)) {
        // Keep the unreadable file aside rather than overwrite it at the next write.
        m_loadError = error;
        std::rename(m_filePath.c_str(), (m_filePath + ".corrupt").c_str());
        m_root = std::make_unique<Key>();
    }
}

CRegistry::~CRegistry()
{
    if (m_dirty)
        Flush();
}

std::string CRegistry::DefaultFilePath()
{
    return g_fJoinPath(g_fUserConfigDirectory(), "registry.txt");
}

CRegistry& CRegistry::CurrentUser()
{
    static CRegistry registry(DefaultFilePath());
    return registry;
}

CRegistry::Key* CRegistry::find(std::string_view keyPath) const
{
    Key* key = m_root.get();
    for (const auto& part : splitKeyPath(keyPath)) {
        auto it = key->subkeys.find(g_fAsciiUpper(part));
        if (it == key->subkeys.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

CRegistry::Key* CRegistry::findOrCreate(std::string_view keyPath)
{
    Key* key = m_root.get();
    for (const auto& part : splitKeyPath(keyPath)) {
        auto& slot = key->subkeys[g_fAsciiUpper(part)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = part;
        }
        key = slot.get();
    }
    return key;
}

bool CRegistry::KeyExists(std::string_view keyPath) const
{
    std::lock_guard lock(m_mutex);
    return find(keyPath) != nullptr;
}

void CRegistry::CreateKey(std::string_view keyPath)
{
    std::lock_guard lock(m_mutex);
    if (find(keyPath)) return;
    findOrCreate(keyPath);
    changed();
}

bool CRegistry::DeleteKey(std::string_view keyPath)
{
    std::lock_guard lock(m_mutex);
    auto parts = splitKeyPath(keyPath);
    if (parts.empty()) return false;
    std::string last = parts.back();
    parts.pop_back();
    Key* parent = m_root.get();
    for (const auto& part : parts) {
        auto it = parent->subkeys.find(g_fAsciiUpper(part));
        if (it == parent->subkeys.end()) return false;
        parent = it->second.get();
    }
    if (parent->subkeys.erase(g_fAsciiUpper(last)) == 0) return false;
    changed();
    return true;
}

bool CRegistry::DeleteValue(std::string_view keyPath, std::string_view name)
{
    std::lock_guard lock(m_mutex);
    Key* key = find(keyPath);
    if (!key || key->values.erase(g_fAsciiUpper(name)) == 0) return false;
    changed();
    return true;
}

std::vector<std::string> CRegistry::EnumSubKeys(std::string_view keyPath) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    if (Key* key = find(keyPath))
        for (const auto& [upper, sub] : key->subkeys)
            names.push_back(sub->name);
    return names;
}

std::vector<std::string> CRegistry::EnumValues(std::string_view keyPath) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    if (Key* key = find(keyPath))
        for (const auto& [upper, value] : key->values)
            names.push_back(value.name);
    return names;
}

const CRegistry::Value* CRegistry::findValue(std::string_view keyPath, std::string_view name) const
{
    Key* key = find(keyPath);
    if (!key) return nullptr;
    auto it = key->values.find(g_fAsciiUpper(name));
    return it == key->values.end() ? nullptr : &it->second;
}

std::optional<EnumRegType> CRegistry::ValueType(std::string_view keyPath, std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    const Value* v = findValue(keyPath, name);
    if (!v) return std::nullopt;
    return v->type;
}

void CRegistry::setValue(std::string_view keyPath, std::string_view name, EnumRegType type, std::string data)
{
    std::lock_guard lock(m_mutex);
    Key* key = findOrCreate(keyPath);
    Value& value = key->values[g_fAsciiUpper(name)];
    if (value.name.empty()) value.name = name;
    value.type = type;
    value.data = std::move(data);
    changed();
}

void CRegistry::SetDWORD(std::string_view k, std::string_view n, uint32_t v) { setValue(k, n, EnumRegType::Dword, encodeNumber(v, 4)); }
void CRegistry::SetQWORD(std::string_view k, std::string_view n, uint64_t v) { setValue(k, n, EnumRegType::Qword, encodeNumber(v, 8)); }
void CRegistry::SetString(std::string_view k, std::string_view n, std::string_view v) { setValue(k, n, EnumRegType::String, std::string(v)); }
void CRegistry::SetBinary(std::string_view k, std::string_view n, std::string_view v) { setValue(k, n, EnumRegType::Binary, std::string(v)); }

bool CRegistry::QueryDWORD(std::string_view k, std::string_view n, uint32_t& out) const
{
    std::lock_guard lock(m_mutex);
    const Value* v = findValue(k, n);
    if (!v || v->type != EnumRegType::Dword) return false;
    out = static_cast<uint32_t>(decodeNumber(v->data));
    return true;
}

bool CRegistry::QueryQWORD(std::string_view k, std::string_view n, uint64_t& out) const
{
    std::lock_guard lock(m_mutex);
    const Value* v = findValue(k, n);
    if (!v || v->type != EnumRegType::Qword) return false;
    out = decodeNumber(v->data);
    return true;
}

bool CRegistry::QueryString(std::string_view k, std::string_view n, std::string& out) const
{
    std::lock_guard lock(m_mutex);
    const Value* v = findValue(k, n);
    if (!v || v->type != EnumRegType::String) return false;
    out = v->data;
    return true;
}

bool CRegistry::QueryBinary(std::string_view k, std::string_view n, std::string& out) const
{
    std::lock_guard lock(m_mutex);
    const Value* v = findValue(k, n);
    if (!v || v->type != EnumRegType::Binary) return false;
    out = v->data;
    return true;
}

void CRegistry::changed()
{
    m_dirty = true;
    if (m_batchDepth == 0)
        Flush();
}

bool CRegistry::Flush(std::string* error)
{
    std::lock_guard lock(m_mutex);
    std::string dir = g_fDirectoryOf(m_filePath);
    if (!dir.empty()) g_fMakeDirectories(dir);
    if (!g_fWriteFileAtomic(m_filePath, Serialize(), error))
        return false;
    m_dirty = false;
    return true;
}

bool CRegistry::Reload(std::string* error)
{
    std::lock_guard lock(m_mutex);
    std::string text;
    auto fresh = std::make_unique<Key>();
    std::swap(m_root, fresh);
    if (!g_fPathIsFile(m_filePath)) { m_dirty = false; return true; }
    if (!g_fReadWholeFile(m_filePath, text, error) || !parse(text, error)) {
        std::swap(m_root, fresh);
        return false;
    }
    m_dirty = false;
    return true;
}

void CRegistry::serializeKey(const Key& key, const std::string& path, std::string& out) const
{
    if (!path.empty() && (!key.values.empty() || key.subkeys.empty())) {
        out += "[" + path + "]\n";
        for (const auto& [upper, v] : key.values) {
            out += quote(v.name) + "=";
            switch (v.type) {
            case EnumRegType::Dword: {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(decodeNumber(v.data)));
                out += std::string("dword:") + buf;
                break;
            }
            case EnumRegType::Qword: {
                char buf[24];
                std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(decodeNumber(v.data)));
                out += std::string("qword:") + buf;
                break;
            }
            case EnumRegType::String: out += "sz:" + quote(v.data); break;
            case EnumRegType::Binary: out += "hex:" + toHex(v.data); break;
            }
            out += "\n";
        }
        out += "\n";
    }
    for (const auto& [upper, sub] : key.subkeys)
        serializeKey(*sub, path.empty() ? sub->name : path + "\\" + sub->name, out);
}

std::string CRegistry::Serialize() const
{
    std::lock_guard lock(m_mutex);
    std::string out = std::string(k_header) + "\n\n";
    serializeKey(*m_root, "", out);
    return out;
}

bool CRegistry::parse(std::string_view text, std::string* error)
{
    auto fail = [&](size_t lineNo, const char* why) {
        if (error) *error = "registry file line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    auto root = std::make_unique<Key>();
    std::swap(m_root, root);
    Key* current = nullptr;
    std::string currentPath;
    size_t lineNo = 0;
    size_t pos = 0;
    bool sawHeader = false;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') {
            if (end == text.size()) break;
            continue;
        }
        if (!sawHeader) {
            if (line != k_header) { std::swap(m_root, root); return fail(lineNo, "not a registry file"); }
            sawHeader = true;
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']') { std::swap(m_root, root); return fail(lineNo, "unterminated key"); }
            currentPath = std::string(line.substr(1, line.size() - 2));
            current = findOrCreate(currentPath);
            continue;
        }
        if (!current) { std::swap(m_root, root); return fail(lineNo, "value outside a key"); }
        size_t p = 0;
        std::string name;
        if (!unquote(line, p, name) || p >= line.size() || line[p] != '=') {
            std::swap(m_root, root);
            return fail(lineNo, "bad value name");
        }
        std::string_view rest = line.substr(p + 1);
        Value v;
        v.name = name;
        if (rest.rfind("dword:", 0) == 0 || rest.rfind("qword:", 0) == 0) {
            bool dword = rest[0] == 'd';
            std::string digits(rest.substr(6));
            char* endp = nullptr;
            unsigned long long n = std::strtoull(digits.c_str(), &endp, 16);
            if (digits.empty() || *endp != '\0' || digits.size() > (dword ? 8u : 16u)) {
                std::swap(m_root, root);
                return fail(lineNo, "bad number");
            }
            v.type = dword ? EnumRegType::Dword : EnumRegType::Qword;
            v.data = encodeNumber(n, dword ? 4 : 8);
        } else if (rest.rfind("sz:", 0) == 0) {
            size_t q = 3;
            std::string value;
            if (!unquote(rest, q, value) || q != rest.size()) {
                std::swap(m_root, root);
                return fail(lineNo, "bad text value");
            }
            v.type = EnumRegType::String;
            v.data = std::move(value);
        } else if (rest.rfind("hex:", 0) == 0) {
            std::string bytes;
            if (!fromHex(rest.substr(4), bytes)) {
                std::swap(m_root, root);
                return fail(lineNo, "bad binary value");
            }
            v.type = EnumRegType::Binary;
            v.data = std::move(bytes);
        } else {
            std::swap(m_root, root);
            return fail(lineNo, "unknown value type");
        }
        current->values[g_fAsciiUpper(name)] = std::move(v);
        if (end == text.size()) break;
    }
    if (!sawHeader && !text.empty()) { std::swap(m_root, root); return fail(1, "not a registry file"); }
    return true;
}

CRegistryBatch::CRegistryBatch(CRegistry& registry) : m_registry(registry)
{
    std::lock_guard lock(m_registry.m_mutex);
    ++m_registry.m_batchDepth;
}

CRegistryBatch::~CRegistryBatch()
{
    std::lock_guard lock(m_registry.m_mutex);
    if (--m_registry.m_batchDepth == 0 && m_registry.m_dirty)
        m_registry.Flush();
}

} // namespace platform
