#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextCodec, GbkRoundTripOfProgramTexts)
{
    for (const char* text : {"工程“%s”已修改，是否保存？", "宋体", "plain ASCII", "", "X0.0 计数器C260"}) {
        auto gbk = g_fUtf8ToGbk(text);
        ASSERT_TRUE(gbk.has_value()) << text;
        auto back = g_fGbkToUtf8(*gbk);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, text);
    }
    // Known bytes: 宋体 is B0 CB CC E5 in GBK; the curly quote is A1 B0.
    EXPECT_EQ(*g_fUtf8ToGbk("宋体"), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(*g_fUtf8ToGbk("“"), "\xA1\xB0");
}

TEST(TextCodec, GbkByteLengthCountsEncodedBytes)
{
    EXPECT_EQ(g_fGbkByteLength("MAIN"), 4u);
    EXPECT_EQ(g_fGbkByteLength("主程序"), 6u);
    EXPECT_EQ(g_fGbkByteLength("子程序_1"), 8u);
    EXPECT_FALSE(g_fGbkByteLength("\xF0\x9F\x98\x80").has_value()); // no GBK form
}

TEST(TextCodec, InvalidInputIsAnErrorNotASubstitute)
{
    std::string out = "untouched", error;
    EXPECT_FALSE(g_fDecodeText("\x81", EnumTextEncoding::Gbk, out, &error)); // truncated pair
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(g_fDecodeText("ab\xFF", EnumTextEncoding::Gbk, out, &error));
    EXPECT_FALSE(g_fDecodeText("\xC3", EnumTextEncoding::Utf8, out, &error));
    EXPECT_FALSE(g_fEncodeText("\xE4\xB8", EnumTextEncoding::Gbk, out, &error)); // broken UTF-8
    EXPECT_EQ(out, "untouched");
    // ISO-8859-1 maps every byte.
    ASSERT_TRUE(g_fDecodeText("caf\xE9", EnumTextEncoding::Latin1, out));
    EXPECT_EQ(out, "café");
    ASSERT_TRUE(g_fDecodeText("\xD6\xF7", EnumTextEncoding::Gb2312, out));
    EXPECT_EQ(out, "主");
}

TEST(TextCodec, Utf16LittleEndianWithByteOrderMark)
{
    std::string bytes = g_fUtf8ToUtf16LEWithBom("A主");
    EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0" "\x3B\x4E", 6));
    std::string back;
    ASSERT_TRUE(g_fUtf16LEToUtf8(bytes, back));
    EXPECT_EQ(back, "A主");
    EXPECT_FALSE(g_fUtf16LEToUtf8(std::string("\xFF\xFE" "A", 3), back)); // odd length
    EXPECT_FALSE(g_fUtf16LEToUtf8(std::string("\x00\xD8", 2), back));     // lone surrogate
}

TEST(TextCodec, CaseFoldingTouchesAsciiOnly)
{
    EXPECT_TRUE(g_fEqualsNoCase("Main.IL", "MAIN.il"));
    EXPECT_FALSE(g_fEqualsNoCase("MAIN", "MAIN1"));
    EXPECT_EQ(g_fAsciiUpper("sbr_1 主"), "SBR_1 主");
}

TEST(TextCodec, MarkupCharactersBecomeReferences)
{
    EXPECT_EQ(g_fEscapeMarkup("LD>= D0 \"a\" & <b>"), "LD&gt;= D0 &quot;a&quot; &amp; &lt;b&gt;");
    EXPECT_EQ(g_fEscapeMarkup("字传送"), "字传送");
}

TEST(TextCodec, LinesComeWithoutTheirEnds)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\rb\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        size_t pos = 0;
        std::string_view line;
        while (g_fNextLine(c.text, pos, line)) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}
