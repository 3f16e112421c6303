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
#include "model/ModCharacter.h"
#include "model/StringTable.h"
#include "online/ProcessLauncher.h"
#include "online/ProcessPorts.h"
#include "comm/ClientSerial.h"
#include "online/ToolCommands.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "project/ProjCenter.h"
#include "sysblock/SysBlockRecords.h"
#include "model/RefData.h"
#include "FakePLC.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../../platform/tests/FreeLoopbackPort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include "platform/AtomicFile.h"
#include "platform/BusyWait.h"
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

class ToolCommandsTest : public ::testing::Test {
protected:
    ToolCommandsTest()
    {
        project.SetProjectInfo("QX310", "", "", 0);
        lexer.moduleName = "QX310KE";
        lexer.mainModule = "2725KF";
        data.SetLexer(&lexer, nullptr, nullptr);
        // The image format of the series: most significant byte first, the bitmap data block.
        structModCharacter features{};
        features.Reverse = 1;
        features.DBCompress = 1;
        data.SetModCharacter(features);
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

TEST_F(ToolCommandsTest, ASimulatorThatCannotStartLeavesTheLinkAsItWas)
{
    CRecordingLink link;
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
    // Nothing is connected to before a simulator of its own listens: whatever answers on the port is not ours.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SetProtocal 0", "SetInterface 1", "SimPort 0", "SetProtocal 1",
                                                    "SetInterface 0"}));
    // Without the model's module names nothing is started.
    lexer.moduleName.clear();
    commands.OnSimulate({}, {});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(g_fLastOf(frame.reports).nResult, 9);
}

// A model whose images the simulator would misread is not simulated: the
// command says why, starts nothing and leaves the link as it was.
TEST_F(ToolCommandsTest, AModelWhoseImagesTheSimulatorCannotRunIsRefusedWithTheReason)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    struct structCase {
        uint16_t reverse, bitmap;
        const char* why;
    };
    for (const structCase& c : {structCase{0, 1, "低字节在前"}, structCase{1, 0, "数据块格式"}}) {
        structModCharacter features{};
        features.Reverse = c.reverse;
        features.DBCompress = c.bitmap;
        data.SetModCharacter(features);
        CRecordingLink link;
        link.nOpenCPP = 0;
        frame.linkState.m_nProtocal = 1;
        frame.reports.clear();
        int starts = 0;
        CToolCommands commands(frame, link, [&](const std::string&, const std::vector<std::string>&, int*) {
            ++starts;
            return true;
        });
        commands.OnSimulate({}, {});
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(frame.linkState.m_nInterface, 0);
        EXPECT_EQ(frame.linkState.m_nProtocal, 1);
        ASSERT_EQ(frame.reports.size(), 1u);
        EXPECT_EQ(frame.reports[0].nResult, 9);
        ASSERT_FALSE(prompter.MessageTexts().empty());
        const std::string said = g_fLastMessage(prompter);
        EXPECT_NE(said.find("仿真器不能运行型号QX310KE的程序"), std::string::npos) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
    platform::g_fSetPrompter(nullptr);
}

// The data-block form the simulator reads is its series': the series the
// project's model definition states, not the model's name.
TEST_F(ToolCommandsTest, TheSeriesTheModelsDefinitionStatesDecidesWhetherTheSimulatorRunsIt)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    structModCharacter pairs{};
    pairs.Reverse = 1;
    pairs.DBCompress = 0; // address/value pairs, the form of the series 20
    data.SetModCharacter(pairs);
    struct structCase {
        const char* series; // null: the definition states none
        int starts;
    };
    for (const structCase& c : {structCase{"20", 1}, structCase{"10", 0}, structCase{nullptr, 0}, structCase{"x", 0}}) {
        lexer.nodes.clear();
        if (c.series) lexer.nodes["//HARDWAREDEF/SeriesCode"] = c.series;
        CRecordingLink link;
        int starts = 0;
        CToolCommands commands(frame, link, [&](const std::string&, const std::vector<std::string>&, int*) {
            ++starts;
            return false;
        });
        commands.OnSimulate({}, {});
        EXPECT_EQ(starts, c.starts) << (c.series ? c.series : "none");
    }
    platform::g_fSetPrompter(nullptr);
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
    // The leave says so; the close notice that follows it is no loss.
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].nResult, 13);
    commands.OnTcpClientLink(0);
    EXPECT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.linkState.m_bSimLinkLost, 0);
    // The notices of the link: connected, closed by the host. A lost link
    // ends monitoring and online modify at once, and holds the fall-back
    // interface until the user chooses a link.
    frame.linkState.m_nInterface = 1;
    link.calls.clear();
    commands.OnTcpClientLink(1);
    int drops = 0;
    commands.OnTcpClientLink(0, [&] { ++drops; });
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(frame.linkState.m_nInterface, 0);
    EXPECT_EQ(frame.linkState.m_bSimLinkLost, 1);
    EXPECT_NE(std::find(link.calls.begin(), link.calls.end(), "Hold"), link.calls.end());
    ASSERT_EQ(frame.reports.size(), 3u);
    EXPECT_EQ(frame.reports[1].nResult, 8);
    EXPECT_EQ(frame.reports[2].nResult, 10);
}

