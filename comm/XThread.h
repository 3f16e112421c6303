#pragma once
// The communication worker: one thread that takes the queued commands one
// at a time and runs them over the selected protocol. With no work it
// waits on a condition; after the idle period it closes the link and sleeps
// until a command comes. It never polls while waiting.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "CommTypes.h"
#include "model/SettingsTypes.h"
#include "platform/MessagePort.h"

class CTaskPool;
class CProCPP;
class CProCPPBuffer;
class CModbusProtocol;
class CModbusBuffer;

class CXThread {
public:
    CXThread(); // the thread does not run until the first Resume
    ~CXThread();
    CXThread(const CXThread&) = delete;
    CXThread& operator=(const CXThread&) = delete;

    void SetTaskPool(std::shared_ptr<CTaskPool> pool);
    // Wakes the worker (starting it the first time).
    void Resume();
    // Ends the worker after the running command; waits at most waitMs. False
    // when the worker did not end in time (it is then left to finish on its own).
    bool Shutdown(int waitMs = 2000);

    void SetProtocol(int type);
    int GetProtocol() const;
    void SetInterface(int type);
    void SetCPPConfig(const structSerialInfo& settings, platform::TargetId window);
    void SetModbusConfig(const structMSerialInfo& settings, platform::TargetId window);
    void ClearWatch();
    void SetIdleCloseMs(int ms);
    // While held, a command does not reopen a closed link: it fails at once
    // with "not open" (after a lost link, until the user chooses one again).
    void HoldReopen(bool hold);
    bool IsReopenHeld() const;

    // The frame protocol and its buffer, owned by the worker.
    CProCPP* GetProCPP() const;
    CProCPPBuffer* GetProCPPBuffer() const;
    // The Modbus master and its buffer, owned by the worker.
    CModbusProtocol* GetModbus() const;
    CModbusBuffer* GetModbusBuffer() const;

    // Runs f while no command executes (settings, open and close from the
    // caller's thread never overlap an exchange).
    int BetweenCommands(const std::function<int()>& f);

    // Observations for diagnostics and tests.
    bool IsAwake() const;        // false while asleep after the idle close
    bool IsStopping() const;     // Shutdown has begun
    int IdleCloseCount() const;  // idle closes so far
    int WakeCount() const;       // wake-ups from the sleep after an idle close

private:
    struct Core;
    static void run(std::shared_ptr<Core> core);
    static void idleWait(Core& core, std::unique_lock<std::mutex>& lock);

    std::shared_ptr<Core> m_core;
    std::thread m_thread;
    bool m_bStarted = false;
    std::mutex m_startMutex;
};
