// The facade, the command queue and the worker, with scripted commands in
// place of PLC exchanges. Waits in these tests are bounded safety limits;
// nothing asserts on how long anything took.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "../../platform/tests/TestTempDir.h"
#include "FakePLC.h"
#include "comm/Comm.h"
#include "comm/ElemCmdResult.h"
#include "comm/ProCPP.h"
#include "comm/TaskPool.h"
#include "comm/VirtualCmd.h"
#include "comm/XThread.h"

namespace {

using platform::CMessagePort;
using platform::CRecordingTarget;

// The names of the commands in the order they ran.
class CRunLog {
public:
    void Add(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        m_names.push_back(name);
    }
    // Returns a copy made under the lock, so a test can compare it while the worker may still be
    // adding names.
    std::vector<std::string> Names() const
    {
        std::lock_guard lock(m_mutex);
        return m_names;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// A one-shot gate a command can wait at.
struct structGate {
    // Set by the command once it is running. A promise takes a value only once, so one gate serves
    // a single run of a single command.
    std::promise<void> started;
    std::promise<void> open;
    // Taken from open, so it must stay declared after it: members are initialised in declaration
    // order.
    std::shared_future<void> openFuture = open.get_future().share();
};

// A command whose behaviour the test scripts: it logs its name, may block at a gate, runs an
// optional body and may post its result to a window. A null log leaves the run unrecorded, which
// the tests with thousands of commands use.
class CStubCmd : public CVirtualCmd {
public:
    CStubCmd(std::string name, EnumExecuteMode mode, EnumCommandLevel level, CRunLog* log,
             EnumCmdKind kind = EnumCmdKind::Other)
        : CVirtualCmd(mode, level), m_name(std::move(name)), m_log(log), m_kind(kind)
    {
    }
    int Execute() override
    {
        // Logged before the gate, so a command that is still blocked already counts as run and
        // keeps its place in the order.
        if (m_log) m_log->Add(m_name);
        if (m_gate) {
            m_gate->started.set_value();
            m_gate->openFuture.wait();
        }
        // Without a body the command succeeds with 1, which is the value fence() expects back.
        int result = m_body ? m_body(*this) : 1;
        if (m_window) PostResult(m_window, comm_msg::kWatchResult, static_cast<platform::WPARAM>(result), 0);
        CommitResult(result);
        return result;
    }
    int ExecCPP() override { return 1; }
    int ExecModbus() override { return 1; }
    EnumCmdKind GetKind() const override { return m_kind; }

    std::string m_name;
    CRunLog* m_log;
    EnumCmdKind m_kind;
    // Not owned. The gate must outlive the command's run, which the fixture ensures by destroying
    // the library in TearDown, before its own members go.
    structGate* m_gate = nullptr;
    platform::TargetId m_window = 0;
    std::function<int(CStubCmd&)> m_body;
};

std::shared_ptr<CStubCmd> stub(const std::string& name, EnumExecuteMode mode, EnumCommandLevel level, CRunLog& log,
                               EnumCmdKind kind = EnumCmdKind::Other)
{
    return std::make_shared<CStubCmd>(name, mode, level, &log, kind);
}

// Polls about once a millisecond for up to 10000 rounds, so a condition that never holds fails the
// test after some ten seconds instead of hanging it. The condition is evaluated once more at the
// end, so it must be harmless to repeat.
template <class F>
bool eventually(F condition)
{
    for (int i = 0; i < 10000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

// Gives each test a new library with default timings. The usual pattern is to block the worker
// with startGate(), queue commands while nothing can run, open the gate, and call fence() so that
// the log is complete before it is compared.
class Facade : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test thread plays the UI thread, since it is the one that calls ProcessPending() and
        // receives the posted messages.
        CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
    }
    void TearDown() override
    {
        // Must come before the fixture's members are destroyed, because commands hold plain
        // pointers to log and gate.
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        // Drains messages that a test left behind, so that they don't reach the next test through
        // the shared port.
        CMessagePort::Instance().ProcessPending();
    }
    // Starts a blocking command and returns once it runs.
    void startGate(std::shared_ptr<CStubCmd> gateCmd)
    {
        // Set before the command is queued, as the worker may start it at once and would run
        // straight past a gate attached later.
        gateCmd->m_gate = &gate;
        auto started = gate.started.get_future();
        ASSERT_EQ(CComm::RunCommThread(gateCmd), 0);
        ASSERT_EQ(started.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    // Queues a normal wait-mode command behind everything and waits for it.
    void fence() { EXPECT_EQ(CComm::RunCommThread(stub("fence", EXECUTE_WAIT, LEVEL_NORMAL, log)), 1); }

    CRunLog log;
    structGate gate;
};

using Names = std::vector<std::string>;

TEST_F(Facade, UrgentCommandsRunAheadOfWaitingNormalOnes)
{
    // While the gate command holds the worker, all four commands are waiting together, so the
    // order below comes from the queue and not from timing.
    startGate(stub("gate", EXECUTE_POST, LEVEL_NORMAL, log));
    for (auto [name, level] : {std::pair{"N1", LEVEL_NORMAL}, {"N2", LEVEL_NORMAL}, {"A", LEVEL_URGENT}, {"B", LEVEL_URGENT}})
        ASSERT_EQ(CComm::RunCommThread(stub(name, EXECUTE_POST, level, log)), 0);
    gate.open.set_value();
    fence();
    // Urgent commands pass the normal ones, but within a level the order of queueing stays: A
    // before B, N1 before N2.
    EXPECT_EQ(log.Names(), (Names{"gate", "A", "B", "N1", "N2", "fence"}));
}

TEST_F(Facade, UrgentCommandQueuedWhileNormalRunsGoesNext)
{
    startGate(stub("N1", EXECUTE_POST, LEVEL_NORMAL, log));
    ASSERT_EQ(CComm::RunCommThread(stub("N2", EXECUTE_POST, LEVEL_NORMAL, log)), 0);
    // U is queued after N2 yet runs before it. N1 has started already and is not interrupted.
    ASSERT_EQ(CComm::RunCommThread(stub("U", EXECUTE_POST, LEVEL_URGENT, log)), 0);
    gate.open.set_value();
    fence();
    EXPECT_EQ(log.Names(), (Names{"N1", "U", "N2", "fence"}));
}

TEST_F(Facade, ThirdWatchReadIsDroppedAndRegistrationPurgesWaitingOnes)
{
    CRecordingTarget window;
    auto read1 = stub("read1", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead);
    startGate(read1);
    auto read2 = stub("read2", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead);
    auto read3 = stub("read3", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead);
    // Only read3 has a window, so any message that arrives there would mean the dropped read ran
    // or reported something.
    read3->m_window = window.Id();
    EXPECT_EQ(CComm::RunCommThread(read2), 0);
    EXPECT_EQ(CComm::RunCommThread(read3), 0); // dropped: two reads are queued (one started)
    // The started read1 still counts, so the two are read1 and read2.
    EXPECT_EQ(CComm::GetTaskPool()->GetCount(), 2u);

    auto reg1 = stub("reg1", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRegistration);
    EXPECT_EQ(CComm::RunCommThread(reg1), 0);   // removes read2
    // The count stays at two because reg1 takes the place of the purged read2.
    EXPECT_EQ(CComm::GetTaskPool()->GetCount(), 2u);
    auto reg2 = stub("reg2", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRegistration);
    EXPECT_EQ(CComm::RunCommThread(reg2), 0);   // removes reg1, leaves the started read1
    EXPECT_EQ(CComm::GetTaskPool()->GetCount(), 2u);
    // A new read may come again now that only one read is queued.
    EXPECT_EQ(CComm::RunCommThread(stub("read4", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead)), 0);

    gate.open.set_value();
    fence();
    // read2 and reg1 were purged and read3 was never queued, so none of them shows up. read4 got
    // in because reg2 had left read1 as the only read.
    EXPECT_EQ(log.Names(), (Names{"read1", "reg2", "read4", "fence"}));
    CMessagePort::Instance().ProcessPending();
    EXPECT_EQ(window.Records().size(), 0u); // the dropped read posted nothing
}

// A state query in post mode is redundant while another is queued, but one in wait mode has a
// caller that needs its own answer, so it is kept.
TEST_F(Facade, PostStateQueryIsDroppedWhileOneRunsWaitQueryIsQueued)
{
    startGate(stub("S1", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::StateQuery));
    EXPECT_EQ(CComm::RunCommThread(stub("S2", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::StateQuery)), 0);
    auto s3 = stub("S3", EXECUTE_WAIT, LEVEL_URGENT, log, EnumCmdKind::StateQuery);
    s3->m_body = [](CStubCmd&) { return 1; };
    // A wait-mode call blocks its caller, so it needs a thread of its own while this one holds the
    // gate. The loop below waits for a count of two, S1 and S3, because opening the gate earlier
    // could let S1 finish before S3 is queued. S2 adds nothing to the count, as it was dropped.
    auto waiting = std::async(std::launch::async, [&] { return CComm::RunCommThread(s3); });
    while (CComm::GetTaskPool()->GetCount() < 2) std::this_thread::yield();
    gate.open.set_value();
    EXPECT_EQ(waiting.get(), 1);
    fence();
    EXPECT_EQ(log.Names(), (Names{"S1", "S3", "fence"}));
}

TEST_F(Facade, ClearWatchCommandLeavesTheStartedOne)
{
    startGate(stub("read1", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead));
    CComm::RunCommThread(stub("read2", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead));
    CComm::RunCommThread(stub("reg", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRegistration));
    CComm::RunCommThread(stub("state", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::StateQuery));
    CComm::RunCommThread(stub("other", EXECUTE_POST, LEVEL_NORMAL, log));
    // Removes the waiting read2, reg and state, so state queries count as watch commands here. The
    // started read1 and the unrelated other stay and run.
    EXPECT_EQ(CComm::ClearWatchCommand(), 1);
    gate.open.set_value();
    fence();
    EXPECT_EQ(log.Names(), (Names{"read1", "other", "fence"}));
}

// Uses the pool directly with no worker thread, so nothing runs until the loop at the end and each
// insertion result depends only on what was inserted before it.
TEST(TaskPool, DuplicateRulesWithoutAWorker)
{
    CRunLog log;
    CTaskPool pool;
    auto add = [&](const char* name, EnumExecuteMode mode, EnumCmdKind kind) {
        return pool.Insert(stub(name, mode, LEVEL_NORMAL, log, kind));
    };
    EXPECT_EQ(add("s1", EXECUTE_POST, EnumCmdKind::StateQuery), EnumInsertResult::Queued);
    EXPECT_EQ(add("s2", EXECUTE_POST, EnumCmdKind::StateQuery), EnumInsertResult::Dropped);
    EXPECT_EQ(add("s3", EXECUTE_WAIT, EnumCmdKind::StateQuery), EnumInsertResult::Queued);
    EXPECT_EQ(add("r1", EXECUTE_POST, EnumCmdKind::WatchRead), EnumInsertResult::Queued);
    EXPECT_EQ(add("r2", EXECUTE_POST, EnumCmdKind::WatchRead), EnumInsertResult::Queued);
    EXPECT_EQ(add("r3", EXECUTE_POST, EnumCmdKind::WatchRead), EnumInsertResult::Dropped);
    // The registration purges the waiting r1 and r2 but leaves both state queries alone, so five
    // queued commands shrink to three.
    EXPECT_EQ(add("g", EXECUTE_POST, EnumCmdKind::WatchRegistration), EnumInsertResult::Queued);
    EXPECT_EQ(pool.GetCount(), 3u); // s1, s3, g
    EXPECT_EQ(pool.Insert(nullptr), EnumInsertResult::Refused);
    // RunNext() runs one command on this thread and returns false when none is left.
    while (pool.RunNext({})) {
    }
    EXPECT_EQ(log.Names(), (Names{"s1", "s3", "g"}));
}

// A command removed from the queue will never run, so the pool itself has to complete it;
// otherwise a wait-mode caller would sit until its limit ran out.
TEST(TaskPool, DroppedOrPurgedWaitCommandReleasesItsCaller)
{
    CRunLog log;
    CTaskPool pool;
    pool.Insert(stub("r1", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead));
    auto waiting = stub("r2", EXECUTE_WAIT, LEVEL_NORMAL, log, EnumCmdKind::WatchRead);
    pool.Insert(waiting);
    // Purges both reads. WaitDone() then returns 1 because r2 has been completed with kRefused,
    // even though its Execute() never ran.
    pool.RemoveWatch(true, true);
    EXPECT_EQ(waiting->WaitDone(10000), 1);
    EXPECT_EQ(waiting->Result().GetResult(), comm_result::kRefused);
    EXPECT_EQ(pool.GetCount(), 0u);
}

TEST_F(Facade, TwoThreadsEachGetTheirOwnResults)
{
    constexpr int kCount = 10000;
    auto issue = [](int thread) {
        int wrong = 0;
        for (int i = 0; i < kCount; ++i) {
            // The ranges don't overlap: thread 0 expects 1000 to 10999 and thread 1 expects 11000
            // to 20999. A result handed to the wrong caller, or left over from an earlier command,
            // is therefore counted as wrong.
            int expected = 1000 + thread * kCount + i;
            auto cmd = std::make_shared<CStubCmd>("", EXECUTE_WAIT, LEVEL_NORMAL, nullptr);
            cmd->m_body = [expected](CStubCmd&) { return expected; };
            if (CComm::RunCommThread(cmd) != expected) ++wrong;
        }
        return wrong;
    };
    auto first = std::async(std::launch::async, issue, 0);
    auto second = std::async(std::launch::async, issue, 1);
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);
}

// When the wait limit runs out, the caller returns and its local data may be gone, while the
// command is still running. The late commit must then be turned down without touching that data.
TEST_F(Facade, RunOutWaitReturnsRefusedAndTheLateCommandLeavesTheCallerAlone)
{
    structCommTimings timings;
    // The gate opens only after the call has returned, so this limit is certain to run out.
    timings.nWaitLimitMs = 200;
    CComm::SetTimings(timings);
    int callerRecord = 0;
    // -1 means the body never got as far as committing, 0 that the commit was refused, and 1 that
    // it was accepted.
    std::atomic<int> committed{-1};
    std::weak_ptr<CVirtualCmd> watch;
    {
        // Held only inside this block. Once the test's own reference is gone, the weak pointer
        // expires as soon as the library drops the command.
        auto cmd = std::make_shared<CStubCmd>("late", EXECUTE_WAIT, LEVEL_URGENT, &log);
        cmd->m_gate = &gate;
        cmd->m_body = [&](CStubCmd& self) {
            // The function passed in is the only thing that writes callerRecord. It runs only if
            // the commit is accepted, so a refused commit leaves the record at 0.
            committed = self.CommitResult(1, [&] { callerRecord = 99; }) ? 1 : 0;
            return 1;
        };
        watch = cmd;
        EXPECT_EQ(CComm::RunCommThread(cmd), comm_result::kRefused);
    }
    gate.open.set_value();
    fence(); // the late command has run and been released by then
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(callerRecord, 0);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Facade, PostModeReturnsZeroAndTheResultArrivesByMessage)
{
    CRecordingTarget window;
    auto cmd = stub("fails", EXECUTE_POST, LEVEL_NORMAL, log);
    cmd->m_body = [](CStubCmd&) { return comm_result::kTimeout; };
    cmd->m_window = window.Id();
    // 0 says only that the command was queued; the timeout it produces is seen nowhere but in the
    // message.
    EXPECT_EQ(CComm::RunCommThread(cmd), 0);
    // The fence comes first so that the message has been posted by the time ProcessPending() looks
    // for it.
    fence();
    CMessagePort::Instance().ProcessPending();
    ASSERT_EQ(window.Records().size(), 1u);
    EXPECT_EQ(window.Records()[0].message, comm_msg::kWatchResult);
    EXPECT_EQ(window.Records()[0].wParam, static_cast<platform::WPARAM>(comm_result::kTimeout));
}

TEST_F(Facade, RefusesWhatItCannotQueue)
{
    // With no command to queue there is nothing to wait for, so the refusal comes back at once.
    EXPECT_EQ(CComm::RunCommThread(nullptr), comm_result::kRefused);
    EXPECT_EQ(CComm::OpenCPPSerialPort(nullptr), 0);
    // The two setters get null as well and only have to return.
    CComm::SetProtocal(nullptr);
    CComm::SetInterface(nullptr);
    // A dropped wait-mode command is refused.
    startGate(stub("s1", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead));
    CComm::RunCommThread(stub("s2", EXECUTE_POST, LEVEL_NORMAL, log, EnumCmdKind::WatchRead));
    // The running s1 and the waiting s2 already fill the limit of two reads. A dropped post-mode
    // read returns 0, but a wait-mode caller must learn that no result is coming.
    EXPECT_EQ(CComm::RunCommThread(stub("s3", EXECUTE_WAIT, LEVEL_NORMAL, log, EnumCmdKind::WatchRead)),
              comm_result::kRefused);
    gate.open.set_value();
    fence();
}

// --- delivery of results by message ---

struct CCountedMap {
    // Counts live objects across threads: the worker creates them and the receiver or the cleanup
    // deletes them. Zero at the end of a test means each one was deleted.
    static inline std::atomic<int> s_alive{0};
    CCountedMap() { ++s_alive; }
    ~CCountedMap() { --s_alive; }
};

// Delivers as the transfer, element-write and state commands do.
class CDeliveryCmd : public CVirtualCmd {
public:
    CDeliveryCmd(platform::TargetId window, uint32_t message, int result) :
        CVirtualCmd(EXECUTE_POST, LEVEL_NORMAL), m_window(window), m_message(message), m_result(result) {}
    int Execute() override
    {
        StoreResult(m_result);
        switch (m_message) {
        case comm_msg::kTransferResult: PostResult(m_window, m_message, static_cast<platform::WPARAM>(m_result), 93); break;
        case comm_msg::kWatchResult: PostResult(m_window, m_message, static_cast<platform::WPARAM>(m_result), 72); break;
        // The state goes out only when the result is 1; any other result is sent as -1, which
        // can't be confused with states 0 and 1.
        case comm_msg::kRunState: PostResult(m_window, m_message, 0, m_result == 1 ? m_state : -1); break;
        case comm_msg::kElemCmdResult: {
            auto* record = new structElemCmdResult{"强制元件", m_result, 125, nullptr};
            auto* second = new CCountedMap();
            // Two heap objects travel as the message parameters. If the message is delivered, the
            // receiver must delete them; if it can't be, the function passed here does. It
            // captures the pointers by value because it may run after this method has returned.
            PostOwned(m_window, m_message, reinterpret_cast<platform::WPARAM>(second),
                      reinterpret_cast<platform::LPARAM>(record), [=] {
                          delete record;
                          delete second;
                      });
            break;
        }
        }
        return m_result;
    }
    int ExecCPP() override { return 1; }
    int ExecModbus() override { return 1; }
    platform::TargetId m_window;
    uint32_t m_message;
    int m_result;
    int m_state = 1;
};

TEST_F(Facade, PostModeDeliversTheDocumentedMessages)
{
    CRecordingTarget window;
    // Tells a valid state of 0 apart from the -1 of a failed query.
    auto state0 = std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kRunState, 1);
    state0->m_state = 0;
    // All are normal post-mode commands, so they run in array order and the records can be checked
    // by index.
    std::shared_ptr<CVirtualCmd> commands[] = {
        std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kTransferResult, 1),
        std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kWatchResult, 2),
        std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kElemCmdResult, 1),
        std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kRunState, 1),
        state0,
        std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kRunState, 3),
    };
    for (auto& c : commands) ASSERT_EQ(CComm::RunCommThread(c), 0);
    fence();
    CMessagePort::Instance().ProcessPending();
    auto records = window.Records();
    ASSERT_EQ(records.size(), 6u);
    // The message numbers are written out here instead of using the comm_msg names, so changing a
    // constant breaks this test.
    EXPECT_EQ(records[0].message, 0x46Au);
    EXPECT_EQ(records[0].wParam, 1u);
    EXPECT_EQ(records[0].lParam, 93);
    EXPECT_EQ(records[1].message, 0x4CAu);
    EXPECT_EQ(records[1].wParam, 2u);
    EXPECT_EQ(records[1].lParam, 72);
    EXPECT_EQ(records[2].message, 0x4CBu);
    auto* record = reinterpret_cast<structElemCmdResult*>(records[2].lParam);
    auto* second = reinterpret_cast<CCountedMap*>(records[2].wParam);
    EXPECT_EQ(record->strOperation, "强制元件");
    EXPECT_EQ(record->nResult, 1);
    EXPECT_EQ(record->nCmdCode, 125);
    delete record; // the receiver owns what came
    delete second;
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(records[i].message, 0x4CCu);
        EXPECT_EQ(records[i].wParam, 0u);
    }
    // Result 1 with state 1 gives 1, result 1 with state 0 gives 0, and result 3 gives -1 whatever
    // the state is.
    EXPECT_EQ(records[3].lParam, 1);
    EXPECT_EQ(records[4].lParam, 0);
    EXPECT_EQ(records[5].lParam, -1);
    EXPECT_EQ(CCountedMap::s_alive, 0);
}

