#include "platform/AtomicFile.h"
#include "platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

TEST(ScratchFolder, HoldsItsFilesUntilItGoesAndNamesOnlyWhatLiesInside)
{
    std::string path;
    {
        platform::CScratchFolder scratch("tarvik-scratch-test");
        path = scratch.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_EQ(fs::path(path).filename().string().rfind("tarvik-scratch-test-", 0), 0u) << path;

        // Writes into it are whole files as anywhere else.
        fs::create_directory(path + "/Release");
        ASSERT_TRUE(platform::g_fWriteFileAtomic(path + "/Release/PLCAPP.UCD", "bytes"));
        std::string back;
        ASSERT_TRUE(platform::g_fReadWholeFile(path + "/Release/PLCAPP.UCD", back));
        EXPECT_EQ(back, "bytes");

        EXPECT_TRUE(platform::g_fIsInScratchFolder(path + "/Release/PLCAPP.UCD"));
        EXPECT_FALSE(platform::g_fIsInScratchFolder(path));          // the folder itself is not in it
        EXPECT_FALSE(platform::g_fIsInScratchFolder(path + "x/a.il")); // a neighbour sharing its name's start
        EXPECT_FALSE(platform::g_fIsInScratchFolder("/home/user/project/POUS/MAIN.IL"));

        // Two at once are held apart; the first going leaves the second held.
        std::optional<platform::CScratchFolder> second(std::in_place, "tarvik-scratch-test");
        const std::string secondPath = second->Path();
        EXPECT_NE(secondPath, path);
        EXPECT_TRUE(platform::g_fIsInScratchFolder(secondPath + "/f"));
        second.reset();
        EXPECT_FALSE(fs::exists(secondPath));
        EXPECT_FALSE(platform::g_fIsInScratchFolder(secondPath + "/f"));
        EXPECT_TRUE(platform::g_fIsInScratchFolder(path + "/f"));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(platform::g_fIsInScratchFolder(path + "/Release/PLCAPP.UCD"));
}

TEST(ScratchFolder, AFolderThatCannotBeMadeHasNoPath)
{
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", "/nonexistent-tarvik-folder", 1);
    {
        platform::CScratchFolder scratch("tarvik-scratch-test");
        EXPECT_TRUE(scratch.Path().empty());
        EXPECT_FALSE(platform::g_fIsInScratchFolder("/nonexistent-tarvik-folder/x"));
    }
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}