// A closed project ends the simulation made for it at once and quietly
// (monitoring dropped without a word to the PLC); without a simulation the
// close changes nothing of the link.
TEST_F(ToolCommandsTest, AClosedProjectEndsItsSimulationQuietly)
{
    CRecordingLink link;
    CToolCommands commands(frame, link, [](const std::string&, const std::vector<std::string>&, int*) { return false; });
    int drops = 0;
    commands.OnProjectClosed([&] { ++drops; });
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(drops, 0);

    frame.linkState.m_nInterface = 1;
    frame.linkState.m_nSavedProtocal = 0;
    frame.nMonitoring = 1;
    commands.OnProjectClosed([&] {
        ++drops;
        frame.nMonitoring = 0;
    });
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(commands.IsSimulating());
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls.front(), "CloseCPP");
    EXPECT_TRUE(frame.reports.empty());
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
        EXPECT_NE(g_fMessageAt(prompter, 0).find(tools.File("Power")), std::string::npos);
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
    const std::string first = g_fMessageAt(prompter, 0);
    frame.nMonitoring = 0;
    commands.OnTemperatureTool([&] { return ++saved, true; });
    platform::g_fSetPrompter(nullptr);
    if (g_fIsChineseUI()) {
        EXPECT_EQ(first, "请先退出监控模式, 再启动Kelvo模块!");
        EXPECT_EQ(saved, 1);
        EXPECT_EQ(g_fMessageAt(prompter, 1), "Can't Load the library"); // no such library here
    } else {
        EXPECT_EQ(first, "The Kelvo only supports simplified Chinese language.");
        EXPECT_EQ(saved, 0);
    }
}

// The link of these tests meets its peer on a port of its own.
uint16_t UseOwnPort(CFakeOnlineFrame& frame, platform::CRegistry& registry)
{
    const uint16_t port = g_fFreeLoopbackPort();
    registry.SetDWORD("Software\\Halvex", "SocketPort", port);
    CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(&registry);
    frame.linkState.m_SerialInfo.nTCPPort = port;
    return port;
}

// Starts the real simulator as the IDE does, with its data in dir; records the children.
ProcessStarter RealSimStarter(const CTestTempDir& dir, std::vector<int>& pids)
{
    return [&dir, &pids](const std::string& program, const std::vector<std::string>& arguments, int* pid) {
        std::vector<std::string> withData = arguments;
        withData.insert(withData.end(), {"--data", dir.Path()});
        const bool ok = g_fStartChildProcess(program, withData, pid);
        if (ok && pid) pids.push_back(*pid);
        return ok;
    };
}

TEST_F(ToolCommandsTest, AForeignHostOnTheConfiguredPortIsNeverJoined)
{
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    CComm::Destroy();
    CTestTempDir dir;
    platform::CRegistry registry(dir.File("registry.txt"));
    const uint16_t port = UseOwnPort(frame, registry);
    // Another IDE's simulator (or any program) holds the configured port.
    auto foreign = fakeplc::CFakePLC::ListenTcp(port);
    ASSERT_TRUE(foreign);
    CCommLinkControl link;
    std::vector<int> pids;
    CToolCommands commands(frame, link, RealSimStarter(dir, pids), TARVIK_BIN_DIR);
    commands.OnSimulate({}, {});
    ASSERT_TRUE(commands.IsSimulating());
    // The simulator asked for the configured port could not have it and ended;
    // the one asked for a free port is the one the link reached.
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_TRUE(EndsWithin(pids[0], 10000));
    EXPECT_EQ(commands.SimProcess(), pids[1]);
    EXPECT_GT(commands.SimPort(), 0);
    EXPECT_NE(commands.SimPort(), port);
    EXPECT_EQ(g_fListeningPortOf(pids[1]), commands.SimPort());
    ASSERT_FALSE(frame.reports.empty());
    EXPECT_EQ(frame.reports[0].nResult, 16); // the port in use is said
    EXPECT_EQ(frame.reports[0].strOperation, std::to_string(port));
    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    // Nobody ever knocked at the other program's port.
    EXPECT_FALSE(foreign->WaitConnected(200));
    commands.OnSimulate({}, {});
    EXPECT_FALSE(commands.IsSimulating());
    EXPECT_TRUE(EndsWithin(pids[1], 10000));
    CComm::Destroy();
    platform::CMessagePort::Instance().ProcessPending();
}

