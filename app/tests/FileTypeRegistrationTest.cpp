/*
 * Checks how the project's file type is entered in a registry and in desktop files, all kept
 * inside a temporary directory. The fixture's tests split a newline-separated document string into
 * fields, hand them to Register() with the registry, and then look at the result flags, the keys
 * and the files written. What the registry holds beforehand decides the outcome: an extension that
 * belongs to another type is kept, while a free one or one already carrying the type id is
 * claimed. The last test needs no registry and looks only at how the program path is quoted for
 * the desktop entry.
 */
#include "app/FileTypeRegistration.h"

#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

namespace {

const std::string k_root = "Software\\Classes";

// The order of the members matters: m_registry and m_registration take their paths from m_dir, so
// m_dir has to be constructed first.
class FileTypeRegistrationTest : public ::testing::Test {
protected:
    platform::CRegistry& registry() { return m_registry; }
    // Returns a marker for a missing value, so that it can be told from one stored as an empty
    // string; the ShellNew check relies on this difference.
    std::string value(const std::string& key, const std::string& name = "")
    {
        std::string v;
        return m_registry.QueryString(k_root + "\\" + key, name, v) ? v : std::string("<missing>");
    }
    CTestTempDir m_dir;
    platform::CRegistry m_registry{m_dir.File("registry.txt")};
    CFileTypeRegistration m_registration{"/opt/Tarvik dir/Tarvik", m_dir.File("share"), "PNGDATA"};
};

TEST_F(FileTypeRegistrationTest, DocumentStringHoldsTheProjectType)
{
    const auto doc = g_fSplitDocString(g_fLoadString(129));
    // Fatal, because the lines below index up to field 6. Fields 4, 5 and 6 are the extension, the
    // type id and the type name.
    ASSERT_EQ(doc.size(), 7u);
    EXPECT_EQ(doc[0], "");
    EXPECT_EQ(doc[3], "Tarvik 文件 (*.tvp)");
    EXPECT_EQ(doc[4], ".tvp");
    EXPECT_EQ(doc[5], "Tarvik.Project");
    EXPECT_EQ(doc[6], "Tarvik Project");
}

TEST_F(FileTypeRegistrationTest, AFreshRegistryGetsTypeIconCommandExtensionAndDesktopFiles)
{
    auto result = m_registration.Register(registry(), g_fSplitDocString(g_fLoadString(129)));
    EXPECT_TRUE(result.bClassesWritten);
    EXPECT_TRUE(result.bExtensionClaimed);
    EXPECT_TRUE(result.bDesktopWritten) << result.strError;
    EXPECT_EQ(value("Tarvik.Project"), "Tarvik Project");
    EXPECT_EQ(value("Tarvik.Project\\DefaultIcon"), "/opt/Tarvik dir/Tarvik,0");
    EXPECT_EQ(value("Tarvik.Project\\shell\\open\\command"), "/opt/Tarvik dir/Tarvik \"%1\"");
    EXPECT_EQ(value(".tvp"), "Tarvik.Project");
    EXPECT_EQ(value(".tvp\\ShellNew", "NullFile"), "");

    // What reached the file is what the next process reads.
    platform::CRegistry reread(m_registry.FilePath());
    std::string v;
    EXPECT_TRUE(reread.QueryString(k_root + "\\.tvp", "", v));
    EXPECT_EQ(v, "Tarvik.Project");

    std::string mime, desktop, icon;
    ASSERT_TRUE(platform::g_fReadWholeFile(m_registration.MimePackagePath(), mime));
    EXPECT_NE(mime.find("type=\"application/x-tarvik-project\""), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.tvp\"/>"), std::string::npos);
    ASSERT_TRUE(platform::g_fReadWholeFile(m_registration.DesktopEntryPath(), desktop));
    // The program path contains a space, so it must be quoted as one argument; the %f for the file
    // stays outside the quotes.
    EXPECT_NE(desktop.find("Exec=\"/opt/Tarvik dir/Tarvik\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-tarvik-project;\n"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=" + m_registration.IconPath() + "\n"), std::string::npos);
    ASSERT_TRUE(platform::g_fReadWholeFile(m_registration.IconPath(), icon));
    EXPECT_EQ(icon, "PNGDATA");
}

TEST_F(FileTypeRegistrationTest, AnExtensionOfAnotherTypeIsLeftAlone)
{
    // The foreign owner is entered before Register() runs. The type's own keys are still written,
    // but ShellNew, the MIME package and the desktop entry's MimeType line are left out.
    registry().SetString(k_root + "\\.tvp", "", "Other.Document");
    auto result = m_registration.Register(registry(), g_fSplitDocString(g_fLoadString(129)));
    EXPECT_TRUE(result.bClassesWritten);
    EXPECT_FALSE(result.bExtensionClaimed);
    EXPECT_EQ(value("Tarvik.Project"), "Tarvik Project");
    EXPECT_EQ(value("Tarvik.Project\\DefaultIcon"), "/opt/Tarvik dir/Tarvik,0");
    EXPECT_EQ(value("Tarvik.Project\\shell\\open\\command"), "/opt/Tarvik dir/Tarvik \"%1\"");
    EXPECT_EQ(value(".tvp"), "Other.Document");
    EXPECT_FALSE(registry().KeyExists(k_root + "\\.tvp\\ShellNew"));
    EXPECT_FALSE(platform::g_fPathIsFile(m_registration.MimePackagePath()));
    std::string desktop;
    ASSERT_TRUE(platform::g_fReadWholeFile(m_registration.DesktopEntryPath(), desktop));
    EXPECT_EQ(desktop.find("MimeType="), std::string::npos);
}

TEST_F(FileTypeRegistrationTest, AnExtensionAlreadyOursOrEmptyIsClaimedAgain)
{
    for (const char* existing : {"Tarvik.Project", ""}) {
        // Without this the ShellNew key from the first pass would still be there in the second and
        // would satisfy its check.
        registry().DeleteKey(k_root);
        registry().SetString(k_root + "\\.tvp", "", existing);
        auto result = m_registration.Register(registry(), g_fSplitDocString(g_fLoadString(129)));
        EXPECT_TRUE(result.bExtensionClaimed) << existing;
        EXPECT_TRUE(registry().KeyExists(k_root + "\\.tvp\\ShellNew")) << existing;
    }
}

TEST_F(FileTypeRegistrationTest, WithoutATypeIdNothingIsRegistered)
{
    // The text ends with the newline after the extension, so nothing stands in the place of the
    // type id.
    auto result = m_registration.Register(registry(), g_fSplitDocString("\nTarvik\nTarvik\nf\n.tvp\n"));
    EXPECT_FALSE(result.bClassesWritten);
    EXPECT_FALSE(registry().KeyExists(k_root));
}

TEST_F(FileTypeRegistrationTest, ATypeWithoutANameUsesItsId)
{
    // Here the text stops after the type id, so the name field is missing and the id serves as the
    // name.
    m_registration.Register(registry(), g_fSplitDocString("\nTarvik\nTarvik\nf\n.tvp\nTarvik.Project"));
    EXPECT_EQ(value("Tarvik.Project"), "Tarvik.Project");
}

TEST(DesktopExec, SpecialCharactersOfTheProgramPathAreQuoted)
{
    // The path is /a b/$x"q\100% once the C++ escapes are resolved. In the result the dollar sign
    // and the quote each get two backslashes in front, the single backslash becomes four, and the
    // percent sign is doubled because a single one starts a field code in a desktop entry.
    CFileTypeRegistration r("/a b/$x\"q\\100%", "/tmp");
    EXPECT_EQ(r.DesktopExec(), "\"/a b/\\\\$x\\\\\"q\\\\\\\\100%%\" %f");
}

} // namespace
