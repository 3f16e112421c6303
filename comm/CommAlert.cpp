/*
 * Keeps one process-wide alert sink behind a mutex and calls a copy of it outside the lock, so a
 * sink can install another without deadlock.
 */
#include "CommAlert.h"

#include <mutex>

#include "model/StringTable.h"

namespace {
std::mutex g_sinkMutex;
CommAlertSink g_sink;
} // namespace

void g_fSetCommAlertSink(CommAlertSink sink)
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void g_fCommAlert(unsigned int textId)
{
    CommAlertSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (sink) sink(textId, g_fLoadString(textId));
}
