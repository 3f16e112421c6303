// The find sheet's road through the main frame to the active IL view: the
// sheet's buttons send the request, the frame hands it to the view, and the
// view finds, replaces and goes to lines; the frame's status panes, menus
// and the view's context menu follow the view. The frame stands alone here;
// the editor host is the application's, bound to this frame.

#include "TestTempDir.h"

#include "app/AppEditorHost.h"
#include "app/FindSheet.h"
#include "app/MainFrame.h"
#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "editors/text/tests/ILViewFixture.h"
#include "editors/text/tests/MenuTestSupport.h"
#include "model/SimpleDatas.h"
#include "platform/Prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

#include <memory>

namespace {
using S = QsciScintillaBase;

class FindSheetRoadTest : public ILViewTest {
protected:
    void SetUp() override
    {
        ILViewTest::SetUp();
        CResourceCenter::m_pSimpleDatas = &store;
        g_fSetEditorHost(&host);
        ASSERT_TRUE(frame.Create());
        frame.show();
        structDocTemplate il{0, 182, "CInstructionListDoc", "CInstructionListView", {}, {}, {}};
        il.fnCreateDocument = [] { return std::unique_ptr<CMDIDocBase>(new CInstructionListDoc); };
        il.fnCreateEditor = [this](CMDIDocBase& document) -> QWidget* {
            view = new CInstructionListView(dynamic_cast<CInstructionListDoc*>(&document), model.services());
            return view;
        };
        auto document = il.fnCreateDocument();
        doc = static_cast<CInstructionListDoc*>(document.get());
        child = new CChildFrame(std::move(document), il);
        frame.MdiArea()->addSubWindow(child);
        child->show();
        frame.MdiArea()->setActiveSubWindow(child);
        child->ActivateEditorView();
        settle();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(frame.ActiveChild(), child);
        setText(*view, "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\n", 0);
        prompter.Clear();
    }
    void TearDown() override
    {
        child->CloseWithoutQuestion();
        frame.MdiArea()->closeAllSubWindows();
        settle();
        CResourceCenter::m_pSimpleDatas = nullptr;
        g_fSetEditorHost(nullptr);
        ILViewTest::TearDown();
    }
    CFRDlg* sheet() { return frame.GetFindReplaceDlg(); }
    void type(int page, int id, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(sheet()->Control(page, id));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(text));
    }
    void click(int page, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(sheet()->Control(page, id));
        ASSERT_NE(button, nullptr);
        button->click();
        settle();
    }
    int caretLine() { return view->GetCtrl()->LineFromPosition(view->GetCtrl()->CurrentPos()); }
    CSimpleDatas store;
    CMainFrame frame;
    CAppEditorHost host{nullptr, &frame};
    CChildFrame* child = nullptr;
    CInstructionListDoc* doc = nullptr;
    CInstructionListView* view = nullptr;
};

TEST_F(FindSheetRoadTest, TheFindCommandOpensTheSheetAndItsButtonsDriveTheView)
{
    frame.ShowFindReplaceDlg(0);
    settle();
    ASSERT_TRUE(sheet()->HasWindow());
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->Page(), 0);
    EXPECT_EQ(sheet()->NeedFindFirst(), 1);
    // The find field takes the keyboard at once.
    EXPECT_EQ(sheet()->focusWidget(), sheet()->Control(FIND_PAGE_FIND, 1121));

    type(FIND_PAGE_FIND, 1121, "X0");
    click(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 0);
    click(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 2);
    EXPECT_EQ(sheet()->NeedFindFirst(), 0);
    std::string stored;
    ASSERT_TRUE(store.Get("FindWhat", stored));
    EXPECT_EQ(stored, "X0");

    // The replace page takes the find text over; replace-all rewrites both lines.
    frame.ShowFindReplaceDlg(1);
    settle();
    ASSERT_EQ(sheet()->Page(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_REPLACE, 1121))->text(), "X0");
    EXPECT_EQ(sheet()->focusWidget(), sheet()->Control(FIND_PAGE_REPLACE, 1121));
    type(FIND_PAGE_REPLACE, 1057, "X2");
    click(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    EXPECT_EQ(view->GetCtrl()->GetText(), "LD\t\t X2\nLD\t\t X1\nLD\t\t X2\n");
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"替换完毕，共有2处被替换"});
    ASSERT_TRUE(store.Get("ReplaceWith", stored));
    EXPECT_EQ(stored, "X2");

    // Go to 3, then the find page shows "3".
    prompter.Clear();
    frame.ShowFindReplaceDlg(2);
    settle();
    type(FIND_PAGE_GOTO, 1121, "3");
    click(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 2);
    type(FIND_PAGE_GOTO, 1121, "9");
    click(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 2);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"超出有效行号范围"});
    type(FIND_PAGE_GOTO, 1121, "3");
    click(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    sheet()->SelectPage(FIND_PAGE_FIND);
    EXPECT_EQ(qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_FIND, 1121))->text(), "3");
    EXPECT_EQ(sheet()->GetFindString(), "3");
}

