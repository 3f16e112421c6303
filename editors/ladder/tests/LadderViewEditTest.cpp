// The view's clipboard commands and the paste question, on the offscreen platform.

#include "LadderViewFixture.h"

#include "editors/ladder/LexerSet.h"

#include "tables/grid/GridClipboard.h"
#include "tables/gridview/QtGridClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace {

// Key delivers a key press directly to the view, so shortcuts run through its own key handling
// without needing window focus. sendEvent returns after the event is handled and does not take
// ownership, so the event can live on the stack.
class CLadderViewEditTest : public CLadderViewFixture {
protected:
    void Key(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_view.get(), &press);
    }
};

TEST_F(CLadderViewEditTest, CutTakesTheSelectedCellsAndPasteBringsThemBackElsewhere)
{
    Load("[X0] [X1] (Y0)\n"
         "[X2] [X3] (Y1)");
    // Load changes the data behind the view's back, so the view has to be refreshed before it is
    // used.
    m_view->FullRefresh();
    // A clipboard in memory keeps this test independent of the desktop clipboard.
    CGridMemoryClipboard clipboard;
    m_view->MoveCaretTo(0, 0, true);
    m_view->SelectAll();
    ASSERT_TRUE(m_view->OnEditCut(&clipboard));
    EXPECT_TRUE(m_doc.GetData()->IsEmpty());
    m_view->MoveCaretTo(2, 0, true);
    ASSERT_TRUE(m_view->OnEditPaste(&clipboard));
    // The two leading empty rows matter: Shape strips empty rows only at the end, so this also
    // checks that the paste landed at row 2. Cut and paste are one undo step each.
    EXPECT_EQ(Grid(), Canonical(".\n.\n[X0] [X1] (Y0)\n[X2] [X3] (Y1)"));
    m_doc.Undo();
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] (Y0)\n[X2] [X3] (Y1)"));
}

TEST_F(CLadderViewEditTest, TheKeysGoThroughTheDesktopClipboardUnderTheLadderFormat)
{
    Load("[X0] (Y0)");
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 0, true);
    // No clipboard is passed on this path, so the result is looked up on the desktop clipboard.
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(CQtGridClipboard::MimeType(CLadderView::ClipFormat())));
    m_view->MoveCaretTo(1, 0, true);
    Key(Qt::Key_V, Qt::ControlModifier);
    // Only X0 arrives in row 1: the copy took the caret's cell, not the whole row.
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)\n[X0]"));
}

TEST(CLexerSetTest, EveryWayOfClosingGivesAnAnswer)
{
    const std::string message = "以下元件粘贴失败：\n“LD QQ5”\n可能是当前程序不支持该指令或指令参数错误，是否继续？";
    {
        CLexerSet dialog("粘贴元件出错", message);
        // -1 means not answered yet and differs from the three button answers 0, 1 and 2.
        EXPECT_EQ(dialog.GetAnswer(), -1);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("粘贴元件出错"));
        EXPECT_EQ(dialog.MessageLabel()->text().split('\n').size(), 3);
        EXPECT_TRUE(dialog.YesButton()->isDefault());
        dialog.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_EQ(dialog.GetAnswer(), CLexerSet::ANSWER_NO);
    }
    {
        CLexerSet dialog("c", "m");
        dialog.show();
        // Closing the window without a button must count as No, just like Escape, so a paste is
        // never continued by accident.
        dialog.close();
        EXPECT_EQ(dialog.GetAnswer(), CLexerSet::ANSWER_NO);
    }
    struct Case {
        QPushButton* (CLexerSet::*button)() const;
        int answer;
    } cases[] = {{&CLexerSet::YesButton, 0}, {&CLexerSet::NoButton, 1}, {&CLexerSet::AllButton, 2}};
    for (const Case& c : cases) {
        // Each button gets a fresh dialog, so an answer left by the previous case cannot hide a
        // button that does nothing. It is shown first, or the visibility check after the click
        // would prove nothing.
        CLexerSet dialog("c", "m");
        dialog.show();
        (dialog.*c.button)()->click();
        EXPECT_EQ(dialog.GetAnswer(), c.answer);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
