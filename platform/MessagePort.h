#pragma once
// Window messages without windows. A receiver registers a handler and gets a
// target id (its "window"); any thread posts (message, wParam, lParam) to a
// target, or sends and waits until the UI thread has handled it. The UI
// thread runs the queued messages in ProcessPending; the GUI asks for that
// from its event loop through the wake-up hook, tests call it themselves.
// A send made on the UI thread is a direct call and never waits on itself.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

using TargetId = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using MessageHandler = std::function<LRESULT(uint32_t message, WPARAM wParam, LPARAM lParam)>;

class CMessagePort {
public:
    // The process's port (the one PostMessage/SendMessage stand for).
    static CMessagePort& Instance();

    CMessagePort();
    ~CMessagePort();
    CMessagePort(const CMessagePort&) = delete;
    CMessagePort& operator=(const CMessagePort&) = delete;

    // The thread that handles messages; the calling thread when never set.
    void SetUIThread(std::thread::id id);
    std::thread::id UIThread() const;
    bool IsUIThread() const;
    // Called (from any thread) whenever a message is queued; the GUI binds it
    // to its event loop. Without a hook, the UI thread must poll.
    void SetWakeUp(std::function<void()> wakeUp);

    TargetId Register(MessageHandler handler);
    // Removes the target; queued messages to it are dropped and waiting
    // senders are released with result 0.
    void Unregister(TargetId target);
    bool IsTarget(TargetId target) const;

    // Queues the message. False when the target does not exist.
    bool Post(TargetId target, uint32_t message, WPARAM wParam, LPARAM lParam);
    // Queues a message whose lParam owns something: `dropped` runs (on the thread
    // that drops it) when the message is never handled because its target went
    // away first. When Post fails, `dropped` runs before it returns false.
    bool PostOwned(TargetId target, uint32_t message, WPARAM wParam, LPARAM lParam,
                   std::function<void()> dropped);
    // Delivers the message on the UI thread and returns the handler's result;
    // blocks a calling worker until then. 0 when the target does not exist.
    LRESULT Send(TargetId target, uint32_t message, WPARAM wParam, LPARAM lParam);

    // UI thread: handles every message queued so far. Returns how many ran.
    size_t ProcessPending();
    // UI thread: waits up to timeoutMs for a message, then handles the queue.
    size_t WaitAndProcess(int timeoutMs);
    // UI thread: handles the messages queued so far for one target, in their
    // order, leaving the others queued. Returns how many ran.
    size_t ProcessPendingFor(TargetId target);

private:
    struct Pending {
        TargetId target;
        uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
        std::shared_ptr<struct SendState> reply; // set for sends
        std::function<void()> dropped;           // frees an owned payload
    };
    MessageHandler handlerOf(TargetId target) const;
    // Handles a batch taken from the queue, in order.
    size_t run(std::deque<Pending>& batch);
    // Takes the queued messages for one target out of the queue (lock held).
    std::deque<Pending> takeQueuedLocked(TargetId target);

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Pending> m_queue;
    std::map<TargetId, std::shared_ptr<MessageHandler>> m_handlers;
    TargetId m_nextId = 0x1000;
    std::thread::id m_uiThread;
    std::function<void()> m_wakeUp;
};

// A target that records what it receives; tests inspect it.
class CRecordingTarget {
public:
    struct Record {
        uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
    };
    explicit CRecordingTarget(CMessagePort& port = CMessagePort::Instance(),
                              std::function<LRESULT(const Record&)> onMessage = {});
    ~CRecordingTarget();
    TargetId Id() const { return m_id; }
    std::vector<Record> Records() const;
    size_t Count(uint32_t message) const;
    void Clear();

private:
    CMessagePort& m_port;
    TargetId m_id;
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    std::function<LRESULT(const Record&)> m_onMessage;
};

} // namespace platform
