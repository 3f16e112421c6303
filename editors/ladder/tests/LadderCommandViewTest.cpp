// The ladder view as a working tool: the commands and their enabling, the
// keys, the mouse, drops from the instruction tree, and the online values
// and operations while the PLC is monitored.

#include "LadderViewFixture.h"

#include "editors/ladder/LadderCommandIds.h"
#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderSimpleWizardDlg.h"

#include "model/ForceTable.h"
#include "tests/support/ReferenceImage.h"
#include "model/MonitElemBuffer.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "tables/grid/GridClipboard.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

class CLadderCommandViewTest : public CLadderViewFixture {
protected:
    // The EXPECT reports an id that the view does not handle, which would otherwise look just like
    // a disabled command.
    bool Enabled(int id)
    {
        structCommandUI ui;
        EXPECT_TRUE(m_view->OnUpdateViewCommand(id, ui)) << id;
        return ui.bEnabled;
    }
    // Host and document both keep a monitoring state. The host is switched first, so it already
    // reports the new state when the document is told.
    void Monitor(bool on)
    {
        m_host.nMonitoring = on ? 1 : 0;
        m_doc.SetMonitorMode(on);
    }
    // The watch list the last fill handed to the buffer (decimal names).
    static std::vector<std::string> Watched(const CMonitElemBuffer& buffer)
    {
        // Entries without a record are skipped, and the names are sorted so that the comparisons
        // in the tests do not depend on the order of the map's keys.
        CSoftAddrMap map;
        buffer.ReadMonitBuf(&map);
        std::vector<std::string> names;
        for (const auto& [key, record] : map)
            if (record) names.push_back(record->strName);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Column 0 begins to the right of the left margin, so the margin is added before the half
    // cell. Going through DocToDevicePoint makes the point follow the current scroll position.
    QPoint CellCenter(int row, int col) const
    {
        const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
        const structLDPoint p = m_view->DocToDevicePoint({m_doc.GetLeftMargin() + col * W + W / 2, row * H + H / 2});
        return {p.x, p.y};
    }
};

TEST_F(CLadderCommandViewTest, CommandsAreEnabledByReadOnlyLockedAndMonitoring)
{
    Load("[X0] (Y0)");
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 0, true);
    // One row for each command, with the expected state under four conditions: editable,
    // monitored, monitored with online modification allowed, and locked. The whole table is run
    // through once for each condition.
    struct Case {
        int id;
        bool normal, monitoring, onlineModify, locked;
    } cases[] = {
        {ldcmd::ID_CONTACT_NO, true, false, true, false},
        {ldcmd::ID_HLINE, true, false, true, false},
        {ldcmd::ID_CALL, true, false, true, false},
        {ldcmd::ID_BLOCK_COMMENT, true, false, true, false},
        {ldcmd::ID_ROW_INSERT, true, false, true, false},
        {ldcmd::ID_COPY, true, true, true, false},
        {ldcmd::ID_CUT, true, false, true, false},
        {ldcmd::ID_DELETE, true, false, true, false},
        {ldcmd::ID_SELECT_ALL, true, true, true, false},
        {ldcmd::ID_TOGGLE_CONTACT, true, false, true, false},
        {ldcmd::ID_EDIT_GLOBALS, true, false, true, false},
        {ldcmd::ID_FORMAT, true, true, true, false},
        {ldcmd::ID_PRINT, true, false, false, false},
        {ldcmd::ID_PRINT_PREVIEW, true, false, false, false},
        {ldcmd::ID_UNFORCE_ALL, false, true, true, false},
        {ldcmd::ID_READ_FORCED, false, true, true, false},
        {ldcmd::ID_LOCATE_SFC, false, false, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Enabled(c.id), c.normal) << "normal " << c.id;
    Monitor(true);
    for (const Case& c : cases) EXPECT_EQ(Enabled(c.id), c.monitoring) << "monitoring " << c.id;
    // Monitoring stays on here; the flag only lifts the ban on editing. Printing remains disabled
    // and the force commands remain enabled.
    m_host.bOnlineModify = true;
    for (const Case& c : cases) EXPECT_EQ(Enabled(c.id), c.onlineModify) << "online modify " << c.id;
    // Both states are switched off before the lock is set, so the last column shows the effect of
    // the lock alone.
    m_host.bOnlineModify = false;
    Monitor(false);
    m_doc.GetData()->SetLocked(true);
    for (const Case& c : cases) EXPECT_EQ(Enabled(c.id), c.locked) << "locked " << c.id;

    // Undo follows the history; edit-globals never on an edge or a line.
    m_doc.GetData()->SetLocked(false);
    EXPECT_FALSE(Enabled(ldcmd::ID_UNDO));
    m_view->MoveCaretTo(1, 0, true);
    // Placing the edge is the first recorded change, which is what turns Undo from disabled to
    // enabled.
    m_view->PlaceDirect(LD_CONTACT_RISE);
    EXPECT_TRUE(Enabled(ldcmd::ID_UNDO));
    // The caret is set onto the new edge explicitly, so the check for editing globals looks at
    // that element wherever placing left the caret.
    m_view->MoveCaretTo(1, 0, true);
    ASSERT_NE(m_doc.GetElemByCoor(1, 0), nullptr);
    EXPECT_FALSE(Enabled(ldcmd::ID_EDIT_GLOBALS));
}

TEST_F(CLadderCommandViewTest, CommentLineCommandsStoreTheSettingOnceAndCheckTheirItem)
{
    CSimpleDatas settings;
    CSimpleDatas* before = CResourceCenter::m_pSimpleDatas;
    // The settings are reached through a global pointer. It is aimed at a local object for the
    // test and must be put back before that object goes out of scope, or later tests would read a
    // dangling pointer.
    CResourceCenter::m_pSimpleDatas = &settings;
    // The grid size is global as well, so its height before the command is kept to measure the
    // change and to check that zero comment lines restores it.
    const int height = static_cast<int>(g_LDGridSize.nHeight);
    ASSERT_TRUE(m_view->OnViewCommand(ldcmd::ID_COMMENT_LINES_2));
    long lines = 0;
    EXPECT_TRUE(settings.Get("nElemCommentLine", lines));
    EXPECT_EQ(lines, 2);
    const int taller = static_cast<int>(g_LDGridSize.nHeight);
    EXPECT_GT(taller, height);
    structCommandUI ui;
    ASSERT_TRUE(m_view->OnUpdateViewCommand(ldcmd::ID_COMMENT_LINES_2, ui));
    // The item needs both flags: bHasCheck says that it carries a check mark at all, bChecked that
    // the mark is on.
    EXPECT_TRUE(ui.bHasCheck && ui.bChecked);
    ASSERT_TRUE(m_view->OnUpdateViewCommand(ldcmd::ID_COMMENT_LINES_4, ui));
    EXPECT_FALSE(ui.bChecked);
    // The second time nothing changes.
    ASSERT_TRUE(m_view->OnViewCommand(ldcmd::ID_COMMENT_LINES_2));
    EXPECT_EQ(static_cast<int>(g_LDGridSize.nHeight), taller);
    ASSERT_TRUE(m_view->OnViewCommand(ldcmd::ID_COMMENT_LINES_0));
    EXPECT_EQ(static_cast<int>(g_LDGridSize.nHeight), height);
    CResourceCenter::m_pSimpleDatas = before;
    // The grid is measured again with the restored settings, so that the shared size does not
    // carry this test's choice into the next.
    m_view->RecalcGridSize(false);
}

TEST_F(CLadderCommandViewTest, AnInnerLadderLocatesItsOwningElement)
{
    // Owner and diagram are declared before the document and the view that point to them, so they
    // are destroyed after them.
    CFakeLadderOwner owner;
    CLDData diagram;
    CLadderDoc inner;
    inner.SetInnerLadder(&diagram, CLadderDoc::KIND_STEP, &owner);
    CLadderView view(&inner);
    structCommandUI ui;
    // The same command is disabled in every state of an ordinary ladder; here the owner makes it
    // available, and running it reaches the owner exactly once.
    ASSERT_TRUE(view.OnUpdateViewCommand(ldcmd::ID_LOCATE_SFC, ui));
    EXPECT_TRUE(ui.bEnabled);
    ASSERT_TRUE(view.OnViewCommand(ldcmd::ID_LOCATE_SFC));
    EXPECT_EQ(owner.nLocated, 1);
}

TEST_F(CLadderCommandViewTest, PlacingCommandsRefuseABlockCommentRow)
{
    // Row 0 is a comment and row 1 holds a contact, which gives both refusals a place: elements on
    // the comment row, then a comment on the element row.
    Load("#note\n[X0]");
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 0, true);
    const std::string before = Grid();
    for (int id : {ldcmd::ID_CONTACT_NO, ldcmd::ID_CONTACT_NC, ldcmd::ID_CONTACT_RISE, ldcmd::ID_CONTACT_FALL,
                   ldcmd::ID_STEP, ldcmd::ID_COMPARE, ldcmd::ID_COIL, ldcmd::ID_BOX, ldcmd::ID_CALL, ldcmd::ID_HLINE,
                   ldcmd::ID_VLINE, ldcmd::ID_INVERT}) {
        // Without this, the message left by the previous command could pass for the refusal of
        // this one.
        m_host.prompter.Clear();
        ASSERT_TRUE(m_view->OnViewCommand(id));
        ASSERT_FALSE(Messages().empty()) << id;
        EXPECT_EQ(LastMessage(), g_fLoadString(62265)) << id;
    }
    // Compared after the whole loop, so a command that both complained and placed something would
    // still be caught.
    EXPECT_EQ(Grid(), before);
    m_view->MoveCaretTo(1, 0, true);
    // The reverse case: a row that already holds an element refuses a block comment, with a
    // different message.
    m_view->OnViewCommand(ldcmd::ID_BLOCK_COMMENT);
    EXPECT_EQ(LastMessage(), g_fLoadString(62264));
}