TEST_F(Facade, NothingIsPostedToAGoneWindowAndThePayloadIsFreed)
{
    platform::TargetId gone;
    {
        // Ends with the block, which leaves an id that was once valid but no longer has a target.
        CRecordingTarget window;
        gone = window.Id();
    }
    ASSERT_EQ(CComm::RunCommThread(std::make_shared<CDeliveryCmd>(gone, comm_msg::kElemCmdResult, 1)), 0);
    // A target id of 0 has to free its payload in the same way as a stale one.
    ASSERT_EQ(CComm::RunCommThread(std::make_shared<CDeliveryCmd>(0, comm_msg::kElemCmdResult, 1)), 0);
    ASSERT_EQ(CComm::RunCommThread(std::make_shared<CDeliveryCmd>(gone, comm_msg::kTransferResult, 1)), 0);
    fence();
    // Zero shows that the messages were never queued, not that they were queued and then discarded
    // on delivery.
    EXPECT_EQ(CMessagePort::Instance().ProcessPending(), 0u);
    EXPECT_EQ(CCountedMap::s_alive, 0);
}

// --- idle close, wake-up and shutdown ---

// A serial medium that only counts what is done to it.
class CCountingSerial : public CSerial {
public:
    int Open() override
    {
        ++opens;
        open = true;
        return 1;
    }
    int Close() override
    {
        // Only a close that finds the port open is counted, so repeated closes while idle don't
        // hide whether the port was really closed once. Open() counts every call.
        if (open) ++closes;
        open = false;
        return 1;
    }
    int IsOpen() override { return open ? 1 : 0; }
    // The counters are atomic because the worker opens and closes the medium while the test thread
    // reads them.
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<bool> open{false};
};

