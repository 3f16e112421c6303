// The PC link settings: the configuration dialog's state, the programming
// port settings against a FakePLC on a pty that answers only at its own
// baud rate, the Modbus settings, close port, the baud probe and the port list.
#include "FakeOnlineFrame.h"
#include "FakePLC.h"
#include "ShortFrameTimings.h"
#include "RecordingLink.h"
#include "comm/Comm.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/CommConfig.h"
#include "online/CommMSet.h"
#include "online/CommSet.h"
#include "online/PCLinkCommands.h"
#include "online/SerialPortList.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <mutex>
#include <thread>
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using platform::CScriptedPrompter;
using platform::EnumPromptAnswer;

class PromptedTest : public ::testing::Test {
protected:
    void SetUp() override { platform::g_fSetPrompter(&prompter); }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        CSerialPortList::SetDeviceSource({});
    }
    CScriptedPrompter prompter;
    CFakeOnlineFrame frame;
    CRecordingLink link;
};

// --- The configuration dialog ---

class CommConfigTest : public PromptedTest {
protected:
    void openProject(const char* model, bool programmingPort)
    {
        project.SetProjectInfo(model, "", "", 0);
        structModCharacter features{};
        features.Com0SupportCPPP = programmingPort ? 1 : 0;
        data.SetModCharacter(features);
        frame.pProjectCenter = &project;
        frame.pDataCenter = &data;
    }
    CProjCenter project;
    CDCenter data;
};

TEST_F(CommConfigTest, AModelWithoutTheProgrammingPortOpensOnModbusWithTheFrameRadioDisabled)
{
    openProject("QX310", false);
    frame.linkState.m_nProtocal = 0;
    CPCLinkCommands commands(frame, link);
    int opened = 0;
    commands.OnCommConfig(
        [&](CCommConfig& dialog) {
            ++opened;
            EXPECT_EQ(dialog.m_nSelected, 1);
            EXPECT_FALSE(dialog.m_bCppRadioEnabled);
            EXPECT_TRUE(dialog.m_bModbusRadioEnabled);
            EXPECT_TRUE(dialog.m_bModbusButtonEnabled);
            EXPECT_FALSE(dialog.m_bCppButtonEnabled);
            EXPECT_EQ(dialog.m_strHint, g_fLoadString(62860));
            dialog.OnOK();
            return true;
        },
        {}, {});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    // The state goes to the library whatever the answer.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SetProtocal 1", "SetCPPCfg 1 19200", "SetModbusCfg 1 9600"}));
}

TEST_F(CommConfigTest, AfterALostSimulatorLinkOnlyAConfirmedChoiceLetsCommandsOpenALinkAgain)
{
    openProject("QX310", true);
    frame.linkState.m_bSimLinkLost = 1;
    CPCLinkCommands commands(frame, link);
    // Looking at the settings and cancelling chooses nothing.
    commands.OnCommConfig([](CCommConfig&) { return false; }, {}, {});
    EXPECT_EQ(frame.linkState.m_bSimLinkLost, 1);
    EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "Release"), 0);
    // Confirming them does.
    commands.OnCommConfig(
        [](CCommConfig& dialog) {
            dialog.OnOK();
            return true;
        },
        {}, {});
    EXPECT_EQ(frame.linkState.m_bSimLinkLost, 0);
    EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "Release"), 1);
}

// A lost simulator link stays lost only while no link was opened since: the
// library lifts its hold on any open, whoever opened it.
TEST(SimLinkLost, LastsUntilALinkIsOpenedAgain)
{
    structPCLinkState state;
    CXThread* worker = CComm::GetCommThread();
    ASSERT_NE(worker, nullptr);
    worker->HoldReopen(true);
    EXPECT_FALSE(g_fSimLinkStillLost(state));
    state.m_bSimLinkLost = 1;
    EXPECT_TRUE(g_fSimLinkStillLost(state));
    worker->HoldReopen(false); // a dialog opened a serial port
    EXPECT_FALSE(g_fSimLinkStillLost(state));
    CComm::Destroy();
}

