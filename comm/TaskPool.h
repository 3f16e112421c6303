#pragma once
// The command queue: commands in execution order under one mutex. Urgent
// commands go ahead of every waiting normal one; redundant monitoring
// commands are dropped or purged. The queue owns its commands (a wait-mode
// command shares ownership with its waiting caller).

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "VirtualCmd.h"

class CProCPP;
class CProCPPBuffer;
class CModbusProtocol;
class CModbusBuffer;

enum class EnumInsertResult { Queued, Dropped, Refused };

class CTaskPool {
public:
    CTaskPool() = default;
    ~CTaskPool();
    CTaskPool(const CTaskPool&) = delete;
    CTaskPool& operator=(const CTaskPool&) = delete;

    EnumInsertResult Insert(std::shared_ptr<CVirtualCmd> command);
    // The number of queued commands, the running one included.
    size_t GetCount() const;
    // The queued commands of one kind that have not delivered their result;
    // with startedToo false only those the worker has not taken yet.
    size_t CountOfKind(EnumCmdKind kind, bool startedToo) const;

    // Runs the first queued command over the frame protocol: opens the
    // protocol's medium when closed (unless reopen is false), binds,
    // executes, removes. 1 when a command ran or the queue was empty, 0
    // without a protocol.
    int RunNextCPP(CProCPP* protocol, CProCPPBuffer* buffer, bool reopen = true);
    // The same over the Modbus master: it takes its timing and station
    // values from its medium and opens it before the command is bound.
    int RunNextModbus(CModbusProtocol* master, CModbusBuffer* buffer, bool reopen = true);
    // Runs the first queued command after `prepare` (which binds it, or
    // not); 1 when a command ran, 0 when the queue was empty. A command
    // whose caller gave it up before it began leaves without running.
    int RunNext(const std::function<void(CVirtualCmd&)>& prepare);

    // Removes the command (the queue's share of it).
    void Remove(const CVirtualCmd* command);
    // Purges the watch commands that have not started: every watch read,
    // the registrations and the run-state queries when asked.
    void RemoveWatch(bool purgeRegistrations, bool purgeStates);
    // Gives up the transfers that answer to the window: those the worker has
    // not taken leave the queue unsent, the running one ends its exchange at
    // its next step. The number given up.
    size_t GiveUpTransfers(platform::TargetId window);
    void RemoveAll();

private:
    bool filterDuplicate(const CVirtualCmd& command); // lock held; true: keep it
    void removeWatchLocked(bool purgeRegistrations, bool purgeStates);
    std::shared_ptr<CVirtualCmd> takeFirst();

    mutable std::mutex m_mutex;
    std::list<std::shared_ptr<CVirtualCmd>> m_commands;
    const CVirtualCmd* m_pRunning = nullptr;
};
