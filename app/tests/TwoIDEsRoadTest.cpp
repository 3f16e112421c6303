// Two IDEs of one user on one machine, as processes of their own.
// Both simulating at once (TwoIDEsInstance.cpp): configured for the same
// simulator port, each makes a project, enters the simulation, downloads and
// runs its own program and watches it while the other does the same. Each
// gets a simulator of its own, the second on a free port (it says the
// configured one is taken), and neither disturbs the other.
// One project in both (TwoIDEsLockInstance.cpp): the second is told who has
// it and opens it read-only; after the first was killed, a third takes it
// over without a question.

#include "GuiTestSupport.h"

#include "../../platform/tests/FreeLoopbackPort.h"
#include "platform/AtomicFile.h"
#include "project/ProjectLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// One IDE process; its output goes to a file of the shared folder.
class CIDEProcess {
public:
    // test: the instance program's test this process runs.
    // wrapper: a program and its arguments that run the instance (its path and filter follow them).
    CIDEProcess(const std::string& role, const std::string& test, const std::string& home, const std::string& flags,
                uint16_t port = 0, std::vector<std::string> wrapper = {})
    {
        std::vector<std::string> settings;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("TARVIK_SHARED_TEST_HOME=", 0) == 0 || entry.rfind("TARVIK_TWO_IDE_", 0) == 0) continue;
            settings.push_back(entry);
        }
        settings.push_back("TARVIK_SHARED_TEST_HOME=" + home);
        settings.push_back("TARVIK_TWO_IDE_ROLE=" + role);
        settings.push_back("TARVIK_TWO_IDE_DIR=" + flags);
        settings.push_back("TARVIK_TWO_IDE_PORT=" + std::to_string(port));
        settings.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& s : settings) envp.push_back(s.data());
        envp.push_back(nullptr);
        m_strOutput = flags + "/" + role + ".out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> words = std::move(wrapper);
        words.push_back(TWO_IDE_INSTANCE_PATH);
        words.push_back("--gtest_filter=" + test);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_nPid, words.front().c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_nPid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CIDEProcess() { Kill(); }
    // Ended at once, without a chance to clean up (as by a crash).
    void Kill()
    {
        if (m_nPid > 0 && !m_bEnded) {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, nullptr, 0);
            m_bEnded = true;
        }
    }
    bool Running()
    {
        if (m_nPid <= 0 || m_bEnded) return false;
        if (::waitpid(m_nPid, nullptr, WNOHANG) == m_nPid) m_bEnded = true;
        return !m_bEnded;
    }
    bool Started() const { return m_nPid > 0; }
    // Whether it ended within the bound, and with success.
    bool EndsWell(std::chrono::seconds bound)
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            const pid_t done = ::waitpid(m_nPid, &status, WNOHANG);
            if (done == m_nPid) {
                m_bEnded = true;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string Output() const
    {
        std::string text;
        platform::g_fReadWholeFile(m_strOutput, text);
        return text;
    }

private:
    pid_t m_nPid = 0;
    bool m_bEnded = false;
    std::string m_strOutput;
};

// Whether the IDE that holds the project says it has it open, within a bound.
bool holderHasTheProject(CIDEProcess& holder, const CTestTempDir& flags)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (holder.Started() && !std::filesystem::exists(flags.File("HOLDER.open")) && holder.Running()
           && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(flags.File("HOLDER.open"));
}

int readNumber(const std::string& path)
{
    std::ifstream in(path);
    int value = 0;
    in >> value;
    return value;
}

} // namespace

