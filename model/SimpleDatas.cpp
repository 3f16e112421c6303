#include "SimpleDatas.h"

#include "platform/ByteStream.h"
#include "platform/Registry.h"

using platform::CByteReader;
using platform::CByteWriter;
using platform::CRegistry;

namespace {

// Stored type tags; they are part of the settings file and never change.
enum EnumStoredType : uint32_t {
    k_typeInt = 1,
    k_typeLong = 2,
    k_typeULong = 3,
    k_typeBool = 4,
    k_typeText = 5,
    k_typeFont = 6,
    k_typeSerial = 7,
    k_typeModbusSerial = 8,
};

std::string fontBytes(const LOGFONT& f)
{
    CByteWriter w;
    w.PutI32(f.lfHeight);
    w.PutI32(f.lfWidth);
    w.PutI32(f.lfEscapement);
    w.PutI32(f.lfOrientation);
    w.PutI32(f.lfWeight);
    for (uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                      f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
        w.PutU8(b);
    w.PutBytes(std::string_view(f.lfFaceName.data(), f.lfFaceName.size()));
    return w.Take();
}

bool fontFromBytes(std::string_view bytes, LOGFONT& f)
{
    if (bytes.size() != sizeof(LOGFONT)) return false;
    CByteReader r(bytes);
    f.lfHeight = r.GetI32();
    f.lfWidth = r.GetI32();
    f.lfEscapement = r.GetI32();
    f.lfOrientation = r.GetI32();
    f.lfWeight = r.GetI32();
    for (uint8_t* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision,
                       &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily})
        *b = r.GetU8();
    std::string_view face = r.GetBytes(f.lfFaceName.size());
    std::copy(face.begin(), face.end(), f.lfFaceName.begin());
    f.lfFaceName.back() = '\0';
    return r.ok();
}

template <class Record> std::string wordsOf(const Record& record)
{
    static_assert(sizeof(Record) % 4 == 0);
    CByteWriter w;
    const auto* words = reinterpret_cast<const uint32_t*>(&record);
    for (size_t i = 0; i < sizeof(Record) / 4; ++i)
        w.PutU32(words[i]);
    return w.Take();
}

template <class Record> bool recordFromWords(std::string_view bytes, Record& record)
{
    if (bytes.size() != sizeof(Record)) return false;
    CByteReader r(bytes);
    auto* words = reinterpret_cast<uint32_t*>(&record);
    for (size_t i = 0; i < sizeof(Record) / 4; ++i)
        words[i] = r.GetU32();
    return r.ok();
}

} // namespace

bool CSimpleDatas::Contains(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_data.count(key) != 0;
}

bool CSimpleDatas::Remove(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    if (m_data.erase(key) == 0)
        return false;
    m_setRemoved.insert(key);
    return true;
}

std::vector<std::string> CSimpleDatas::Keys() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_data)
        keys.push_back(key);
    return keys;
}

long CSimpleDatas::GetNumber(const std::string& key, long fallback) const
{
    int i = 0;
    long l = 0;
    unsigned long u = 0;
    bool b = false;
    if (Get(key, i)) return i;
    if (Get(key, l)) return l;
    if (Get(key, u)) return static_cast<long>(u);
    if (Get(key, b)) return b ? 1 : 0;
    return fallback;
}

void CSimpleDatas::Clear()
{
    std::lock_guard lock(m_mutex);
    m_data.clear();
}