TEST_F(CLadderCommandViewTest, KeysMoveByElementsAndTypingNeedsAnEditableCell)
{
    Load("{MOV D0 D1 D2} (Y0)\n#note\n");
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 0, true);
    // The width is asked of the element and not written as a number, since Right must jump over
    // the entire box to the first cell after it.
    const int width = m_doc.GetElemByCoor(0, 0)->GetWidth();
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    EXPECT_EQ(m_view->GetCaretCol(), width);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    EXPECT_EQ(m_view->GetCaretCol(), 0);  // a block comment does not move
    // A letter normally opens the input dialog; the caret is still on the comment row, so nothing
    // may open.
    QTest::keyClick(m_view.get(), Qt::Key_X);
    EXPECT_FALSE(m_view->IsInputDialogOpen());  // not on a comment row
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    // End goes to the last column of the ladder, not to the last element of the row.
    EXPECT_EQ(m_view->GetCaretCol(), CLDData::nMaxCol);

    // While monitoring without online modification typing does nothing.
    Monitor(true);
    QTest::keyClick(m_view.get(), Qt::Key_X);
    EXPECT_FALSE(m_view->IsInputDialogOpen());
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    EXPECT_NE(m_doc.GetElemByCoor(0, 0), nullptr);
    Monitor(false);
    // End left the caret in the last column, so it is set back onto the box before Delete is tried
    // with monitoring off.
    m_view->MoveCaretTo(0, 0, true);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    EXPECT_EQ(m_doc.GetElemByCoor(0, 0), nullptr);
}