// A user who gives up the wait for the simulator to listen is not told the
// port was taken, and no second simulator is started on another port.
TEST_F(ToolCommandsTest, GivingUpTheSimulatorsStartTriesNoOtherPort)
{
    struct CCancellingWaiter : platform::IBusyWaiter {
        platform::EnumWaitEnd Wait(const std::function<bool()>&, int) override
        {
            return platform::EnumWaitEnd::Cancelled;
        }
        void Wake() override {}
        bool ServesThisThread() const override { return true; }
    } waiter;
    platform::g_fSetBusyWaiter(&waiter);
    CComm::Destroy();
    CTestTempDir dir;
    platform::CRegistry registry(dir.File("registry.txt"));
    UseOwnPort(frame, registry);
    CCommLinkControl link;
    // A program that starts and never listens stands for a simulator still loading.
    std::vector<int> pids;
    ProcessStarter neverListens = [&pids](const std::string&, const std::vector<std::string>&, int* pid) {
        const bool ok = g_fStartChildProcess("/bin/sleep", {"30"}, pid);
        if (ok && pid) pids.push_back(*pid);
        return ok;
    };
    CToolCommands commands(frame, link, neverListens, TARVIK_BIN_DIR);
    commands.OnSimulate({}, {});
    platform::g_fSetBusyWaiter(nullptr);
    EXPECT_FALSE(commands.IsSimulating());
    ASSERT_EQ(pids.size(), 1u) << "a second simulator was started";
    EXPECT_TRUE(EndsWithin(pids[0], 10000)) << "the abandoned simulator was left running";
    for (const auto& report : frame.reports) EXPECT_NE(report.nResult, 16) << "the port was said to be taken";
    CComm::Destroy();
    platform::CMessagePort::Instance().ProcessPending();
}

TEST_F(ToolCommandsTest, OurSimulatorWhoseLinkAnotherToolTookRunsOnAndIsJoinedAgain)
{
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    CComm::Destroy();
    CTestTempDir dir;
    platform::CRegistry registry(dir.File("registry.txt"));
    UseOwnPort(frame, registry);
    // A holder silent for 200 ms loses the link to a newcomer.
    platform::CRegistry& user = platform::CRegistry::CurrentUser();
    user.SetDWORD("Software\\Halvex\\Tarvik\\Sim", "IdleLinkTimeout", 200);
    ASSERT_TRUE(user.Flush());
    CCommLinkControl link;
    std::vector<int> pids;
    CToolCommands commands(frame, link, RealSimStarter(dir, pids), TARVIK_BIN_DIR);
    commands.OnSimulate({}, {});
    user.DeleteValue("Software\\Halvex\\Tarvik\\Sim", "IdleLinkTimeout");
    user.Flush();
    ASSERT_TRUE(commands.IsSimulating());
    ASSERT_EQ(pids.size(), 1u);
    const int simPort = commands.SimPort();
    CClientSerial* client = CComm::GetCommThread()->GetProCPP()->GetClient();
    // Another tool comes, takes the silent link and goes.
    int other = -1;
    for (int i = 0; i < 200 && client->IsOpen(); ++i) {
        if (other >= 0) ::close(other);
        other = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(simPort));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        client->WaitForInput(50);
        client->BytesWaiting();
    }
    ASSERT_FALSE(client->IsOpen());
    ::close(other);
    int drops = 0;
    commands.OnTcpClientLink(0, [&] { ++drops; });
    EXPECT_EQ(drops, 1);
    // Our simulator runs on, with its program; the IDE says the link is gone ...
    EXPECT_TRUE(g_fProcessRunning(pids[0]));
    EXPECT_EQ(commands.SimProcess(), pids[0]);
    EXPECT_FALSE(commands.IsSimulating());
    EXPECT_EQ(g_fLastOf(frame.reports).nResult, 10);
    // ... and sends nothing on the serial port the user never chose.
    EXPECT_TRUE(CComm::GetCommThread()->IsReopenHeld());
    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kNotOpen);
    // Entering again joins the same simulator.
    commands.OnSimulate({}, {});
    EXPECT_TRUE(commands.IsSimulating());
    EXPECT_EQ(pids.size(), 1u);
    EXPECT_EQ(commands.SimProcess(), pids[0]);
    EXPECT_EQ(frame.linkState.m_bSimLinkLost, 0);
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    commands.OnSimulate({}, {});
    EXPECT_TRUE(EndsWithin(pids[0], 10000));
    CComm::Destroy();
    platform::CMessagePort::Instance().ProcessPending();
}

