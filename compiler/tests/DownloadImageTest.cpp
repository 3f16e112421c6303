// The download image of a small IL project: "PLCAPP.UCD" encrypted in
// "Release", plain in "ReleaseUncryption", accepted by the PLC's flash check,
// the program-unit table, the global variables, the data and system blocks
// and the LCD image, with their capacity checks and the summary lines.

#include "JobTestBase.h"
#include "UnitsEnv.h"

#include "compiler/Compiler.h"
#include "compiler/DBParser.h"
#include "compiler/LCDCompile.h"
#include "compiler/UCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/ILData.h"
#include "model/LCDData.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "sim/FlashBlock.h"

#include <gtest/gtest.h>

#include <map>
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

// An LCD compiler that notes what reached it and writes a small image.
struct structLcdRecord {
    // Set when the job asks for an LCD compiler, which tells a job that asked for none from one
    // whose compiler got no screens.
    bool created = false;
    std::vector<int> screens; // screen numbers in the order they reached the compiler
    int errors = 0;           // what Compile answers
    unsigned size = 321;      // the image length it writes
};

// Takes the place of the real LCD compiler. It writes its notes through a reference, so the record
// must outlive the job; in these tests it is a local of the test body.
class CRecordingLCDCompile : public CLCDCompile {
public:
    explicit CRecordingLCDCompile(structLcdRecord& record) : m_record(record) {}
    int Compile(const std::string& path, unsigned& size) override
    {
        for (const auto& screen : m_vecScreens)
            m_record.screens.push_back(screen->m_byScreenID);
        // The same number goes to the caller and into the length of the file, so the figure in the
        // summary line can be compared with the file.
        size = m_record.size;
        EXPECT_TRUE(platform::g_fWriteFileAtomic(path, std::string(m_record.size, 'L')));
        // The image is written even when errors are returned. The test of LCD errors relies on
        // that: it shows that the build takes the file away again.
        return m_record.errors;
    }

private:
    structLcdRecord& m_record;
};

// A job whose capacities a test can set, with a recording LCD compiler
// when a record is given.
class CImageJob : public CCompiler {
public:
    using CCompiler::CCompiler;
    // Must be called after the constructor and before the run. The job then checks its output
    // against this value in place of the model's.
    void SetCapacity(int which, unsigned value) { m_VkrCapability[which] = value; }
    void SetProgramCapacity(unsigned steps) { SetCapacity(k_nUcdCapability, steps); }
    void SetDataBlockCapacity(unsigned bytes) { SetCapacity(k_nDbkCapability, bytes); }
    void SetLcdRecord(structLcdRecord* record) { m_pLcd = record; }
    void SetLatticeFolder(const std::string& folder) { m_strLatticeFolder = folder; }
    // Runs the option given to the constructor, as CompileData needs for the data block alone,
    // where BuildDownloadImage makes the whole image.
    bool RunJob() { return RunOption(); }
    const CLexer& Lexer() const { return *m_pLexer; }

protected:
    // The job calls this when it needs an LCD compiler. With a record set it gets the recording
    // one, otherwise the real one, pointed at the test's lattice folder if there is one.
    std::unique_ptr<CLCDCompile> CreateLCDCompile() override
    {
        if (!m_pLcd) {
            std::unique_ptr<CLCDCompile> compiler = CCompiler::CreateLCDCompile();
            // The base may return no compiler, so the pointer is tested before the folder is set.
            if (compiler && !m_strLatticeFolder.empty())
                compiler->SetLibraryFolder(m_strLatticeFolder);
            return compiler;
        }
        m_pLcd->created = true;
        return std::make_unique<CRecordingLCDCompile>(*m_pLcd);
    }

private:
    structLcdRecord* m_pLcd = nullptr;
    std::string m_strLatticeFolder;
};

// A file remover that removes nothing and reports failure for every file, as if another program
// held it open.
bool g_refuseRemoval(const std::string&)
{
    return false;
}

