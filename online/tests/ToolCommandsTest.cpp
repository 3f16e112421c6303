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

#include <thread>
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

TEST_F(ToolCommandsTest, TheRealSimulatorHostIsStartedAndConnected)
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

    int pid = 0;
    std::vector<std::string> started;
    CCommLinkControl link;
    CToolCommands commands(
        frame, link,
        [&](const std::string& program, const std::vector<std::string>& arguments) {
            started = arguments;
            started.insert(started.begin(), program);
            std::vector<std::string> withData = arguments;
            withData.insert(withData.end(), {"--data", dir.Path()});
            return g_fStartProcess(program, withData, &pid);
        },
        TARVIK_BIN_DIR);
    ASSERT_TRUE(commands.CanSimulate());
    commands.OnSimulate({}, {});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(started, (std::vector<std::string>{std::string(TARVIK_BIN_DIR) + "/Sim", "--port", std::to_string(port),
                                                 "--model", "QX310KE"}));
    EXPECT_TRUE(commands.IsSimulating());
    EXPECT_TRUE(frame.reports.empty());
    EXPECT_EQ(frame.linkState.m_nSavedProtocal, 1);
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    // The simulator answers like a PLC.
    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);

    // Leaving puts the saved protocol back and the serial interface.
    commands.OnSimulate({}, {});
    EXPECT_FALSE(commands.IsSimulating());
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    CComm::Destroy();
    ::kill(pid, SIGTERM);
    platform::CMessagePort::Instance().ProcessPending();
}

TEST_F(ToolCommandsTest, ASimulatorThatNeitherAnswersNorStartsLeavesTheLinkAsItWas)
{
    CRecordingLink link;
    link.nOpenCPP = 0;
    frame.linkState.m_nProtocal = 1;
    int starts = 0;
    CToolCommands commands(frame, link, [&](const std::string&, const std::vector<std::string>&) {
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
    CToolCommands commands(frame, link, [](const std::string&, const std::vector<std::string>&) { return false; });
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
    CToolCommands commands(frame, link, [&](const std::string& p, const std::vector<std::string>& a) {
        programs.push_back(p);
        EXPECT_TRUE(a.empty());
        return false;
    }, "/opt/tarvik");
    EXPECT_TRUE(commands.CanSimulate());
    project.SetProjectInfo("QX380", "", "", 0);
    EXPECT_FALSE(commands.CanSimulate());
    project.SetProjectInfo("QX320", "", "", 0);
    frame.linkState.m_nInterface = 2;
    EXPECT_FALSE(commands.CanSimulate());
    commands.OnPowerBudget();
    EXPECT_EQ(programs, (std::vector<std::string>{"/opt/tarvik/Power"}));
    EXPECT_TRUE(commands.CanPowerBudget());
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
