#pragma once
// The base of every PLC command. A command carries its execute mode (wait
// or post), its level (urgent or normal), its own result holder, and the
// protocol it was bound to by the worker. Execute runs the exchange and
// delivers the result: to a waiting caller through the done signal, or as
// a message to the caller's window.
//
// A command queued in wait mode is shared between the waiting caller and
// the queue (std::shared_ptr): whichever lets go last frees it. A caller
// whose wait runs out abandons the command; from then on the command never
// touches the caller's records: commands of that mode write into them only
// through CommitResult, which does nothing for an abandoned command.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "CommTypes.h"
#include "ExecuteResult.h"
#include "platform/MessagePort.h"

class CProCPP;
class CProCPPBuffer;
class CModbusProtocol;
class CModbusBuffer;

// The kinds that the queue's duplicate rules know.
enum class EnumCmdKind {
    Other,
    WatchRegistration, // registers the watched elements
    WatchRead,         // reads the watched values
    StateQuery,        // reads the run state
};

class CVirtualCmd {
public:
    CVirtualCmd(); // wait mode, urgent
    CVirtualCmd(EnumExecuteMode mode, EnumCommandLevel level);
    virtual ~CVirtualCmd();
    CVirtualCmd(const CVirtualCmd&) = delete;
    CVirtualCmd& operator=(const CVirtualCmd&) = delete;

    virtual void SetProCPP(CProCPP* protocol, CProCPPBuffer* buffer);
    virtual void SetModbus(CModbusProtocol* master, CModbusBuffer* buffer);
    virtual EnumExecuteMode GetMode() const { return m_nMode; }
    virtual EnumExecuteMode GetExecuteMode() const { return m_nMode; }
    virtual EnumCommandLevel GetLevel() const { return m_nLevel; }
    virtual EnumCommandLevel GetCommandLevel() const { return m_nLevel; }
    virtual CProCPP* GetProCPP() const { return m_pProCPP; }
    virtual CProCPPBuffer* GetProCPPBuffer() const { return m_pProCPPBuffer; }
    virtual CModbusProtocol* GetModbus() const { return m_pModbus; }
    virtual CModbusBuffer* GetModbusBuffer() const { return m_pModbusBuffer; }
    virtual void SetCommandLevel(EnumCommandLevel level) { m_nLevel = level; }
    virtual void SetExecuteMode(EnumExecuteMode mode) { m_nMode = mode; }
    // Runs the command and delivers its result; returns the result code.
    virtual int Execute() = 0;
    virtual int ExecCPP() = 0;
    virtual int ExecModbus() = 0;
    // What the queue's duplicate rules see.
    virtual EnumCmdKind GetKind() const { return EnumCmdKind::Other; }
    // The window a transfer posts its result to (0 for every other command).
    virtual platform::TargetId GetTransferWindow() const { return 0; }

    // 0 frame protocol, 1 Modbus, -1 not bound.
    int GetProtocolKind() const { return m_nProtocolKind; }
    CExecuteResult& Result() { return m_result; }
    const CExecuteResult& Result() const { return m_result; }

    // Set by the queue (under its lock) when the worker takes the command.
    bool IsStarted() const { return m_bStarted; }
    void SetStarted() { m_bStarted = true; }

    // Caller side: in wait mode waits for the done signal at most limitMs;
    // 0 when the wait ran out or the user gave it up (the command is then
    // abandoned), else 1. In post mode 1 at once. On the UI thread the wait
    // goes through the installed busy waiter (platform/BusyWait.h).
    int WaitDone(int limitMs);
    bool IsDone() const;
    // The caller no longer waits: the worker ends the exchange at its next step.
    bool IsAbandoned() const;
    // The caller's user gave the wait up (the command is abandoned as well).
    bool IsCancelled() const;
    // The caller gives a posted command up without waiting for it: it is never
    // sent when the worker has not taken it yet, else its exchange ends at the
    // next step. Nothing changes for a command that has delivered its result.
    void Abandon();

    // Worker side. Stores the result and, unless the waiting caller has
    // given up, runs copyOut (the writes into the caller's records) and
    // signals the end. False when the caller had given up.
    bool CommitResult(int32_t result, const std::function<void()>& copyOut = {});
    // Stores the result without signalling (commands that report only by message).
    void StoreResult(int32_t result) { m_result.SetResult(result); }
    // The command leaves the queue without running: a waiting caller is
    // released with 62352, nothing is posted.
    void Discard();

    // Posting to the caller's window: false (nothing posted) when the
    // window is null or gone.
    static bool PostResult(platform::TargetId window, uint32_t message, platform::WPARAM wParam,
                           platform::LPARAM lParam);
    // Posts a message whose parameters point to objects the receiver then
    // owns; when nothing could be posted, freePayload runs and frees them.
    static bool PostOwned(platform::TargetId window, uint32_t message, platform::WPARAM wParam,
                          platform::LPARAM lParam, const std::function<void()>& freePayload);
    // Posts the result unless the caller has given the command up, in one
    // step with Abandon: once Abandon has returned, the answer has been
    // posted or never will be.
    bool PostUnlessAbandoned(platform::TargetId window, uint32_t message, platform::WPARAM wParam,
                             platform::LPARAM lParam);

    // Worker side: whether the caller of the command this thread runs has
    // given it up (a cancelled or timed-out wait). The protocols look at it
    // between polls and end the exchange early; false outside a command.
    static bool RunningIsAbandoned();
    // A worker's pause that ends early when the caller gives the command
    // up; false when it did.
    static bool PauseUnlessAbandoned(int ms);
    // Marks the command this thread runs for as long as the scope lives.
    class CRunningScope {
    public:
        explicit CRunningScope(const CVirtualCmd& command);
        ~CRunningScope();
        CRunningScope(const CRunningScope&) = delete;
        CRunningScope& operator=(const CRunningScope&) = delete;

    private:
        const CVirtualCmd* m_pOuter;
    };

    // Protocol outcomes as command results.
    static int32_t MapCPPResult(int protocolResult);    // 1→1, -9→4, -7→3, else 2
    static int32_t MapModbusResult(int masterResult);   // 0→1, 32→4, 39→3, else 2

protected:
    // ExecCPP or ExecModbus by the bound protocol; 2 when none is bound.
    int RunBoundProtocol();

private:
    EnumExecuteMode m_nMode = EXECUTE_WAIT;
    EnumCommandLevel m_nLevel = LEVEL_URGENT;
    int m_nProtocolKind = -1;
    CProCPPBuffer* m_pProCPPBuffer = nullptr;
    CModbusBuffer* m_pModbusBuffer = nullptr;
    CProCPP* m_pProCPP = nullptr;
    CModbusProtocol* m_pModbus = nullptr;
    CExecuteResult m_result;
    bool m_bStarted = false;

    mutable std::mutex m_doneMutex;
    std::condition_variable m_doneSignal;
    bool m_bDone = false;
    bool m_bAbandoned = false;
    bool m_bCancelled = false;
};