// A test writes unit files with the helpers, runs a job on them, then reads the files in Release
// and ReleaseUncryption and the lines of the compile page. Each build replaces what the last one
// left in the folders, so bytes to be compared later must be read before the next build. The page
// is only cleared where a test does it, usually between two builds.
class DownloadImageTest : public CJobTestBase {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        env.dc.SetProjectPath(dir.File("Demo.tvp"));
        // Message boxes of the job go to this prompter, which keeps their texts for the tests and
        // needs no user.
        platform::g_fSetPrompter(&prompter);
    }
    void TearDown() override
    {
        // Both hooks are global. The remover is reset here as well because a failed ASSERT can
        // leave a test before its own reset, and the prompter because it is a member that ends
        // with the fixture.
        g_fSetFileRemover(nullptr);
        platform::g_fSetPrompter(nullptr);
        CJobTestBase::TearDown();
    }
    // The subroutine's caption and number must stay as they are: the main text calls it by the
    // name SUB, and the unit table is checked for number 1.
    FilePropList TwoUnits(const std::string& mainText = "LD X0\nCALL SUB\nOUT Y0")
    {
        return {ILFile(mainText, k_nProgMain, 0, "MAIN"), ILFile("LD X1\nOUT Y1", k_nProgSubroutine, 1, "SUB")};
    }
    // Builds the image with the given program capacity (0: the model's own).
    bool Build(const FilePropList& files, unsigned capacity = 0)
    {
        // A capacity of 0 is passed on as it is; BuildWith skips it and so leaves the model's own.
        return BuildWith(files, {{k_nUcdCapability, capacity}});
    }
    // Builds the image with capacities set (a value of 0 keeps the model's own).
    bool BuildWith(const FilePropList& files, std::initializer_list<std::pair<int, unsigned>> capacities,
                   structLcdRecord* lcd = nullptr)
    {
        CImageJob job(&files, 0, CMP_BUILD, &env.dc);
        for (const auto& [which, value] : capacities)
            if (value)
                job.SetCapacity(which, value);
        // A null record leaves the job with the compiler it would make by itself.
        job.SetLcdRecord(lcd);
        return job.BuildDownloadImage();
    }
    // Takes the records as raw bytes by name. The file name is fixed, so a second call replaces
    // the file that an earlier property record points to.
    structFileProp SysBlock(const std::map<std::string, std::string>& records)
    {
        CSysBlockData block;
        for (const auto& [name, bytes] : records)
            block.SetRecord(name, bytes);
        const std::string path = dir.File("SysCfgInfo.SSC");
        EXPECT_TRUE(block.SaveFile(path));
        structFileProp file;
        file.FileType = k_nFileSysBlock;
        file.ProgType = k_nProgNone;
        file.FileName = path;
        file.Caption = "系统块";
        return file;
    }
    structFileProp Screen(int number)
    {
        CLCDGraphData screen;
        // The number goes into the screen's data as well as into its file name and caption. The
        // field is eight bits wide, so numbers must stay within 0 to 255.
        screen.m_byScreenID = static_cast<uint8_t>(number);
        const std::string path = dir.File("Screen" + std::to_string(number) + ".lcd");
        EXPECT_TRUE(screen.SaveFile(path));
        structFileProp file;
        file.FileType = k_nFileLcdScreen;
        file.ProgType = k_nProgNone;
        file.FileName = path;
        file.Caption = "画面" + std::to_string(number);
        return file;
    }
    structFileProp LcdConfig()
    {
        CLCDCfgData config;
        const std::string path = dir.File("LCDConfig.lcc");
        EXPECT_TRUE(config.SaveFile(path));
        structFileProp file;
        file.FileType = k_nFileLcdConfig;
        file.ProgType = k_nProgNone;
        file.FileName = path;
        file.Caption = "LCD";
        return file;
    }
    // Global variables enough for an image of some kilobytes.
    void ManyVariables(int count)
    {
        // The variables go into the data centre, not into a file, so every later build of the same
        // test carries them too.
        for (int i = 0; i < count; ++i)
            env.dc.GetGVTList()->Add(CGVTItem{"变量" + std::to_string(i), "D" + std::to_string(i), "注释", 0, 0});
    }
    std::vector<std::string> Files(const std::string& folder)
    {
        return platform::g_fFindFiles(dir.File(folder), "*");
    }
    // The path is the same for every call. A new text overwrites the old block on disk, also for a
    // list built earlier.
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
        // The list holds the data block and no program unit, so the job reports on the block
        // alone.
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
        // The head is checked before its length is used. The 2 is the width of the length field in
        // bytes.
        EXPECT_TRUE(reader.ReadVKRFileHead(plain, PLCFILE_DATABLOCK, 2));
        CUCodeStream stream(&env.dc);
        // Only as many bytes as the head announces are taken, which leaves the tail out of the
        // values.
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
        // A message with a code becomes code, blank and argument. A code without an argument
        // therefore ends in a blank, and the tests look for "E0113 " in just that form.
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
        // This is the simulator's own flash check, so a file that passes here is one the simulated
        // PLC accepts as a block.
        return sim::g_fBlockIntact(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    static unsigned Steps(const std::string& plain)
    {
        // Two bytes make one step once head and tail are taken off. That holds for layout 1; in
        // layout 2 the zero word before the records would be counted as well.
        return static_cast<unsigned>((plain.size() - CPLCFile::k_nHeadSize - CPLCFile::k_nTailSize) / 2);
    }

    platform::CScriptedPrompter prompter;
};

TEST_F(DownloadImageTest, TwoUnitProjectGivesEncryptedAndPlainProgramImage)
{
    // Whatever an earlier build left in "Release" goes.
    ASSERT_TRUE(platform::g_fMakeDirectories(dir.File("Release")));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(Release("OLD.BIN"), "stale"));
    ASSERT_TRUE(Build(TwoUnits())) << ::testing::PrintToString(Page());

    const std::vector<std::string> image{"PLCAPP.GVT", "PLCAPP.POU", "PLCAPP.UCD"};
    // The exact list also proves that OLD.BIN is gone.
    EXPECT_EQ(Files("Release"), image);
    EXPECT_EQ(Files("ReleaseUncryption"), image);
    EXPECT_TRUE(platform::g_fPathIsDirectory(dir.File("Temp")));
    // Only the program is encrypted; the tables are the same in both folders.
    for (const char* name : {"PLCAPP.GVT", "PLCAPP.POU"})
        EXPECT_EQ(Read(Release(name)), Read(Plain(name))) << name;

    // The program-unit table reads back with both units.
    CPOUTable units;
    std::string error;
    ASSERT_TRUE(units.LoadVKRPOU(Read(Release("PLCAPP.POU")), 0, &error)) << error;
    ASSERT_EQ(units.Items().size(), 2u);
    EXPECT_EQ(units.Items()[0].strName, "MAIN");
    EXPECT_EQ(units.Items()[0].nProgKind, 0);
    EXPECT_EQ(units.Items()[1].strName, "SUB");
    EXPECT_EQ(units.Items()[1].nProgKind, 1);
    EXPECT_EQ(units.Items()[1].nPOUID, 1);

    const std::string plain = Read(Plain("PLCAPP.UCD"));
    ASSERT_TRUE(Intact(plain));
    const auto* p = reinterpret_cast<const uint8_t*>(plain.data());
    // Byte 2 of the head holds the kind of file and byte 4 the layout, both with the high byte
    // first whatever the order of the records. Byte 6 is the width of the length field.
    EXPECT_EQ(sim::g_fReadBE16(p + 2), PLCFILE_PROGRAM);
    EXPECT_EQ(sim::g_fReadBE16(p + 4), 1); // layout 1: no leading zero word
    EXPECT_EQ(p[6], 2);

    const std::string sealed = Read(Release("PLCAPP.UCD"));
    EXPECT_TRUE(CUCodeCrypt::IsEncrypted(sealed));
    std::string opened;
    ASSERT_TRUE(CUCodeCrypt::DecryptBytes(sealed, g_fGetImageCipherKey(), opened));
    // Decrypting gives back the plain file byte for byte, head and tail included, so the two
    // folders hold one and the same program.
    EXPECT_EQ(opened, plain);

    unsigned caps[k_nVkrCapabilityCount] = {};
    env.hw->GetVkrCapability(caps);
    // Pins the limit that the summary line below must show for this model.
    ASSERT_EQ(caps[k_nUcdCapability], 16384u);
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 3u);
    // The summary is the last three lines, in the order data block, system block, program. Only
    // these are compared, as other lines may stand before them.
    EXPECT_EQ(std::vector<std::string>(page.end() - 3, page.end()),
              (std::vector<std::string>{"数据块  统计 - (0)错误", "系统块  统计 - (0)错误",
                                        "程序块  统计 - (0)错误,(" + std::to_string(Steps(plain)) +
                                            ")步占用/(16384)总容量"}));
}

