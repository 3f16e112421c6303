/*
 * Runs queued PLC commands one at a time on a single worker thread and closes the link after an
 * idle period. The worker waits under Core's mutex but executes under execMutex alone, so state
 * can be queried and a stop requested while an exchange lasts. Changes to the protocols' settings
 * go through BetweenCommands and therefore wait for the running command. Core is shared by the
 * object and the thread, which lets a worker that is still busy outlive the object. Resume has to
 * follow the queueing of a command, as it starts the thread the first time and wakes it later.
 */
#include "XThread.h"

#include <chrono>

#include "ProCPP.h"
#include "ProCPPBuffer.h"
#include "ModbusBuffer.h"
#include "ModbusProtocol.h"
#include "TaskPool.h"

struct CXThread::Core {
    std::mutex mutex; // guards the fields below and the sleep
    std::condition_variable wake;
    std::shared_ptr<CTaskPool> pool;
    bool stop = false;
    bool ended = false;
    bool awake = true;
    int idleCloseMs = 120000;
    int idleCloses = 0;
    int wakes = 0;
    // These two are atomic because callers set them without a lock while the worker reads them
    // under execMutex.
    std::atomic<int> protocol{PROTOCAL_CPP};
    std::atomic<bool> holdReopen{false};
    platform::TargetId window = 0;

    std::mutex execMutex; // held while a command executes
    // Each buffer is declared ahead of its protocol, whose constructor takes the pointer.
    std::unique_ptr<CProCPPBuffer> buffer = std::make_unique<CProCPPBuffer>();
    std::unique_ptr<CProCPP> proCPP = std::make_unique<CProCPP>(buffer.get());
    std::unique_ptr<CModbusBuffer> modbusBuffer = std::make_unique<CModbusBuffer>();
    std::unique_ptr<CModbusProtocol> modbus = std::make_unique<CModbusProtocol>(modbusBuffer.get());

    // Call with the mutex held, since SetTaskPool may replace the pool.
    bool hasWork() const { return pool && pool->GetCount() > 0; }
    // Each protocol goes before the buffer it was given, so it never holds a pointer to a
    // destroyed one.
    ~Core()
    {
        proCPP.reset();
        buffer.reset();
        modbus.reset();
        modbusBuffer.reset();
    }
};

CXThread::CXThread() : m_core(std::make_shared<Core>()) {}

CXThread::~CXThread()
{
    Shutdown();
}

void CXThread::SetTaskPool(std::shared_ptr<CTaskPool> pool)
{
    std::lock_guard lock(m_core->mutex);
    m_core->pool = std::move(pool);
}

void CXThread::Resume()
{
    {
        std::lock_guard start(m_startMutex);
        // The thread is started once only. The flag is not reset by Shutdown, so a later Resume
        // starts no second worker.
        if (!m_bStarted) {
            m_bStarted = true;
            m_thread = std::thread(&CXThread::run, m_core);
        }
    }
    // Taking the worker's lock orders this wake-up after the worker's last
    // look at the queue: it either saw the new command or is waiting now.
    std::lock_guard lock(m_core->mutex);
    m_core->wake.notify_all();
}

void CXThread::run(std::shared_ptr<Core> core)
{
    std::unique_lock lock(core->mutex);
    while (!core->stop) {
        if (!core->hasWork()) {
            idleWait(*core, lock);
            continue;
        }
        // This share keeps the queue alive through the command even if SetTaskPool swaps it once
        // the lock is released.
        std::shared_ptr<CTaskPool> pool = core->pool;
        lock.unlock();
        {
            // Held for one command and released before the next, which is where BetweenCommands
            // gets its turn. The mutex was given up first; the worker never holds both.
            std::lock_guard exec(core->execMutex);
            const bool reopen = !core->holdReopen;
            if (core->protocol == PROTOCAL_CPP) {
                pool->RunNextCPP(core->proCPP.get(), core->buffer.get(), reopen);
            } else if (core->protocol == PROTOCAL_MODBUS) {
                pool->RunNextModbus(core->modbus.get(), core->modbusBuffer.get(), reopen);
            } else {
                // No protocol of that type: the command ends unbound (result 2).
                pool->RunNext({});
            }
        }
        lock.lock();
    }
    // Reached as soon as stop is seen, even with commands still queued; those stay in the pool.
    core->ended = true;
    core->wake.notify_all();
}

// Entered and left with the lock held, though it is released while waiting and while closing the
// link. An early return means work or a stop came before the deadline, and the link stays open.
void CXThread::idleWait(Core& core, std::unique_lock<std::mutex>& lock)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(core.idleCloseMs);
    if (core.wake.wait_until(lock, deadline, [&] { return core.stop || core.hasWork(); })) return;

    // Idle for the whole period: close the link, then sleep until work comes.
    lock.unlock();
    {
        // Closing waits for execMutex so that it cannot cut into a BetweenCommands call that is
        // using the same protocol.
        std::lock_guard exec(core.execMutex);
        if (core.protocol == PROTOCAL_CPP) core.proCPP->IdleClose();
        else if (core.protocol == PROTOCAL_MODBUS) core.modbus->Close(); // the serial port and the TCP server alike
    }
    lock.lock();
    ++core.idleCloses;
    core.awake = false;
    core.wake.notify_all();
    // The condition is tested before sleeping, so a command queued while the link was closing is
    // picked up at once. Both counters still go up by one in that case.
    core.wake.wait(lock, [&] { return core.stop || core.hasWork(); });
    core.awake = true;
    ++core.wakes;
}

