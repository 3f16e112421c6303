#include "BusyWait.h"

#include <atomic>
#include <mutex>

namespace platform {

namespace {
std::atomic<IBusyWaiter*> g_pWaiter{nullptr};
// Held while a worker wakes the waiter, so that removing it waits for the wake to end.
std::mutex g_wakeMutex;
} // namespace

IBusyWaiter* g_fBusyWaiter() { return g_pWaiter.load(); }

void g_fSetBusyWaiter(IBusyWaiter* waiter)
{
    std::lock_guard lock(g_wakeMutex);
    g_pWaiter = waiter;
}

void g_fWakeBusyWaiter()
{
    std::lock_guard lock(g_wakeMutex);
    if (IBusyWaiter* waiter = g_pWaiter.load()) waiter->Wake();
}

EnumWaitEnd g_fWaitUntil(const std::function<bool()>& isDone, int limitMs,
                         const std::function<bool(int remainingMs)>& blockingWait)
{
    if (isDone()) return EnumWaitEnd::Done;
    IBusyWaiter* waiter = g_pWaiter.load();
    if (waiter && waiter->ServesThisThread()) return waiter->Wait(isDone, limitMs);
    return blockingWait(limitMs) ? EnumWaitEnd::Done : EnumWaitEnd::TimedOut;
}

} // namespace platform
