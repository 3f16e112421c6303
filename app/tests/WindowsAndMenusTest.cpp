// The document windows and the menu bar as a user works them on the started
// program with a new project: tabs that stay maximised whatever is closed,
// each editor's menu on the bar while its window is active, the recent
// projects of the File menu and where the Open dialog starts, the status
// bar's prompts and panes, and the output pane across projects.

#include "GuiTestSupport.h"
#include "SimFrameSupport.h"

#include "app/EditorRegistration.h"
#include "app/PLCStatePane.h"
#include "app/WorkspaceBar.h"
#include "defs/MessageCodes.h"
#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderView.h"
#include "editors/sfc/SFCView.h"
#include "editors/text/DataBlockView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "online/ControlTexts.h"
#include "platform/PathUtil.h"
#include "platform/tests/TestTempDir.h"
#include "project/ProjCenter.h"
#include "tables/vartables/LTableWidget.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTabBar>

#include <thread>

namespace {

class WindowsAndMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        started = g_fStartWithNewProject(work.Path());
        ASSERT_NE(started, nullptr);
        frame = started->Frame();
        // The real editors, and the main (ladder) program open in its own.
        g_fAttachEditors(started->App());
        frame->CloseAllDocumentsWaiting();
        frame->show();
        QApplication::processEvents();
        ASSERT_NE(open(programOfType(k_nFileLD)), nullptr);
        started->Prompter().Clear();
    }
    // The captions of the bar's menus, in order.
    QStringList captions() const
    {
        QStringList out;
        for (QAction* menu : frame->menuBar()->actions())
            if (menu->menu()) out << menu->text();
        return out;
    }
    // The bar's item (in any of its menus) that runs command id; null when none.
    QAction* barItem(int id) const
    {
        // Only the popups on the bar now count (not ones going).
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                if (QAction* found = find(top->menu(), id)) return found;
        return nullptr;
    }
    static QAction* find(QMenu* menu, int id)
    {
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator() && !item->menu() && item->data().toInt() == id) return item;
            if (item->menu())
                if (QAction* found = find(item->menu(), id)) return found;
        }
        return nullptr;
    }
    CChildFrame* open(int fileId)
    {
        started->App().OpenFileByID(fileId);
        QApplication::processEvents();
        return frame->ActiveChild();
    }
    int programOfType(int fileType)
    {
        for (const structFileProp& entry : *started->App().GetFileList())
            if (entry.FileType == fileType && entry.ProgType != k_nProgNone) return entry.nFileID;
        return 0;
    }
    // The first entry of the file type, program or not.
    int entryOfType(int fileType)
    {
        for (const structFileProp& entry : *started->App().GetFileList())
            if (entry.FileType == fileType) return entry.nFileID;
        return 0;
    }

    CTestTempDir work;
    std::unique_ptr<CStartedApp> started;
    CMainFrame* frame = nullptr;
};

TEST_F(WindowsAndMenusTest, ClosingATabLeavesTheOtherWindowsMaximisedUnderTheirTabs)
{
    const int sfc = started->App().NewFile(k_nProgMain, k_nFileSFC, false);
    ASSERT_GT(sfc, 0);
    for (const structFileProp& entry : *started->App().GetFileList())
        if (entry.ProgType != k_nProgNone && !entry.FileName.empty()) open(entry.nFileID);
    ASSERT_GE(frame->Children().size(), 3);
    // Whichever tab the user brings to the front fills the area.
    auto allMaximised = [&](const char* when) {
        EXPECT_EQ(frame->MdiArea()->viewMode(), QMdiArea::TabbedView) << when;
        ASSERT_NE(frame->ActiveChild(), nullptr) << when;
        EXPECT_TRUE(frame->ActiveChild()->isMaximized()) << when;
        CChildFrame* active = frame->ActiveChild();
        for (CChildFrame* child : frame->Children()) {
            frame->MdiArea()->setActiveSubWindow(child);
            QApplication::processEvents();
            EXPECT_TRUE(child->isMaximized()) << when << ": " << child->windowTitle().toStdString();
            EXPECT_EQ(child->geometry(), frame->MdiArea()->viewport()->rect()) << when;
            // Each tab carries its program's picture, not a stand-in.
            EXPECT_FALSE(child->windowIcon().isNull()) << when;
        }
        frame->MdiArea()->setActiveSubWindow(active);
        QApplication::processEvents();
    };
    // A closed window goes at once, as when control returns to the event loop.
    auto settle = [] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    allMaximised("opened");
    // The active window goes: the next one becomes active and all stay tabs.
    const qsizetype count = frame->Children().size();
    frame->ActiveChild()->close();
    settle();
    ASSERT_EQ(frame->Children().size(), count - 1);
    allMaximised("after closing the active tab");
    // A window behind the active one goes.
    for (CChildFrame* child : frame->Children())
        if (child != frame->ActiveChild()) {
            child->close();
            break;
        }
    settle();
    ASSERT_EQ(frame->Children().size(), count - 2);
    allMaximised("after closing a tab behind");
    ASSERT_GE(frame->Children().size(), 1);
}

