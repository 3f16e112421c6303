// The operation-box download: its options (no choice made until one is
// remembered, the clearing buttons in the opposite order of the PLC's
// dialog) and the command against a FakePLC over loopback TCP: no model
// check, no run state, the image, the follow-up commands and the box's model.
#include "TestTransferHost.h"

#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "online/DownLoadBox.h"
#include "online/DownLoadSet.h"
#include "online/Download.h"

namespace {

using namespace onlinetest;
using platform::EnumPromptAnswer;

class DownLoadBoxTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        host = std::make_unique<CTestTransferHost>(dir.File("Demo"));
        features.UploadForbid = 1;
        center.SetModCharacter(features);
        frame.pDataCenter = &center;
        CResourceCenter::m_pSimpleDatas = &settings;
        host->m_fnRunDownLoadBox = [this](CDownLoadBox& options) {
            ++boxShown;
            if (adjust) adjust(options);
            return options.OnDownload() ? 1 : 2;
        };
        host->m_fnRunProgress = [](CTransferProgress& progress) {
            progress.OnInitDialog();
            for (int i = 0; i < 3000 && !progress.IsFinished(); ++i)
                platform::CMessagePort::Instance().WaitAndProcess(10);
            return progress.EndCode();
        };
        CComm::m_nPLCVersion = 1;
        for (const char* name : {"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT", "PLCAPP.SSC", "PLCAPP.DB"})
            g_fWritePattern(host->strFolder + "/Release/" + name, 200, name[7]);
        for (const char* encrypted : {"PLCAPP.UCD", "PLCAPP.DB"})
            EXPECT_TRUE(CUCodeCrypt::UCodeFileEncrypt(host->strFolder + "/Release/" + encrypted));
        for (int code : {93, 96, 97, 94, 95}) responder.Define(static_cast<uint8_t>(code), {.bReceivesData = true});
        for (int code : {90, 135, 136, 78, 153}) responder.Define(static_cast<uint8_t>(code), {});
    }
    void TearDown() override
    {
        CResourceCenter::m_pSimpleDatas = nullptr;
        OnlineTest::TearDown();
    }
    // The codes sent, the empty download-password check (90 with 8 bytes) left out.
    std::vector<int> sent() const
    {
        std::vector<int> out;
        for (const auto& f : requests())
            if (!(f.nCmd == 90 && f.data.size() == 8)) out.push_back(f.nCmd);
        return out;
    }
    long countMessage(const std::string& text) const
    {
        const std::vector<std::string> texts = messages();
        return std::count(texts.begin(), texts.end(), text);
    }
    void downloadToBox()
    {
        prompter.Push(EnumPromptAnswer::No); // the last image, no recompile
        CDownload(frame, *host).OnDownloadBox();
    }

    std::unique_ptr<CTestTransferHost> host;
    CDCenter center;
    structModCharacter features{};
    CSimpleDatas settings;
    std::function<void(CDownLoadBox&)> adjust;
    int boxShown = 0;
};

TEST_F(DownLoadBoxTest, NothingRememberedChoosesNoButtonAndSendsNoFollowUp)
{
    CDownLoadBox options(host->strFolder + "/Release", features);
    options.OnInitDialog();
    EXPECT_EQ(options.m_nUploadOption, -1);
    EXPECT_EQ(options.m_nClearAfterDown, -1);
    EXPECT_FALSE(options.ClearsAfterDownload());

    // Without a choice the all-contents rule of "允许" does not hold the dialog.
    adjust = [](CDownLoadBox& o) { o.OnDataBlockClicked(0); };
    downloadToBox();
    EXPECT_EQ(boxShown, 1);
    EXPECT_EQ(countMessage("必须同时选中所有下载内容，才能选择允许上载"), 0);
    EXPECT_EQ(sent(), (std::vector<int>{93, 96, 97, 94, 153}));
    // No model comparison (116), no run-state read or stop.
    EXPECT_TRUE(frame.stopCalls.empty());
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}, {1, "设置操作盒型号"}}));
    EXPECT_EQ(frame.pendingHistory, (std::vector<int>{4, 0}));
    // The box is told the project's model.
    const Bytes model = responder.ReceivedData(153);
    ASSERT_GE(model.size(), 7u);
    EXPECT_EQ(std::string(model.begin(), model.begin() + 7), "QX310KE");
    // Unchosen buttons leave nothing to remember.
    EXPECT_FALSE(settings.Contains("bClearAfterDownload"));
    EXPECT_FALSE(settings.Contains("nUploadOption"));
}

