// Working with the simulator: the real Sim started as a separate process and
// connected over loopback TCP; the failure and leaving paths; the power
// budget and temperature-controller starts.
#include "FakeHWLexer.h"
#include "FakeOnlineFrame.h"
#include "RecordingLink.h"
#include "comm/Comm.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/DCenter.h"
#include "model/StringTable.h"
#include "online/ProcessLauncher.h"
#include "online/ToolCommands.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "project/ProjCenter.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../../platform/tests/FreeLoopbackPort.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include "platform/AtomicFile.h"
#include "platform/tests/LastOf.h"

namespace {

class ToolCommandsTest : public ::testing::Test {
protected:
    ToolCommandsTest()
    {
        project.SetProjectInfo("QX310", "", "", 0);
        lexer.moduleName = "QX310KE";
        lexer.mainModule = "2725KF";
        data.SetLexer(&lexer, nullptr, nullptr);
        frame.pProjectCenter = &project;
        frame.pDataCenter = &data;
    }
    CProjCenter project;
    CDCenter data;
    CFakeHWLexer lexer;
    CFakeOnlineFrame frame;
};

// Whether a process has ended (gone, or a zombie nobody collected yet).
bool HasEnded(int pid)
{
    if (::kill(pid, 0) != 0) return true;
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat) return true;
    int id = 0;
    char name[256] = {}, state = 0;
    const int read = std::fscanf(stat, "%d %255s %c", &id, name, &state);
    std::fclose(stat);
    return read == 3 && state == 'Z';
}

bool EndsWithin(int pid, int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        if (HasEnded(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return HasEnded(pid);
}

TEST_F(ToolCommandsTest, TheRealSimulatorHostIsStartedConnectedAndEndedWithItsUse)
{
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    CComm::Destroy();
    CTestTempDir dir;
    const uint16_t port = g_fFreeLoopbackPort();
    platform::CRegistry registry(dir.File("registry.txt"));
    registry.SetDWORD("Software\\Halvex", "SocketPort", port);
    CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(&registry);
    frame.linkState.m_SerialInfo.nTCPPort = port;
    frame.linkState.m_nProtocal = 1;

    std::vector<int> pids;
    std::vector<std::string> started;
    CCommLinkControl link;
    auto commands = std::make_unique<CToolCommands>(
        frame, link,
        [&](const std::string& program, const std::vector<std::string>& arguments, int* pid) {
            started = arguments;
            started.insert(started.begin(), program);
            std::vector<std::string> withData = arguments;
            withData.insert(withData.end(), {"--data", dir.Path()});
            const bool ok = g_fStartChildProcess(program, withData, pid);
            if (ok && pid) pids.push_back(*pid);
            return ok;
        },
        TARVIK_BIN_DIR);
    ASSERT_TRUE(commands->CanSimulate());
    commands->OnSimulate({}, {});
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_EQ(commands->SimProcess(), pids[0]);
    EXPECT_EQ(started, (std::vector<std::string>{std::string(TARVIK_BIN_DIR) + "/Sim", "--port", std::to_string(port),
                                                 "--model", "QX310KE"}));
    EXPECT_TRUE(commands->IsSimulating());
    EXPECT_TRUE(frame.reports.empty());
    EXPECT_EQ(frame.linkState.m_nSavedProtocal, 1);
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    // The simulator answers like a PLC.
    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);

    // Leaving puts the saved protocol back and the serial interface, and ends the simulator.
    commands->OnSimulate({}, {});
    EXPECT_FALSE(commands->IsSimulating());
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    EXPECT_TRUE(EndsWithin(pids[0], 10000));
    EXPECT_EQ(commands->SimProcess(), 0);

    // Entering again starts a fresh simulator, which answers too.
    commands->OnSimulate({}, {});
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_NE(pids[1], pids[0]);
    EXPECT_TRUE(commands->IsSimulating());
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    // The end of the commands (the IDE's exit) ends it as well.
    link.CloseCPPSerialPort();
    commands.reset();
    EXPECT_TRUE(EndsWithin(pids[1], 10000));
    CComm::Destroy();
    platform::CMessagePort::Instance().ProcessPending();
}

TEST(ProcessLauncher, AChildProcessEndsWhenTheThreadThatStartedItEnds)
{
    // A thread stands in for the IDE: its end is what a crash of the IDE is to the child.
    CTestTempDir dir;
    const uint16_t port = g_fFreeLoopbackPort();
    int child = 0, independent = 0;
    std::thread([&] {
        ASSERT_TRUE(g_fStartChildProcess(std::string(TARVIK_BIN_DIR) + "/Sim",
                                         {"--port", std::to_string(port), "--data", dir.Path()}, &child));
        ASSERT_TRUE(g_fStartProcess("/bin/sleep", {"30"}, &independent));
    }).join();
    ASSERT_GT(child, 0);
    ASSERT_GT(independent, 0);
    // A bound, not a speed: a loaded machine can take seconds to end the simulator.
    EXPECT_TRUE(EndsWithin(child, 30000));
    // A process started to go on by itself does go on, until it is ended.
    EXPECT_FALSE(HasEnded(independent));
    EXPECT_TRUE(g_fEndProcess(independent));
    EXPECT_TRUE(HasEnded(independent));
}

TEST_F(ToolCommandsTest, ASimulatorThatNeitherAnswersNorStartsLeavesTheLinkAsItWas)
{
    CRecordingLink link;
    link.nOpenCPP = 0;
    frame.linkState.m_nProtocal = 1;
    int starts = 0;
    CToolCommands commands(frame, link, [&](const std::string&, const std::vector<std::string>&, int*) {
        ++starts;
        return false;
    });
    commands.OnSimulate({}, {});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(frame.linkState.m_nInterface, 0);
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].nResult, 9);
    EXPECT_EQ(frame.reports[0].strOperation, "运行");
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SetProtocal 0", "SetInterface 1", "OpenCPP 1 19200",
                                                    "SetProtocal 1", "SetInterface 0"}));
    // Without the model's module names nothing is started.
    lexer.moduleName.clear();
    commands.OnSimulate({}, {});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(g_fLastOf(frame.reports).nResult, 9);
}