TEST_F(Facade, IdleCloseClosesOnceSleepsAndReopensForTheNextCommand)
{
    structCommTimings timings;
    timings.nIdleCloseMs = 30;
    CComm::SetTimings(timings);
    auto owned = std::make_unique<CCountingSerial>();
    // Ownership moves to the library on the next line. This pointer stays usable until the library
    // is destroyed in TearDown.
    CCountingSerial* medium = owned.get();
    CComm::GetCommThread()->GetProCPP()->ReplaceSerial(std::move(owned));

    fence();
    EXPECT_EQ(medium->opens, 1); // opened for the command
    CXThread* worker = CComm::GetCommThread();
    // Waiting for the worker to fall asleep comes first, because the close counts are settled only
    // after the idle transition.
    ASSERT_TRUE(eventually([&] { return !worker->IsAwake(); }));
    EXPECT_EQ(medium->closes, 1);
    EXPECT_EQ(worker->IdleCloseCount(), 1);
    // More than three times the 30 ms idle limit, so a worker that kept polling would show up in
    // the wake or close counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // several idle periods
    EXPECT_EQ(worker->WakeCount(), 0); // asleep, not polling
    EXPECT_EQ(medium->closes, 1);

    // A plain bool is enough, because the wait-mode call returns only after the body has written
    // it.
    bool openWhenRun = false;
    auto cmd = stub("after", EXECUTE_WAIT, LEVEL_NORMAL, log);
    cmd->m_body = [&](CStubCmd&) {
        openWhenRun = medium->open;
        return 1;
    };
    EXPECT_EQ(CComm::RunCommThread(cmd), 1);
    EXPECT_TRUE(openWhenRun);
    EXPECT_EQ(medium->opens, 2);
    EXPECT_EQ(worker->WakeCount(), 1);
}