TEST_F(FindSheetRoadTest, ARefusedButtonShowsItsMessageAndTheViewIsUntouched)
{
    frame.ShowFindReplaceDlg(1);
    settle();
    type(FIND_PAGE_REPLACE, 1121, "X0");
    type(FIND_PAGE_REPLACE, 1057, "X0");
    click(FIND_PAGE_REPLACE, FIND_BTN_REPLACE);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"查找和替换内容不能完全相同"});
    EXPECT_EQ(view->GetCtrl()->GetText(), "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\n");
    EXPECT_FALSE(store.Contains("FindWhat"));
    // The line edit takes digits only, at most six.
    auto* line = qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_GOTO, 1121));
    sheet()->SelectPage(FIND_PAGE_GOTO);
    line->clear();
    QTest::keyClicks(line, "12a34567");
    EXPECT_EQ(line->text(), "123456");
    // A find text is limited to 32 bytes; a Chinese character counts two.
    auto* find = qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_FIND, 1121));
    sheet()->SelectPage(FIND_PAGE_FIND);
    ASSERT_NE(find->validator(), nullptr);
    int pos = 0;
    QString sixteen = QString::fromUtf8("启动启动启动启动启动启动启动启动");
    QString longer = sixteen + "X";
    EXPECT_EQ(find->validator()->validate(sixteen, pos), QValidator::Acceptable);
    EXPECT_EQ(find->validator()->validate(longer, pos), QValidator::Invalid);
}

TEST_F(FindSheetRoadTest, ReplaceButtonsFollowTheReadOnlyDocumentAndHidingNeedsAFindFirst)
{
    frame.ShowFindReplaceDlg(1);
    settle();
    QWidget* replace = sheet()->Control(FIND_PAGE_REPLACE, FIND_BTN_REPLACE);
    QWidget* all = sheet()->Control(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    QWidget* next = sheet()->Control(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    EXPECT_TRUE(replace->isEnabled());
    doc->SetMonitorMode(true);
    frame.SetMonitoring(1);
    EXPECT_FALSE(replace->isEnabled());
    EXPECT_FALSE(all->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    doc->SetMonitorMode(false);
    frame.SetMonitoring(0);
    EXPECT_TRUE(replace->isEnabled());

    type(FIND_PAGE_REPLACE, 1121, "X1");
    click(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(sheet()->NeedFindFirst(), 0);
    sheet()->hide();
    EXPECT_EQ(sheet()->NeedFindFirst(), 1);
}

TEST_F(FindSheetRoadTest, ThePlaceIsStoredWhenTheWindowGoesAndClampedWhenItComesBack)
{
    frame.ShowFindReplaceDlg(0);
    settle();
    sheet()->move(40, 60);
    settle();
    const QPoint at = sheet()->frameGeometry().topLeft();
    click(FIND_PAGE_FIND, FIND_BTN_CANCEL);
    EXPECT_FALSE(sheet()->HasWindow());
    long x = 0, y = 0;
    ASSERT_TRUE(store.Get("FindDlgPos_X", x));
    ASSERT_TRUE(store.Get("FindDlgPos_Y", y));
    EXPECT_EQ(x, at.x());
    EXPECT_EQ(y, at.y());
    // A request without the sheet's window is not taken.
    EXPECT_EQ(frame.OnFindReplaceRequest(FIND_NEXT), 0);

    // A place from a larger screen is pulled back to the far edges.
    store.Set("FindDlgPos_X", 100000L);
    store.Set("FindDlgPos_Y", 100000L);
    frame.ShowFindReplaceDlg(2);
    settle();
    const QRect area = sheet()->screen()->availableGeometry();
    EXPECT_EQ(sheet()->frameGeometry().left(), area.width() - sheet()->frameGeometry().width());
    EXPECT_EQ(sheet()->frameGeometry().top(), area.height() - sheet()->frameGeometry().height());
    EXPECT_EQ(sheet()->Page(), 2);
}

// The frame's status panes, menus and toolbars follow the active IL view.
TEST_F(FindSheetRoadTest, StatusPanesShowTheCaretAndTheTypingModeOfTheView)
{
    view->GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view->GetCtrl()->PositionFromLine(2) + 4));
    frame.UpdateCommandUI();
    EXPECT_EQ(frame.StatusPane(4)->text().toStdString(), "行:    3, 列:    5");
    EXPECT_EQ(frame.StatusPane(3)->text().toStdString(), "插入");
    // The insert/overwrite command of the menu reaches the view's component.
    ASSERT_TRUE(frame.ExecuteCommand(33098));
    frame.UpdateCommandUI();
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETOVERTYPE), 1);
    EXPECT_EQ(frame.StatusPane(3)->text().toStdString(), "改写");
}