TEST_F(DownloadImageTest, ProgramOfExactlyTheCapacityPassesAndOneStepMoreIsRefused)
{
    ASSERT_TRUE(Build(TwoUnits()));
    // The size is taken from a build with the model's limit, so the test holds whatever the number
    // of steps the two units give.
    const unsigned steps = Steps(Read(Plain("PLCAPP.UCD")));
    ASSERT_GT(steps, 1u);
    struct Case {
        unsigned capacity;
        bool ok;
    };
    // The limit itself still fits. The good case runs first, so the second one must also remove
    // the files that the first one left.
    for (const Case& c : {Case{steps, true}, Case{steps - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        EXPECT_EQ(Build(TwoUnits(), c.capacity), c.ok);
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.UCD")), c.ok);
        // No plain copy of a program the PLC cannot hold either.
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.UCD")), c.ok);
        const std::vector<std::string> page = Page();
        const std::string errors = c.ok ? "0" : "1";
        // The steps used are reported even when they do not fit, so the user sees by how much the
        // program is too long.
        EXPECT_EQ(g_fLastOf(page), "程序块  统计 - (" + errors + ")错误,(" + std::to_string(steps) + ")步占用/(" +
                                   std::to_string(c.capacity) + ")总容量");
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0113 "), c.ok ? 0 : 1);
    }
}

TEST_F(DownloadImageTest, EncryptingModelGetsLayoutTwoWithAZeroWordBeforeTheRecords)
{
    ASSERT_TRUE(Build(TwoUnits()));
    const std::string layoutOne = Read(Plain("PLCAPP.UCD"));
    // The setting stays in the data centre, so it holds for every build after this line.
    env.dc.m_nPrgEncrypt = 1;
    CErrorCenter::ClearAllMessage();
    ASSERT_TRUE(Build(TwoUnits()));
    const std::string layoutTwo = Read(Plain("PLCAPP.UCD"));
    ASSERT_TRUE(Intact(layoutTwo));
    const auto* p = reinterpret_cast<const uint8_t*>(layoutTwo.data());
    EXPECT_EQ(sim::g_fReadBE16(p + 4), 2);
    ASSERT_EQ(layoutTwo.size(), layoutOne.size() + 2);
    EXPECT_EQ(layoutTwo.substr(CPLCFile::k_nHeadSize, 2), std::string("\0\0", 2));
    // The 6 leaves out the zero word and the last four bytes, the 4 only the last four. What is
    // compared is the records, not the end of the file, which need not be equal.
    EXPECT_EQ(layoutTwo.substr(CPLCFile::k_nHeadSize + 2, layoutTwo.size() - CPLCFile::k_nHeadSize - 6),
              layoutOne.substr(CPLCFile::k_nHeadSize, layoutOne.size() - CPLCFile::k_nHeadSize - 4));
    // The zero word is not a step.
    EXPECT_NE(g_fLastOf(Page()).find(",(" + std::to_string(Steps(layoutOne)) + ")步占用"), std::string::npos);
}

TEST_F(DownloadImageTest, CapacityBeyondSixteenBitsGivesTheWideLengthField)
{
    for (unsigned capacity : {65535u, 65536u}) {
        SCOPED_TRACE(capacity);
        ASSERT_TRUE(Build(TwoUnits(), capacity));
        const std::string plain = Read(Plain("PLCAPP.UCD"));
        // The width follows from the model's capacity and not from the program: the same small
        // program gets a field of two bytes at 65535 and of four at 65536.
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
    // The build stops when Release cannot be emptied, before it writes anything. That leaves one
    // message box naming the file, the line for a cancelled job at the end of the page, and the
    // held file alone in Release.
    EXPECT_FALSE(Build(TwoUnits()));
    g_fSetFileRemover(nullptr);

    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "删除临时文件失败：\n" + Release("HELD.BIN"));
    EXPECT_EQ(g_fLastOf(Page()), "操作取消");
    EXPECT_EQ(platform::g_fFindFiles(dir.File("Release"), "*"), std::vector<std::string>{"HELD.BIN"});
    EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.UCD")));
}

TEST_F(DownloadImageTest, UnitErrorsLeaveNoProgramImageInEitherFolder)
{
    ASSERT_TRUE(Build(TwoUnits()));
    CErrorCenter::ClearAllMessage();
    // LDX is not an instruction, so one error is counted. The rest of the unit is good.
    EXPECT_FALSE(Build(TwoUnits("LD X0\nLDX Y0\nCALL SUB\nOUT Y0")));
    // The plain copies of the earlier, good build are no longer the project's image.
    EXPECT_EQ(Files("Release"), std::vector<std::string>{});
    EXPECT_EQ(Files("ReleaseUncryption"), std::vector<std::string>{});
    const std::vector<std::string> page = Page();
    EXPECT_EQ(page.front(), "E0001 LDX");
    // With errors in the units the program line shows the count only, without steps or capacity,
    // because there is no image to measure.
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
    // The second value goes to the next register, D1, and -6 comes back signed from its sixteen
    // bits.
    EXPECT_EQ(Decode(plain), "D0\t\t5\nD1\t\t-6\nD100\t\t7\n");
    const std::string sealed = Read(Release("PLCAPP.DB"));
    std::string opened;
    ASSERT_TRUE(CUCodeCrypt::DecryptBytes(sealed, g_fGetImageCipherKey(), opened));
    EXPECT_EQ(opened, plain);
    EXPECT_EQ(g_fLastOf(Page()), "PLCAPP.DB  统计 - (0)错误");
}

TEST_F(DownloadImageTest, DataBlockOfExactlyTheCapacityPassesAndOneByteMoreIsRefused)
{
    // Enough values for a block of some kilobytes, so the message shows a real limit.
    std::string text = "D0";
    for (int i = 0; i < 1500; ++i)
        text += " " + std::to_string(i);
    ASSERT_TRUE(CompileData(text)) << ::testing::PrintToString(Page());
    // The limit is held against the whole file, head and tail included, as the case of exactly
    // this size shows.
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
        // The message gives the limit in whole kilobytes, rounded down: a capacity of 2500 bytes
        // would show as 2. The block is larger than 2048 bytes, so the figure is at least 2.
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0117 " + std::to_string((size - 1) / 1024)), c.ok ? 0 : 1);
        EXPECT_EQ(g_fLastOf(page), std::string("PLCAPP.DB  统计 - (") + (c.ok ? "0" : "1") + ")错误");
    }
}

TEST_F(DownloadImageTest, WrongDataBlockRemovesTheEarlierBlockFromBothFolders)
{
    ASSERT_TRUE(CompileData("D0 1\n"));
    CErrorCenter::ClearAllMessage();
    // D0 is given twice, which makes the block wrong. The block compiled before must not remain as
    // if it belonged to the new text.
    EXPECT_FALSE(CompileData("D0 1\nD0 2\n"));
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.DB")));
    EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.DB")));
    EXPECT_EQ(g_fLastOf(Page()), "PLCAPP.DB  统计 - (1)错误");
}

TEST_F(DownloadImageTest, DataBlockThatCannotBeStoredIsAnError)
{
    // A file where the plain folder should be: nothing can be stored there.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("ReleaseUncryption"), "not a folder"));
    EXPECT_FALSE(CompileData("D0 1\n"));
    // Release could be written, yet the block is not there either: it is kept in both folders or
    // in neither.
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.DB")));
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(page.end()[-2], "打开文件失败: " + Release("PLCAPP.DB"));
    EXPECT_EQ(g_fLastOf(page), "PLCAPP.DB  统计 - (1)错误");
}

TEST_F(DownloadImageTest, ImageBuildCompilesTheDataBlockToo)
{
    FilePropList files = TwoUnits();
    files.push_back(DataBlock("D10 3\n"));
    ASSERT_TRUE(Build(files)) << ::testing::PrintToString(Page());
    // The shipped models keep no data-block source: no "DatBlock.DB".
    EXPECT_EQ(Files("Release"), (std::vector<std::string>{"PLCAPP.DB", "PLCAPP.GVT", "PLCAPP.POU", "PLCAPP.UCD"}));
    EXPECT_EQ(Decode(Read(Plain("PLCAPP.DB"))), "D10\t\t3\n");

    CErrorCenter::ClearAllMessage();
    // Writes the wrong text over the same file and puts its record in place of the old one.
    files.back() = DataBlock("D10 3\nD10 4\n");
    EXPECT_FALSE(Build(files));
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 3u);
    // The data block's line is the third from the end. Its error fails the build as a whole but
    // does not take the program image away.
    EXPECT_EQ(page.end()[-3], "数据块  统计 - (1)错误");
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.DB")));
    // The program itself was fine.
    EXPECT_TRUE(g_fFileExists(Release("PLCAPP.UCD")));
}

