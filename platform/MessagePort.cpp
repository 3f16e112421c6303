/*
 * Passes messages from any thread to registered handlers through one queue guarded by m_mutex.
 * Posting and sending append an entry, wake a waiting thread and call the hook; the processing
 * calls take entries out as a batch and run them in order. A sender blocks on a SendState of its
 * own, which has to be finished on each path that removes its entry. Handlers, the hook and the
 * dropped callbacks run with m_mutex released, so they may call the port again.
 */
#include "MessagePort.h"

#include <chrono>

namespace platform {

// Shared by the waiting sender and its queued entry, so it outlives whichever of the two lets go
// first.
struct SendState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    LRESULT result = 0;
};

namespace {
void finish(const std::shared_ptr<SendState>& state, LRESULT result)
{
    // Posted messages carry no reply state.
    if (!state) return;
    std::lock_guard lock(state->mutex);
    state->result = result;
    state->finished = true;
    state->done.notify_all();
}
} // namespace

CMessagePort& CMessagePort::Instance()
{
    static CMessagePort port;
    return port;
}

// Until SetUIThread is called, the thread that constructs the port counts as the UI thread; for
// Instance that is the first caller.
CMessagePort::CMessagePort() : m_uiThread(std::this_thread::get_id()) {}

CMessagePort::~CMessagePort()
{
    // The queue is moved out first, so the callbacks run without the lock; blocked senders are
    // released with 0.
    std::deque<Pending> left;
    {
        std::lock_guard lock(m_mutex);
        left.swap(m_queue);
    }
    for (auto& p : left) {
        finish(p.reply, 0);
        if (p.dropped) p.dropped();
    }
}

void CMessagePort::SetUIThread(std::thread::id id)
{
    std::lock_guard lock(m_mutex);
    m_uiThread = id;
}

std::thread::id CMessagePort::UIThread() const
{
    std::lock_guard lock(m_mutex);
    return m_uiThread;
}

bool CMessagePort::IsUIThread() const
{
    return UIThread() == std::this_thread::get_id();
}

void CMessagePort::SetWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(m_mutex);
    m_wakeUp = std::move(wakeUp);
}

TargetId CMessagePort::Register(MessageHandler handler)
{
    std::lock_guard lock(m_mutex);
    // Ids count upwards and are not handed out again, so a stale id does not reach a newer target.
    TargetId id = m_nextId++;
    m_handlers[id] = std::make_shared<MessageHandler>(std::move(handler));
    return id;
}

void CMessagePort::Unregister(TargetId target)
{
    std::deque<Pending> dropped;
    {
        std::lock_guard lock(m_mutex);
        // Handler and queued messages go under one lock. Posting checks for the target under the
        // same lock, so nothing can be queued for it afterwards.
        m_handlers.erase(target);
        dropped = takeQueuedLocked(target);
    }
    // Outside the lock: a payload's release may post again.
    for (auto& p : dropped) {
        finish(p.reply, 0);
        if (p.dropped) p.dropped();
    }
}

std::deque<CMessagePort::Pending> CMessagePort::takeQueuedLocked(TargetId target)
{
    std::deque<Pending> taken;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->target == target) {
            taken.push_back(std::move(*it));
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

bool CMessagePort::IsTarget(TargetId target) const
{
    std::lock_guard lock(m_mutex);
    return m_handlers.count(target) != 0;
}

MessageHandler CMessagePort::handlerOf(TargetId target) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_handlers.find(target);
    // Returns a copy, so the handler runs without the lock and may even unregister its own target
    // during the call.
    return it == m_handlers.end() ? MessageHandler{} : *it->second;
}

bool CMessagePort::Post(TargetId target, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return PostOwned(target, message, wParam, lParam, {});
}

bool CMessagePort::PostOwned(TargetId target, uint32_t message, WPARAM wParam, LPARAM lParam,
                             std::function<void()> dropped)
{
    std::function<void()> wake;
    {
        std::unique_lock lock(m_mutex);
        if (!m_handlers.count(target)) {
            // The mutex is not recursive, so it must be released before a callback that may post
            // again.
            lock.unlock();
            if (dropped) dropped();
            return false;
        }
        m_queue.push_back({target, message, wParam, lParam, nullptr, std::move(dropped)});
        wake = m_wakeUp;
    }
    m_queued.notify_all();
    if (wake) wake();
    return true;
}

LRESULT CMessagePort::Send(TargetId target, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Queueing here would block the one thread that empties the queue. The direct call also means
    // that a send overtakes messages posted earlier and still waiting.
    if (IsUIThread()) {
        MessageHandler handler = handlerOf(target);
        return handler ? handler(message, wParam, lParam) : 0;
    }
    auto state = std::make_shared<SendState>();
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        if (!m_handlers.count(target)) return 0;
        m_queue.push_back({target, message, wParam, lParam, state, {}});
        wake = m_wakeUp;
    }
    m_queued.notify_all();
    if (wake) wake();
    std::unique_lock lock(state->mutex);
    // The flag covers a reply that arrives before the wait begins, as well as spurious wake-ups.
    state->done.wait(lock, [&] { return state->finished; });
    return state->result;
}

size_t CMessagePort::ProcessPending()
{
    std::deque<Pending> batch;
    {
        std::lock_guard lock(m_mutex);
        // Swapping the queue out bounds the work: messages posted by these handlers wait for the
        // next call, so a handler that posts to itself cannot keep this one running.
        batch.swap(m_queue);
    }
    return run(batch);
}

size_t CMessagePort::ProcessPendingFor(TargetId target)
{
    std::deque<Pending> batch;
    {
        std::lock_guard lock(m_mutex);
        batch = takeQueuedLocked(target);
    }
    return run(batch);
}

size_t CMessagePort::run(std::deque<Pending>& batch)
{
    size_t count = 0;
    for (auto& p : batch) {
        // Looked up for each message, since an earlier one in the batch may have unregistered the
        // target.
        MessageHandler handler = handlerOf(p.target);
        LRESULT result = 0;
        if (handler) {
            result = handler(p.message, p.wParam, p.lParam);
            ++count;
        } else if (p.dropped) {
            // Runs only for an unhandled message; once a handler has run, the payload is its
            // concern.
            p.dropped();
        }
        // Done with or without a handler, otherwise a blocked sender would never wake.
        finish(p.reply, result);
    }
    return count;
}

size_t CMessagePort::WaitAndProcess(int timeoutMs)
{
    {
        std::unique_lock lock(m_mutex);
        // Returns at once if something is already queued. After a timeout the call below finds an
        // empty queue and returns 0.
        m_queued.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_queue.empty(); });
    }
    return ProcessPending();
}

CRecordingTarget::CRecordingTarget(CMessagePort& port, std::function<LRESULT(const Record&)> onMessage)
    : m_port(port), m_onMessage(std::move(onMessage))
{
    // The handler captures this, so the object must stay at its address until the destructor
    // unregisters it.
    m_id = m_port.Register([this](uint32_t message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        Record record{message, wParam, lParam};
        {
            // The lock ends before m_onMessage runs, so that callback may call Records or Count
            // and finds its own message already listed.
            std::lock_guard lock(m_mutex);
            m_records.push_back(record);
        }
        return m_onMessage ? m_onMessage(record) : 0;
    });
}

CRecordingTarget::~CRecordingTarget() { m_port.Unregister(m_id); }

std::vector<CRecordingTarget::Record> CRecordingTarget::Records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

size_t CRecordingTarget::Count(uint32_t message) const
{
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const auto& r : m_records)
        if (r.message == message) ++n;
    return n;
}

void CRecordingTarget::Clear()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace platform
