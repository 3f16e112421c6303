#pragma once
// Starts a program as a separate process (no shell; the arguments go as a
// list). The caller never waits: a detached reaper collects the child's exit
// so that no zombie stays behind.

#include <functional>
#include <string>
#include <vector>

// True when the process was started; pid, when given, receives the child's
// process id (left 0 when the starter does not know it).
using ProcessStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments, int* pid)>;

// A program that goes on by itself.
bool g_fStartProcess(const std::string& program, const std::vector<std::string>& arguments, int* pid = nullptr);
// A program that lives no longer than this one: it is sent SIGTERM when the
// thread that started it ends (the IDE's UI thread lives as long as the IDE,
// a crash included). False when the program could not be run.
bool g_fStartChildProcess(const std::string& program, const std::vector<std::string>& arguments, int* pid = nullptr);
// Ends a process started here: SIGTERM, SIGKILL when it has not gone after
// timeoutMs. True once it has gone (also when it had gone already).
bool g_fEndProcess(int pid, int timeoutMs = 3000);
