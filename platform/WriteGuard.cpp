#include "platform/WriteGuard.h"

#include "platform/PathUtil.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace platform {

namespace {

std::mutex g_guardMutex;
std::multiset<std::string>& guarded()
{
    static std::multiset<std::string> folders;
    return folders;
}

// One spelling per folder: forward slashes, no "." or "..", no closing slash.
std::string folderKey(const std::string& folder)
{
    std::string key = std::filesystem::path(g_fToPosixPath(folder)).lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

} // namespace

void g_fGuardFolder(const std::string& folder)
{
    if (folder.empty()) return;
    std::lock_guard<std::mutex> lock(g_guardMutex);
    guarded().insert(folderKey(folder));
}

void g_fUnguardFolder(const std::string& folder)
{
    if (folder.empty()) return;
    std::lock_guard<std::mutex> lock(g_guardMutex);
    const auto found = guarded().find(folderKey(folder));
    if (found != guarded().end()) guarded().erase(found);
}

bool g_fIsGuardedFolder(const std::string& folder)
{
    if (folder.empty()) return false;
    std::lock_guard<std::mutex> lock(g_guardMutex);
    return guarded().count(folderKey(folder)) > 0;
}

bool g_fIsWriteGuarded(const std::string& path)
{
    const std::string posix = g_fToPosixPath(path);
    const size_t slash = posix.find_last_of('/');
    return g_fIsGuardedFolder(slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                         : posix.substr(0, slash));
}

} // namespace platform
