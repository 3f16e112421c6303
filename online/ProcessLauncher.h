#pragma once
// Starts a program as a separate process (posix_spawn, no shell; the
// arguments go as a list). The caller never waits: a detached reaper
// collects the child's exit so that no zombie stays behind.

#include <functional>
#include <string>
#include <vector>

// True when the process was started.
using ProcessStarter = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// pid, when given, receives the child's process id.
bool g_fStartProcess(const std::string& program, const std::vector<std::string>& arguments, int* pid = nullptr);