// With the data centre given the model's feature record, as the IDE gives it
// at new and open project, PLC-type change and upload, the image carries the
// shipped model's byte order and layouts: what the PLC reads. An uploaded
// block read through the same centre gives the values back; read in the
// other byte order it does not.
TEST_F(DownloadImageTest, TheModelsFeatureRecordGivesTheImageThePLCsByteOrderAndLayouts)
{
    structModCharacter features{};
    ASSERT_EQ(env.hw->GetModCharacter(&features), 1);
    env.dc.SetModCharacter(features);
    // Order 1 means the most significant byte first. The checks below rest on it, so a record that
    // lacks it ends the test here.
    ASSERT_EQ(env.dc.m_nByteOrder, 1);
    FilePropList files = TwoUnits("LD X0\nOUT Y0");
    files.push_back(DataBlock("D10 3 70000\n"));
    ASSERT_TRUE(Build(files)) << ::testing::PrintToString(Page());

    // The program: layout 2 (a zero word before the records), records most significant byte first.
    const std::string program = Read(Plain("PLCAPP.UCD"));
    ASSERT_TRUE(Intact(program));
    EXPECT_EQ(sim::g_fReadBE16(reinterpret_cast<const uint8_t*>(program.data()) + 4), 2);
    EXPECT_EQ(Hex(program.substr(CPLCFile::k_nHeadSize, 8)), "00 00 11 00 72 00 F0 2B"); // LD X0, OUT Y0, FEND

    // The data block: the bitmap layout, its words most significant byte first.
    const std::string block = Read(Plain("PLCAPP.DB"));
    ASSERT_TRUE(Intact(block));
    EXPECT_EQ(sim::g_fReadBE16(reinterpret_cast<const uint8_t*>(block.data()) + 4), 2);
    // D10, D11 and D12 are the bits 10, 11 and 12, which make 0x0400 + 0x0800 + 0x1000 = 0x1C00.
    // The value 70000 takes both D11 and D12.
    EXPECT_EQ(Hex(block.substr(CPLCFile::k_nHeadSize, 2)), "1C 00"); // D10, D11, D12 in the first bitmap word
    EXPECT_EQ(Decode(block), "D10\t\t3\nD11\t\t1\nD12\t\t4464\n");

    CPLCFile reader;
    ASSERT_TRUE(reader.ReadVKRFileHead(block, PLCFILE_DATABLOCK, 2));
    // The opposite byte order to the one the image was written in.
    CUCodeStream other(false);
    other.SetData(block.substr(CPLCFile::k_nHeadSize, reader.GetDataLen()));
    CDBParser parser(0, nullptr, 7999, 0);
    std::string text;
    // The result is not checked on purpose: a refusal is as good as wrong values here, as long as
    // the right text does not come out.
    parser.DecodeText(other, reader.m_wFormat, 8000, 0, text);
    EXPECT_NE(text, "D10\t\t3\nD11\t\t1\nD12\t\t4464\n");
}

