// The module dialogs and pages as widgets, offscreen: the dialog over its
// logic (choices, typing, channel buttons, a refused OK with its message and
// field), and the two pages inside the system-block sheet on a delivered
// model library, confirmed into the project and opened again.

#include "ModuleFixture.h"

#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "sysblock/SBSet.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockRegistration.h"
#include "sysblock/modules/InnerADPTDAPageView.h"
#include "sysblock/modules/ModuleControlsWidget.h"
#include "sysblock/modules/ModuleDlgView.h"
#include "sysblock/modules/MoniADDASet.h"
#include "sysblock/modules/ModulesPageRegistration.h"
#include "sysblock/modules/TeshuMoKuaiPageView.h"
#include "tables/gridview/GridTableWidget.h"
#include "platform/tests/ShownPrompts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace modtest;

namespace {

void Choose(CModuleControlsWidget& controls, int combo, const QString& text)
{
    QComboBox* box = controls.Combo(combo);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void Retype(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

class SpecModulesView : public ::testing::Test {
protected:
    // The system-block sheet registered over a project of a model with four
    // special-module addresses, its hardware definition taken from `library`.
    void UseProject(CDCenter& centre, const std::string& library, IHWLexer* definition)
    {
        g_fRegisterSystemBlockSheet();
        g_fRegisterSpecialModules();
        structModCharacter f{};
        f.SpecModSupport = 1;
        f.MaxModalCount = 4;
        centre.SetModCharacter(f);
        centre.SetHardwareFile(library, definition);
        host.pDataCenter = &centre;
    }
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
    HardwarePtr hardware = Hardware();
};

} // namespace

TEST_F(SpecModulesView, TheDialogDrivesItsLogicAndRefusesOnTheField)
{
    auto reader = SpecReaderPtr(Reader(AllModules()));
    const SpecModal record = Record(*reader, "QX310-5AM");
    CMoniADDASet dlg(&record, reader.get(), hardware.get());
    CModuleDlgView view(dlg);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("QX310-5AM 配置"));
    CModuleControlsWidget& c = view.Controls();
    EXPECT_FALSE(c.Edit(1339)->isEnabled());
    EXPECT_FALSE(c.Button(1053)->isEnabled());
    Choose(c, 1338, "-10~10V");
    EXPECT_TRUE(c.Edit(1339)->isEnabled());
    EXPECT_EQ(c.Edit(1341)->text(), QStringLiteral("10000"));
    EXPECT_EQ(c.Edit(1339)->maxLength(), 6);
    Retype(c.Edit(1339), "250");
    c.Button(1054)->click();
    EXPECT_EQ(c.Label(1350)->text(), QStringLiteral("输入通道_2"));
    EXPECT_TRUE(c.Button(1053)->isEnabled());
    Choose(c, 1338, "-5~5V");
    Retype(c.Edit(1059), "4097");
    EXPECT_FALSE(view.OnOK());
    EXPECT_EQ(host.prompter.MessageTexts(), (std::vector<std::string>{"请输入一个1~4096之间的整数"}));
    EXPECT_EQ(c.Edit(1059)->selectedText(), QStringLiteral("4097"));
    Retype(c.Edit(1059), "16");
    EXPECT_TRUE(view.OnOK());
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Record()->Channels[0].BFMX0.Value, 250);
    EXPECT_EQ(dlg.Record()->Channels[1].BFMAvgCount.Value, 16);
    EXPECT_EQ(dlg.Record()->Channels[1].BFMModeIn.Value, 1);
}

