/*
 * Keeps a process-wide book, keyed by normalised absolute path, of the stamp and content hash each
 * file had when it was last held. A state check compares the stamp first and reads the bytes only
 * when that differs, then stores what it learned so the next check is shorter. The mutex guards
 * the book alone: files are read outside it, so an entry has to be looked up again afterwards.
 */
#include "HeldFiles.h"

#include "AtomicFile.h"
#include "PathUtil.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace platform {

namespace {

struct structHeldFile {
    structFileStamp stamp;
    size_t nBytesHash = 0;
    // The last stamp found changed: its bytes are not read again while it stays.
    std::optional<structFileStamp> changedStamp;
};

struct structBook {
    std::mutex mutex;
    std::map<std::string, structHeldFile> files;
};

structBook& book()
{
    static structBook instance;
    return instance;
}

// One key for every spelling of a path the program builds.
std::string keyOf(const std::string& path)
{
    std::filesystem::path p(g_fToPosixPath(path));
    std::error_code error;
    // A relative path is resolved against the working directory of the moment, so its key changes
    // if that directory does.
    if (p.is_relative()) p = std::filesystem::absolute(p, error);
    return p.lexically_normal().string();
}

size_t hashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

structFileStamp stampOfStat(const struct stat& st)
{
    structFileStamp stamp;
    // Anything but a regular file keeps exists at false, so a directory at a held path counts as
    // missing.
    if (!S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

structFileStamp g_fFileStampOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(g_fToPosixPath(path).c_str(), &st) != 0) return {};
    return stampOfStat(st);
}

structFileStamp g_fFileStampOfOpenFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return stampOfStat(st);
}

void g_fHoldFile(const std::string& path)
{
    const std::string key = keyOf(path);
    // The stamp is taken before the bytes: a write that lands in between leaves an outdated stamp
    // here, and the next check then compares contents.
    const structFileStamp stamp = g_fFileStampOf(key);
    std::string bytes;
    const bool read = stamp.exists && g_fReadWholeFile(key, bytes);
    std::lock_guard<std::mutex> lock(book().mutex);
    // A file that cannot be read is dropped from the book too, rather than leaving an older entry
    // in force.
    if (!read) {
        book().files.erase(key);
        return;
    }
    book().files[key] = structHeldFile{stamp, hashOf(bytes), std::nullopt};
}

void g_fHoldWrittenFile(const std::string& path, const structFileStamp& stamp, std::string_view bytes)
{
    const std::string key = keyOf(path);
    std::lock_guard<std::mutex> lock(book().mutex);
    book().files[key] = structHeldFile{stamp, hashOf(bytes), std::nullopt};
}

EnumHeldFileState g_fHeldFileState(const std::string& path)
{
    const std::string key = keyOf(path);
    structHeldFile held;
    {
        std::lock_guard<std::mutex> lock(book().mutex);
        auto it = book().files.find(key);
        if (it == book().files.end()) return EnumHeldFileState::NotHeld;
        // Works on a copy, so other threads can use the book while this one reads the disk.
        held = it->second;
    }
    const structFileStamp now = g_fFileStampOf(key);
    if (!now.exists) return EnumHeldFileState::Missing;
    if (now == held.stamp) return EnumHeldFileState::Same;
    if (held.changedStamp && *held.changedStamp == now) return EnumHeldFileState::Changed;
    // Touched, or rewritten: the bytes tell.
    std::string bytes;
    // A failed read counts as changed.
    const bool same = g_fReadWholeFile(key, bytes) && hashOf(bytes) == held.nBytesHash;
    std::lock_guard<std::mutex> lock(book().mutex);
    auto it = book().files.find(key);
    // The file may have been forgotten while the lock was released.
    if (it == book().files.end()) return EnumHeldFileState::NotHeld;
    if (same) {
        // Adopting the new stamp lets the next check stop at the stamp comparison, without reading
        // the file again.
        it->second.stamp = now;
        it->second.changedStamp.reset();
        return EnumHeldFileState::Same;
    }
    it->second.changedStamp = now;
    return EnumHeldFileState::Changed;
}

void g_fForgetHeldFile(const std::string& path)
{
    const std::string key = keyOf(path);
    std::lock_guard<std::mutex> lock(book().mutex);
    book().files.erase(key);
}

} // namespace platform