TEST_F(WindowsAndMenusTest, EachEditorsMenuStandsOnTheBarWhileItsWindowIsActive)
{
    const QString ladder = QString::fromUtf8("梯形图(&L)");
    const QString chart = QString::fromUtf8("顺序功能图(&S)");
    // The ladder program is open: its menu stands before the PLC menu.
    ASSERT_EQ(frame->GetActiveViewType(), 1);
    QStringList bar = captions();
    ASSERT_TRUE(bar.contains(ladder)) << bar.join(" ").toStdString();
    EXPECT_EQ(bar.indexOf(ladder) + 1, bar.indexOf(QString::fromUtf8("PLC(&P)")));
    EXPECT_FALSE(bar.contains(chart));
    // "优化显示(&O)" is reachable and runs the ladder's layout.
    QAction* layout = barItem(33020);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->text(), QString::fromUtf8("优化显示(&O)"));
    frame->UpdateCommandUI();
    ASSERT_TRUE(layout->isEnabled());
    auto* program = dynamic_cast<CLadderDoc*>(frame->ActiveDocument());
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->EnterLine("LD X0", false, 0));
    ASSERT_TRUE(frame->ExecuteCommand(57603)); // saved
    ASSERT_FALSE(program->IsModified());
    layout->trigger();
    EXPECT_TRUE(program->IsModified());

    // An SFC window brings the SFC menu instead; "修改(&M)..." edits the selected step.
    const int sfc = started->App().NewFile(k_nProgMain, k_nFileSFC, false);
    ASSERT_GT(sfc, 0);
    open(sfc);
    ASSERT_EQ(frame->GetActiveViewType(), 2);
    bar = captions();
    EXPECT_TRUE(bar.contains(chart)) << bar.join(" ").toStdString();
    EXPECT_FALSE(bar.contains(ladder));
    EXPECT_EQ(barItem(33020), nullptr);
    auto* view = qobject_cast<CSFCView*>(frame->ActiveChild()->EditorView());
    ASSERT_NE(view, nullptr);
    QString shown;
    view->SetDialogRunner([&](QDialog& dialog) {
        shown = dialog.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
    });
    QAction* modify = barItem(32952);
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->text(), QString::fromUtf8("修改(&M)..."));
    // An initial step placed from the same menu, then selected.
    view->SetCaret({0, 0});
    frame->UpdateCommandUI();
    QAction* initialStep = barItem(32845);
    ASSERT_NE(initialStep, nullptr);
    EXPECT_EQ(initialStep->text(), QString::fromUtf8("初始步进符(&I)..."));
    ASSERT_TRUE(initialStep->isEnabled());
    initialStep->trigger();
    view->SetCaret({0, 0});
    frame->UpdateCommandUI();
    ASSERT_EQ(view->GetSelectedCount(), 1);
    ASSERT_TRUE(modify->isEnabled());
    modify->trigger();
    EXPECT_EQ(shown, "CSFCInputSet");
    // A step's inner ladder item follows the selection too.
    ASSERT_NE(barItem(32953), nullptr);

    // Back to the ladder: its menu returns; with no window, only the frame's menus.
    frame->MdiArea()->setActiveSubWindow(frame->Children().front());
    QApplication::processEvents();
    EXPECT_TRUE(captions().contains(ladder));
    EXPECT_FALSE(captions().contains(chart));
    frame->CloseAllDocumentsWaiting();
    QApplication::processEvents();
    EXPECT_EQ(captions().size(), static_cast<qsizetype>(g_fMainMenu().size()));
    EXPECT_EQ(frame->MenuResourceOnShow(), 128);
}

