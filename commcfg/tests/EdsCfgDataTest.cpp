// The EDS reader on the data-sheet forms real files use, on malformed text,
// and on a published example file.

#include "commcfg/EdsCfgData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Uses EXPECT because a gtest ASSERT cannot return from a function with a result. After a failed
// parse the test is marked failed but goes on with the returned reader.
CEdsCfgData Parse(const std::string& text)
{
    CEdsCfgData eds;
    std::string error;
    EXPECT_TRUE(eds.ParseText(text, error)) << error;
    return eds;
}

// Tells a missing key or section ("<absent>") from a key with an empty value (""). It leaves the
// reader on the given section, so a test must call SetSection again before it reads numbers from
// another one.
std::string Str(CEdsCfgData& eds, const std::string& section, const std::string& key)
{
    std::string v;
    eds.SetSection(section);
    return eds.GetStrData(key, v) ? v : "<absent>";
}

// Each row gives a text and the node that replaces $NODEID, in either order and any case. For
// example, "$NODEID+0x180" with node 3 gives 0x183. The 32-bit limit holds for the sum too:
// 0xFFFFFFFF plus node 1 is refused although the literal alone is accepted.
TEST(EdsNumber, DataSheetNumberForms)
{
    struct Case { const char* text; unsigned node; bool ok; unsigned long value; bool usesNode; };
    const Case cases[] = {
        {"384", 0, true, 384, false},
        {"0x180", 0, true, 0x180, false},
        {"0X1a", 0, true, 0x1A, false},
        {"010", 0, true, 8, false},      // leading zero: octal
        {"0", 0, true, 0, false},
        {"$NODEID+384", 3, true, 387, true},
        {"$NODEID+0x180", 3, true, 0x183, true},
        {"0x180+$NODEID", 5, true, 0x185, true},
        {"0x80000200 + $nodeid", 1, true, 0x80000201, true},
        {"$NODEID", 7, true, 7, true},
        {"0xFFFFFFFF", 0, true, 0xFFFFFFFF, false},
        {"0x100000000", 0, false, 0, false},     // beyond 32 bits
        {"0xFFFFFFFF+$NODEID", 1, false, 0, true},
        {"09", 0, false, 0, false},              // 9 is no octal digit
        {"12ab", 0, false, 0, false},
        {"", 0, false, 0, false},
        {"$NODEID+", 1, false, 0, true},
        {"0x", 0, false, 0, false},
    };
    for (const Case& c : cases) {
        unsigned long v = 0;
        bool uses = false;
        bool ok = g_fParseEdsNumber(c.text, c.node, v, &uses);
        EXPECT_EQ(ok, c.ok) << c.text;
        // Value and node flag are compared only for rows that parse, so the entries in the refused
        // rows are placeholders.
        if (ok && c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(uses, c.usesNode) << c.text;
        }
    }
}

TEST(EdsCfgData, SectionsAndKeysWhateverTheirCaseCommentsAndBlankLines)
{
    // The text mixes CRLF and LF line ends, blank lines, a comment line, a trailing comment and
    // spaces around the equals sign. None of these may end up in a section name, key or value.
    CEdsCfgData eds = Parse("; written by hand\r\n"
                            "\r\n"
                            "[1a00sub0]\r\n"
                            "  defaultvalue = 0x2   ; two objects\r\n"
                            "PARAMETERNAME=Number of entries\r\n"
                            "\n"
                            "[deviceinfo]\n"
                            "VendorNumber=0x0000001A\n"
                            "ProductName=Box;1\n");
    EXPECT_EQ(Str(eds, "1A00sub0", "DefaultValue"), "0x2");
    EXPECT_EQ(Str(eds, "1A00SUB0", "ParameterName"), "Number of entries");
    unsigned long v = 0;
    eds.SetSection("DeviceInfo");
    ASSERT_TRUE(eds.GetLongData("VendorNumber", v));
    EXPECT_EQ(v, 0x1Au);
    // A ';' inside a value without white space before it is part of the value.
    EXPECT_EQ(Str(eds, "DeviceInfo", "ProductName"), "Box;1");
    EXPECT_EQ(Str(eds, "DeviceInfo", "OrderCode"), "<absent>");
    EXPECT_EQ(Str(eds, "1000", "DefaultValue"), "<absent>");
    // The lookups above moved the reader to section 1000, so DeviceInfo must be selected again.
    // Otherwise the refusal below would only show that the key is missing.
    eds.SetSection("DeviceInfo");
    EXPECT_FALSE(eds.GetLongData("ProductName", v));  // text, not a number
}

