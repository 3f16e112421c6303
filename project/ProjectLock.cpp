#include "ProjectLock.h"

#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string_view>
#include <thread>
#include <chrono>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr size_t k_nLockFileBytes = 4096;
constexpr size_t k_nValueBytes = 64;

// Characters a shown value never holds: controls (C0, DEL and C1, U+0085
// among them) and the marks that turn the direction of the text around it
// (U+202E makes "gpj.exe" read as "exe.jpg").
bool isHiddenCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f
        || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// The code point at text[at] of valid UTF-8 and its length in bytes.
char32_t codePointAt(std::string_view text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    if (at + length > text.size()) length = text.size() - at;
    char32_t c = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3f);
    return c;
}

// A value of the lock file as it may be shown: valid UTF-8 without hidden
// characters, cut at a character boundary.
std::string cleanValue(std::string_view raw)
{
    if (!platform::g_fIsValidUtf8(raw)) return "?";
    std::string value;
    for (size_t at = 0, length = 0; at < raw.size(); at += length) {
        const char32_t c = codePointAt(raw, at, length);
        if (!isHiddenCharacter(c)) value.append(raw.substr(at, length));
    }
    if (value.size() > k_nValueBytes) {
        size_t cut = k_nValueBytes;
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
        value.resize(cut);
    }
    return value;
}

// A process number as the file gives it; 0 (unknown) for anything that is
// no number of a process here.
long long processNumber(std::string_view text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    const long long number = std::stoll(std::string(text));
    return number <= std::numeric_limits<pid_t>::max() ? number : 0;
}

std::string userName()
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    for (const char* name : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return std::to_string(::geteuid());
}

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string readLockFile(int fd)
{
    std::string text(k_nLockFileBytes, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// The holder named by a lock file that another process holds locked. It
// writes itself in just after taking the lock: an empty file is read again
// a few times before the holder counts as unknown.
structProjectHolder holderOfLockedFile(int fd)
{
    structProjectHolder holder;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (CProjectLock::ParseHolder(readLockFile(fd), holder)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return holder;
}

// Whether the holder a lock file names may still run (on a file system
// without locks only the file tells).
bool holderMayRun(const structProjectHolder& holder)
{
    const structProjectHolder self = structProjectHolder::Self();
    if (holder.strHost != self.strHost) return true; // another machine: it cannot be looked at
    if (holder.nProcess <= 0) return false;
    if (holder.nProcess == self.nProcess) return true;
    return ::kill(static_cast<pid_t>(holder.nProcess), 0) == 0 || errno == EPERM;
}

} // namespace

structProjectHolder structProjectHolder::Self()
{
    structProjectHolder self;
    self.strUser = cleanValue(userName());
    self.strHost = cleanValue(hostName());
    self.nProcess = static_cast<long long>(::getpid());
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[32] = {};
    if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    self.strSince = text;
    return self;
}

std::string CProjectLock::LockPathOf(const std::string& projectFile)
{
    const std::string posix = platform::g_fToPosixPath(projectFile);
    const size_t slash = posix.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : posix.substr(0, slash + 1);
    return folder + "." + posix.substr(slash == std::string::npos ? 0 : slash + 1) + ".lock";
}

bool CProjectLock::ParseHolder(const std::string& text, structProjectHolder& holder)
{
    holder = {};
    size_t begin = 0;
    while (begin < text.size() && begin < k_nLockFileBytes) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + begin, end - begin);
        begin = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "user") holder.strUser = cleanValue(value);
        else if (key == "host") holder.strHost = cleanValue(value);
        else if (key == "since") holder.strSince = cleanValue(value);
        else if (key == "pid") holder.nProcess = processNumber(value);
    }
    return holder.nProcess > 0 || !holder.strUser.empty() || !holder.strHost.empty();
}

std::string CProjectLock::HolderText(const structProjectHolder& holder)
{
    return "user=" + holder.strUser + "\nhost=" + holder.strHost + "\npid=" + std::to_string(holder.nProcess)
        + "\nsince=" + holder.strSince + "\n";
}

bool CProjectLock::writeSelf()
{
    const std::string text = HolderText(structProjectHolder::Self());
    return ::ftruncate(m_nFd, 0) == 0
        && ::pwrite(m_nFd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

EnumProjectLock CProjectLock::Take(const std::string& projectFile)
{
    if (m_nFd >= 0 && m_strProject == projectFile) return EnumProjectLock::Taken;
    // The lock held for another project stays until this one is taken.
    m_holder = {};
    m_bTookOverStale = false;
    if (projectFile.empty()) return EnumProjectLock::Unavailable;
    const std::string path = LockPathOf(projectFile);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A lock file this user cannot write (another user's, a folder not
        // the user's): it is still locked, and tells who has the project,
        // only without this IDE's name in it.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return EnumProjectLock::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            if (held) m_holder = holderOfLockedFile(fd);
            ::close(fd);
            return held ? EnumProjectLock::HeldElsewhere : EnumProjectLock::Unavailable;
        }
        adopt(fd, projectFile);
        return EnumProjectLock::Taken;
    }
    structProjectHolder previous;
    const bool named = ParseHolder(readLockFile(fd), previous);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            m_holder = holderOfLockedFile(fd);
            ::close(fd);
            return EnumProjectLock::HeldElsewhere;
        }
        // No locks here: the file's holder decides.
        if (named && holderMayRun(previous)) {
            m_holder = previous;
            ::close(fd);
            return EnumProjectLock::HeldElsewhere;
        }
    }
    adopt(fd, projectFile);
    m_bTookOverStale = named;
    writeSelf();
    return EnumProjectLock::Taken;
}

void CProjectLock::adopt(int fd, const std::string& projectFile)
{
    Release();
    m_nFd = fd;
    m_strProject = projectFile;
}

void CProjectLock::Release()
{
    if (m_nFd < 0) return;
    // Emptied first: the file names nobody once the lock is gone (the lock
    // itself goes with the descriptor, whatever the file says; a lock file
    // taken for reading only is not this IDE's to empty).
    [[maybe_unused]] const int emptied = ::ftruncate(m_nFd, 0);
    ::flock(m_nFd, LOCK_UN);
    ::close(m_nFd);
    m_nFd = -1;
    m_strProject.clear();
}
