#include "platform/Registry.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {
const char* const k_settings = "Software\\Halvex\\Tarvik\\Settings";
}

TEST(Registry, TypedValuesAndMissingValuesLeaveOutputUntouched)
{
    CTestTempDir dir;
    CRegistry reg(dir.File("reg.txt"));
    reg.SetDWORD(k_settings, "Language", 2052);
    reg.SetString(k_settings, "RecentProjPath", "/home/u/工程");
    reg.SetBinary(k_settings, "Blob", std::string("\x00\x01\xFF", 3));

    uint32_t language = 0;
    ASSERT_TRUE(reg.QueryDWORD("software\\HALVEX\\tarvik\\settings", "language", language));
    EXPECT_EQ(language, 2052u);
    std::string text = "keep";
    EXPECT_FALSE(reg.QueryString(k_settings, "Language", text)); // stored as a number
    EXPECT_FALSE(reg.QueryString(k_settings, "Missing", text));
    EXPECT_EQ(text, "keep");
    std::string blob;
    ASSERT_TRUE(reg.QueryBinary(k_settings, "Blob", blob));
    EXPECT_EQ(blob, std::string("\x00\x01\xFF", 3));
}

TEST(Registry, SubkeysAreEnumeratedAndDeletedWithTheirContents)
{
    CTestTempDir dir;
    CRegistry reg(dir.File("reg.txt"));
    const std::string base = "Software\\Halvex\\Tarvik\\Settings 1.0";
    reg.SetDWORD(base + "\\BCGToolbarParameters", "x", 1);
    reg.SetDWORD(base + "\\Workspace\\Pane", "y", 2);
    reg.CreateKey(base + "\\Empty");
    EXPECT_EQ(reg.EnumSubKeys(base), (std::vector<std::string>{"BCGToolbarParameters", "Empty", "Workspace"}));
    EXPECT_TRUE(reg.DeleteKey(base + "\\workspace"));
    EXPECT_FALSE(reg.KeyExists(base + "\\Workspace\\Pane"));
    EXPECT_FALSE(reg.DeleteKey(base + "\\Workspace"));
    EXPECT_EQ(reg.EnumSubKeys(base), (std::vector<std::string>{"BCGToolbarParameters", "Empty"}));
}

TEST(Registry, WhatOneProcessWritesTheNextReads)
{
    CTestTempDir dir;
    const std::string file = dir.File("reg.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CRegistry reg(file);
        reg.SetDWORD(k_settings, "Language", 1033);
        reg.SetString(k_settings, "Quote", "say \"hi\"\\\n\tend");
        reg.CreateKey("Software\\Halvex\\Tarvik\\Resource\\LDFontText");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CRegistry reg(file);
    EXPECT_TRUE(reg.LoadError().empty());
    uint32_t language = 0;
    ASSERT_TRUE(reg.QueryDWORD(k_settings, "Language", language));
    EXPECT_EQ(language, 1033u);
    std::string quote;
    ASSERT_TRUE(reg.QueryString(k_settings, "Quote", quote));
    EXPECT_EQ(quote, "say \"hi\"\\\n\tend");
    EXPECT_TRUE(reg.KeyExists("Software\\Halvex\\Tarvik\\Resource\\LDFontText"));
}

TEST(Registry, BatchWritesOnceAtTheEnd)
{
    CTestTempDir dir;
    const std::string file = dir.File("reg.txt");
    CRegistry reg(file);
    {
        CRegistryBatch batch(reg);
        reg.SetDWORD(k_settings, "a", 1);
        EXPECT_FALSE(g_fPathIsFile(file));
    }
    EXPECT_TRUE(g_fPathIsFile(file));
}

TEST(Registry, UnreadableFileIsSetAsideNotOverwritten)
{
    CTestTempDir dir;
    const std::string file = dir.File("reg.txt");
    ASSERT_TRUE(g_fWriteFileAtomic(file, "Tarvik Registry 1\n[K]\n\"v\"=dword:zz\n"));
    CRegistry reg(file);
    EXPECT_NE(reg.LoadError().find("line 3"), std::string::npos) << reg.LoadError();
    EXPECT_TRUE(g_fPathIsFile(file + ".corrupt"));
    uint32_t v = 7;
    EXPECT_FALSE(reg.QueryDWORD("K", "v", v));
    EXPECT_EQ(v, 7u);
}
