/*
 * Queues commands from callers and runs them one at a time, urgent ones first. Insert filters
 * duplicates and picks the position; RunNext takes the front command, binds a protocol to it
 * through the prepare function, executes it and removes it. A command stays listed while it runs,
 * so the duplicate filter, the counts and GiveUpTransfers still see it. The mutex guards the list
 * and m_pRunning but is not held during Execute, so callers can queue more in the meantime.
 */
#include "TaskPool.h"

#include <algorithm>
#include <vector>

#include "ModbusProtocol.h"
#include "ProCPP.h"

CTaskPool::~CTaskPool()
{
    RemoveAll();
}

EnumInsertResult CTaskPool::Insert(std::shared_ptr<CVirtualCmd> command)
{
    if (!command) return EnumInsertResult::Refused;
    // Carries a refused command out of the locked block, so its Discard runs without the mutex.
    std::vector<std::shared_ptr<CVirtualCmd>> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (!filterDuplicate(*command)) {
            dropped.push_back(command);
        } else if (command->GetLevel() == LEVEL_URGENT) {
            // Ahead of the first normal command (even a running one), behind the other urgent ones.
            auto at = std::find_if(m_commands.begin(), m_commands.end(),
                                   [](const auto& c) { return c->GetLevel() != LEVEL_URGENT; });
            m_commands.insert(at, std::move(command));
        } else {
            m_commands.push_back(std::move(command));
        }
    }
    if (!dropped.empty()) {
        dropped.front()->Discard();
        return EnumInsertResult::Dropped;
    }
    return EnumInsertResult::Queued;
}

// The caller holds m_mutex. False refuses the command; for a watch registration the call also
// changes the list.
bool CTaskPool::filterDuplicate(const CVirtualCmd& command)
{
    // A command that has delivered its result stays listed until the worker
    // removes it; it is no longer a duplicate of anything.
    auto pending = [](const auto& c, EnumCmdKind kind) { return c->GetKind() == kind && !c->IsDone(); };
    switch (command.GetKind()) {
    case EnumCmdKind::WatchRegistration:
        // A new registration replaces those still waiting, together with the unstarted watch
        // reads. State queries stay.
        removeWatchLocked(true, false);
        return true;
    case EnumCmdKind::WatchRead:
        // Up to two reads may be pending, for instance one running and one waiting; a third is
        // refused.
        return std::count_if(m_commands.begin(), m_commands.end(),
                             [&](const auto& c) { return pending(c, EnumCmdKind::WatchRead); })
               < 2;
    case EnumCmdKind::StateQuery:
        // Only posted queries are merged. Outside post mode each caller has its own variable to
        // fill, so its query is always accepted.
        if (command.GetMode() != EXECUTE_POST) return true;
        return std::none_of(m_commands.begin(), m_commands.end(),
                            [&](const auto& c) { return pending(c, EnumCmdKind::StateQuery); });
    default: return true;
    }
}

void CTaskPool::removeWatchLocked(bool purgeRegistrations, bool purgeStates)
{
    for (auto it = m_commands.begin(); it != m_commands.end();) {
        CVirtualCmd& c = **it;
        EnumCmdKind kind = c.GetKind();
        // A started command is left alone, because RunNext is executing it and removes it
        // afterwards.
        bool purge = !c.IsStarted()
                     && (kind == EnumCmdKind::WatchRead
                         || (purgeRegistrations && kind == EnumCmdKind::WatchRegistration)
                         || (purgeStates && kind == EnumCmdKind::StateQuery));
        if (purge) {
            c.Discard();
            it = m_commands.erase(it);
        } else {
            ++it;
        }
    }
}

void CTaskPool::RemoveWatch(bool purgeRegistrations, bool purgeStates)
{
    std::lock_guard lock(m_mutex);
    removeWatchLocked(purgeRegistrations, purgeStates);
}

