#pragma once
// CProjectFolderGuard: the folders of a project open read-only, guarded
// against this program's own writes (platform/WriteGuard.h) for as long as
// the project is open so: the project folder and its sub-folders.
// Releasing it (the project became this IDE's to write, or closed) lifts
// the guard again.

#include <string>
#include <vector>

class CProjectFolderGuard {
public:
    CProjectFolderGuard() = default;
    ~CProjectFolderGuard() { Release(); }
    CProjectFolderGuard(const CProjectFolderGuard&) = delete;
    CProjectFolderGuard& operator=(const CProjectFolderGuard&) = delete;

    // Guards these folders in place of the ones guarded before.
    void Guard(const std::vector<std::string>& folders);
    void Release();

    // Whether this program can make and replace files in the folder (its
    // permissions, and not on a file system mounted read-only).
    static bool CanWriteIn(const std::string& folder);

private:
    std::vector<std::string> m_lstFolders;
};
