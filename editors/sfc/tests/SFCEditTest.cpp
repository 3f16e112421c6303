// The SFC view's editing commands and its clipboard on the offscreen
// platform: inserting at the caret, the patterns, rows, the command states,
// an element's properties, and copy and paste of blocks (a damaged block is
// refused whole).

#include "SFCTestSupport.h"

#include "editors/sfc/SFCClip.h"
#include "editors/sfc/SFCTransSet.h"
#include "editors/sfc/SFCView.h"

#include "compiler/Grafcomp.h"
#include "editors/ladder/LadderDoc.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/LDData.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/ByteStream.h"
#include "tables/grid/GridClipboard.h"
#include "tests/support/VerifierModel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Drives a real view over the document. The view needs a size and has to be shown, because key
// presses, selection and drop points work on its client area.
class CSFCEditTest : public CSFCFixture {
protected:
    void SetUp() override
    {
        CSFCFixture::SetUp();
        m_host.pDataCenter = &m_model.dc;
        m_before = CResourceCenter::m_pSimpleDatas;
        CResourceCenter::m_pSimpleDatas = &m_store;
        m_store.Set("bShowRetJumpDlg", false);
        m_view = std::make_unique<CSFCView>(&m_doc);
        m_view->resize(800, 600);
        m_view->show();
    }
    void TearDown() override
    {
        // The view was built on m_doc and works with the settings and the data centre, so it goes
        // first, while all of them are still in place.
        m_view.reset();
        CResourceCenter::m_pSimpleDatas = m_before;
        m_host.pDataCenter = nullptr;
        CSFCFixture::TearDown();
    }
    bool Enabled(int id)
    {
        structCommandUI ui;
        // The return value says whether the view knows the command at all; that is checked apart
        // from the enabled state, so an unknown id does not pass for a disabled command.
        EXPECT_TRUE(m_view->OnUpdateViewCommand(id, ui)) << id;
        return ui.bEnabled;
    }
    // The focus over the cells (row1, col1) .. (row2, col2).
    void Span(int row1, int col1, int row2, int col2)
    {
        // The focus is the union of two cell rectangles, so both corner cells belong to it.
        m_view->SetFocusRect(m_view->CellRect({row1, col1}).United(m_view->CellRect({row2, col2})));
    }

    CVerifierModel m_model;
    CSimpleDatas m_store;
    CSimpleDatas* m_before = nullptr;
    std::unique_ptr<CSFCView> m_view;
};

// The key goes through the widget, so the shortcut is tested together with the insertion. The
// caret ends one row below the new jump, ready for the next element.
TEST_F(CSFCEditTest, CtrlFiveInsertsAJumpToS0AndMovesTheCaretDown)
{
    m_view->SetCaret({3, 2});
    QTest::keyClick(m_view.get(), Qt::Key_5, Qt::ControlModifier);
    SFCElemPtr jump = At(3, 2);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->GetType(), SFC_JUMP);
    EXPECT_EQ(jump->GetText(), "S0");
    EXPECT_EQ(m_view->GetCaret().nRow, 4);
    EXPECT_EQ(m_view->GetCaret().nCol, 2);
}

TEST_F(CSFCEditTest, NewElementsTakeTheFirstFreeNamesAndReplaceWhatTheirCellHeld)
{
    Put(SFC_LAD_BLOCK, 0, 0, "LAD1");
    Put(SFC_LAD_BLOCK, 0, 1, "LAD2");
    m_view->SetCaret({2, 0});
    // LAD1 and LAD2 are taken, so the first free block name is LAD3.
    ASSERT_TRUE(m_view->OnViewCommand(32853));
    EXPECT_EQ(At(2, 0)->GetText(), "LAD3");

    SFCElemPtr transition = Put(SFC_TRANS, 5, 1);
    m_view->SetCaret({5, 1});
    // The cell already holds a transition. The new step takes its place in one command, so a
    // single undo removes the step and returns the very same transition.
    ASSERT_TRUE(m_view->OnViewCommand(32846));
    ASSERT_TRUE(At(5, 1));
    EXPECT_EQ(At(5, 1)->GetType(), SFC_STEP);
    EXPECT_EQ(At(5, 1)->GetText(), "S" + std::to_string(SFC_VAR::lMaxInitStep + 1));
    m_doc.Undo();
    EXPECT_EQ(At(5, 1).Get(), transition.Get());

    // Every initial number is taken: nothing is inserted, and the kind is named.
    for (int n = 0; n <= SFC_VAR::lMaxInitStep; ++n) Put(SFC_INIT_STEP, 10 + n, 5, "S" + std::to_string(n));
    m_view->SetCaret({7, 7});
    // The command still returns true, as it was handled; the failure shows in the empty cell and
    // in the message.
    ASSERT_TRUE(m_view->OnViewCommand(32845));
    EXPECT_FALSE(At(7, 7));
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(LastMessage().find(g_fLoadString(62573)), std::string::npos);
}

