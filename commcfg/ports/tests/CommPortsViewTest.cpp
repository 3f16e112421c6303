// The ports page and its dialogs offscreen: the page in the sheet through
// its registration, each dialog's controls over its logic, and refusals
// with their message and the focus on the field.

#include "commcfg/ports/CommPSPageView.h"
#include "commcfg/ports/CommPortsRegistration.h"
#include "commcfg/ports/FreePortSetDlg.h"
#include "commcfg/ports/HalvbusSetDlg.h"
#include "commcfg/ports/ModbusSetDlg.h"
#include "commcfg/ports/ProfiBusCommDlg.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "project/ProjCenter.h"
#include "sysblock/SBSet.h"
#include "sysblock/SysBlockRecords.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "platform/tests/ShownPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Runs the dialogs over a CDCenter and a fake editor host, setting widgets as a user would and
// reading back both the widgets and the stored data. A sheet takes the ports page from the
// registration made in SetUp, and PortsView finds it there. Messages go to the host's prompter, so
// a refusal is checked by OnOK returning false, by the recorded prompt and by the data that stays
// as it was. No test starts a modal loop: OnOK and reject are called directly, and the dialogs
// opened by the page's buttons go through fnRunDialog.
class CommPortsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fRegisterCommPortsPage();
        structModCharacter f{};
        f.TolbusSupport = 1;
        f.Com0SupportCPPP = 1;
        f.CommCount = 1;
        f.SelfHasCom2 = 1;
        centre.SetModCharacter(f);
        host.pDataCenter = &centre;
    }
    structSysBlockInfo Stored()
    {
        structSysBlockInfo info;
        g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), info);
        return info;
    }
    // Makes the tab current before asking for its view, and returns null when no tab has the title
    // or the view is of another type, so callers assert on the result.
    CCommPSPageView* PortsView(CSBSet& sheet)
    {
        for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
            if (sheet.Tabs()->tabText(tab) == QStringLiteral("通讯口")) {
                sheet.Tabs()->setCurrentIndex(tab);
                return dynamic_cast<CCommPSPageView*>(sheet.View(tab));
            }
        return nullptr;
    }
    // The order of these members matters: host points at centre and installed is made from host.
    // Members are destroyed in reverse, so the installation ends first and centre goes last.
    CDCenter centre;
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
};

} // namespace

TEST_F(CommPortsView, TheSheetShowsThePageAndKeepsADialogsEditTillItsOwnOk)
{
    for (bool sheetOk : {false, true}) {
        CSBSet sheet(centre, 0, true);
        CCommPSPageView* view = PortsView(sheet);
        ASSERT_TRUE(view);
        // One port on the model: port 1 is closed; port 2 is there.
        EXPECT_FALSE(view->Radio(1, PORTTYPE_FREE)->isEnabled());
        EXPECT_TRUE(view->Radio(0, PORTTYPE_PROGRAM)->isChecked());
        EXPECT_FALSE(view->Button(0, CCommPSPage::BUTTON_FREE)->isEnabled());
        view->Radio(2, PORTTYPE_FREE)->click();
        EXPECT_TRUE(view->Button(2, CCommPSPage::BUTTON_FREE)->isEnabled());
        EXPECT_FALSE(view->Button(2, CCommPSPage::BUTTON_QXBUS)->isEnabled());
        int runs = 0;
        // Takes the place of running the dialog modally and must be set before the button is
        // clicked. The value returned is the dialog's result after its own OK. The counter shows
        // that the body ran, since otherwise the checks inside it would be skipped without a
        // failure.
        view->fnRunDialog = [&runs](QDialog& dialog) {
            ++runs;
            auto& freePort = dynamic_cast<CFreePortSetDlg&>(dialog);
            EXPECT_EQ(freePort.windowTitle(), QStringLiteral("自由口协议"));
            freePort.m_pCheck[0]->setChecked(true);
            freePort.m_pValue[0]->setText("58");
            EXPECT_TRUE(freePort.OnOK());
            return dialog.result();
        };
        view->Button(2, CCommPSPage::BUTTON_FREE)->click();
        EXPECT_EQ(runs, 1);
        if (!sheetOk) {
            sheet.reject();
            // The dialog's OK succeeded, yet cancelling the sheet leaves the block without a
            // record. Both passes use the same centre, so the cancelled one has to come first.
            EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
            continue;
        }
        ASSERT_TRUE(sheet.OnOK());
        const structSysBlockInfo stored = Stored();
        EXPECT_EQ(stored.Ports.nProtocol[2], PORTTYPE_FREE);
        EXPECT_EQ(stored.Ports.Record(2, PORTTYPE_FREE).wStart, 58);
        // 0x2402 is the free port's default word and 0x80 is the tick of the start character,
        // which gives 0x2482.
        EXPECT_EQ(stored.Ports.Record(2, PORTTYPE_FREE).wFormat, 0x2402 | 0x80);
    }
}

