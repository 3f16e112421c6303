#include "compiler/ExecThread.h"

#include "defs/ThreadLanguage.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct ThreadCount {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

ThreadCount& counter()
{
    static ThreadCount* c = new ThreadCount; // outlives every detached thread
    return *c;
}

} // namespace

bool CExecThread::Start(std::unique_ptr<CAction>& action)
{
    if (!action)
        return false;
    const unsigned short language = defs::g_fGetThreadLangID();
    {
        std::lock_guard lock(counter().mutex);
        ++counter().running;
    }
    CAction* job = action.get();
    try {
        std::thread([job, language] {
            defs::g_fSetThreadLangID(language);
            try {
                job->Run();
            } catch (...) {
                // A job reports through its own messages; nothing escapes the thread.
            }
            delete job;
            std::lock_guard lock(counter().mutex);
            if (--counter().running == 0)
                counter().idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(counter().mutex);
        --counter().running;
        return false;
    }
    action.release();
    return true;
}

void CExecThread::WaitIdle()
{
    std::unique_lock lock(counter().mutex);
    counter().idle.wait(lock, [] { return counter().running == 0; });
}

int CExecThread::RunningCount()
{
    std::lock_guard lock(counter().mutex);
    return counter().running;
}