TEST_F(CommConfigTest, QXNRDisablesTheModbusRadioAndClickingSwitchesTheHint)
{
    openProject("qxnr-4410kg", true);
    structSerialInfo serial;
    structMSerialInfo modbus;
    int protocol = 0;
    CCommConfig dialog(&serial, &modbus, &protocol, frame, link, {}, {});
    dialog.Init();
    EXPECT_TRUE(dialog.m_bCppRadioEnabled);
    EXPECT_FALSE(dialog.m_bModbusRadioEnabled);
    EXPECT_EQ(dialog.m_strHint, g_fLoadString(62861));
    ASSERT_FALSE(dialog.m_strHint.empty());
    dialog.SelectProtocol(1);
    EXPECT_TRUE(dialog.m_bModbusButtonEnabled);
    EXPECT_FALSE(dialog.m_bCppButtonEnabled);
    dialog.OnOK();
    EXPECT_EQ(protocol, 1);
    // Without a project both radio buttons are there.
    CFakeOnlineFrame bare;
    CCommConfig other(&serial, &modbus, &protocol, bare, link, {}, {});
    other.Init();
    EXPECT_TRUE(other.m_bCppRadioEnabled && other.m_bModbusRadioEnabled);
}

TEST_F(CommConfigTest, ACancelledDialogLeavesTheFrameStateButStillWritesTheStore)
{
    CResourceCenter::Destroy();
    CSimpleDatas store;
    CResourceCenter::m_pSimpleDatas = &store;
    frame.linkState.m_SerialInfo.nBaudRate = 115200;
    CPCLinkCommands commands(frame, link);
    commands.OnCommConfig(
        [&](CCommConfig& dialog) {
            dialog.SelectProtocol(1);
            dialog.OnOK(); // written into the copy only
            return false;
        },
        {}, {});
    CResourceCenter::m_pSimpleDatas = nullptr;
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    int protocol = -1;
    structSerialInfo serial;
    ASSERT_TRUE(store.Get("CommunicaterProtocal", protocol));
    ASSERT_TRUE(store.Get("CommunicaterConfig", serial));
    EXPECT_EQ(protocol, 0);
    EXPECT_EQ(serial.nBaudRate, 115200);
    structMSerialInfo modbus;
    EXPECT_TRUE(store.Get("CommunicaterConfigModbus", modbus));
}

TEST_F(CommConfigTest, AChangedProgrammingPortClosesTheConfigurationAndReadsTheInformation)
{
    CSerialPortList::SetDeviceSource([] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2"}; });
    CPCLinkCommands commands(frame, link);
    frame.linkState.m_nProtocal = 1;
    commands.OnCommConfig(
        [&](CCommConfig& dialog) { return dialog.OnCommSet(); },
        [&](CCommSet& set) {
            set.m_nPortIndex = 1;
            set.m_nBaudIndex = 2;
            return set.OnOK();
        },
        {});
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    EXPECT_EQ(frame.linkState.m_SerialInfo.nPort, 3);
    EXPECT_EQ(frame.linkState.m_SerialInfo.nBaudRate, 115200);
    const std::vector<std::string> tail(link.calls.end() - 5, link.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"OpenCPP 3 115200", "Info", "SetProtocal 0", "SetCPPCfg 3 115200",
                                              "SetModbusCfg 1 9600"}));
}

// --- The Modbus settings ---

