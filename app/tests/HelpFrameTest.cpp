// The help as a user reaches it in the running program, over the help the
// build wrote: F1 on a ladder box, on a block comment, on an IL line, on an
// instruction of the instruction tree, on a message of the output pane, in
// the ladder's instruction dialog and on the find sheet, and Help > Help
// topics, each open the help window on their page; in the English UI F1
// does nothing and the Help menu says where help is to be had.

#include "GuiTestSupport.h"

#include "app/FindSheet.h"
#include "app/OutputBar.h"
#include "app/WorkspaceBar.h"
#include "app/ZhiLingBar.h"
#include "docview/ChildFrame.h"
#include "editors/ladder/LadderBlockCommDlg.h"
#include "editors/ladder/LadderComplexWizardDlg.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderView.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "help/viewer/HelpViewer.h"
#include "model/ErrorCenter.h"
#include "model/LDData.h"
#include "sysblock/SBSet.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace {

// The help the build wrote, standing beside the started program.
void g_fLinkHelpBesideTheProgram()
{
    const std::string bin = g_fGuiTestHome().Path() + "/bin";
    std::filesystem::create_directories(bin);
    std::error_code ec;
    std::filesystem::remove(bin + "/Help", ec);
    std::filesystem::create_directory_symlink(TARVIK_HELP_DIR, bin + "/Help");
}

// Puts a conversion message with a code on the output pane, as a compile
// does, and selects its line with the mouse; the pane's list.
QListWidget* g_fSelectOutputLine(CMainFrame* frame, const char* code)
{
    auto* record = new structErrorMessage;
    record->strCode = code;
    record->nDisplayPage = ERROR_PAGE_CONVERT;
    CErrorCenter::AddMessage(record, "X2");
    QApplication::processEvents();
    QListWidget* list = frame->OutputBar()->ListOf(ERROR_PAGE_CONVERT);
    if (!list || list->count() == 0) return nullptr;
    frame->OutputBar()->show();
    frame->OutputBar()->Pages()->setCurrentWidget(list);
    QApplication::processEvents();
    QListWidgetItem* line = list->item(list->count() - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(line).center());
    return list;
}

