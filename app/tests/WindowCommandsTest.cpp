// The commands on the document windows as a whole: close all, close all but
// the active one, save all, the window list, symbol addressing, the
// customisation, the print setup and hiding the output pane, on the started
// program with a new project.

#include "GuiTestSupport.h"

#include "app/CustomizeDlg.h"
#include "app/OutputBar.h"
#include "app/WindowListDlg.h"
#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "model/SimpleDatas.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/ZhiLingBar.h"

namespace {

class WindowCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        started = g_fStartWithNewProject(work.Path());
        ASSERT_NE(started, nullptr);
        frame = started->Frame();
        // Every program of the project in a window of its own.
        for (const structFileProp& entry : *started->App().GetFileList())
            if (entry.ProgType != k_nProgNone && !entry.FileName.empty()) started->App().OpenFileByID(entry.nFileID);
        QApplication::processEvents();
        ASSERT_GE(frame->Children().size(), 2);
        started->Prompter().Clear();
    }
    void run(int id)
    {
        frame->UpdateCommandUI();
        ASSERT_NE(frame->Action(id), nullptr) << id;
        ASSERT_TRUE(frame->Action(id)->isEnabled()) << id;
        frame->Action(id)->trigger();
        QApplication::processEvents();
    }
    // Runs cmd while its modal dialog of type T is handed to check.
    template <class T> bool runDialog(int id, const std::function<void(T&)>& check)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog) {
                seen = true;
                check(*dialog);
                dialog->close();
            } else if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
        });
        run(id);
        return seen;
    }
    CTestTempDir work;
    std::unique_ptr<CStartedApp> started;
    CMainFrame* frame = nullptr;
};

TEST_F(WindowCommandsTest, CloseAllButTheActiveAndCloseAllAskForModifiedDocumentsAndKeepARefusal)
{
    QList<CChildFrame*> children = frame->Children();
    const int count = static_cast<int>(children.size());
    CChildFrame* active = frame->ActiveChild();
    ASSERT_NE(active, nullptr);
    CChildFrame* refused = children.front() == active ? children.back() : children.front();
    refused->GetActiveDocument()->SetModifiedFlag(true);
    active->GetActiveDocument()->SetModifiedFlag(true);

    // Keeping the active one: only the modified other one asks, and cancelling keeps it.
    started->Prompter().PushCancel();
    run(33015);
    EXPECT_EQ(started->Prompter().MessageTexts().size(), 1u);
    QList<CChildFrame*> left = frame->Children();
    EXPECT_EQ(left.size(), 2) << count;
    EXPECT_TRUE(left.contains(active));
    EXPECT_TRUE(left.contains(refused));

    // All: both ask; "no" closes without saving, whatever the other answer.
    started->Prompter().Clear();
    started->Prompter().Push(platform::EnumPromptAnswer::No);
    started->Prompter().Push(platform::EnumPromptAnswer::No);
    run(32989);
    EXPECT_EQ(started->Prompter().MessageTexts().size(), 2u);
    EXPECT_TRUE(frame->Children().isEmpty());
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(32989)->isEnabled());
}

TEST_F(WindowCommandsTest, SaveAllSavesEveryModifiedDocument)
{
    for (CChildFrame* child : frame->Children()) child->GetActiveDocument()->SetModifiedFlag(true);
    run(33008);
    for (CChildFrame* child : frame->Children()) EXPECT_FALSE(child->GetActiveDocument()->IsModified());
    EXPECT_TRUE(started->Prompter().MessageTexts().empty());
}

TEST_F(WindowCommandsTest, SymbolAddressingFlipsTheSettingAndItsCheckMark)
{
    CSimpleDatas& store = *CResourceCenter::m_pSimpleDatas;
    store.Set("bShowSymbol", 0);
    run(32938);
    // Stored with the type of its default (int), so that the next start keeps it.
    int on = 0;
    ASSERT_TRUE(store.Get("bShowSymbol", on));
    EXPECT_EQ(on, 1);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(32938)->isChecked());
    run(32938);
    ASSERT_TRUE(store.Get("bShowSymbol", on));
    EXPECT_EQ(on, 0);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(32938)->isChecked());
}

TEST_F(WindowCommandsTest, TheWindowListActivatesAndClosesTheChosenWindows)
{
    const QList<CChildFrame*> children = frame->Children();
    CChildFrame* other = children.front() == frame->ActiveChild() ? children.back() : children.front();
    EXPECT_TRUE(runDialog<CWindowListDlg>(32823, [&](CWindowListDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "窗口管理");
        ASSERT_EQ(dialog.List()->count(), children.size());
        // The other window, activated.
        dialog.List()->clearSelection();
        for (int i = 0; i < dialog.List()->count(); ++i)
            if (dialog.List()->item(i)->text() == other->windowTitle()) dialog.List()->item(i)->setSelected(true);
        dialog.ActivateButton()->click();
    }));
    EXPECT_EQ(frame->ActiveChild(), other);
    EXPECT_TRUE(runDialog<CWindowListDlg>(32823, [&](CWindowListDlg& dialog) {
        dialog.List()->selectAll();
        dialog.CloseWindowsButton()->click();
        EXPECT_EQ(dialog.List()->count(), 0);
    }));
    EXPECT_TRUE(frame->Children().isEmpty());
}

