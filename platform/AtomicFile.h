#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file
// beside the target, is flushed to disk and renamed over the target, so a
// failed or interrupted save leaves the previous file as it was.

#include <string>
#include <string_view>

namespace platform {

bool g_fReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);
// Refused (EROFS) for a file inside a folder this program guards (WriteGuard.h).
bool g_fWriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The errno of the last write of this thread that failed since the last
// clear (0: none), so that a caller several layers up can say why its save
// failed (a full disk, a read-only one).
int g_fLastWriteErrno();
void g_fClearLastWriteErrno();

// Whether a file name is one of the temporaries a write makes beside its
// target ("<name>.tmp" and six letters or digits).
bool g_fIsWriteTemporary(const std::string& fileName);
// Removes the temporaries that writes of a process that died left in the
// folder (not its sub-folders); the number removed. A temporary written in
// the last k_nStaleWriteSeconds may belong to a write under way (another IDE
// saving the same project) and stays; a guarded folder's all stay.
constexpr int k_nStaleWriteSeconds = 600;
int g_fRemoveWriteTemporaries(const std::string& folder);

} // namespace platform
