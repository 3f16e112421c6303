#include "online/ProcessLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace {

std::vector<char*> argumentList(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

bool g_fStartProcess(const std::string& program, const std::vector<std::string>& arguments, int* childPid)
{
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) return false;
    std::vector<char*> argv = argumentList(program, arguments);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    if (childPid) *childPid = pid;
    reapLater(pid);
    return true;
}

bool g_fStartChildProcess(const std::string& program, const std::vector<std::string>& arguments, int* childPid)
{
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) return false;
    std::vector<char*> argv = argumentList(program, arguments);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127); // the parent went before the request took hold
        ::execve(program.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    if (childPid) *childPid = pid;
    reapLater(pid);
    return true;
}

bool g_fEndProcess(int pid, int timeoutMs)
{
    if (pid <= 0) return true;
    if (gone(pid)) return true;
    ::kill(pid, SIGTERM);
    const auto wait = [pid](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (gone(pid)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return gone(pid);
    };
    if (wait(timeoutMs)) return true;
    ::kill(pid, SIGKILL);
    return wait(1000);
}
