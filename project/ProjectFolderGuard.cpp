#include "project/ProjectFolderGuard.h"

#include "platform/PathUtil.h"
#include "platform/WriteGuard.h"

#include <fcntl.h>
#include <unistd.h>

void CProjectFolderGuard::Guard(const std::vector<std::string>& folders)
{
    Release();
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        platform::g_fGuardFolder(folder);
        m_lstFolders.push_back(folder);
    }
}

void CProjectFolderGuard::Release()
{
    for (const std::string& folder : m_lstFolders) platform::g_fUnguardFolder(folder);
    m_lstFolders.clear();
}

bool CProjectFolderGuard::CanWriteIn(const std::string& folder)
{
    // Asked of the system without writing anything: another IDE's folder stays untouched.
    const std::string posix = platform::g_fToPosixPath(folder);
    return !posix.empty() && ::faccessat(AT_FDCWD, posix.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
