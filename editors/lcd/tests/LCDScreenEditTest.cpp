// The LCD screen document: box operations, their undo and redo, the
// history with its cap of 100 and the modified state.
#include "docview/tests/FakeEditorHost.h"
#include "editors/lcd/LCDDoc.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

namespace {

class LCDScreenEditTest : public ::testing::Test {
protected:
    std::unique_ptr<CCtrlBase> Box(int kind, int left = 0)
    {
        auto box = CCtrlBase::Create(kind);
        box->m_rect = {left, 0, left + 16, 16};
        box->m_strText = "T";
        return box;
    }
    bool Add(int kind, int left = 0)
    {
        auto command = std::make_unique<CLCDCommand>(doc.Editor());
        command->AddNew(Box(kind, left));
        return doc.Editor().ExecuteCommand(std::move(command));
    }
    bool Rename(CCtrlBase* box, const std::string& text)
    {
        auto state = box->Clone();
        state->m_strText = text;
        auto command = std::make_unique<CLCDCommand>(doc.Editor());
        command->AddOper(LCD_OPER_MODIFY, box, state.get());
        return doc.Editor().ExecuteCommand(std::move(command));
    }
    bool Delete(CCtrlBase* box)
    {
        auto command = std::make_unique<CLCDCommand>(doc.Editor());
        command->AddOper(LCD_OPER_DELETE, box);
        return doc.Editor().ExecuteCommand(std::move(command));
    }
    CLCDGraphData& Screen() { return doc.Screen(); }

    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
    CLCDDoc doc;
};

} // namespace

TEST_F(LCDScreenEditTest, AddUndoRedoKeepTheCountAndTheThirtyThirdIsRefused)
{
    ASSERT_TRUE(Add(LCD_CTRL_TEXT));
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_TEXT), 1);
    EXPECT_EQ(doc.Editor().Selection(), (std::vector<CCtrlBase*>{Screen().m_arrCtrl[0].get()}));
    ASSERT_TRUE(doc.Editor().Undo());
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_TEXT), 0);
    EXPECT_TRUE(Screen().m_arrCtrl.empty());
    EXPECT_TRUE(doc.Editor().Selection().empty());
    ASSERT_TRUE(doc.Editor().Redo());
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_TEXT), 1);
    for (int i = 1; i < 32; ++i)
        ASSERT_TRUE(Add(LCD_CTRL_TEXT));
    EXPECT_TRUE(host.prompter.MessageTexts().empty());
    EXPECT_TRUE(Add(LCD_CTRL_TEXT)); // recorded, but without effect
    EXPECT_EQ(host.prompter.MessageTexts(), (std::vector<std::string>{"每种控件最多32个"}));
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_TEXT), 32);
    EXPECT_EQ(Screen().m_arrCtrl.size(), 32u);
    EXPECT_TRUE(Add(LCD_CTRL_DATA)); // another kind still fits
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_DATA), 1);
    ASSERT_TRUE(doc.Editor().Undo());
    ASSERT_TRUE(doc.Editor().Undo()); // the refused add finds nothing to remove
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_TEXT), 32);
}

TEST_F(LCDScreenEditTest, UndoOfADeletePutsTheBoxLastAndModifyKeepsTheObject)
{
    Add(LCD_CTRL_TEXT, 0);
    Add(LCD_CTRL_DATA, 32);
    Add(LCD_CTRL_PIC, 64);
    CCtrlBase* first = Screen().m_arrCtrl[0].get();
    ASSERT_TRUE(Delete(first));
    EXPECT_EQ(Screen().m_arrCtrl.size(), 2u);
    ASSERT_TRUE(doc.Editor().Undo());
    ASSERT_EQ(Screen().m_arrCtrl.size(), 3u);
    EXPECT_EQ(Screen().m_arrCtrl.back().get(), first); // drawn on top now
    EXPECT_EQ(Screen().CountOf(LCD_CTRL_TEXT), 1);

    doc.Editor().Select(first);
    ASSERT_TRUE(Rename(first, "Speed"));
    EXPECT_EQ(first->m_strText, "Speed");
    ASSERT_TRUE(doc.Editor().Undo());
    EXPECT_EQ(first->m_strText, "T");
    EXPECT_TRUE(doc.Editor().IsSelected(first));
    ASSERT_TRUE(doc.Editor().Redo());
    EXPECT_EQ(first->m_strText, "Speed");
}

// Dragging is not an edit: undoing an earlier edit keeps where the box was dragged to.
TEST_F(LCDScreenEditTest, UndoOfAnEditDoesNotMoveADraggedBoxBack)
{
    Add(LCD_CTRL_TEXT, 0);
    CCtrlBase* box = Screen().m_arrCtrl[0].get();
    ASSERT_TRUE(Rename(box, "Long text"));
    box->m_rect = {40, 24, 40 + 72, 40}; // dragged
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.Editor().Undo());
    EXPECT_EQ(box->m_strText, "T");
    EXPECT_EQ(box->m_rect.left, 40);
    EXPECT_EQ(box->m_rect.top, 24);
}

TEST_F(LCDScreenEditTest, TheHistoryKeepsAHundredAndTheModifiedStateIsHonest)
{
    CTestTempDir dir;
    const std::string path = dir.File("LcdWnd1.LSC");
    ASSERT_TRUE(CLCDGraphData().SaveFile(path)); // the project made the screen's file
    ASSERT_TRUE(doc.OnOpenDocument(path));
    for (int i = 0; i < 101; ++i)
        Add(LCD_CTRL_TEXT, (i % 10) * 16);
    EXPECT_EQ(doc.History().GetUndoCount(), 100u);
    int undone = 0;
    while (doc.Editor().Undo())
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(Screen().m_arrCtrl.size(), 1u); // the first add stays
    EXPECT_TRUE(doc.IsModified());

    // save, edit, undo: not modified
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    Add(LCD_CTRL_DATA);
    EXPECT_TRUE(doc.IsModified());
    doc.Editor().Undo();
    EXPECT_FALSE(doc.IsModified());
    // save, undo, new edit: modified until saved, even back at the same contents
    Add(LCD_CTRL_DATA);
    ASSERT_TRUE(doc.DoFileSave());
    doc.Editor().Undo();
    Add(LCD_CTRL_INFO);
    doc.Editor().Undo();
    EXPECT_TRUE(doc.IsModified());

    CLCDDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.Screen().CountOf(LCD_CTRL_DATA), 1);
    EXPECT_EQ(reopened.Screen().CountOf(LCD_CTRL_TEXT), 1);
}