TEST_F(WindowsAndMenusTest, TheTextEditorsAndTheGlobalTableAddTheirCommandsToTheEditMenu)
{
    const int db = entryOfType(k_nFileDataBlock);
    ASSERT_GT(db, 0);
    open(db);
    ASSERT_EQ(frame->GetActiveViewType(), 4);
    QAction* bookmark = barItem(32918);
    ASSERT_NE(bookmark, nullptr);
    EXPECT_EQ(bookmark->text(), QString::fromUtf8("添加/删除标签(&B)"));
    frame->UpdateCommandUI();
    EXPECT_TRUE(bookmark->isEnabled());
    EXPECT_EQ(barItem(32864), nullptr);
    ASSERT_NE(frame->ProjectTree(), nullptr);
    frame->ProjectTree()->OpenGlobalTable(k_nFileGVT, 0, "");
    QApplication::processEvents();
    ASSERT_EQ(frame->GetActiveViewType(), 3);
    QAction* insertRow = barItem(32864);
    ASSERT_NE(insertRow, nullptr);
    EXPECT_EQ(insertRow->text(), QString::fromUtf8("插入行(&I)"));
    // Adding rows needs no row yet: the table's own rule enables it.
    QAction* addRows = barItem(33013);
    ASSERT_NE(addRows, nullptr);
    frame->UpdateCommandUI();
    EXPECT_TRUE(addRows->isEnabled());
    EXPECT_EQ(barItem(32918), nullptr);
}

// The data block's tab carries the modified mark from the first key the user
// types, and loses it when the block is saved; a bookmark set and taken away
// again leaves the saved block unmarked.
TEST_F(WindowsAndMenusTest, TheDataBlocksTabShowsTheModifiedMarkFromTheFirstKeyTyped)
{
    const int db = entryOfType(k_nFileDataBlock);
    ASSERT_GT(db, 0);
    CChildFrame* child = open(db);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(frame->GetActiveViewType(), 4);
    auto* tabs = frame->MdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    const auto tabOf = [&] { return tabs->tabText(tabs->currentIndex()).toStdString(); };
    const std::string saved = tabOf();
    ASSERT_FALSE(saved.empty());
    ASSERT_NE(saved.back(), '*');
    auto* view = qobject_cast<CDBView*>(child->EditorView());
    ASSERT_NE(view, nullptr);
    view->GetCtrl()->setFocus();
    QTest::keyClick(view->GetCtrl(), Qt::Key_D);
    QApplication::processEvents();
    EXPECT_EQ(tabOf(), saved + " *");
    QTest::keyClicks(view->GetCtrl(), "100 5, 6");
    QTest::keyClick(view->GetCtrl(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(tabOf(), saved + " *");
    // Save, then a bookmark set and taken away again.
    for (const auto& [command, tab] : {std::pair{57603, saved}, {32918, saved + " *"}, {32918, saved}}) {
        frame->UpdateCommandUI();
        ASSERT_TRUE(frame->ExecuteCommand(command));
        QApplication::processEvents();
        EXPECT_EQ(tabOf(), tab) << command;
    }
}

// While a program's local variables have the focus, the Edit menu carries
// their row commands instead of the editor's; the editor's come back with
// the focus.
TEST_F(WindowsAndMenusTest, TheEditMenuFollowsTheFocusBetweenAProgramAndItsLocalVariables)
{
    started->App().SetProjPropertyRunner([](CProjProperty& dialog) {
        dialog.OnInitDialog();
        dialog.m_nDefaultEditor = 1;
        return dialog.OnOK();
    });
    started->App().ChangeProjectPLCType();
    ASSERT_GT(started->App().NewFile(k_nProgSubroutine, k_nFileIL, true), 0);
    QApplication::processEvents();
    CChildFrame* child = frame->ActiveChild();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(frame->GetActiveViewType(), 0);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    auto* pane = dynamic_cast<CLTableWidget*>(child->TableView());
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(barItem(32918), nullptr);
    EXPECT_EQ(barItem(32864), nullptr);

    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->CellRect(1, 1).center());
    QApplication::processEvents();
    EXPECT_EQ(barItem(32918), nullptr) << "the IL bookmarks stand in the Edit menu of the pane";
    QAction* insert = barItem(32864);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->text(), QString::fromUtf8("插入行(&I)"));
    frame->UpdateCommandUI();
    ASSERT_TRUE(insert->isEnabled());
    insert->trigger();
    EXPECT_EQ(pane->model()->rowCount(), 2);

    QTest::mouseClick(child->EditorView(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NE(barItem(32918), nullptr);
    EXPECT_EQ(barItem(32864), nullptr);
}

TEST_F(WindowsAndMenusTest, TheFileMenuListsTheRecentProjectsAndOpensOne)
{
    const std::string pump = started->App().GetProjectFilePath();
    QMenu* file = frame->menuBar()->findChild<QMenu*>("menu64001");
    ASSERT_NE(file, nullptr);
    frame->FillRecentProjects();
    QAction* first = barItem(57616);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "&1 " + QString::fromStdString(pump));
    // At most four entries, numbered in order, together above Exit, apart from the rest.
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(first);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(items[at - 1]->isSeparator());
    qsizetype last = at;
    while (last + 1 < items.size() && items[last + 1]->data().toInt() == 57616 + (last + 1 - at)) ++last;
    EXPECT_LE(last - at + 1, 4);
    for (qsizetype i = at; i <= last; ++i)
        EXPECT_TRUE(items[i]->text().startsWith(QString("&%1 ").arg(i - at + 1))) << items[i]->text().toStdString();
    ASSERT_LT(last + 2, items.size());
    EXPECT_TRUE(items[last + 1]->isSeparator());
    EXPECT_EQ(items[last + 2], frame->Action(57665));

    // Closed, the project reopens from its entry.
    frame->ExecuteCommand(32860);
    QApplication::processEvents();
    ASSERT_FALSE(started->App().IsProjectOpen());
    frame->FillRecentProjects();
    first = barItem(57616);
    ASSERT_NE(first, nullptr);
    frame->UpdateCommandUI();
    ASSERT_TRUE(first->isEnabled());
    first->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(started->App().IsProjectOpen());
    EXPECT_EQ(started->App().GetProjectFilePath(), pump);
}

TEST_F(WindowsAndMenusTest, TheOpenDialogStartsInTheFolderOfTheLastProject)
{
    const std::string folder = platform::g_fDirectoryOf(started->App().GetProjectFilePath());
    started->Prompter().PushCancel();
    frame->ExecuteCommand(32859);
    const auto& prompts = started->Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, platform::CScriptedPrompter::EnumKind::OpenFile);
    EXPECT_EQ(prompts[0].folder, folder);
    EXPECT_EQ(g_fOpenProjectFolder(started->App()), folder);
}

