#pragma once
// CProjectLock: the mark that a project is open in an IDE. Beside the
// project file stands ".<project file name>.lock"; the IDE that opened the
// project holds it locked for as long as the project is open and writes into
// it who holds it: user, host, process and since when. Another IDE that opens
// the project finds it locked and can say by whom. The system releases the
// lock of a process that ended, however it ended, so a lock file left by a
// process that is gone is simply taken over.
//
// On a file system that does not lock files, the holder written in the file
// decides: a process of this host that no longer runs has left it.

#include <string>

// Who holds a project (as its lock file names it).
struct structProjectHolder {
    std::string strUser;
    std::string strHost;
    std::string strSince; // "%Y-%m-%d %H:%M:%S", local time of the holder
    long long nProcess = 0;
    // This process, as it writes itself into a lock it takes.
    static structProjectHolder Self();
};

enum class EnumProjectLock {
    Taken,         // this centre holds the project
    HeldElsewhere, // another IDE holds it (Holder says who)
    Unavailable,   // no lock can be made beside the project file (a read-only folder)
};

class CProjectLock {
public:
    CProjectLock() = default;
    ~CProjectLock() { Release(); }
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;

    // ".<name>.lock" in the project file's folder.
    static std::string LockPathOf(const std::string& projectFile);

    // Takes the lock of the project file, releasing one held for another
    // project first. A lock held for the same project stays taken.
    EnumProjectLock Take(const std::string& projectFile);
    // Empties the lock file (it names nobody then) and releases it.
    void Release();
    bool IsTaken() const { return m_nFd >= 0; }
    // The project file the lock is taken for ("" when none is).
    const std::string& Project() const { return m_strProject; }
    // Who holds the project, after Take answered HeldElsewhere.
    const structProjectHolder& Holder() const { return m_holder; }
    // Whether the last Take found the lock file naming a process that is gone.
    bool TookOverStale() const { return m_bTookOverStale; }

    // What a lock file says of its holder; false when it names nobody (empty
    // or unreadable). The file is another user's: values are cut to a
    // sensible length and hold no control or direction-changing character,
    // and a process number no process here can have counts as unknown (0).
    static bool ParseHolder(const std::string& text, structProjectHolder& holder);
    static std::string HolderText(const structProjectHolder& holder);

private:
    bool writeSelf();
    // The lock just taken on fd becomes the one held, in place of the old.
    void adopt(int fd, const std::string& projectFile);

    int m_nFd = -1;
    std::string m_strProject;
    structProjectHolder m_holder;
    bool m_bTookOverStale = false;
};
