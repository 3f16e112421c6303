// A conversion reads its source and saves its result or fails with a
// message: never a conversion of an unread program, never a lost file.

#include "ConvertTestSupport.h"
#include "TestTempDir.h"

#include "model/ILData.h"
#include "model/LDData.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ConvertFilesTest : public ConvertTest {
protected:
    std::string Bytes(const std::string& path)
    {
        std::string bytes;
        EXPECT_TRUE(platform::g_fReadWholeFile(path, bytes, nullptr));
        return bytes;
    }
    CTestTempDir dir;
    CGrafcomp converter{0, nullptr};
};

TEST_F(ConvertFilesTest, AnUnreadableSourceFailsWithItsNameAndLeavesTheObject)
{
    CLDData ladder;
    Parse("[X0] (Y0)", ladder);
    CILData program;
    program.SetText("LD X0\nOUT Y0\n");
    ASSERT_TRUE(program.SaveFile(dir.File("MAIN.IL")));
    std::filesystem::create_directory(dir.File("POUS"));
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", dir.File("MAIN.LD")},
        {"another kind of program", dir.File("MAIN.IL")},
        {"a folder", dir.File("POUS")},
        {"no path", ""},
    };
    converter.SetInJob(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        converter.ResetErrorCount();
        EXPECT_FALSE(converter.ReadSourceFile(ladder, c.path));
        EXPECT_EQ(converter.GetErrorCount(), 1);
        structErrorMessage m;
        ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_CONVERT, m));
        EXPECT_EQ(m.strCode, "E0039");
        EXPECT_NE(m.strMessage.find(std::filesystem::path(c.path).filename().string() + "文件打开失败"),
                  std::string::npos)
            << m.strMessage;
        EXPECT_EQ(g_fRenderLDGrid(ladder), "[X0] (Y0)\n") << "the object keeps what it held";
    }
    CErrorCenter::ClearAllMessage();
    CILData read;
    EXPECT_TRUE(converter.ReadSourceFile(read, dir.File("MAIN.IL")));
    EXPECT_EQ(read.GetText(), "LD X0\nOUT Y0\n");
}

TEST_F(ConvertFilesTest, AResultIsSavedWholeOrNotAtAll)
{
    CLDData source;
    Parse("[X0] (Y0)", source);
    const std::string sourcePath = dir.File("MAIN.LD");
    ASSERT_TRUE(source.SaveFile(sourcePath));
    const std::string sourceBytes = Bytes(sourcePath);
    CILData result;
    result.SetText("LD X0\nOUT Y0\n");

    // An earlier result is replaced.
    CILData old;
    old.SetText("LD X9\n");
    ASSERT_TRUE(old.SaveFile(dir.File("MAIN.IL")));
    EXPECT_TRUE(converter.SaveResultFile(result, dir.File("MAIN.IL"), sourcePath));
    CILData back;
    ASSERT_TRUE(back.OpenFile(dir.File("MAIN.IL")));
    EXPECT_EQ(back.GetText(), "LD X0\nOUT Y0\n");
    EXPECT_EQ(converter.GetErrorCount(), 0);

    std::filesystem::create_directory(dir.File("TAKEN.IL"));
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"no such folder", dir.File("missing/MAIN.IL")},
        {"a folder in the way", dir.File("TAKEN.IL")},
        {"the source itself", sourcePath},
        {"the source by another way", dir.File("POUS/../MAIN.LD")},
    };
    std::filesystem::create_directory(dir.File("POUS"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        converter.ResetErrorCount();
        EXPECT_FALSE(converter.SaveResultFile(result, c.path, sourcePath));
        EXPECT_EQ(converter.GetErrorCount(), 1);
        structErrorMessage m;
        ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, m));
        EXPECT_NE(m.strMessage.find(c.path), std::string::npos) << m.strMessage;
        EXPECT_EQ(Bytes(sourcePath), sourceBytes) << "the source is untouched";
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("TAKEN.IL")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

} // namespace
