// The download command and the transfer progress against a FakePLC over
// loopback TCP, with a project whose "Release" folder holds a compiled image.
#include "TestTransferHost.h"

#include "comm/tests/HeldAnswer.h"

#include "comm/TaskPool.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/Download.h"
#include "platform/tests/LastOf.h"

#include <memory>

namespace {

using namespace onlinetest;
using platform::EnumPromptAnswer;

// The image files the fixture writes, with their transfer codes (version 1/2).
struct structImageFile { const char* name; int v1, v2; bool encrypted; int seed; };
const structImageFile k_files[] = {
    {"PLCAPP.UCD", 93, 33, true, 1}, {"PLCAPP.POU", 96, 73, false, 2}, {"PLCAPP.GVT", 97, 74, false, 3},
    {"PLCAPP.SSC", 94, 34, false, 4}, {"PLCAPP.DB", 95, 35, true, 5},  {"DatBlock.DB", 98, 75, false, 6},
    {"PLCAPP.LCD", 156, 156, false, 7},
};

// Lets the PLC's held answers go when a case ends, however it ends.
struct CThawAtEnd {
    std::vector<std::shared_ptr<fakeplc::CHeldAnswer>> held;
    ~CThawAtEnd()
    {
        for (const auto& answer : held) answer->Release();
    }
};

class DownloadTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        ::setenv("TARVIK_CONFIG_DIR", TARVIK_BIN_DIR "/Config", 1);
        host = std::make_unique<CTestTransferHost>(dir.File("Demo"));
        features = structModCharacter{};
        center.SetModCharacter(features);
        frame.pDataCenter = &center;
        CResourceCenter::m_pSimpleDatas = &settings;
        // The options dialog: Download pressed with what it offers.
        host->m_fnRunDownLoadSet = [this](CDownLoadSet& options) {
            if (adjust) adjust(options);
            for (int tries = 0; tries < 2; ++tries)
                if (options.OnDownload()) return 1;
            return 2;
        };
        // The progress: answers handled until the end, each figure recorded.
        host->m_fnRunProgress = [this](CTransferProgress& progress) {
            progress.m_fnChanged = [this, &progress] {
                if (!progress.PercentText().empty()
                    && (percents.empty() || percents.back() != progress.Percent()))
                    percents.push_back(progress.Percent());
            };
            progress.OnInitDialog();
            for (int i = 0; i < 3000 && !progress.IsFinished(); ++i)
                platform::CMessagePort::Instance().WaitAndProcess(10);
            steps = progress.Steps();
            return progress.EndCode();
        };
        answerInfo(108, 1500); // QX310KA, protocol version 1
    }
    void TearDown() override
    {
        CResourceCenter::m_pSimpleDatas = nullptr;
        OnlineTest::TearDown();
    }
    void answerInfo(uint16_t product, uint16_t firmware)
    {
        Bytes d(58, 0);
        d[0] = static_cast<uint8_t>(product >> 8);
        d[1] = static_cast<uint8_t>(product);
        d[2] = static_cast<uint8_t>(firmware >> 8);
        d[3] = static_cast<uint8_t>(firmware);
        responder.Define(116, {.replies = {d}, .bNoStatus = true});
    }
    void setFeatures()
    {
        center.SetModCharacter(features);
    }
    // The compiled image in "Release" (the program and the data block
    // encrypted as the compiler leaves them); returns the plain contents.
    std::map<std::string, std::string> writeImage(std::initializer_list<const char*> names)
    {
        std::map<std::string, std::string> plain;
        for (const auto& f : k_files) {
            if (std::find_if(names.begin(), names.end(), [&](const char* n) { return std::string(n) == f.name; })
                == names.end())
                continue;
            std::string path = host->strFolder + "/Release/" + f.name;
            plain[f.name] = g_fWritePattern(path, 300 + 17 * f.seed, f.seed);
            if (f.encrypted) {
                EXPECT_TRUE(CUCodeCrypt::UCodeFileEncrypt(path));
            }
        }
        return plain;
    }
    // Every transfer code defined as a receiving command; single commands answer success.
    void acceptEverything()
    {
        for (const auto& f : k_files) {
            responder.Define(static_cast<uint8_t>(f.v1), {.bReceivesData = true});
            responder.Define(static_cast<uint8_t>(f.v2), {.bReceivesData = true});
        }
        for (int code : {129, 90, 64, 135, 121, 136, 78, 72}) responder.Define(static_cast<uint8_t>(code), {});
    }
    // The codes sent after the PLC information read, the password checks
    // (codes 90/64 with 8 bytes of text) left out.
    std::vector<int> sentAfterInfo() const
    {
        std::vector<int> out;
        for (const auto& f : requests()) {
            if (f.nCmd == 116) continue;
            if ((f.nCmd == 90 || f.nCmd == 64) && f.data.size() == 8) continue;
            out.push_back(f.nCmd);
        }
        return out;
    }
    void download()
    {
        prompter.Push(EnumPromptAnswer::No); // no recompile
        CDownload(frame, *host).OnDownload();
    }

    std::unique_ptr<CTestTransferHost> host;
    CDCenter center;
    structModCharacter features{};
    CSimpleDatas settings;
    std::function<void(CDownLoadSet&)> adjust;
    std::vector<int> percents;
    std::vector<std::string> steps;
};

