#include "platform/MessagePort.h"
#include "platform/WinMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace platform;

namespace {
constexpr uint32_t k_message = WM_USER + 106;
}

TEST(MessagePort, PostedMessagesRunOnTheUIThreadInOrder)
{
    CMessagePort port;
    std::vector<std::pair<WPARAM, std::thread::id>> seen;
    TargetId target = port.Register([&](uint32_t, WPARAM w, LPARAM) -> LRESULT {
        seen.push_back({w, std::this_thread::get_id()});
        return 0;
    });
    std::thread worker([&] {
        for (WPARAM i = 0; i < 5; ++i)
            EXPECT_TRUE(port.Post(target, k_message, i, 0));
    });
    worker.join();
    EXPECT_TRUE(seen.empty()); // nothing runs before the UI thread takes the queue
    EXPECT_EQ(port.ProcessPending(), 5u);
    ASSERT_EQ(seen.size(), 5u);
    for (WPARAM i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].first, i);
        EXPECT_EQ(seen[i].second, std::this_thread::get_id());
    }
    EXPECT_FALSE(port.Post(target + 1, k_message, 0, 0));
}

TEST(MessagePort, SendFromAWorkerWaitsUntilHandled)
{
    CMessagePort port;
    std::atomic<bool> handled{false};
    TargetId target = port.Register([&](uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
        handled = true;
        return static_cast<LRESULT>(w) + l;
    });
    auto result = std::async(std::launch::async, [&] { return port.Send(target, k_message, 40, 2); });
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_FALSE(handled);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        port.WaitAndProcess(10);
    EXPECT_EQ(result.get(), 42);
}

TEST(MessagePort, SendOnTheUIThreadIsADirectCall)
{
    CMessagePort port;
    int depth = 0;
    TargetId target = 0;
    target = port.Register([&](uint32_t, WPARAM w, LPARAM) -> LRESULT {
        ++depth;
        if (w > 0) return port.Send(target, k_message, w - 1, 0) + 1; // re-entrant, no deadlock
        return 0;
    });
    EXPECT_EQ(port.Send(target, k_message, 3, 0), 3);
    EXPECT_EQ(depth, 4);
}

TEST(MessagePort, UnregisterReleasesAWaitingSender)
{
    CMessagePort port;
    TargetId target = port.Register([](uint32_t, WPARAM, LPARAM) -> LRESULT { return 1; });
    auto result = std::async(std::launch::async, [&] { return port.Send(target, k_message, 0, 0); });
    // Wait until the send is queued, then drop the target without handling it.
    while (port.IsTarget(target)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) break;
        port.Unregister(target);
    }
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(port.ProcessPending(), 0u);
}

TEST(MessagePort, RecordingTargetKeepsWhatArrives)
{
    CMessagePort port;
    CRecordingTarget sink(port);
    port.Post(sink.Id(), k_message, 1, 2);
    port.Post(sink.Id(), WM_CLOSE, 0, 0);
    port.ProcessPending();
    ASSERT_EQ(sink.Records().size(), 2u);
    EXPECT_EQ(sink.Records()[0].lParam, 2);
    EXPECT_EQ(sink.Count(WM_CLOSE), 1u);
}

// One window takes in what has come for it; the others' messages wait their turn.
TEST(MessagePort, OneTargetsMessagesRunAloneInOrderAndTheOthersStayQueued)
{
    CMessagePort port;
    CRecordingTarget mine(port);
    CRecordingTarget other(port);
    port.Post(other.Id(), k_message, 1, 0);
    port.Post(mine.Id(), k_message, 2, 0);
    port.Post(other.Id(), k_message, 3, 0);
    port.Post(mine.Id(), k_message, 4, 0);
    EXPECT_EQ(port.ProcessPendingFor(mine.Id()), 2u);
    ASSERT_EQ(mine.Records().size(), 2u);
    EXPECT_EQ(mine.Records()[0].wParam, 2u);
    EXPECT_EQ(mine.Records()[1].wParam, 4u);
    EXPECT_TRUE(other.Records().empty());
    EXPECT_EQ(port.ProcessPending(), 2u);
    ASSERT_EQ(other.Records().size(), 2u);
    EXPECT_EQ(other.Records()[0].wParam, 1u);
    EXPECT_EQ(other.Records()[1].wParam, 3u);
    EXPECT_EQ(mine.Records().size(), 2u);
}

TEST(MessagePort, OwnedPayloadIsFreedExactlyWhenNeverHandled)
{
    CMessagePort port;
    int handled = 0, freed = 0;
    TargetId target = port.Register([&](uint32_t, WPARAM, LPARAM) -> LRESULT { ++handled; return 0; });

    EXPECT_TRUE(port.PostOwned(target, k_message, 0, 0, [&] { ++freed; }));
    port.ProcessPending();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(freed, 0); // the handler took it over

    EXPECT_TRUE(port.PostOwned(target, k_message, 0, 0, [&] { ++freed; }));
    port.Unregister(target); // the window closes before the message is handled
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(port.ProcessPending(), 0u);

    EXPECT_FALSE(port.PostOwned(target, k_message, 0, 0, [&] { ++freed; }));
    EXPECT_EQ(freed, 2);

    {
        CMessagePort shortLived;
        TargetId t = shortLived.Register([](uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; });
        shortLived.PostOwned(t, k_message, 0, 0, [&] { ++freed; });
    }
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(handled, 1);
}
