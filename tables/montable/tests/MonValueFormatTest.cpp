// The monitor table's value texts: the limits of each data type, the
// conversions between binary, decimal and hexadecimal, and the data-type
// lists of elements.
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/montable/MonValueFormat.h"

#include "model/SoftAddr.h"

#include <gtest/gtest.h>

namespace {

using F = CMonValueFormat;

struct CBoundedLexer : CRangeHWLexer {
    CBoundedLexer()
    {
        ranges = {{"D", {0, 7999}}, {"SD", {0, 255}}, {"C", {0, 255}}, {"T", {0, 255}},
                  {"X", {0, 127}}, {"Y", {0, 127}}, {"M", {0, 2047}}};
    }
    int GetSpecRegisterRange(const char* name, int& low, int& high) override
    {
        if (std::string(name) != "SD172") return 0;
        low = -10, high = 100;
        return 1;
    }
};

TEST(MonValueFormat, NewValuesAreCheckedAgainstTheLimitsOfTheirType)
{
    CBoundedLexer hw;
    struct structCase {
        int type;
        const char* text;
        bool valid;
    };
    const structCase cases[] = {
        {softaddr::kWord, "65535", true},        {softaddr::kWord, "+65535", true},
        {softaddr::kWord, "0065535", true},      {softaddr::kWord, "65536", false},
        {softaddr::kWord, "-1", false},          {softaddr::kWord, "100000", false},
        {softaddr::kWord, "1.5", false},         {softaddr::kWord, "1e3", false},
        {softaddr::kInt, "-32768", true},        {softaddr::kInt, "32767", true},
        {softaddr::kInt, "32768", false},        {softaddr::kInt, "-32769", false},
        {softaddr::kInt, "-007", true},          {softaddr::kInt, "16#FFFF", true},
        {softaddr::kInt, "16#ffff", true},       {softaddr::kInt, "16#10000", false},
        {softaddr::kInt, "2#1111111111111111", true}, {softaddr::kInt, "2#11111111111111111", false},
        {softaddr::kInt, "2#102", false},        {softaddr::kInt, "16#FG", false},
        {softaddr::kInt, "2#", false},           {softaddr::kInt, "abc", false},
        {softaddr::kDWord, "4294967295", true},  {softaddr::kDWord, "4294967296", false},
        {softaddr::kDWord, "-5", false},         {softaddr::kDInt, "-2147483648", true},
        {softaddr::kDInt, "2147483648", false},  {softaddr::kDInt, "2147483647", true},
        {softaddr::kDInt, "16#FFFFFFFF", true},  {softaddr::kDInt, "16#1FFFFFFFF", false},
        {softaddr::kReal, "3.4e38", true},       {softaddr::kReal, "0", true},
        {softaddr::kReal, "1.5", true},          {softaddr::kReal, "-2.5e-3", true},
        {softaddr::kReal, "3.5e38", false},      {softaddr::kReal, "1e39", false},
        {softaddr::kReal, "16#3F800000", true},  {softaddr::kReal, "16#13F800000", false},
        {softaddr::kReal, "16#7F800000", false}, {softaddr::kReal, "16#00000001", false},
        {softaddr::kBool, "ON", true},           {softaddr::kBool, "OFF", true},
        {softaddr::kBool, "on", false},          {softaddr::kBool, "1", false},
        {softaddr::kBool, "2#1", false},
    };
    for (const structCase& c : cases)
        EXPECT_EQ(F::CheckNewValue("D0", c.type, c.text, &hw), c.valid) << c.type << " " << c.text;
    // A row without an element takes no value at all.
    EXPECT_FALSE(F::CheckNewValue("", softaddr::kWord, "1", &hw));
    EXPECT_FALSE(F::CheckNewValue("", softaddr::kBool, "ON", &hw));
}

TEST(MonValueFormat, AnElementWithItsOwnBoundsComparesTheSignedValue)
{
    CBoundedLexer hw;
    // -5 lies inside -10..100, -50 and 200 outside, whatever their magnitude.
    EXPECT_TRUE(F::CheckNewValue("SD172", softaddr::kInt, "-5", &hw));
    EXPECT_FALSE(F::CheckNewValue("SD172", softaddr::kInt, "-50", &hw));
    EXPECT_FALSE(F::CheckNewValue("SD172", softaddr::kInt, "200", &hw));
    EXPECT_TRUE(F::CheckNewValue("SD172", softaddr::kInt, "100", &hw));
    // A full-length negative entry is bounded too.
    EXPECT_FALSE(F::CheckNewValue("SD172", softaddr::kInt, "-32768", &hw));
    // Binary and hexadecimal entries are held to the bounds by their value.
    EXPECT_TRUE(F::CheckNewValue("SD172", softaddr::kInt, "16#FFFF", &hw));   // -1
    EXPECT_FALSE(F::CheckNewValue("SD172", softaddr::kInt, "16#00C8", &hw));  // 200
}

TEST(MonValueFormat, ValuesConvertBetweenTheThreeFormats)
{
    struct structCase {
        const char* text;
        int type;
        const char* binary;
        const char* decimal;
        const char* hex;
    };
    const structCase cases[] = {
        {"255", softaddr::kWord, "2#11111111", "255", "16#ff"},
        {"-1", softaddr::kInt, "2#1111111111111111", "-1", "16#ffff"},
        {"16#FFFF", softaddr::kInt, "2#1111111111111111", "-1", "16#FFFF"},
        {"2#1111111111111111", softaddr::kInt, "2#1111111111111111", "-1", "16#FFFF"},
        {"-1", softaddr::kDInt, "2#11111111111111111111111111111111", "-1", "16#ffffffff"},
        {"4294967295", softaddr::kDWord, "2#11111111111111111111111111111111", "4294967295", "16#ffffffff"},
        {"0", softaddr::kWord, "2#0", "0", "16#0"},
        {"16#3F800000", softaddr::kReal, "16#3F800000", "1", "16#3F800000"},
        {"1.5", softaddr::kReal, "2#00111111110000000000000000000000", "1.5", "16#3fc00000"},
        {"2#101", softaddr::kWord, "2#101", "5", "16#5"},
    };
    for (const structCase& c : cases) {
        if (std::string(c.text).rfind("16#", 0) != 0) {
            EXPECT_EQ(F::ToBinary(c.text, c.type), c.binary) << c.text;
        }
        EXPECT_EQ(F::ToDecimal(c.text, c.type), c.decimal) << c.text;
        EXPECT_EQ(F::ToHex(c.text, c.type), c.hex) << c.text;
    }
    EXPECT_EQ(F::ToBinary("16#3F800000", softaddr::kReal), "2#00111111100000000000000000000000");
    // ON, OFF and empty texts are never converted.
    for (const char* same : {"ON", "OFF", ""})
        for (int format = 0; format < 3; ++format) EXPECT_EQ(F::Reformat(same, format, softaddr::kWord), same);
    EXPECT_EQ(F::RemoveLeadingZeros("007"), "7");
    EXPECT_EQ(F::RemoveLeadingZeros("000"), "0");
    EXPECT_EQ(F::RemoveLeadingZeros("-007"), "-7");
}

TEST(MonValueFormat, EachElementHasItsDataTypes)
{
    CBoundedLexer hw;
    const auto elemType = [](const std::string& cls) -> unsigned { return cls == "D" ? 62 : cls == "M" || cls == "X" ? 1 : 0; };
    struct structCase {
        const char* element;
        const char* types;
    };
    const structCase cases[] = {
        {"C199", "BOOL|WORD|INT"}, {"C200", "BOOL|DWORD|DINT|REAL"}, {"K4Y0", "WORD|INT"},
        {"K8M0", "DWORD|DINT|REAL"}, {"", "WORD"}, {"T5", "BOOL|WORD|INT"},
        {"D10", "WORD|INT|DWORD|DINT|REAL"}, {"D7999", "WORD|INT"}, {"X7", "BOOL"},
        {"X8", "WORD"},  // no such element: nothing fits
    };
    for (const structCase& c : cases)
        EXPECT_EQ(F::TypeList(F::DataTypeMask(c.element, &hw, elemType)), c.types) << c.element;
    EXPECT_EQ(F::FormatList("BOOL"), "二进制");
    EXPECT_EQ(F::FormatList("INT"), "十进制|二进制|十六进制");
    EXPECT_TRUE(F::IsWordInList("INT", "BOOL|WORD|INT"));
    EXPECT_FALSE(F::IsWordInList("INT", "BOOL|DINT|REAL"));
    EXPECT_FALSE(F::IsWordInList("WORD", "DWORD"));
}

} // namespace
