#include "ScratchFolder.h"

#include "platform/FolderRegistry.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace platform {

namespace {

CFolderRegistry& heldFolders()
{
    static CFolderRegistry folders;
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
    heldFolders().Add(m_strPath);
}

CScratchFolder::~CScratchFolder()
{
    if (m_strPath.empty()) return;
    heldFolders().Remove(m_strPath);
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

const std::string& g_fPrivateScratchFolder()
{
    static const CScratchFolder folder("tarvik");
    return folder.Path();
}

bool g_fIsInScratchFolder(const std::string& path)
{
    return heldFolders().HoldsPathBelow(path);
}

} // namespace platform
