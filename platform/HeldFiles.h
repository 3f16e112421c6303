#pragma once
// The files this program holds as its own: for each, the state on disk it
// last read (its loader says so) or wrote (every atomic write says so), so
// that a save can tell a file another program changed in the meantime before
// it writes over it. One book for the process, safe to use from any thread.
//
// Use:
//     g_fHoldFile(path);                       // before a loader reads the file
//     ... the user edits ...
//     if (g_fHeldFileState(path) == EnumHeldFileState::Changed) ask first;
//     g_fWriteFileAtomic(path, bytes);          // holds what it wrote

#include <string>
#include <string_view>

namespace platform {

enum class EnumHeldFileState {
    Same,    // as this program last read or wrote it
    NotHeld, // this program has neither read it as its own nor written it
    Missing, // deleted or moved away since
    Changed, // changed (rewritten, damaged, cut short) by another program since
};

// The identity of a file on disk: device, inode, size, time of change.
struct structFileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long seconds = 0, nanoseconds = 0;
    bool exists = false;
    bool operator==(const structFileStamp&) const = default;
};
structFileStamp g_fFileStampOf(const std::string& path);
structFileStamp g_fFileStampOfOpenFile(int fd);

// Takes the file as it is on disk now as the one this program holds. A
// loader calls it before it reads, so that a change made while it reads is
// found at the next save rather than taken for its own. A missing file is
// forgotten.
void g_fHoldFile(const std::string& path);
// The file after this program wrote these bytes to it (the atomic write calls it).
void g_fHoldWrittenFile(const std::string& path, const structFileStamp& stamp, std::string_view bytes);
// The file on disk against the one held. A file whose stamp changed but
// whose bytes did not (touched, or written again the same) is the same.
EnumHeldFileState g_fHeldFileState(const std::string& path);
void g_fForgetHeldFile(const std::string& path);

} // namespace platform
