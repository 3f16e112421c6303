#include "ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace platform {

namespace {

std::mutex s_lock;
std::vector<std::string>& heldFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

std::string temporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    std::string path = root && *root ? root : "/tmp";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

CScratchFolder::CScratchFolder(const std::string& prefix)
{
    std::string pattern = temporaryRoot() + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    m_strPath = pattern;
    std::lock_guard<std::mutex> hold(s_lock);
    heldFolders().push_back(m_strPath);
}

CScratchFolder::~CScratchFolder()
{
    if (m_strPath.empty()) return;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        auto& folders = heldFolders();
        auto it = std::find(folders.begin(), folders.end(), m_strPath);
        if (it != folders.end()) folders.erase(it);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_strPath, ignored);
}

void CScratchFolder::RemoveFiles() const
{
    if (m_strPath.empty()) return;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_strPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_directory(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

bool g_fIsInScratchFolder(const std::string& path)
{
    std::lock_guard<std::mutex> hold(s_lock);
    for (const std::string& folder : heldFolders())
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            return true;
    return false;
}

} // namespace platform
