// The GPRS module's serial step against a port where nothing answers, with
// the GUI's busy waiter: the window goes on while the module is waited for,
// the command shows that it runs, and the user gives it up.
#include "PtyPair.h"
#include "comm/Comm.h"
#include "online/CommGPRSSet.h"
#include "online/GPRSRegisters.h"
#include "online/LinkControl.h"
#include "online/SerialPortList.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/tests/ShownPrompts.h"
#include "platform/qt/QtBusyWaiter.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

TEST(GPRSBusyWait, AModuleThatDoesNotAnswerShowsTheStepRunningAndItCanBeGivenUp)
{
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    CComm::Destroy();
    testpty::CPtyPair silent; // nobody serves its other end
    ASSERT_TRUE(silent.Valid());
    CSerialPortList::SetDeviceSource([&silent] { return std::vector<std::string>{silent.SlavePath()}; });
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    platform::CQtBusyWaiter waiter;

    structMSerialInfo record; // the working waits and retries
    record.nParity = 0;       // what a pseudo-terminal carries
    CCommLinkControl link;
    link.SetProtocal(PROTOCAL_MODBUS);
    link.SetInterface(INTERFACE_SERIAL);
    link.SetCommunicatModbusCfg(record, 0);
    CCommGPRSRegisters registers;
    int changed = -1;
    CCommGPRSSet step(&record, "12345678", &changed, 2, link, registers, "");
    step.Init();
    step.m_nPortIndex = 0;

    int ticks = 0, ticksAtBusy = -1;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        QProgressDialog* busy = waiter.BusyDialog();
        if (!busy) return;
        if (ticksAtBusy < 0) ticksAtBusy = ticks;
        if (ticks >= ticksAtBusy + 5) busy->findChild<QPushButton*>()->click();
    });
    tick.start(20);
    EXPECT_EQ(step.OnOK(), CCommGPRSSet::EnumEnd::StayOpen);
    tick.stop();
    EXPECT_GE(ticksAtBusy, 1) << "the step never showed that it runs";
    EXPECT_GE(ticks, 10) << "the UI thread stopped while the module was waited for";
    ASSERT_FALSE(prompter.MessageTexts().empty());
    EXPECT_EQ(g_fLastMessage(prompter), "串口设置成功,密码设置失败,型号设置失败，请重新设置!");

    link.CloseModbusSerialPort();
    platform::g_fSetPrompter(nullptr);
    CSerialPortList::SetDeviceSource({});
    CComm::Destroy();
    link.SetProtocal(PROTOCAL_CPP);
    platform::CMessagePort::Instance().ProcessPending();
}