// The branch covers rows 2 and 3 in columns 0 and 1, with lines above and transitions below. None
// of the four has an address, so Layout() shows empty texts. The caret moves past both rows to row
// 4, and one undo removes the whole pattern.
TEST_F(CSFCEditTest, ASelectionBranchIsOneStepOfFourElements)
{
    m_view->SetCaret({2, 0});
    ASSERT_TRUE(m_view->OnViewCommand(32849));
    EXPECT_EQ(Layout(), "2,0: 2,1: 3,0: 3,1: ");
    EXPECT_EQ(At(2, 0)->GetType(), SFC_LINE);
    EXPECT_EQ(At(3, 1)->GetType(), SFC_TRANS);
    EXPECT_FALSE(At(3, 1)->GetLDData()->GetElemMap().empty()) << "a transition ladder";
    EXPECT_EQ(m_view->GetCaret().nRow, 4);
    EXPECT_EQ(m_view->GetCaret().nCol, 0);
    m_doc.Undo();
    EXPECT_EQ(Layout(), "");
}

// The condition of a new transition: its "TRANS" in the column the ladder's
// outputs align to, a contact typed at the rail joined to it so the condition
// compiles, and the "TRANS" never typed over unasked.
TEST_F(CSFCEditTest, ANewTransitionsConditionIsJoinedToItsTransAndKeepsIt)
{
    m_host.pILVerifier = m_model.verifier;
    struct {
        long align;
        int column;
    } cases[] = {{0, CLDData::nMaxColInner}, {8, 7}, {1, 1}, {32, CLDData::nMaxColInner}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        m_store.Set("LDAlignCol", c.align);
        m_view->SetCaret({1, 0});
        ASSERT_TRUE(m_view->OnViewCommand(32847));
        SFCElemPtr transition = At(1, 0);
        ASSERT_TRUE(transition && transition->GetType() == SFC_TRANS);
        const auto& cells = transition->GetLDData()->GetElemMap();
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_TRUE(cells.begin()->second->IsTrans());
        EXPECT_EQ(cells.begin()->second->GetCol(), c.column);

        CLadderDoc* ladder = m_doc.OpenInnerLadder(transition);
        ASSERT_NE(ladder, nullptr);
        // The title counts from 1, so the cell at row 1, column 0 is named row 2, column 1.
        EXPECT_EQ(ladder->GetTitle(), "内置－转移符(行2, 列1)");
        ladder->SetOverwriteMode(true);
        ladder->MoveCaretTo(0, 0);
        structCheckResult contact;
        ASSERT_EQ(m_model.verifier->ExecuteVerify("LD X2", &contact, 0), 1);
        ASSERT_TRUE(ladder->InsertElement(contact, nullptr, false, false));
        // Contact, wires up to the "TRANS", then the "TRANS": one undo step.
        for (int col = 1; col < c.column; ++col) {
            LDElemPtr wire = transition->GetLDData()->GetElemAt(0, col);
            ASSERT_TRUE(wire) << col;
            EXPECT_EQ(wire->GetType(), LD_HLINE) << col;
        }
        // The error list is shared by the whole program, so it is emptied first; the count below
        // then belongs to this conversion alone.
        CErrorCenter::ClearAllMessage();
        CGrafcomp converter(0, nullptr);
        EXPECT_TRUE(converter.BuildLadderTrees(transition->GetLDData(), transition->GetInnerLDTreeList(),
                                               transition.Get()));
        EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 0u);

        // A horizontal line pressed on the "TRANS" is refused with a message.
        ladder->MoveCaretTo(0, c.column);
        structCheckResult line;
        line.nScope = 3;
        line.nElemType = LD_HLINE;
        // The prompter is cleared so that the single message expected below can come from the
        // refused line and from nothing earlier.
        m_host.prompter.Clear();
        EXPECT_FALSE(ladder->InsertElement(line, nullptr, false, false));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(LastMessage(), g_fLoadString(64211));
        EXPECT_TRUE(transition->GetLDData()->GetElemAt(0, c.column)->IsTrans());
        // The refused line left no undo entry, so this undo takes back the contact together with
        // its wires and just the "TRANS" remains.
        ladder->Undo();
        EXPECT_EQ(transition->GetLDData()->GetElemMap().size(), 1u);
        // The inner ladder is closed before the next round puts a new transition in the same cell.
        m_doc.CloseAllInnerLadders();
    }
}