TEST_F(PromptedTest, ModbusDefaultsAndTheQXNWException)
{
    CSerialPortList::SetDeviceSource([] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS4"}; });
    structMSerialInfo record;
    record.nPort = 5;
    int changed = -1;
    CCommMSet dialog(&record, &changed, link, frame);
    dialog.Init();
    dialog.m_nBaudIndex = 0;
    dialog.m_nRetry = 9;
    dialog.m_nStationIndex = 7;
    dialog.SetDefaults();
    EXPECT_EQ(dialog.m_nPortIndex, 1);
    EXPECT_EQ(CCommMSet::k_aBauds[dialog.m_nBaudIndex], 9600);
    EXPECT_EQ(dialog.m_nParityIndex, 2);
    EXPECT_EQ(dialog.m_nDataBitsIndex, 0);
    EXPECT_EQ(dialog.m_nStopBitsIndex, 0);
    EXPECT_EQ(dialog.m_nStationIndex, 0);
    EXPECT_EQ(dialog.m_nRetry, 3);
    EXPECT_EQ(dialog.m_nTimeout, 1000);

    CProjCenter project;
    project.SetProjectInfo("QXNW", "", "", 0);
    frame.pProjectCenter = &project;
    CCommMSet qxnw(&record, &changed, link, frame);
    qxnw.Init();
    EXPECT_EQ(CCommMSet::k_aBauds[qxnw.m_nBaudIndex], 38400);
    EXPECT_EQ(qxnw.m_nParityIndex, 0);
    EXPECT_EQ(qxnw.m_nStopBitsIndex, 1);
    qxnw.m_nBaudIndex = 0;
    qxnw.SetDefaults();
    EXPECT_EQ(CCommMSet::k_aBauds[qxnw.m_nBaudIndex], 38400);
    EXPECT_EQ(qxnw.m_nStopBitsIndex, 1);
}

TEST_F(PromptedTest, ModbusOKTakesTheFieldsOpensTheLinkAndTestsIt)
{
    CSerialPortList::SetDeviceSource([] { return std::vector<std::string>{"/dev/ttyS0"}; });
    structMSerialInfo record;
    int changed = -1;
    CCommMSet dialog(&record, &changed, link, frame);
    dialog.Init();
    dialog.m_nRetry = 101;
    EXPECT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::StayOpen);
    EXPECT_TRUE(link.calls.empty()); // refused before anything was closed
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    dialog.m_nRetry = 100;
    dialog.m_nBaudIndex = 4;
    dialog.m_nDataBitsIndex = 1;
    dialog.m_nStopBitsIndex = 1;
    dialog.m_nStationIndex = 30;
    dialog.m_nParityIndex = 1;
    dialog.m_nTimeout = 50;
    link.nInfoResult = 3;
    prompter.Push(EnumPromptAnswer::Yes); // keep the dialog open after the failed test
    EXPECT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::StayOpen);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(record, (structMSerialInfo{1, 19200, 7, 2, 1, 100, 31, 50, record.nIPAddress, record.nTCPPort}));
    // The link is open on the new settings and the frame uses them already.
    EXPECT_EQ(link.modbusOpened, record);
    EXPECT_EQ(frame.linkState.m_MSerialInfo, record);
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    EXPECT_EQ(g_fLastMessage(prompter), "设置计算机串口COM1为Modbus协议成功" + g_fLoadString(63393));
    link.nInfoResult = 1;
    EXPECT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::Ok);
    EXPECT_EQ(g_fLastMessage(prompter), "设置计算机串口COM1为Modbus协议成功,与PLC建立通信连接成功");
    link.nOpenModbus = 0;
    EXPECT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::Ok);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(g_fLastMessage(prompter), "设置计算机串口COM1失败");
}

// --- Close port, the port list ---

TEST_F(PromptedTest, ClosingThePortWhileMonitoringIsRefused)
{
    CPCLinkCommands commands(frame, link);
    frame.nMonitoring = 1;
    commands.OnClosePort();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{g_fLoadString(62849)}));
    EXPECT_TRUE(link.calls.empty());
    EXPECT_TRUE(frame.reports.empty());
    frame.nMonitoring = 0;
    link.bModem = true;
    commands.OnClosePort();
    EXPECT_EQ(link.calls, (std::vector<std::string>{"HangUp", "CloseCPP"}));
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].nResult, 1);
    EXPECT_EQ(frame.reports[0].strOperation, "关闭串口");
    link.nCloseCPP = 0;
    commands.OnClosePort();
    EXPECT_EQ(g_fLastOf(frame.reports).nResult, 2);
}

