#include "wizards/host/ExecImageVersion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string built(const std::string& name)
{
    std::ifstream in(std::string(TARVIK_WIZARD_TEST_DIR) + "/" + name + ".so", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CExecImageVersion, ReadsTheRecordOfABuiltPluginWithoutLoadingIt)
{
    CExecImageVersion version(std::string(TARVIK_WIZARD_TEST_DIR) + "/TWOSUB.so");
    ASSERT_TRUE(version.HasRecord()) << version.GetLastError();
    EXPECT_EQ(version.GetCompanyName(), "Halvex");
    EXPECT_EQ(version.GetComments(), "Instruction Guide");
    EXPECT_EQ(version.GetInternalName(), "TWOSUB");
    EXPECT_EQ(version.Value("FileVersion"), "");
}

TEST(CExecImageVersion, TheEnvelopeWizardCarriesItsRecord)
{
    CExecImageVersion version(std::string(TARVIK_CONFIG_DIR) + "/PTO.so");
    EXPECT_EQ(version.GetInternalName(), "PTO");
    EXPECT_EQ(version.Value("FileDescription"), "PTO DLL");
    EXPECT_EQ(version.Value("ProductName"), "PTO Dynamic Link Library");
    EXPECT_EQ(version.Value("FileVersion"), "1.0.0.1");
}

TEST(CExecImageVersion, FilesWithoutARecordGiveEmptyValues)
{
    for (const std::string& path : {std::string("/nonexistent/x.so"), std::string(TARVIK_WIZARD_TEST_DIR)}) {
        CExecImageVersion version(path);
        EXPECT_FALSE(version.HasRecord());
        EXPECT_EQ(version.GetCompanyName(), "");
        EXPECT_EQ(version.GetInternalName(), "");
    }
}

TEST(CExecImageVersion, DamagedImagesAreRefusedWithoutReadingOutside)
{
    std::string image = built("TWOSUB");
    ASSERT_GT(image.size(), 64u);
    std::string contents, error;
    ASSERT_TRUE(CExecImageVersion::FindSection(image, "tarvik_version", contents, error));
    // Every cut of the header and of the section table is refused or still well-formed.
    for (std::size_t cut : {std::size_t(0), std::size_t(4), std::size_t(63), std::size_t(64), image.size() / 2,
                            image.size() - 1}) {
        std::string part = image.substr(0, cut);
        std::string out;
        CExecImageVersion::FindSection(part, "tarvik_version", out, error);
        EXPECT_LE(out.size(), part.size());
    }
    // A section table pointing past the end.
    std::string bad = image;
    uint64_t far = ~0ull - 8;
    bad.replace(0x28, 8, reinterpret_cast<const char*>(&far), 8);
    EXPECT_FALSE(CExecImageVersion::FindSection(bad, "tarvik_version", contents, error));
    EXPECT_FALSE(CExecImageVersion::FindSection("MZ not an elf file at all, long enough to pass the size test "
                                                "of the header ........",
                                                "tarvik_version", contents, error));
}

TEST(CExecImageVersion, RecordParseTable)
{
    struct Case {
        std::string block;
        bool ok;
        std::size_t entries;
    };
    const Case cases[] = {
        {std::string("A\\B=1\0A\\C=2\0\0", 13), true, 2},
        {std::string("\0", 1), true, 0},
        {std::string("A\\B=1\0", 6), false, 1},   // no closing entry
        {std::string("A\\B=1", 5), false, 0},      // no terminator
        {std::string("novalue\0\0", 9), false, 0}, // no '='
        {std::string("=x\0\0", 4), false, 0},      // no key
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> entries;
        EXPECT_EQ(CExecImageVersion::ParseRecord(c.block, entries), c.ok) << c.block;
        if (c.ok) {
            EXPECT_EQ(entries.size(), c.entries);
        }
    }
}

} // namespace
