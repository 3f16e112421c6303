#include "model/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, BuiltInTextsByNumber)
{
    EXPECT_EQ(g_fLoadString(62213), "\\POUS");
    EXPECT_EQ(g_fLoadString(63457), "\\ReleaseUncryption");
    EXPECT_EQ(g_fLoadString(63108), "宋体");
    EXPECT_EQ(g_fLoadString(63167),
              "您改变了应用程序界面语言，该项改动需要重新启动程序才能生效。\n是否现在关闭程序？");
    EXPECT_EQ(g_fLoadString(1), "");
    EXPECT_EQ(g_fLoadString(65000), "");
}

TEST(StringTable, ALanguageTableReplacesTheBuiltInOne)
{
    EXPECT_TRUE(g_fUseStringTable("# English\n63108\tSimSun\n62213\t\\POUS\n"));
    EXPECT_EQ(g_fLoadString(63108), "SimSun");
    EXPECT_EQ(g_fLoadString(63167), ""); // the language table lacks it
    std::string error;
    EXPECT_FALSE(g_fUseStringTable("63108 SimSun\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_EQ(g_fLoadString(63108), "SimSun"); // a bad table changes nothing
    g_fUseBuiltInStringTable();
    EXPECT_EQ(g_fLoadString(63108), "宋体");
}

TEST(StringTable, LanguageTests)
{
    EXPECT_TRUE(g_fIsChineseUI());
    g_fSetUILangID(1033);
    EXPECT_TRUE(g_fIsEnglishUI());
    EXPECT_FALSE(g_fIsChineseUI());
    g_fSetUILangID(2052);
}