// The risky moment is a command queued just as the worker decides to sleep. If its wake-up were
// missed, the command would stay in the queue and the count would never reach kCount.
TEST_F(Facade, NoWakeUpIsLostAroundTheIdleTransition)
{
    structCommTimings timings;
    timings.nIdleCloseMs = 1;
    CComm::SetTimings(timings);
    CComm::GetCommThread()->GetProCPP()->ReplaceSerial(std::make_unique<CCountingSerial>());
    constexpr int kCount = 10000;
    std::atomic<int> ran{0};
    // A fixed seed gives the same sequence of pauses on every run.
    std::mt19937 random(99);
    for (int i = 0; i < kCount; ++i) {
        auto cmd = std::make_shared<CStubCmd>("", EXECUTE_POST, LEVEL_NORMAL, nullptr);
        cmd->m_body = [&](CStubCmd&) {
            ++ran;
            return 1;
        };
        ASSERT_EQ(CComm::RunCommThread(cmd), 0);
        // Three values in forty cause a pause, of 0, 700 or 1400 microseconds. These fall on both
        // sides of the 1 ms idle limit, so commands arrive before, during and after the
        // transition.
        int pause = static_cast<int>(random() % 40);
        if (pause < 3) std::this_thread::sleep_for(std::chrono::microseconds(pause * 700));
    }
    EXPECT_TRUE(eventually([&] { return ran == kCount; }));
    // Without any idle close the test would not have exercised the transition at all.
    EXPECT_GT(CComm::GetCommThread()->IdleCloseCount(), 0);
}