TEST_F(DownloadTest, FilesGoInImageOrderWithThePlainProgramFromTemp)
{
    auto plain = writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT", "PLCAPP.SSC", "PLCAPP.DB", "DatBlock.DB"});
    acceptEverything();
    settings.Set("nUploadOption", 1);
    settings.Set("ClearAfterDown", 1);
    host->nDbsCapability = 512;
    download();
    EXPECT_EQ(messages(), (std::vector<std::string>{"在下载前是否需要重新编译\n(如果不编译则会下载上次全部编译的文件)"}));
    EXPECT_TRUE(host->compileJobs.empty());
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96, 97, 94, 95, 98}));
    // The PLC receives the plain program and data block.
    EXPECT_EQ(responder.ReceivedData(93), Bytes(plain["PLCAPP.UCD"].begin(), plain["PLCAPP.UCD"].end()));
    EXPECT_EQ(responder.ReceivedData(95), Bytes(plain["PLCAPP.DB"].begin(), plain["PLCAPP.DB"].end()));
    EXPECT_EQ(responder.ReceivedData(98), Bytes(plain["DatBlock.DB"].begin(), plain["DatBlock.DB"].end()));
    EXPECT_TRUE(std::filesystem::exists(host->strFolder + "/Temp/PLCAPP.UCD"));
    EXPECT_EQ(steps, (std::vector<std::string>{"程序块", "程序信息表", "全局变量表", "系统块", "数据块", "数据块源文件"}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}}));
    EXPECT_EQ(frame.stopCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(frame.pendingHistory, (std::vector<int>{4, 0}));
}

TEST_F(DownloadTest, OnlyTheFilesInReleaseAreOfferedAndTheLCDOnlyForItsModel)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.SSC", "PLCAPP.LCD"});
    acceptEverything();
    download();
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96, 94}));
    // Program and system block and the percentages 33, 66, 99, 100.
    EXPECT_EQ(percents, (std::vector<int>{33, 66, 99, 100}));
}

TEST_F(DownloadTest, TheLCDModelSendsItsScreensWithoutPersisting)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.LCD", "PLCAPP.DB"});
    acceptEverything();
    host->strModel = "QXNR-4410KG";
    responder.Define(116, {});
    host->m_fnRunDownLoadSet = [](CDownLoadSet& options) {
        EXPECT_TRUE(options.m_bLCDEnabled);
        EXPECT_EQ(options.m_bLCD, 1);
        EXPECT_FALSE(options.m_bGVTEnabled);
        return options.OnDownload() ? 1 : 2;
    };
    features.NeedSolidity = 1;
    setFeatures();
    // The connected model must be the project's: skip the command, run the executor.
    frame.SetPendingAction(4);
    CDownload(frame, *host).DownloadProject();
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96, 95, 156}));
    EXPECT_EQ(frame.nPending, 0);
}

TEST_F(DownloadTest, PersistingFollowsTheLastAnswerInBothVersions)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT"});
    acceptEverything();
    features.NeedSolidity = 1;
    setFeatures();
    download();
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96, 97, 129}));
    EXPECT_EQ(g_fLastOf(steps), "固化");
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}}));

    plc->ClearLog();
    answerInfo(108, 3500); // version 2
    download();
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{33, 73, 74, 90}));
}

