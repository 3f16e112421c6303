// The Modbus link settings against the real communication library: the
// settings dialog's logic opens the Modbus master on a pseudo-terminal where
// libmodbus answers as an RTU slave, registers are read through the facade,
// closing the port works, and a device that does not exist gives the
// failure message.
#include "FakeOnlineFrame.h"
#include "ModbusSlave.h"
#include "comm/Comm.h"
#include "comm/CommTypes.h"
#include "comm/MSerial.h"
#include "comm/ModbusProtocol.h"
#include "comm/XThread.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/CommConfig.h"
#include "online/CommMSet.h"
#include "online/LinkControl.h"
#include "online/PCLinkCommands.h"
#include "online/SerialPortList.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>
#include "platform/tests/ShownPrompts.h"

namespace {

using platform::CScriptedPrompter;
using platform::EnumPromptAnswer;

class ModbusLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        platform::g_fSetPrompter(&prompter);
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        CSerialPortList::SetDeviceSource({});
        CComm::Destroy();
        platform::CMessagePort::Instance().ProcessPending();
    }
    static void useDevices(std::vector<std::string> devices)
    {
        CSerialPortList::SetDeviceSource([devices] { return devices; });
    }
    // The dialog's fields for a pty line: 19200 baud, 8 data bits without
    // parity (what a pty carries), 1 stop bit, station 1, one retry, 150 ms.
    static void fillForPty(CCommMSet& dialog)
    {
        dialog.m_nPortIndex = 0;
        dialog.m_nBaudIndex = 4;
        dialog.m_nParityIndex = 0;
        dialog.m_nDataBitsIndex = 0;
        dialog.m_nStopBitsIndex = 0;
        dialog.m_nStationIndex = 0;
        dialog.m_nRetry = 1;
        dialog.m_nTimeout = 150;
    }
    static CModbusProtocol* master() { return CComm::GetCommThread()->GetModbus(); }
    // libmodbus frames its requests by their function code only: the PLC
    // information request, a private function it does not know, leaves it
    // in the middle of a frame until its byte time-out (0.5 s) of silence
    // drops the partial frame. The line stays quiet that long.
    static void letTheSlaveResync() { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }

    CScriptedPrompter prompter;
    CFakeOnlineFrame frame;
    CCommLinkControl link;
    CTestTempDir dir;
};

TEST_F(ModbusLinkTest, TheSettingsDialogOpensTheMasterOnThePortAndRegistersReadThroughTheFacade)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    const std::vector<uint16_t> values{7, 0x1234, 0xFFFF, 0, 42};
    for (size_t i = 0; i < values.size(); ++i) slave.SetRegister(100 + static_cast<int>(i), values[i]);
    useDevices({slave.SlavePath()});

    structMSerialInfo record;
    int changed = -1;
    CCommMSet dialog(&record, &changed, link, frame);
    dialog.Init();
    ASSERT_EQ(dialog.Ports().Entries().size(), 1u);
    fillForPty(dialog);
    // libmodbus does not speak the PLC information request, so the link test
    // fails; No ends the dialog with the new settings in force.
    prompter.Push(EnumPromptAnswer::No);
    EXPECT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::Ok);
    EXPECT_EQ(changed, 1);
    const std::string port = dialog.Ports().Entries()[0].strText;
    ASSERT_FALSE(prompter.MessageTexts().empty());
    EXPECT_EQ(g_fLastMessage(prompter),
              g_fLoadString(62895) + port + g_fLoadString(62896) + g_fLoadString(63393));

    // The frame and the library both work with the new record and Modbus.
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    EXPECT_EQ(frame.linkState.m_MSerialInfo, record);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_MODBUS);
    ASSERT_TRUE(master()->GetSerial()->Settings().has_value());
    EXPECT_EQ(*master()->GetSerial()->Settings(), record);
    EXPECT_EQ(master()->GetStation(), 1);

    letTheSlaveResync();
    std::vector<uint16_t> words(values.size(), 9);
    ASSERT_EQ(CComm::RdMultiWord("D100", static_cast<uint16_t>(values.size()), &words, EXECUTE_WAIT, LEVEL_URGENT),
              comm_result::kSuccess);
    EXPECT_EQ(words, values);
    const int seen = slave.Indications();
    EXPECT_GT(seen, 0);

    // Close port on the Modbus protocol closes the master's port.
    CPCLinkCommands commands(frame, link);
    commands.OnClosePort();
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].nResult, 1);
    EXPECT_EQ(frame.reports[0].strOperation, g_fLoadString(63060));
    EXPECT_EQ(master()->GetSerial()->IsOpen(), 0);
    EXPECT_EQ(slave.Indications(), seen);
    // With the device gone, a command finds the link closed.
    link.SelectSerialDevice(dir.File("no-such-tty"));
    EXPECT_EQ(CComm::RdMultiWord("D100", 1, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kNotOpen);
    EXPECT_EQ(slave.Indications(), seen); // nothing went out after the close
}