TEST_F(Facade, DestroyDeletesQueuedCommandsWithoutMessages)
{
    CRecordingTarget window;
    startGate(stub("gate", EXECUTE_POST, LEVEL_NORMAL, log));
    // Weak pointers don't keep the commands alive, so they show whether the library has deleted
    // them.
    std::vector<std::weak_ptr<CVirtualCmd>> queued;
    for (int i = 0; i < 5; ++i) {
        auto cmd = std::make_shared<CDeliveryCmd>(window.Id(), comm_msg::kElemCmdResult, 1);
        queued.push_back(cmd);
        ASSERT_EQ(CComm::RunCommThread(cmd), 0);
    }
    // The library ends while the gate still runs, so nothing else can start.
    CXThread* worker = CComm::GetCommThread();
    // Runs on another thread because the gate command still occupies the worker. The gate may open
    // only after IsStopping() is seen, or the worker could go on to the queued commands first.
    auto destroyed = std::async(std::launch::async, [] { CComm::Destroy(); });
    ASSERT_TRUE(eventually([&] { return worker->IsStopping(); }));
    gate.open.set_value();
    destroyed.get();
    EXPECT_EQ(CComm::m_communicate.load(), nullptr);
    for (auto& q : queued) EXPECT_TRUE(q.expired());
    CMessagePort::Instance().ProcessPending();
    // Deleted commands never ran, so they created no payload and posted nothing.
    EXPECT_EQ(window.Records().size(), 0u);
    EXPECT_EQ(log.Names(), (Names{"gate"}));
    // A later call starts a new library.
    fence();
}

