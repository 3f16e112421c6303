#pragma once
// How the UI thread waits for work that another thread does (a PLC command,
// a dial): without a waiter installed the caller simply blocks; the GUI
// installs one that keeps the event loop running, shows that the work is
// under way and lets the user give it up. Workers call g_fWakeBusyWaiter
// when what a waiter waits for may have changed, so that it looks at once.

#include <functional>

namespace platform {

enum class EnumWaitEnd {
    Done,      // the condition holds
    TimedOut,  // the limit passed first
    Cancelled, // the user gave the work up
};

class IBusyWaiter {
public:
    virtual ~IBusyWaiter() = default;
    // Called on the UI thread: returns when isDone() holds, after limitMs,
    // or when the user cancels. isDone is called on the UI thread only.
    virtual EnumWaitEnd Wait(const std::function<bool()>& isDone, int limitMs) = 0;
    // Any thread: something a waiting call waits for may have changed.
    virtual void Wake() = 0;
    // Whether the calling thread is the one the waiter serves (the UI thread).
    virtual bool ServesThisThread() const = 0;
};

// The installed waiter, or null.
IBusyWaiter* g_fBusyWaiter();
// Installs a waiter (not owned); null removes it.
void g_fSetBusyWaiter(IBusyWaiter* waiter);
// Wakes the installed waiter, if any (any thread).
void g_fWakeBusyWaiter();

// Waits for isDone on the calling thread: through the installed waiter on
// the thread it serves, else by blocking on the condition variable the worker
// signals (wait(deadline) must return when isDone may have changed).
// Blocking waits cannot be cancelled.
EnumWaitEnd g_fWaitUntil(const std::function<bool()>& isDone, int limitMs,
                         const std::function<bool(int remainingMs)>& blockingWait);

} // namespace platform
