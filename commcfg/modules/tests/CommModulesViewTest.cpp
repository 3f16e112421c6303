// The communication modules page offscreen: in the sheet through its
// registration, module settings through their dialogs, a CANopen module
// through the real CANopen master sheet.

#include "commcfg/can/CanOpenMasterHook.h"
#include "commcfg/canopen/CanNetWorkpageView.h"
#include "commcfg/canopen/CanOpenMasterSheetDlg.h"
#include "commcfg/canopen/CanSymPageView.h"
#include "commcfg/canopen/tests/CanOpenSheetViewFixture.h"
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
#include "platform/tests/ShownPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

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
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "该模块不需要设置!");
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
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "请输入一个0~7999之间的整数");
    EXPECT_EQ(dialog.m_pEntry[5]->selectedText(), QStringLiteral("8000"));
    dialog.m_pEntry[5]->setText("7000");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(module.m_Items[5].Value, 7000);
    EXPECT_EQ(module.m_Serial.wSecond, 20);
}

// The block's end address is the label of the end row ("#1199 截 止  D"
// beside the last register), never drawn over a discrete entry's field.
TEST(CommModulesView, TheJnvBlocksEndAddressLabelsItsOwnRow)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    CCommJNV module;
    CMoniJNVComSetDlg dialog(module, &hardware);
    dialog.show();
    QApplication::processEvents();
    auto inDialog = [&](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    const QRect end = inDialog(dialog.m_pEndLabel);
    ASSERT_FALSE(end.isEmpty());
    for (QLineEdit* entry : dialog.m_pEntry)
        if (entry) { EXPECT_FALSE(end.intersects(inDialog(entry))) << entry->objectName().toStdString(); }
    const QRect last = inDialog(dialog.m_pBlockLast);
    EXPECT_LT(end.right(), last.left());
    EXPECT_TRUE(last.contains(last.left(), end.center().y()));
    EXPECT_TRUE(dialog.m_pEndLabel->isVisible());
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
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "输入值错误,请重新输入!");
    EXPECT_EQ(dialog.m_pMask->selectedText(), QStringLiteral("1F"));
    dialog.m_pMask->setText("0x1f");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "元件D5000--D5013将作为Canbus通信模块的通信缓冲区被使用!");
    EXPECT_EQ(module.m_dwFilterMask, 31u);
    EXPECT_EQ(module.m_byTransfer, 1);
}

namespace {

// The page in the sheet on a model with CANopen modules, the EDS folder with
// one device, and the real CANopen master sheet behind the hook.
class CommModulesCanOpenView : public CanOpenSheetViewFixture {
protected:
    void SetUp() override
    {
        CanOpenSheetViewFixture::SetUp();
        g_fRegisterCommModulesPage();
        structModCharacter f{};
        f.CommModalSupport = 1;
        f.SupportCanOpenModal = 1;
        centre.SetModCharacter(f);
    }
    static CCMCPageView* ModulesView(CSBSet& set) { return PageView<CCMCPageView>(set); }
    CCommModals Stored()
    {
        CCommModals modules;
        std::string bytes;
        if (centre.GetSysBlockInfoPtr()->GetRecord(k_strCommModalsRecord, bytes)) {
            EXPECT_TRUE(g_fReadCommModals(bytes, modules));
        }
        return modules;
    }
    static std::vector<std::string> TreeFiles(QTreeWidget* tree)
    {
        std::vector<std::string> files;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).endsWith(QStringLiteral(".eds")))
                files.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return files;
    }
};

} // namespace