// The parent object serves as the template for sub-objects 1 to 3, and the Name and Value sections
// override single ones by number. Their NrOfEntries counts the overrides listed, not the
// sub-objects.
TEST(EdsCfgData, CompactSubObjectsExpandIntoSubSections)
{
    CEdsCfgData eds = Parse("[1016]\n"
                            "ParameterName=Consumer heartbeat time\n"
                            "ObjectType=0x8\n"
                            "DataType=0x0007\n"
                            "AccessType=rw\n"
                            "DefaultValue=0\n"
                            "CompactSubObj=3\n"
                            "[1016Name]\n"
                            "NrOfEntries=1\n"
                            "2=Second consumer\n"
                            "[1016Value]\n"
                            "NrOfEntries=1\n"
                            "3=0x00050064\n");
    // Sub 0 holds the CompactSubObj count and not the parent's default. Sub 1 has no override and
    // takes 0 from the parent, while sub 3 takes its own value. Nothing is made beyond the count,
    // so sub 4 is absent.
    EXPECT_EQ(Str(eds, "1016sub0", "DefaultValue"), "3");
    EXPECT_EQ(Str(eds, "1016sub1", "DefaultValue"), "0");
    EXPECT_EQ(Str(eds, "1016sub1", "DataType"), "0x0007");
    EXPECT_EQ(Str(eds, "1016sub2", "ParameterName"), "Second consumer");
    EXPECT_EQ(Str(eds, "1016sub3", "DefaultValue"), "0x00050064");
    EXPECT_EQ(Str(eds, "1016sub4", "DefaultValue"), "<absent>");
}

