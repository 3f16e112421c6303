// Every capability of the IDE on the road a user takes, with the shipped
// model that offers it: a new project of that model through the File menu,
// the page, dialog, wizard or designer opened from the project tree, one
// setting made, the project saved, closed and opened again through the File
// menu, and the setting found again where it was made. The display model's
// screens compile into "PLCAPP.LCD"; the positioning wizard's subroutine
// compiles.

#include "app/tests/LcdBoxPlacement.h"
#include "app/tests/SimFrameSupport.h"

#include "app/EditorRegistration.h"
#include "app/WorkspaceBar.h"
#include "commcfg/can/CCPSPageView.h"
#include "commcfg/can/CanJ1939Dlg.h"
#include "commcfg/can/CanSlaveDlg.h"
#include "commcfg/canopen/CanNetWorkpageView.h"
#include "commcfg/canopen/CanOpenMasterSheetDlg.h"
#include "commcfg/canopen/CanOpenPagesRegistration.h"
#include "commcfg/modules/CCMCPageView.h"
#include "commcfg/modules/Comm485SetDlg.h"
#include "commcfg/modules/CommCanbusDlg.h"
#include "docview/CommandIds.h"
#include "editors/lcd/LCDConfigDialogs.h"
#include "editors/lcd/LCDDoc.h"
#include "editors/lcd/LCDView.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/ILData.h"
#include "project/ProjCenter.h"
#include "sysblock/ConMDIPageView.h"
#include "sysblock/SBSet.h"
#include "sysblock/TerminalPageView.h"
#include "sysblock/modules/InnerADPTDAPageView.h"
#include "sysblock/modules/ModuleControlsWidget.h"
#include "sysblock/modules/ModuleDlgView.h"
#include "sysblock/modules/TeshuMoKuaiPageView.h"
#include "tables/gridview/GridTableWidget.h"
#include "wizards/pos/POSWizardDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Tree = CWorkSpaceTreeCtrl;

void pump()
{
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
}

void Retype(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

class CapabilityRoad : public ::testing::Test {
protected:
    void SetUp() override { platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id()); }
    void TearDown() override
    {
        m_pStarted.reset();
        CErrorCenter::ClearAllMessage();
        platform::g_fSetPrompter(nullptr);
    }

    CTarvikApp& App() { return m_pStarted->App(); }
    CMainFrame& Frame() { return *m_pStarted->Frame(); }
    CWorkspaceBar& Bar() { return *Frame().ProjectTree(); }
    std::string Said() const { return g_fSaidWithCompile(m_prompter, m_pStarted ? m_pStarted->Frame() : nullptr); }

    // The IDE with the model library (and the wizard plug-ins) in its
    // configuration folder, and a new instruction-list project of the model.
    void StartWithNewProject(const std::string& library, const std::string& module)
    {
        m_pStarted = g_fStartWithNewILProject(library, module, m_work.Path(), m_prompter, {"POS.so", "PTO.so"});
        ASSERT_TRUE(m_pStarted);
        m_strProject = App().GetProjectFilePath();
    }

    // Save, close and open again, each through the File menu.
    void SaveCloseReopen()
    {
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_SAVE_PROJECT));
        ASSERT_FALSE(App().GetProjCenter()->IsModified()) << Said();
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_CLOSE_PROJECT));
        ASSERT_FALSE(App().IsProjectOpen());
        m_prompter.PushText(m_strProject);
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_OPEN_PROJECT));
        ASSERT_TRUE(App().IsProjectOpen()) << Said();
        pump();
    }

    // The project tree's item of that text under a fixed node; null when there is none.
    QTreeWidgetItem* TreeItem(Tree::EnumNode parent, const QString& text) { return g_fTreeChild(Bar(), parent, text); }
    QStringList TreeTexts(Tree::EnumNode parent)
    {
        Bar().RefreshTree();
        QStringList texts;
        if (QTreeWidgetItem* item = Bar().ItemOf(Bar().Logic().Node(parent)))
            for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
        return texts;
    }

    // Double-clicks the item; `whileOpen` runs inside the modal window the
    // item opens (a sheet or a dialog), which it leaves closed.
    void OpenModal(QTreeWidgetItem* item, const std::function<void(QWidget&)>& whileOpen)
    {
        ASSERT_TRUE(item);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            ran = true;
            whileOpen(*modal);
            if (modal->isVisible()) modal->close();
        });
        Bar().Tree()->setCurrentItem(item);
        emit Bar().Tree()->itemDoubleClicked(item, 0);
        pump();
        EXPECT_TRUE(ran) << "nothing opened for " << item->text(0).toStdString() << "\n" << Said();
    }

    // The system-block sheet opened from the tree's item of one page; `drive`
    // works on that page's view and the sheet is then confirmed.
    template <class View>
    void OnSysBlockPage(const QString& item, const std::function<void(View&)>& drive, bool confirm = true)
    {
        OpenModal(TreeItem(Tree::k_nSysBlock, item), [&](QWidget& modal) {
            auto* sheet = qobject_cast<CSBSet*>(&modal);
            ASSERT_TRUE(sheet);
            auto* view = dynamic_cast<View*>(sheet->View(sheet->Tabs()->currentIndex()));
            ASSERT_TRUE(view) << "the sheet opened another page than " << item.toStdString();
            drive(*view);
            if (confirm)
                EXPECT_TRUE(sheet->OnOK()) << Said();
            else
                sheet->reject();
        });
    }

    // "主站设置" of the CAN ports page, when the master is chosen.
    static bool OpenCanopenMaster(CCPSPageView& view)
    {
        for (QPushButton* button : view.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("主站设置") && button->isEnabled()) {
                button->click();
                return true;
            }
        return false;
    }

    CTestTempDir m_work;
    platform::CScriptedPrompter m_prompter;
    std::unique_ptr<CStartedApp> m_pStarted;
    std::string m_strProject;
};

