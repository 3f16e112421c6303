#pragma once
// The per-user registry: a tree of keys addressed by backslash paths
// ("Software\Halvex\Tarvik\Settings"), each holding typed values, kept in one
// text file under the user's configuration folder. Key and value names
// compare without regard to ASCII case and keep the case they were made with.
// Every change is written through (atomically) unless a CRegistryBatch is
// open, so what one process writes the next one reads.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class EnumRegType : uint8_t { Dword, Qword, String, Binary };

class CRegistry {
public:
    // Opens (and loads, when it exists) the registry kept in filePath.
    explicit CRegistry(std::string filePath);
    ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // The current user's registry, in the user's configuration folder.
    static CRegistry& CurrentUser();
    static std::string DefaultFilePath();

    const std::string& FilePath() const { return m_filePath; }
    // The reason the file could not be read at open, or "".
    const std::string& LoadError() const { return m_loadError; }

    bool KeyExists(std::string_view keyPath) const;
    void CreateKey(std::string_view keyPath);
    // Deletes the key with all its subkeys and values. False when it did not exist.
    bool DeleteKey(std::string_view keyPath);
    bool DeleteValue(std::string_view keyPath, std::string_view name);
    // Names of the direct subkeys, in the order of their (case-folded) names.
    std::vector<std::string> EnumSubKeys(std::string_view keyPath) const;
    std::vector<std::string> EnumValues(std::string_view keyPath) const;
    std::optional<EnumRegType> ValueType(std::string_view keyPath, std::string_view name) const;

    // Setters create the key when it is missing; a value of another type is replaced.
    void SetDWORD(std::string_view keyPath, std::string_view name, uint32_t value);
    void SetQWORD(std::string_view keyPath, std::string_view name, uint64_t value);
    void SetString(std::string_view keyPath, std::string_view name, std::string_view value);
    void SetBinary(std::string_view keyPath, std::string_view name, std::string_view bytes);
    // Getters leave `out` untouched and answer false when the value is missing
    // or stored with another type.
    bool QueryDWORD(std::string_view keyPath, std::string_view name, uint32_t& out) const;
    bool QueryQWORD(std::string_view keyPath, std::string_view name, uint64_t& out) const;
    bool QueryString(std::string_view keyPath, std::string_view name, std::string& out) const;
    bool QueryBinary(std::string_view keyPath, std::string_view name, std::string& out) const;

    // Writes the file now. False (with a reason) when it could not be written.
    bool Flush(std::string* error = nullptr);
    // Re-reads the file, dropping unsaved changes.
    bool Reload(std::string* error = nullptr);

    // The file's text form of the tree (also used for the file itself).
    std::string Serialize() const;

private:
    friend class CRegistryBatch;
    struct Value {
        EnumRegType type = EnumRegType::String;
        std::string name;
        std::string data; // little-endian numbers, UTF-8 text or raw bytes
    };
    struct Key {
        std::string name;
        std::map<std::string, Value> values;            // by upper-case name
        std::map<std::string, std::unique_ptr<Key>> subkeys;
    };

    Key* find(std::string_view keyPath) const;
    Key* findOrCreate(std::string_view keyPath);
    void setValue(std::string_view keyPath, std::string_view name, EnumRegType type, std::string data);
    const Value* findValue(std::string_view keyPath, std::string_view name) const;
    void changed();
    bool parse(std::string_view text, std::string* error);
    void serializeKey(const Key& key, const std::string& path, std::string& out) const;

    std::string m_filePath;
    std::string m_loadError;
    std::unique_ptr<Key> m_root;
    mutable std::recursive_mutex m_mutex;
    int m_batchDepth = 0;
    bool m_dirty = false;
};

// Holds write-through back while many values change; writes once at the end.
class CRegistryBatch {
public:
    explicit CRegistryBatch(CRegistry& registry);
    ~CRegistryBatch();
    CRegistryBatch(const CRegistryBatch&) = delete;
    CRegistryBatch& operator=(const CRegistryBatch&) = delete;
private:
    CRegistry& m_registry;
};

} // namespace platform