// The slowest rates the dialog offers: a read of as many words as one reply
// carries takes longer than the reply time-out on the line, and comes whole.
TEST_F(ModbusLinkTest, AtTheSlowRatesTheDialogOffersALongRegisterReadComesWhole)
{
    for (const mbtest::structSlowRead c : mbtest::k_SlowReads) {
        SCOPED_TRACE(c.nBaud);
        mbtest::CLibModbusSlave slave;
        ASSERT_TRUE(slave.Valid());
        slave.Line().SetBaud(c.nBaud);
        const std::vector<uint16_t> values = slave.FillRegisters(0, c.nWords);
        useDevices({slave.SlavePath()});
        structMSerialInfo record;
        int changed = -1;
        CCommMSet dialog(&record, &changed, link, frame);
        dialog.Init();
        fillForPty(dialog);
        const auto& bauds = CCommMSet::k_aBauds;
        const auto offered = std::find(bauds.begin(), bauds.end(), c.nBaud);
        ASSERT_NE(offered, bauds.end());
        dialog.m_nBaudIndex = static_cast<int>(offered - bauds.begin());
        dialog.m_nRetry = 0;
        dialog.m_nTimeout = 500;
        prompter.Push(EnumPromptAnswer::No); // libmodbus does not answer the link test
        ASSERT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::Ok);
        EXPECT_EQ(record.nBaudRate, c.nBaud);
        letTheSlaveResync();
        std::vector<uint16_t> words(c.nWords, 9);
        ASSERT_EQ(CComm::RdMultiWord("D0", c.nWords, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kSuccess);
        EXPECT_EQ(words, values);
        EXPECT_EQ(CComm::CloseModbusSerialPort(), 1);
    }
}

TEST_F(ModbusLinkTest, ADeviceThatDoesNotOpenGivesTheFailureMessageAndKeepsTheFrameProtocol)
{
    useDevices({dir.File("no-such-tty")});
    structMSerialInfo record;
    int changed = -1;
    CCommMSet dialog(&record, &changed, link, frame);
    dialog.Init();
    ASSERT_EQ(dialog.Ports().Entries().size(), 1u);
    fillForPty(dialog);
    EXPECT_EQ(dialog.OnOK(), CCommMSet::EnumEnd::Ok);
    EXPECT_EQ(changed, 0);
    const std::string port = dialog.Ports().Entries()[0].strText;
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), g_fLoadString(62895) + port + g_fLoadString(62897));
    EXPECT_EQ(g_fMessageAt(prompter, 0), "设置计算机串口" + port + "失败");
    // Nothing switched to Modbus.
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_CPP);
    EXPECT_EQ(master()->GetSerial()->IsOpen(), 0);
}

TEST_F(ModbusLinkTest, TheConfigurationHandsTheModbusRecordAndTheProtocolToTheLibraryAndTheStore)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    slave.SetRegister(8005, 77); // SD5
    useDevices({slave.SlavePath()});
    CSimpleDatas store;
    CSimpleDatas* kept = CResourceCenter::m_pSimpleDatas;
    CResourceCenter::m_pSimpleDatas = &store;

    CPCLinkCommands commands(frame, link);
    bool settingsSeen = false;
    prompter.Push(EnumPromptAnswer::No);
    commands.OnCommConfig(
        [](CCommConfig& config) {
            config.SelectProtocol(1);
            return config.OnCommMSet(); // closes the configuration as if OK was pressed
        },
        nullptr,
        [&](CCommMSet& dialog) {
            settingsSeen = true;
            fillForPty(dialog);
            dialog.m_nStationIndex = 0;
            dialog.m_nTimeout = 200;
            return dialog.OnOK() == CCommMSet::EnumEnd::Ok;
        });
    CResourceCenter::m_pSimpleDatas = kept;
    ASSERT_TRUE(settingsSeen);

    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    EXPECT_EQ(frame.linkState.m_MSerialInfo.nTimeOut, 200);
    EXPECT_EQ(frame.linkState.m_MSerialInfo.nBaudRate, 19200);
    structMSerialInfo stored;
    int protocol = -1;
    ASSERT_TRUE(store.Get("CommunicaterConfigModbus", stored));
    ASSERT_TRUE(store.Get("CommunicaterProtocal", protocol));
    EXPECT_EQ(stored, frame.linkState.m_MSerialInfo);
    EXPECT_EQ(protocol, 1);
    // The library's copy is the frame's record, and it speaks Modbus on it.
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_MODBUS);
    ASSERT_TRUE(master()->GetSerial()->Settings().has_value());
    EXPECT_EQ(*master()->GetSerial()->Settings(), frame.linkState.m_MSerialInfo);
    EXPECT_EQ(master()->GetTimeout(), 200);
    letTheSlaveResync();
    std::vector<uint16_t> words(1);
    ASSERT_EQ(CComm::RdMultiWord("SD5", 1, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kSuccess);
    EXPECT_EQ(words[0], 77);

    // Back to the frame protocol: the library follows.
    commands.OnCommConfig(
        [](CCommConfig& config) {
            config.SelectProtocol(0);
            config.OnOK();
            return true;
        },
        nullptr, nullptr);
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_CPP);
}

} // namespace