TEST_F(DownloadImageTest, GlobalVariablesBeyondTheCapacityStayOutOfTheImageWithAWarning)
{
    // 130 variables bring the table above 2048 bytes, so the limit in the warning is a real number
    // of kilobytes.
    ManyVariables(130);
    ASSERT_TRUE(Build(TwoUnits()));
    const unsigned size = static_cast<unsigned>(Read(Release("PLCAPP.GVT")).size());
    ASSERT_GT(size, 2048u);
    struct Case {
        unsigned capacity;
        bool inImage;
    };
    for (const Case& c : {Case{size, true}, Case{size - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        // A table the PLC cannot hold is no error of the build.
        EXPECT_TRUE(BuildWith(TwoUnits(), {{k_nGvtCapability, c.capacity}}));
        // Neither the new table nor the one of the build before stays in either folder.
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.GVT")), c.inImage);
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.GVT")), c.inImage);
        EXPECT_TRUE(g_fFileExists(Release("PLCAPP.POU")));
        const std::vector<std::string> page = Page();
        EXPECT_EQ(std::count(page.begin(), page.end(), "W2010 " + std::to_string((size - 1) / 1024)),
                  c.inImage ? 0 : 1);
        // rfind with position 0 finds the text only at the start of the line, so this checks the
        // beginning and leaves the figures for steps open.
        EXPECT_EQ(g_fLastOf(page).rfind("程序块  统计 - (0)错误", 0), 0u) << g_fLastOf(page);
    }
}

TEST_F(DownloadImageTest, GlobalVariablesReadBackWithTheInverterTable)
{
    env.dc.GetGVTList()->Add(CGVTItem{"启动", "X0", "按钮", 0, 0});
    env.dc.GetLinkedData()->Devices().push_back(structLinkedDevice{"变频器1", "VFD-A", 1, 3});
    ASSERT_TRUE(Build(TwoUnits()));
    CGVTTable table;
    CLinkedData linked;
    std::string error;
    // The one file holds the variables and the inverters; loading fills the table and the linked
    // data in one call.
    ASSERT_TRUE(table.LoadVKRBytes(Read(Plain("PLCAPP.GVT")), &linked, &error)) << error;
    ASSERT_EQ(table.GetList().GetCount(), 1);
    EXPECT_EQ(table.GetList().Items()[0].strName, "启动");
    EXPECT_EQ(table.GetList().Items()[0].strAddress, "X0");
    ASSERT_EQ(linked.Devices().size(), 1u);
    EXPECT_EQ(linked.Devices()[0].strName, "变频器1");
    EXPECT_EQ(linked.Devices()[0].nStation, 3);
}

TEST_F(DownloadImageTest, ProgramUnitTableBeyondTheCapacityFailsTheBuild)
{
    ASSERT_TRUE(Build(TwoUnits()));
    const unsigned size = static_cast<unsigned>(Read(Release("PLCAPP.POU")).size());
    struct Case {
        unsigned capacity;
        bool ok;
    };
    for (const Case& c : {Case{size, true}, Case{size - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        // Unlike the variables, a table of units that does not fit is an error: the build fails
        // and the error counts in the program's line.
        EXPECT_EQ(BuildWith(TwoUnits(), {{k_nPouCapability, c.capacity}}), c.ok);
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.POU")), c.ok);
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.POU")), c.ok);
        const std::vector<std::string> page = Page();
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0115 " + std::to_string((size - 1) / 1024)), c.ok ? 0 : 1);
        EXPECT_EQ(g_fLastOf(page).rfind(std::string("程序块  统计 - (") + (c.ok ? "0" : "1") + ")错误,", 0), 0u)
            << page.back();
    }
}

TEST_F(DownloadImageTest, EncryptedUnitLeavesOnlyItsVerifierInTheProgramUnitTable)
{
    // This setting is what brings the layout with locks. The password itself belongs to the unit
    // and is put into its file below.
    env.dc.m_nPrgEncrypt = 1;
    FilePropList files = TwoUnits();
    const std::string password = "Geheim-42";
    {
        CILData sub;
        // The unit file already exists, so it is opened, given its password and saved in place.
        // The build then finds the lock in the file.
        ASSERT_TRUE(sub.OpenFile(g_fLastOf(files).FileName));
        sub.SetPassword(password);
        ASSERT_TRUE(sub.SaveFile(g_fLastOf(files).FileName));
    }
    ASSERT_TRUE(Build(files)) << ::testing::PrintToString(Page());
    const std::string image = Read(Plain("PLCAPP.POU"));
    const auto* p = reinterpret_cast<const uint8_t*>(image.data());
    EXPECT_EQ(sim::g_fReadBE16(p + 4), 2); // the layout with the unit locks

    CPOUTable units;
    std::string error;
    ASSERT_TRUE(units.LoadVKRPOU(image, 0, &error)) << error;
    ASSERT_EQ(units.Items().size(), 2u);
    // MAIN has no password and so gets no lock, though the layout has room for one.
    EXPECT_FALSE(units.Items()[0].lock.has_value());
    ASSERT_TRUE(units.Items()[1].lock.has_value());
    // The lock proves the password, and the same lock guards the program file.
    EXPECT_TRUE(CCrypter::LockMatches(*units.Items()[1].lock, password));
    EXPECT_FALSE(CCrypter::LockMatches(*units.Items()[1].lock, "other"));
    structProgramLock fileLock;
    ASSERT_TRUE(CCrypter::GetLock(g_fLastOf(files).FileName, fileLock));
    // Equal verifiers show that the table carries the lock of the file and not a new one made for
    // the image.
    EXPECT_EQ(fileLock.verifier, units.Items()[1].lock->verifier);
    // Nothing in the image gives the password back.
    EXPECT_EQ(image.find(password), std::string::npos);
    EXPECT_EQ(image.find("R2VoZWltLTQy"), std::string::npos); // its Base64 form
}

TEST_F(DownloadImageTest, SystemBlockGoesIntoBothFoldersInItsImageForm)
{
    FilePropList files = TwoUnits();
    // Records as the PLC reads them: a type word, then its words.
    files.push_back(SysBlock({{"Retention", std::string("\x00\x03\x00\x10", 4)},
                              {"Filter", std::string("\x00\x05\x00\x0A", 4)}}));
    ASSERT_TRUE(Build(files)) << ::testing::PrintToString(Page());
    EXPECT_EQ(Files("Release"), (std::vector<std::string>{"PLCAPP.GVT", "PLCAPP.POU", "PLCAPP.SSC", "PLCAPP.UCD"}));
    const std::string image = Read(Release("PLCAPP.SSC"));
    EXPECT_EQ(Read(Plain("PLCAPP.SSC")), image);
    ASSERT_TRUE(Intact(image));
    EXPECT_EQ(sim::g_fReadBE16(reinterpret_cast<const uint8_t*>(image.data()) + 2), PLCFILE_SYSBLOCK);
    // The records in name order, nothing else.
    EXPECT_EQ(image.substr(CPLCFile::k_nHeadSize, 8), std::string("\x00\x05\x00\x0A\x00\x03\x00\x10", 8));
    // The length rules out anything beyond the two records of four bytes each.
    EXPECT_EQ(image.size(), CPLCFile::k_nHeadSize + 8 + CPLCFile::k_nTailSize);
    const std::vector<std::string> page = Page();
    // The system block's line is the last but one, before the program's.
    EXPECT_EQ(page.end()[-2], "系统块  统计 - (0)错误");
}

TEST_F(DownloadImageTest, SystemBlockOfExactlyTheCapacityPassesAndOneByteMoreIsRefused)
{
    std::string record("\x00\x0C\x01\xF4", 4);
    // The record has an even length of 1004 bytes, as a record is made of words and an odd one is
    // refused in the next test.
    record += std::string(1000, '\x01');
    FilePropList files = TwoUnits();
    files.push_back(SysBlock({{"Big", record}}));
    ASSERT_TRUE(Build(files));
    const unsigned size = static_cast<unsigned>(Read(Release("PLCAPP.SSC")).size());
    struct Case {
        unsigned capacity;
        bool ok;
    };
    // The over-sized case runs last: its earlier plain copy must go too.
    for (const Case& c : {Case{size, true}, Case{size - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        EXPECT_EQ(BuildWith(files, {{k_nSbkCapability, c.capacity}}), c.ok);
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.SSC")), c.ok);
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.SSC")), c.ok);
        const std::vector<std::string> page = Page();
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0118 " + std::to_string((size - 1) / 1024)), c.ok ? 0 : 1);
        EXPECT_EQ(page.end()[-2], std::string("系统块  统计 - (") + (c.ok ? "0" : "1") + ")错误");
    }
}

TEST_F(DownloadImageTest, SystemBlockThatCannotBeUsedFailsTheBuild)
{
    struct Case {
        const char* what;
        std::string fileBytes; // empty: the file is missing
        std::string record;    // used when the file is written by the model
    };
    const Case cases[] = {
        {"missing file", "", ""},
        {"damaged file", "TVKDSYSB garbage", ""},
        {"odd record", "", std::string("\x00\x03\x00", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePropList files = TwoUnits();
        files.push_back(SysBlock({{"Retention", std::string("\x00\x03\x00\x10", 4)}}));
        // Every case starts with a good build, so that there is an earlier image in both folders
        // which the failing build has to remove.
        ASSERT_TRUE(Build(files));
        ASSERT_TRUE(g_fFileExists(Plain("PLCAPP.SSC")));
        // A record means the model writes a readable file with bad contents. With neither record
        // nor bytes the file is deleted, otherwise it is overwritten with the bytes.
        if (!c.record.empty())
            files.back() = SysBlock({{"Retention", c.record}});
        else if (c.fileBytes.empty())
            ASSERT_TRUE(g_fSafeDelFile(g_fLastOf(files).FileName));
        else
            ASSERT_TRUE(platform::g_fWriteFileAtomic(g_fLastOf(files).FileName, c.fileBytes));
        CErrorCenter::ClearAllMessage();
        // No system block, not the earlier one and not an empty default, is the image's.
        EXPECT_FALSE(Build(files));
        EXPECT_FALSE(g_fFileExists(Release("PLCAPP.SSC")));
        EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.SSC")));
        const std::vector<std::string> page = Page();
        // E0039 is expected only for a file that is missing or damaged. The file with the odd
        // record is written by the model itself, so there only the error count and the removed
        // image are checked.
        if (c.record.empty()) {
            EXPECT_EQ(page.front(), "E0039 系统块");
        }
        EXPECT_EQ(page.end()[-2], "系统块  统计 - (1)错误");
    }
}

TEST_F(DownloadImageTest, DataBlockSourceGoesIntoReleaseWhenTheModelKeepsIt)
{
    const std::string text = "D0 1 2 3 // 初值\n";
    FilePropList files = TwoUnits();
    files.push_back(DataBlock(text));
    // A capacity above 0 for the source is what makes the build store it; the shipped model has
    // none, so the test sets one.
    ASSERT_TRUE(BuildWith(files, {{k_nDbsCapability, 4096}})) << ::testing::PrintToString(Page());
    const std::string source = Read(Release("DatBlock.DB"));
    ASSERT_TRUE(Intact(source));
    EXPECT_EQ(sim::g_fReadBE16(reinterpret_cast<const uint8_t*>(source.data()) + 2), PLCFILE_DBSOURCE);
    // The text is stored as GBK with its comment and line end, so the expected bytes are converted
    // from UTF-8 first.
    EXPECT_EQ(source.substr(CPLCFile::k_nHeadSize, source.size() - CPLCFile::k_nHeadSize - CPLCFile::k_nTailSize),
              *platform::g_fUtf8ToGbk(text));
    // The source has no plain copy.
    EXPECT_FALSE(g_fFileExists(Plain("DatBlock.DB")));

    const unsigned size = static_cast<unsigned>(source.size());
    struct Case {
        unsigned capacity;
        bool ok;
    };
    for (const Case& c : {Case{size, true}, Case{size - 1, false}}) {
        SCOPED_TRACE(c.capacity);
        CErrorCenter::ClearAllMessage();
        EXPECT_EQ(BuildWith(files, {{k_nDbsCapability, c.capacity}}), c.ok);
        EXPECT_EQ(g_fFileExists(Release("DatBlock.DB")), c.ok);
        // A source that does not fit also keeps the compiled block out of both folders, though the
        // block itself is small enough.
        EXPECT_EQ(g_fFileExists(Release("PLCAPP.DB")), c.ok);
        EXPECT_EQ(g_fFileExists(Plain("PLCAPP.DB")), c.ok);
        const std::vector<std::string> page = Page();
        EXPECT_EQ(std::count(page.begin(), page.end(), "E0116 " + std::to_string((size - 1) / 1024)), c.ok ? 0 : 1);
        EXPECT_EQ(page.end()[-3], std::string("数据块  统计 - (") + (c.ok ? "0" : "1") + ")错误");
    }
}

// Adds a second environment, loaded with the display model, on the same project folder, so the
// inherited readers of files and page work for its builds too. Builds must go through
// BuildDisplay: Build and BuildWith still use the shipped model.
class DisplayModelImageTest : public DownloadImageTest {
protected:
    void SetUp() override
    {
        DownloadImageTest::SetUp();
        // The display model's own readers in place of the shipped model's.
        display = std::make_unique<CModelEnv>();
        ASSERT_TRUE(display->Load(DisplayModel()));
        display->dc.SetProjectPath(dir.File("Demo.tvp"));
    }
    bool BuildDisplay(const FilePropList& files, structLcdRecord* lcd, const std::string& latticeFolder = {})
    {
        CImageJob job(&files, 0, CMP_BUILD, &display->dc);
        job.SetLcdRecord(lcd);
        job.SetLatticeFolder(latticeFolder);
        return job.BuildDownloadImage();
    }
    FilePropList WithScreens()
    {
        FilePropList files = TwoUnits();
        // The screens are put in as 3, then 1, so that the order in the image cannot come from the
        // order of the files. Screen 1 is the last entry, which one test relies on to damage it.
        files.push_back(LcdConfig());
        files.push_back(Screen(3));
        files.push_back(Screen(1));
        return files;
    }
    std::unique_ptr<CModelEnv> display;
};

TEST_F(DisplayModelImageTest, ScreensReachTheLcdCompilerInAscendingNumber)
{
    structLcdRecord lcd;
    FilePropList files = WithScreens();
    files.push_back(Screen(2));
    ASSERT_TRUE(BuildDisplay(files, &lcd)) << ::testing::PrintToString(Page());
    // They were added as 3, 1, 2.
    EXPECT_EQ(lcd.screens, (std::vector<int>{1, 2, 3}));
    // The LCD image is in "Release" only.
    EXPECT_EQ(Read(Release("PLCAPP.LCD")).size(), lcd.size);
    EXPECT_FALSE(g_fFileExists(Plain("PLCAPP.LCD")));
    const std::vector<std::string> page = Page();
    ASSERT_GE(page.size(), 4u);
    // The LCD line comes after the program's. Its 321 is the size the recording compiler reported,
    // and 38912 is this model's limit.
    EXPECT_EQ(g_fLastOf(page), "LCD  统计 - (0)错误,(321)占用/(38912)总容量");
    EXPECT_EQ(page.end()[-2].rfind("程序块  统计 - (0)错误,", 0), 0u);
}

TEST_F(DisplayModelImageTest, LcdErrorsFailTheBuildAndRemoveTheImage)
{
    structLcdRecord lcd;
    lcd.errors = 2;
    EXPECT_FALSE(BuildDisplay(WithScreens(), &lcd));
    // The recording compiler did write a file, so its absence shows that the build removed it.
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.LCD")));
    const std::vector<std::string> page = Page();
    // The errors count in the program block; the LCD line shows none.
    EXPECT_EQ(page.end()[-2].rfind("程序块  统计 - (2)错误,", 0), 0u) << page.end()[-2];
    EXPECT_EQ(g_fLastOf(page).rfind("LCD  统计 - (0)错误", 0), 0u);
}

TEST_F(DisplayModelImageTest, ScreenThatDoesNotOpenFailsTheBuild)
{
    structLcdRecord lcd;
    FilePropList files = WithScreens();
    // Damages screen 1 only; screen 3 and the configuration stay good.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(g_fLastOf(files).FileName, "not a screen"));
    EXPECT_FALSE(BuildDisplay(files, &lcd));
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "打开文件失败" + g_fLastOf(files).FileName);
    // Nothing was compiled without the screen.
    EXPECT_TRUE(lcd.screens.empty());
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.LCD")));
    EXPECT_NE(Page().end()[-2].find("(1)错误"), std::string::npos);
}

TEST_F(DisplayModelImageTest, TheImageCarriesTheScreens)
{
    // Lattices of the characters the screens use.
    std::map<uint16_t, CLCDLatticeLib::Dots> chars, words;
    // One lattice of 16 bytes for each code from 0 to 0x80, all with the same dots, since the test
    // counts the entries and does not look at their shape.
    for (int code = 0; code <= 0x80; ++code)
        chars[static_cast<uint16_t>(code)] = CLCDLatticeLib::Dots(16, 0x11);
    const std::string gbk = *platform::g_fUtf8ToGbk("温度");
    // A Chinese character is two GBK bytes. The key has the first byte in its low half and the
    // second in its high half, and the lattice is twice as long as a narrow one.
    for (size_t i = 0; i < gbk.size(); i += 2)
        words[static_cast<uint16_t>(static_cast<uint8_t>(gbk[i]) | static_cast<uint8_t>(gbk[i + 1]) << 8)] =
            CLCDLatticeLib::Dots(32, 0x22);
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(CLCDLatticeLib::k_szCharFile),
                                             CLCDLatticeLib::MakeLibFile(8, chars)));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(CLCDLatticeLib::k_szWordFile),
                                             CLCDLatticeLib::MakeLibFile(16, words)));
    FilePropList files = WithScreens(); // screens 3 and 1, the configuration starting at 1
    {
        CLCDGraphData screen;
        screen.m_byScreenID = 2;
        auto text = CCtrlBase::Create(LCD_CTRL_TEXT);
        text->m_strText = "温度 T1";
        // Seven is the text's length in GBK: two characters of two bytes, a blank, T and 1.
        text->FitWidthToBytes(7);
        screen.m_arrCtrl.push_back(std::move(text));
        // Screen(2) writes an empty screen and gives the property record. The save after it must
        // come second, as it puts the screen with the text into that same file.
        files.push_back(Screen(2));
        ASSERT_TRUE(screen.SaveFile(files.back().FileName));
    }
    ASSERT_TRUE(BuildDisplay(files, nullptr, dir.Path())) << ::testing::PrintToString(Page());
    std::string image = Read(Release("PLCAPP.LCD"));
    CPLCFile head;
    ASSERT_TRUE(head.ReadVKRFileHead(image, PLCFILE_LCD, 2));
    EXPECT_EQ(static_cast<uint8_t>(image[24]), 3); // three screens
    // The screen numbers stand in ascending order, though the files came as 3, 1, 2, and a zero
    // follows them.
    EXPECT_EQ(image.substr(194, 4), std::string("\x01\x02\x03\x00", 4));
    // The lattice section: two words and the four characters "T", "1", " ".
    const size_t lattices = 24 + (static_cast<uint8_t>(image[184]) << 8 | static_cast<uint8_t>(image[185]));
    EXPECT_EQ(image.substr(lattices, 5), std::string("\x00\x02\x00\x02\x03", 5));
    const std::vector<std::string> page = Page();
    // The size in the summary is that of the whole file.
    EXPECT_EQ(g_fLastOf(page), "LCD  统计 - (0)错误,(" + std::to_string(image.size()) + ")占用/(38912)总容量");
}

TEST_F(DisplayModelImageTest, MissingLatticeLibrariesFailTheBuild)
{
    // No record is given, so the real compiler runs, with a folder that does not exist.
    EXPECT_FALSE(BuildDisplay(WithScreens(), nullptr, dir.File("none")));
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.LCD")));
    const std::vector<std::string> page = Page();
    // The place of the message on the page is left open; it only has to name the missing character
    // library.
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const std::string& line) {
        return line.find(CLCDLatticeLib::k_szCharFile) != std::string::npos;
    })) << ::testing::PrintToString(page);
}

TEST_F(DownloadImageTest, OtherModelsHaveNoLcdImageOrLine)
{
    structLcdRecord lcd;
    FilePropList files = TwoUnits();
    files.push_back(Screen(1));
    ASSERT_TRUE(BuildWith(files, {}, &lcd));
    // The project does have a screen, but a job for this model does not even ask for an LCD
    // compiler, and the program's line stays the last.
    EXPECT_FALSE(lcd.created);
    EXPECT_FALSE(g_fFileExists(Release("PLCAPP.LCD")));
    EXPECT_EQ(g_fLastOf(Page()).rfind("程序块", 0), 0u);
}

} // namespace
