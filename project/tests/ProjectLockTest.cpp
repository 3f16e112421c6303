#include "project/ProjectLock.h"

#include "platform/AtomicFile.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string lockFileText(const std::string& projectFile)
{
    std::string text;
    platform::g_fReadWholeFile(CProjectLock::LockPathOf(projectFile), text);
    return text;
}

// A process of its own that takes the project's lock and waits; it is
// killed, without a chance to clean up, when the test says so.
class CLockingProcess {
public:
    explicit CLockingProcess(const std::string& projectFile)
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_nPid = ::fork();
        if (m_nPid == 0) {
            ::close(ready[0]);
            CProjectLock lock;
            const char answer = lock.Take(projectFile) == EnumProjectLock::Taken ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &answer, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        m_bLocked = m_nPid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~CLockingProcess() { Kill(); }
    bool Locked() const { return m_bLocked; }
    long long Pid() const { return m_nPid; }
    void Kill()
    {
        if (m_nPid <= 0) return;
        ::kill(m_nPid, SIGKILL);
        ::waitpid(m_nPid, nullptr, 0);
        m_nPid = 0;
    }

private:
    pid_t m_nPid = -1;
    bool m_bLocked = false;
};

} // namespace

TEST(ProjectLock, TheLockFileStandsBesideTheProjectFile)
{
    EXPECT_EQ(CProjectLock::LockPathOf("/work/Pump/Pump.tvp"), "/work/Pump/.Pump.tvp.lock");
    EXPECT_EQ(CProjectLock::LockPathOf("C:\\Pump\\Pump.tvp"), "C:/Pump/.Pump.tvp.lock");
    EXPECT_EQ(CProjectLock::LockPathOf("Pump.tvp"), ".Pump.tvp.lock");
}

TEST(ProjectLock, ASecondHolderIsToldWhoHasTheProject)
{
    CTestTempDir dir;
    const std::string project = dir.File("Pump.tvp");
    CProjectLock first;
    ASSERT_EQ(first.Take(project), EnumProjectLock::Taken);
    EXPECT_FALSE(first.TookOverStale());
    // Taking it again for the same project changes nothing.
    EXPECT_EQ(first.Take(project), EnumProjectLock::Taken);

    const structProjectHolder self = structProjectHolder::Self();
    CProjectLock second;
    ASSERT_EQ(second.Take(project), EnumProjectLock::HeldElsewhere);
    EXPECT_FALSE(second.IsTaken());
    EXPECT_EQ(second.Holder().strUser, self.strUser);
    EXPECT_EQ(second.Holder().strHost, self.strHost);
    EXPECT_EQ(second.Holder().nProcess, static_cast<long long>(::getpid()));
    EXPECT_FALSE(second.Holder().strSince.empty());

    // Released: the file names nobody, and the next one takes it as a free lock.
    first.Release();
    EXPECT_EQ(lockFileText(project), "");
    ASSERT_EQ(second.Take(project), EnumProjectLock::Taken);
    EXPECT_FALSE(second.TookOverStale());
}

TEST(ProjectLock, ALockLeftByAProcessThatIsGoneIsTakenOver)
{
    CTestTempDir dir;
    const std::string project = dir.File("Pump.tvp");
    CLockingProcess other(project);
    ASSERT_TRUE(other.Locked());
    CProjectLock lock;
    ASSERT_EQ(lock.Take(project), EnumProjectLock::HeldElsewhere);
    EXPECT_EQ(lock.Holder().nProcess, other.Pid());

    // Killed: it had no chance to empty the file, which still names it.
    const long long gone = other.Pid();
    other.Kill();
    EXPECT_NE(lockFileText(project).find("pid=" + std::to_string(gone) + "\n"), std::string::npos);
    ASSERT_EQ(lock.Take(project), EnumProjectLock::Taken);
    EXPECT_TRUE(lock.TookOverStale());
    EXPECT_NE(lockFileText(project).find("pid=" + std::to_string(::getpid()) + "\n"), std::string::npos);
}

TEST(ProjectLock, TakingAnotherProjectsLockKeepsTheOldOneUntilTheNewOneIsTaken)
{
    CTestTempDir dir;
    const std::string pump = dir.File("Pump.tvp"), fan = dir.File("Fan.tvp");
    CLockingProcess other(fan);
    ASSERT_TRUE(other.Locked());
    CProjectLock lock;
    ASSERT_EQ(lock.Take(pump), EnumProjectLock::Taken);
    EXPECT_EQ(lock.Take(fan), EnumProjectLock::HeldElsewhere);
    EXPECT_TRUE(lock.IsTaken());
    EXPECT_EQ(lock.Project(), pump);
    other.Kill();
    ASSERT_EQ(lock.Take(fan), EnumProjectLock::Taken);
    EXPECT_EQ(lock.Project(), fan);
    // The first one is free again.
    CProjectLock next;
    EXPECT_EQ(next.Take(pump), EnumProjectLock::Taken);
}