TEST_F(FindSheetRoadTest, TheLineNumberCommandTogglesTheSettingAndCarriesItsCheckMark)
{
    QAction* action = frame.Action(33055);
    ASSERT_NE(action, nullptr);
    frame.UpdateCommandUI();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    int value = 0; // the type of its default, kept across starts
    ASSERT_TRUE(store.Get("bLineNumber", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(action->isChecked());
    EXPECT_GT(view->GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 0);
    action->trigger();
    ASSERT_TRUE(store.Get("bLineNumber", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 0);
}

TEST_F(FindSheetRoadTest, EditCommandsOfTheMenuFollowAndReachTheView)
{
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(57643)->isEnabled()); // nothing to undo
    EXPECT_FALSE(frame.Action(57634)->isEnabled()); // no selection
    EXPECT_TRUE(frame.Action(57642)->isEnabled());
    frame.Action(57642)->trigger();
    EXPECT_TRUE(frame.Action(57634)->isEnabled());
    frame.Action(57632)->trigger();
    EXPECT_EQ(view->GetCtrl()->GetText(), "");
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Action(57643)->isEnabled());
    EXPECT_FALSE(frame.Action(57642)->isEnabled());
    frame.Action(57643)->trigger();
    EXPECT_EQ(view->GetCtrl()->GetText(), "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\n");
    // The bookmark command marks the title at once.
    doc->m_strTitleBase = "P";
    view->GetCtrl()->Send(S::SCI_GOTOLINE, 1);
    frame.UpdateCommandUI();
    frame.Action(32918)->trigger();
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_MARKERGET, 1) & 1, 1);
}

TEST_F(FindSheetRoadTest, TheContextMenuIsTheEditingOneAndWhileMonitoringTheShorterOne)
{
    std::unique_ptr<QMenu> menu = view->CreateContextMenu();
    EXPECT_EQ(menuIds(*menu), (std::vector<int>{57643, 57644, 0, 57635, 57634, 57637, 57632, 57642, 0, 57636, 57641,
                                                32866, 0, 32918, 32919, 32916, 32990, 0, 33098}));
    EXPECT_EQ(menuAction(*menu, 57641)->text().toStdString(), "替换(&E)...");
    EXPECT_EQ(menuAction(*menu, 32919)->text().toStdString(), "下一个标签");
    EXPECT_FALSE(menuAction(*menu, 57643)->isEnabled());
    EXPECT_FALSE(menuAction(*menu, 57634)->isEnabled());
    EXPECT_TRUE(menuAction(*menu, 57642)->isEnabled());
    // Its items run the view's commands and, for the find sheet, the frame's.
    menuAction(*menu, 57642)->trigger();
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETSELECTIONEND) - view->GetCtrl()->Send(S::SCI_GETSELECTIONSTART),
              view->GetCtrl()->Send(S::SCI_GETTEXTLENGTH));
    // The sheet's commands follow the frame's rules (no project here: disabled).
    EXPECT_EQ(menuAction(*menu, 57641)->isEnabled(), frame.Router().IsEnabled(57641, frame.FrameState()));
    view->RunMenuCommand(57641);
    settle();
    ASSERT_TRUE(sheet()->HasWindow());
    EXPECT_EQ(sheet()->Page(), 1);

    frame.SetMonitoring(1);
    menu = view->CreateContextMenu();
    EXPECT_EQ(menuIds(*menu), (std::vector<int>{57634, 57642, 0, 57636, 57641, 32866, 0, 32919, 32916, 0, 33098, 0, -1}));
    EXPECT_EQ(menu->actions().back()->text().toStdString(), "添加到监控表");
    frame.SetMonitoring(0);
}

TEST_F(FindSheetRoadTest, ARightClickWithoutSelectionPutsTheCaretAtThePoint)
{
    CPLCTextCtrl* ctrl = view->GetCtrl();
    const long target = ctrl->PositionFromLine(2) + 3;
    const QPoint at(static_cast<int>(ctrl->Send(S::SCI_POINTXFROMPOSITION, 0, target)),
                    static_cast<int>(ctrl->Send(S::SCI_POINTYFROMPOSITION, 0, target)) + 2);
    view->PlaceCaretForMenu(at);
    EXPECT_EQ(ctrl->CurrentPos(), target);
    // A selection stays where it is.
    ctrl->Send(S::SCI_SETSEL, 0, 2);
    view->PlaceCaretForMenu(at);
    EXPECT_EQ(ctrl->Send(S::SCI_GETSELECTIONSTART), 0);
    EXPECT_EQ(ctrl->Send(S::SCI_GETSELECTIONEND), 2);
}


} // namespace
