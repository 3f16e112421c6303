#include "platform/AtomicFile.h"
#include "platform/HeldFiles.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

// Another program writing the file (not through this program's atomic write).
void writeBehind(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

TEST(HeldFiles, AFileReadAsItsOwnIsTheSameUntilAnotherProgramChangesIt)
{
    CTestTempDir dir;
    const std::string file = dir.File("MAIN.IL");
    writeBehind(file, "LD X0\nOUT Y0\n");
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::NotHeld);
    g_fHoldFile(file);
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Same);
    // Another spelling of the same path is the same file.
    EXPECT_EQ(g_fHeldFileState(dir.Path() + "/./MAIN.IL"), EnumHeldFileState::Same);

    writeBehind(file, "LDI X1\nOUT Y0\n");
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Changed);
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Changed); // and stays so

    std::filesystem::remove(file);
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Missing);
    g_fForgetHeldFile(file);
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::NotHeld);
}

TEST(HeldFiles, WhatThisProgramWritesIsHeldAndAFileRewrittenTheSameIsNoChange)
{
    CTestTempDir dir;
    const std::string file = dir.File("GVT.GVT");
    ASSERT_TRUE(g_fWriteFileAtomic(file, "first"));
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Same);
    ASSERT_TRUE(g_fWriteFileAtomic(file, "second, longer"));
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Same);

    // Touched, and written again with the same bytes by another program: still the same.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Same);
    writeBehind(file, "second, longer");
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Same);

    // Cut short behind its back, then taken again as the program's own.
    std::filesystem::resize_file(file, 3);
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Changed);
    g_fHoldFile(file);
    EXPECT_EQ(g_fHeldFileState(file), EnumHeldFileState::Same);
    g_fForgetHeldFile(file);
}

TEST(HeldFiles, AFileThatCannotBeReadIsNotHeld)
{
    CTestTempDir dir;
    g_fHoldFile(dir.File("never-there.IL"));
    EXPECT_EQ(g_fHeldFileState(dir.File("never-there.IL")), EnumHeldFileState::NotHeld);
    // A folder is no file.
    g_fHoldFile(dir.Path());
    EXPECT_EQ(g_fHeldFileState(dir.Path()), EnumHeldFileState::NotHeld);
}
