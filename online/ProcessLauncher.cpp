/*
 * Starts programs as child processes and ends them by process id. One starter uses posix_spawn;
 * the other forks so that it can tie the child to the starting thread before exec. Both leave a
 * started child to a detached thread that collects its exit, and g_fEndProcess relies on this: a
 * process id disappears only once its exit has been collected.
 */
#include "online/ProcessLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace {

// The list only borrows the strings' buffers, so program and arguments must stay alive and
// unchanged until the child is started. The closing null marks the end of the list for exec.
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
    // waitpid is repeated when a signal interrupts it; giving up at that point would leave the
    // child as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Signal 0 delivers nothing and only tests the id. Only ESRCH counts as gone: a process that may
// not be signalled (EPERM) still exists, and so does a zombie.
bool gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

bool g_fStartProcess(const std::string& program, const std::vector<std::string>& arguments, int* childPid)
{
    // The path is used as given, with no search through PATH, so a bare name is looked up in the
    // current directory.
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
    // The child tells through this pipe when it has run its program (the
    // pipe closes at exec) or why it could not (an errno). Waiting for it
    // keeps the starting thread alive until the death signal is armed: a
    // thread that ended before would never send it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::close(report[0]);
        // The signal mask survives exec. Emptying it keeps the new program from starting with
        // SIGTERM blocked, which would hold back the death signal.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int error = ESRCH; // the parent went before the request took hold
        if (::getppid() == parent) {
            ::execve(program.c_str(), argv.data(), environ);
            error = errno;
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // Received bytes are the child's errno, so the program did not run and the child is about to
    // exit; it is collected here instead of by a reaper. Zero bytes mean the pipe closed without a
    // report, which is taken as a start.
    if (got > 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    if (childPid) *childPid = pid;
    reapLater(pid);
    return true;
}

bool g_fEndProcess(int pid, int timeoutMs)
{
    // To kill(), 0 and negative ids mean process groups or all reachable processes, so they must
    // not get past this line.
    if (pid <= 0) return true;
    if (gone(pid)) return true;
    ::kill(pid, SIGTERM);
    const auto wait = [pid](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (gone(pid)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last test after the deadline also covers a timeout of 0, where the loop body does
        // not run.
        return gone(pid);
    };
    if (wait(timeoutMs)) return true;
    ::kill(pid, SIGKILL);
    // Even after SIGKILL the id remains until the reaper has collected the exit, hence up to
    // another second of waiting; false means it was still there.
    return wait(1000);
}
