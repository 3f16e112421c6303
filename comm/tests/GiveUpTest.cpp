// A caller that gives a waiting command up (the user's Cancel in the GUI's
// busy waiter): the worker ends the exchange at its next poll and tells the
// PLC with CAN, the next command runs, and a command given up before the
// worker took it is never sent.
#include "CommandFixture.h"

#include "comm/CommRecords.h"
#include "comm/TaskPool.h"
#include "platform/BusyWait.h"

#include <chrono>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// A waiter of the test's thread that gives the command up after a number of
// 10 ms looks at it (0: at once).
class CGivingUpWaiter : public platform::IBusyWaiter {
public:
    explicit CGivingUpWaiter(int looks) : m_nLooks(looks) { platform::g_fSetBusyWaiter(this); }
    ~CGivingUpWaiter() override { platform::g_fSetBusyWaiter(nullptr); }
    platform::EnumWaitEnd Wait(const std::function<bool()>& isDone, int) override
    {
        for (int i = 0;; ++i) {
            if (isDone()) return platform::EnumWaitEnd::Done;
            if (i >= m_nLooks) return platform::EnumWaitEnd::Cancelled;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void Wake() override {}
    bool ServesThisThread() const override { return std::this_thread::get_id() == m_thread; }

private:
    int m_nLooks;
    std::thread::id m_thread = std::this_thread::get_id();
};

class GiveUpTest : public CommandTest {
protected:
    static bool IsCancelFrame(const fakeplc::structFakeFrame& f) { return f.nLen == 0 && f.nCmd == 24; }
    void WaitForQueueEmpty()
    {
        for (int i = 0; i < 2000 && CComm::GetTaskPool()->GetCount() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

TEST_P(GiveUpTest, AGivenUpCommandEndsItsExchangeWithACancelAndTheNextOneRuns)
{
    plc->SetHandler({}); // the PLC says nothing (frozen)
    {
        CGivingUpWaiter waiter(20);
        structPLCInfo info;
        EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kCancelled);
    }
    // The worker does not sit out the line's time-outs: it cancels the exchange.
    WaitForQueueEmpty();
    ASSERT_TRUE(plc->WaitForFrames(2));
    const std::vector<fakeplc::structFakeFrame> frames = plc->Received();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().nCmd, 116);
    EXPECT_TRUE(IsCancelFrame(frames.back()));
    // The PLC answers again: the next command is served.
    responder.Attach(*plc);
    Bytes reply(58, 0);
    reply[1] = 108;
    responder.Define(116, {.replies = {reply}, .bNoStatus = true});
    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(info.ProductCode(), 108);
}

TEST_P(GiveUpTest, ACommandGivenUpBeforeTheWorkerTookItIsNeverSent)
{
    shortWaits();
    plc->SetHandler({});
    // The worker is busy with a request the PLC does not answer ...
    CComm::SingleCommand(84, 0, EXECUTE_POST, LEVEL_URGENT);
    // ... when a waiting command is queued behind it and given up at once.
    {
        CGivingUpWaiter waiter(0);
        EXPECT_EQ(CComm::SingleCommand(85, 0, EXECUTE_WAIT, LEVEL_NORMAL), comm_result::kCancelled);
    }
    WaitForQueueEmpty();
    for (const fakeplc::structFakeFrame& f : requests()) EXPECT_NE(f.nCmd, 85) << "the given-up command was sent";
    EXPECT_FALSE(requests().empty());
}

TEST_P(GiveUpTest, TransfersGivenUpAreNotSentAndAnswerNoMore)
{
    plc->SetHandler({}); // frozen while the first file goes
    platform::CRecordingTarget window;
    const std::pair<const char*, EnumCmd> files[] = {{"PLCAPP.UCD", 93}, {"PLCAPP.POU", 96}, {"PLCAPP.SSC", 94}};
    for (const auto& [name, code] : files)
        ASSERT_EQ(CComm::Download(writeFile(name, 500), code, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_TRUE(plc->WaitForFrames(1));
    CComm::GiveUpTransfers(window.Id());
    WaitForQueueEmpty();
    ASSERT_EQ(CComm::GetTaskPool()->GetCount(), 0u);
    // Only the first was begun, and it ended with a cancel to the PLC.
    ASSERT_TRUE(plc->WaitForFrames(2));
    for (const fakeplc::structFakeFrame& f : requests()) EXPECT_EQ(f.nCmd, 93) << "a file given up was sent";
    EXPECT_TRUE(IsCancelFrame(plc->Received().back()));
    platform::CMessagePort::Instance().ProcessPending();
    EXPECT_EQ(window.Count(comm_msg::kTransferResult), 0u);

    // Another window's transfer, and the PLC answering again: served.
    responder.Attach(*plc);
    responder.Define(94, {.bReceivesData = true});
    platform::CRecordingTarget other;
    ASSERT_EQ(CComm::Download(writeFile("PLCAPP.SSC", 241), 94, other.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    for (int i = 0; i < 2000 && other.Count(comm_msg::kTransferResult) == 0; ++i)
        platform::CMessagePort::Instance().WaitAndProcess(5);
    ASSERT_EQ(other.Count(comm_msg::kTransferResult), 1u);
    EXPECT_EQ(other.Records().front().wParam, 1u);
    EXPECT_EQ(window.Count(comm_msg::kTransferResult), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lines, GiveUpTest, ::testing::Values(EnumLine::Pty, EnumLine::Tcp), lineName);

} // namespace