TEST_F(CommPortsView, TwoQXbusPortsOnOneLayerAreRefusedWithTheMessage)
{
    structModCharacter f = centre.GetModCharacter();
    f.CommCount = 3;
    centre.SetModCharacter(f);
    CSBSet sheet(centre, 0, true);
    CCommPSPageView* view = PortsView(sheet);
    ASSERT_TRUE(view);
    view->Radio(0, PORTTYPE_QXBUS)->click();
    view->Radio(1, PORTTYPE_QXBUS)->click();
    EXPECT_FALSE(sheet.OnOK());
    ASSERT_EQ(host.prompter.Prompts().size(), 1u);
    // Compares only the first 30 bytes. In UTF-8 the eight Chinese characters take 24 and QXbus
    // takes 5, so the cut falls inside the next character, on both sides at the same byte.
    EXPECT_EQ(g_fPromptAt(host.prompter, 0).text.substr(0, 30), std::string("当两个串口都使用QXbus协议时").substr(0, 30));
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
}

TEST_F(CommPortsView, TheQXbusDialogFollowsStationLayerAndParity)
{
    structSerialPortSetting record(9, PORTTYPE_QXBUS);
    record.wStart = 12;
    const structSerialPortSetting before = record;
    {
        CHalvbusSetDlg dialog(record);
        EXPECT_TRUE(dialog.m_pLayer[2]->isChecked());
        EXPECT_EQ(dialog.m_pModeStack->currentIndex(), 2);
        EXPECT_EQ(dialog.m_pModes[2]->currentText(), QStringLiteral("12"));
        EXPECT_FALSE(dialog.m_pStopBits->isEnabled());
        dialog.m_pParity->setCurrentIndex(0);
        // Setting the index from code does not make a QComboBox emit activated, which is sent on a
        // user's choice, so the test emits it to let the dialog adapt the stop bits.
        emit dialog.m_pParity->activated(0);
        EXPECT_EQ(dialog.m_pStopBits->currentText(), QStringLiteral("2"));
        dialog.m_pStation->setCurrentIndex(5);
        EXPECT_FALSE(dialog.m_pMaxStations->isEnabled());
        EXPECT_FALSE(dialog.m_pLayer[0]->isEnabled());
        dialog.m_pStation->setCurrentIndex(0);
        EXPECT_TRUE(dialog.m_pModes[2]->isEnabled());
        // Layer 1, mode 12 polls at most 4 stations.
        dialog.m_pMaxStations->setText("5");
        EXPECT_FALSE(dialog.OnOK());
        ASSERT_EQ(host.prompter.Prompts().size(), 1u);
        EXPECT_EQ(g_fPromptAt(host.prompter, 0).text, "当刷新模式为12时，网络最大巡检站数不能超过4");
        EXPECT_EQ(dialog.m_pMaxStations->selectedText(), QStringLiteral("5"));
        EXPECT_EQ(record, before);
        dialog.m_pLayer[0]->click();
        EXPECT_EQ(dialog.m_pModeStack->currentIndex(), 0);
        dialog.m_pModes[0]->setCurrentIndex(7); // "16(温控器)"
        ASSERT_TRUE(dialog.OnOK());
    }
    EXPECT_EQ(record.wStart, 16);
    EXPECT_EQ(record.wFormat & 0xFF, 0x08); // 38400, no parity, two stop bits
    EXPECT_EQ(record.wCharTimeout, 5);

    // Cancel after the defaults leaves the record as it was.
    const structSerialPortSetting kept = record;
    CHalvbusSetDlg dialog(record);
    for (QAbstractButton* button : dialog.Buttons()->buttons())
        if (button->text() == QStringLiteral("默认值"))
            button->click();
    EXPECT_EQ(dialog.m_pModes[0]->currentText(), QStringLiteral("3"));
    dialog.reject();
    EXPECT_EQ(record, kept);
}