// The focus covers rows 4 to 6. Each deletion moves the rows below up by one, so deleting row 4
// three times removes S24, S25 and S26. S27 and S28 then end in rows 4 and 5; deleting 4, 5 and 6
// in turn would hit the wrong rows.
TEST_F(CSFCEditTest, DeletingRowsFourToSixDeletesRowFourThreeTimes)
{
    for (int row = 3; row <= 8; ++row) Put(SFC_STEP, row, 0, "S" + std::to_string(20 + row));
    Span(4, 0, 6, 2);
    ASSERT_TRUE(m_view->OnViewCommand(32865));
    EXPECT_EQ(Layout(), "3,0:S23 4,0:S27 5,0:S28 ");
}

TEST_F(CSFCEditTest, TheCommandStatesFollowMonitoringOnlineModifyAndTheLock)
{
    const int inserts[] = {32845, 32846, 32847, 32848, 32947, 32853, 32849, 32864};
    for (int id : inserts) EXPECT_TRUE(Enabled(id)) << id;
    Put(SFC_STEP, 0, 0, "S20");
    // Copying and editing need an element under the caret, so the caret is set on the step before
    // their states are asked for.
    m_view->SetCaret({0, 0});
    EXPECT_TRUE(Enabled(57634));
    EXPECT_TRUE(Enabled(57632));
    EXPECT_TRUE(Enabled(32952));
    // Monitoring alone makes the chart read-only, and online modification opens it for inserting
    // again. The lock is stricter than monitoring: it disables copying as well.
    m_host.nMonitoring = 1;
    for (int id : inserts) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(57632));
    EXPECT_TRUE(Enabled(57634)) << "copy works while monitoring";
    m_host.bOnlineModify = true;
    for (int id : inserts) EXPECT_TRUE(Enabled(id)) << id;
    m_host.nMonitoring = 0;
    m_doc.GetSFCData()->SetLocked(true);
    for (int id : inserts) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(57634));
    m_doc.GetSFCData()->SetLocked(false);
    // A branch needs room for its second column.
    m_view->SetCaret({0, 15});
    EXPECT_TRUE(Enabled(32849));
    EXPECT_FALSE(m_view->CanBeUsed(0, static_cast<int>(CSFCElemBase::GetMaxCols())));
    // A transition has no address: only its comment, through its own dialog.
    Put(SFC_TRANS, 1, 0);
    m_view->SetCaret({1, 0});
    EXPECT_FALSE(Enabled(32952));
    EXPECT_TRUE(Enabled(32953));
}

TEST_F(CSFCEditTest, ATransitionsCommentChangesInOneUndoableStep)
{
    SFCElemPtr transition = Put(SFC_TRANS, 1, 0);
    transition->SetComment("old");
    // The runner stands in for the modal dialog, so the test fills in the comment and confirms
    // without waiting for a user. Any other kind of dialog is rejected, which leaves the comment
    // unchanged and fails the checks below.
    m_view->SetDialogRunner([](QDialog& dialog) {
        auto* set = dynamic_cast<CSFCTransSet*>(&dialog);
        if (!set) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(set->CommentEdit()->toPlainText(), "old");
        set->CommentEdit()->setPlainText("level reached");
        set->OnOK();
        return set->result();
    });
    m_view->ModifyElement(transition);
    EXPECT_EQ(At(1, 0)->GetComment(), "level reached");
    m_doc.Undo();
    // The original object comes back with its old comment, so the edit was made on a copy that
    // replaced it.
    EXPECT_EQ(At(1, 0).Get(), transition.Get());
    EXPECT_EQ(At(1, 0)->GetComment(), "old");
}