TEST_F(SpecModulesView, ThePagesConfirmModulesIntoTheProject)
{
    CDCenter centre;
    // The model's definition states the built-in channels (six inputs, two
    // outputs, two resistance thermometers), so the sheet offers their page.
    HardwarePtr withBuiltIn = Hardware(7999, BuiltInAnalog(6, 2, 2, "resistance"));
    UseProject(centre, std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", withBuiltIn.get());

    auto tabOf = [](CSBSet& sheet, const char* caption) {
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            if (sheet.Tabs()->tabText(i) == QString::fromUtf8(caption))
                return i;
        return -1;
    };
    {
        CSBSet sheet(centre, 0, true);
        const int modules = tabOf(sheet, "特殊模块配置");
        const int inner = tabOf(sheet, "模拟量及温控配置");
        ASSERT_GE(modules, 0);
        ASSERT_GE(inner, 0);
        sheet.Tabs()->setCurrentIndex(modules);
        auto* view = dynamic_cast<CTeshuMoKuaiPageView*>(sheet.View(modules));
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->GridWidget().model();
        ASSERT_EQ(model->rowCount(), 4);
        EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("2"));
        // A choice in the open drop-down takes effect at once.
        const QModelIndex cell = model->index(3, 0);
        view->GridWidget().setCurrentIndex(cell);
        view->GridWidget().edit(cell);
        auto* choices = view->GridWidget().findChild<QComboBox*>();
        ASSERT_TRUE(choices);
        EXPECT_EQ(choices->currentIndex(), -1); // an empty row chooses nothing by itself
        view->GridWidget().itemDelegate()->setModelData(choices, model, cell);
        EXPECT_EQ(model->index(3, 1).data().toString(), QString());
        EXPECT_EQ(choices->findText(QStringLiteral("KE-Inner")), -1);
        const int choice = choices->findText(QStringLiteral("QX310-4AD"));
        ASSERT_GE(choice, 0);
        choices->setCurrentIndex(choice);
        emit choices->activated(choice);
        EXPECT_EQ(model->index(3, 1).data().toString(), QStringLiteral("设置—>"));
        model->setData(cell, QString(), Qt::EditRole);
        EXPECT_EQ(model->index(3, 1).data().toString(), QString());
        model->setData(model->index(2, 0), QStringLiteral("QX310-2AD"), Qt::EditRole);
        EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("设置—>"));
        // The dialog opens on the module's row; its OK goes back into the page.
        int runs = 0;
        view->m_fnRunDialog = [&runs](CModuleDlgView& dialog) {
            ++runs;
            Choose(dialog.Controls(), 1338, "-10~10V");
            Retype(dialog.Controls().Edit(1373), "123");
            return dialog.OnOK() ? QDialog::Accepted : QDialog::Rejected;
        };
        emit view->GridWidget().doubleClicked(model->index(1, 1)); // a row without a module
        EXPECT_EQ(runs, 0);
        emit view->GridWidget().doubleClicked(model->index(2, 1));
        EXPECT_EQ(runs, 1);
        // Cancel keeps what the record holds.
        view->m_fnRunDialog = [&runs](CModuleDlgView& dialog) {
            ++runs;
            Retype(dialog.Controls().Edit(1373), "999");
            return QDialog::Rejected;
        };
        emit view->GridWidget().doubleClicked(model->index(2, 1));
        EXPECT_EQ(runs, 2);

        sheet.Tabs()->setCurrentIndex(inner);
        auto* innerView = dynamic_cast<CInnerADPTDAPageView*>(sheet.View(inner));
        ASSERT_TRUE(innerView && innerView->Controls());
        EXPECT_TRUE(innerView->isEnabled());
        EXPECT_EQ(innerView->Controls()->Label(1351)->text(), QStringLiteral("PT通道_1"));
        Retype(innerView->Controls()->Edit(1052), "8000");
        EXPECT_FALSE(sheet.OnOK());
        EXPECT_EQ(g_fLastMessage(host.prompter), "请输入一个0~7999之间的整数");
        EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
        Retype(innerView->Controls()->Edit(1052), "40");
        EXPECT_TRUE(sheet.OnOK());
    }
    structSysBlockInfo stored;
    EXPECT_TRUE(g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), stored).count(SBPART_SPECMODULES));
    const SpecModal* placed = stored.SpecModals.Lookup(2);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Name, "QX310-2AD");
    EXPECT_EQ(placed->Channels[0].BFMAvgValue.Value, 123);
    const SpecModal* builtIn = stored.SpecModals.Lookup(16);
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->Name, "KE-Inner");
    EXPECT_EQ(builtIn->BFMErrorState.Value, 40);

    // Opened again, the page shows the placed module and not the built-in one.
    CSBSet again(centre, 0, true);
    const int modules = tabOf(again, "特殊模块配置");
    again.Tabs()->setCurrentIndex(modules);
    auto* view = dynamic_cast<CTeshuMoKuaiPageView*>(again.View(modules));
    ASSERT_TRUE(view);
    QAbstractItemModel* model = view->GridWidget().model();
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_EQ(model->index(r, 0).data().toString(), r == 2 ? QStringLiteral("QX310-2AD") : QString()) << r;
}

// A project stored before the resistance modules dropped Pt1000: the page
// says which channel it closed, until the sheet's OK stores the map.
TEST_F(SpecModulesView, ThePageTellsWhichChannelsAnEarlierProjectLost)
{
    CDCenter centre;
    const std::string library = std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so";
    UseProject(centre, library, hardware.get());
    SpecReaderPtr reader(g_fCreateSpecModalReader(library));
    ASSERT_TRUE(reader);
    SpecModal record = Record(*reader, "QX310-2PT");
    ASSERT_EQ(record.Channels.size(), 2u);
    record.Channels[1].BFMModeIn.Value = 1; // Pt1000 then
    CSpecModalsMap map;
    map.SetAt(1, std::make_unique<SpecModal>(record));
    centre.GetSysBlockInfoPtr()->SetRecord(k_strSpecModulesRecord, map.Serialise());

    auto noticeOf = [](CSBSet& sheet) -> QLabel* {
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            if (sheet.Tabs()->tabText(i) == QStringLiteral("特殊模块配置")) {
                sheet.Tabs()->setCurrentIndex(i);
                auto* view = dynamic_cast<CTeshuMoKuaiPageView*>(sheet.View(i));
                for (QLabel* label : view ? view->findChildren<QLabel*>() : QList<QLabel*>())
                    if (label->text().contains(QStringLiteral("已关闭")))
                        return label;
            }
        return nullptr;
    };
    {
        CSBSet sheet(centre, 0, true);
        sheet.show();
        QLabel* notice = noticeOf(sheet);
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->text().contains(QStringLiteral("地址1的QX310-2PT，输入通道2：原设为Pt1000")))
            << notice->text().toStdString();
        EXPECT_TRUE(sheet.OnOK());
    }
    CSBSet again(centre, 0, true);
    again.show();
    EXPECT_FALSE(noticeOf(again));
    structSysBlockInfo stored;
    g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), stored);
    ASSERT_TRUE(stored.SpecModals.Lookup(1));
    EXPECT_EQ(stored.SpecModals.Lookup(1)->Channels[1].BFMModeIn.Value, 6); // closed
}