TEST_F(CLadderCommandViewTest, DownGoesOneRowPastTheDiagramWhereANewNetworkIsTyped)
{
    Load("[X0] (Y0)\n[X1] (Y1)");
    m_view->FullRefresh();
    m_view->MoveCaretTo(1, 0, true);
    // The diagram occupies rows 0 and 1, so row 2 is the first empty one and the place for a new
    // network.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    EXPECT_EQ(m_view->GetCaretRow(), 2);
    // No further: the row after the diagram is the last the keys reach.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    EXPECT_EQ(m_view->GetCaretRow(), 2);
    QTest::keyClick(m_view.get(), Qt::Key_L);
    ASSERT_TRUE(m_view->IsInputDialogOpen());
    // The L pressed on the view both opened the dialog and became its first letter, so the
    // remaining keys complete LD X2.
    QTest::keyClicks(m_view->InputDialog()->Edit(), "D X2");
    QTest::keyClick(m_view->InputDialog()->Edit(), Qt::Key_Return);
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)\n[X1] (Y1)\n[X2]"));
    // From there Down reaches the next new row.
    m_view->MoveCaretTo(2, 0, true);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    EXPECT_EQ(m_view->GetCaretRow(), 3);
}

TEST_F(CLadderCommandViewTest, PastedTextIsTypedWhenItIsOneInstructionAndRefusedAloudOtherwise)
{
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 0, true);
    CGridMemoryClipboard board;
    // Blanks and the line end surround the instruction on purpose: the dialog must receive the
    // trimmed LD X7.
    board.SetText("  LD X7\r\n");
    // The result is false although the dialog opens, so callers cannot tell from it whether the
    // text was taken; the dialog's state is checked instead.
    EXPECT_FALSE(m_view->OnEditPaste(&board));
    ASSERT_TRUE(m_view->IsInputDialogOpen());
    EXPECT_EQ(m_view->InputDialog()->Edit()->text(), "LD X7");
    // The pasted text only fills the dialog. The diagram changes when Return accepts it, exactly
    // as with typed text.
    QTest::keyClick(m_view->InputDialog()->Edit(), Qt::Key_Return);
    EXPECT_EQ(Grid(), Canonical("[X7]"));
    EXPECT_TRUE(Messages().empty());

    // Several lines are no instruction the ladder can take: said so, nothing changes.
    board.SetText("LD X0\nOUT Y0\n");
    EXPECT_FALSE(m_view->OnEditPaste(&board));
    EXPECT_FALSE(m_view->IsInputDialogOpen());
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(64210)});
    EXPECT_EQ(Grid(), Canonical("[X7]"));
}

