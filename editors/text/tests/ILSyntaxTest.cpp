// The IL language rules of the editor: word styles, the normal form of a
// line, word positions and the undo grouping of typing.

#include "platform/tests/TestCaseName.h"
#include "editors/text/ILSyntax.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct CWords : IILWordSource {
    std::set<std::string> mnemonics{"LD", "MOV", "CALL", "ASC", "OUT"};
    bool IsMnemonic(const std::string& w) const override
    {
        std::string u;
        for (char c : w) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return mnemonics.count(u) > 0;
    }
    bool IsCaptionUsed(const std::string& w) const override
    {
        std::string l;
        for (char c : w) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return l == "sub1";
    }
    bool IsLocalName(const std::string& n) const override { return n == "Speed"; }
    bool IsGlobalName(const std::string& n) const override { return n == "Pump"; }
};

struct StyleCase {
    const char* word;
    int style;
};

class WordStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(WordStyle, ClassifiesAsTheEditorShowsIt)
{
    CWords words;
    EXPECT_EQ(g_fClassifyILWord(GetParam().word, 0, false, words), GetParam().style) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Words, WordStyle,
                         ::testing::Values(StyleCase{"16#", 11}, StyleCase{"8#", 11}, StyleCase{"2#", 11},
                                           StyleCase{"16#1G", 11}, StyleCase{"16#FF", 6}, StyleCase{"8#17", 4},
                                           StyleCase{"8#8", 11}, StyleCase{"2#101", 3}, StyleCase{"-", 5},
                                           StyleCase{"+.5E3", 5}, StyleCase{".5E3", 11}, StyleCase{"1.5E", 11},
                                           StyleCase{"1.5E-", 5}, StyleCase{"12.5", 5}, StyleCase{"K4M0", 7},
                                           StyleCase{"K4M0Z1", 7}, StyleCase{"D10Z2", 7}, StyleCase{"SM8000", 7},
                                           StyleCase{"SD12", 7}, StyleCase{"Z0Z1", 11}, StyleCase{"SD0Z1", 11},
                                           StyleCase{"K10", 11}, StyleCase{"ld", 10}, StyleCase{"x0", 7},
                                           StyleCase{"Q5", 11}),
                         TARVIK_CASE_NAME(word));

std::vector<uint8_t> styles(const std::string& line, bool symbols = false, int state = 1)
{
    CWords words;
    return g_fColouriseILLine(line, state, false, symbols, words);
}

TEST(ILColouring, LocalAndGlobalNamesOnlyInSymbolForm)
{
    CWords words;
    EXPECT_EQ(g_fClassifyILWord("#Speed", 0, true, words), 8);
    EXPECT_EQ(g_fClassifyILWord("#Speed", 0, false, words), 11);
    EXPECT_EQ(g_fClassifyILWord("#Other", 0, true, words), 11);
    EXPECT_EQ(g_fClassifyILWord("Pump", 0, true, words), 9);
    EXPECT_EQ(g_fClassifyILWord("Pump", 0, false, words), 11);
}

TEST(ILColouring, OperandsOfCallAndAsc)
{
    std::vector<uint8_t> s = styles("CALL Sub1");
    EXPECT_EQ(s[0], 10);
    EXPECT_EQ(s[4], 0);
    EXPECT_EQ(s[5], 12);
    EXPECT_EQ(styles("CALL Other")[5], 11);
    EXPECT_EQ(styles("ASC ABCDEFGH")[4], 5);
    EXPECT_EQ(styles("ASC ABCDEFGHI")[4], 11);
    // A double-byte character counts as one.
    EXPECT_EQ(styles("ASC 中文中文中文中文")[4], 5);
}

TEST(ILColouring, QuotedTextCommentAndErrorLine)
{
    const std::string line = "OUT \"a b\" // note";
    std::vector<uint8_t> s = styles(line);
    for (size_t i = 4; i < 9; ++i) EXPECT_EQ(s[i], 5) << i;
    for (size_t i = line.find("//"); i < line.size(); ++i) EXPECT_EQ(s[i], 1);
    std::vector<uint8_t> e = styles("LD X0 // c", false, 2);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(e[i], 11);
    EXPECT_EQ(e[6], 1);
    CWords words;
    for (uint8_t b : g_fColouriseILLine("LD X0", 1, true, false, words)) EXPECT_EQ(b, 1);
}

TEST(ILFormat, NormalFormOfLines)
{
    structCheckResult r;
    r.strName = "ld";
    r.lstOperandText = {"X0"};
    r.lstOperandName = {"Start"};
    std::string out;
    ASSERT_TRUE(g_fFormatILLine(r, false, out));
    EXPECT_EQ(out, "LD\t\t X0");
    g_fFormatILLine(r, true, out);
    EXPECT_EQ(out, "LD\t\t Start");

    structCheckResult m;
    m.strName = "MOV";
    m.lstOperandText = {"16#FF", "D10"};
    m.strComment = "// copy";
    g_fFormatILLine(m, false, out);
    EXPECT_EQ(out, "MOV\t\t 16#FF D10" + std::string(18, ' ') + "// copy");

    structCheckResult c;
    c.strComment = "// only";
    g_fFormatILLine(c, false, out);
    EXPECT_EQ(out, "// only");
}

TEST(ILWordPosition, SurvivesARewrite)
{
    const std::string line = "ld x0 // c";
    structWordPos wp = g_fGetWordPosition(line, 5, true); // just after "x0"
    EXPECT_EQ(wp.nIndex, 1);
    EXPECT_EQ(wp.nBefore, 2);
    const std::string rewritten = "LD\t\t X1" + std::string(21, ' ') + "// c";
    EXPECT_EQ(g_fSetWordPosition(rewritten, wp, true), 7);
    EXPECT_EQ(g_fGetWordPosition(line, 0, true).nIndex, -1);
    EXPECT_EQ(g_fGetWordPosition("ld x0", 5, true).nIndex, k_nWordLineEnd);
    wp = g_fGetWordPosition(line, 4, false);
    EXPECT_EQ(wp.nIndex, 1);
    EXPECT_EQ(wp.nBefore, 1);
    EXPECT_EQ(wp.nAfter, 1);
}

TEST(ILTyping, UndoStepsFollowWords)
{
    int state = 0;
    std::string boundaries;
    for (char c : std::string("LD  X0\t1")) boundaries += g_fTypingBoundary(state, static_cast<unsigned char>(c)) ? '|' : '.';
    EXPECT_EQ(boundaries, "..|.|.|.");
}

} // namespace
