#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/ScratchFolder.h"
#include "platform/WriteGuard.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <utime.h>

using namespace platform;

namespace {

// A temporary a write left behind long enough ago to count as stray.
std::string strayTemporary(const CTestTempDir& dir, const char* folder)
{
    const std::string path = dir.File(std::string(folder) + "/MAIN.LD.tmpAb12Cd");
    std::ofstream(path) << "half";
    struct utimbuf old {};
    old.actime = old.modtime = ::time(nullptr) - 2 * k_nStaleWriteSeconds;
    ::utime(path.c_str(), &old);
    return path;
}

} // namespace

TEST(WriteGuard, NothingIsWrittenDirectlyInsideAGuardedFolderUntilTheGuardIsLifted)
{
    CTestTempDir dir;
    std::filesystem::create_directories(dir.File("Pump/POUS/old"));
    const std::string file = dir.File("Pump/POUS/MAIN.LD");
    ASSERT_TRUE(g_fWriteFileAtomic(file, "mine"));
    const std::string stray = strayTemporary(dir, "Pump/POUS");

    // Spelled as callers spell it: with a closing separator and a "." in it.
    g_fGuardFolder(dir.File("Pump/./POUS/"));
    EXPECT_TRUE(g_fIsGuardedFolder(dir.File("Pump/POUS")));
    EXPECT_TRUE(g_fIsWriteGuarded(file));
    g_fClearLastWriteErrno();
    std::string error;
    EXPECT_FALSE(g_fWriteFileAtomic(file, "another IDE's", &error));
    EXPECT_EQ(g_fLastWriteErrno(), EROFS);
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_FALSE(g_fWriteFileAtomic(dir.File("Pump/POUS/SBR_9.IL"), "new"));
    EXPECT_EQ(g_fRemoveWriteTemporaries(dir.File("Pump/POUS")), 0);
    std::string bytes;
    ASSERT_TRUE(g_fReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "mine");
    EXPECT_FALSE(std::filesystem::exists(dir.File("Pump/POUS/SBR_9.IL")));
    EXPECT_TRUE(std::filesystem::exists(stray));
    // Only that folder: its parent and its own sub-folders are not guarded.
    EXPECT_TRUE(g_fWriteFileAtomic(dir.File("Pump/Other.txt"), "x"));
    EXPECT_TRUE(g_fWriteFileAtomic(dir.File("Pump/POUS/old/MAIN.LD"), "x"));

    // Guarded twice (two projects open on it), released twice.
    g_fGuardFolder(dir.File("Pump/POUS"));
    g_fUnguardFolder(dir.File("Pump/POUS"));
    EXPECT_TRUE(g_fIsWriteGuarded(file));
    g_fUnguardFolder(dir.File("Pump/POUS/"));
    EXPECT_FALSE(g_fIsWriteGuarded(file));
    EXPECT_TRUE(g_fWriteFileAtomic(file, "written again"));
    EXPECT_EQ(g_fRemoveWriteTemporaries(dir.File("Pump/POUS")), 1);
}

TEST(WriteGuard, ThePrivateScratchFolderIsThisUsersAlone)
{
    const std::string& folder = g_fPrivateScratchFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, g_fPrivateScratchFolder());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_TRUE(g_fWriteFileAtomic(folder + "/PLCAPP.UCD", "plain"));
}
