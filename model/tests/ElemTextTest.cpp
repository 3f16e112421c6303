// Number texts, the force/write rule of element names and the RAM data-block line.
#include "model/NumberText.h"
#include "model/RAMDBLine.h"
#include "model/SymbolNameParser.h"

#include <gtest/gtest.h>

TEST(NumberTextTest, DecimalNumbersOnly)
{
    // A sign, a bare fraction and an exponent are accepted, so "-2.5E-3" reads as -0.0025. An
    // exponent mark without digits ("1e"), a blank at either place tried and the words inf and nan
    // are refused, although strtod would accept several of these.
    struct Case {
        const char* text;
        bool number;
        double value;
    } cases[] = {{"12", true, 12},      {"-1", true, -1},      {"+7", true, 7},   {"1.5", true, 1.5},
                 {".5", true, 0.5},     {"1e3", true, 1000},   {"-2.5E-3", true, -0.0025},
                 {"", false, 0},        {"-", false, 0},       {"1e", false, 0},  {"0x10", false, 0},
                 {"inf", false, 0},     {"nan", false, 0},     {"1 2", false, 0}, {" 1", false, 0},
                 {"1.2.3", false, 0},   {"H10", false, 0},     {".", false, 0}};
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(IsNumberString(c.text, &value), c.number) << c.text;
        // The number is compared for accepted texts only, so the table says nothing about what the
        // out parameter holds after a refusal.
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(CanForceOrWriteTest, ForcingTakesPlainElementsWritingAlsoGroupsAndIndexedForms)
{
    // The second argument selects the rule: 1 asks about forcing, 0 about writing. K4M0 and D10Z1
    // differ between the two, while X8 fails both because X numbers are octal and have no digit 8.
    struct Case {
        const char* name;
        bool force, write;
    } cases[] = {{"M100", true, true},  {"X10", true, true},  {"Y7", true, true},   {"D0", true, true},
                 {"K4M0", false, true}, {"D10Z1", false, true}, {"K4X0", false, true}, {"HC0", false, false},
                 {"K10", false, false}, {"X8", false, false},  {"", false, false},   {"SD10", true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CanForceOrWrite(c.name, 1), c.force) << c.name;
        EXPECT_EQ(CanForceOrWrite(c.name, 0), c.write) << c.name;
    }
}

TEST(RAMDBLineTest, RegisterLinesTakeTheDataBlockForm)
{
    // An accepted line is rewritten in place: "d007  +12\r\n" loses its zeros, plus sign and
    // carriage return and becomes D7, two tabs, 12 and a newline. A missing line end is added, and
    // 70000 is refused as too large for a register.
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {{"D100\t\t-1\n", true, "D100\t\t-1\n"},   {"d007  +12\r\n", true, "D7\t\t12\n"},
                 {"R5\t\t32767", true, "R5\t\t32767\n"},  {"D1\t\tx\n", false, "D1\t\tx\n"},
                 {"M1\t\t1\n", false, "M1\t\t1\n"},       {"D1\n", false, "D1\n"},
                 {"D1\t\t70000\n", false, "D1\t\t70000\n"}, {"", false, ""}};
    for (const Case& c : cases) {
        std::string line = c.in;
        EXPECT_EQ(g_fFormatRAMDBLine(line), c.ok) << c.in;
        // Checked for refused lines too, which must come back exactly as they were passed in.
        EXPECT_EQ(line, c.out) << c.in;
    }
}
