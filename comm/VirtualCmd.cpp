/*
 * Takes a PLC command from its binding to a delivered result and settles the race between the
 * worker that runs it and a caller that may stop waiting. The done, abandoned and cancelled flags
 * share m_doneMutex: whichever of commit and give-up gets the lock first decides, and the later
 * one changes nothing. A thread-local pointer to the running command lets code inside an exchange
 * ask whether its caller is still there without being handed the command.
 */
#include "VirtualCmd.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/BusyWait.h"

namespace {
// The command the worker thread runs (null on every other thread).
thread_local const CVirtualCmd* t_pRunning = nullptr;
} // namespace

// Remembers the command marked before, so that nested scopes work: when the inner one ends,
// questions go to the outer command again. Scopes must end on the thread that opened them, in
// reverse order.
CVirtualCmd::CRunningScope::CRunningScope(const CVirtualCmd& command) : m_pOuter(t_pRunning)
{
    t_pRunning = &command;
}

CVirtualCmd::CRunningScope::~CRunningScope() { t_pRunning = m_pOuter; }

bool CVirtualCmd::RunningIsAbandoned() { return t_pRunning && t_pRunning->IsAbandoned(); }

// Checks for abandonment before each sleep. A pause of 50 ms sleeps about 20, 20 and 10 ms; a zero
// or negative one returns without sleeping, yet still reports false for a given-up command.
bool CVirtualCmd::PauseUnlessAbandoned(int ms)
{
    // In slices, so that a given-up command ends within one.
    constexpr int kSliceMs = 20;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    for (;;) {
        if (RunningIsAbandoned()) return false;
        // The cast cuts off fractions, so less than one millisecond left counts as finished.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(kSliceMs)));
    }
}

CVirtualCmd::CVirtualCmd() = default;

CVirtualCmd::CVirtualCmd(EnumExecuteMode mode, EnumCommandLevel level) : m_nMode(mode), m_nLevel(level) {}

CVirtualCmd::~CVirtualCmd() = default;

// The last binding wins through m_nProtocolKind. The other protocol's pointers are not cleared, so
// a non-null pointer does not tell which protocol is bound.
void CVirtualCmd::SetProCPP(CProCPP* protocol, CProCPPBuffer* buffer)
{
    m_pProCPP = protocol;
    m_pProCPPBuffer = buffer;
    m_nProtocolKind = PROTOCAL_CPP;
}

void CVirtualCmd::SetModbus(CModbusProtocol* master, CModbusBuffer* buffer)
{
    m_pModbus = master;
    m_pModbusBuffer = buffer;
    m_nProtocolKind = PROTOCAL_MODBUS;
}

int CVirtualCmd::RunBoundProtocol()
{
    if (m_nProtocolKind == PROTOCAL_CPP) return ExecCPP();
    if (m_nProtocolKind == PROTOCAL_MODBUS) return ExecModbus();
    return comm_result::kFailed;
}

int CVirtualCmd::WaitDone(int limitMs)
{
    if (m_nMode != EXECUTE_WAIT) return 1;
    // On the UI thread the installed waiter keeps the program responsive and
    // lets the user give the command up; elsewhere the caller blocks.
    const platform::EnumWaitEnd end = platform::g_fWaitUntil([this] { return IsDone(); }, limitMs, [this](int ms) {
        std::unique_lock lock(m_doneMutex);
        return m_doneSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bDone; });
    });
    // The flag is read again under the lock because the worker may commit just after the wait ran
    // out. Such a late result still counts as done and returns 1; otherwise the command is marked
    // abandoned in the same locked step, so no commit can slip in between.
    std::lock_guard lock(m_doneMutex);
    if (m_bDone) return 1;
    m_bAbandoned = true;
    m_bCancelled = end == platform::EnumWaitEnd::Cancelled;
    return 0;
}

bool CVirtualCmd::IsCancelled() const
{
    std::lock_guard lock(m_doneMutex);
    return m_bCancelled;
}

void CVirtualCmd::Abandon()
{
    std::lock_guard lock(m_doneMutex);
    if (!m_bDone) m_bAbandoned = true;
}

bool CVirtualCmd::IsDone() const
{
    std::lock_guard lock(m_doneMutex);
    return m_bDone;
}

bool CVirtualCmd::IsAbandoned() const
{
    std::lock_guard lock(m_doneMutex);
    return m_bAbandoned;
}

bool CVirtualCmd::CommitResult(int32_t result, const std::function<void()>& copyOut)
{
    {
        std::lock_guard lock(m_doneMutex);
        if (m_bAbandoned) return false;
        // Runs with the lock held: a caller whose wait ends now blocks in WaitDone until the
        // writes are complete and then finds the command done. For that reason copyOut must not
        // call IsDone, IsAbandoned or anything else that takes this lock, or it deadlocks.
        if (copyOut) copyOut();
        m_result.SetResult(result);
        m_bDone = true;
        m_doneSignal.notify_all();
    }
    // Called after the lock is released, because the waiter's condition is IsDone, which needs
    // that lock. The released caller may drop its share at this point, so the worker's side must
    // still hold one.
    if (m_nMode == EXECUTE_WAIT) platform::g_fWakeBusyWaiter();
    return true;
}

void CVirtualCmd::Discard()
{
    {
        std::lock_guard lock(m_doneMutex);
        // A result already delivered is not overwritten by the refusal, and an abandoned command
        // has nobody left to release.
        if (m_bDone || m_bAbandoned) return;
        m_result.SetResult(comm_result::kRefused);
        m_bDone = true;
        m_doneSignal.notify_all();
    }
    if (m_nMode == EXECUTE_WAIT) platform::g_fWakeBusyWaiter();
}

bool CVirtualCmd::PostResult(platform::TargetId window, uint32_t message, platform::WPARAM wParam,
                             platform::LPARAM lParam)
{
    if (!window) return false;
    return platform::CMessagePort::Instance().Post(window, message, wParam, lParam);
}

bool CVirtualCmd::PostUnlessAbandoned(platform::TargetId window, uint32_t message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    // The lock is held across the post, so Abandon cannot return between the check and the
    // message.
    std::lock_guard lock(m_doneMutex);
    if (m_bAbandoned) return false;
    return PostResult(window, message, wParam, lParam);
}

bool CVirtualCmd::PostOwned(platform::TargetId window, uint32_t message, platform::WPARAM wParam,
                            platform::LPARAM lParam, const std::function<void()>& freePayload)
{
    // The port frees the payload when the message cannot be posted, and also
    // when its window goes away before the message is handled.
    return platform::CMessagePort::Instance().PostOwned(window, message, wParam, lParam, freePayload);
}

int32_t CVirtualCmd::MapCPPResult(int protocolResult)
{
    switch (protocolResult) {
    case 1: return comm_result::kSuccess;
    case -9: return comm_result::kNotOpen;
    case -7: return comm_result::kTimeout;
    default: return comm_result::kFailed;
    }
}

int32_t CVirtualCmd::MapModbusResult(int masterResult)
{
    switch (masterResult) {
    case 0: return comm_result::kSuccess;
    case 32: return comm_result::kNotOpen;
    case 39: return comm_result::kTimeout;
    default: return comm_result::kFailed;
    }
}
