// The editors' keys as the main frame delivers them: undo and redo reach the
// active editor by Ctrl+Y and Ctrl+Shift+Z on any desktop.

#include "GuiTestSupport.h"

#include "docview/ChildFrame.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderView.h"
#include "model/LDData.h"

#include <QLineEdit>
#include <QTest>

TEST(EditorKeysFrame, CtrlYAndCtrlShiftZRedoInTheLadder)
{
    CTestTempDir work;
    auto started = g_fStartWithNewProject(work.Path(), true);
    ASSERT_NE(started, nullptr);
    CMainFrame* frame = started->Frame();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CChildFrame* child = frame->ActiveChild();
    ASSERT_NE(child, nullptr);
    auto* view = qobject_cast<CLadderView*>(child->EditorView());
    ASSERT_NE(view, nullptr);
    CLadderDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_L);
    ASSERT_TRUE(view->IsInputDialogOpen());
    QTest::keyClicks(view->InputDialog()->Edit(), "D X0");
    QTest::keyClick(view->InputDialog()->Edit(), Qt::Key_Return);
    ASSERT_TRUE(doc->GetData()->GetElemAt(0, 0));
    view->setFocus();
    // Both keys, whichever of them the desktop calls its redo key.
    for (const QKeySequence& redo :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        SCOPED_TRACE(redo.toString().toStdString());
        frame->UpdateCommandUI();
        QTest::keySequence(view, QKeySequence::Undo);
        QApplication::processEvents();
        EXPECT_FALSE(doc->GetData()->GetElemAt(0, 0));
        frame->UpdateCommandUI();
        QTest::keySequence(view, redo);
        QApplication::processEvents();
        EXPECT_TRUE(doc->GetData()->GetElemAt(0, 0));
    }
}
