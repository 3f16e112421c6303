#pragma once
// The folders this program must leave as they are while it has them open:
// those of a project opened read-only (another IDE has it, or its folder
// cannot be written). The project centre guards them for as long as such a
// project is open; whether a command may write is the project's to say, and
// every command asks it first. The guard is the floor beneath those
// questions: the atomic write, the removal of stray temporaries and the data
// model's file removal refuse a file directly inside a guarded folder, so a
// writer that forgot to ask still writes nothing. Safe from any thread (a
// compile job writes on its own).
//
// Working copies an online command makes of a guarded project's image (the
// decrypted program it sends or compares) go to a private folder of this
// program instead (g_fPrivateScratchFolder, ScratchFolder.h).

#include <string>

namespace platform {

// Guards the folder itself (not its sub-folders: guard each one that
// matters); guarded twice, it needs two releases.
void g_fGuardFolder(const std::string& folder);
void g_fUnguardFolder(const std::string& folder);
bool g_fIsGuardedFolder(const std::string& folder);
// Whether a file at path lies directly inside a guarded folder.
bool g_fIsWriteGuarded(const std::string& path);

} // namespace platform