TEST(SerialPortListTest, PortsComeFromTheDeviceSource)
{
    CSerialPortList::SetDeviceSource([] {
        return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS3", "/dev/ttyUSB0", "/dev/ttyACM1", "/dev/pts/7",
                                        "/dev/ttyS3"};
    });
    CSerialPortList ports;
    CSerialPortList::SetDeviceSource({});
    std::vector<std::string> texts, devices;
    for (const auto& e : ports.Entries()) {
        texts.push_back(e.strText);
        devices.push_back(e.strDevice);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"COM1", "COM4", "COM101", "COM202", "COM301"}));
    EXPECT_EQ(g_fLastOf(devices), "/dev/pts/7");
    EXPECT_EQ(ports.Find(4), 1);
    EXPECT_EQ(ports.Find(2), -1);
    EXPECT_EQ(CSerialPortList::PortOfText("COM202"), 202);
    // The library opens the same devices for those numbers.
    EXPECT_EQ(g_fSerialDeviceForPort(101), "/dev/ttyUSB0");
    EXPECT_EQ(g_fSerialDeviceForPort(202), "/dev/ttyACM1");
    for (const std::string& d : CSerialPortList::SystemDevices()) EXPECT_EQ(::access(d.c_str(), F_OK), 0) << d;
}

// --- Against a FakePLC on a pty that answers only at its own baud rate ---

TEST(PtySpeedTest, TheMasterSideSeesTheSlavesSpeed)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    for (speed_t speed : {B9600, B19200, B115200}) {
        termios io{};
        ASSERT_EQ(::tcgetattr(slave, &io), 0);
        ::cfsetspeed(&io, speed);
        ASSERT_EQ(::tcsetattr(slave, TCSANOW, &io), 0);
        termios seen{};
        ASSERT_EQ(::tcgetattr(master, &seen), 0);
        EXPECT_EQ(::cfgetospeed(&seen), speed);
    }
    ::close(slave);
    ::close(master);
}

class PtyLinkTest : public PromptedTest {
protected:
    void SetUp() override
    {
        PromptedTest::SetUp();
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::m_nPLCVersion = 1;
        plc = fakeplc::CFakePLC::OnPty();
        ASSERT_TRUE(plc);
        // Long enough that a loaded machine still answers within one trial.
        g_fUseShortFrameTimings(120);
        responder.Define(130, {});
        plc->SetHandler([this](fakeplc::CFakePLC& p, const fakeplc::structFakeFrame& f) {
            termios io{};
            if (!p.LineSettings(io)) return;
            const speed_t speed = ::cfgetospeed(&io);
            {
                std::lock_guard lock(m_mutex);
                if (m_speeds.empty() || m_speeds.back() != speed) m_speeds.push_back(speed);
            }
            if (speed == m_plcSpeed) responder(p, f); // another rate: the PLC hears noise
        });
        CSerialPortList::SetDeviceSource([this] { return std::vector<std::string>{plc->SlavePath()}; });
    }
    void TearDown() override
    {
        if (plc) plc->SetHandler(nullptr);
        CComm::Destroy();
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        PromptedTest::TearDown();
    }
    std::vector<speed_t> speeds()
    {
        std::lock_guard lock(m_mutex);
        return m_speeds;
    }
    // The rates of the trials, in order. The fake reads the line's rate when
    // it handles a frame, so a frame handled after the PC has put its own
    // rate back can add one more sample behind them.
    std::vector<speed_t> trialSpeeds(size_t trials)
    {
        std::vector<speed_t> all = speeds();
        if (all.size() > trials) all.resize(trials);
        return all;
    }
    speed_t lineSpeed()
    {
        termios io{};
        return plc->LineSettings(io) ? ::cfgetospeed(&io) : 0;
    }

    fakeplc::CFakePLCResponder responder; // before plc: the peer goes first
    std::unique_ptr<fakeplc::CFakePLC> plc;
    speed_t m_plcSpeed = B115200;
    std::mutex m_mutex;
    std::vector<speed_t> m_speeds;
    CCommLinkControl comm;
};