void CSimpleDatas::LoadFromRegistry(const CRegistry& registry, const std::string& keyPath)
{
    std::lock_guard lock(m_mutex);
    for (const std::string& name : registry.EnumSubKeys(keyPath)) {
        const std::string key = keyPath + "\\" + name;
        uint32_t type = 0;
        if (!registry.QueryDWORD(key, "Type", type))
            continue;
        uint32_t number = 0;
        uint64_t wide = 0;
        std::string text;
        switch (type) {
        case k_typeInt:
            if (registry.QueryDWORD(key, "Value", number))
                m_data[name].Set(static_cast<int>(static_cast<int32_t>(number)));
            break;
        case k_typeLong:
            if (registry.QueryQWORD(key, "Value", wide))
                m_data[name].Set(static_cast<long>(static_cast<int64_t>(wide)));
            break;
        case k_typeULong:
            if (registry.QueryQWORD(key, "Value", wide))
                m_data[name].Set(static_cast<unsigned long>(wide));
            break;
        case k_typeBool:
            if (registry.QueryDWORD(key, "Value", number))
                m_data[name].Set(number != 0);
            break;
        case k_typeText:
            if (registry.QueryString(key, "Value", text))
                m_data[name].Set(text);
            break;
        case k_typeFont: {
            LOGFONT font;
            if (registry.QueryBinary(key, "Value", text) && fontFromBytes(text, font))
                m_data[name].Set(font);
            break;
        }
        case k_typeSerial: {
            structSerialInfo info;
            if (registry.QueryBinary(key, "Value", text) && recordFromWords(text, info))
                m_data[name].Set(info);
            break;
        }
        case k_typeModbusSerial: {
            structMSerialInfo info;
            if (registry.QueryBinary(key, "Value", text) && recordFromWords(text, info))
                m_data[name].Set(info);
            break;
        }
        default:
            break; // written by a newer version: not ours to read
        }
    }
}

void CSimpleDatas::SaveToRegistry(CRegistry& registry, const std::string& keyPath) const
{
    std::lock_guard lock(m_mutex);
    platform::CRegistryBatch batch(registry);
    for (const std::string& name : m_setRemoved)
        registry.DeleteKey(keyPath + "\\" + name);
    for (const auto& [name, data] : m_data) {
        const std::string key = keyPath + "\\" + name;
        registry.DeleteKey(key);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    registry.SetDWORD(key, "Type", k_typeInt);
                    registry.SetDWORD(key, "Value", static_cast<uint32_t>(v));
                } else if constexpr (std::is_same_v<T, long>) {
                    registry.SetDWORD(key, "Type", k_typeLong);
                    registry.SetQWORD(key, "Value", static_cast<uint64_t>(v));
                } else if constexpr (std::is_same_v<T, unsigned long>) {
                    registry.SetDWORD(key, "Type", k_typeULong);
                    registry.SetQWORD(key, "Value", v);
                } else if constexpr (std::is_same_v<T, bool>) {
                    registry.SetDWORD(key, "Type", k_typeBool);
                    registry.SetDWORD(key, "Value", v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    registry.SetDWORD(key, "Type", k_typeText);
                    registry.SetString(key, "Value", v);
                } else if constexpr (std::is_same_v<T, LOGFONT>) {
                    registry.SetDWORD(key, "Type", k_typeFont);
                    registry.SetBinary(key, "Value", fontBytes(v));
                } else if constexpr (std::is_same_v<T, structSerialInfo>) {
                    registry.SetDWORD(key, "Type", k_typeSerial);
                    registry.SetBinary(key, "Value", wordsOf(v));
                } else {
                    registry.SetDWORD(key, "Type", k_typeModbusSerial);
                    registry.SetBinary(key, "Value", wordsOf(v));
                }
            },
            data.GetValue());
    }
}

CSimpleDatas* CResourceCenter::m_pSimpleDatas = nullptr;

void CResourceCenter::LoadFromReg(CRegistry& registry)
{
    if (!m_pSimpleDatas)
        m_pSimpleDatas = new CSimpleDatas;
    m_pSimpleDatas->LoadFromRegistry(registry, k_strRegistryKey);
}

void CResourceCenter::LoadFromReg() { LoadFromReg(CRegistry::CurrentUser()); }

bool CResourceCenter::IsShowSymbol() { return m_pSimpleDatas && m_pSimpleDatas->GetNumber("bShowSymbol") != 0; }

bool CResourceCenter::SaveToReg(CRegistry& registry)
{
    if (!m_pSimpleDatas)
        return false;
    m_pSimpleDatas->SaveToRegistry(registry, k_strRegistryKey);
    return registry.Flush();
}

bool CResourceCenter::SaveToReg() { return SaveToReg(CRegistry::CurrentUser()); }

void CResourceCenter::Destroy()
{
    delete m_pSimpleDatas;
    m_pSimpleDatas = nullptr;
}