size_t CTaskPool::GiveUpTransfers(platform::TargetId window)
{
    // Without this test a null window would match every command that reports a null transfer
    // window.
    if (!window) return 0;
    std::vector<std::shared_ptr<CVirtualCmd>> unsent;
    size_t givenUp = 0;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_commands.begin(); it != m_commands.end();) {
            CVirtualCmd& c = **it;
            if (c.GetTransferWindow() != window || c.IsDone()) {
                ++it;
                continue;
            }
            // Started and waiting commands are both marked and counted, but only waiting ones
            // leave the list here. A running one stays until RunNext removes it.
            c.Abandon();
            ++givenUp;
            if (c.IsStarted()) {
                ++it;
            } else {
                unsent.push_back(std::move(*it));
                it = m_commands.erase(it);
            }
        }
    }
    // The unsent ones are released here, outside the lock.
    return givenUp;
}

size_t CTaskPool::GetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_commands.size();
}

size_t CTaskPool::CountOfKind(EnumCmdKind kind, bool startedToo) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_commands.begin(), m_commands.end(), [&](const auto& c) {
        // With one command done, one running and one waiting, the count is 2 with startedToo and 1
        // without.
        return c->GetKind() == kind && !c->IsDone() && (startedToo || !c->IsStarted());
    }));
}

std::shared_ptr<CVirtualCmd> CTaskPool::takeFirst()
{
    std::lock_guard lock(m_mutex);
    if (m_commands.empty()) return nullptr;
    std::shared_ptr<CVirtualCmd> first = m_commands.front();
    // Marked under the same lock as the pick, so removeWatchLocked cannot discard the command
    // between the two steps.
    first->SetStarted();
    m_pRunning = first.get();
    return first;
}

// Returns 1 when a command was taken, even an abandoned one that was not executed, and 0 for an
// empty list. The local shared pointer keeps the command alive if RemoveAll empties the list
// meanwhile.
int CTaskPool::RunNext(const std::function<void(CVirtualCmd&)>& prepare)
{
    std::shared_ptr<CVirtualCmd> command = takeFirst();
    if (!command) return 0;
    // A command its caller gave up before it began is not sent at all.
    if (command->IsAbandoned()) {
        Remove(command.get());
        return 1;
    }
    if (prepare) prepare(*command);
    {
        CVirtualCmd::CRunningScope running(*command);
        command->Execute();
    }
    Remove(command.get());
    return 1;
}

int CTaskPool::RunNextCPP(CProCPP* protocol, CProCPPBuffer* buffer, bool reopen)
{
    // Without a protocol nothing is run: 0 says that commands are waiting, 1 that the list is
    // empty.
    if (!protocol) return GetCount() == 0 ? 1 : 0;
    // The function is called only for a command about to execute, so an empty list or an abandoned
    // command does not reopen the port.
    RunNext([&](CVirtualCmd& command) {
        if (reopen) protocol->OpenCurrent(); // a closed serial port reopens; TCP links are not redialled
        command.SetProCPP(protocol, buffer);
    });
    return 1;
}

int CTaskPool::RunNextModbus(CModbusProtocol* master, CModbusBuffer* buffer, bool reopen)
{
    if (!master) return GetCount() == 0 ? 1 : 0;
    // Reopening comes before SetModbus and Execute, so the command starts on a line that has just
    // been reopened if reopen is set.
    RunNext([&](CVirtualCmd& command) {
        if (reopen) master->Reopen();
        command.SetModbus(master, buffer);
    });
    return 1;
}

void CTaskPool::Remove(const CVirtualCmd* command)
{
    std::shared_ptr<CVirtualCmd> gone;
    {
        std::lock_guard lock(m_mutex);
        // Searched by address rather than taken from the front, since an urgent command may have
        // been inserted ahead of the running one. Finding nothing is fine, for example after
        // RemoveAll.
        auto it = std::find_if(m_commands.begin(), m_commands.end(),
                               [command](const auto& c) { return c.get() == command; });
        if (it != m_commands.end()) {
            gone = std::move(*it);
            m_commands.erase(it);
        }
        if (m_pRunning == command) m_pRunning = nullptr;
    }
    // gone is released here, outside the lock.
}

void CTaskPool::RemoveAll()
{
    std::list<std::shared_ptr<CVirtualCmd>> all;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the pool in one step, and Discard then runs without the lock. A command
        // that is still running is discarded too.
        all.swap(m_commands);
    }
    for (auto& c : all) c->Discard();
}
