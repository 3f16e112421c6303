// The sheet's widgets offscreen: tabs by model, a page loads when first
// shown, a refusing page comes to the front with its message and nothing is
// stored, and the application's command opens the sheet through the host.

#include "docview/SystemBlockHook.h"
#include "docview/tests/FakeEditorHost.h"
#include "help/HelpContexts.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/OutTPageView.h"
#include "sysblock/SBSet.h"
#include "sysblock/SavePageView.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockRegistration.h"
#include "sysblock/tests/SheetViewFixture.h"
#include "sysblock/TimeSetpageView.h"
#include "platform/tests/ShownPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SBSetView : public CSheetViewFixture {
protected:
    void SetUp() override
    {
        structModCharacter f{};
        f.SupportsaveArea = f.SupportinputFilter = f.SupportinputPoint = f.SupportadvanceSetting = 1;
        f.SaveAreaMode = f.FilterMode = f.BatterySupport = f.InputPoint0to17 = 1;
        f.SaveGroupNum = 2;
        UseModel(f);
    }
};

} // namespace

TEST_F(SBSetView, F1AsksForTheTopicOfThePageShown)
{
    CSBSet sheet(centre, 0, true);
    sheet.show();
    QApplication::processEvents();
    // On a field of the first page, as the user stands in it.
    QLineEdit* field = sheet.View(0)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    // The next page chosen with a click on its tab.
    QTabBar* bar = sheet.Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 2);
    QTest::keyClick(sheet.Tabs()->currentWidget(), Qt::Key_F1);
    EXPECT_EQ(host.helpContexts, (std::vector<unsigned>{help::g_fSystemBlockPageContext(k_nIdsPageSaveArea),
                                                        help::g_fSystemBlockPageContext(k_nIdsPageSetTime)}));
    // A page's topic falls back on the sheet's.
    EXPECT_EQ(help::g_fFallbackContext(host.helpContexts.back()), help::k_nSystemBlockContext);
    EXPECT_EQ(help::g_fFallbackContext(help::k_nSystemBlockContext), 0u);
    // F1 changes nothing on the sheet.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
}

TEST_F(SBSetView, ARefusingPageComesToTheFrontAndNothingIsStored)
{
    CSBSet sheet(centre, 0, true);
    ASSERT_EQ(sheet.Tabs()->count(), 6);
    EXPECT_EQ(sheet.Tabs()->tabText(0), QStringLiteral("保存范围"));
    EXPECT_EQ(sheet.Tabs()->tabText(2), QStringLiteral("设置时间"));
    auto* save = dynamic_cast<CSavePageView*>(sheet.View(0));
    ASSERT_TRUE(save);
    save->DefaultsButton()->click();
    EXPECT_EQ(save->Edit(CSavePage::Field(CSavePage::CLASS_M, 0, 0))->text(), QStringLiteral("1280"));
    EXPECT_FALSE(save->Edit(CSavePage::Field(CSavePage::CLASS_T, 0, 0))->isEnabled());

    sheet.Tabs()->setCurrentIndex(2);
    auto* times = dynamic_cast<CTimeSetpageView*>(sheet.View(2));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->Edit(CTimeSetpage::FIELD_WATCHDOG)->text(), QStringLiteral("200"));
    times->Edit(CTimeSetpage::FIELD_CONSTSCAN)->setText("201");
    sheet.Tabs()->setCurrentIndex(0);

    EXPECT_FALSE(sheet.OnOK());
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
    ASSERT_EQ(host.prompter.Prompts().size(), 1u);
    EXPECT_EQ(g_fPromptAt(host.prompter, 0).text, "“恒定扫描时间”不能大于“看门狗的定时时间”，请重新输入");
    EXPECT_EQ(times->Edit(CTimeSetpage::FIELD_CONSTSCAN)->selectedText(), QStringLiteral("201"));
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());

    times->Edit(CTimeSetpage::FIELD_CONSTSCAN)->setText("200");
    EXPECT_TRUE(sheet.OnOK());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Stored().ConstScan.wValue, 200);
    EXPECT_EQ(Stored().SaveArea.nValues[CSavePage::Field(CSavePage::CLASS_D, 0, 0)], 5120);
    EXPECT_TRUE(centre.IsModified());
}

TEST_F(SBSetView, OutputRadiosKeepTheMarks)
{
    structSysBlockInfo info;
    info.OutState.nMode = 2;
    info.OutState.wOutputs[0] = 0x8001; // Y0 and Y17
    g_fStoreSysBlockParts(*centre.GetSysBlockInfoPtr(), info, {SBPART_OUTSTATE});
    CSBSet sheet(centre, 1, true);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    auto* outputs = dynamic_cast<COutTPageView*>(sheet.View(1));
    ASSERT_TRUE(outputs);
    EXPECT_TRUE(outputs->Box(0)->isChecked());
    EXPECT_TRUE(outputs->Box(017)->isChecked());
    EXPECT_TRUE(outputs->Radio(2)->isChecked());
    outputs->Radio(1)->click();
    EXPECT_FALSE(outputs->Box(0)->isEnabled());
    EXPECT_FALSE(outputs->Radio(2)->isChecked());
    EXPECT_EQ(outputs->Explanation()->text().toStdString(), "当PLC从RUN(运行)模式转换为STOP(停止)模式时，将所有的输出禁止。");
    outputs->Radio(2)->click();
    EXPECT_TRUE(outputs->Box(0)->isChecked());
    outputs->Box(0177)->setChecked(true);
    ASSERT_TRUE(sheet.OnOK());
    EXPECT_EQ(Stored().OutState.wOutputs[0], 0x8001);
    EXPECT_EQ(Stored().OutState.wOutputs[7], 0x0001);
}

TEST_F(SBSetView, TheCommandOpensTheSheetThroughTheHostReadOnlyWhileMonitoring)
{
    g_fRegisterSystemBlockSheet();
    host.nMonitoring = 1;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CSBSet*>(QApplication::activeModalWidget());
        ASSERT_TRUE(sheet);
        seen = true;
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 3); // the tree's fourth item: the input filter
        EXPECT_FALSE(sheet->Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        EXPECT_FALSE(sheet->OnOK());
        sheet->reject();
    });
    EXPECT_TRUE(g_fShowSystemBlockSheet(3));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(centre.IsModified());
    g_fSetSystemBlockSheet({});
    EXPECT_FALSE(g_fShowSystemBlockSheet(0));
}