TEST_F(DownloadTest, OneFailedFileOfFiveWaitsForAllThenFailsWithNoFollowUp)
{
    ILexerCreater creater;
    CErrorTextSource texts(creater.CreateErrorLexer());
    CErrorCenter::SetErrorTextSource(&texts);
    CErrorCenter::ClearAllMessage();
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT", "PLCAPP.SSC", "PLCAPP.DB"});
    acceptEverything();
    responder.Define(97, {.bReceivesData = true, .nEndStatus = 52}); // the PLC refuses the variables
    features.NeedSolidity = 1;
    features.UploadForbid = 1;
    setFeatures();
    settings.Set("ClearAfterDown", 0);
    int end = 0;
    host->m_fnRunProgress = [&](CTransferProgress& progress) {
        end = g_fRunProgressUntilDone(progress);
        EXPECT_EQ(progress.Done(), 5);
        EXPECT_EQ(progress.AllOK(), 0);
        return end;
    };
    download();
    EXPECT_EQ(end, k_nIDCANCEL);
    // Which file the PLC did not take, what it answered, and what the PLC holds now.
    EXPECT_EQ(g_fLastOf(messages()), "下载失败\n下载全局变量表通讯命令执行错误\n"
                                     "PLC中的程序已不完整（已完成：程序块、程序信息表、系统块、数据块；"
                                     "未完成：全局变量表、固化），请重新下载。");
    // The failure's line goes through the frame, which knows the link.
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "下载全局变量表"}}));
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96, 97, 94, 95}));
    EXPECT_EQ(frame.nPending, 0);
    CErrorCenter::ClearAllMessage();
    CErrorCenter::SetErrorTextSource(nullptr);
}

// Cancelled while the PLC takes the third file: the files after it are never
// sent, nothing follows, and the user learns what the PLC holds now. That
// holds as well when the answer for the second file has come but is not yet
// taken in when the user cancels: the PLC has that file.
TEST_F(DownloadTest, ACancelledDownloadSendsNoMoreAndSaysWhatThePLCTookAndWhatNot)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT", "PLCAPP.SSC", "PLCAPP.DB"});
    acceptEverything();
    features.NeedSolidity = 1;
    features.UploadForbid = 1;
    setFeatures();
    for (bool secondTakenIn : {true, false}) {
        SCOPED_TRACE(secondTakenIn ? "the second answer taken in" : "the second answer waiting");
        // The PLC takes the data of the program information and of the
        // variables, and keeps the PC waiting for its word on each.
        auto information = std::make_shared<fakeplc::CHeldAnswer>();
        auto variables = std::make_shared<fakeplc::CHeldAnswer>();
        information->Hold();
        variables->Hold();
        const CThawAtEnd thaw{{information, variables}};
        // held captured through a name of its own: clang 14 cannot capture a structured binding.
        for (auto [code, held] : {std::pair{96, information}, {97, variables}})
            responder.Define(static_cast<uint8_t>(code), {.bReceivesData = true, .compute = [held = held](const Bytes&, uint8_t&) {
                                                               held->Pass();
                                                               return std::vector<Bytes>{};
                                                           }});
        plc->ClearLog();
        frame.reports.clear();
        int end = 0;
        host->m_fnRunProgress = [&](CTransferProgress& progress) {
            progress.OnInitDialog();
            // The program went through; the PLC holds the second file.
            for (int i = 0; i < 3000 && !(information->Kept() > 0 && progress.Done() >= 1); ++i)
                platform::CMessagePort::Instance().WaitAndProcess(10);
            EXPECT_EQ(progress.Done(), 1);
            // It takes the second and holds the third.
            information->Release();
            EXPECT_TRUE(variables->WaitUntilKept());
            for (int i = 0; secondTakenIn && i < 3000 && progress.Done() < 2; ++i)
                platform::CMessagePort::Instance().WaitAndProcess(10);
            EXPECT_EQ(progress.Done(), secondTakenIn ? 2 : 1);
            progress.Cancel();
            EXPECT_EQ(progress.Done(), 2);
            EXPECT_TRUE(progress.IsFinished());
            EXPECT_TRUE(progress.IsCancelled());
            end = progress.EndCode();
            return end;
        };
        download();
        for (int i = 0; i < 2000 && CComm::GetTaskPool()->GetCount() != 0; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        EXPECT_EQ(end, k_nIDCANCEL);
        EXPECT_EQ(g_fLastOf(messages()), "下载已取消\nPLC中的程序已不完整（已完成：程序块、程序信息表；"
                                         "未完成：全局变量表、系统块、数据块、固化），请重新下载。");
        EXPECT_EQ(frame.reports, (std::vector<structReport>{{comm_result::kCancelled, "下载"}}));
        // Neither the files after it nor the persisting nor the follow-ups went.
        EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96, 97}));
        EXPECT_EQ(frame.nPending, 0);
    }
}