// The block's top-left element moves from (3,1) to (10,2), an offset of 7 rows and 1 column, so
// the jump at (5,2) lands on (12,3). The transition lands on (11,2) and replaces S30 there; undo
// returns that object and removes the pasted ones together.
TEST_F(CSFCEditTest, ABlockPastesWithItsOffsetsOverWhatLayThereAndUndoesAtOnce)
{
    Put(SFC_STEP, 3, 1, "S20");
    Put(SFC_TRANS, 4, 1);
    Put(SFC_JUMP, 5, 2, "S0");
    SFCElemPtr old = Put(SFC_STEP, 11, 2, "S30");
    Span(3, 0, 5, 3);
    ASSERT_EQ(m_view->GetSelectedCount(), 3);
    CGridMemoryClipboard clipboard;
    ASSERT_TRUE(m_view->OnEditCopy(&clipboard));
    // Copying must close the clipboard again; left open, it would stay blocked for other users.
    EXPECT_EQ(clipboard.nOpen, 0);
    EXPECT_TRUE(m_view->CanPaste(&clipboard));
    m_view->SetCaret({10, 2});
    ASSERT_TRUE(m_view->OnEditPaste(&clipboard));
    EXPECT_EQ(Layout(), "3,1:S20 4,1: 5,2:S0 10,2:S20 11,2: 12,3:S0 ");
    EXPECT_EQ(m_view->GetSelectedCount(), 3);
    EXPECT_EQ(m_view->GetCaret().nRow, 10);
    m_doc.Undo();
    EXPECT_EQ(At(11, 2).Get(), old.Get());
    EXPECT_FALSE(At(10, 2));

    // A clipboard with text only offers nothing to paste.
    clipboard.SetText("S20");
    EXPECT_FALSE(m_view->CanPaste(&clipboard));
    EXPECT_FALSE(m_view->OnEditPaste(&clipboard));
}

// The block is three rows high. With the caret one row above the last it would need a row past the
// end, so it is refused and the count stays the same. One row higher it fits exactly, and since
// column 5 is not touched the count grows by three.
TEST_F(CSFCEditTest, ABlockThatWouldPassTheLastRowIsRefused)
{
    Put(SFC_STEP, 0, 0, "S20");
    Put(SFC_TRANS, 1, 0);
    Put(SFC_STEP, 2, 0, "S21");
    Span(0, 0, 2, 0);
    CGridMemoryClipboard clipboard;
    ASSERT_TRUE(m_view->OnEditCopy(&clipboard));
    const int last = static_cast<int>(CSFCElemBase::GetMaxRows()) - 1;
    m_view->Refresh();
    Put(SFC_STEP, last, 5, "S40");
    m_view->Refresh();
    m_view->SetCaret({last - 1, 0});
    const int before = m_doc.GetSFCMap()->GetCount();
    EXPECT_FALSE(m_view->OnEditPaste(&clipboard));
    EXPECT_EQ(LastMessage(), g_fLoadString(62819));
    EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), before);
    m_view->SetCaret({last - 2, 0});
    EXPECT_TRUE(m_view->OnEditPaste(&clipboard));
    EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), before + 3);
}