TEST_F(Facade, DestroyWakesASleepingWorker)
{
    structCommTimings timings;
    timings.nIdleCloseMs = 5;
    CComm::SetTimings(timings);
    CComm::GetCommThread()->GetProCPP()->ReplaceSerial(std::make_unique<CCountingSerial>());
    fence();
    // The worker has to be asleep first, since an awake one could notice the shutdown without
    // being woken.
    ASSERT_TRUE(eventually([&] { return !CComm::GetCommThread()->IsAwake(); }));
    CComm::Destroy();
    EXPECT_EQ(CComm::m_communicate.load(), nullptr);
}

// For product 17 the cases give 0 below firmware 1000, 1 from 1000 to 2999 and 2 from 3000 to
// 3999, while at 4000 the current version is kept. Product 110 gives 1 at firmware 900 and 0 at
// 5000.
TEST(PLCVersion, FromProductCodeAndFirmware)
{
    struct Case { int product, firmware, current, expected; };
    const Case cases[] = {
        {110, 900, 0, 1}, {17, 900, 2, 0}, {17, 999, 1, 0}, {17, 1000, 0, 1}, {17, 2999, 0, 1},
        {17, 3000, 0, 2}, {17, 3999, 1, 2}, {17, 4000, 2, 2}, {17, 4000, 1, 1}, {110, 5000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CComm::PLCVersionFor(c.product, c.firmware, c.current), c.expected) << c.product << "/" << c.firmware;
    CComm::m_nPLCVersion = 2;
    // The stored version serves as the current one, so firmware 4000 leaves the 2 in place.
    CComm::UpdatePLCVersion(17, 4000);
    EXPECT_EQ(CComm::m_nPLCVersion, 2);
    CComm::UpdatePLCVersion(110, 900);
    EXPECT_EQ(CComm::m_nPLCVersion, 1);
    // The version is static and outlives this test, so it is set back to 0 for the others.
    CComm::m_nPLCVersion = 0;
}

TEST_F(Facade, OpenKeepsACopyOfTheSettings)
{
    auto plc = fakeplc::CFakePLC::OnPty();
    ASSERT_TRUE(plc);
    CSerial* serial = CComm::GetCommThread()->GetProCPP()->GetSerial();
    serial->SetDeviceName(plc->SlavePath());
    {
        structSerialInfo onStack;
        onStack.nBaudRate = 57600;
        ASSERT_EQ(CComm::OpenCPPSerialPort(&onStack), 1);
        // Changed after the port was opened and then destroyed with the block: had the library
        // kept the pointer, the check below would not find 57600.
        onStack.nBaudRate = 1200;
    }
    ASSERT_TRUE(serial->Settings());
    EXPECT_EQ(serial->Settings()->nBaudRate, 57600);
    // Closing drops the connection but not the settings, which the worker needs to reopen the port
    // by itself.
    EXPECT_EQ(CComm::CloseCPPSerialPort(), 1);
    EXPECT_EQ(serial->IsOpen(), 0);
    // The worker reopens it with the copy before a command.
    bool openWhenRun = false;
    auto cmd = stub("cmd", EXECUTE_WAIT, LEVEL_NORMAL, log);
    cmd->m_body = [&](CStubCmd&) {
        openWhenRun = serial->IsOpen() == 1;
        return 1;
    };
    EXPECT_EQ(CComm::RunCommThread(cmd), 1);
    EXPECT_TRUE(openWhenRun);
}

} // namespace
