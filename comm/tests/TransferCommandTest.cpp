// Downloads, uploads, the program check and the storage card against the
// fake PLC, over a pty and over loopback TCP.
#include "CommandFixture.h"

namespace {

using platform::CRecordingTarget;
using Bytes = std::vector<uint8_t>;
using P = std::pair<int, int>;

TEST_P(CommandTest, DownloadOf10KBGoesIn43FramesEachAcknowledged)
{
    responder.Define(93, {.bReceivesData = true});
    std::string path = writeFile("PLCAPP.UCD", 10240);
    CRecordingTarget window;
    ASSERT_EQ(CComm::Download(path, 93, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    auto result = of(window, comm_msg::kTransferResult)[0];
    EXPECT_EQ(result.wParam, 1u);
    EXPECT_EQ(result.lParam, 93);

    ASSERT_TRUE(plc->WaitForFrames(46));
    auto frames = plc->Received();
    ASSERT_EQ(frames.size(), 46u); // request, 43 data frames, closing frame, ACK of the status
    EXPECT_EQ(frames[0].nCmd, 93);
    EXPECT_EQ(frames[0].nSeq, 0);
    EXPECT_EQ(frames[0].nLen, 0);
    for (int n = 1; n <= 43; ++n) {
        EXPECT_EQ(frames[n].nCmd, 93);
        EXPECT_EQ(frames[n].nSeq, n);
        EXPECT_EQ(frames[n].nLen, n < 43 ? 240 : 160);
    }
    EXPECT_EQ(frames[44].nCmd, 5);
    EXPECT_EQ(frames[44].nSeq, 44);
    EXPECT_EQ(frames[45].nCmd, 6);
    std::string content;
    ASSERT_TRUE(platform::g_fReadWholeFile(path, content));
    EXPECT_EQ(responder.ReceivedData(93), bytes(content));
}

TEST_P(CommandTest, DownloadInWaitModeAlsoReturnsItsResult)
{
    responder.Define(94, {.bReceivesData = true});
    CRecordingTarget window;
    EXPECT_EQ(CComm::Download(writeFile("PLCAPP.SSC", 241), 94, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    EXPECT_EQ(responder.ReceivedData(94).size(), 241u);
}

TEST_P(CommandTest, AcknowledgementsWithBadChecksumsEndInCancelAndFailure)
{
    plc->SetHandler([](fakeplc::CFakePLC& p, const fakeplc::structFakeFrame& f) {
        if (f.nCmd != 24) p.SendFrame(6, f.nSeq, {}, true);
    });
    CRecordingTarget window;
    ASSERT_EQ(CComm::Download(writeFile("f", 100), 93, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    EXPECT_EQ(of(window, comm_msg::kTransferResult)[0].wParam, 2u);
    ASSERT_TRUE(plc->WaitForFrames(5));
    auto frames = plc->Received();
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(P(frames[i].nCmd, frames[i].nSeq), P(93, 0));
    EXPECT_EQ(P(frames[4].nCmd, frames[4].nSeq), P(24, 255)); // then the PC cancels
}

TEST_P(CommandTest, DownloadOutcomes)
{
    CRecordingTarget window;
    auto download = [&](const std::string& path) {
        window.Clear();
        EXPECT_EQ(CComm::Download(path, 95, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
        EXPECT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
        auto r = of(window, comm_msg::kTransferResult);
        return r.empty() ? -1 : static_cast<int>(r[0].wParam);
    };
    // A missing file and one too large for the 16-bit count send nothing.
    EXPECT_EQ(download(dir.File("missing.DB")), 2);
    EXPECT_EQ(download(writeFile("big.DB", 65536)), 2);
    EXPECT_EQ(plc->ReceivedCount(), 0u);
    // The largest that fits goes.
    responder.Define(95, {.bReceivesData = true});
    EXPECT_EQ(download(writeFile("max.DB", 65535)), 1);
    EXPECT_EQ(responder.ReceivedData(95).size(), 65535u);
    // A silent PLC, then no link.
    shortWaits();
    plc->SetHandler(nullptr);
    EXPECT_EQ(download(writeFile("small.DB", 10)), 3);
    closeLink();
    EXPECT_EQ(download(writeFile("small2.DB", 10)), 4);
    // No window: refused at once.
    EXPECT_EQ(CComm::Download(writeFile("x", 1), 95, 0, EXECUTE_POST, LEVEL_NORMAL), comm_result::kRefused);
}

TEST_P(CommandTest, UploadWritesTheReplyDataAndTruncatesALongerFile)
{
    std::vector<Bytes> parts{Bytes(240, 0xA1), Bytes(240, 0xB2), {1, 2, 3}};
    responder.Define(99, {.replies = parts});
    std::string path = writeFile("PLCAPP.UCD", 5000);
    CRecordingTarget window;
    ASSERT_EQ(CComm::Upload(path, 99, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    EXPECT_EQ(of(window, comm_msg::kTransferResult)[0].wParam, 1u);
    EXPECT_EQ(of(window, comm_msg::kTransferResult)[0].lParam, 99);
    std::string content;
    ASSERT_TRUE(platform::g_fReadWholeFile(path, content));
    Bytes expected;
    for (const auto& p : parts) expected.insert(expected.end(), p.begin(), p.end());
    EXPECT_EQ(bytes(content), expected);
}

TEST_P(CommandTest, UploadWithoutDataLeavesAnEmptyFileAndFails)
{
    responder.Define(100, {});
    std::string path = writeFile("PLCAPP.SSC", 300);
    CRecordingTarget window;
    ASSERT_EQ(CComm::Upload(path, 100, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    EXPECT_EQ(of(window, comm_msg::kTransferResult)[0].wParam, 2u);
    std::string content = "x";
    ASSERT_TRUE(platform::g_fReadWholeFile(path, content));
    EXPECT_TRUE(content.empty());

    // A failed exchange leaves the file as it was.
    std::string kept = writeFile("kept", 77);
    shortWaits();
    plc->SetHandler(nullptr);
    window.Clear();
    ASSERT_EQ(CComm::Upload(kept, 100, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    EXPECT_EQ(of(window, comm_msg::kTransferResult)[0].wParam, 3u);
    ASSERT_TRUE(platform::g_fReadWholeFile(kept, content));
    EXPECT_EQ(content.size(), 77u);

    EXPECT_EQ(CComm::Upload("", 100, window.Id(), EXECUTE_POST, LEVEL_NORMAL), comm_result::kRefused);
    EXPECT_EQ(CComm::Upload(kept, 100, 0, EXECUTE_POST, LEVEL_NORMAL), comm_result::kRefused);
}

TEST_P(CommandTest, ProgramCheckOutcomes)
{
    struct Case { std::vector<Bytes> replies; uint8_t status; int result; uint16_t sum; };
    const Case cases[] = {
        {{{1, 2, 0x12, 0x34}}, 51, 1, 0x1234},
        {{{0xFE, 0xDC, 0xBA}}, 51, 1, 0xDCBA},
        {{{0x12, 0x34}}, 51, 2, 0},  // two bytes are not enough
        {{}, 51, 2, 0},              // no data frame
        {{}, 52, 6, 0},              // the PLC refuses
    };
    for (const Case& c : cases) {
        // A data reply ends a type-2 exchange; a status follows only when no data came.
        responder.Define(106, {.replies = c.replies, .nEndStatus = c.status, .bNoStatus = !c.replies.empty()});
        CComm::m_nPLCVersion = 2;
        structProgramCheck check;
        EXPECT_EQ(CComm::ProgramValidate(&check, 106, EXECUTE_WAIT, LEVEL_URGENT), c.result);
        EXPECT_EQ(check.wCheckSum, c.sum);
    }
    EXPECT_EQ(CComm::ProgramValidate(nullptr, 106, EXECUTE_WAIT, LEVEL_URGENT), 2);
}

TEST_P(CommandTest, StorageCardSendsItsArgumentByte)
{
    for (int code : {145, 146, 147}) responder.Define(static_cast<uint8_t>(code), {});
    EXPECT_EQ(CComm::SendCardDataToPlc(0x05, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(CComm::SendPlcDataToCard(0x06, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(CComm::ClearStorageCard(0x07, EXECUTE_WAIT, LEVEL_URGENT), 1);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].nCmd, 145 + i);
        EXPECT_EQ(sent[i].nSeq, 255);
        EXPECT_EQ(sent[i].data, (Bytes{static_cast<uint8_t>(5 + i)}));
    }
    EnumProtocalType modbus = PROTOCAL_MODBUS;
    CComm::SetProtocal(&modbus);
    EXPECT_EQ(CComm::ClearStorageCard(0x07, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(requests().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandTest, ::testing::Values(EnumLine::Pty, EnumLine::Tcp), lineName);

} // namespace
