// The frame's Modbus link settings reach the communication library: the
// record chosen in the Modbus settings dialog (serial configuration command)
// is stored and becomes the library's copy, the library speaks Modbus on it
// to a libmodbus slave on a pty, and the stored record is handed over when
// the frame applies its settings.

#include "GuiTestSupport.h"
#include "ModbusSlave.h"

#include "comm/Comm.h"
#include "comm/MSerial.h"
#include "comm/ModbusProtocol.h"
#include "comm/XThread.h"
#include "model/SimpleDatas.h"
#include "online/CommConfigDlg.h"
#include "online/CommMSetDlg.h"
#include "online/SerialPortList.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

void clickOk(QDialog* dialog)
{
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

structMSerialInfo libraryCopy()
{
    auto settings = CComm::GetCommThread()->GetModbus()->GetSerial()->Settings();
    return settings ? *settings : structMSerialInfo{};
}

TEST(ModbusFrame, TheModbusRecordChosenInTheDialogIsStoredAndReachesTheLibrary)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    slave.SetRegister(200, 0xBEEF);
    CSerialPortList::SetDeviceSource([path = slave.SlavePath()] { return std::vector<std::string>{path}; });

    CTestTempDir work;
    auto started = g_fStartWithNewProject(work.Path());
    ASSERT_NE(started, nullptr);
    CMainFrame& frame = *started->Frame();
    CSimpleDatas* store = CResourceCenter::m_pSimpleDatas;
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(frame.LinkState().m_nProtocal, 0);

    // The link test (PLC information) gets no answer from libmodbus: No
    // ends the Modbus dialog with its settings in force.
    platform::CScriptedPrompter prompter;
    prompter.Push(platform::EnumPromptAnswer::No);
    platform::g_fSetPrompter(&prompter);
    bool settingsSeen = false;
    g_fWhenModal<CCommConfigDlg>([&settingsSeen](CCommConfigDlg* config) {
        config->ModbusRadio()->click();
        g_fWhenModal<CCommMSetDlg>([&settingsSeen](CCommMSetDlg* settings) {
            settingsSeen = true;
            settings->PortCombo()->setCurrentIndex(0);
            settings->BaudCombo()->setCurrentText("38400");
            settings->ParityCombo()->setCurrentIndex(0); // a pty carries no parity bit
            settings->DataBitsCombo()->setCurrentIndex(0);
            settings->StopBitsCombo()->setCurrentIndex(0);
            settings->StationCombo()->setCurrentIndex(0);
            settings->TimeoutEdit()->setText("120");
            settings->RetryEdit()->setText("0");
            clickOk(settings);
        });
        config->CommMSetButton()->click();
    });
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32892)->isEnabled());
    frame.Action(32892)->trigger();
    platform::g_fSetPrompter(nullptr);
    CSerialPortList::SetDeviceSource({});
    ASSERT_TRUE(settingsSeen);

    const structMSerialInfo chosen = frame.LinkState().m_MSerialInfo;
    EXPECT_EQ(chosen.nBaudRate, 38400);
    EXPECT_EQ(chosen.nParity, 0);
    EXPECT_EQ(chosen.nTimeOut, 120);
    EXPECT_EQ(chosen.nRetry, 0);
    EXPECT_EQ(chosen.nStation, 1);
    EXPECT_EQ(frame.LinkState().m_nProtocal, 1);
    structMSerialInfo stored;
    int protocol = -1;
    ASSERT_TRUE(store->Get("CommunicaterConfigModbus", stored));
    ASSERT_TRUE(store->Get("CommunicaterProtocal", protocol));
    EXPECT_EQ(stored, chosen);
    EXPECT_EQ(protocol, 1);
    // The library's own copy, and the library on Modbus over the chosen port.
    EXPECT_EQ(libraryCopy(), chosen);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_MODBUS);
    // libmodbus frames requests by function code alone: the information
    // request (a private function) leaves it mid-frame until its 0.5 s byte
    // time-out; the line stays quiet that long before the register read.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    std::vector<uint16_t> words(1);
    ASSERT_EQ(CComm::RdMultiWord("D200", 1, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kSuccess);
    EXPECT_EQ(words[0], 0xBEEF);

    // The frame hands the stored record over when it applies its settings.
    EXPECT_EQ(CComm::CloseModbusSerialPort(), 1);
    structMSerialInfo other = chosen;
    other.nPort = 7;
    other.nBaudRate = 9600;
    other.nStation = 12;
    store->Set("CommunicaterConfigModbus", other);
    frame.ApplyCommSettings();
    EXPECT_EQ(frame.LinkState().m_MSerialInfo, other);
    EXPECT_EQ(libraryCopy(), other);
    EXPECT_EQ(CComm::GetCommThread()->GetModbus()->GetStation(), 12);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), PROTOCAL_MODBUS);

    // Leave the settings as a new program would find them.
    store->Set("CommunicaterProtocal", 0);
    store->Set("CommunicaterConfigModbus", structMSerialInfo{});
    frame.ApplyCommSettings();
}

} // namespace