TEST(TwoIDEs, BothSimulateTheirOwnProgramAtOnceAndNeitherDisturbsTheOther)
{
    // The user's folders, shared by both: settings, data, the program's folder with Sim, the model library.
    CTestTempDir home, flags;
    std::filesystem::create_directories(home.File("bin"));
    std::filesystem::create_symlink(std::string(TARVIK_BIN_DIR) + "/Sim", home.File("bin/Sim"));
    std::filesystem::create_directories(home.File("Config"));
    std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so", home.File("Config/QX310KA.so"));
    // A port of this run's own stands for the configured one: a default port may be a real IDE's simulator.
    const uint16_t port = g_fFreeLoopbackPort();
    ASSERT_NE(port, 0);

    CIDEProcess first("A", "TwoIDEInstance.*", home.Path(), flags.Path(), port);
    CIDEProcess second("B", "TwoIDEInstance.*", home.Path(), flags.Path(), port);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    const bool firstWell = first.EndsWell(std::chrono::seconds(240));
    const bool secondWell = second.EndsWell(std::chrono::seconds(60));
    EXPECT_TRUE(firstWell) << "the first IDE:\n" << first.Output();
    EXPECT_TRUE(secondWell) << "the second IDE:\n" << second.Output();
    // Each ran its road to the end.
    for (const CIDEProcess* ide : {&first, &second})
        EXPECT_NE(ide->Output().find("[  PASSED  ] 1 test."), std::string::npos) << ide->Output();

    // Two simulators, the first on the configured port, the second on another.
    const int firstSim = readNumber(flags.File("A.pid")), secondSim = readNumber(flags.File("B.pid"));
    const int firstPort = readNumber(flags.File("A.port")), secondPort = readNumber(flags.File("B.port"));
    EXPECT_GT(firstSim, 0);
    EXPECT_GT(secondSim, 0);
    EXPECT_NE(firstSim, secondSim);
    EXPECT_EQ(firstPort, port);
    EXPECT_GT(secondPort, 0);
    EXPECT_NE(secondPort, port);
}

TEST(TwoIDEs, TheSecondIsToldWhoHasTheProjectAndALockLeftByAKilledIDEIsTakenOver)
{
    CTestTempDir home, flags;
    CIDEProcess holder("HOLDER", "ProjectLockInstance.HoldsTheProjectUntilItIsKilled", home.Path(), flags.Path());
    ASSERT_TRUE(holderHasTheProject(holder, flags)) << holder.Output();

    CIDEProcess viewer("VIEWER", "ProjectLockInstance.IsToldWhoHasTheProjectAndOpensItReadOnly", home.Path(),
                       flags.Path());
    ASSERT_TRUE(viewer.Started());
    EXPECT_TRUE(viewer.EndsWell(std::chrono::seconds(120))) << "the second IDE:\n" << viewer.Output();
    EXPECT_TRUE(holder.Running()) << holder.Output();

    holder.Kill();
    CIDEProcess heir("HEIR", "ProjectLockInstance.TakesOverTheLockOfAKilledIDEWithoutAQuestion", home.Path(),
                     flags.Path());
    ASSERT_TRUE(heir.Started());
    EXPECT_TRUE(heir.EndsWell(std::chrono::seconds(120))) << "the IDE after the killed one:\n" << heir.Output();
    for (const CIDEProcess* ide : {&viewer, &heir})
        EXPECT_NE(ide->Output().find("[  PASSED  ] 1 test."), std::string::npos) << ide->Output();
}

TEST(TwoIDEs, AProjectOnAReadOnlyMountOpensReadOnlySayingSo)
{
    CTestTempDir home, flags;
    // A project made by an IDE that is gone; its lock file taken away.
    CIDEProcess maker("HOLDER", "ProjectLockInstance.HoldsTheProjectUntilItIsKilled", home.Path(), flags.Path());
    ASSERT_TRUE(holderHasTheProject(maker, flags)) << maker.Output();
    maker.Kill();
    std::string project;
    ASSERT_TRUE(platform::g_fReadWholeFile(flags.File("project"), project));
    project = project.substr(0, project.find('\n'));
    const std::string folder = std::filesystem::path(project).parent_path().string();
    std::filesystem::remove(CProjectLock::LockPathOf(project));

    // The IDE in a mount namespace of its own where the project's folder is
    // mounted read-only (a user namespace makes that possible without privileges).
    const std::string unshare = "/usr/bin/unshare";
    if (!std::filesystem::exists(unshare) || std::system((unshare + " -rm true >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no user and mount namespaces here";
    CIDEProcess viewer("MOUNTED", "ProjectLockInstance.OpensAProjectWhoseFolderCannotBeWrittenReadOnlySayingSo",
                       home.Path(), flags.Path(), 0,
                       {unshare, "-rm", "sh", "-c",
                        "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"", folder});
    ASSERT_TRUE(viewer.Started());
    const bool well = viewer.EndsWell(std::chrono::seconds(120));
    if (!std::filesystem::exists(flags.File("MOUNTED.started")))
        GTEST_SKIP() << "no read-only mount can be made here:\n" << viewer.Output();
    EXPECT_TRUE(well) << "the IDE on the read-only mount:\n" << viewer.Output();
    EXPECT_NE(viewer.Output().find("[  PASSED  ] 1 test."), std::string::npos) << viewer.Output();
}
