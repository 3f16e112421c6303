#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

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