bool CXThread::Shutdown(int waitMs)
{
    {
        std::lock_guard lock(m_core->mutex);
        // Set under the lock so that the worker cannot test its condition, miss the flag and then
        // sleep through the notification.
        m_core->stop = true;
        m_core->wake.notify_all();
    }
    std::lock_guard start(m_startMutex);
    // True also when the thread was never started or an earlier call already joined or detached
    // it. m_startMutex stays held during the wait below, so a concurrent Resume blocks for up to
    // waitMs.
    if (!m_thread.joinable()) return true;
    std::unique_lock lock(m_core->mutex);
    bool ended = m_core->wake.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_core->ended; });
    lock.unlock();
    if (ended) {
        m_thread.join();
        return true;
    }
    // The running command has not finished: the worker keeps its own share
    // of what it uses and frees it when it ends.
    m_thread.detach();
    return false;
}

// Runs f on the calling thread once the current command has ended, which can take as long as that
// exchange. f must not call BetweenCommands, SetInterface or either config setter: the mutex is
// not recursive.
int CXThread::BetweenCommands(const std::function<int()>& f)
{
    std::lock_guard lock(m_core->execMutex);
    return f();
}

// Takes no lock: a running command finishes on the protocol it began with, and the new one applies
// from the next.
void CXThread::SetProtocol(int type)
{
    m_core->protocol = type;
}

int CXThread::GetProtocol() const
{
    return m_core->protocol;
}

void CXThread::SetInterface(int type)
{
    // The interface goes to the protocol selected at this moment.
    BetweenCommands([&] {
        // Any selection other than Modbus, an unknown type included, sends the interface to the
        // frame protocol.
        if (m_core->protocol == PROTOCAL_MODBUS) m_core->modbus->SetInterface(type);
        else m_core->proCPP->SetInterface(type);
        return 1;
    });
}

void CXThread::SetModbusConfig(const structMSerialInfo& settings, platform::TargetId window)
{
    // Reaches the Modbus master whichever protocol is selected. The window is stored in a second
    // step under the other mutex, so the two locks are not nested.
    BetweenCommands([&] { m_core->modbus->SetConfig(&settings); return 1; });
    std::lock_guard lock(m_core->mutex);
    m_core->window = window;
}

void CXThread::SetCPPConfig(const structSerialInfo& settings, platform::TargetId window)
{
    BetweenCommands([&] { m_core->proCPP->SetConfig(settings); return 1; });
    std::lock_guard lock(m_core->mutex);
    m_core->window = window;
}

void CXThread::ClearWatch()
{
    std::shared_ptr<CTaskPool> pool;
    {
        std::lock_guard lock(m_core->mutex);
        pool = m_core->pool;
    }
    // Purges after the lock is released, on a share of its own, so the worker's state is not
    // locked meanwhile.
    if (pool) pool->RemoveWatch(true, true);
}

void CXThread::SetIdleCloseMs(int ms)
{
    std::lock_guard lock(m_core->mutex);
    m_core->idleCloseMs = ms;
    m_core->wake.notify_all();
}

void CXThread::HoldReopen(bool hold)
{
    // The worker reads this once before each command, so a hold set during a command affects only
    // the next.
    m_core->holdReopen = hold;
}

bool CXThread::IsReopenHeld() const
{
    return m_core->holdReopen;
}

// The object belongs to Core and the worker uses it during commands; touch it inside
// BetweenCommands to keep clear of a running exchange.
CProCPP* CXThread::GetProCPP() const
{
    return m_core->proCPP.get();
}

CProCPPBuffer* CXThread::GetProCPPBuffer() const
{
    return m_core->buffer.get();
}

CModbusProtocol* CXThread::GetModbus() const
{
    return m_core->modbus.get();
}

CModbusBuffer* CXThread::GetModbusBuffer() const
{
    return m_core->modbusBuffer.get();
}

bool CXThread::IsAwake() const
{
    std::lock_guard lock(m_core->mutex);
    // False from an idle close until work or a stop ends the sleep.
    return m_core->awake;
}

bool CXThread::IsStopping() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->stop;
}

int CXThread::IdleCloseCount() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->idleCloses;
}

int CXThread::WakeCount() const
{
    std::lock_guard lock(m_core->mutex);
    // One behind IdleCloseCount while the worker sleeps after an idle close, equal to it
    // otherwise.
    return m_core->wakes;
}