class TemperatureToolTest : public ToolCommandsTest {
protected:
    TemperatureToolTest()
    {
        m_nLanguage = g_fGetUILangIDInForce();
        g_fSetUILangID(2052);
        structModCharacter features{};
        features.SupportETC = 1;
        data.SetModCharacter(features);
        // The stand-in library beside the program, as the tool is installed.
        std::filesystem::copy_file(TARVIK_KELVO_STUB, tools.File(CToolCommands::k_strKelvoLibrary));
        ::setenv("TARVIK_KELVO_MARK", tools.File("calls.txt").c_str(), 1);
    }
    ~TemperatureToolTest() override
    {
        ::unsetenv("TARVIK_KELVO_MARK");
        g_fSetUILangID(m_nLanguage);
    }
    // Port 0 on QXbus, station 0, refresh mode `mode`.
    void UseQxbus(int mode)
    {
        structSysBlockInfo info;
        info.Ports.nProtocol[0] = PORTTYPE_QXBUS;
        info.Ports.Record(0, PORTTYPE_QXBUS).wStation = 0;
        info.Ports.Record(0, PORTTYPE_QXBUS).wStart = static_cast<uint16_t>(mode);
        g_fStoreSysBlockParts(*data.GetSysBlockInfoPtr(), info, {SBPART_PORT0});
    }
    void Uses(const std::string& element)
    {
        auto* use = new CRefInfo;
        use->strElement = element;
        use->strFile = "MAIN";
        data.GetCrossRefData()->Add(use);
    }
    int Calls() const
    {
        std::ifstream file(tools.File("calls.txt"));
        int lines = 0;
        for (std::string line; std::getline(file, line);) ++lines;
        return lines;
    }
    // Runs the command; the messages it showed.
    std::vector<std::string> Run()
    {
        CRecordingLink link;
        CToolCommands commands(frame, link, nullptr, tools.Path());
        platform::CScriptedPrompter prompter;
        platform::g_fSetPrompter(&prompter);
        commands.OnTemperatureTool([] { return true; });
        platform::g_fSetPrompter(nullptr);
        return prompter.MessageTexts();
    }
    CTestTempDir tools;
    int m_nLanguage = 0;
};

TEST_F(TemperatureToolTest, TheLibraryIsLoadedFromTheProgramsFolderAndItsExportCalled)
{
    Uses("D7600"); // no QXbus mode 16: no exchange space to keep free
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(Calls(), 1);
    UseQxbus(3);
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(Calls(), 2);
    // A model without the tool: the library is not asked.
    data.SetModCharacter(structModCharacter{});
    EXPECT_EQ(Run(), (std::vector<std::string>{"该型号PLC不支持Kelvo模块!"}));
    EXPECT_EQ(Calls(), 2);
}

TEST_F(TemperatureToolTest, QxbusModeSixteenNamesTheFirstElementOfItsExchangeSpace)
{
    UseQxbus(16);
    Uses("D7499");
    Uses("M1399");
    Uses("X0");
    EXPECT_TRUE(Run().empty()); // just outside D7500-D7755 and M1400-M1911
    EXPECT_EQ(Calls(), 1);
    Uses("D7600");
    Uses("M1400");
    const std::vector<std::string> messages = Run();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "使用QXBUS协议模式16时，需要下列范围元件做交互空间。\nD7500-D7755，M1400-M1911\n"
                           "检测到当前程序中使用了D7600元件，请先使用其他元件代替。");
    EXPECT_EQ(Calls(), 1); // the library was not loaded
    // Another station than 0 carries no network parameters: the mode is not its.
    structSysBlockInfo info;
    g_fLoadSysBlockInfo(*data.GetSysBlockInfoPtr(), info);
    info.Ports.Record(0, PORTTYPE_QXBUS).wStation = 1;
    g_fStoreSysBlockParts(*data.GetSysBlockInfoPtr(), info, {SBPART_PORT0});
    EXPECT_TRUE(Run().empty());
}

} // namespace
