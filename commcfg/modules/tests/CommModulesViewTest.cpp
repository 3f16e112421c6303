// The communication modules page offscreen: in the sheet through its
// registration, module settings through their dialogs.

#include "commcfg/modules/CCMCPageView.h"
#include "commcfg/modules/Comm485SetDlg.h"
#include "commcfg/modules/CommCanbusDlg.h"
#include "commcfg/modules/CommModulesRegistration.h"
#include "commcfg/modules/MoniJNVComSetDlg.h"
#include "commcfg/ports/FreePortSetDlg.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "sysblock/SBSet.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/gridview/GridTableWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

TEST(CommModulesView, AnRs485ModuleIsSetThroughItsDialogsAndStoredOnTheSheetsOk)
{
    g_fRegisterCommModulesPage();
    CDCenter centre;
    structModCharacter f{};
    f.CommModalSupport = 1;
    f.Support485Modal = 1;
    centre.SetModCharacter(f);
    CFakeEditorHost host;
    host.pDataCenter = &centre;
    CFakeEditorHost::CInstalled installed(host);

    CSBSet sheet(centre, 0, true);
    CCMCPageView* view = nullptr;
    for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
        if (sheet.Tabs()->tabText(tab) == QStringLiteral("通信模块")) {
            sheet.Tabs()->setCurrentIndex(tab);
            view = dynamic_cast<CCMCPageView*>(sheet.View(tab));
        }
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->SettingsButton(1)->isVisibleTo(view));
    view->TypeBox(2)->setCurrentText(QStringLiteral("Corvane专用"));
    view->SettingsButton(2)->click();
    EXPECT_EQ(host.prompter.Prompts().back().text, "该模块不需要设置!");
    view->TypeBox(2)->setCurrentIndex(0);
    view->TypeBox(1)->setCurrentText(QStringLiteral("485通信模块"));
    ASSERT_TRUE(view->SettingsButton(1)->isVisibleTo(view));
    view->fnRunDialog = [](QDialog& dialog) {
        auto& rs485 = dynamic_cast<CComm485SetDlg&>(dialog);
        EXPECT_TRUE(rs485.m_pRadio[0]->isChecked());
        EXPECT_FALSE(rs485.m_pButton[0]->isEnabled());
        rs485.m_pRadio[1]->click();
        EXPECT_TRUE(rs485.m_pButton[0]->isEnabled());
        rs485.fnRunDialog = [](QDialog& inner) {
            auto& freePort = dynamic_cast<CFreePortSetDlg&>(inner);
            EXPECT_EQ(freePort.m_pBaud->count(), 8); // a module's port has the high rates
            freePort.m_pCheck[1]->setChecked(true);
            freePort.m_pValue[1]->setText("13");
            EXPECT_TRUE(freePort.OnOK());
            return inner.result();
        };
        rs485.m_pButton[0]->click();
        rs485.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    };
    view->SettingsButton(1)->click();
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
    ASSERT_TRUE(sheet.OnOK());
    CCommModals stored;
    std::string bytes;
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(k_strCommModalsRecord, bytes));
    ASSERT_TRUE(g_fReadCommModals(bytes, stored));
    ASSERT_EQ(stored.size(), 1u);
    auto* serial = dynamic_cast<CCommSerial*>(stored[0].get());
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->m_nProtocol, PORTTYPE_FREE);
    EXPECT_EQ(serial->m_FreePort.wEnd, 13);
}

TEST(CommModulesView, TheJnvDialogShowsTheBlocksEndAsItIsTyped)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    CCommJNV module;
    CMoniJNVComSetDlg dialog(module, &hardware);
    EXPECT_EQ(dialog.m_pEndLabel->text(), QStringLiteral("#1199"));
    dialog.m_pBlockFirst->setText("100");
    dialog.m_pBlockCount->setText("20");
    EXPECT_EQ(dialog.m_pBlockLast->text(), QStringLiteral("119"));
    EXPECT_EQ(dialog.m_pEndLabel->text(), QStringLiteral("#1029"));
    dialog.m_pEntry[5]->setText("8000");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(host.prompter.Prompts().back().text, "请输入一个0~7999之间的整数");
    EXPECT_EQ(dialog.m_pEntry[5]->selectedText(), QStringLiteral("8000"));
    dialog.m_pEntry[5]->setText("7000");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(module.m_Items[5].Value, 7000);
    EXPECT_EQ(module.m_Serial.wSecond, 20);
}

TEST(CommModulesView, TheCanbusDialogFollowsItsModesAndAnnouncesTheBuffer)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    hardware.limits["M"] = {0, 1023};
    CCommCANBUS module;
    CCommCanbusDlg dialog(module, &hardware);
    EXPECT_EQ(dialog.m_pFrameType->currentText(), QStringLiteral("CAN2.0B"));
    EXPECT_EQ(dialog.m_pBaud->currentText(), QStringLiteral("125"));
    EXPECT_TRUE(dialog.m_pFrameId[1]->isChecked());
    EXPECT_FALSE(dialog.m_pMask->isEnabled());
    EXPECT_TRUE(dialog.m_pReceive->isColumnHidden(0)); // the frame-ID column
    dialog.m_pFilter->setCurrentIndex(2);
    emit dialog.m_pFilter->activated(2);
    EXPECT_FALSE(dialog.m_pReceive->isColumnHidden(0));
    dialog.m_pTransfer->setCurrentIndex(1);
    emit dialog.m_pTransfer->activated(1);
    EXPECT_FALSE(dialog.m_pReceive->isEnabled());
    EXPECT_FALSE(dialog.m_pSend->isEnabled());
    dialog.m_pFilter->setCurrentIndex(1);
    emit dialog.m_pFilter->activated(1);
    dialog.m_pMask->setText("1F");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(host.prompter.Prompts().back().text, "输入值错误,请重新输入!");
    EXPECT_EQ(dialog.m_pMask->selectedText(), QStringLiteral("1F"));
    dialog.m_pMask->setText("0x1f");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(host.prompter.Prompts().back().text, "元件D5000--D5012将作为Canbus通信模块的通信缓冲区被使用!");
    EXPECT_EQ(module.m_dwFilterMask, 31u);
    EXPECT_EQ(module.m_byTransfer, 1);
}
