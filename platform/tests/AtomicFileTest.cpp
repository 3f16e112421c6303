#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    CTestTempDir dir;
    const std::string file = dir.File("project.tvp");
    ASSERT_TRUE(g_fWriteFileAtomic(file, "first version, rather long"));
    ASSERT_TRUE(g_fWriteFileAtomic(file, "second"));
    std::string bytes;
    ASSERT_TRUE(g_fReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(g_fFindFiles(dir.Path(), "*"), std::vector<std::string>{"project.tvp"});
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile)
{
    CTestTempDir dir;
    std::string error;
    EXPECT_FALSE(g_fWriteFileAtomic(dir.File("missing/x.bin"), "data", &error));
    EXPECT_NE(error.find("missing/x.bin"), std::string::npos);

    // A target that is a folder cannot be replaced: the folder stays, no temporary is left.
    const std::string folder = dir.File("POUS");
    ASSERT_TRUE(g_fMakeDirectories(folder));
    EXPECT_FALSE(g_fWriteFileAtomic(folder, "data", &error));
    EXPECT_TRUE(g_fPathIsDirectory(folder));
    EXPECT_EQ(g_fFindFiles(dir.Path(), "*"), std::vector<std::string>{});

    std::string bytes = "keep";
    EXPECT_FALSE(g_fReadWholeFile(dir.File("nothing"), bytes, &error));
    EXPECT_EQ(bytes, "keep");
}

// A reader that holds the old file keeps reading the old bytes: the write
// makes a new file and renames it over the path, it never rewrites in place.
TEST(AtomicFile, AnOpenReaderKeepsTheOldFile)
{
    CTestTempDir dir;
    const std::string file = dir.File("MAIN.il");
    ASSERT_TRUE(g_fWriteFileAtomic(file, "old bytes"));
    const int held = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(held, &before), 0);

    ASSERT_TRUE(g_fWriteFileAtomic(file, "new"));

    char buffer[32] = {};
    ASSERT_EQ(::pread(held, buffer, sizeof buffer, 0), 9);
    EXPECT_EQ(std::string(buffer, 9), "old bytes");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    ::close(held);
    std::string bytes;
    ASSERT_TRUE(g_fReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "new");
}

// A write that fails half-way (the file-size limit is hit) leaves the old
// content of an existing target whole, and no temporary behind.
TEST(AtomicFile, AWriteThatFailsHalfWayKeepsTheExistingTarget)
{
    CTestTempDir dir;
    const std::string file = dir.File("project.tvp");
    ASSERT_TRUE(g_fWriteFileAtomic(file, "the saved project"));

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = g_fWriteFileAtomic(file, std::string(100000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("project.tvp"), std::string::npos) << error;
    std::string bytes;
    ASSERT_TRUE(g_fReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "the saved project");
    EXPECT_EQ(g_fFindFiles(dir.Path(), "*"), std::vector<std::string>{"project.tvp"});
}
