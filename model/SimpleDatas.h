#pragma once
// The settings store: typed values by key ("nZoomScale", "RecentProjPath",
// "LDFontText" ...). A value read with another type than it was stored with
// counts as missing. The store is loaded from the registry at start and
// written back by CResourceCenter::SaveToReg at exit.

#include "SettingsTypes.h"

#include <map>
#include <set>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform { class CRegistry; }

class CSimpleDatas {
public:
    using Value = std::variant<int, long, unsigned long, bool, std::string, LOGFONT, structSerialInfo,
                               structMSerialInfo>;

    // One stored value.
    class SimpleData {
    public:
        SimpleData() = default;
        explicit SimpleData(Value value) : m_value(std::move(value)) {}
        // True (and out set) when the value has type T; otherwise out is untouched.
        template <class T> bool Get(T& out) const
        {
            if (const T* p = std::get_if<T>(&m_value)) {
                out = *p;
                return true;
            }
            return false;
        }
        template <class T> void Set(const T& value) { m_value = Value(std::in_place_type<T>, value); }
        void Set(const char* text) { m_value = std::string(text); }
        const Value& GetValue() const { return m_value; }

    private:
        Value m_value;
    };

    // Reads the value of key with type T; false (out untouched) when missing
    // or stored with another type.
    template <class T> bool Get(const std::string& key, T& out) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_data.find(key);
        return it != m_data.end() && it->second.Get(out);
    }
    // Stores the value, adding the key when it is missing.
    template <class T> void Set(const std::string& key, const T& value)
    {
        std::lock_guard lock(m_mutex);
        m_data[key].Set(value);
        m_setRemoved.erase(key);
    }
    void Set(const std::string& key, const char* text) { Set(key, std::string(text)); }
    // A flag or number stored as int, long, unsigned long or bool, as a
    // number; fallback when missing or stored as something else.
    long GetNumber(const std::string& key, long fallback = 0) const;

    bool Contains(const std::string& key) const;
    // Removes the key; the next save deletes it from the registry as well.
    bool Remove(const std::string& key);
    std::vector<std::string> Keys() const;
    void Clear();

    // Persistence: one subkey of keyPath per entry, holding "Type" and "Value".
    // Entries of an unknown type or a damaged value are skipped when loading.
    void LoadFromRegistry(const platform::CRegistry& registry, const std::string& keyPath);
    void SaveToRegistry(platform::CRegistry& registry, const std::string& keyPath) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, SimpleData> m_data;
    std::set<std::string> m_setRemoved; // removed since loading: deleted when saving
};

// Owner of the program's settings store.
class CResourceCenter {
public:
    // Where the store lives in the registry.
    static constexpr const char* k_strRegistryKey = "Software\\Halvex\\Tarvik\\Resource";

    static CSimpleDatas* m_pSimpleDatas;

    // Creates the store (once) and fills it from the registry.
    static void LoadFromReg(platform::CRegistry& registry);
    static void LoadFromReg();
    // Writes the store to the registry; true when the registry file was written.
    static bool SaveToReg(platform::CRegistry& registry);
    static bool SaveToReg();
    // Frees the store (at exit, after SaveToReg).
    static void Destroy();
    // The setting "bShowSymbol": symbolic addressing on, whatever number
    // type it was stored with (false without a store).
    static bool IsShowSymbol();
};
