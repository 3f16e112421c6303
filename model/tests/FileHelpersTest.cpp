/*
 * Checks the helpers that look up and delete files, find the configuration folder, read settings
 * and judge unit names. The file checks work in a temporary folder, and the folder check changes
 * an environment variable of the whole process.
 */
#include "model/FileHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(FileHelpers, ExistenceByPathOrPattern)
{
    CTestTempDir dir;
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("POS.DLL"), "x"));
    EXPECT_TRUE(g_fFileExists(dir.File("POS.DLL")));
    EXPECT_TRUE(g_fFileExists(dir.File("pos.dll")));   // case of the name ignored
    EXPECT_TRUE(g_fFileExists(dir.File("*.dll")));
    EXPECT_FALSE(g_fFileExists(dir.File("*.EXP")));
    EXPECT_FALSE(g_fFileExists(dir.Path()));            // a folder is no file
    EXPECT_TRUE(g_fDirExists(dir.Path()));
    EXPECT_FALSE(g_fDirExists(dir.File("POS.DLL")));

    EXPECT_TRUE(g_fSafeDelFile(dir.File("POS.DLL")));
    EXPECT_FALSE(g_fFileExists(dir.File("POS.DLL")));
    EXPECT_TRUE(g_fSafeDelFile(dir.File("POS.DLL")));   // nothing to delete is fine
    EXPECT_FALSE(g_fSafeDelFile(dir.Path()));           // never deletes a folder
    EXPECT_TRUE(g_fDirExists(dir.Path()));

    EXPECT_EQ(g_fGetFileNameFromPath("D:\\proj\\Demo.tvp"), "Demo.tvp");
    EXPECT_EQ(g_fGetFileNameFromPath("Demo.tvp"), "Demo.tvp");
}

TEST(FileHelpers, ConfigFolderFollowsTheSetting)
{
    // The last argument lets the call replace a value that is already set. The variable is removed
    // again below, both to reach the fallback beside the executable and to keep the path out of
    // later tests.
    setenv("TARVIK_CONFIG_DIR", "/opt/tarvik/Config", 1);
    EXPECT_EQ(g_fGetConfigPath(), "/opt/tarvik/Config");
    unsetenv("TARVIK_CONFIG_DIR");
    EXPECT_EQ(g_fGetConfigPath(), platform::g_fExecutableDirectory() + "/Config");
}

TEST(FileHelpers, UnknownXMLSettingIsReported)
{
    // Starts with a known text so that a refused lookup that wrote to it would show.
    std::string out = "keep";
    EXPECT_FALSE(g_fGetXMLSetting(1, out)); // the string table is not an XML setting
    EXPECT_FALSE(g_fGetXMLSetting(9999, out));
    EXPECT_EQ(out, "keep");
}

TEST(FileHelpers, UnitNamesFromThePLCMayOnlyNameAFileInTheirFolder)
{
    // A single dot inside a name is allowed, but two in a row are refused even in "a..b", as are
    // both kinds of slash, a colon and control characters.
    for (const char* good : {"MAIN", "Motor 2", "主程序", "a.b"})
        EXPECT_TRUE(g_fIsSafeUnitName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "a..b", "tab\there"})
        EXPECT_FALSE(g_fIsSafeUnitName(bad)) << bad;
    // 0xC3 opens a two-byte character, and 0x28 is not a valid second byte.
    EXPECT_FALSE(g_fIsSafeUnitName(std::string("\xC3\x28", 2))); // not UTF-8
}