// The simulated PLC refuses a program it cannot run whole: the user learns
// that, and how to find what it cannot run.
TEST_F(DownloadTest, AProgramTheSimulatedPLCRefusesSaysWhatToDo)
{
    ILexerCreater creater;
    CErrorTextSource texts(creater.CreateErrorLexer());
    CErrorCenter::SetErrorTextSource(&texts);
    writeImage({"PLCAPP.UCD", "PLCAPP.POU"});
    acceptEverything();
    responder.Define(93, {.bReceivesData = true, .nEndStatus = 52});
    for (bool simulating : {true, false}) {
        SCOPED_TRACE(simulating);
        frame.linkState.m_nInterface = simulating ? INTERFACE_TCP_CLIENT : INTERFACE_SERIAL;
        prompter.Clear();
        download();
        const std::string said = g_fLastOf(messages());
        EXPECT_EQ(said.rfind("下载失败\n下载程序块通讯命令执行错误", 0), 0u) << said;
        EXPECT_EQ(said.find(g_fLoadString(64301)) != std::string::npos, simulating) << said << "|" << g_fLoadString(64301);
    }
    CErrorCenter::ClearAllMessage();
    CErrorCenter::SetErrorTextSource(nullptr);
}

TEST_F(DownloadTest, UploadPermissionAndClearingFollowTheOptions)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.SSC", "PLCAPP.DB"});
    acceptEverything();
    features.UploadForbid = 1;
    setFeatures();
    struct Case { int upload, clear, version; std::vector<int> followUps; };
    const Case cases[] = {
        {1, 0, 1500, {135, 78}}, // "禁止", "是"
        {1, 1, 3500, {121}},
        {0, 1, 1500, {136}},     // "允许": version 1 only
        {0, 0, 3500, {72}},
    };
    for (const Case& c : cases) {
        plc->ClearLog();
        answerInfo(108, c.version);
        settings.Set("nUploadOption", c.upload);
        settings.Set("ClearAfterDown", c.clear);
        download();
        auto sent = sentAfterInfo();
        ASSERT_GE(sent.size(), 4u);
        std::vector<int> tail(sent.begin() + 4, sent.end());
        EXPECT_EQ(tail, c.followUps) << c.upload << c.clear << c.version;
    }
    EXPECT_EQ(frame.reports.size(), 4u);

    // Without the model's upload-permission commands nothing is sent for it.
    features.UploadForbid = 0;
    setFeatures();
    plc->ClearLog();
    settings.Set("nUploadOption", 1);
    settings.Set("ClearAfterDown", 1);
    download();
    EXPECT_EQ(sentAfterInfo().size(), 4u);
}

TEST_F(DownloadTest, AFailedFollowUpNamesTheCommandAndLeavesOutTheSuccess)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.SSC", "PLCAPP.DB"});
    acceptEverything();
    responder.Define(135, {.nEndStatus = 52});
    features.UploadForbid = 1;
    setFeatures();
    settings.Set("nUploadOption", 1);
    settings.Set("ClearAfterDown", 1);
    download();
    EXPECT_EQ(g_fLastOf(messages()), "下载成功，但是“禁止上载”命令执行失败");
    EXPECT_TRUE(frame.reports.empty());
}

TEST_F(DownloadTest, AllowingUploadNeedsEveryContent)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.SSC", "PLCAPP.DB"});
    acceptEverything();
    features.UploadForbid = 1;
    setFeatures();
    adjust = [](CDownLoadSet& options) {
        options.m_nUploadOption = 0;
        options.OnDataBlockClicked(0);
    };
    download();
    EXPECT_EQ(g_fLastOf(messages()), "必须同时选中所有下载内容，才能选择允许上载");
    EXPECT_EQ(sentAfterInfo(), std::vector<int>{});
    EXPECT_EQ(frame.nPending, 0);
}

TEST_F(DownloadTest, AModelMismatchNamesTheProjectsModelFirst)
{
    answerInfo(17, 1500); // the model QX310KF
    download();
    EXPECT_EQ(messages(), (std::vector<std::string>{"工程的硬件类型（QX310KE）与实际（QX310KF）不符，操作取消"}));
    EXPECT_TRUE(host->compileJobs.empty());
    EXPECT_EQ(requestCodes(), (std::vector<int>{116}));
    EXPECT_TRUE(frame.pendingHistory.empty());
}

TEST_F(DownloadTest, AnUnknownProductCodeIsRefused)
{
    answerInfo(4242, 1500);
    download();
    EXPECT_EQ(messages(), (std::vector<std::string>{"无法识别当前连接的硬件模块类型，操作取消"}));
    EXPECT_TRUE(frame.stopCalls.empty());
}

TEST_F(DownloadTest, AFailedInformationReadIsReported)
{
    responder.Define(116, {.nEndStatus = 99});
    download();
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "读取PLC信息"}}));
}