// All cases are parsed into the same reader, so each one also checks that the refusals before it
// left the content alone. Two of the texts set FileVersion to 2, which would show if a parse
// stored its results before it had succeeded.
TEST(EdsCfgData, MalformedTextIsRefusedWithTheLineAndKeepsTheOldContent)
{
    CEdsCfgData eds = Parse("[FileInfo]\nFileVersion=1\n");
    struct Case { const char* text; const char* expect; };
    // Syntax errors name a line counted from 1. The CompactSubObj errors are recognised by the
    // key: 300 is more than an object can hold, and DeviceInfo is not an object that could have
    // sub-objects.
    const Case cases[] = {
        {"[FileInfo\nFileVersion=2\n", "line 1"},
        {"[]\n", "line 1"},
        {"FileVersion=2\n", "line 1"},
        {"[FileInfo]\nFileVersion 2\n", "line 2"},
        {"[FileInfo]\n=2\n", "line 2"},
        {"[1600]\nCompactSubObj=300\n", "CompactSubObj"},
        {"[DeviceInfo]\nCompactSubObj=2\n", "CompactSubObj"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(eds.ParseText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(Str(eds, "FileInfo", "FileVersion"), "1") << c.text;
    }
}

// Sub-indices in section names are hexadecimal, so sub100 means 256, one past FF. The limit
// applies to the number and not to its count of digits, so sub0FE and 0FFFF are accepted. The
// closing Parse call needs no check of its own because the helper expects success.
TEST(EdsCfgData, SubIndicesAndCountsBeyondAnObjectAreRefused)
{
    CEdsCfgData eds = Parse("[FileInfo]\nFileVersion=1\n");
    struct Case { const char* text; const char* expect; };
    const Case cases[] = {
        {"[1A00sub100]\nDefaultValue=0x60000108\n", "[1A00sub100]: a sub-index beyond FF"},
        {"[10000sub1]\nDefaultValue=1\n", "[10000sub1]: an index beyond FFFF"},
        {"[1A00]\nSubNumber=300\n", "[1A00]: SubNumber 300 is more sub-objects than an object holds (255)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(eds.ParseText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(Str(eds, "FileInfo", "FileVersion"), "1") << c.text;
    }
    // At the limits, and with leading zeros, they stand.
    Parse("[1A00sub0FE]\nDefaultValue=1\n[0FFFFsubFF]\nDefaultValue=1\n[1A00]\nSubNumber=255\n");
}

TEST(EdsCfgData, AGarbageLineIsQuotedAsAShortExcerpt)
{
    CEdsCfgData eds;
    std::string error;
    const std::string garbage(5000, 'x');
    EXPECT_FALSE(eds.ParseText("[FileInfo]\n" + garbage + "\n", error));
    // The excerpt keeps 60 bytes, then an ellipsis and the full length, so a binary or damaged
    // file cannot flood the message box.
    EXPECT_EQ(error, "line 2: expected key=value, found \"" + std::string(60, 'x') + "\xE2\x80\xA6 (5000 bytes)\"");
    // A long line of characters of several bytes is cut between characters.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xE5\x80\xBC";  // 值
    EXPECT_FALSE(eds.ParseText("[" + wide, error));
    const size_t quote = error.find('"');
    ASSERT_NE(quote, std::string::npos);
    // Skips the opening quote and the bracket, leaving only three-byte characters up to the
    // ellipsis. A plain cut at 60 bytes would leave 59 here, which is 19 characters and two stray
    // bytes, so a remainder of 0 shows a cut between characters.
    const std::string excerpt = error.substr(quote + 2, error.find("\xE2\x80\xA6") - quote - 2);
    EXPECT_EQ(excerpt.size() % 3, 0u) << error;
    EXPECT_LE(error.size(), 120u);
}

// GetValue looks for DefaultValue first and falls back to ParameterValue, so section 1A00sub0
// yields 2 from its configured value alone.
TEST(EdsCfgData, ValuesOfAConfigurationFileAndAProductNamedFromItsFile)
{
    CEdsCfgData eds;
    std::string error;
    ASSERT_TRUE(eds.LoadBytes("[DeviceInfo]\nVendorNumber=1\n[1A00sub0]\nParameterValue=2\n"
                              "[1A00sub1]\nDefaultValue=0x60000108\nParameterValue=0x60010108\n[1A00sub2]\n"
                              "ParameterValue=$NODEID+5\n",
                              "IO-Box 3.eds", error))
        << error;
    unsigned long v = 0;
    eds.SetSection("1A00sub0");
    ASSERT_TRUE(eds.GetValue(v));
    EXPECT_EQ(v, 2u);
    eds.SetSection("1A00sub1");  // the default stands before the configured value
    ASSERT_TRUE(eds.GetValue(v));
    EXPECT_EQ(v, 0x60000108u);
    eds.SetSection("1A00sub2");
    std::string text;
    // The text form returns the expression as written, with $NODEID not yet replaced, so that a
    // caller can apply the node itself.
    ASSERT_TRUE(eds.GetValueText(text));
    EXPECT_EQ(text, "$NODEID+5");
    eds.SetSection("DeviceInfo");
    // DeviceInfo has neither of the two value keys, so there is nothing to return.
    EXPECT_FALSE(eds.GetValue(v));
    // Without a ProductName the name comes from the file name less its extension. Loading a text
    // that has one must clear the flag again.
    EXPECT_TRUE(eds.NamedFromFile());
    EXPECT_EQ(eds.ProductName(), "IO-Box 3");
    ASSERT_TRUE(eds.LoadBytes("[DeviceInfo]\nProductName=Valve\n", "v.eds", error));
    EXPECT_FALSE(eds.NamedFromFile());
    EXPECT_EQ(eds.ProductName(), "Valve");
    // Bytes that are no text are refused as the folder scan refuses them.
    EXPECT_FALSE(eds.LoadBytes(std::string("[A]\0B=1\n", 8), "bin.eds", error));
    // The explicit length 8 above is needed because a string built from the bare literal would end
    // at the zero byte and hold only "[A]".
    EXPECT_EQ(error, "\"bin.eds\" is not a text file");
    EXPECT_EQ(eds.ProductName(), "Valve");
}

TEST(EdsCfgData, FilesThatCannotBeReadGiveAClearError)
{
    CEdsCfgData eds;
    std::string error;
    EXPECT_FALSE(eds.LoadFile("/nonexistent/none.eds", error));
    EXPECT_NE(error.find("none.eds"), std::string::npos);
    // The process id keeps test runs at the same time from writing to each other's file.
    auto path = std::filesystem::temp_directory_path() / ("commcfg_bin_" + std::to_string(::getpid()) + ".eds");
    {
        // The inner block closes the stream, so the bytes are on disk before LoadFile opens the
        // path.
        std::ofstream out(path, std::ios::binary);
        out.write("[A]\0\x01\x02", 6);
    }
    EXPECT_FALSE(eds.LoadFile(path.string(), error));
    EXPECT_NE(error.find("not a text file"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(EdsCfgData, ReadsThePublishedExampleFile)
{
    CEdsCfgData eds;
    std::string error;
    // The macro must be a string literal, since it is joined to the file name at compile time.
    // ASSERT stops here because every check below needs the loaded content.
    ASSERT_TRUE(eds.LoadFile(TARVIK_TEST_DATA_DIR "/canopen-example.eds", error)) << error;
    EXPECT_EQ(Str(eds, "FileInfo", "FileName"), "example.eds");
    // The key is present with nothing after the equals sign, so it reads as empty and not as
    // absent.
    EXPECT_EQ(Str(eds, "FileInfo", "ModifiedBy"), "");
    unsigned long v = 0;
    eds.SetSection("1016sub1");
    ASSERT_TRUE(eds.GetLongData("DefaultValue", v));
    EXPECT_EQ(v, 196618u);
    eds.SetSection("1018");
    ASSERT_TRUE(eds.GetLongData("SubNumber", v));
    EXPECT_EQ(v, 5u);
    EXPECT_TRUE(eds.HasSection("manufacturerobjects"));
    EXPECT_EQ(Str(eds, "1000", "DefaultValue"), "<absent>");
    // The exact total catches a section that was dropped or split, which the single lookups above
    // would miss.
    EXPECT_EQ(eds.Sections().size(), 17u);
}

} // namespace