class HelpFrameTest : public ::testing::Test {
protected:
    void start(int defaultEditor = 0, int uiLanguage = 2052)
    {
        g_fLinkHelpBesideTheProgram();
        started = g_fStartWithNewProject(work.Path(), true, defaultEditor, uiLanguage);
        ASSERT_NE(started, nullptr);
        frame = started->Frame();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_NE(frame->ActiveChild(), nullptr);
    }
    void TearDown() override
    {
        if (CHelpViewer* viewer = frame ? frame->HelpViewer() : nullptr) viewer->close();
        started.reset();
    }
    CLadderView* ladder() { return qobject_cast<CLadderView*>(frame->ActiveChild()->EditorView()); }
    // Types an instruction at the ladder's caret as the user does: a letter opens the input line.
    void typeInLadder(const QString& line)
    {
        CLadderView* view = ladder();
        view->setFocus();
        QTest::keyClick(view, line.at(0).toLatin1());
        ASSERT_TRUE(view->IsInputDialogOpen());
        QTest::keyClicks(view->InputDialog()->Edit(), line.mid(1));
        QTest::keyClick(view->InputDialog()->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The cell of the first element of a kind whose text starts so.
    bool findElement(int type, const std::string& start, int& row, int& col)
    {
        CLDData* data = ladder()->GetDocument()->GetData();
        for (row = 0; row < 8; ++row)
            for (col = static_cast<int>(CLDData::nMinCol); col <= static_cast<int>(CLDData::nMaxCol); ++col)
                if (LDElemPtr e = data->GetElemAt(row, col))
                    if (e->GetType() == type && e->GetText().rfind(start, 0) == 0) return true;
        return false;
    }
    QPoint cellCenter(int row, int col)
    {
        CLadderView* view = ladder();
        const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
        const structLDPoint p =
            view->DocToDevicePoint({view->GetDocument()->GetLeftMargin() + col * W + W / 2, row * H + H / 2});
        return {p.x, p.y};
    }
    // F1 on a ladder cell, the cell chosen with the mouse.
    void pressF1OnCell(int row, int col)
    {
        CLadderView* view = ladder();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(row, col));
        ASSERT_EQ(view->GetCaretRow(), row);
        QTest::keyClick(view, Qt::Key_F1);
        QApplication::processEvents();
    }
    std::string shownPage()
    {
        CHelpViewer* viewer = frame->HelpViewer();
        return viewer && viewer->isVisible() ? viewer->CurrentPage() : std::string();
    }

    CTestTempDir work;
    std::unique_ptr<CStartedApp> started;
    CMainFrame* frame = nullptr;
};

TEST_F(HelpFrameTest, F1OnALadderElementOpensItsInstructionAndElsewhereTheEditorsTopic)
{
    start();
    typeInLadder("LD X0");
    typeInLadder("TON T0 50");
    int row = 0, col = 0;
    ASSERT_TRUE(findElement(LD_BOX, "TON", row, col));
    pressF1OnCell(row, col);
    ASSERT_NE(frame->HelpViewer(), nullptr);
    EXPECT_EQ(shownPage(), "TON.html");
    EXPECT_EQ(frame->HelpViewer()->Tabs()->currentIndex(), CHelpViewer::k_nIndexTab);
    EXPECT_EQ(frame->HelpViewer()->IndexEdit()->text(), "TON");

    ASSERT_TRUE(findElement(LD_CONTACT_NO, "X0", row, col));
    pressF1OnCell(row, col);
    EXPECT_EQ(shownPage(), "LD.html");

    // An empty cell: the ladder editor's own topic.
    pressF1OnCell(4, 3);
    EXPECT_EQ(shownPage(), "editor-ladder.html");
    EXPECT_EQ(frame->HelpViewer()->Tabs()->currentIndex(), CHelpViewer::k_nContentsTab);
}

TEST_F(HelpFrameTest, F1OnABlockCommentOpensItsTopic)
{
    start();
    CLadderView* view = ladder();
    view->setFocus();
    g_fWhenModal<CLadderBlockCommDlg>([](CLadderBlockCommDlg* dialog) {
        QTest::keyClicks(dialog->Edit(), "Pump start");
        QTest::keyClick(dialog->Edit(), Qt::Key_Return);
    });
    QTest::keyClick(view, Qt::Key_Slash);
    QApplication::processEvents();
    int row = 0, col = 0;
    ASSERT_TRUE(findElement(LD_BLOCK_COMMENT, "", row, col));
    pressF1OnCell(row, 1);
    EXPECT_EQ(shownPage(), "ladder-comment.html");
    EXPECT_EQ(frame->HelpViewer()->Tabs()->currentIndex(), CHelpViewer::k_nContentsTab);
}

TEST_F(HelpFrameTest, F1InTheILEditorOpensThePageOfTheCaretLinesInstruction)
{
    start(1);
    auto* view = qobject_cast<CInstructionListView*>(frame->ActiveChild()->EditorView());
    ASSERT_NE(view, nullptr);
    CPLCTextCtrl* ctrl = view->GetCtrl();
    ctrl->setFocus();
    QTest::keyClicks(ctrl, "LD X0");
    QTest::keyClick(ctrl, Qt::Key_Return);
    QTest::keyClicks(ctrl, "MOV 100 D0");
    QApplication::processEvents();
    QTest::keyClick(ctrl, Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_NE(frame->HelpViewer(), nullptr);
    EXPECT_EQ(shownPage(), "MOV.html");
    // An empty line: the IL editor's topic.
    QTest::keyClick(ctrl, Qt::Key_Return);
    QTest::keyClick(ctrl, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(shownPage(), "editor-il.html");
}

TEST_F(HelpFrameTest, F1OnAnInstructionOfTheInstructionTreeOpensItsPage)
{
    start();
    QTreeWidget* tree = frame->InstructionTree()->Tree();
    QTreeWidgetItem* mov = nullptr;
    for (int g = 0; g < tree->topLevelItemCount() && !mov; ++g)
        for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
            if (tree->topLevelItem(g)->child(i)->text(0).startsWith("MOV")) mov = tree->topLevelItem(g)->child(i);
    ASSERT_NE(mov, nullptr);
    tree->expandItem(mov->parent());
    tree->scrollToItem(mov);
    QApplication::processEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(mov).center());
    ASSERT_EQ(tree->currentItem(), mov);
    QTest::keyClick(tree, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(shownPage(), "MOV.html");
    // A group: the page of its caption.
    QTreeWidgetItem* group = mov->parent();
    tree->scrollToItem(group);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
    QTest::keyClick(tree, Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_NE(frame->HelpViewer(), nullptr);
    EXPECT_EQ(frame->HelpViewer()->Catalogue().FindPage(shownPage())->strTitle, group->text(0).toStdString());
}

TEST_F(HelpFrameTest, F1OnAMessageOfTheOutputPaneOpensThePageOfItsCode)
{
    start();
    QListWidget* list = g_fSelectOutputLine(frame, "E1003");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->currentItem()->text().startsWith("E1003")) << list->currentItem()->text().toStdString();
    QTest::keyClick(list, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(shownPage(), "E1003.html");
}

TEST_F(HelpFrameTest, F1OnTheFindSheetOpensTheTopicOfTheWindowItSearches)
{
    start();
    frame->ShowFindReplaceDlg(0);
    QApplication::processEvents();
    ASSERT_NE(frame->FindSheet(), nullptr);
    ASSERT_TRUE(frame->FindSheet()->isVisible());
    QTest::keyClick(frame->FindSheet(), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(shownPage(), "editor-ladder.html");
}

TEST_F(HelpFrameTest, F1OnTheSystemBlockSheetOpensTheSystemBlockTopic)
{
    start();
    // The sheet opened on a page from the project tree, as the user opens it.
    CWorkspaceBar& bar = *frame->ProjectTree();
    bar.RefreshTree();
    QTreeWidgetItem* node = bar.ItemOf(bar.Logic().Node(CWorkSpaceTreeCtrl::k_nSysBlock));
    ASSERT_TRUE(node && node->childCount() > 1);
    QTreeWidgetItem* item = node->child(1);
    std::string shown;
    bool open = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CSBSet*>(QApplication::activeModalWidget());
        if (!sheet) return;
        open = true;
        QWidget* at = sheet->focusWidget() ? sheet->focusWidget() : sheet;
        QTest::keyClick(at, Qt::Key_F1);
        QApplication::processEvents();
        shown = shownPage();
        sheet->reject();
    });
    bar.Tree()->setCurrentItem(item);
    emit bar.Tree()->itemDoubleClicked(item, 0);
    QApplication::processEvents();
    ASSERT_TRUE(open) << "no sheet opened for " << item->text(0).toStdString();
    EXPECT_EQ(shown, "sysblock.html");
    EXPECT_NE(frame->HelpViewer()->Browser()->toPlainText().indexOf(QStringLiteral("按 F1 打开本页")), -1);
}

TEST_F(HelpFrameTest, HelpTopicsOfTheHelpMenuOpenTheContents)
{
    start();
    QMenu* help = frame->menuBar()->findChild<QMenu*>("menu64008");
    ASSERT_NE(help, nullptr);
    // Alt+H opens the Help menu, H chooses its help topics.
    QTest::keyClick(frame, Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));
    QTest::keyClick(help, Qt::Key_H);
    QApplication::processEvents();
    ASSERT_NE(frame->HelpViewer(), nullptr);
    EXPECT_EQ(shownPage(), "index.html");
    EXPECT_EQ(frame->HelpViewer()->Tabs()->currentIndex(), CHelpViewer::k_nContentsTab);
}

TEST_F(HelpFrameTest, TheInstructionDialogsHelpButtonOpensTheChosenInstruction)
{
    start();
    CLadderDoc* doc = ladder()->GetDocument();
    CLadderComplexWizardDlg dialog(doc, started->App().GetInstLexer(), CLadderComplexWizard::MODE_APPLICATION, "MOV",
                                   ladder());
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(dialog.InstructionList()->currentText(), "MOV");
    QTest::mouseClick(dialog.HelpButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(shownPage(), "MOV.html");
    // The window stays usable beside the dialog, which is modal to the main window only.
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    dialog.reject();
}

TEST(HelpFrameEnglish, InTheEnglishUIF1DoesNothingAndHelpTopicsSayWhereHelpIs)
{
    g_fLinkHelpBesideTheProgram();
    CStartedApp started(1033);
    ASSERT_TRUE(started.Started());
    CMainFrame* frame = started.Frame();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // F1 on a message with a code, and F1 that reaches the frame.
    QListWidget* list = g_fSelectOutputLine(frame, "E1003");
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_F1);
    QTest::keyClick(frame, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(frame->HelpViewer(), nullptr);
    // The Help menu's topics say where the help is.
    started.Prompter().Clear();
    ASSERT_TRUE(frame->ExecuteCommand(33052));
    EXPECT_EQ(frame->HelpViewer(), nullptr);
    const std::vector<std::string> said = started.Prompter().MessageTexts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Chinese"), std::string::npos) << said[0];
}

} // namespace
