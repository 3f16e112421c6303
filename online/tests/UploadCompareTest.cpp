// The upload into a new project and the program comparison against a
// FakePLC over loopback TCP.
#include "TestTransferHost.h"

#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/PLCFile.h"
#include "online/ProgramCompare.h"
#include "online/UpLoadDlg.h"
#include "online/Upload.h"
#include "platform/tests/LastOf.h"

#include <cstdlib>
#include <set>

namespace {

using namespace onlinetest;
using platform::EnumPromptAnswer;
namespace fs = std::filesystem;

class UploadTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        ::setenv("TARVIK_CONFIG_DIR", TARVIK_BIN_DIR "/Config", 1);
        fs::create_directories(dir.File("Up"));
        host = std::make_unique<CTestTransferHost>(dir.File("Up"));
        host->bProjectOpen = false;
        fs::remove_all(dir.File("Up/Release")); // the host made the sub-folders; the project is new
        for (const char* sub : {"Temp", "UpLoad", "POUS", "DATA"}) fs::remove_all(dir.File("Up/") + sub);
        Bytes info(58, 0);
        info[1] = 108; // QX310KE, firmware 1500: version 1
        info[2] = 0x05;
        info[3] = 0xDC;
        responder.Define(116, {.replies = {info}, .bNoStatus = true});
        // The PLC's image: each file two data frames.
        for (int code : {99, 102, 103, 100, 101, 104})
            responder.Define(static_cast<uint8_t>(code),
                             {.replies = {Bytes(240, static_cast<uint8_t>(code)), Bytes(7, static_cast<uint8_t>(code + 1))}});
        responder.Define(88, {}); // no upload password
        host->m_fnRunUpLoadDlg = [this](CUpLoadDlg& options) {
            if (adjust) adjust(options);
            return options.OnUpload() ? 1 : 2;
        };
    }
    std::vector<int> uploadCodes() const
    {
        std::vector<int> out;
        for (int c : requestCodes())
            if (c != 116 && c != 88) out.push_back(c);
        return out;
    }
    std::unique_ptr<CTestTransferHost> host;
    std::function<void(CUpLoadDlg&)> adjust;
};

TEST_F(UploadTest, TheGlobalVariablesAreAlwaysFetchedAndTheConversionStarts)
{
    adjust = [](CUpLoadDlg& options) {
        options.OnProgramClicked(0);
        options.OnDataBlockClicked(0);
        EXPECT_TRUE(options.m_bUploadEnabled);
    };
    CUpload upload(frame, *host);
    upload.OnUpload();
    EXPECT_EQ(host->newProjects, (std::vector<std::string>{"QX310KE"}));
    EXPECT_EQ(uploadCodes(), (std::vector<int>{103, 100}));
    EXPECT_EQ(fs::file_size(dir.File("Up/UpLoad/PLCAPP.GVT")), 247u);
    EXPECT_EQ(fs::file_size(dir.File("Up/UpLoad/PLCAPP.SSC")), 247u);
    EXPECT_EQ(host->compileJobs, (std::vector<int>{3}));
    EXPECT_EQ(frame.nPending, 5);
    EXPECT_TRUE(host->closes.empty());
}

TEST_F(UploadTest, AfterTheConversionTheProgramMovesToReleaseEncrypted)
{
    host->nDbsCapability = 1;
    CUpload upload(frame, *host);
    upload.OnUpload();
    EXPECT_EQ(uploadCodes(), (std::vector<int>{99, 102, 103, 100, 104, 101}));
    std::string uploaded;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("Up/UpLoad/PLCAPP.UCD"), uploaded));
    EXPECT_EQ(upload.m_bUploadedProgram, 1);

    upload.OnConversionFinished(true);
    EXPECT_FALSE(fs::exists(dir.File("Up/UpLoad/PLCAPP.UCD")));
    std::string stored, plain;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("Up/Release/PLCAPP.UCD"), stored));
    EXPECT_TRUE(CUCodeCrypt::IsEncrypted(stored));
    ASSERT_TRUE(CUCodeCrypt::UCodeDecrypt(dir.File("Up/Release/PLCAPP.UCD"), dir.File("plain")));
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("plain"), plain));
    EXPECT_EQ(plain, uploaded);
    EXPECT_EQ(frame.nPending, 0);
    EXPECT_EQ(upload.m_bUploadedProgram, 0);
}