TEST_F(WindowCommandsTest, CustomizeShowsAndHidesToolbarsAndTheirTextLabelsSurviveARestart)
{
    QToolBar* bookmarks = frame->ToolBar(32959);
    bookmarks->hide();
    EXPECT_TRUE(runDialog<CCustomizeDlg>(32770, [&](CCustomizeDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "自定义");
        for (int i = 0; i < dialog.ToolbarList()->count(); ++i)
            if (dialog.ToolbarList()->item(i)->text() == bookmarks->windowTitle())
                dialog.ToolbarList()->item(i)->setCheckState(Qt::Checked);
        dialog.TextLabels()->setChecked(true);
    }));
    EXPECT_TRUE(bookmarks->isVisible());
    EXPECT_EQ(frame->ToolBar(59392)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The next start keeps the labels.
    started.reset();
    CStartedApp again;
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(again.Frame()->ToolBar(59392)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    again.Frame()->SetToolbarTextLabels(false);
    again.Frame()->ToolBar(32959)->hide();
}

TEST_F(WindowCommandsTest, PrintSetupOpensWithoutAWindowAndTheOutputPaneHides)
{
    frame->CloseAllDocuments(false);
    ASSERT_TRUE(frame->Children().isEmpty());
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = true;
            dialog->close();
        }
    });
    run(57606);
    EXPECT_TRUE(shown);
    frame->ShowOutputBar(true);
    EXPECT_TRUE(frame->ExecuteCommand(32974));
    EXPECT_FALSE(frame->OutputBar()->isVisible());
}

TEST_F(WindowCommandsTest, TheLocalVariablesOfAnOpenWindowComeFromItsDocument)
{
    CChildFrame* active = frame->ActiveChild();
    ASSERT_NE(active, nullptr);
    const int fileId = active->GetActiveFileID();
    EXPECT_EQ(frame->GetFileWindowLVTList(fileId), active->GetActiveDocument()->GetLVTList());
    EXPECT_EQ(frame->GetFileWindowLVTList(9999), nullptr);
    frame->CloseAllDocuments(false);
    EXPECT_EQ(frame->GetFileWindowLVTList(fileId), nullptr);
}

TEST_F(WindowCommandsTest, AProjectNamedOnTheCommandLineFillsTheInstructionTree)
{
    const std::string project = started->App().GetProjectFilePath();
    started.reset();
    CStartedApp fromCommandLine(2052, {project});
    ASSERT_TRUE(fromCommandLine.Started());
    CMainFrame* shown = fromCommandLine.Frame();
    // The splash has gone and the window system hands the frame the focus.
    shown->activateWindow();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_TRUE(fromCommandLine.App().IsProjectOpen());
    ASSERT_EQ(shown->Children().size(), 1) << testing::PrintToString(fromCommandLine.Prompter().MessageTexts());
    // The program's window is the current one, and the instruction tree shows its instructions.
    ASSERT_NE(shown->ActiveChild(), nullptr);
    EXPECT_EQ(shown->GetActiveViewType(), shown->Children()[0]->GetActiveViewType());
    auto* tree = shown->InstructionTree()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_GT(tree->topLevelItemCount(), 0);
}

TEST(ViewSettings, LineNumbersZoomPanesAndToolbarsSurviveARestart)
{
    platform::CRegistry::CurrentUser().DeleteKey(CMainFrame::k_strWorkspaceKey);
    {
        CStartedApp first;
        ASSERT_TRUE(first.Started());
        CMainFrame* frame = first.Frame();
        CResourceCenter::m_pSimpleDatas->Set("bLineNumber", 1); // as the editors' command stores it
        frame->UpdateCommandUI();
        frame->Action(32878)->trigger(); // 150 %
        frame->ToolBar(32959)->show();   // the bookmark bar
        frame->ToolBar(32917)->hide();   // the ladder bar
        frame->OutputBar()->hide();
        frame->InstructionBar()->show();
        frame->InstructionBar()->raise();
        QApplication::processEvents();
        // The user ends the program through its window.
        ASSERT_TRUE(frame->close());
    }
    CStartedApp second;
    ASSERT_TRUE(second.Started());
    CMainFrame* frame = second.Frame();
    QApplication::processEvents();
    int lines = 0;
    long zoom = 0;
    ASSERT_TRUE(CResourceCenter::m_pSimpleDatas->Get("bLineNumber", lines));
    ASSERT_TRUE(CResourceCenter::m_pSimpleDatas->Get("nZoomScale", zoom));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(zoom, 150);
    EXPECT_TRUE(frame->ToolBar(32959)->isVisible());
    EXPECT_FALSE(frame->ToolBar(32917)->isVisible());
    EXPECT_FALSE(frame->OutputBar()->isVisible());
    EXPECT_TRUE(frame->InstructionBar()->isVisible());
    // Back to the first start's layout for the tests after this one.
    CResourceCenter::m_pSimpleDatas->Set("bLineNumber", 0);
    frame->ToolBar(32959)->hide();
    frame->ToolBar(32917)->show();
    frame->OutputBar()->show();
}

} // namespace