// --- CAN ---

TEST_F(CapabilityRoad, TheJ1939SettingsOfTheQxnwMembersSecondCanPortComeBack)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KAN", "QX310KEN"));
    OnSysBlockPage<CCPSPageView>("Can口设置", [](CCPSPageView& view) {
        // Two CAN ports, each with J1939, the CANopen master and the slave.
        for (int choice : {CCPSPage::CHOICE_J1939, CCPSPage::CHOICE_MASTER, CCPSPage::CHOICE_SLAVE})
            for (int port : {0, 1}) EXPECT_TRUE(view.Radio(port, choice)->isEnabled()) << port << " " << choice;
        EXPECT_FALSE(view.Radio(2, CCPSPage::CHOICE_NONE)->isEnabled());
        view.Radio(1, CCPSPage::CHOICE_J1939)->click();
        view.fnRunDialog = [](QDialog& dialog) {
            auto& j1939 = dynamic_cast<CCanJ1939Dlg&>(dialog);
            Retype(j1939.m_pField[CCanJ1939Set::NAME_MANUFACTURER], "2047");
            EXPECT_TRUE(j1939.OnOK());
            return dialog.result();
        };
        view.Button(1, CCPSPage::BUTTON_J1939)->click();
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CCPSPageView>("Can口设置", [](CCPSPageView& view) {
        EXPECT_TRUE(view.Radio(1, CCPSPage::CHOICE_J1939)->isChecked());
        EXPECT_TRUE(view.Radio(0, CCPSPage::CHOICE_NONE)->isChecked());
        bool shown = false;
        view.fnRunDialog = [&shown](QDialog& dialog) {
            auto& j1939 = dynamic_cast<CCanJ1939Dlg&>(dialog);
            EXPECT_EQ(j1939.m_pField[CCanJ1939Set::NAME_MANUFACTURER]->text(), QStringLiteral("2047"));
            shown = true;
            return 0;
        };
        view.Button(1, CCPSPage::BUTTON_J1939)->click();
        EXPECT_TRUE(shown);
    }, false);
}

TEST_F(CapabilityRoad, TheCanopenSlaveOfQX310KATKeepsItsNode)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KAT", "QX310KET"));
    OnSysBlockPage<CCPSPageView>("Can口设置", [](CCPSPageView& view) {
        EXPECT_FALSE(view.Radio(0, CCPSPage::CHOICE_MASTER)->isEnabled());
        EXPECT_FALSE(view.Radio(0, CCPSPage::CHOICE_J1939)->isEnabled());
        view.Radio(0, CCPSPage::CHOICE_SLAVE)->click();
        view.fnRunDialog = [](QDialog& dialog) {
            auto& slave = dynamic_cast<CCanSlaveDlg&>(dialog);
            Retype(slave.m_pNode, "5");
            EXPECT_TRUE(slave.OnOK());
            return dialog.result();
        };
        view.Button(0, CCPSPage::BUTTON_SLAVE)->click();
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CCPSPageView>("Can口设置", [](CCPSPageView& view) {
        EXPECT_TRUE(view.Radio(0, CCPSPage::CHOICE_SLAVE)->isChecked());
        view.fnRunDialog = [](QDialog& dialog) {
            EXPECT_EQ(dynamic_cast<CCanSlaveDlg&>(dialog).m_pNode->text(), QStringLiteral("5"));
            return 0;
        };
        view.Button(0, CCPSPage::BUTTON_SLAVE)->click();
    }, false);
}

TEST_F(CapabilityRoad, TheCanopenMasterOfQX310KCKeepsItsBusParameters)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KC", "QX310KH"));
    int sheets = 0;
    g_fRunCanOpenMasterSheet() = [&sheets](QDialog& dialog) {
        auto& sheet = dynamic_cast<CCanOpenMasterSheetDlg&>(dialog);
        if (++sheets == 1) {
            sheet.NetworkView()->Baud()->setCurrentIndex(4); // 125k
            Retype(sheet.NetworkView()->SyncPeriod(), "20");
            sheet.accept();
        } else {
            EXPECT_EQ(sheet.NetworkView()->Baud()->currentIndex(), 4);
            EXPECT_EQ(sheet.NetworkView()->SyncPeriod()->text(), QStringLiteral("20"));
            sheet.reject();
        }
        return dialog.result();
    };
    OnSysBlockPage<CCPSPageView>("Can口设置", [&](CCPSPageView& view) {
        EXPECT_FALSE(view.Radio(0, CCPSPage::CHOICE_J1939)->isEnabled());
        view.Radio(0, CCPSPage::CHOICE_MASTER)->click();
        EXPECT_TRUE(OpenCanopenMaster(view));
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CCPSPageView>("Can口设置", [&](CCPSPageView& view) {
        EXPECT_TRUE(view.Radio(0, CCPSPage::CHOICE_MASTER)->isChecked());
        EXPECT_TRUE(OpenCanopenMaster(view));
    }, false);
    EXPECT_EQ(sheets, 2);
    g_fRunCanOpenMasterSheet() = nullptr;
}

TEST_F(CapabilityRoad, AnEdsImportedWithTheShippedConfigFolderReadOnlyGoesToTheUsersFolderAndIsListedAgain)
{
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KC", "QX310KH"));
    const std::string shipped = g_fGetConfigPath(), user = g_fGetUserConfigPath();
    const std::string offered = m_work.File("Pump drive.eds");
    std::ofstream(offered, std::ios::binary) << "[DeviceInfo]\nProductName=Pump drive\n";
    auto filesOf = [](const std::string& folder) {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> shippedFiles = filesOf(shipped);
    // Installed for all users: nobody may write the shipped folder.
    fs::permissions(shipped, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The device, in the master sheet's catalogue tree.
    auto listed = [](CCanOpenMasterSheetDlg& sheet) {
        return !sheet.NetworkView()->Tree()->findItems("Pump drive", Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    int sheets = 0;
    g_fRunCanOpenMasterSheet() = [&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CCanOpenMasterSheetDlg&>(dialog);
        if (++sheets == 1) {
            EXPECT_FALSE(listed(sheet));
            m_prompter.PushText(offered);
            QTest::mouseClick(sheet.NetworkView()->Button(QStringLiteral("导入")), Qt::LeftButton);
            EXPECT_TRUE(listed(sheet)) << Said();
        } else {
            EXPECT_TRUE(listed(sheet)) << "the next sheet does not list the imported device";
        }
        sheet.reject();
        return dialog.result();
    };
    for (int time = 0; time < 2; ++time)
        OnSysBlockPage<CCPSPageView>("Can口设置", [&](CCPSPageView& view) {
            view.Radio(0, CCPSPage::CHOICE_MASTER)->click();
            EXPECT_TRUE(OpenCanopenMaster(view));
        }, false);
    fs::permissions(shipped, fs::perms::owner_write, fs::perm_options::add);
    g_fRunCanOpenMasterSheet() = nullptr;
    EXPECT_EQ(sheets, 2);
    EXPECT_TRUE(m_prompter.MessageTexts().empty()) << Said();
    EXPECT_TRUE(fs::exists(user + "/Pump drive.eds"));
    EXPECT_EQ(filesOf(shipped), shippedFiles) << "the shipped configuration folder was written";
    fs::remove(user + "/Pump drive.eds");
}

// --- communication modules, inverters, QXNW terminals ---

TEST_F(CapabilityRoad, TheCanopenAndCanbusModulesOfQX310KCKeepTheirKindsAndSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KC", "QX310KH"));
    OnSysBlockPage<CCMCPageView>("通信模块", [](CCMCPageView& view) {
        // The RS485 module is offered too; it stands alone on the page.
        EXPECT_GE(view.TypeBox(1)->findText(QStringLiteral("485通信模块")), 0);
        const QStringList wanted = {QStringLiteral("CANopen 模块"), QStringLiteral("CANBUS模块")};
        for (int row = 1; row <= 2; ++row) {
            ASSERT_GE(view.TypeBox(row)->findText(wanted[row - 1]), 0) << wanted[row - 1].toStdString();
            view.TypeBox(row)->setCurrentText(wanted[row - 1]);
        }
        view.fnRunDialog = [](QDialog& dialog) {
            auto& canbus = dynamic_cast<CCommCanbusDlg&>(dialog);
            Retype(canbus.m_pFirstD, "6000");
            EXPECT_TRUE(canbus.OnOK());
            return dialog.result();
        };
        view.SettingsButton(2)->click();
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CCMCPageView>("通信模块", [](CCMCPageView& view) {
        EXPECT_EQ(view.TypeBox(1)->currentText(), QStringLiteral("CANopen 模块"));
        EXPECT_EQ(view.TypeBox(2)->currentText(), QStringLiteral("CANBUS模块"));
        int shown = 0;
        view.fnRunDialog = [&shown](QDialog& dialog) {
            EXPECT_EQ(dynamic_cast<CCommCanbusDlg&>(dialog).m_pFirstD->text(), QStringLiteral("6000"));
            ++shown;
            return 0;
        };
        view.SettingsButton(2)->click();
        EXPECT_EQ(shown, 1);
    }, false);
}

TEST_F(CapabilityRoad, TheRs485ModuleOfQX310KBKeepsItsProtocol)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KB", "QX310KF"));
    OnSysBlockPage<CCMCPageView>("通信模块", [](CCMCPageView& view) {
        EXPECT_EQ(view.TypeBox(1)->findText(QStringLiteral("CANopen 模块")), -1);
        view.TypeBox(1)->setCurrentText(QStringLiteral("485通信模块"));
        view.fnRunDialog = [](QDialog& dialog) {
            auto& rs485 = dynamic_cast<CComm485SetDlg&>(dialog);
            rs485.m_pRadio[1]->click();
            rs485.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        };
        view.SettingsButton(1)->click();
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CCMCPageView>("通信模块", [](CCMCPageView& view) {
        EXPECT_EQ(view.TypeBox(1)->currentText(), QStringLiteral("485通信模块"));
        int shown = 0;
        view.fnRunDialog = [&shown](QDialog& dialog) {
            EXPECT_TRUE(dynamic_cast<CComm485SetDlg&>(dialog).m_pRadio[1]->isChecked());
            ++shown;
            return 0;
        };
        view.SettingsButton(1)->click();
        EXPECT_EQ(shown, 1);
    }, false);
}

TEST_F(CapabilityRoad, TheInverterListOfQX310KBKeepsItsDrives)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KB", "QX310KF"));
    OnSysBlockPage<CconMDIPageView>("变频器配置", [](CconMDIPageView& view) {
        QAbstractItemModel* model = view.GridWidget()->model();
        ASSERT_GE(model->rowCount(), 1); // empty rows to fill in
        ASSERT_TRUE(model->setData(model->index(0, 0), QStringLiteral("3")));
        ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("VQ3200")));
        ASSERT_TRUE(model->setData(model->index(0, 2), QStringLiteral("COM1")));
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CconMDIPageView>("变频器配置", [](CconMDIPageView& view) {
        QAbstractItemModel* model = view.GridWidget()->model();
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("3"));
        EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("VQ3200"));
    }, false);
}

TEST_F(CapabilityRoad, TheQxnwTerminalPagesKeepATerminalsKind)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KAN", "QX310KEN"));
    ASSERT_TRUE(TreeItem(Tree::k_nSysBlock, "QXNW输出端子"));
    auto radio = [](CTerminalPageView& view, const char* text) -> QRadioButton* {
        for (int i = 0; i < view.RadioCount(); ++i)
            if (view.Radio(i)->text() == QString::fromUtf8(text)) return view.Radio(i);
        return nullptr;
    };
    OnSysBlockPage<CTerminalPageView>("QXNW输入端子", [&](CTerminalPageView& view) {
        ASSERT_TRUE(radio(view, "GPIO高边输入(0x02)"));
        radio(view, "GPIO高边输入(0x02)")->click();
        view.DiagnosisBox()->click();
        EXPECT_EQ(view.HexEdit()->text(), QStringLiteral("0x42"));
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CTerminalPageView>("QXNW输入端子", [&](CTerminalPageView& view) {
        EXPECT_EQ(view.HexEdit()->text(), QStringLiteral("0x42"));
        EXPECT_TRUE(radio(view, "GPIO高边输入(0x02)")->isChecked());
        EXPECT_TRUE(view.DiagnosisBox()->isChecked());
    }, false);
}

// --- special modules ---

struct structModuleRoad {
    const char* name;
    const char* library;
    const char* module;
    const char* special; // the module placed
    int field;           // a D field of its dialog and the register typed there
    const char* value;
};

class SpecialModuleRoad : public CapabilityRoad, public ::testing::WithParamInterface<structModuleRoad> {};

TEST_P(SpecialModuleRoad, TheModulesDialogKeepsItsRegister)
{
    const structModuleRoad& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject(c.library, c.module));
    OnSysBlockPage<CTeshuMoKuaiPageView>("特殊模块配置", [&](CTeshuMoKuaiPageView& view) {
        QAbstractItemModel* model = view.GridWidget().model();
        ASSERT_TRUE(model->setData(model->index(0, 0), QString::fromUtf8(c.special), Qt::EditRole));
        ASSERT_EQ(model->index(0, 0).data().toString(), QString::fromUtf8(c.special));
        int runs = 0;
        view.m_fnRunDialog = [&](CModuleDlgView& dialog) {
            ++runs;
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.special) + QStringLiteral(" 配置"));
            QLineEdit* edit = dialog.Controls().Edit(c.field);
            EXPECT_TRUE(edit && edit->isEnabled());
            if (!edit) return int(QDialog::Rejected);
            Retype(edit, QString::fromUtf8(c.value));
            return dialog.OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        emit view.GridWidget().doubleClicked(model->index(0, 1));
        EXPECT_EQ(runs, 1);
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OnSysBlockPage<CTeshuMoKuaiPageView>("特殊模块配置", [&](CTeshuMoKuaiPageView& view) {
        QAbstractItemModel* model = view.GridWidget().model();
        EXPECT_EQ(model->index(0, 0).data().toString(), QString::fromUtf8(c.special));
        int runs = 0;
        view.m_fnRunDialog = [&](CModuleDlgView& dialog) {
            ++runs;
            EXPECT_EQ(dialog.Controls().Edit(c.field)->text(), QString::fromUtf8(c.value));
            return int(QDialog::Rejected);
        };
        emit view.GridWidget().doubleClicked(model->index(0, 1));
        EXPECT_EQ(runs, 1);
    }, false);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedModels, SpecialModuleRoad,
    ::testing::Values(
        // The temperature-control module: a loop's measured value into D100.
        structModuleRoad{"TemperatureControl", "QX310KAT", "QX310KET", "QX310-4LC", 1433, "100"},
        // The weighing module: a channel's weight into D200 (the channel is switched on first by its mode).
        structModuleRoad{"Weighing", "QX310KAT", "QX310KET", "QX310-2WT", 1056, "200"},
        // The high-speed counter module: its current count into D300 and D301.
        structModuleRoad{"HighSpeedCounter", "QX310KC", "QX310KH", "QX310-2HC", 1374, "300"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the built-in analog channels ---

// A new QX310KAT project: the page of its main module's analog channels
// offers thermocouple types for the temperature inputs, the sheet closes
// with a click on OK, and the chosen type comes back with the project.
TEST_F(CapabilityRoad, TheBuiltInTemperatureInputsOfQX310KATTakeAThermocouple)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KAT", "QX310KET"));
    auto temperatureMode = [](QWidget& modal) -> QComboBox* {
        auto* sheet = qobject_cast<CSBSet*>(&modal);
        auto* view = sheet ? dynamic_cast<CInnerADPTDAPageView*>(sheet->View(sheet->Tabs()->currentIndex())) : nullptr;
        return view ? view->Controls()->Combo(1344) : nullptr;
    };
    OpenModal(TreeItem(Tree::k_nSysBlock, "模拟量及温控配置"), [&](QWidget& modal) {
        QComboBox* mode = temperatureMode(modal);
        ASSERT_TRUE(mode && mode->isEnabled());
        EXPECT_EQ(mode->currentText(), QStringLiteral("关闭"));
        EXPECT_EQ(mode->count(), 15);
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Home);
        EXPECT_EQ(mode->currentText(), QStringLiteral("K型，摄氏度"));
        auto* sheet = qobject_cast<CSBSet*>(&modal);
        QTest::mouseClick(sheet->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(sheet->result(), int(QDialog::Accepted)) << Said();
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    OpenModal(TreeItem(Tree::k_nSysBlock, "模拟量及温控配置"), [&](QWidget& modal) {
        QComboBox* mode = temperatureMode(modal);
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->currentText(), QStringLiteral("K型，摄氏度"));
        qobject_cast<CSBSet*>(&modal)->reject();
    });
}

// --- the positioning wizard ---

TEST_F(CapabilityRoad, ThePositioningWizardOfQX310KCGeneratesASubroutineThatCompiles)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QX310KC", "QX310KH"));
    EXPECT_EQ(TreeTexts(Tree::k_nWizards).size(), 2) << TreeTexts(Tree::k_nWizards).join(',').toStdString();
    QTreeWidgetItem* wizard = TreeItem(Tree::k_nWizards, "POS");
    ASSERT_TRUE(wizard) << TreeTexts(Tree::k_nWizards).join(',').toStdString();
    m_prompter.Push(platform::EnumPromptAnswer::Yes); // save the project before the wizard runs
    // One user step per tick: the settings as proposed, one straight line
    // entered step by step, the proposed name, the summary. The wizard's
    // dialog lives in its plug-in: it is driven through its widgets (the
    // frame's buttons Previous, Next, End, Cancel; the pages in a stack).
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        if (dialog->objectName() != QStringLiteral("POSWizard")) {
            // Any other window (a refusal's message) means the run went another way than scripted.
            ADD_FAILURE() << "unexpected " << dialog->metaObject()->className() << " "
                          << dialog->windowTitle().toStdString();
            dialog->close();
            return;
        }
        // The wizard belongs to the main frame, whatever window was active.
        if (step == 0) {
            EXPECT_EQ(dialog->parentWidget(), static_cast<QWidget*>(&Frame()));
        }
        auto* pages = dialog->findChild<QStackedWidget*>();
        const QList<QPushButton*> frame = dialog->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        if (!pages || frame.size() != 4) return;
        QPushButton* next = frame[1];
        QPushButton* end = frame[2];
        QWidget* page = pages->currentWidget();
        switch (pages->currentIndex()) {
        case CPOSWizardDlg::k_nStep: {
            page->findChild<QComboBox*>()->setCurrentIndex(0); // a straight line
            const QList<QLineEdit*> fields = page->findChildren<QLineEdit*>();
            const char* values[7] = {"1000", "5000", "100", "1000", "0", "0", "0"};
            for (int i = 0; i < 7 && i < fields.size(); ++i) fields[i]->setText(values[i]);
            QMetaObject::invokeMethod(end, "click", Qt::QueuedConnection);
            break;
        }
        case CPOSWizardDlg::k_nName:
            EXPECT_EQ(page->findChild<QLineEdit*>()->text(), QStringLiteral("POS_EXE"));
            QMetaObject::invokeMethod(next, "click", Qt::QueuedConnection);
            break;
        default: QMetaObject::invokeMethod(next, "click", Qt::QueuedConnection); break;
        }
        ++step;
    });
    driver.start(20);
    Bar().Tree()->setCurrentItem(wizard);
    emit Bar().Tree()->itemDoubleClicked(wizard, 0);
    driver.stop();
    pump();
    EXPECT_GE(step, 4);
    ASSERT_TRUE(TreeItem(Tree::k_nPrograms, "POS_EXE")) << Said();
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    const structFileProp* generated = nullptr;
    for (const structFileProp& e : *App().GetFileList())
        if (e.Caption == "POS_EXE") generated = &e;
    ASSERT_TRUE(generated);
    CILData text;
    ASSERT_TRUE(text.OpenFile(generated->FileName));
    EXPECT_NE(text.GetText().find("LIN                 D2002 Y0 Y1 Y2 Y3"), std::string::npos) << text.GetText();
    // The main program calls it; the whole project compiles.
    for (const structFileProp& e : *App().GetFileList())
        if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) {
            CILData main;
            main.SetText("LD SM0\nCALL POS_EXE\n");
            ASSERT_TRUE(main.SaveFile(e.FileName));
        }
    CErrorCenter::ClearAllMessage();
    EXPECT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.POU"}), "") << Said();
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        EXPECT_NE(m.strCode.rfind("E", 0), 0u) << m.strCode << " " << m.strMessage;
}

// --- the display model ---

TEST_F(CapabilityRoad, TheDisplayModelsScreensOpenInTheDesignerAndCompileIntoTheLcdFile)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("QXNR", "QXNR-4410KG"));
    QTreeWidgetItem* screen = TreeItem(Tree::k_nScreens, QStringLiteral("(ID=1)画面_1"));
    ASSERT_TRUE(screen) << TreeTexts(Tree::k_nScreens).join(',').toStdString();
    ASSERT_TRUE(Bar().ItemOf(Bar().Logic().Node(Tree::k_nSysSettings)));
    EXPECT_EQ(Bar().ItemOf(Bar().Logic().Node(Tree::k_nSysSettings))->text(0), QStringLiteral("系统设定"));

    // The screen opens in the designer; a text box is placed on it.
    Bar().Tree()->setCurrentItem(screen);
    emit Bar().Tree()->itemDoubleClicked(screen, 0);
    pump();
    auto* doc = dynamic_cast<CLCDDoc*>(Frame().ActiveDocument());
    ASSERT_TRUE(doc) << Said();
    CLCDView* view = g_fLcdViewOf(doc);
    ASSERT_TRUE(view);
    g_fPlaceTextBox(*view, "PUMP");
    ASSERT_EQ(doc->Screen().m_arrCtrl.size(), 1u);

    // "系统设定": the start screen stays 9 seconds.
    OpenModal(Bar().ItemOf(Bar().Logic().Node(Tree::k_nSysSettings)), [](QWidget& modal) {
        auto* sheet = dynamic_cast<CLCDConfigSheet*>(&modal);
        ASSERT_TRUE(sheet);
        auto* stay = qobject_cast<QLineEdit*>(sheet->Field(0, 1037));
        ASSERT_TRUE(stay);
        stay->setText("9");
        sheet->accept();
    });
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());

    EXPECT_EQ(App().GetDCenter()->GetLcdCfg()->m_byStayTime, 9);
    screen = TreeItem(Tree::k_nScreens, QStringLiteral("(ID=1)画面_1"));
    ASSERT_TRUE(screen);
    Bar().Tree()->setCurrentItem(screen);
    emit Bar().Tree()->itemDoubleClicked(screen, 0);
    pump();
    doc = dynamic_cast<CLCDDoc*>(Frame().ActiveDocument());
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Screen().m_arrCtrl.size(), 1u);
    EXPECT_EQ(doc->Screen().m_arrCtrl[0]->m_strText, "PUMP");
    EXPECT_EQ(doc->Screen().m_arrCtrl[0]->m_rect, (structLCDRect{16, 16, 48, 32}));

    // Compile all writes the screens into the display's file.
    for (const structFileProp& e : *App().GetFileList())
        if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) {
            CILData main;
            main.SetText("LD X0\nOUT Y0\n");
            ASSERT_TRUE(main.SaveFile(e.FileName));
        }
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    CErrorCenter::ClearAllMessage();
    EXPECT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.LCD"}), "") << Said();
    std::error_code error;
    EXPECT_GT(std::filesystem::file_size(platform::g_fJoinPath(release, "PLCAPP.LCD"), error), 24u);
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        EXPECT_NE(m.strCode.rfind("E", 0), 0u) << m.strCode << " " << m.strMessage;
}

} // namespace
