/*
 * Operations that need the worker or the queue get them through Instance, which builds both on
 * first use, even for a close call. A command goes through RunCommThread: into the pool, the
 * worker is woken, then the caller waits or returns. Opening and closing a link runs through the
 * worker's BetweenCommands instead. s_instanceMutex guards creation, removal and s_timings; the
 * timings and m_nPLCVersion are static, so they outlast Destroy and apply to the next object.
 */
#include "Comm.h"

#include "ModbusProtocol.h"
#include "ProCPP.h"
#include "TaskPool.h"
#include "VirtualCmd.h"
#include "XThread.h"

std::atomic<CComm*> CComm::m_communicate{nullptr};
std::atomic<int32_t> CComm::m_nPLCVersion{0};
std::mutex CComm::s_instanceMutex;
structCommTimings CComm::s_timings;

CComm::CComm() : m_pool(std::make_shared<CTaskPool>()), m_thread(std::make_unique<CXThread>())
{
    // Instance holds s_instanceMutex while this runs, so s_timings is read directly; GetTimings
    // would lock the same mutex again.
    m_thread->SetIdleCloseMs(s_timings.nIdleCloseMs);
    m_thread->SetTaskPool(m_pool);
}

CComm::~CComm()
{
    // The worker goes before the queue, because it takes its commands from this pool.
    if (m_thread) m_thread->Shutdown(2000);
    m_thread.reset();
    if (m_pool) m_pool->RemoveAll(); // queued commands go without messages
    m_pool.reset();
}

CComm* CComm::Instance()
{
    std::lock_guard lock(s_instanceMutex);
    CComm* self = m_communicate.load();
    if (!self) {
        try {
            self = new CComm();
        } catch (...) {
            // A failed construction leaves the pointer null: this caller gets null and the next
            // operation tries again.
            self = nullptr;
        }
        m_communicate = self;
    }
    return self;
}

void CComm::Destroy()
{
    CComm* self;
    {
        std::lock_guard lock(s_instanceMutex);
        self = m_communicate.exchange(nullptr);
    }
    // Deleted outside the lock, because the destructor shuts the worker down, and code on that
    // thread that needs s_instanceMutex could not finish while it was held.
    delete self;
}

void CComm::SetTimings(const structCommTimings& timings)
{
    std::lock_guard lock(s_instanceMutex);
    s_timings = timings;
    if (CComm* self = m_communicate.load()) self->m_thread->SetIdleCloseMs(timings.nIdleCloseMs);
}

structCommTimings CComm::GetTimings()
{
    std::lock_guard lock(s_instanceMutex);
    return s_timings;
}

CXThread* CComm::GetCommThread()
{
    CComm* self = Instance();
    return self ? self->m_thread.get() : nullptr;
}

CTaskPool* CComm::GetTaskPool()
{
    CComm* self = Instance();
    return self ? self->m_pool.get() : nullptr;
}

int32_t CComm::RunCommThread(std::shared_ptr<CVirtualCmd> command)
{
    CComm* self = Instance();
    if (!self || !self->m_thread || !self->m_pool || !command) return comm_result::kRefused;
    std::shared_ptr<CTaskPool> pool = self->m_pool;
    CXThread* thread = self->m_thread.get();
    thread->SetTaskPool(pool);
    EnumInsertResult inserted = pool->Insert(command);
    if (inserted == EnumInsertResult::Refused) return comm_result::kRefused;
    thread->Resume();
    // Tested before Dropped, so a dropped command still gives 0 in post mode, while wait mode
    // returns kRefused without waiting.
    if (command->GetMode() == EXECUTE_POST) return 0;
    if (inserted == EnumInsertResult::Dropped) return comm_result::kRefused;
    // The limit is read once as the wait starts; a later SetTimings does not change it.
    if (!command->WaitDone(GetTimings().nWaitLimitMs))
        return command->IsCancelled() ? comm_result::kCancelled : comm_result::kRefused;
    return command->Result().GetResult();
}

void CComm::SetProtocal(const EnumProtocalType* type)
{
    if (!type) return;
    if (CXThread* thread = GetCommThread()) thread->SetProtocol(*type);
}

void CComm::SetInterface(const EnumInterfaceType* type)
{
    if (!type) return;
    CXThread* thread = GetCommThread();
    if (!thread) return;
    thread->SetInterface(*type);
}

void CComm::SetCommunicatCPPCfg(const structSerialInfo* settings, platform::TargetId window)
{
    CXThread* thread = GetCommThread();
    if (!thread || !settings) return;
    thread->SetCPPConfig(*settings, window);
}

BOOL CComm::OpenCPPSerialPort(const structSerialInfo* settings)
{
    if (!settings) return 0;
    CXThread* thread = GetCommThread();
    if (!thread) return 0;
    // OpenWith gets the address of this copy, so the caller's record stays as it was. The lambda
    // refers to the copy, so it must be finished before this function returns.
    structSerialInfo copy = *settings;
    thread->HoldReopen(false); // the caller chose the link
    return thread->BetweenCommands([&] { return thread->GetProCPP()->OpenWith(&copy) ? 1 : 0; });
}

BOOL CComm::CloseCPPSerialPort()
{
    CXThread* thread = GetCommThread();
    if (!thread) return 0;
    return thread->BetweenCommands([&] { return thread->GetProCPP()->CloseCurrent() ? 1 : 0; });
}

void CComm::SetCommunicatModbusCfg(const structMSerialInfo* settings, platform::TargetId window)
{
    CXThread* thread = GetCommThread();
    if (!thread || !settings) return;
    thread->SetModbusConfig(*settings, window);
}

BOOL CComm::OpenModbusSerialPort(const structMSerialInfo* settings)
{
    if (!settings) return 0;
    CXThread* thread = GetCommThread();
    if (!thread) return 0;
    structMSerialInfo copy = *settings;
    thread->HoldReopen(false); // the caller chose the link
    return thread->BetweenCommands([&] { return thread->GetModbus()->Open(&copy) ? 1 : 0; });
}

BOOL CComm::CloseModbusSerialPort()
{
    CXThread* thread = GetCommThread();
    if (!thread || !thread->GetModbus()) return 0;
    return thread->BetweenCommands([&] { return thread->GetModbus()->Close() ? 1 : 0; });
}

void CComm::HoldLinkReopen(bool hold)
{
    if (CXThread* thread = GetCommThread()) thread->HoldReopen(hold);
}

void CComm::GiveUpTransfers(platform::TargetId window)
{
    if (CTaskPool* pool = GetTaskPool()) pool->GiveUpTransfers(window);
}

BOOL CComm::ClearWatchCommand()
{
    CXThread* thread = GetCommThread();
    if (!thread) return 0;
    thread->ClearWatch();
    return 1;
}

// The product code counts only below firmware 1000: product 110 with 999 gives 1, another product
// 0. Above that, 2999 gives 1, 3000 gives 2, and 4000 or more keeps current.
int32_t CComm::PLCVersionFor(int productCode, int firmwareVersion, int32_t current)
{
    if (firmwareVersion < 1000) return productCode == 110 ? 1 : 0;
    if (firmwareVersion < 3000) return 1;
    if (firmwareVersion < 4000) return 2;
    return current;
}

void CComm::UpdatePLCVersion(int productCode, int firmwareVersion)
{
    // PickCode and PickModbus load this value on each call, so the next code chosen follows the
    // new version.
    m_nPLCVersion = PLCVersionFor(productCode, firmwareVersion, m_nPLCVersion.load());
}
