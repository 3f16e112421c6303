#pragma once
// CScratchFolder: a folder of its own under the system's temporary folder
// ($TMPDIR, else /tmp) for work whose files are thrown away (a transfer
// staged aside, a program compiled only to count or check it), removed with
// what it holds when the object goes. Writes into it skip the flushes to
// disk that make a save crash-safe: nothing in it outlives the process that
// made it, and a compile that writes a handful of files per example would
// otherwise wait on the disk for each.

#include <string>

namespace platform {

class CScratchFolder {
public:
    // prefix names the folder ("tarvik-help" gives "tarvik-help-XXXXXX").
    explicit CScratchFolder(const std::string& prefix);
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // "" when no folder could be made.
    const std::string& Path() const { return m_strPath; }
    // Removes every file it holds, at any depth, and keeps its folders: the
    // next piece of work starts clean without making its folders anew.
    void RemoveFiles() const;

private:
    std::string m_strPath;
};

// The process's own scratch folder ("tarvik-XXXXXX", only this user may
// read it), made at the first call and removed with what it holds when the
// process ends; "" when none can be made.
const std::string& g_fPrivateScratchFolder();

// Whether a path lies in a scratch folder this process holds.
bool g_fIsInScratchFolder(const std::string& path);

} // namespace platform
