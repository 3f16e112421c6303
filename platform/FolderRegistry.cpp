/*
 * Keeps a counted list of folders under one mutex and answers by comparing text. Everything passes
 * through folderKey first; the disk is not consulted, so links are not followed and a relative
 * path stays relative.
 */
#include "platform/FolderRegistry.h"

#include "platform/PathUtil.h"

#include <filesystem>

namespace platform {

namespace {

std::string folderKey(const std::string& folder)
{
    // For example "a\b\..\c\" becomes "a/c/" and then "a/c"; the size test in the loop keeps "/"
    // whole.
    std::string key = std::filesystem::path(g_fToPosixPath(folder)).lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

} // namespace

void CFolderRegistry::Add(const std::string& folder)
{
    if (folder.empty()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folders.insert(folderKey(folder));
}

void CFolderRegistry::Remove(const std::string& folder)
{
    if (folder.empty()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_folders.find(folderKey(folder));
    // Erasing by iterator removes one entry; erasing by key would remove every duplicate.
    if (found != m_folders.end()) m_folders.erase(found);
}

bool CFolderRegistry::Holds(const std::string& folder) const
{
    if (folder.empty()) return false;
    const std::string key = folderKey(folder);
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folders.count(key) > 0;
}

bool CFolderRegistry::HoldsPathBelow(const std::string& path) const
{
    if (path.empty()) return false;
    const std::string key = folderKey(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    // With "/a/b" listed, "/a/b/c" lies below it, but "/a/bc" and "/a/b" itself do not.
    for (const std::string& folder : m_folders)
        if (key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
            (folder == "/" || key[folder.size()] == '/'))
            return true;
    return false;
}

} // namespace platform