TEST_F(WindowsAndMenusTest, CommandsCarryTheirPromptsAndTipsOnTheStatusBar)
{
    struct Case {
        int id;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {32845, "添加初始步进符", "初始步进符"},
        {32948, "向右添加横线", "横线"},
        {57643, "撤消最后一步操作", "撤消"},
        {57609, "显示整页", "打印预览"},
        {32874, "调整显示比例为50%", "50%"},
        {32859, "打开工程", "打开工程"},  // no prompt of its own: the menu text without "(&O)..."
    };
    for (const Case& c : cases) {
        QAction* action = frame->Action(c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(c.prompt)) << c.id;
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.tip)) << c.id;
    }
    // An editor's own item prompts the same way.
    QAction* layout = barItem(32937);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->statusTip(), QString::fromStdString(g_fCommandPrompt(32937)));
}

TEST_F(WindowsAndMenusTest, TheStatusBarShowsTheWholeRunStateAndForgetsAClosedProjectsText)
{
    auto* state = qobject_cast<CPLCStatePane*>(frame->StatusPane(2));
    ASSERT_NE(state, nullptr);
    for (const char* text : {control_text::kRunning, control_text::kStopped}) {
        const int needed = state->fontMetrics().horizontalAdvance(QString::fromUtf8(text))
                         + CPicturePane::PictureRoom(10) + 2 * state->frameWidth();
        EXPECT_GE(state->width(), needed) << text;
    }
    EXPECT_GE(state->width(), 70);

    frame->SetStatusText("MAIN: 网络 3");
    EXPECT_EQ(frame->StatusPane(0)->text(), QString::fromUtf8("MAIN: 网络 3"));
    frame->ExecuteCommand(32860);
    QApplication::processEvents();
    EXPECT_EQ(frame->StatusPane(0)->text(), QString::fromStdString(g_fLoadString(64019)));
}