// The meaning chosen in one dialog opens the other on the button of the same
// meaning, whichever order their buttons stand in.
TEST_F(DownLoadBoxTest, TheRememberedMeaningChoosesTheSameMeaningInBothDialogs)
{
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear);
        CDownLoadSet plcDialog(host->strFolder + "/Release", "QX310KA", features);
        plcDialog.OnInitDialog();
        plcDialog.m_nClearAfterDown = plcDialog.ClearButtonIndex(clear);
        plcDialog.m_nUploadOption = 1;
        plcDialog.OnDownload(); // the choice is stored before the password check
        int stored = -1;
        ASSERT_TRUE(settings.Get("bClearAfterDownload", stored));
        EXPECT_EQ(stored, clear ? 1 : 0);

        CDownLoadBox box(host->strFolder + "/Release", features);
        box.OnInitDialog();
        EXPECT_EQ(box.ClearsAfterDownload(), clear);
        EXPECT_EQ(box.m_nClearAfterDown, clear ? 1 : 0); // "否" then "是" in the box
        CDownLoadSet again(host->strFolder + "/Release", "QX310KA", features);
        again.OnInitDialog();
        EXPECT_EQ(again.ClearsAfterDownload(), clear);
        EXPECT_EQ(again.m_nClearAfterDown, clear ? 0 : 1); // "是" then "否" in the PLC dialog
    }
}

// Unknown remembered values choose neither clearing nor allowing the upload.
TEST_F(DownLoadBoxTest, UnknownRememberedValuesChooseTheHarmlessButtons)
{
    settings.Set("bClearAfterDownload", 7);
    settings.Set("nUploadOption", -1);
    CDownLoadSet plcDialog(host->strFolder + "/Release", "QX310KA", features);
    plcDialog.OnInitDialog();
    EXPECT_FALSE(plcDialog.ClearsAfterDownload());
    EXPECT_EQ(plcDialog.m_nUploadOption, 1);
    CDownLoadBox box(host->strFolder + "/Release", features);
    box.OnInitDialog();
    EXPECT_FALSE(box.ClearsAfterDownload());
    EXPECT_EQ(box.m_nUploadOption, -1);
    // An older version's "nothing chosen" (-1) is no clearing either.
    settings.Set("ClearAfterDown", -1);
    CDownLoadSet older(host->strFolder + "/Release", "QX310KA", features);
    older.OnInitDialog();
    older.OnDownload();
    EXPECT_FALSE(older.ClearsAfterDownload());
    EXPECT_EQ(older.m_nUploadOption, 1);
    EXPECT_FALSE(settings.Contains("ClearAfterDown"));
}

// A clearing index stored by an older version is read by the box's own
// button order, once, and kept from then on as its meaning.
TEST_F(DownLoadBoxTest, AnOlderClearingIndexIsReadByTheBoxsButtonOrder)
{
    struct structCase { int stored; bool clears; std::vector<int> codes; };
    const structCase cases[] = {
        {0, false, {93, 96, 97, 94, 95, 135, 153}},     // the PLC dialog's "是": "否" here
        {1, true, {93, 96, 97, 94, 95, 135, 78, 153}},  // "是" here
    };
    for (const structCase& c : cases) {
        SCOPED_TRACE(c.stored);
        plc->ClearLog();
        frame.reports.clear();
        settings.Set("ClearAfterDown", c.stored);
        settings.Set("nUploadOption", 1);
        adjust = [&c](CDownLoadBox& o) { EXPECT_EQ(o.ClearsAfterDownload(), c.clears); };
        downloadToBox();
        EXPECT_EQ(sent(), c.codes);
        EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}, {1, "设置操作盒型号"}}));
    }
}

TEST_F(DownLoadBoxTest, FailedFollowUpsAndARefusedModelName)
{
    // "允许" with everything chosen (version 1: 136); the box refuses its model name.
    responder.Define(153, {.nEndStatus = 52});
    settings.Set("nUploadOption", 0);
    downloadToBox();
    EXPECT_EQ(sent(), (std::vector<int>{93, 96, 97, 94, 95, 136, 153}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "下载"}}));
    EXPECT_EQ(countMessage("设置操作盒型号失败!"), 1);

    // A failed clearing ends the download without its reports or the model name.
    plc->ClearLog();
    frame.reports.clear();
    responder.Define(78, {.nEndStatus = 52});
    settings.Set("nUploadOption", 1);
    settings.Set("ClearAfterDown", 1);
    downloadToBox();
    EXPECT_EQ(sent(), (std::vector<int>{93, 96, 97, 94, 95, 135, 78}));
    EXPECT_TRUE(frame.reports.empty());
    EXPECT_EQ(countMessage("下载成功，但是“清除元件值”命令执行失败"), 1);
    EXPECT_EQ(frame.nPending, 0);
}

} // namespace
