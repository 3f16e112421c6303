#pragma once
// CRecentFileList: the most recently used project files, newest first, kept
// in the application's profile ("Recent File List", values "File1" ...).
// Every change is written through at once.

#include <string>
#include <vector>

namespace platform { class CRegistry; }

class CRecentFileList {
public:
    static constexpr const char* k_strKey = "Software\\Halvex\\Tarvik\\Recent File List";

    CRecentFileList(platform::CRegistry& registry, int size = 4);

    // Puts the path in front (an equal entry moves there).
    void Add(const std::string& path);
    void Remove(int index);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // "" when there is no such entry.
    std::string GetEntry(int index) const;
    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    void write();

    platform::CRegistry& m_registry;
    int m_nSize;
    std::vector<std::string> m_entries;
};