TEST_F(WindowsAndMenusTest, OpeningAnotherProjectEmptiesTheOutputPane)
{
    const std::string pump = started->App().GetProjectFilePath();
    ASSERT_TRUE(frame->ExecuteCommand(32860));
    QApplication::processEvents();
    // A message while no project is open (a link closed, a failed attempt).
    auto* record = new structErrorMessage;
    record->strCode = msgcode::CommTimedOut;
    record->strMessage = "超时";
    record->nDisplayPage = ERROR_PAGE_COMM;
    CErrorCenter::AddMessage(record);
    ASSERT_EQ(frame->OutputBar()->LineCount(ERROR_PAGE_COMM), 1);
    ASSERT_NE(started->App().OpenProject(pump), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(frame->OutputBar()->LineCount(ERROR_PAGE_COMM), 0);
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMM), 0u);
}

TEST_F(WindowsAndMenusTest, ATypedLadderElementThatDoesNotCompileIsAMessageOfTheCompilePage)
{
    auto* ladder = dynamic_cast<CLadderDoc*>(frame->ActiveDocument());
    ASSERT_NE(ladder, nullptr);
    CErrorCenter::ClearMessage(ERROR_PAGE_COMM);
    CErrorCenter::ClearMessage(ERROR_PAGE_COMPILE);
    EXPECT_FALSE(ladder->EnterLine("OUT Q99", false, 0));
    QApplication::processEvents();
    EXPECT_EQ(frame->OutputBar()->LineCount(ERROR_PAGE_COMM), 0);
    ASSERT_EQ(frame->OutputBar()->LineCount(ERROR_PAGE_COMPILE), 1);
    const std::string line = frame->OutputBar()->Line(ERROR_PAGE_COMPILE, 0).toStdString();
    structFileProp entry;
    ASSERT_TRUE(started->App().GetFileProp(ladder->GetFileID(), entry));
    // "E0015: MAIN: Q99:符号未定义": the code, the program, the reason.
    EXPECT_EQ(line.rfind("E", 0), 0u) << line;
    EXPECT_NE(line.find(": " + entry.Caption + ": "), std::string::npos) << line;
    EXPECT_NE(line.find("Q99"), std::string::npos) << line;
}

TEST_F(WindowsAndMenusTest, CompilingAllLeavesTheWindowInFrontWhereItWas)
{
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    CChildFrame* mainWindow = frame->ActiveChild();
    ASSERT_NE(mainWindow, nullptr);
    auto* ladder = dynamic_cast<CLadderDoc*>(mainWindow->GetActiveDocument());
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(ladder->EnterLine("LD X0", false, 0));
    ASSERT_TRUE(ladder->EnterLine("OUT Y0", false, 0));
    const int sub = started->App().NewFile(k_nProgSubroutine, k_nFileLD, false);
    ASSERT_GT(sub, 0);
    CChildFrame* subWindow = open(sub);
    ASSERT_NE(subWindow, nullptr);
    ASSERT_NE(subWindow, mainWindow);
    // The user goes back to the main program and compiles the project.
    frame->MdiArea()->setActiveSubWindow(mainWindow);
    QApplication::processEvents();
    ASSERT_EQ(frame->ActiveChild(), mainWindow);
    const std::string release = started->App().GetProjCenter()->GetSubFolderPath(62214);
    EXPECT_EQ(g_fCompileAllFrame(*frame, release, {"PLCAPP.UCD"}), "");
    QApplication::processEvents();
    EXPECT_EQ(frame->ActiveChild(), mainWindow);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), mainWindow);
}

