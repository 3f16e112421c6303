#pragma once
// The application's main window as the library knows it: the target of the
// TCP link notices. 0 while the application has none.

#include "platform/MessagePort.h"

void g_fSetCommMainWindow(platform::TargetId window);
platform::TargetId g_fGetCommMainWindow();
// Posts to the main window when there is one; false when nothing was posted.
bool g_fPostToCommMainWindow(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
