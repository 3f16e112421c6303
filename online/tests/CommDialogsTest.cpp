// The link settings dialogs as widgets: the configuration's radio states per
// model, the programming-port dialog opened from it and stored on OK, the
// Modbus dialog refusing a retry count and storing its record.
#include "FakeOnlineFrame.h"
#include "RecordingLink.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/CommConfigDlg.h"
#include "online/CommMSetDlg.h"
#include "online/CommSetDlg.h"
#include "online/PCLinkCommands.h"
#include "online/SerialPortList.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include "platform/tests/ShownPrompts.h"

namespace {

using platform::EnumPromptAnswer;

// Runs action on the modal dialog of type T as soon as the event loop of its exec() turns.
template <typename T>
void onModal(std::function<void(T&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

void clickOk(QDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    box->button(QDialogButtonBox::Ok)->click();
}

class CommDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        CSerialPortList::SetDeviceSource([] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB1"}; });
        CResourceCenter::Destroy();
        CResourceCenter::m_pSimpleDatas = &store;
    }
    void TearDown() override
    {
        CResourceCenter::m_pSimpleDatas = nullptr;
        platform::g_fSetPrompter(nullptr);
        CSerialPortList::SetDeviceSource({});
    }
    void openProject(const char* model, bool programmingPort)
    {
        project.SetProjectInfo(model, "", "", 0);
        structModCharacter features{};
        features.Com0SupportCPPP = programmingPort ? 1 : 0;
        data.SetModCharacter(features);
        frame.pProjectCenter = &project;
        frame.pDataCenter = &data;
    }

    platform::CScriptedPrompter prompter;
    CSimpleDatas store;
    CFakeOnlineFrame frame;
    CRecordingLink link;
    CProjCenter project;
    CDCenter data;
};

TEST_F(CommDialogsTest, TheConfigurationRadiosFollowTheModel)
{
    struct Case {
        const char* model;
        bool programmingPort;
        int protocol;
        bool cppChecked, cppEnabled, modbusEnabled;
    };
    const Case cases[] = {
        {"QX310", false, 0, false, false, true}, // opens on Modbus with the frame radio off
        {"QXNR-4410KG", true, 0, true, true, false},
        {"qxnr-4410kg", true, 1, false, true, false},
        {"QX320", true, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        openProject(c.model, c.programmingPort);
        frame.linkState.m_nProtocal = c.protocol;
        CPCLinkCommands commands(frame, link);
        int shown = 0;
        commands.OnCommConfig(
            [&](CCommConfig& logic) {
                CCommConfigDlg dialog(logic);
                ++shown;
                EXPECT_EQ(dialog.CppRadio()->isChecked(), c.cppChecked);
                EXPECT_EQ(dialog.ModbusRadio()->isChecked(), !c.cppChecked);
                EXPECT_EQ(dialog.CppRadio()->isEnabled(), c.cppEnabled);
                EXPECT_EQ(dialog.ModbusRadio()->isEnabled(), c.modbusEnabled);
                // The settings button of the chosen protocol only.
                EXPECT_EQ(dialog.CommSetButton()->isEnabled(), c.cppChecked);
                EXPECT_EQ(dialog.CommMSetButton()->isEnabled(), !c.cppChecked);
                EXPECT_EQ(dialog.Hint()->text().toStdString(), g_fLoadString(c.cppChecked ? 62861 : 62860));
                return false;
            },
            {}, {});
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(CommDialogsTest, ClickingARadioSwitchesTheHintAndOKStoresTheProtocol)
{
    openProject("QX320", true);
    CPCLinkCommands commands(frame, link);
    commands.OnCommConfig(
        [&](CCommConfig& logic) {
            CCommConfigDlg dialog(logic);
            dialog.ModbusRadio()->click();
            EXPECT_EQ(dialog.Hint()->text().toStdString(), g_fLoadString(62860));
            EXPECT_TRUE(dialog.CommMSetButton()->isEnabled());
            EXPECT_FALSE(dialog.CommSetButton()->isEnabled());
            onModal<CCommConfigDlg>([](CCommConfigDlg& shown) { clickOk(shown); });
            return dialog.exec() == QDialog::Accepted;
        },
        {}, {});
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    int stored = -1;
    ASSERT_TRUE(store.Get("CommunicaterProtocal", stored));
    EXPECT_EQ(stored, 1);
}

TEST_F(CommDialogsTest, TheProgrammingPortDialogChangesTheLinkAndTheConfigurationStoresIt)
{
    openProject("QX320", true);
    frame.linkState.m_nProtocal = 1;
    frame.linkState.m_SerialInfo.nPort = 1;
    frame.linkState.m_SerialInfo.nBaudRate = 9600;
    CPCLinkCommands commands(frame, link);
    bool setDialogSeen = false;
    onModal<CCommConfigDlg>([&](CCommConfigDlg& config) {
        // The frame-protocol radio, then its settings dialog.
        config.CppRadio()->click();
        ASSERT_TRUE(config.CommSetButton()->isEnabled());
        onModal<CCommSetDlg>([&](CCommSetDlg& set) {
            setDialogSeen = true;
            ASSERT_EQ(set.PortCombo()->count(), 2);
            EXPECT_EQ(set.PortCombo()->currentText(), "COM1");
            EXPECT_TRUE(set.BaudRadio(0)->isChecked());
            EXPECT_TRUE(set.SetPLCBox()->isChecked());
            set.PortCombo()->setCurrentIndex(1);
            set.BaudRadio(2)->click();
            clickOk(set);
        });
        config.CommSetButton()->click();
    });
    commands.OnCommConfig(CCommConfigDlg::Runner(nullptr), CCommSetDlg::Runner(nullptr),
                          CCommMSetDlg::Runner(nullptr));
    EXPECT_TRUE(setDialogSeen);
    EXPECT_EQ(frame.linkState.m_nProtocal, 0);
    EXPECT_EQ(frame.linkState.m_SerialInfo.nPort, 102);
    EXPECT_EQ(frame.linkState.m_SerialInfo.nBaudRate, 115200);
    structSerialInfo stored;
    ASSERT_TRUE(store.Get("CommunicaterConfig", stored));
    EXPECT_EQ(stored, frame.linkState.m_SerialInfo);
    // The PLC was asked to take the rate (as 16 bits) before the link opened on it.
    EXPECT_NE(std::find(link.calls.begin(), link.calls.end(), "Baud 49664"), link.calls.end());
    EXPECT_NE(std::find(link.calls.begin(), link.calls.end(), "OpenCPP 102 115200"), link.calls.end());
    EXPECT_EQ(g_fMessageAt(prompter, 0), g_fLoadString(62773));
}

TEST_F(CommDialogsTest, AFailedProgrammingPortTrialKeepsTheDialogOpen)
{
    structSerialInfo record;
    int changed = -1;
    link.nOpenCPP = 0;
    CCommSet logic(&record, &changed, link);
    logic.Init();
    CCommSetDlg dialog(logic);
    dialog.show();
    dialog.BaudRadio(1)->click();
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62783));
    EXPECT_EQ(record.nBaudRate, structSerialInfo().nBaudRate);
    // Without a baud button the dialog asks for one.
    record.nPort = 9; // not in the list: no baud button either
    CCommSet other(&record, &changed, link);
    other.Init();
    CCommSetDlg second(other);
    second.show();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(second.BaudRadio(i)->isChecked());
    second.PortCombo()->setCurrentIndex(0);
    clickOk(second);
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(g_fLastMessage(prompter), g_fLoadString(62894));
}

TEST_F(CommDialogsTest, TheModbusDialogRefusesARetryCountAndStoresItsRecordOnOK)
{
    structMSerialInfo record;
    int changed = -1;
    CCommMSet logic(&record, &changed, link, frame);
    logic.Init();
    CCommMSetDlg dialog(logic);
    dialog.show();
    // The record's values on opening.
    EXPECT_EQ(dialog.PortCombo()->currentText(), "COM1");
    EXPECT_EQ(dialog.BaudCombo()->currentText(), QString::number(record.nBaudRate));
    dialog.BaudCombo()->setCurrentIndex(0);
    dialog.RetryEdit()->setText("9");
    dialog.DefaultsButton()->click();
    EXPECT_EQ(dialog.BaudCombo()->currentText(), "9600");
    EXPECT_EQ(dialog.ParityCombo()->currentText().toStdString(), "偶校验");
    EXPECT_EQ(dialog.DataBitsCombo()->currentText(), "8");
    EXPECT_EQ(dialog.StopBitsCombo()->currentText(), "1");
    EXPECT_EQ(dialog.StationCombo()->currentText(), "1");
    EXPECT_EQ(dialog.RetryEdit()->text(), "3");
    EXPECT_EQ(dialog.TimeoutEdit()->text(), "1000");

    // 101 retries: refused before any link is touched; the dialog stays.
    dialog.RetryEdit()->setText("101");
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(g_fLastMessage(prompter), "请输入一个介于 0 和 100 之间的整数。");
    // An empty time-out is refused the same way.
    dialog.RetryEdit()->setText("7");
    dialog.TimeoutEdit()->clear();
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(link.calls.empty());

    dialog.TimeoutEdit()->setText("250");
    dialog.PortCombo()->setCurrentIndex(1);
    dialog.BaudCombo()->setCurrentText("19200");
    dialog.ParityCombo()->setCurrentIndex(1);
    dialog.DataBitsCombo()->setCurrentIndex(1);
    dialog.StopBitsCombo()->setCurrentIndex(1);
    dialog.StationCombo()->setCurrentIndex(4);
    clickOk(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(changed, 1);
    const structMSerialInfo expected{102, 19200, 7, 2, 1, 7, 5, 250, record.nIPAddress, record.nTCPPort};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(link.modbusOpened, expected);
    EXPECT_EQ(frame.linkState.m_MSerialInfo, expected);
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    EXPECT_EQ(g_fLastMessage(prompter), "设置计算机串口COM102为Modbus协议成功,与PLC建立通信连接成功");
}

TEST_F(CommDialogsTest, TheQXNWModelOpensTheModbusDialogOnItsOwnLineSettings)
{
    project.SetProjectInfo("QXNW", "", "", 0);
    frame.pProjectCenter = &project;
    structMSerialInfo record;
    int changed = -1;
    CCommMSet logic(&record, &changed, link, frame);
    logic.Init();
    CCommMSetDlg dialog(logic);
    EXPECT_EQ(dialog.BaudCombo()->currentText(), "38400");
    EXPECT_EQ(dialog.ParityCombo()->currentText().toStdString(), "不校验");
    EXPECT_EQ(dialog.StopBitsCombo()->currentText(), "2");
}

} // namespace
