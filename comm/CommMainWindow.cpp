/*
 * Holds one process-wide window id in an atomic and posts messages to it through the message port;
 * with id 0 nothing is posted and the result is false.
 */
#include "CommMainWindow.h"

#include <atomic>

namespace {
std::atomic<platform::TargetId> g_mainWindow{0};
}

void g_fSetCommMainWindow(platform::TargetId window)
{
    g_mainWindow = window;
}

platform::TargetId g_fGetCommMainWindow()
{
    return g_mainWindow;
}

bool g_fPostToCommMainWindow(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    platform::TargetId window = g_mainWindow;
    if (!window) return false;
    return platform::CMessagePort::Instance().Post(window, message, wParam, lParam);
}