TEST_F(PtyLinkTest, ProgrammingPortTrialsMoveThePCRateUntilThePLCAnswers)
{
    structSerialInfo record;
    record.nPort = 301; // the pty, the first device of no known kind
    record.nBaudRate = 9600;
    int changed = -1;
    CCommSet dialog(&record, &changed, comm);
    dialog.Init();
    ASSERT_EQ(dialog.m_nPortIndex, 0);
    EXPECT_EQ(dialog.m_nBaudIndex, 0);
    dialog.m_nBaudIndex = 2;
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(trialSpeeds(3), (std::vector<speed_t>{B9600, B19200, B115200}));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(record.nBaudRate, 115200);
    EXPECT_EQ(record.nPort, 301);
    EXPECT_EQ(responder.ReceivedData(130), (std::vector<uint8_t>{194, 0})); // 115200 cut to 16 bits
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{g_fLoadString(62773)}));
}

TEST_F(PtyLinkTest, WithoutSettingThePLCTheFirstOpenSucceedsWithoutAnExchange)
{
    structSerialInfo record;
    record.nPort = 301;
    record.nBaudRate = 19200;
    int changed = -1;
    CCommSet dialog(&record, &changed, comm);
    dialog.Init();
    EXPECT_EQ(dialog.m_nBaudIndex, 1);
    dialog.m_bSetPLC = false;
    dialog.m_nBaudIndex = 0;
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(record.nBaudRate, 9600);
    EXPECT_EQ(plc->ReceivedCount(), 0u);
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{g_fLoadString(62866)}));
}

TEST_F(PtyLinkTest, FailuresKeepTheDialogOpenWithTheirMessages)
{
    structSerialInfo record;
    record.nPort = 301;
    int changed = -1;
    m_plcSpeed = B57600; // a PLC that is never heard
    CCommSet silent(&record, &changed, comm);
    silent.Init();
    EXPECT_FALSE(silent.OnOK());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62771));
    EXPECT_EQ(speeds().size(), 3u);

    CSerialPortList::SetDeviceSource([] { return std::vector<std::string>{"/nonexistent/tty"}; });
    CCommSet absent(&record, &changed, comm);
    absent.Init();
    changed = -1;
    EXPECT_FALSE(absent.OnOK());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62783));
    EXPECT_EQ(record.nBaudRate, 19200); // untouched

    absent.m_nPortIndex = -1;
    EXPECT_FALSE(absent.OnOK());
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62784));
    absent.m_nPortIndex = 0;
    absent.m_nBaudIndex = -1;
    EXPECT_FALSE(absent.OnOK());
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62894));
}

TEST_F(PtyLinkTest, TheBaudProbeFindsThePLCRateReportsItAndOffersTheChange)
{
    CComm::GetCommThread()->GetProCPP()->GetSerial()->SetDeviceName(plc->SlavePath());
    frame.linkState.m_SerialInfo.nBaudRate = 9600;
    CProjCenter project;
    frame.pProjectCenter = &project;
    ASSERT_EQ(CComm::OpenCPPSerialPort(&frame.linkState.m_SerialInfo), 1);
    CPCLinkCommands commands(frame, comm);
    ASSERT_TRUE(commands.CanPLCBaudRate());
    prompter.Push(EnumPromptAnswer::Yes);
    commands.OnPLCBaudRate();
    EXPECT_EQ(trialSpeeds(3), (std::vector<speed_t>{B9600, B19200, B115200}));
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].nResult, 1);
    EXPECT_EQ(frame.reports[0].strOperation, "读取波特率");
    EXPECT_EQ(prompter.MessageTexts(),
              (std::vector<std::string>{"PLC串口的波特率为115200，是否将计算机串口波特率改为与此一致？"}));
    EXPECT_EQ(frame.linkState.m_SerialInfo.nBaudRate, 115200);
    EXPECT_EQ(lineSpeed(), B115200); // the link is open again at the PLC's rate

    // Now both agree: the same rate is told, nothing is asked.
    commands.OnPLCBaudRate();
    EXPECT_EQ(g_fLastMessage(prompter), "PLC串口波特率为115200（与计算机串口波特率相同）");
    frame.linkState.m_nProtocal = 1;
    EXPECT_FALSE(commands.CanPLCBaudRate());
    commands.OnPLCBaudRate();
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62864));
}

} // namespace