TEST(ProjectLock, NoLockWhereNoFileCanBeMade)
{
    CTestTempDir dir;
    CProjectLock lock;
    EXPECT_EQ(lock.Take(""), EnumProjectLock::Unavailable);
    EXPECT_EQ(lock.Take(dir.File("gone/Pump.tvp")), EnumProjectLock::Unavailable);
    EXPECT_FALSE(lock.IsTaken());
}

TEST(ProjectLock, WhatALockFileSaysIsShownCleaned)
{
    struct {
        const char* name;
        std::string text;
        bool names;
        std::string user, host;
        long long process;
    } cases[] = {
        {"written by an IDE", "user=anna\nhost=bench-3\npid=4711\nsince=2024-05-01 08:00:00\n", true, "anna", "bench-3",
         4711},
        {"empty", "", false, "", "", 0},
        {"binary", std::string("\x00\x01\xff\xfe", 4), false, "", "", 0},
        {"control characters dropped", "user=an\x1b[2Jna\nhost=\tbench\npid=12\n", true, "an[2Jna", "bench", 12},
        {"invalid UTF-8", "user=\xc3\x28\npid=5\n", true, "?", "", 5},
        // A C1 control (U+0085, a line break to some viewers) and the
        // right-to-left override (U+202E) that turns what follows around.
        {"C1 controls dropped", "user=an\xc2\x85na\nhost=be\xc2\x9b" "31mnch\npid=7\n", true, "anna", "be31mnch", 7},
        {"direction marks dropped", "user=\xe2\x80\xae" "anna\xe2\x81\xa6\nhost=b\xe2\x80\x8fx\npid=7\n", true, "anna",
         "bx", 7},
        {"other characters kept", "user=\xe5\xbc\xa0\xe4\xb8\x89\nhost=\xc3\xa9t\xc3\xa9\npid=7\n", true,
         "\xe5\xbc\xa0\xe4\xb8\x89", "\xc3\xa9t\xc3\xa9", 7},
        // 2^32 + 1 is no process here (cast to a process number it would be 1, which always runs).
        {"a process number out of range", "user=anna\npid=4294967297\n", true, "anna", "", 0},
        {"the largest process number", "user=anna\npid=2147483647\n", true, "anna", "", 2147483647},
        {"one above it", "user=anna\npid=2147483648\n", true, "anna", "", 0},
        {"a process number that is no number", "user=anna\npid=12x\n", true, "anna", "", 0},
        {"a process number too long", "pid=123456789012\n", false, "", "", 0},
        {"a name too long is cut", "user=" + std::string(200, 'a') + "\n", true, std::string(64, 'a'), "", 0},
        {"cut inside a character", "user=" + std::string(63, 'a') + "\xe5\xb7\xa5\n", true, std::string(63, 'a'), "",
         0},
    };
    for (const auto& c : cases) {
        structProjectHolder holder;
        EXPECT_EQ(CProjectLock::ParseHolder(c.text, holder), c.names) << c.name;
        EXPECT_EQ(holder.strUser, c.user) << c.name;
        EXPECT_EQ(holder.strHost, c.host) << c.name;
        EXPECT_EQ(holder.nProcess, c.process) << c.name;
    }
    // The time it shows is cleaned as the names are.
    structProjectHolder holder;
    ASSERT_TRUE(CProjectLock::ParseHolder("user=anna\nsince=2024\xe2\x80\xae-05-01\xc2\x85 08:00\n", holder));
    EXPECT_EQ(holder.strSince, "2024-05-01 08:00");
    // What a lock writes reads back as itself.
    const structProjectHolder self = structProjectHolder::Self();
    structProjectHolder back;
    ASSERT_TRUE(CProjectLock::ParseHolder(CProjectLock::HolderText(self), back));
    EXPECT_EQ(back.strUser, self.strUser);
    EXPECT_EQ(back.strHost, self.strHost);
    EXPECT_EQ(back.strSince, self.strSince);
    EXPECT_EQ(back.nProcess, self.nProcess);
}