TEST_F(DownloadTest, WithoutAnImageTheProjectIsCompiledAndOnlyASuccessfulBuildDownloads)
{
    acceptEverything();
    CDownload command(frame, *host);
    command.OnDownload();
    EXPECT_TRUE(messages().empty()); // no recompile question
    EXPECT_EQ(host->compileJobs, (std::vector<int>{2}));
    EXPECT_EQ(frame.nPending, 4);

    // A failed build leaves a partial image: nothing is downloaded.
    writeImage({"PLCAPP.UCD", "PLCAPP.POU"});
    command.OnBuildFinished(false);
    EXPECT_EQ(frame.nPending, 0);
    EXPECT_EQ(sentAfterInfo(), std::vector<int>{});

    frame.SetPendingAction(4);
    command.OnBuildFinished(true);
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96}));
    EXPECT_EQ(frame.nPending, 0);
}

TEST_F(DownloadTest, AProtectedPLCIsAskedForItsPasswordByTheOptionsDialog)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU"});
    acceptEverything();
    CPasswordPLC passwords(responder);
    passwords.SetPassword(0, "dl");
    prompter.Push(EnumPromptAnswer::No);
    prompter.PushText("dl");
    CDownload(frame, *host).OnDownload();
    EXPECT_EQ(passwordPrompts(), 1u);
    EXPECT_EQ(responder.ReceivedData(96).size(), 300u + 34);
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}}));
}

TEST_F(DownloadTest, OnlineModifySendsTheProgramAloneAfterTheFrameCheck)
{
    writeImage({"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT", "PLCAPP.SSC"});
    acceptEverything();
    features.NeedSolidity = 1;
    setFeatures();
    frame.bOnlineModify = true;
    CDownload(frame, *host).OnDownload();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(host->compileJobs, (std::vector<int>{2}));
    CDownload(frame, *host).OnBuildFinished(true);
    EXPECT_EQ(sentAfterInfo(), (std::vector<int>{93, 96}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}}));
    EXPECT_EQ(host->nWatchChanged, 1);

    // A stopped PLC that is not started ends online modify; nothing is sent.
    plc->ClearLog();
    frame.bRunOK = false;
    features.InOutOnline = 1;
    setFeatures();
    prompter.Push(EnumPromptAnswer::Yes);
    CDownload(frame, *host).OnDownload();
    EXPECT_EQ(host->leaveOnlineModify, (std::vector<bool>{true}));
    EXPECT_EQ(requestCodes(), (std::vector<int>{116}));
}

TEST(DownLoadSetTest, OpeningOffersWhatReleaseHolds)
{
    CTestTempDir dir;
    auto write = [&](const char* name) { g_fWritePattern(dir.File(name), 10, 1); };
    structModCharacter features{};
    {
        write("PLCAPP.UCD");
        CDownLoadSet options(dir.Path(), "QX310KA", features);
        options.OnInitDialog();
        EXPECT_FALSE(options.m_bProgramEnabled); // no POU
        EXPECT_FALSE(options.m_bGVTEnabled);
        EXPECT_FALSE(options.m_bDownloadEnabled);
        EXPECT_FALSE(options.m_bUploadEnabled);
        EXPECT_EQ(options.ClearGroupCaption(), "下载完后清除掉电保持数据");
    }
    {
        write("PLCAPP.POU");
        CDownLoadSet options(dir.Path(), "QXNW", features);
        options.OnInitDialog();
        EXPECT_EQ(options.m_bProgram, 1);
        EXPECT_EQ(options.m_bGVT, 0);
        EXPECT_FALSE(options.m_bGVTEnabled);
        options.OnProgramClicked(0);
        EXPECT_FALSE(options.m_bDownloadEnabled);
        options.OnProgramClicked(1);
        EXPECT_FALSE(options.m_bGVTEnabled); // no GVT file: it keeps its state
        EXPECT_EQ(options.ClearGroupCaption(), "下载后清除所有元件值");
    }
    {
        write("PLCAPP.GVT");
        CDownLoadSet options(dir.Path(), "QX310KA", features);
        options.OnInitDialog();
        EXPECT_EQ(options.m_bGVT, 1);
        options.OnProgramClicked(0);
        EXPECT_EQ(options.m_bGVT, 0);
        options.OnProgramClicked(1);
        EXPECT_EQ(options.m_bGVT, 1);
        EXPECT_FALSE(options.m_bSystemBlockEnabled);
        EXPECT_FALSE(options.m_bDataBlockEnabled);
    }
}

} // namespace