// Each damaged block is tried twice: directly through the reader, which must return no elements at
// all, and through a paste, which must leave the chart empty.
TEST_F(CSFCEditTest, DamagedBlocksArePastedNotAtAll)
{
    CSFCElemList list;
    list.AddTail(g_fMakeSFCElem(SFC_STEP, 0, 1, "S20"));
    list.AddTail(g_fMakeSFCElem(SFC_TRANS, 1, 1));
    list.AddTail(g_fMakeSFCElem(SFC_STEP, 2, 0, "S21"));
    const std::string good = g_fWriteSFCClip(list);
    std::vector<std::string> damaged;
    // Cut short anywhere, or one byte too many.
    for (size_t n = 0; n < good.size(); n += 3) damaged.push_back(good.substr(0, n));
    damaged.push_back(good + "x");
    // A count that claims more.
    std::string more = good;
    // The block holds three elements, and this byte of its count is raised to 4, so the reader
    // would run out of data at the fourth.
    more[4] = 4;
    damaged.push_back(more);
    // Two elements on one cell.
    CSFCElemList twice = list;
    twice.AddTail(g_fMakeSFCElem(SFC_JUMP, 1, 1, "S0"));
    damaged.push_back(g_fWriteSFCClip(twice));
    // A cell off the chart.
    CSFCElemList off;
    off.AddTail(g_fMakeSFCElem(SFC_STEP, 0, static_cast<int>(CSFCElemBase::GetMaxCols()), "S22"));
    damaged.push_back(g_fWriteSFCClip(off));

    CGridMemoryClipboard clipboard;
    // The caret stands well inside the grid, so a refusal comes from the block itself and not from
    // a lack of room.
    m_view->SetCaret({4, 4});
    for (const std::string& bytes : damaged) {
        CSFCElemList read;
        std::string error;
        EXPECT_FALSE(g_fReadSFCClip(bytes, read, error)) << bytes.size();
        EXPECT_TRUE(read.empty());
        clipboard.data.clear();
        // The bytes are placed under the view's own format directly, because a normal copy would
        // not produce damaged ones.
        clipboard.data[CSFCView::ClipFormat()] = bytes;
        EXPECT_FALSE(m_view->OnEditPaste(&clipboard));
        EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), 0) << bytes.size();
    }
    // Each refused paste reports once. The reader hands its error back as text and shows nothing
    // itself, so the direct calls add no messages.
    EXPECT_EQ(Messages().size(), damaged.size());
    EXPECT_FALSE(m_doc.CanUndo());

    // The good block: the top-left element is the start; one lying further
    // left in a lower row would leave the grid at column 0 and is refused.
    CSFCElemList read;
    std::string error;
    ASSERT_TRUE(g_fReadSFCClip(good, read, error)) << error;
    EXPECT_EQ(g_fSFCClipStartItem(read)->GetCol(), 1);
    // The start element was in column 1 and S21 in column 0, one to its left. With the caret in
    // column 0, S21 would land in column -1; with it in column 1, S21 lands in column 0 and the
    // block is accepted.
    m_view->SetCaret({4, 0});
    clipboard.data[CSFCView::ClipFormat()] = good;
    EXPECT_FALSE(m_view->OnEditPaste(&clipboard));
    EXPECT_EQ(LastMessage(), g_fLoadString(62820));
    EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), 0);
    m_view->SetCaret({4, 1});
    EXPECT_TRUE(m_view->OnEditPaste(&clipboard));
    EXPECT_EQ(Layout(), "4,1:S20 5,1: 6,0:S21 ");
}

