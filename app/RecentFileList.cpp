#include "RecentFileList.h"

#include "platform/Registry.h"

#include <algorithm>

namespace {
std::string valueName(int index) { return "File" + std::to_string(index + 1); }
} // namespace

CRecentFileList::CRecentFileList(platform::CRegistry& registry, int size) : m_registry(registry), m_nSize(size)
{
    for (int i = 0; i < m_nSize; ++i) {
        std::string path;
        if (m_registry.QueryString(k_strKey, valueName(i), path) && !path.empty()
            && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty()) return;
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (static_cast<int>(m_entries.size()) > m_nSize) m_entries.resize(static_cast<size_t>(m_nSize));
    write();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetCount()) return;
    m_entries.erase(m_entries.begin() + index);
    write();
}

std::string CRecentFileList::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : std::string();
}

void CRecentFileList::write()
{
    for (int i = 0; i < m_nSize; ++i) {
        if (i < GetCount())
            m_registry.SetString(k_strKey, valueName(i), m_entries[static_cast<size_t>(i)]);
        else
            m_registry.DeleteValue(k_strKey, valueName(i));
    }
    m_registry.Flush();
}