TEST_F(CLadderCommandViewTest, DraggingIntoTheMarginSelectsWholeRowsAndOutsideTheWindowScrolls)
{
    std::string grid;
    for (int r = 0; r < 60; ++r) grid += "[X0] (Y0)\n";
    Load(grid);
    m_view->FullRefresh();
    // The press sets the caret and with it the fixed end of the selection, row 1, from which the
    // drag extends.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(1, 2));
    EXPECT_EQ(m_view->GetCaretRow(), 1);
    // The event is built by hand because a drag needs the left button among the held buttons,
    // while the button that caused a move event is none. An x of 2 lies in the left margin, level
    // with row 3.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, CellCenter(3, 0).y()), QPointF(2, CellCenter(3, 0).y()),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &move);
    int r1, r2, c1, c2;
    m_view->SelectedCells(r1, r2, c1, c2);
    EXPECT_EQ(std::make_pair(r1, r2), std::make_pair(1, 3));
    const structLDRect sel = m_view->GetSelection();
    // Both corners name column 0, yet the rectangle spans whole rows: the last argument asks for
    // that, and a drag into the margin must give the same.
    EXPECT_EQ(sel, m_view->GetSelectionRect({1, 0}, {3, 0}, true));
    // Although it ends in the margin, the pointer is still inside the window, so no scrolling may
    // have started.
    EXPECT_FALSE(m_view->IsAutoScrolling());

    // Thirty pixels below the viewport is outside the window, which starts the scrolling; the
    // release at the same point must stop it, or the view would run on without a held button.
    const QPoint below(20, m_view->viewport()->height() + 30);
    QMouseEvent out(QEvent::MouseMove, below, below, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &out);
    EXPECT_TRUE(m_view->IsAutoScrolling());
    EXPECT_EQ(m_view->AutoScrollInterval(), 100);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(m_view->IsAutoScrolling());
}

