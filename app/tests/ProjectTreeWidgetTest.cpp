/*
 * Drives the project tree and the instruction tree of a started application that holds a new
 * project. Each test acts through menu actions, key clicks, emitted signals or the tree's logic
 * object, then reads the outcome from tree items, the project's model or the instruction tree's
 * kind. The tree widget and its logic object each hold a selection, so some steps set both. Tree
 * items are looked up again after steps that may rebuild the tree, since older pointers may no
 * longer be valid.
 */
#include "GuiTestSupport.h"

#include "app/ProjProperty.h"
#include "app/WorkspaceBar.h"
#include "app/ZhiLingBar.h"
#include "defs/LexerCreater.h"
#include "project/ProjCenter.h"
#include "model/ErrorCenter.h"
#include "platform/Prompter.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace {

class ProjectTreeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the start fails, the assertion below ends SetUp and the test body is skipped, but
        // TearDown still runs; resetting the empty pointer there does no harm.
        m_started = g_fStartWithNewProject(m_dir.Path());
        ASSERT_NE(m_started, nullptr);
        platform::g_fSetPrompter(&m_prompter);
    }
    void TearDown() override
    {
        // The global prompter points at a member of this fixture, so it is detached before that
        // member dies. The messages are kept statically and would otherwise carry over into the
        // next test.
        platform::g_fSetPrompter(nullptr);
        CErrorCenter::ClearAllMessage();
        m_started.reset();
    }
    CWorkspaceBar* Bar() { return m_started->Frame()->ProjectTree(); }
    QTreeWidgetItem* Item(CWorkSpaceTreeCtrl::EnumNode node) { return Bar()->ItemOf(Bar()->Logic().Node(node)); }

    // Members are destroyed in reverse order, so the application goes before its project folder
    // and the prompter.
    platform::CScriptedPrompter m_prompter;
    CTestTempDir m_dir;
    std::unique_ptr<CStartedApp> m_started;
};

} // namespace