// A line element records which of its four sides it reaches. The tools either add a side to the
// line under the caret or create a new line, and the caret moves to the cell where drawing goes
// on.
TEST_F(CSFCEditTest, TheLineToolsDrawDownFromAnElementAndOnToTheRight)
{
    Put(SFC_STEP, 1, 0, "S20");
    Put(SFC_JUMP, 1, 3, "S0");
    // Below a step the chart goes on: a line up into the caret cell, the caret stays.
    m_view->SetCaret({2, 0});
    EXPECT_TRUE(Enabled(32949));
    ASSERT_TRUE(m_view->OnViewCommand(32949));
    auto* line = static_cast<CSFCLine*>(At(2, 0).Get());
    ASSERT_EQ(At(2, 0)->GetType(), SFC_LINE);
    EXPECT_TRUE(line->m_bUp);
    EXPECT_FALSE(line->m_bDown);
    EXPECT_EQ(m_view->GetCaret().nRow, 2);
    // A jump ends its branch: nothing below it.
    m_view->SetCaret({2, 3});
    EXPECT_FALSE(Enabled(32949));
    // The selected line goes on down, and the caret with it.
    m_view->SetCaret({2, 0});
    ASSERT_TRUE(m_view->OnViewCommand(32949));
    EXPECT_TRUE(static_cast<CSFCLine*>(At(2, 0).Get())->m_bDown);
    EXPECT_EQ(m_view->GetCaret().nRow, 3);
    // Back on it, the line turns right and on to the next cell.
    m_view->SetCaret({2, 0});
    EXPECT_TRUE(Enabled(32948));
    ASSERT_TRUE(m_view->OnViewCommand(32948));
    EXPECT_TRUE(static_cast<CSFCLine*>(At(2, 0).Get())->m_bRight);
    EXPECT_EQ(m_view->GetCaret().nCol, 1);
    m_view->RefreshVisibleMap();
    // The caret is now in the empty cell to the right. The same command creates a line there that
    // reaches left, to meet the first one, and no other side.
    ASSERT_TRUE(m_view->OnViewCommand(32948));
    ASSERT_TRUE(At(2, 1));
    auto* next = static_cast<CSFCLine*>(At(2, 1).Get());
    EXPECT_TRUE(next->m_bLeft);
    EXPECT_FALSE(next->m_bRight || next->m_bUp || next->m_bDown);
    // Right and down from the new piece, in one step.
    m_view->SetCaret({2, 1});
    // This command changes two cells: the line at (2,1) gains its right side and a corner reaching
    // left and down appears at (2,2). The caret goes on below the corner, at (3,2).
    ASSERT_TRUE(m_view->OnViewCommand(32951));
    EXPECT_TRUE(static_cast<CSFCLine*>(At(2, 1).Get())->m_bRight);
    auto* corner = static_cast<CSFCLine*>(At(2, 2).Get());
    ASSERT_EQ(At(2, 2)->GetType(), SFC_LINE);
    EXPECT_TRUE(corner->m_bLeft && corner->m_bDown);
    EXPECT_EQ(m_view->GetCaret().nRow, 3);
    EXPECT_EQ(m_view->GetCaret().nCol, 2);
    // Both cells change back with one undo, so no half-drawn connection is left.
    m_doc.Undo();
    EXPECT_FALSE(At(2, 2));
    EXPECT_FALSE(static_cast<CSFCLine*>(At(2, 1).Get())->m_bRight);
}

TEST_F(CSFCEditTest, InstructionsOfTheTreeAreDroppedOnTheirCellOrInsertedAtTheCaret)
{
    const structSFCRect cell = m_view->CellRect({6, 3});
    // Drops arrive in window pixels while cell rectangles are in logical units, so the point is
    // converted at the current zoom and scroll position.
    const QPoint at = m_view->LPtoDP(QPoint(cell.left + 10, cell.top + 5));
    EXPECT_TRUE(m_doc.CanDropInstruction("jump-symbol", at.x(), at.y()));
    // Asking whether a drop is possible already moves the caret to the cell under the pointer.
    EXPECT_EQ(m_view->GetCaret().nRow, 6);
    m_doc.DropInstruction("jump-symbol", at.x(), at.y());
    ASSERT_TRUE(At(6, 3));
    EXPECT_EQ(At(6, 3)->GetType(), SFC_JUMP);
    EXPECT_EQ(m_view->GetCaret().nRow, 7);
    // Inserting takes no point and uses the caret, which the drop left one row lower, at (7,3).
    // After this transition the caret is at row 8, which is why the refused attempts below are
    // checked there.
    m_doc.InsertInstruction("transfer-symbol");
    ASSERT_TRUE(At(7, 3));
    EXPECT_EQ(At(7, 3)->GetType(), SFC_TRANS);
    // No SFC instruction, a point outside the window, or read-only while monitoring: nothing.
    m_doc.InsertInstruction("LD");
    EXPECT_FALSE(At(8, 3));
    EXPECT_FALSE(m_doc.CanDropInstruction("jump-symbol", -5, 10));
    m_host.nMonitoring = 1;
    EXPECT_FALSE(m_doc.CanDropInstruction("jump-symbol", at.x(), at.y()));
    m_doc.InsertInstruction("transfer-symbol");
    EXPECT_FALSE(At(8, 3));
}

} // namespace