TEST_F(CLadderCommandViewTest, DroppedInstructionsGoThroughThePlaceCheckAndTheirDialog)
{
    Load("#note\n");
    m_view->FullRefresh();
    EXPECT_EQ(CLadderView::ClassifyText("LDI"), LD_CONTACT_NC);
    // 9999 is the answer for a text that names no instruction, so callers must test for it before
    // using the result as an element type.
    EXPECT_EQ(CLadderView::ClassifyText("NOSUCH"), 9999);
    const QPoint comment = CellCenter(0, 1);
    EXPECT_FALSE(m_view->CanInsertTextAt("LDI", comment.x(), comment.y()));
    const QPoint empty = CellCenter(1, 1);
    EXPECT_TRUE(m_view->CanInsertTextAt("LDI", empty.x(), empty.y()));
    // The question alone already moves the caret to the cell under the pointer.
    EXPECT_EQ(m_view->GetCaretRow(), 1);

    std::string seeded;
    // The timer is armed before the insertion, because the dialog is modal and InsertTextAt does
    // not return until it closes. The lambda then runs inside the dialog's own event loop, reads
    // the seeded mnemonic and rejects it.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CLadderSimpleWizardDlg*>(QApplication::activeModalWidget())) {
            seeded = dialog->Wizard().Mnemonic();
            dialog->reject();
        }
    });
    // The lower-case text must reach the wizard as LDI, so the case of a dropped word does not
    // matter.
    m_view->InsertTextAt("ldi", empty.x(), empty.y(), false);
    EXPECT_EQ(seeded, "LDI");

    // A rising edge dropped is placed at once.
    m_view->DropAt("EU", empty.x(), empty.y());
    EXPECT_EQ(m_doc.GetElemByCoor(1, 1)->GetType(), LD_CONTACT_RISE);
}

TEST_F(CLadderCommandViewTest, TheWatchListHoldsWhatIsVisible)
{
    // Row 0 and row 40 hold elements and the 39 rows between are empty, so the two never share the
    // window and the watch list tells which one is in view.
    std::string grid = "[X10] (Y0)\n";
    for (int r = 1; r < 40; ++r) grid += ".\n";
    grid += "[M5] (Y1)\n";
    Load(grid);
    m_view->FullRefresh();
    CMonitElemBuffer buffer;

    m_doc.m_bWatchListChanged = false;
    // Without monitoring, filling returns false and leaves the buffer empty.
    EXPECT_FALSE(m_doc.FillMonitorBuffer(&buffer));
    EXPECT_EQ(buffer.GetCount(), 0);

    Monitor(true);
    // A fill acts on this flag and clears it, so it is set by hand to make sure that the list is
    // built now.
    m_doc.m_bWatchListChanged = true;
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&buffer));
    EXPECT_EQ(Watched(buffer), (std::vector<std::string>{"X8", "Y0"}));  // X10 octal is element 8
    EXPECT_FALSE(m_doc.m_bWatchListChanged);

    // Scrolling while monitoring marks the list changed; the coil above leaves it.
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    EXPECT_TRUE(m_doc.m_bWatchListChanged);
    // The list is replaced and not added to: X8 and Y0 from the first window are gone.
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&buffer));
    EXPECT_EQ(Watched(buffer), (std::vector<std::string>{"M5", "Y1"}));

    // Monitoring on again does nothing; off clears the address lists.
    LDElemPtr m5 = m_doc.GetElemByCoor(40, 0);
    // The fill has just gathered the addresses of M5. This must hold first, or the check after
    // switching monitoring on again would prove nothing.
    ASSERT_FALSE(m5->IsAddrListStale());
    Monitor(true);
    EXPECT_FALSE(m5->IsAddrListStale());
    // Switching off empties the list kept in the element itself, not just the buffer.
    Monitor(false);
    EXPECT_TRUE(m5->GetAddrList().empty());
}

