#pragma once
// A process-wide list of folders, safe from any thread: the folders a
// project opened read-only guards, the scratch folders this process holds.
// Folders are kept in one spelling (forward slashes, no "." or "..", no
// closing slash); one added twice needs two removals.

#include <mutex>
#include <set>
#include <string>

namespace platform {

class CFolderRegistry {
public:
    void Add(const std::string& folder);
    void Remove(const std::string& folder);
    // Whether the folder itself is listed.
    bool Holds(const std::string& folder) const;
    // Whether path lies inside a listed folder, at any depth.
    bool HoldsPathBelow(const std::string& path) const;

private:
    mutable std::mutex m_mutex;
    std::multiset<std::string> m_folders;
};

} // namespace platform
