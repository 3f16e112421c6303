#include "platform/WriteGuard.h"

#include "platform/FolderRegistry.h"
#include "platform/PathUtil.h"

namespace platform {

namespace {

CFolderRegistry& guarded()
{
    static CFolderRegistry folders;
    return folders;
}

} // namespace

void g_fGuardFolder(const std::string& folder) { guarded().Add(folder); }
void g_fUnguardFolder(const std::string& folder) { guarded().Remove(folder); }
bool g_fIsGuardedFolder(const std::string& folder) { return guarded().Holds(folder); }

bool g_fIsWriteGuarded(const std::string& path)
{
    const std::string posix = g_fToPosixPath(path);
    const size_t slash = posix.find_last_of('/');
    return g_fIsGuardedFolder(slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                         : posix.substr(0, slash));
}

} // namespace platform