TEST_F(CommModulesCanOpenView, TheModulesSettingsOpenTheMasterSheetAndKeepOnlyAnAcceptedOne)
{
    g_fSetCanOpenMasterSheet({});
    CSBSet set(centre, 0, true);
    CCMCPageView* view = ModulesView(set);
    ASSERT_TRUE(view);
    EXPECT_GE(view->TypeBox(1)->findText(QStringLiteral("CANopen 模块")), 0);
    view->TypeBox(1)->setCurrentText(QStringLiteral("CANopen 模块"));
    ASSERT_TRUE(view->SettingsButton(1)->isVisibleTo(view));
    EXPECT_FALSE(view->SettingsButton(1)->isEnabled()); // no master sheet installed
    g_fRegisterCanOpenMasterSheet();
    view->Pull();
    ASSERT_TRUE(view->SettingsButton(1)->isEnabled());

    int opened = 0;
    bool accept = false;
    std::vector<std::string> files;
    g_fRunCanOpenMasterSheet() = [&](QDialog& dialog) {
        ++opened;
        auto& sheet = dynamic_cast<CCanOpenMasterSheetDlg&>(dialog);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("CANopen配置"));
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        QTreeWidget* tree = sheet.NetworkView()->Tree();
        files = TreeFiles(tree);
        QTreeWidgetItem* product = ProductItem(tree);
        EXPECT_TRUE(product);
        if (!product)
            return 0;
        tree->setCurrentItem(product);
        sheet.NetworkView()->Button(QStringLiteral("==>"))->click();
        sheet.NetworkView()->Baud()->setCurrentIndex(4);
        sheet.Tabs()->setCurrentIndex(2);
        sheet.SymbolView()->Start()->setText("300");
        prompter.Push(platform::EnumPromptAnswer::Ok);
        sheet.SymbolView()->ResetButton()->click();
        if (!accept) {
            sheet.reject();
            return static_cast<int>(QDialog::Rejected);
        }
        sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
        return sheet.result();
    };
    // Cancel: the module stays an empty master.
    view->SettingsButton(1)->click();
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(files, (std::vector<std::string>{"dev.eds"}));
    auto* module = dynamic_cast<CCommCanOpen*>(view->Page().Module(1));
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->slaves.empty());
    // A device file added while the page is open is offered the next time.
    WriteFile("config/later.eds", DeviceEds("Later", {}));
    accept = true;
    view->SettingsButton(1)->click();
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(files, (std::vector<std::string>{"dev.eds", "later.eds"}));
    ASSERT_EQ(module->slaves.size(), 1u);
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty()); // nothing before the sheet's OK

    ASSERT_TRUE(set.OnOK());
    const CCommModals stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    auto* master = dynamic_cast<const CCommCanOpen*>(stored[0].get());
    ASSERT_TRUE(master);
    EXPECT_EQ(master->baudRate, 4);
    ASSERT_EQ(master->slaves.size(), 1u);
    EXPECT_EQ(master->slaves.front().edsFileName, "dev.eds");
    EXPECT_EQ(master->rxMap.address[0], 300);

    // Reopened, the module's sheet starts from what was kept.
    CSBSet again(centre, 0, true);
    CCMCPageView* second = ModulesView(again);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->TypeBox(1)->currentText(), QStringLiteral("CANopen 模块"));
    g_fRunCanOpenMasterSheet() = [](QDialog& dialog) {
        auto& sheet = dynamic_cast<CCanOpenMasterSheetDlg&>(dialog);
        EXPECT_EQ(sheet.Logic().Sheet().WorkingCopy().slaves.size(), 1u);
        EXPECT_EQ(sheet.NetworkView()->Baud()->currentIndex(), 4);
        sheet.reject();
        return static_cast<int>(QDialog::Rejected);
    };
    second->SettingsButton(1)->click();
}

TEST_F(CommModulesCanOpenView, OpeningTheMasterSheetNamesTheDeviceFilesTheScanLeftOut)
{
    g_fRegisterCanOpenMasterSheet();
    WriteFile("config/broken.eds", "[DeviceInfo]\nProductName=Broken\nno value here\n");
    CSBSet set(centre, 0, true);
    CCMCPageView* view = ModulesView(set);
    ASSERT_TRUE(view);
    view->TypeBox(1)->setCurrentText(QStringLiteral("CANopen 模块"));
    view->Pull();
    std::vector<std::string> files;
    size_t toldBefore = 0;
    g_fRunCanOpenMasterSheet() = [&](QDialog& dialog) {
        files = TreeFiles(dynamic_cast<CCanOpenMasterSheetDlg&>(dialog).NetworkView()->Tree());
        toldBefore = host.prompter.Prompts().size();
        return static_cast<int>(QDialog::Rejected);
    };
    view->SettingsButton(1)->click();
    EXPECT_EQ(files, (std::vector<std::string>{"dev.eds"}));
    ASSERT_EQ(toldBefore, 1u); // before the sheet opened
    EXPECT_EQ(g_fPromptAt(host.prompter, 0).text,
              "以下EDS文件无法读取，未列入设备目录：\nbroken.eds: line 3: expected key=value, found \"no value here\"");
}

TEST_F(CommModulesCanOpenView, TwoCanOpenModulesKeepTheSheetOpenAndAnUnreadableListIsKeptAside)
{
    centre.GetSysBlockInfoPtr()->SetRecord(k_strCommModalsRecord, "\x05");
    CSBSet set(centre, 0, true);
    CCMCPageView* view = ModulesView(set);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->DamagedNote()->isVisibleTo(view));
    view->TypeBox(1)->setCurrentText(QStringLiteral("CANopen 模块"));
    view->TypeBox(3)->setCurrentText(QStringLiteral("CANopen 模块"));
    EXPECT_FALSE(set.OnOK());
    ASSERT_FALSE(host.prompter.Prompts().empty());
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "第3行的模块ID与第1行重复，请重新设置");
    std::string bytes;
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(k_strCommModalsRecord, bytes));
    EXPECT_EQ(bytes, "\x05");
    view->TypeBox(3)->setCurrentIndex(0);
    EXPECT_TRUE(set.OnOK());
    EXPECT_EQ(Stored().size(), 1u);
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(std::string(k_strCommModalsRecord) + " (damaged)", bytes));
    EXPECT_EQ(bytes, "\x05");
    CSBSet again(centre, 0, true);
    EXPECT_FALSE(ModulesView(again)->DamagedNote()->isVisibleTo(ModulesView(again)));
}