TEST_F(UploadTest, AFailedFileMakesNoProjectAndLeavesTheOpenOneOpen)
{
    platform::g_fWriteFileAtomic(dir.File("Up/notes.txt"), "the user's own file");
    host->bProjectOpen = true;
    host->strOpenFile = dir.File("Before/Before.tvp");
    responder.Define(100, {.nEndStatus = 52});
    ILexerCreater creater;
    CErrorTextSource texts(creater.CreateErrorLexer());
    CErrorCenter::SetErrorTextSource(&texts);
    CUpload upload(frame, *host);
    upload.OnUpload();
    CErrorCenter::SetErrorTextSource(nullptr);
    // Which file did not come, and why.
    EXPECT_EQ(g_fLastOf(messages()), "上载失败\n上载系统块通讯命令执行错误");
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "上载系统块"}}));
    EXPECT_TRUE(host->newProjects.empty());
    EXPECT_TRUE(host->compileJobs.empty());
    EXPECT_TRUE(host->closes.empty());
    EXPECT_EQ(host->ProjectFilePath(), dir.File("Before/Before.tvp"));
    EXPECT_EQ(frame.nPending, 0);
    EXPECT_FALSE(fs::exists(dir.File("Up/Demo.tvp")));
    EXPECT_FALSE(fs::exists(dir.File("Up/UpLoad")));
    EXPECT_TRUE(fs::exists(dir.File("Up/notes.txt")));
}

TEST_F(UploadTest, ALinkLostMidwayMakesNoProjectAndLeavesNoFilesAside)
{
    host->bProjectOpen = true;
    host->strOpenFile = dir.File("Before/Before.tvp");
    // The PLC goes away after the program block.
    responder.Define(102, {.compute = [this](const Bytes&, uint8_t&) {
                               plc->CloseLink();
                               return std::vector<Bytes>{};
                           }});
    // The upload waits in a folder of its own under the temporary folder; this
    // test gives it one nobody else writes into, as other tests run beside it.
    const std::string tmp = dir.File("tmp");
    fs::create_directories(tmp);
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    CUpload upload(frame, *host);
    upload.OnUpload();
    EXPECT_TRUE(host->newProjects.empty());
    EXPECT_TRUE(host->closes.empty());
    EXPECT_EQ(host->ProjectFilePath(), dir.File("Before/Before.tvp"));
    EXPECT_EQ(frame.nPending, 0);
    if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
    // The files fetched before the loss went with the folder they waited in.
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(UploadTest, CancellingTheOptionsMakesNoProject)
{
    host->m_fnRunUpLoadDlg = [](CUpLoadDlg&) { return 2; };
    CUpload(frame, *host).OnUpload();
    EXPECT_TRUE(host->newProjects.empty());
    EXPECT_TRUE(host->closes.empty());
    EXPECT_EQ(frame.nPending, 0);
    EXPECT_EQ(uploadCodes(), std::vector<int>{});
}

TEST_F(UploadTest, AProjectTheUserKeepsOpenStaysAndTheUploadIsDropped)
{
    host->bProjectOpen = true;
    host->strOpenFile = dir.File("Before/Before.tvp");
    host->bNewProjectOK = false; // the properties cancelled, or the open project kept
    CUpload upload(frame, *host);
    upload.OnUpload();
    EXPECT_EQ(host->newProjects.size(), 1u);
    EXPECT_TRUE(host->compileJobs.empty());
    EXPECT_EQ(host->ProjectFilePath(), dir.File("Before/Before.tvp"));
    EXPECT_TRUE(host->reopened.empty());
    EXPECT_EQ(frame.nPending, 0);
    EXPECT_FALSE(fs::exists(dir.File("Up/UpLoad")));
}

TEST_F(UploadTest, AFailedConversionRemovesTheNewProjectAndReopensTheOneBefore)
{
    platform::g_fWriteFileAtomic(dir.File("Up/notes.txt"), "the user's own file");
    host->bProjectOpen = true;
    host->strOpenFile = dir.File("Before/Before.tvp");
    CUpload upload(frame, *host);
    upload.OnUpload();
    ASSERT_EQ(host->compileJobs, (std::vector<int>{3}));
    EXPECT_TRUE(fs::exists(dir.File("Up/UpLoad/PLCAPP.UCD")));
    upload.OnConversionFinished(false);
    EXPECT_EQ(host->closes, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_FALSE(fs::exists(dir.File("Up/Demo.tvp")));
    EXPECT_FALSE(fs::exists(dir.File("Up/UpLoad")));
    EXPECT_TRUE(fs::exists(dir.File("Up/notes.txt")));
    EXPECT_EQ(host->reopened, (std::vector<std::string>{dir.File("Before/Before.tvp")}));
    EXPECT_EQ(frame.nPending, 0);
}

TEST_F(UploadTest, AProtectedPLCAsksForTheUploadPassword)
{
    CPasswordPLC passwords(responder);
    passwords.SetPassword(1, "up");
    prompter.PushText("bad");
    CUpload(frame, *host).OnUpload();
    EXPECT_EQ(g_fLastOf(messages()), "本机上载密码和下位机上载密码校验不一致，请重新输入");
    EXPECT_EQ(uploadCodes(), std::vector<int>{});
    EXPECT_TRUE(host->newProjects.empty());
}

// ---- program comparison ----

class CompareTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        host = std::make_unique<CTestTransferHost>(dir.File("Demo"));
        // A compiled program: head, data, CRC tail; encrypted in "Release".
        CPLCFile file;
        std::string image;
        ASSERT_TRUE(file.WriteVKRFileHead(image, PLCFILE_PROGRAM, 2));
        image += std::string("\x01\x02\x03\x04\x05", 5);
        ASSERT_TRUE(CPLCFile::WriteVKRFileTail(image, 2));
        std::string path = dir.File("Demo/Release/PLCAPP.UCD");
        ASSERT_TRUE(platform::g_fWriteFileAtomic(path, image));
        ASSERT_TRUE(CPLCFile::GetFileCRCValue(path, crc));
        ASSERT_TRUE(CUCodeCrypt::UCodeFileEncrypt(path));
    }
    void plcReports(uint16_t sum)
    {
        responder.Define(117, {.replies = {{0, 0, static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)}},
                               .bNoStatus = true});
    }
    std::unique_ptr<CTestTransferHost> host;
    uint16_t crc = 0;
};

