// The download image of a small IL project: "PLCAPP.UCD" encrypted in
// "Release", plain in "ReleaseUncryption", accepted by the PLC's flash check,
// with its capacity check and the summary lines of the build.

#include "ModelEnv.h"
#include "TestTempDir.h"

#include "compiler/Compiler.h"
#include "compiler/DBParser.h"
#include "compiler/UCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/ILData.h"
#include "model/PLCFile.h"
#include "model/TextBaseData.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "sim/FlashBlock.h"

#include <gtest/gtest.h>

namespace {

// A job whose program capacity a test can set.
class CImageJob : public CCompiler {
public:
    using CCompiler::CCompiler;
    void SetProgramCapacity(unsigned steps) { m_VkrCapability[k_nUcdCapability] = steps; }
    void SetDataBlockCapacity(unsigned bytes) { m_VkrCapability[k_nDbkCapability] = bytes; }
    bool RunJob() { return RunOption(); }
};

bool g_refuseRemoval(const std::string&)
{
    return false;
}

class DownloadImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(ShippedModel()));
        env.dc.SetProjectPath(dir.File("Demo.tvp"));
        CErrorCenter::ClearAllMessage();
        platform::g_fSetPrompter(&prompter);
    }
    void TearDown() override
    {
        g_fSetFileRemover(nullptr);
        platform::g_fSetPrompter(nullptr);
        CErrorCenter::ClearAllMessage();
    }
    structFileProp ILFile(const std::string& text, int kind, int number, const std::string& caption)
    {
        CILData unit;
        unit.SetText(text);
        const std::string path = dir.File(caption + ".il");
        EXPECT_TRUE(unit.SaveFile(path));
        structFileProp file;
        file.FileType = k_nFileIL;
        file.ProgType = kind;
        file.FileName = path;
        file.Caption = caption;
        file.POUID = number;
        return file;
    }
    FilePropList TwoUnits(const std::string& mainText = "LD X0\nCALL SUB\nOUT Y0")
    {
        return {ILFile(mainText, k_nProgMain, 0, "MAIN"), ILFile("LD X1\nOUT Y1", k_nProgSubroutine, 1, "SUB")};
    }
    // Builds the image with the given program capacity (0: the model's own).
    bool Build(const FilePropList& files, unsigned capacity = 0)
    {
        CImageJob job(&files, 0, CMP_BUILD, &env.dc);
        if (capacity)
            job.SetProgramCapacity(capacity);
        return job.BuildDownloadImage();
    }
    structFileProp DataBlock(const std::string& text)
    {
        CDBData block;
        block.SetText(text);
        const std::string path = dir.File("DatBlock.DB");
        EXPECT_TRUE(block.SaveFile(path));
        structFileProp file;
        file.FileType = k_nFileDataBlock;
        file.FileName = path;
        file.Caption = "DATA";
        return file;
    }
    // Option 0 on the data block with the given capacity (0: the model's own).
    bool CompileData(const std::string& text, unsigned capacity = 0)
    {
        FilePropList files{DataBlock(text)};
        CImageJob job(&files, 0, CMP_CHECK_AND_COMPILE, &env.dc);
        if (capacity)
            job.SetDataBlockCapacity(capacity);
        return job.RunJob();
    }
    // The values of a plain compiled block as data-block text.
    std::string Decode(const std::string& plain)
    {
        CPLCFile reader;
        EXPECT_TRUE(reader.ReadVKRFileHead(plain, PLCFILE_DATABLOCK, 2));
        CUCodeStream stream(&env.dc);
        stream.SetData(plain.substr(CPLCFile::k_nHeadSize, reader.GetDataLen()));
        CDBParser parser(0, nullptr, 7999, 0);
        std::string text;
        EXPECT_TRUE(parser.DecodeText(stream, reader.m_wFormat, 8000, 0, text));
        return text;
    }
    std::vector<std::string> Page()
    {
        std::vector<std::string> lines;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            lines.push_back(m.strCode.empty() ? m.strMessage : m.strCode + " " + m.strArgument);
        return lines;
    }
    std::string Release(const std::string& name) const { return dir.File("Release/" + name); }
    std::string Plain(const std::string& name) const { return dir.File("ReleaseUncryption/" + name); }
    std::string Read(const std::string& path)
    {
        std::string bytes;
        EXPECT_TRUE(platform::g_fReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    static bool Intact(const std::string& bytes)
    {
        return sim::g_fBlockIntact(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    static unsigned Steps(const std::string& plain)
    {
        return static_cast<unsigned>((plain.size() - CPLCFile::k_nHeadSize - CPLCFile::k_nTailSize) / 2);
    }

    CModelEnv env;
    CTestTempDir dir;
    platform::CScriptedPrompter prompter;
};

TEST_F(DownloadImageTest, TwoUnitProjectGivesEncryptedAndPlainProgramImage)
{
    // Whatever an earlier build left in "Release" goes.
    ASSERT_TRUE(platform::g_fMakeDirectories(dir.File("Release")));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(Release("OLD.BIN"), "stale"));
    ASSERT_TRUE(Build(TwoUnits())) << ::testing::PrintToString(Page());

    EXPECT_EQ(platform::g_fFindFiles(dir.File("Release"), "*"), std::vector<std::string>{"PLCAPP.UCD"});
    EXPECT_EQ(platform::g_fFindFiles(dir.File("ReleaseUncryption"), "*"), std::vector<std::string>{"PLCAPP.UCD"});
    EXPECT_TRUE(platform::g_fPathIsDirectory(dir.File("Temp")));

    const std::string plain = Read(Plain("PLCAPP.UCD"));
    ASSERT_TRUE(Intact(plain));
    const auto* p = reinterpret_cast<const uint8_t*>(plain.data());
    EXPECT_EQ(sim::g_fReadBE16(p + 2), PLCFILE_PROGRAM);
    EXPECT_EQ(sim::g_fReadBE16(p + 4), 1); // layout 1: no leading zero word
    EXPECT_EQ(p[6], 2);

    const std::string sealed = Read(Release("PLCAPP.UCD"));
    EXPECT_TRUE(CUCodeCrypt::IsEncrypted(sealed));
    std::string opened;
    ASSERT_TRUE(CUCodeCrypt::DecryptBytes(sealed, g_fGetImageCipherKey(), opened));
    EXPECT_EQ(opened, plain);

    unsigned caps[k_nVkrCapabilityCount] = {};
    env.hw->GetVkrCapability(caps);
    ASSERT_EQ(caps[k_nUcdCapability], 16384u);
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(page.end() - 3, page.end()),
              (std::vector<std::string>{"数据块  统计 - (0)错误", "系统块  统计 - (0)错误",
                                        "程序块  统计 - (0)错误,(" + std::to_string(Steps(plain)) +
                                            ")步占用/(16384)总容量"}));
}

TEST_F(DownloadImageTest, ProgramOfExactlyTheCapacityPassesAndOneStepMoreIsRefused)
{
    ASSERT_TRUE(Build(TwoUnits()));
    const unsigned steps = Steps(Read(Plain("PLCAPP.UCD")));
    ASSERT_GT(steps, 1u);
    struct Case {
        unsigned capacity;
        bool ok;
    };
    for (const Case& c : {Case{steps, true}, Case{steps - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        EXPECT_EQ(Build(TwoUnits(), c.capacity), c.ok);
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.UCD")), c.ok);
        // No plain copy of a program the PLC cannot hold either.
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.UCD")), c.ok);
        const std::vector<std::string> page = Page();
        const std::string errors = c.ok ? "0" : "1";
        EXPECT_EQ(page.back(), "程序块  统计 - (" + errors + ")错误,(" + std::to_string(steps) + ")步占用/(" +
                                   std::to_string(c.capacity) + ")总容量");
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0113 "), c.ok ? 0 : 1);
    }
}

TEST_F(DownloadImageTest, EncryptingModelGetsLayoutTwoWithAZeroWordBeforeTheRecords)
{
    ASSERT_TRUE(Build(TwoUnits()));
    const std::string layoutOne = Read(Plain("PLCAPP.UCD"));
    env.dc.m_nPrgEncrypt = 1;
    CErrorCenter::ClearAllMessage();
    ASSERT_TRUE(Build(TwoUnits()));
    const std::string layoutTwo = Read(Plain("PLCAPP.UCD"));
    ASSERT_TRUE(Intact(layoutTwo));
    const auto* p = reinterpret_cast<const uint8_t*>(layoutTwo.data());
    EXPECT_EQ(sim::g_fReadBE16(p + 4), 2);
    ASSERT_EQ(layoutTwo.size(), layoutOne.size() + 2);
    EXPECT_EQ(layoutTwo.substr(CPLCFile::k_nHeadSize, 2), std::string("\0\0", 2));
    EXPECT_EQ(layoutTwo.substr(CPLCFile::k_nHeadSize + 2, layoutTwo.size() - CPLCFile::k_nHeadSize - 6),
              layoutOne.substr(CPLCFile::k_nHeadSize, layoutOne.size() - CPLCFile::k_nHeadSize - 4));
    // The zero word is not a step.
    EXPECT_NE(Page().back().find(",(" + std::to_string(Steps(layoutOne)) + ")步占用"), std::string::npos);
}

TEST_F(DownloadImageTest, CapacityBeyondSixteenBitsGivesTheWideLengthField)
{
    for (unsigned capacity : {65535u, 65536u}) {
        SCOPED_TRACE(capacity);
        ASSERT_TRUE(Build(TwoUnits(), capacity));
        const std::string plain = Read(Plain("PLCAPP.UCD"));
        const int headByte = capacity > 65535 ? 4 : 2;
        EXPECT_EQ(static_cast<int>(plain[6]), headByte);
        CPLCFile reader;
        EXPECT_TRUE(reader.ReadVKRFileHead(plain, PLCFILE_PROGRAM, headByte));
    }
}

TEST_F(DownloadImageTest, ReleaseThatCannotBeEmptiedCancelsTheBuild)
{
    ASSERT_TRUE(platform::g_fMakeDirectories(dir.File("Release")));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(Release("HELD.BIN"), "held open"));
    g_fSetFileRemover(&g_refuseRemoval);
    EXPECT_FALSE(Build(TwoUnits()));
    g_fSetFileRemover(nullptr);

    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(prompter.MessageTexts()[0], "删除临时文件失败：\n" + Release("HELD.BIN"));
    EXPECT_EQ(Page().back(), "操作取消");
    EXPECT_EQ(platform::g_fFindFiles(dir.File("Release"), "*"), std::vector<std::string>{"HELD.BIN"});
    EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.UCD")));
}

TEST_F(DownloadImageTest, UnitErrorsLeaveNoProgramImageInEitherFolder)
{
    ASSERT_TRUE(Build(TwoUnits()));
    CErrorCenter::ClearAllMessage();
    EXPECT_FALSE(Build(TwoUnits("LD X0\nLDX Y0\nCALL SUB\nOUT Y0")));
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.UCD")));
    // The plain copy of the earlier, good build is no longer the project's program.
    EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.UCD")));
    const std::vector<std::string> page = Page();
    EXPECT_EQ(page.front(), "E0001 LDX");
    EXPECT_EQ(std::vector<std::string>(page.end() - 3, page.end()),
              (std::vector<std::string>{"数据块  统计 - (0)错误", "系统块  统计 - (0)错误", "程序块  统计 - (1)错误"}));
}

TEST_F(DownloadImageTest, DataBlockCompilesToEncryptedAndPlainBlock)
{
    // No line feed after the last line: it is compiled all the same.
    EXPECT_TRUE(CompileData("D0 5 -6\nD100 7"));
    const std::string plain = Read(Plain("PLCAPP.DB"));
    ASSERT_TRUE(Intact(plain));
    EXPECT_EQ(sim::g_fReadBE16(reinterpret_cast<const uint8_t*>(plain.data()) + 2), PLCFILE_DATABLOCK);
    EXPECT_EQ(Decode(plain), "D0\t\t5\nD1\t\t-6\nD100\t\t7\n");
    const std::string sealed = Read(Release("PLCAPP.DB"));
    std::string opened;
    ASSERT_TRUE(CUCodeCrypt::DecryptBytes(sealed, g_fGetImageCipherKey(), opened));
    EXPECT_EQ(opened, plain);
    EXPECT_EQ(Page().back(), "PLCAPP.DB  统计 - (0)错误");
}

TEST_F(DownloadImageTest, DataBlockOfExactlyTheCapacityPassesAndOneByteMoreIsRefused)
{
    // Enough values for a block of some kilobytes, so the message shows a real limit.
    std::string text = "D0";
    for (int i = 0; i < 1500; ++i)
        text += " " + std::to_string(i);
    ASSERT_TRUE(CompileData(text)) << ::testing::PrintToString(Page());
    const unsigned size = static_cast<unsigned>(Read(Plain("PLCAPP.DB")).size());
    ASSERT_GT(size, 2048u);
    struct Case {
        unsigned capacity;
        bool ok;
    };
    for (const Case& c : {Case{size, true}, Case{size - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        EXPECT_EQ(CompileData(text, c.capacity), c.ok);
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.DB")), c.ok);
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.DB")), c.ok);
        const std::vector<std::string> page = Page();
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0117 " + std::to_string((size - 1) / 1024)), c.ok ? 0 : 1);
        EXPECT_EQ(page.back(), std::string("PLCAPP.DB  统计 - (") + (c.ok ? "0" : "1") + ")错误");
    }
}

TEST_F(DownloadImageTest, WrongDataBlockRemovesTheEarlierBlockFromBothFolders)
{
    ASSERT_TRUE(CompileData("D0 1\n"));
    CErrorCenter::ClearAllMessage();
    EXPECT_FALSE(CompileData("D0 1\nD0 2\n"));
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.DB")));
    EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.DB")));
    EXPECT_EQ(Page().back(), "PLCAPP.DB  统计 - (1)错误");
}

TEST_F(DownloadImageTest, DataBlockThatCannotBeStoredIsAnError)
{
    // A file where the plain folder should be: nothing can be stored there.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("ReleaseUncryption"), "not a folder"));
    EXPECT_FALSE(CompileData("D0 1\n"));
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.DB")));
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(page.end()[-2], "打开文件失败: " + Release("PLCAPP.DB"));
    EXPECT_EQ(page.back(), "PLCAPP.DB  统计 - (1)错误");
}

TEST_F(DownloadImageTest, ImageBuildCompilesTheDataBlockToo)
{
    FilePropList files = TwoUnits();
    files.push_back(DataBlock("D10 3\n"));
    ASSERT_TRUE(Build(files)) << ::testing::PrintToString(Page());
    EXPECT_EQ(platform::g_fFindFiles(dir.File("Release"), "*"),
              (std::vector<std::string>{"PLCAPP.DB", "PLCAPP.UCD"}));
    EXPECT_EQ(Decode(Read(Plain("PLCAPP.DB"))), "D10\t\t3\n");

    CErrorCenter::ClearAllMessage();
    files.back() = DataBlock("D10 3\nD10 4\n");
    EXPECT_FALSE(Build(files));
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 3u);
    EXPECT_EQ(page.end()[-3], "数据块  统计 - (1)错误");
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.DB")));
    // The program itself was fine.
    EXPECT_TRUE(g_fFileExists(Release("PLCAPP.UCD")));
}

} // namespace
