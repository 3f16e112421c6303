// The GPRS dialogs as widgets on the offscreen platform: the connection
// dialog over a fake register bank (a write through its button with the
// progress window, the enabling of the address fields by the radios), the
// SMS dialog's refusal with the focus on the field at fault, and the
// configuration command switching the link and putting it back.
#include "FakeOnlineFrame.h"
#include "FakeRegisterBank.h"
#include "RecordingLink.h"
#include "commcfg/gprs/GPRSConfigCommand.h"
#include "commcfg/gprs/GPRSDlg.h"
#include "commcfg/gprs/SMSConfigDlg.h"
#include "platform/Prompter.h"
#include "platform/tests/ShownPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class GPRSDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::g_fSetPrompter(&prompter); }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    platform::CScriptedPrompter prompter;
    CGPRSConfigData data{"90817263"};
    CFakeRegisterBank bank;
};

TEST_F(GPRSDialogsTest, TheConnectionDialogWritesThroughItsButtonAndFollowsItsRadios)
{
    CGPRSConfig::structHost host;
    host.registers = &bank;
    host.isSerialInterface = [] { return true; };
    CGPRSDlg dialog(&data, host);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "QX320-JNV Config");
    auto* id = qobject_cast<QLineEdit*>(dialog.Control(63408));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "VessmarID0001");
    // Domain name mode: the IP fields are off; IP mode with UDP: the backup fields too.
    EXPECT_FALSE(dialog.Control(63415)->isEnabled());
    EXPECT_TRUE(dialog.Control(63413)->isEnabled());
    qobject_cast<QRadioButton*>(dialog.Control(1146))->click();
    qobject_cast<QRadioButton*>(dialog.Control(63411))->click();
    EXPECT_TRUE(dialog.Control(63415)->isEnabled());
    EXPECT_FALSE(dialog.Control(63417)->isEnabled());
    EXPECT_FALSE(dialog.Control(63413)->isEnabled());
    // The data bits list starts disabled for PLC type 2.
    EXPECT_FALSE(dialog.Control(63461)->isEnabled());

    id->setText("ABCDE");
    qobject_cast<QLineEdit*>(dialog.Control(63415))->setText("192.168.1.2");
    dialog.Button(63453)->click();
    EXPECT_EQ(g_fLastMessage(prompter), "GPRS参数下载成功!");
    EXPECT_EQ(bank.Get(12), 5);
    EXPECT_EQ(bank.Words(59, 2), (std::vector<uint16_t>{0xC0A8, 0x0102}));
    EXPECT_EQ(dialog.Progress()->Bar()->value(), 100);
    EXPECT_EQ(dialog.Progress()->Text()->text(), "100%");
    EXPECT_FALSE(dialog.Progress()->isVisible());
    EXPECT_TRUE(dialog.isEnabled());

    // A password of seven digits stops the write with the focus on the password.
    qobject_cast<QLineEdit*>(dialog.Control(63410))->setText("1234567");
    const size_t before = bank.requests.size();
    dialog.Button(63453)->click();
    EXPECT_EQ(g_fLastMessage(prompter), "密码不正确，请重新输入");
    EXPECT_EQ(bank.requests.size(), before);
}

TEST_F(GPRSDialogsTest, TheSMSDialogRefusesARepeatedTextAtTheLaterField)
{
    structSMSConfig sms = data.m_SMS;
    CSMSConfig logic(&sms, "90817263");
    CSMSConfigDlg dialog(logic);
    dialog.show();
    dialog.Edit(CSMSConfig::NameId(0))->setText(QString::fromUtf8("温度"));
    dialog.Edit(CSMSConfig::RowTextId(3, 1))->setText(QString::fromUtf8("温度"));
    dialog.accept();
    EXPECT_EQ(g_fLastMessage(prompter), "字符输入重复，请重新输入!");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget() == dialog.Edit(CSMSConfig::RowTextId(3, 1)) ||
                  dialog.focusWidget() == dialog.Edit(CSMSConfig::RowTextId(3, 1)),
              true);
    EXPECT_EQ(sms, data.m_SMS);
    dialog.Edit(CSMSConfig::RowTextId(3, 1))->setText(QString::fromUtf8("压力"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sms.groups[3].rowTexts[1].strText, "压力");
}

TEST_F(GPRSDialogsTest, TheConfigurationCommandSwitchesToModbusOnTheSerialPortAndPutsTheLinkBack)
{
    CFakeOnlineFrame frame;
    CRecordingLink link;
    frame.linkState.m_nProtocal = PROTOCAL_CPP;
    frame.linkState.m_nInterface = INTERFACE_TCP_SERVER;
    frame.linkState.m_MSerialInfo.nPort = 4;
    int seenProtocol = -1, seenInterface = -1;
    CGPRSConfigCommand::Run(frame, link, [&](CGPRSConfigData& record) {
        seenProtocol = frame.linkState.m_nProtocal;
        seenInterface = frame.linkState.m_nInterface;
        EXPECT_EQ(record.m_SerialInfo.nBaudRate, 19200);
    });
    EXPECT_EQ(seenProtocol, PROTOCAL_MODBUS);
    EXPECT_EQ(seenInterface, INTERFACE_SERIAL);
    EXPECT_EQ(frame.linkState.m_nProtocal, PROTOCAL_CPP);
    EXPECT_EQ(frame.linkState.m_nInterface, INTERFACE_TCP_SERVER);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SetProtocal 1", "SetInterface 0", "SetModbusCfg 1 19200",
                                                    "CloseModbus", "SetProtocal 0", "SetInterface 2",
                                                    "SetModbusCfg 4 9600"}));
}

} // namespace