TEST_F(CompareTest, EqualChecksumsAreReportedAsSuccess)
{
    plcReports(crc);
    CProgramCompare(frame, *host).OnCompareProgram();
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "比较Ucode文件"}}));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(host->compileJobs.empty());
}

TEST_F(CompareTest, DifferentChecksumsAreShownAndMonitoringMayGoOn)
{
    plcReports(static_cast<uint16_t>(crc + 1));
    CProgramCompare compare(frame, *host);
    EXPECT_FALSE(compare.ValidatePLCProgram(false));
    EXPECT_EQ(g_fLastOf(messages()), "本地文件和控制器中文件不相同");
    prompter.Push(EnumPromptAnswer::Ok);
    EXPECT_TRUE(compare.ValidatePLCProgram(true));
    prompter.Push(EnumPromptAnswer::Cancel);
    EXPECT_FALSE(compare.ValidatePLCProgram(true));
    EXPECT_TRUE(frame.reports.empty());
}

TEST_F(CompareTest, ARefusalIsReportedAsW2006)
{
    responder.Define(117, {.nEndStatus = 52});
    EXPECT_FALSE(CProgramCompare(frame, *host).ValidatePLCProgram(false));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{6, "比较Ucode文件"}}));
}

TEST_F(CompareTest, AMissingOrDamagedProgramAsksForACompile)
{
    plcReports(crc);
    // An old plain copy in "Temp" must not stand in for it.
    std::string image;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("Demo/Release/PLCAPP.UCD"), image));
    ASSERT_TRUE(CUCodeCrypt::UCodeDecrypt(dir.File("Demo/Release/PLCAPP.UCD"), dir.File("Demo/Temp/PLCAPP.UCD")));
    image[image.size() / 2] ^= 0x55;
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("Demo/Release/PLCAPP.UCD"), image));
    EXPECT_FALSE(CProgramCompare(frame, *host).ValidatePLCProgram(false));
    EXPECT_EQ(g_fLastOf(messages()), "ucode程序不存在或已经被损坏，请重新编译工程");
    EXPECT_EQ(requestCodes(), std::vector<int>{});
}

TEST_F(CompareTest, AStaleImageIsCompiledFirstAndComparedOnlyAfterASuccessfulBuild)
{
    plcReports(crc);
    host->bImageStale = true;
    CProgramCompare compare(frame, *host);
    compare.OnCompareProgram();
    EXPECT_EQ(host->compileJobs, (std::vector<int>{2}));
    EXPECT_EQ(frame.nPending, 8);
    compare.OnBuildFinished(false);
    EXPECT_EQ(frame.nPending, 0);
    EXPECT_TRUE(frame.reports.empty());
    compare.OnBuildFinished(true);
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "比较Ucode文件"}}));
}

} // namespace
