// The CAN ports page and its dialogs offscreen: the page in the sheet
// through its registration, the dialogs' controls over their logic.

#include "commcfg/can/CCPSPageView.h"
#include "commcfg/can/CanFreeSetDlg.h"
#include "commcfg/can/CanJ1939Dlg.h"
#include "commcfg/can/CanPortsRegistration.h"
#include "commcfg/can/CanSlaveDlg.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "sysblock/SBSet.h"
#include "platform/tests/ShownPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class CanPortsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fRegisterCanPortsPage();
        structModCharacter f{};
        f.NumberOfCanPort = 2;
        f.CanHaveJ1399 = 1;
        f.CanHaveSlave = 1;
        centre.SetModCharacter(f);
        host.pDataCenter = &centre;
    }
    CCPSPageView* CanView(CSBSet& sheet)
    {
        for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
            if (sheet.Tabs()->tabText(tab) == QStringLiteral("Can口设置")) {
                sheet.Tabs()->setCurrentIndex(tab);
                return dynamic_cast<CCPSPageView*>(sheet.View(tab));
            }
        return nullptr;
    }
    structCanPortSetting Stored()
    {
        structCanPortSetting setting;
        std::string bytes;
        if (centre.GetSysBlockInfoPtr()->GetRecord(k_strCanPortsRecord, bytes))
            g_fReadCanPorts(bytes, setting);
        return setting;
    }
    CDCenter centre;
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
};

} // namespace

TEST_F(CanPortsView, ThePageInTheSheetWritesOnlyOnTheSheetsOk)
{
    for (bool sheetOk : {false, true}) {
        CSBSet sheet(centre, 0, true);
        CCPSPageView* view = CanView(sheet);
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->Radio(2, CCPSPage::CHOICE_NONE)->isEnabled());
        EXPECT_FALSE(view->Radio(0, CCPSPage::CHOICE_MASTER)->isEnabled());
        EXPECT_TRUE(view->Radio(0, CCPSPage::CHOICE_NONE)->isChecked());
        view->Radio(1, CCPSPage::CHOICE_SLAVE)->click();
        EXPECT_TRUE(view->Button(1, CCPSPage::BUTTON_SLAVE)->isEnabled());
        EXPECT_FALSE(view->Button(1, CCPSPage::BUTTON_FREE)->isEnabled());
        view->fnRunDialog = [](QDialog& dialog) {
            auto& slave = dynamic_cast<CCanSlaveDlg&>(dialog);
            EXPECT_EQ(slave.m_pBaud->currentText(), QStringLiteral("125k"));
            slave.m_pBaud->setCurrentIndex(7); // "10k"
            slave.m_pNode->setText("5");
            EXPECT_TRUE(slave.OnOK());
            return dialog.result();
        };
        view->Button(1, CCPSPage::BUTTON_SLAVE)->click();
        if (!sheetOk) {
            sheet.reject();
            EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
            continue;
        }
        ASSERT_TRUE(sheet.OnOK());
        EXPECT_EQ(Stored().nProtocol[1], CANPROTOCOL_SLAVE);
        EXPECT_EQ(Stored().Ports[1].Slave.wSettings[0], 0x0501);
        EXPECT_EQ(Stored().Ports[1].Slave.byFlags >> 5, 6);
    }
}

TEST_F(CanPortsView, TheFreePortDialogShowsTheRateAsTheTimingChanges)
{
    structCanPortSetting setting;
    CCanFreeSetDlg dialog(setting, 0, false);
    EXPECT_EQ(dialog.m_pFormula->text(),
              QStringLiteral("自定义波特率计算式：\n波特率 = 12000/((BRP + 1)*(SEG1 + SEG2 + 3))"));
    EXPECT_FALSE(dialog.m_pBRP->isEnabled());
    dialog.m_pBaud->setCurrentIndex(7);
    emit dialog.m_pBaud->activated(7);
    EXPECT_TRUE(dialog.m_pBRP->isEnabled());
    EXPECT_EQ(dialog.m_pRate->text(), QStringLiteral("50.420")); // 16, 7, 4
    dialog.m_pSEG1->setText("4");
    emit dialog.m_pSEG1->textEdited("4");
    dialog.m_pSEG2->setText("4");
    emit dialog.m_pSEG2->textEdited("4");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "SEG2必须小于SEG1");
    EXPECT_EQ(dialog.m_pSEG2->selectedText(), QStringLiteral("4"));
    EXPECT_EQ(setting, structCanPortSetting{});
    dialog.m_pSEG2->setText("3");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(setting.Ports[0].FreePort.dwBitTiming, 0x1023u);
}

TEST_F(CanPortsView, TheJ1939DialogShowsTheNameAsItChanges)
{
    CCommJ1939 target;
    CCanJ1939Dlg dialog(target);
    EXPECT_EQ(dialog.m_pName->text(), QStringLiteral("00 00 00 00 00 00 00 00"));
    EXPECT_EQ(dialog.m_pStore->text(), QStringLiteral("4000"));
    dialog.m_pField[CCanJ1939Set::NAME_MANUFACTURER]->setText("2047");
    dialog.m_pArbitrary->click();
    dialog.m_pIndustry->setCurrentIndex(6);
    emit dialog.m_pIndustry->activated(6);
    EXPECT_EQ(dialog.m_pName->text(), QStringLiteral("e0 00 00 00 ff e0 00 00"));
    dialog.m_pField[CCanJ1939Set::NAME_FUNCTION]->setText("255");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "请输入一个0~254之间的整数");
    EXPECT_EQ(target, CCommJ1939{});
    dialog.reject();
}