TEST_F(ProjectTreeWidgetTest, TheTreeShowsTheProjectAndItsMenusFollowTheItem)
{
    ASSERT_NE(Bar(), nullptr);
    QTreeWidget* tree = Bar()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // Only the start is compared, because the rest of the caption carries the PLC model.
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("Pump.tvp ( "));
    QTreeWidgetItem* programs = Item(CWorkSpaceTreeCtrl::k_nPrograms);
    ASSERT_NE(programs, nullptr);
    ASSERT_GE(programs->childCount(), 1);
    EXPECT_EQ(programs->child(0)->text(0), "MAIN");

    // With nothing selected in either the widget or the logic, a menu is still built, but its
    // actions are all disabled.
    tree->setCurrentItem(nullptr);
    Bar()->Logic().Select(nullptr);
    std::unique_ptr<QMenu> menu(Bar()->BuildContextMenu(nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "menu348");
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    tree->setCurrentItem(Item(CWorkSpaceTreeCtrl::k_nMonitor));
    menu.reset(Bar()->BuildContextMenu(nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "menu375");
    // Adding a monitor table through the menu shows it in the tree.
    const int before = Item(CWorkSpaceTreeCtrl::k_nMonitor)->childCount();
    menu->actions().front()->trigger();
    EXPECT_EQ(Item(CWorkSpaceTreeCtrl::k_nMonitor)->childCount(), before + 1);
}

TEST_F(ProjectTreeWidgetTest, RenameInPlaceCommitsWithEnterAndEscapeKeepsTheName)
{
    // Added through the logic object, so the tree is refreshed by hand before its items are read.
    Bar()->Logic().OnAddMonitorTable();
    Bar()->RefreshTree();
    QTreeWidgetItem* monitors = Item(CWorkSpaceTreeCtrl::k_nMonitor);
    ASSERT_GE(monitors->childCount(), 1);
    QTreeWidget* tree = Bar()->Tree();
    // A copy of the text, because the item itself may be replaced during the rename.
    const QString old = monitors->child(monitors->childCount() - 1)->text(0);
    tree->setCurrentItem(monitors->child(monitors->childCount() - 1));

    Bar()->StartRename();
    auto* edit = tree->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText("Lamps");
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    monitors = Item(CWorkSpaceTreeCtrl::k_nMonitor);
    EXPECT_EQ(monitors->child(monitors->childCount() - 1)->text(0), old);

    tree->setCurrentItem(monitors->child(monitors->childCount() - 1));
    Bar()->StartRename();
    // The editor closed by Escape may still be a child of the tree awaiting deletion, so the last
    // one found is taken.
    edit = tree->findChildren<QLineEdit*>().back();
    ASSERT_NE(edit, nullptr);
    edit->setText("Lamps");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    monitors = Item(CWorkSpaceTreeCtrl::k_nMonitor);
    bool renamed = false;
    // Every table is searched, so the renamed one may stand at any position.
    for (int i = 0; i < monitors->childCount(); ++i) renamed = renamed || monitors->child(i)->text(0) == "Lamps";
    EXPECT_TRUE(renamed);
}

TEST_F(ProjectTreeWidgetTest, OpeningAProgramFromTheTreeFillsTheInstructionTree)
{
    QTreeWidgetItem* main = Item(CWorkSpaceTreeCtrl::k_nPrograms)->child(0);
    Bar()->Tree()->setCurrentItem(main);
    // Emitting the signal directly needs no visible item or mouse position.
    emit Bar()->Tree()->itemDoubleClicked(main, 0);
    QApplication::processEvents();
    ASSERT_NE(m_started->Frame()->ActiveChild(), nullptr);
    CZhiLingBar* instructions = m_started->Frame()->InstructionTree();
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ(instructions->GetKind(), 1);
    EXPECT_GT(instructions->Tree()->topLevelItemCount(), 0);
    // Closing the project empties both trees.
    m_started->App().CloseProject(false, true);
    EXPECT_EQ(Bar()->Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(instructions->Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(instructions->GetKind(), 0);
}

TEST_F(ProjectTreeWidgetTest, TheRootsPropertiesAndCommand33104ChangeTheModelAndRebuildBothTrees)
{
    const std::string config = g_fGuiTestHome().Path() + "/Config";
    // Makes a second PLC model available to switch to; overwriting lets a copy left by an earlier
    // run stand.
    std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KB.so", config + "/QX310KB.so",
                               std::filesystem::copy_options::overwrite_existing);
    CTarvikApp& app = m_started->App();
    const std::string before = app.GetProjCenter()->GetPLCModel();
    std::string target;
    int runs = 0;
    // Stands in for showing the dialog. It captures target by reference: while that is empty the
    // dialog counts as cancelled, and once it is set the same runner selects that model and
    // confirms.
    app.SetProjPropertyRunner([&](CProjProperty& dialog) {
        ++runs;
        dialog.OnInitDialog();
        if (target.empty()) return false;
        return dialog.SelectModel(target) && dialog.OnOK();
    });
    // A ladder editor is open, so the instruction tree shows the ladder set.
    QTreeWidgetItem* main = Item(CWorkSpaceTreeCtrl::k_nPrograms)->child(0);
    emit Bar()->Tree()->itemDoubleClicked(main, 0);
    QApplication::processEvents();
    CZhiLingBar* instructions = m_started->Frame()->InstructionTree();
    ASSERT_EQ(instructions->GetKind(), 1);

    // The menu command runs the dialog; cancelled, nothing changes.
    CMainFrame* frame = m_started->Frame();
    // Refreshes the enabled states first, since the next line relies on them.
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->Action(33104)->isEnabled());
    frame->Action(33104)->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(app.GetProjCenter()->GetPLCModel(), before);

    // The root's properties change the model after the question.
    PLCLibList libraries;
    ILexerCreater().SupportedQuery(config, libraries);
    // The last model that differs wins: with the current model A and a list of A, B, C, target
    // ends as C.
    for (const structPLCLib& lib : libraries)
        if (lib.strModuleName != before) target = lib.strModuleName;
    ASSERT_FALSE(target.empty());
    // Queued before the command, because the question comes up while OnCommand runs.
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    Bar()->Tree()->setCurrentItem(Bar()->Tree()->topLevelItem(0));
    Bar()->Logic().Select(Bar()->Logic().Node(CWorkSpaceTreeCtrl::k_nRoot));
    Bar()->Logic().OnCommand(treecmd::ID_PROPERTIES);
    QApplication::processEvents();
    // One run from the menu command and one from the root's properties.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(app.GetProjCenter()->GetPLCModel(), target);
    // Still a single root, so the rebuild replaced the old tree and did not add to it.
    ASSERT_EQ(Bar()->Tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(Bar()->Tree()->topLevelItem(0)->text(0).contains(QString::fromStdString(target)))
        << Bar()->Tree()->topLevelItem(0)->text(0).toStdString();
    EXPECT_NE(Item(CWorkSpaceTreeCtrl::k_nPrograms), nullptr);
    // The program's instruction set is still the one shown after the model change.
    EXPECT_EQ(instructions->GetKind(), 1);
    EXPECT_GT(instructions->Tree()->topLevelItemCount(), 0);
}
