// The GUI's busy waiter: the event loop runs while the UI thread waits, the
// dialog's Cancel gives the work up, the limit ends a wait, waits nest.
#include "platform/qt/QtBusyWaiter.h"
#include "tests/support/WindowClick.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;

namespace {

// A worker that finishes when told to (or at once), and wakes the waiter.
struct structWorker {
    std::atomic<bool> done{false};
    std::thread thread;
    void finishAfter(int ms)
    {
        thread = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            done = true;
            g_fWakeBusyWaiter();
        });
    }
    ~structWorker()
    {
        if (thread.joinable()) thread.join();
    }
};

} // namespace

TEST(QtBusyWaiter, TheEventLoopKeepsRunningWhileTheUIThreadWaits)
{
    CQtBusyWaiter waiter;
    ASSERT_EQ(g_fBusyWaiter(), &waiter);
    ASSERT_TRUE(waiter.ServesThisThread());
    structWorker worker;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    worker.finishAfter(600);
    const EnumWaitEnd end = g_fWaitUntil([&] { return worker.done.load(); }, 30000, [](int) {
        ADD_FAILURE() << "the UI thread blocked";
        return false;
    });
    EXPECT_EQ(end, EnumWaitEnd::Done);
    // 600 ms of 10 ms ticks: a blocked thread would have seen none.
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(waiter.Depth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtBusyWaiter, ALongWaitShowsItsDialogWhoseCancelGivesTheWorkUp)
{
    CQtBusyWaiter waiter;
    // Another window of the program, whose button the user tries before the dialog shows.
    QWidget other;
    auto* otherButton = new QPushButton("other", &other);
    other.resize(200, 100);
    otherButton->setGeometry(10, 10, 120, 40);
    other.show();
    int otherPressed = 0;
    QObject::connect(otherButton, &QPushButton::clicked, [&] { ++otherPressed; });
    QTimer::singleShot(50, [&] {
        EXPECT_EQ(waiter.BusyDialog(), nullptr);
        g_fClickThroughWindow(otherButton);
    });
    bool shown = false;
    QString text;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QProgressDialog* dialog = waiter.BusyDialog()) {
            look.stop();
            shown = true;
            text = dialog->labelText();
            g_fClickThroughWindow(dialog->findChild<QPushButton*>());
        }
    });
    look.start(20);
    const EnumWaitEnd end = waiter.Wait([] { return false; }, 60000);
    EXPECT_EQ(end, EnumWaitEnd::Cancelled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, waiter.BusyText());
    EXPECT_EQ(waiter.BusyDialog(), nullptr);
    EXPECT_EQ(otherPressed, 0) << "a click on another window went through while the program waited";
}

TEST(QtBusyWaiter, TheLimitEndsAWaitAndWaitsNest)
{
    CQtBusyWaiter waiter;
    EXPECT_EQ(waiter.Wait([] { return false; }, 150), EnumWaitEnd::TimedOut);

    // A wait begun while another runs (a timer's work) ends first; the outer one then sees its own end.
    structWorker outer;
    EnumWaitEnd inner = EnumWaitEnd::TimedOut;
    int depthInside = 0;
    QTimer::singleShot(50, [&] {
        structWorker nested;
        nested.finishAfter(100);
        depthInside = waiter.Depth() + 1;
        inner = waiter.Wait([&] { return nested.done.load(); }, 30000);
        outer.finishAfter(50);
    });
    EXPECT_EQ(waiter.Wait([&] { return outer.done.load(); }, 30000), EnumWaitEnd::Done);
    EXPECT_EQ(inner, EnumWaitEnd::Done);
    EXPECT_EQ(depthInside, 2);
}

TEST(QtBusyWaiter, AnotherThreadBlocksAsBefore)
{
    CQtBusyWaiter waiter;
    EnumWaitEnd end = EnumWaitEnd::Cancelled;
    bool blocked = false;
    std::thread([&] {
        EXPECT_FALSE(waiter.ServesThisThread());
        end = g_fWaitUntil([] { return false; }, 10, [&](int ms) {
            blocked = ms == 10;
            return true;
        });
    }).join();
    EXPECT_TRUE(blocked);
    EXPECT_EQ(end, EnumWaitEnd::Done);
}