TEST_F(CLadderCommandViewTest, AStaleElementThatFailsVerificationKeepsItsAddressesAndAWideBoxTakesPart)
{
    Load("{MOV D7 D8} (Y0)");
    m_view->FullRefresh();
    Monitor(true);
    CMonitElemBuffer buffer;
    // The first fill stores the addresses of the valid text in the box, and the later part of the
    // test relies on them.
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&buffer));
    EXPECT_EQ(Watched(buffer), (std::vector<std::string>{"D7", "D8", "Y0"}));
    // The box scrolled half out to the left still watches.
    m_view->horizontalScrollBar()->setValue(m_doc.GetLeftMargin() + static_cast<int>(g_LDGridSize.nWidth));
    LDElemPtr box = m_doc.GetElemByCoor(0, 0);
    box->SetText("MOV D7");  // no longer a valid line
    box->SetAddrListStale();
    // Marking the element stale is not enough for a new fill, so the document's flag is set too.
    m_doc.m_bWatchListChanged = true;
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&buffer));
    const auto watched = Watched(buffer);
    // The shortened text gives no new addresses, so D7 can come only from the list gathered
    // before.
    EXPECT_NE(std::find(watched.begin(), watched.end(), "D7"), watched.end());
    // The mark stays because the check failed; clearing it would make the old addresses pass for
    // those of the new text.
    EXPECT_TRUE(box->IsAddrListStale());
}

TEST_F(CLadderCommandViewTest, ForceWriteAndUnforceFollowTheCaretElement)
{
    Load("[X10] {CALL SUB1} (Y0)\n{LD= 1 2} (Y1)");
    m_view->FullRefresh();
    CForceTable& table = m_host.forceTable;
    Monitor(true);
    m_view->MoveCaretTo(0, 0, true);
    EXPECT_TRUE(Enabled(ldcmd::ID_FORCE));
    EXPECT_TRUE(Enabled(ldcmd::ID_WRITE));
    // Nothing is forced yet, so there is nothing to release, while force and write are already
    // offered.
    EXPECT_FALSE(Enabled(ldcmd::ID_UNFORCE));
    // The force table knows X10 as element 8.
    CSoftAddrMap forced;
    // The contact is written X10 in octal, and the table names the same element X8 in decimal.
    // Unforce becomes available only if the view converts between the two.
    forced.AddElem({"X8", "ON", softaddr::kBool});
    table.InitForceTable(forced);
    EXPECT_TRUE(Enabled(ldcmd::ID_UNFORCE));
    m_view->OnViewCommand(ldcmd::ID_FORCE);
    ASSERT_EQ(m_host.elementDialogs.size(), 1u);
    EXPECT_EQ(m_host.elementDialogs[0], ELEMENT_VALUE_FORCE);
    // The dialog receives the name as the ladder writes it, X10, and not the decimal name used by
    // the force table.
    EXPECT_NE(m_host.elementDialogMaps[0].Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, "X10")), nullptr);

    // A call: no force, write or unforce.
    m_view->MoveCaretTo(0, 1, true);
    EXPECT_FALSE(Enabled(ldcmd::ID_FORCE));
    EXPECT_FALSE(Enabled(ldcmd::ID_WRITE));
    EXPECT_FALSE(Enabled(ldcmd::ID_UNFORCE));
    // Constants only: nothing to force, write or watch.
    m_view->MoveCaretTo(1, 0, true);
    EXPECT_FALSE(Enabled(ldcmd::ID_FORCE));
    EXPECT_FALSE(Enabled(ldcmd::ID_WRITE));
    EXPECT_FALSE(Enabled(ldcmd::ID_MONITOR_TABLE_1));
    EXPECT_FALSE(m_view->ContextMenuItems().back().bEnabled);
    // The compare box starts in column 0, so its width is the column of the coil behind it.
    m_view->MoveCaretTo(1, m_doc.GetElemByCoor(1, 0)->GetWidth(), true);
    EXPECT_TRUE(Enabled(ldcmd::ID_MONITOR_TABLE_1));
    // The context menu's monitor-table popup follows the same rule.
    m_host.monitorMenu = {{ldcmd::ID_MONITOR_TABLE_1, "1"}, {ldcmd::ID_MONITOR_TABLE_1 + 2, "3"}};
    // The menu is fetched again because its entries depend on the caret and on the host's monitor
    // tables, both of which have changed.
    auto items = m_view->ContextMenuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().strText, g_fLoadString(62835));
    EXPECT_TRUE(items.back().bEnabled);
    ASSERT_EQ(items.back().children.size(), 2u);
    // The second entry carries the first id plus 2, not plus 1, so the check below shows that the
    // entry's own id is run and not its position in the menu.
    m_view->RunMenuCommand(items.back().children[1].nId);
    ASSERT_EQ(m_host.addedToMonitorTables.size(), 1u);
    EXPECT_EQ(m_host.addedToMonitorTables[0].nCommandId, ldcmd::ID_MONITOR_TABLE_1 + 2);
    EXPECT_EQ(m_host.addedToMonitorTables[0].strElement, "Y1");
}

