// Text helpers and the symbol parser.
#include "model/StringHelpers.h"
#include "model/SymbolNameParser.h"

#include <gtest/gtest.h>

TEST(SymbolNameParser, KindsOfOperandTexts)
{
    // Kind 2 is a plain element, 14 one with a K digit count, 16 one with an index and 18 one with
    // both; 0 means the text is no operand. X18 gives 0 because X numbers are octal. Texts that
    // name no element leave the register name empty.
    struct {
        const char* text;
        int kind;
        const char* reg;
    } cases[] = {
        {"D100", 2, "D"},   {" x17 ", 2, "X"},  {"X18", 0, ""},     {"SM0", 2, "SM"}, {"HC0", 2, "HC"},
        {"K10", 1, ""},     {"-5", 1, ""},      {"H1F", 3, ""},     {"1.5", 4, ""},   {"\"ab\"", 5, ""},
        {"K4M0", 14, "M"},  {"D0Z1", 16, "D"},  {"D0V2", 16, "D"},  {"K2X0Z1", 18, "X"},
        {"L1", 0, ""},      {"", 0, ""},        {"D", 0, ""},       {"D0Q", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CSymbolNameParser p(c.text, 0);
        std::string first;
        EXPECT_EQ(p.GetResult(first), c.kind);
        EXPECT_EQ(first, c.reg);
        // The address test must agree with the parser: plain, grouped and indexed elements are
        // addresses, while numbers and quoted strings are not.
        EXPECT_EQ(g_fIsElementAddress(c.text), c.kind == 2 || c.kind >= 14);
    }
    CSymbolNameParser x("X17", 0);
    EXPECT_EQ(x.GetNumber(), 15); // octal
    CSymbolNameParser g("K4M10", 0);
    EXPECT_EQ(g.GetKDigits(), "4");
    EXPECT_EQ(g.GetNumber(), 10);
}

TEST(ConvertToDEC, SameValueInTwoFormsComparesEqual)
{
    // Blanks, leading zeros, letter case and the three hexadecimal spellings are all evened out to
    // the same decimal text.
    for (const char* t : {"10", "K10", "010", " 10 ", "H0A", "0AH", "0x0a", "k10"}) EXPECT_EQ(ConvertToDEC(t), "10") << t;
    EXPECT_EQ(ConvertToDEC("0"), "0");
    // Text that is no number is kept, trimmed and in capitals.
    EXPECT_EQ(ConvertToDEC("N0"), "N0");
    EXPECT_EQ(ConvertToDEC(" abc "), "ABC");
    // K10 is ten, H10 is sixteen.
    EXPECT_NE(ConvertToDEC("K10"), ConvertToDEC("H10"));
}

TEST(TextHelpers, NamesSpellingsAndBlanks)
{
    for (const char* ok : {"Pump", "_init", "泵控制", "A1_b"}) EXPECT_TRUE(g_fIsValidSBRName(ok)) << ok;
    for (const char* bad : {"", "1abc", "a b", "a-b", "x.y", "\xff\xfe"}) EXPECT_FALSE(g_fIsValidSBRName(bad)) << bad;
    // Mode 1 removes the PRE_ prefix and mode 0 adds it; a name without the prefix passes through
    // mode 1 unchanged.
    EXPECT_EQ(g_fConvertString("PRE_16BIT", 1), "16BIT");
    EXPECT_EQ(g_fConvertString("MOV", 1), "MOV");
    EXPECT_EQ(g_fConvertString("16BIT", 0), "PRE_16BIT");
    EXPECT_TRUE(g_fIsBlankString(" \t\r\n"));
    EXPECT_TRUE(g_fIsBlankString(""));
    EXPECT_FALSE(g_fIsBlankString(" x"));
    std::string s = "ab";
    g_fAddSpaceChar(s, 3);
    EXPECT_EQ(s, "ab   ");
    // A negative count adds nothing and removes nothing.
    g_fAddSpaceChar(s, -2);
    EXPECT_EQ(s, "ab   ");
}

TEST(TextHelpers, BreaksNeverCutACharacter)
{
    // "泵" is 3 bytes of UTF-8 and 2 bytes of GBK.
    std::string t = "ab泵cd";
    std::string cut = t;
    // The limit counts GBK bytes: "ab" and the character need 4, so a limit of 3 drops the whole
    // character. False reports that something was cut, and at 6 the text fits.
    EXPECT_FALSE(g_fSafeBreakLine(cut, 3));
    EXPECT_EQ(cut, "ab");
    cut = t;
    EXPECT_FALSE(g_fSafeBreakLine(cut, 4));
    EXPECT_EQ(cut, "ab泵");
    cut = t;
    EXPECT_TRUE(g_fSafeBreakLine(cut, 6));
    // Positions here are UTF-8 offsets. The character fills bytes 2 to 4, so 3 moves back to 2,
    // while 5 is already a boundary and 99 is limited to the length.
    EXPECT_EQ(g_fFindSafeInsertPos(t, 3), 2u);
    EXPECT_EQ(g_fFindSafeInsertPos(t, 5), 5u);
    EXPECT_EQ(g_fFindSafeInsertPos(t, 99), t.size());
    // A line break ends a piece early and is not kept; the width again counts GBK bytes, so "a"
    // and one character fill a width of 3.
    EXPECT_EQ(g_fSplitString("abcdef\r\ngh", 4, 0), (std::vector<std::string>{"abcd", "ef", "gh"}));
    EXPECT_EQ(g_fSplitString("a泵泵", 3, 0), (std::vector<std::string>{"a泵", "泵"}));
    EXPECT_EQ(g_fAnsiLength("a泵"), 3u);
}