TEST_F(WindowsAndMenusTest, ClosingTheWindowInFrontBringsBackTheOneUsedBeforeIt)
{
    CChildFrame* first = frame->ActiveChild();
    ASSERT_NE(first, nullptr);
    const int second = started->App().NewFile(k_nProgSubroutine, k_nFileLD, false);
    const int third = started->App().NewFile(k_nProgSubroutine, k_nFileLD, false);
    ASSERT_GT(second, 0);
    ASSERT_GT(third, 0);
    CChildFrame* secondWindow = open(second);
    CChildFrame* thirdWindow = open(third);
    ASSERT_NE(secondWindow, nullptr);
    ASSERT_NE(thirdWindow, nullptr);
    // The user works in the second program, then looks at the third and closes it.
    frame->MdiArea()->setActiveSubWindow(secondWindow);
    QApplication::processEvents();
    frame->MdiArea()->setActiveSubWindow(thirdWindow);
    QApplication::processEvents();
    // Its tab's close button.
    auto* tabs = frame->MdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->currentIndex(), 2);
    emit tabs->tabCloseRequested(2);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(frame->ActiveChild(), secondWindow);
    // The tabs keep the order they were opened in.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), first->windowTitle());
    EXPECT_EQ(tabs->tabText(1), secondWindow->windowTitle());
}

TEST_F(WindowsAndMenusTest, APromptStandsAloneInTheMessagePaneAndGivesBackItsText)
{
    QLabel* message = frame->StatusPane(0);
    const QString idle = message->text();
    const QString prompt = QString::fromStdString(g_fCommandPrompt(32859));
    ASSERT_FALSE(prompt.isEmpty());
    // The pointer rests on a button, and the bar lays its panes out anew meanwhile
    // (a pane's text or width changed): only the prompt stands there.
    QStatusTipEvent tip(prompt);
    QApplication::sendEvent(frame, &tip);
    QApplication::postEvent(frame->statusBar(), new QEvent(QEvent::LayoutRequest));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), prompt);
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    // The pointer goes: the pane's own text is back.
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(frame, &gone);
    QApplication::processEvents();
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), idle);
    // A text set while a prompt stands shows once the prompt goes.
    QApplication::sendEvent(frame, &tip);
    frame->SetStatusText("MAIN: 网络 3");
    EXPECT_EQ(message->text(), prompt);
    QApplication::sendEvent(frame, &gone);
    EXPECT_EQ(message->text(), QString::fromUtf8("MAIN: 网络 3"));
}

TEST_F(WindowsAndMenusTest, TheCaretPositionHasItsOwnPaneAndLeavesTheMessagePaneAlone)
{
    auto* view = qobject_cast<CLadderView*>(frame->ActiveChild()->EditorView());
    ASSERT_NE(view, nullptr);
    const QString idle = QString::fromStdString(g_fLoadString(64019));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    QApplication::processEvents();
    frame->UpdateCommandUI();
    EXPECT_EQ(frame->StatusPane(4)->text().toStdString(), view->CaretStatusText());
    // Another window in front: its own position, and no stale one beside it.
    const int sfc = started->App().NewFile(k_nProgMain, k_nFileSFC, false);
    ASSERT_GT(sfc, 0);
    ASSERT_NE(open(sfc), nullptr);
    frame->UpdateCommandUI();
    EXPECT_EQ(frame->StatusPane(0)->text(), idle);
    EXPECT_NE(frame->StatusPane(4)->text().toStdString(), view->CaretStatusText());
}

} // namespace

TEST_F(WindowsAndMenusTest, ComingBackToALadderTabKeepsItsNetworkLabelsInView)
{
    CChildFrame* mainWindow = frame->ActiveChild();
    ASSERT_NE(mainWindow, nullptr);
    auto* view = qobject_cast<CLadderView*>(mainWindow->EditorView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetDocument()->EnterLine("LD X0", false, 0));
    ASSERT_TRUE(view->GetDocument()->EnterLine("OUT Y0", false, 0));
    view->FullRefresh();
    QApplication::processEvents();
    ASSERT_EQ(view->horizontalScrollBar()->value(), 0);
    const int sub = started->App().NewFile(k_nProgSubroutine, k_nFileLD, false);
    ASSERT_GT(sub, 0);
    CChildFrame* subWindow = open(sub);
    ASSERT_NE(subWindow, nullptr);
    // Back and forth between the tabs, as a user looks at the other program.
    for (int i = 0; i < 2; ++i) {
        frame->MdiArea()->setActiveSubWindow(subWindow);
        QApplication::processEvents();
        frame->MdiArea()->setActiveSubWindow(mainWindow);
        QApplication::processEvents();
        EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << "round " << i;
        EXPECT_EQ(view->verticalScrollBar()->value(), 0) << "round " << i;
    }
}