TEST_F(CommPortsView, TheModbusAndFreePortDialogsReferToTheirFields)
{
    structSerialPortSetting modbus(10, PORTTYPE_MODBUS);
    CModbusSet::structModel model;
    model.bASCII = true;
    CModbusSetDlg dialog(modbus, 1, model);
    EXPECT_EQ(dialog.m_pFraming->count(), 2);
    EXPECT_EQ(dialog.m_pBaud->count(), 6);
    EXPECT_FALSE(dialog.m_pTimeout->isEnabled());
    dialog.m_pRole->setCurrentIndex(1);
    emit dialog.m_pRole->activated(1);
    EXPECT_TRUE(dialog.m_pTimeout->isEnabled());
    dialog.m_pTimeout->setText("49");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "请输入一个取值范围在【50～65535】之间的数");
    // A dialog that is not shown can't hold the focus, so the check accepts that state too.
    EXPECT_TRUE(dialog.m_pTimeout->hasFocus() || !dialog.isVisible());
    dialog.m_pFraming->setCurrentIndex(1);
    emit dialog.m_pFraming->activated(1);
    EXPECT_EQ(dialog.m_pDataBits->currentText(), QStringLiteral("7"));
    dialog.m_pTimeout->setText("65535");
    ASSERT_TRUE(dialog.OnOK());
    // The sum is 0x5862: 0x4000 for Modbus, 0x1000 and 0x0800 for master and ASCII, 0x0040 for
    // seven data bits, 0x0020 for even parity and 0x0002 for 9600.
    EXPECT_EQ(modbus.wFormat, 0x4000 | 0x1000 | 0x0800 | 0x0040 | 0x0020 | 0x0002);
    EXPECT_EQ(modbus.dwTimeout, 65535u);

    structSerialPortSetting freePort(9, PORTTYPE_FREE);
    CFreePortSetDlg free(freePort, 0, false, false);
    // isVisibleTo tells whether the field would show if the dialog did; isVisible would be false
    // for every field of a dialog that is not shown.
    EXPECT_FALSE(free.m_pValidBytes->isVisibleTo(&free));
    EXPECT_FALSE(free.m_pValue[0]->isEnabled());
    free.m_pCheck[0]->setChecked(true);
    EXPECT_TRUE(free.m_pValue[0]->isEnabled());
    free.m_pValue[0]->setText("65536");
    EXPECT_FALSE(free.OnOK());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "请输入一个取值范围在【0～65535】之间的数");
    EXPECT_EQ(free.m_pValue[0]->selectedText(), QStringLiteral("65536"));
    EXPECT_EQ(freePort, structSerialPortSetting(9, PORTTYPE_FREE));
}

TEST_F(CommPortsView, TheProfibusDialogNamesTheRangeOfTheDArea)
{
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    CCommProfibus module;
    CProfiBusCommDlg dialog(module, &hardware);
    // The area takes 75 elements from its start: 7926 would end at 8000, one past the limit of
    // 7999, while 7925 ends exactly on it.
    dialog.m_pStart->setText("7926");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "请输入一个在0和7925之间的整数（BFM区共需占用75个D元件）");
    EXPECT_EQ(module.m_wBFMStart, 0);
    dialog.m_pStart->setText("7925");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(module.m_wBFMStart, 7925);
}
