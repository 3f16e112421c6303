#include "AtomicFile.h"

#include "HeldFiles.h"
#include "ScratchFolder.h"
#include "WriteGuard.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
thread_local int t_nLastWriteErrno = 0;

std::string describe(const char* what, const std::string& path)
{
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

constexpr const char k_szTemporaryMark[] = ".tmp";
constexpr size_t k_nTemporaryLetters = 6;

std::string directoryOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
} // namespace

bool g_fReadWholeFile(const std::string& path, std::string& bytes, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = describe("cannot open", path);
        return false;
    }
    std::string data;
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = describe("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    bytes = std::move(data);
    return true;
}

int g_fLastWriteErrno() { return t_nLastWriteErrno; }

void g_fClearLastWriteErrno() { t_nLastWriteErrno = 0; }

bool g_fIsWriteTemporary(const std::string& fileName)
{
    const size_t mark = sizeof k_szTemporaryMark - 1;
    if (fileName.size() <= mark + k_nTemporaryLetters) return false;
    const size_t at = fileName.size() - k_nTemporaryLetters - mark;
    if (fileName.compare(at, mark, k_szTemporaryMark) != 0 || fileName.find('/') != std::string::npos) return false;
    for (size_t i = at + mark; i < fileName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
    return true;
}

int g_fRemoveWriteTemporaries(const std::string& folder)
{
    // A guarded folder's temporaries may be a write under way of the program that has it.
    if (g_fIsGuardedFolder(folder)) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t staleBefore = ::time(nullptr) - k_nStaleWriteSeconds;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!g_fIsWriteTemporary(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_mtime > staleBefore) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool g_fWriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error)
{
    if (g_fIsWriteGuarded(path)) {
        errno = t_nLastWriteErrno = EROFS;
        if (error) *error = describe("open read-only, not written:", path);
        return false;
    }
    std::string temp = path + k_szTemporaryMark + std::string(k_nTemporaryLetters, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        t_nLastWriteErrno = errno;
        if (error) *error = describe("cannot create a temporary file for", path);
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets 0644.
    struct stat st {};
    mode_t mode = (::stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            t_nLastWriteErrno = errno;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // A scratch file is thrown away with its folder: it needs no flush.
    const bool durable = !g_fIsInScratchFolder(path);
    if (ok && durable && ::fsync(fd) != 0) {
        ok = false;
        t_nLastWriteErrno = errno;
    }
    // The file as it will stand once renamed: the program holds what it wrote.
    const structFileStamp written = ok ? g_fFileStampOfOpenFile(fd) : structFileStamp{};
    if (ok) {
        if (error) error->clear();
    } else if (error) {
        *error = describe("cannot write", path);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        t_nLastWriteErrno = errno;
        if (error) *error = describe("cannot write", path);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        t_nLastWriteErrno = errno;
        if (error) *error = describe("cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (written.exists) g_fHoldWrittenFile(path, written, bytes);
    int dirFd = durable ? ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace platform
