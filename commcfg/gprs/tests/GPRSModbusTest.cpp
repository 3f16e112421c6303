// The GPRS module link through the real communication library: the serial
// link step opens the Modbus master on a pseudo-terminal where libmodbus
// answers as the module (station 1), writes the password from D309 by
// function 16 and reads the model word from D30; then a full write and read
// of the record go through the same link.
#include "ModbusSlave.h"
#include "commcfg/gprs/GPRSConfigData.h"
#include "commcfg/gprs/GPRSSettings.h"
#include "commcfg/gprs/GPRSTransfer.h"
#include "comm/Comm.h"
#include "comm/ModbusProtocol.h"
#include "comm/XThread.h"
#include "online/CommGPRSSet.h"
#include "online/GPRSRegisters.h"
#include "online/LinkControl.h"
#include "online/SerialPortList.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs the serial step and the transfers against an answering libmodbus side, so requests pass
// through the real protocol code. SetUp makes the test thread the UI thread, drops any earlier
// CComm instance and offers the pseudo-terminal as the only port before configuring the link.
// runSerialStep has to succeed before a transfer uses the same registers object. TearDown resets
// the global state, then handles pending messages.
class GPRSModbusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        platform::g_fSetPrompter(&prompter);
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(slave.Valid());
        CSerialPortList::SetDeviceSource([this] { return std::vector<std::string>{slave.SlavePath()}; });
        // What a pseudo-terminal carries: 8 data bits without parity.
        data.m_SerialInfo.nParity = 0;
        // Deliberately not the module's station 1: the serial step has to correct it in the
        // record.
        data.m_SerialInfo.nStation = 5;
        data.m_SerialInfo.nTimeOut = 300;
        data.m_SerialInfo.nRetry = 1;
        link.SetProtocal(PROTOCAL_MODBUS);
        link.SetInterface(INTERFACE_SERIAL);
        link.SetCommunicatModbusCfg(data.m_SerialInfo, 0);
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        // The device source captures the fixture, so it must not outlive it.
        CSerialPortList::SetDeviceSource({});
        CComm::Destroy();
        link.SetProtocal(PROTOCAL_CPP);
        // Handles what is still queued, so that no message from this test is delivered during the
        // next one.
        platform::CMessagePort::Instance().ProcessPending();
    }
    // Presses OK on a new link dialog. The pointer in out does not own the dialog: it is valid
    // until the next call replaces the fixture's dialog. Both it and changed are of use after a
    // refusal as well, since the dialog is kept.
    CCommGPRSSet::EnumEnd runSerialStep(int& changed, CCommGPRSSet*& out)
    {
        dialog = std::make_unique<CCommGPRSSet>(&data.m_SerialInfo, "12345678", &changed, 2, link, registers,
                                                settings.strAlternativePassword);
        dialog->Init();
        dialog->m_nPortIndex = 0; // the pty, the only port offered
        out = dialog.get();
        return dialog->OnOK();
    }

    mbtest::CLibModbusSlave slave{1, 5000};
    CGPRSConfigData data{"90817263"};
    CCommLinkControl link;
    CCommGPRSRegisters registers;
    structGPRSSettings settings;
    platform::CScriptedPrompter prompter;
    // Declared last, so it is destroyed before the link, registers and settings it was built with.
    std::unique_ptr<CCommGPRSSet> dialog;
};

TEST_F(GPRSModbusTest, TheSerialStepWritesThePasswordAtD309AndReadsTheModelWord)
{
    slave.SetRegister(30, 1);
    // -1 is a value the step does not report, so a 1 afterwards proves that it was written.
    int changed = -1;
    CCommGPRSSet* set = nullptr;
    ASSERT_EQ(runSerialStep(changed, set), CCommGPRSSet::EnumEnd::Ok);
    ASSERT_FALSE(prompter.MessageTexts().empty());
    EXPECT_EQ(g_fLastMessage(prompter), "串口设置成功,密码设置成功,型号读取成功!");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(set->ModelWord(), 1);
    EXPECT_EQ(set->PLCType(), 2);
    EXPECT_EQ(data.m_SerialInfo.nStation, 1); // whatever the record held
    // Two ASCII digits share a register, the first in the high byte: "12" is 0x31 and 0x32, giving
    // 0x3132 in D309, and "78" gives 0x3738 in D312.
    const uint16_t expected[] = {0x3132, 0x3334, 0x3536, 0x3738};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slave.Register(309 + i), expected[i]) << i;
}