TEST_F(CLadderCommandViewTest, MonitoredDrawingLooksLikeTheStoredReference)
{
    CSimpleDatas settings;
    CSimpleDatas* before = CResourceCenter::m_pSimpleDatas;
    // Empty settings replace the global ones, so the drawing does not depend on settings left by
    // another test. The grid is measured again below, before anything is drawn.
    CResourceCenter::m_pSimpleDatas = &settings;
    Load("[X0] [/X1] (Y0)\n{MOV D0 D1} .\n");
    m_view->RecalcGridSize(true);
    m_view->FullRefresh();
    Monitor(true);
    CMonitElemBuffer buffer;
    // The order follows a monitoring round: the document fills the watch list, values are written
    // into the same buffer, and the document then reads them back for drawing.
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&buffer));
    CSoftAddrMap values;
    values.AddElem({"X0", "ON", softaddr::kBool, 0, 0, 1});
    // X1 is a normally closed contact, so the value ON opens it; X0, normally open, is closed by
    // the same value.
    values.AddElem({"X1", "ON", softaddr::kBool, 0, 0, 1});
    values.AddElem({"Y0", "ON", softaddr::kBool, 0, 0, 1});
    values.AddElem({"D0", "1234", softaddr::kInt, 0, 0, 1});
    values.AddElem({"D1", "-5", softaddr::kInt, 0, 0, 1});
    buffer.WriteMonitBuf(&values, 1);
    ASSERT_TRUE(m_doc.ReadMonitorBuffer(&buffer));
    EXPECT_EQ(m_doc.MonitorValue(softaddr::kInt, "D0")->strValue, "1234");
    // The caret is parked in row 1, away from the three cells of row 0 whose pixels are counted
    // below.
    m_view->MoveCaretTo(1, 5, true);
    QImage image(QSize(480, 200), QImage::Format_RGB32);
    {
        // The painter lives in a block of its own, so it has finished with the image before the
        // comparison and the pixel count read it.
        QPainter p(&image);
        m_view->RenderTo(p, image.size());
    }
    CResourceCenter::m_pSimpleDatas = before;
    g_fExpectMatchesReference(image, std::string(TARVIK_TEST_DATA_DIR) + "/ladder_monitor.png");
    // The closed contact X0 and the coil are filled with the watch colour; the open X1 is not.
    auto watchPixels = [&](int row, int col) {
        // The image starts at the document's origin, so a cell is found from margin, column and
        // row without the scroll conversion used for mouse points.
        const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
        int n = 0;
        for (int y = row * H; y < (row + 1) * H; ++y)
            for (int x = m_doc.GetLeftMargin() + col * W; x < m_doc.GetLeftMargin() + (col + 1) * W; ++x)
                if (image.pixel(x, y) == m_view->DrawItems().watch.rgb()) ++n;
        return n;
    };
    // The three counts tell a fill from a mere difference in the picture: X0 and the coil must
    // show the watch colour, while a single such pixel in the cell of X1 fails the test.
    EXPECT_GT(watchPixels(0, 0), 10);
    EXPECT_EQ(watchPixels(0, 1), 0);
    EXPECT_GT(watchPixels(0, 2), 10);
}

} // namespace
