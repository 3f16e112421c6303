#include "platform/PathUtil.h"
#include "platform/AtomicFile.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(PathUtil, DesignedSubFolderTextsJoinToPosixPaths)
{
    EXPECT_EQ(g_fJoinPath("/home/u/Proj", "\\POUS"), "/home/u/Proj/POUS");
    EXPECT_EQ(g_fJoinPath("/home/u/Proj/", "\\Release\\PLCAPP.UCD"), "/home/u/Proj/Release/PLCAPP.UCD");
    EXPECT_EQ(g_fJoinPath("/opt/tarvik", "\\lib\\"), "/opt/tarvik/lib/");
    EXPECT_EQ(g_fJoinPath("", "x"), "x");
    EXPECT_EQ(g_fFileNameOf("C:\\proj\\POUS\\MAIN.LD"), "MAIN.LD");
    EXPECT_EQ(g_fFileNameOf("/a/b/c.tvp"), "c.tvp");
    EXPECT_EQ(g_fDirectoryOf("/a/b/c.tvp"), "/a/b");
    EXPECT_EQ(g_fExtensionOf("/a.b/c"), "");
    EXPECT_EQ(g_fExtensionOf("SBR_1.IL"), ".IL");
    EXPECT_EQ(g_fReplaceExtension("/p/a.b/MAIN.il", ".LD"), "/p/a.b/MAIN.LD");
}

TEST(PathUtil, PatternsIgnoreCase)
{
    struct Case { const char* name; const char* pattern; bool match; };
    for (const Case& c : {Case{"POS.DLL", "*.dll", true}, Case{"pos.so", "*.DLL", false},
                          Case{"lib.exp", "*.EXP", true}, Case{"Demo.TVP", "*.tvp", true},
                          Case{"a.tvp.bak", "*.tvp", false}, Case{"SBR_12.IL", "SBR_?.IL", false},
                          Case{"SBR_1.il", "SBR_?.IL", true}, Case{"x", "*", true}})
        EXPECT_EQ(g_fMatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(PathUtil, ExistingFilesResolveWithoutRegardToCase)
{
    CTestTempDir dir;
    ASSERT_TRUE(g_fMakeDirectories(dir.File("POUS")));
    ASSERT_TRUE(g_fWriteFileAtomic(dir.File("POUS/main.il"), "LD X0"));
    ASSERT_TRUE(g_fWriteFileAtomic(dir.File("POUS/SBR_1.LD"), ""));
    EXPECT_EQ(g_fResolveCaseInsensitive(dir.File("pous/MAIN.IL")), dir.File("POUS/main.il"));
    EXPECT_EQ(g_fResolveCaseInsensitive(dir.File("POUS/SBR_1.LD")), dir.File("POUS/SBR_1.LD"));
    EXPECT_EQ(g_fResolveCaseInsensitive(dir.File("POUS/none.il")), dir.File("POUS/none.il"));
    EXPECT_EQ(g_fFindFiles(dir.File("POUS"), "*.IL"), std::vector<std::string>{"main.il"});
    EXPECT_EQ(g_fFindDirectories(dir.Path()), std::vector<std::string>{"POUS"});
}