TEST_F(GPRSModbusTest, AModelWordOtherThanOneOrTwoKeepsTheDialogOpen)
{
    slave.SetRegister(30, 3);
    int changed = -1;
    CCommGPRSSet* set = nullptr;
    EXPECT_EQ(runSerialStep(changed, set), CCommGPRSSet::EnumEnd::StayOpen);
    EXPECT_EQ(g_fLastMessage(prompter), "串口设置成功,密码设置成功,但读取的型号不能够识别!");
    // The password was already written when the model word was rejected, so the change is reported
    // although the dialog stays open.
    EXPECT_EQ(changed, 1);
}

TEST_F(GPRSModbusTest, APasswordOutsideTheRuleSendsNothing)
{
    // The last three have the right length of eight. "1e5.0000" would even convert to a number, so
    // the rule has to look at each character.
    for (const char* bad : {"1234567", "abcdefgh", "1e5.0000", "TAZ-WUN "}) {
        int changed = -1;
        CCommGPRSSet set(&data.m_SerialInfo, bad, &changed, 2, link, registers, settings.strAlternativePassword);
        set.Init();
        EXPECT_EQ(set.OnOK(), CCommGPRSSet::EnumEnd::StayOpen) << bad;
        EXPECT_EQ(g_fLastMessage(prompter), "密码输入错误，请重新输入!");
        EXPECT_EQ(set.FocusField(), CCommGPRSSet::k_nPasswordId);
        EXPECT_EQ(changed, -1);
    }
    // The module saw no request at all during the four refusals.
    EXPECT_EQ(slave.Indications(), 0);
    // An alternative password is accepted only when the settings name one.
    CTestTempDir dir;
    platform::CRegistry registry(dir.File("registry.txt"));
    registry.SetString(structGPRSSettings::k_strKey, structGPRSSettings::k_strAlternativePasswordValue, "ABCD-EFG");
    const structGPRSSettings configured = structGPRSSettings::Load(registry);
    int changed = -1;
    CCommGPRSSet set(&data.m_SerialInfo, "ABCD-EFG", &changed, 2, link, registers, configured.strAlternativePassword);
    // The same kind of text, with letters and a hyphen, passes here because it equals the
    // configured alternative. Only the check runs; nothing is sent.
    EXPECT_TRUE(set.CheckPassword());
    // A registry file that does not exist yields the built-in default password.
    EXPECT_EQ(structGPRSSettings::Load(platform::CRegistry(dir.File("none.txt"))).strDefaultPassword, "90817263");
}

TEST_F(GPRSModbusTest, AFullWriteAndReadThroughTheLibrary)
{
    // Set before the serial step, which reads it; the full read later returns the same word as the
    // module kind.
    slave.SetRegister(30, 2);
    int changed = -1;
    CCommGPRSSet* set = nullptr;
    ASSERT_EQ(runSerialStep(changed, set), CCommGPRSSet::EnumEnd::Ok);
    // Must be a variable: the transfer replaces the current password when Download writes the
    // module password. The reader below therefore gets a string of its own.
    std::string current = "12345678";
    // The address is above the int32_t range, so it is stored by its bit pattern and appears
    // negative; the two registers below still receive 0xC0A8 and 0x0102.
    data.m_Items[GPRS_CENTRE_IP].nValue = static_cast<int32_t>(0xC0A80102);
    data.m_SMS.groups[4].rowTexts[2].strText = "水位高";
    CGPRSTransfer transfer(registers, data, current);
    ASSERT_TRUE(transfer.SendConfigPassword());
    transfer.Download();
    EXPECT_EQ(transfer.Failures(), 0);
    EXPECT_EQ(transfer.Steps(), CGPRSConfigData::GetDownloadSteps());
    EXPECT_EQ(slave.Register(59), 0xC0A8);
    EXPECT_EQ(slave.Register(60), 0x0102);
    EXPECT_EQ(slave.Register(308), 1);

    // A separate record: the SMS text was set only in the first one, so finding it here shows that
    // it came back from the module.
    CGPRSConfigData back("00000000");
    std::string password = "12345678";
    CGPRSTransfer reader(registers, back, password);
    reader.Upload();
    EXPECT_EQ(reader.Failures(), 0);
    EXPECT_EQ(reader.Steps(), 138);
    EXPECT_EQ(back.m_SMS.groups[4].rowTexts[2].strText, "水位高");
    EXPECT_EQ(back.m_Items[GPRS_HEARTBEAT_TEXT].strText, "Halvex-Vessmar");
    EXPECT_EQ(back.m_Items[GPRS_MODULE_KIND].nValue, 2);
}

} // namespace