TEST_F(ToolCommandsTest, LeavingStopsMonitoringFirstAndStaysWhenOnlineModifyIsKept)
{
    CRecordingLink link;
    frame.linkState.m_nInterface = 1;
    frame.bOnlineModify = true;
    int modifyAsked = 0;
    CToolCommands commands(frame, link, [](const std::string&, const std::vector<std::string>&, int*) { return false; });
    commands.OnSimulate([&] { ++modifyAsked; }, {}); // the user keeps online modify
    EXPECT_EQ(modifyAsked, 1);
    EXPECT_TRUE(commands.IsSimulating());
    EXPECT_TRUE(link.calls.empty());
    frame.bOnlineModify = false;
    frame.nMonitoring = 1;
    commands.OnSimulate({}, [&] { frame.nMonitoring = 0; });
    EXPECT_FALSE(commands.IsSimulating());
    EXPECT_EQ(link.calls.front(), "CloseCPP");
    // The notices of the link: connected, closed by the host.
    frame.linkState.m_nInterface = 1;
    commands.OnTcpClientLink(1);
    commands.OnTcpClientLink(0);
    EXPECT_EQ(frame.linkState.m_nInterface, 0);
    ASSERT_EQ(frame.reports.size(), 2u);
    EXPECT_EQ(frame.reports[0].nResult, 8);
    EXPECT_EQ(frame.reports[1].nResult, 10);
}

TEST_F(ToolCommandsTest, EnablingAndTheOtherTools)
{
    CRecordingLink link;
    std::vector<std::string> programs;
    CTestTempDir tools;
    CToolCommands commands(frame, link, [&](const std::string& p, const std::vector<std::string>& a, int* pid) {
        programs.push_back(p);
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(pid, nullptr); // the tool goes on by itself
        return false;
    }, tools.Path());
    EXPECT_TRUE(commands.CanSimulate());
    project.SetProjectInfo("QX380", "", "", 0);
    EXPECT_FALSE(commands.CanSimulate());
    project.SetProjectInfo("QX320", "", "", 0);
    frame.linkState.m_nInterface = 2;
    EXPECT_FALSE(commands.CanSimulate());
    // Without its program the power tool is not offered.
    EXPECT_FALSE(commands.HasPowerProgram());
    EXPECT_FALSE(commands.CanPowerBudget());
    ASSERT_TRUE(platform::g_fWriteFileAtomic(tools.File("Power"), "#!/bin/sh\n"));
    EXPECT_TRUE(commands.CanPowerBudget());
    {
        // A start that fails says so, with the program it looked for.
        platform::CScriptedPrompter prompter;
        platform::g_fSetPrompter(&prompter);
        commands.OnPowerBudget();
        platform::g_fSetPrompter(nullptr);
        EXPECT_EQ(programs, (std::vector<std::string>{tools.File("Power")}));
        ASSERT_EQ(prompter.MessageTexts().size(), 1u);
        EXPECT_NE(prompter.MessageTexts()[0].find(tools.File("Power")), std::string::npos);
    }
    EXPECT_FALSE(commands.CanTemperatureTool());
    structModCharacter f{};
    f.MenuVQCUPRG = 1;
    f.SupportETC = 1;
    data.SetModCharacter(f);
    EXPECT_FALSE(commands.CanPowerBudget());
    EXPECT_TRUE(commands.CanTemperatureTool());

    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    int saved = 0;
    frame.nMonitoring = 1;
    commands.OnTemperatureTool([&] { return ++saved, true; });
    const std::string first = prompter.MessageTexts().at(0);
    frame.nMonitoring = 0;
    commands.OnTemperatureTool([&] { return ++saved, true; });
    platform::g_fSetPrompter(nullptr);
    if (g_fIsChineseUI()) {
        EXPECT_EQ(first, "请先退出监控模式, 再启动Kelvo模块!");
        EXPECT_EQ(saved, 1);
        EXPECT_EQ(prompter.MessageTexts().at(1), "Can't Load the library"); // no such library here
    } else {
        EXPECT_EQ(first, "The Kelvo only supports simplified Chinese language.");
        EXPECT_EQ(saved, 0);
    }
}

} // namespace
