// The ladder editor's instruction dialogs and the view's find requests, on
// the offscreen platform over the QX310KA model's real line verifier.

#include "LadderViewFixture.h"

#include "editors/ladder/LDCallDlg.h"
#include "editors/ladder/LadderBlockCommDlg.h"
#include "editors/ladder/LadderComplexWizardDlg.h"
#include "editors/ladder/LadderEditCommDlg.h"
#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderSimpleWizardDlg.h"
#include "editors/ladder/MultiSpinCtr.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"
#include "model/VarTable.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the ladder editor's dialogs and find requests with key clicks, mouse clicks or direct
// accept() calls, then checks the dialog's own state, the diagram as Grid() text and the message a
// refusal leaves. The popup tests work on the input dialog the view owns, reached through Input().
// The wizard, call and comment dialogs are built on the stack with the view as parent. A refused
// accept() must leave the result other than Accepted and the dialog usable, so several tests
// correct the input and accept again.
class CLadderDialogTest : public CLadderViewFixture {
protected:
    CLadderManualInputDlg* Input() const { return m_view->InputDialog(); }
    std::string Shown() const { return Input()->GetText(); }
    // Returns void because ASSERT_GE needs that. A missing entry ends only this helper: the
    // calling test is marked failed but runs on with the old selection.
    static void Choose(QComboBox* list, const QString& text)
    {
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
    }
};

TEST_F(CLadderDialogTest, ALetterOpensThePopupBelowTheCaretAndEnterInsertsTheLine)
{
    m_view->MoveCaretTo(0, 0, true);
    QTest::keyClick(m_view.get(), Qt::Key_5);
    EXPECT_FALSE(m_view->IsInputDialogOpen());  // digits do nothing
    QTest::keyClick(m_view.get(), Qt::Key_L, Qt::NoModifier);
    ASSERT_TRUE(m_view->IsInputDialogOpen());
    EXPECT_EQ(Shown(), "l");
    // The caret must stand after the letter with nothing selected. Otherwise the next key would
    // replace the "l", and the text typed below would not complete "lD X0", which is accepted
    // despite its mixed case.
    EXPECT_TRUE(Input()->Edit()->selectedText().isEmpty());
    // The selection is in document coordinates and the popup's position in screen coordinates, so
    // the edge goes through device and viewport coordinates first. Only y matters here.
    const QPoint cellBottom = m_view->viewport()->mapToGlobal(
        QPoint(0, m_view->DocToDevicePoint({0, m_view->GetSelection().bottom}).y));
    EXPECT_GE(Input()->y(), cellBottom.y());

    QTest::keyClicks(Input()->Edit(), "D X0");
    QTest::keyClick(Input()->Edit(), Qt::Key_Return);
    EXPECT_FALSE(m_view->IsInputDialogOpen());
    EXPECT_EQ(Grid(), Canonical("[X0]"));
}

TEST_F(CLadderDialogTest, OnTheLastScreenLineThePopupOpensAboveTheCell)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. On a screen with rows 0
    // to 799, a view 300 high moves to 500 and ends exactly at 799.
    m_view->move(screen.left(), screen.bottom() - m_view->height() + 1);
    // The division drops a partly visible row: if 300 pixels hold cells 80 high, rows is 3 and the
    // caret goes to row 2, the last one shown whole.
    const int rows = m_view->viewport()->height() / static_cast<int>(g_LDGridSize.nHeight);
    m_view->MoveCaretTo(rows - 1, 0, true);
    m_view->OpenInputDialog(CLadderManualInputDlg::MODE_INSERT, "X", -1);
    ASSERT_TRUE(m_view->IsInputDialogOpen());
    const QPoint cellTop = m_view->viewport()->mapToGlobal(
        QPoint(0, m_view->DocToDevicePoint({0, m_view->GetSelection().top}).y));
    EXPECT_LE(Input()->y() + Input()->height(), cellTop.y());
    // y() plus height() is the first row below the popup, so it may equal the cell's top or lie
    // one past the screen's last row.
    EXPECT_LE(Input()->y() + Input()->height(), screen.bottom() + 1);
}

TEST_F(CLadderDialogTest, RefusalsKeepThePopupOpenAndEscapeChangesNothing)
{
    m_view->OpenInputDialog(CLadderManualInputDlg::MODE_INSERT, "", -1);
    QTest::keyClick(Input()->Edit(), Qt::Key_Return);
    EXPECT_TRUE(m_view->IsInputDialogOpen());
    EXPECT_EQ(LastMessage(), g_fLoadString(63096));

    // Emptied so that the single compile message counted below can only come from the LDX line.
    CErrorCenter::ClearAllMessage();
    QTest::keyClicks(Input()->Edit(), "LDX X1");
    QTest::keyClick(Input()->Edit(), Qt::Key_Return);
    EXPECT_TRUE(m_view->IsInputDialogOpen());
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 1u);

    QTest::keyClick(Input()->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(m_view->IsInputDialogOpen());
    EXPECT_TRUE(m_doc.GetData()->IsEmpty());
}

TEST_F(CLadderDialogTest, DoubleClickingAnElementOpensItsLine)
{
    Load("[^] (Y0)");
    m_view->FullRefresh();
    // The middle of cell (0, 0): half a cell right of the left margin and half a cell down.
    const structLDPoint cell = m_view->DocToDevicePoint(
        {m_doc.GetLeftMargin() + static_cast<int>(g_LDGridSize.nWidth) / 2, static_cast<int>(g_LDGridSize.nHeight) / 2});
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.x, cell.y));
    ASSERT_TRUE(m_view->IsInputDialogOpen());
    // A rising-edge contact has no operand, so its line is the bare instruction.
    EXPECT_EQ(Shown(), "EU");
    EXPECT_EQ(Input()->GetMode(), CLadderManualInputDlg::MODE_MODIFY);
    EXPECT_EQ(Input()->GetElemKind(), LD_CONTACT_RISE);
    m_view->CloseInputDialog();

    // A coil modified: a contact line is refused, an output line replaces it.
    m_view->MoveCaretTo(0, 1, true);
    m_view->EditCaretElement();
    EXPECT_EQ(Shown(), "OUT Y0");
    // The refused line leaves the popup open on the same coil, so the next text can be accepted
    // without opening it again. The final grid also shows that the contact, whose popup was closed
    // without accepting, is unchanged.
    Input()->Edit()->setText("LD X1");
    Input()->accept();
    EXPECT_EQ(LastMessage(), g_fLoadString(62809));
    Input()->Edit()->setText("OUT Y2");
    Input()->accept();
    EXPECT_FALSE(m_view->IsInputDialogOpen());
    EXPECT_EQ(Grid(), Canonical("[^] (Y2)"));
}

TEST_F(CLadderDialogTest, TheContactWizardStepsInOctalAndTheVerifierJudgesTheNumber)
{
    CLadderSimpleWizardDlg dialog("LD", LD_CONTACT_NO, &m_doc, Model().inst, m_view.get());
    ASSERT_EQ(dialog.NameList()->count(), 8);
    EXPECT_EQ(dialog.NameList()->currentText(), "X");
    dialog.NumberField()->setText("7");
    // X numbers count in octal, so 7 is followed by 10. The Up key steps the same way, and from
    // 177, which is 127 in decimal, it wraps to 0.
    dialog.Spin()->StepBy(1);
    EXPECT_EQ(dialog.NumberField()->text(), "10");
    dialog.NumberField()->setText("177");
    QTest::keyClick(dialog.NumberField(), Qt::Key_Up);
    EXPECT_EQ(dialog.NumberField()->text(), "0");

    Choose(dialog.NameList(), "M");
    // The field takes the number as typed; only accept() has it verified. M2048 is refused with
    // one compile message and nothing is placed, while M2047 passes in the same dialog.
    dialog.NumberField()->setText("2048");
    CErrorCenter::ClearAllMessage();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 1u);
    EXPECT_TRUE(m_doc.GetData()->IsEmpty());
    dialog.NumberField()->setText("2047");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Grid(), Canonical("[M2047]"));
}

TEST_F(CLadderDialogTest, TheApplicationWizardBuildsTheLineFromItsRows)
{
    // The instruction is found although given in lower case. The line is its name followed by each
    // row's value in the notation of the row's kind: D with 10 gives D10, the first constant kind
    // leaves 100 as it is, and the second turns FF into 16#FF. The fields themselves hold only
    // what was typed.
    CLadderComplexWizardDlg dialog(&m_doc, Model().inst, CLadderComplexWizard::MODE_APPLICATION, "mov", m_view.get());
    EXPECT_EQ(dialog.GroupList()->currentData().toInt(), 0);
    EXPECT_EQ(dialog.InstructionList()->currentText(), "MOV");
    ASSERT_EQ(dialog.ShownRows(), 2);
    EXPECT_FALSE(dialog.DescriptionText()->text().isEmpty());

    // A row without a kind.
    dialog.accept();
    EXPECT_EQ(LastMessage(), g_fLoadString(62207));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    Choose(dialog.Row(0).pKinds, QString::fromStdString(g_fLoadString(63012)));
    dialog.Row(0).pValue->setText("100");
    Choose(dialog.Row(1).pKinds, "D");
    EXPECT_TRUE(dialog.Row(1).bIndex);
    dialog.Row(1).pValue->setText("10");
    // Choosing the same kind again keeps what was typed.
    dialog.Row(1).pKinds->setCurrentIndex(dialog.Row(1).pKinds->currentIndex());
    EXPECT_EQ(dialog.CurrentLine(), "MOV 100 D10");
    Choose(dialog.Row(0).pKinds, QString::fromStdString(g_fLoadString(63013)));
    dialog.Row(0).pValue->setText("FF");
    EXPECT_EQ(dialog.CurrentLine(), "MOV 16#FF D10");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_doc.GetElemByCoor(0, 0)->GetWholeInstruction(), "MOV 16#FF D10");

    // In compare mode the group is fixed, so its list is disabled and only the instruction can be
    // chosen.
    CLadderComplexWizardDlg compare(&m_doc, Model().inst, CLadderComplexWizard::MODE_COMPARE, "", m_view.get());
    EXPECT_FALSE(compare.GroupList()->isEnabled());
    EXPECT_GE(compare.InstructionList()->findText("LD<>"), 0);
    CLadderComplexWizardDlg asc(&m_doc, Model().inst, CLadderComplexWizard::MODE_APPLICATION, "ASC", m_view.get());
    EXPECT_EQ(asc.ShownRows(), 2);
}

TEST_F(CLadderDialogTest, TheCallDialogShowsParametersAndOnlyTheirValuesCanBeEdited)
{
    CTempDir dir;
    CLDData sub;
    CLVTItem in, temp;
    in.strName = "SPEED";
    in.strAddress = "LM0";
    in.nIOType = LVT_IN;
    in.nDataType = 2;
    temp.strName = "T";
    temp.nIOType = LVT_TEMP;
    sub.GetLVTList().Add(in);
    // The same item is added twice and the second renamed, which gives two input parameters, SPEED
    // and LIMIT. The temporary added after them must not get a row.
    sub.GetLVTList().Add(in);
    sub.GetLVTList().Items()[1].strName = "LIMIT";
    sub.GetLVTList().Add(temp);
    const std::string path = (dir.path / "SUB1.LD").string();
    // The dialog is handed only the file list, so the subroutine's variables have to be on disk
    // before it is built.
    ASSERT_TRUE(sub.SaveFile(path));
    // The same ID as the SELF entry below, which is how the dialog can tell the open program and
    // leave it out of its list.
    m_doc.SetFileID(9);
    FilePropList files;
    files.push_back({.nFileID = 2, .FileType = k_nFileLD, .ProgType = k_nProgSubroutine, .FileName = path, .Caption = "SUB1"});
    files.push_back({.nFileID = 9, .FileType = k_nFileLD, .ProgType = k_nProgSubroutine, .Caption = "SELF"});

    // The operands after the name fill the value column in parameter order: D0 goes to SPEED and 5
    // to LIMIT.
    CLDCallDlg change(&m_doc, &files, "CALL SUB1 D0 5", m_view.get());
    EXPECT_EQ(change.SubroutineList()->count(), 1);  // not the program itself
    EXPECT_EQ(change.SubroutineList()->currentText(), "SUB1");
    ASSERT_EQ(change.Grid()->rowCount(), 2);
    EXPECT_EQ(change.Grid()->item(0, 0)->text(), "SPEED");
    EXPECT_EQ(change.Grid()->item(0, CLDCallDlg::k_nValueColumn)->text(), "D0");
    EXPECT_EQ(change.Grid()->item(1, CLDCallDlg::k_nValueColumn)->text(), "5");
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ((change.Grid()->item(0, c)->flags() & Qt::ItemIsEditable) != 0, c == CLDCallDlg::k_nValueColumn) << c;

    // Blanks alone count as empty. The message numbers rows from 1 and the grid from 0, so row 2
    // in the text is the current row 1.
    change.Grid()->item(1, CLDCallDlg::k_nValueColumn)->setText("   ");
    change.accept();
    EXPECT_EQ(LastMessage(), "第2行：参数值不能为空");
    EXPECT_EQ(change.Grid()->currentRow(), 1);
    EXPECT_NE(change.result(), QDialog::Accepted);

    // With no line to start from, the refusal is a different message from the one for an empty
    // value.
    CLDCallDlg fresh(&m_doc, &files, "", m_view.get());
    fresh.accept();
    EXPECT_EQ(LastMessage(), g_fLoadString(63078));

    // A subroutine of temporaries only: no rows, and the call alone.
    CLDData temps;
    temps.GetLVTList().Add(temp);
    const std::string tempPath = (dir.path / "SUB3.LD").string();
    ASSERT_TRUE(temps.SaveFile(tempPath));
    // Joins the list only now, because the count of one subroutine checked above would not hold
    // with it present.
    files.push_back({.nFileID = 3, .FileType = k_nFileLD, .ProgType = k_nProgSubroutine, .FileName = tempPath, .Caption = "SUB3"});
    CLDCallDlg plain(&m_doc, &files, "", m_view.get());
    Choose(plain.SubroutineList(), "SUB3");
    EXPECT_EQ(plain.Grid()->rowCount(), 0);
    // accept() inserts at the caret, so this decides the cell that is read back below.
    m_view->MoveCaretTo(0, 0, true);
    plain.accept();
    EXPECT_EQ(plain.result(), QDialog::Accepted) << ::testing::PrintToString(Messages());
    ASSERT_NE(m_doc.GetElemByCoor(0, 0), nullptr);
    EXPECT_EQ(m_doc.GetElemByCoor(0, 0)->GetWholeInstruction(), "CALL SUB3");
}

TEST_F(CLadderDialogTest, CommentDialogsRefuseWhatTheyCannotTake)
{
    CLadderBlockCommDlg block(std::string(), m_view.get());
    block.accept();
    EXPECT_EQ(LastMessage(), g_fLoadString(62263));
    EXPECT_NE(block.result(), QDialog::Accepted);
    EXPECT_EQ(block.Edit()->maxLength(), 128);

    CLadderEditCommDlg locals({"LM0", "V2"}, {0, 0}, m_view.get());
    EXPECT_FALSE(locals.HasRows());
    // With no rows exec() must return at once with a message; if it entered its event loop, the
    // test would hang here.
    EXPECT_EQ(locals.exec(), QDialog::Rejected);
    EXPECT_EQ(LastMessage(), g_fLoadString(63256));

    // Of the two operands only D100 gets a row; the constant 10, flagged 1 in the second list, is
    // dropped. LM0 and V2 above are dropped although both are flagged 0.
    CLadderEditCommDlg mov({"10", "D100"}, {1, 0}, m_view.get());
    ASSERT_EQ(mov.RowCount(), 1);
    EXPECT_EQ(mov.Row(0).pElement->text(), "D100");
    mov.Row(0).pName->setText("1ABC");
    mov.accept();
    EXPECT_EQ(LastMessage(), "变量名称[ 1ABC ] 输入错误，请检查!");
    // The refused name must not leave an entry in the global variable table.
    EXPECT_EQ(Model().dc.GetGVTList()->GetCount(), 0);
}

TEST_F(CLadderDialogTest, BlockCommentRowsRefuseElementsAndElementRowsRefuseComments)
{
    Load("#note\n[X0]");
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 0, true);
    // Both ways of placing an element, the contact command here and the direct line drawing below,
    // are refused on a comment row with the same message.
    m_view->InsertSimpleElement(LD_CONTACT_NO, "LD", 63099);
    EXPECT_EQ(LastMessage(), g_fLoadString(62265));
    m_view->PlaceDirect(LD_HLINE);
    EXPECT_EQ(LastMessage(), g_fLoadString(62265));
    m_view->MoveCaretTo(1, 0, true);
    m_view->InsertBlockCommentRow();
    EXPECT_EQ(LastMessage(), g_fLoadString(62264));
}

TEST_F(CLadderDialogTest, FindRequestsGoToRowsWrapAndCountReplacements)
{
    Load("[X1] (Y0)\n[X2] (Y1)");
    m_view->FullRefresh();
    structFindParams p;
    // One value below the first row number, one that is no number and one past the last row: each
    // returns 0 with the same message.
    for (const char* row : {"0", "abc", "99"}) {
        p.strFind = row;
        EXPECT_EQ(m_view->OnFindReplaceRequest(FIND_GOTO, &p), 0) << row;
        EXPECT_EQ(LastMessage(), g_fLoadString(62270));
    }
    p.strFind = "2";
    // Row numbers in the request start at 1 and caret rows at 0, so going to 2 returns 2 and puts
    // the caret on row 1.
    EXPECT_EQ(m_view->OnFindReplaceRequest(FIND_GOTO, &p), 2);
    EXPECT_EQ(m_view->GetCaretRow(), 1);

    // From the last cell down the search goes on at the first.
    p.strFind = "X1";
    m_view->MoveCaretTo(1, CLDData::nMaxCol, true);
    EXPECT_EQ(m_view->OnFindReplaceRequest(FIND_NEXT, &p), 1);
    EXPECT_EQ(m_view->GetCaretRow(), 0);
    EXPECT_EQ(m_view->GetCaretCol(), 0);
    p.strFind = "X9";
    EXPECT_EQ(m_view->OnFindReplaceRequest(FIND_NEXT, &p), 0);
    EXPECT_EQ(LastMessage(), g_fLoadString(62271));

    // strFind is still "X9", which the diagram does not contain, so the message reports zero
    // replacements.
    p.strReplace = "X7";
    EXPECT_EQ(m_view->OnFindReplaceRequest(FIND_REPLACE_ALL, &p), 0);
    EXPECT_EQ(LastMessage(), "替换完毕，共有0处被替换");
    // By default part of an operand is enough to match: "X" is found in X1 and X2, which become M1
    // and M2, and the return value is the number replaced.
    p.strFind = "X";
    p.strReplace = "M";
    EXPECT_EQ(m_view->OnFindReplaceRequest(FIND_REPLACE_ALL, &p), 2);
    EXPECT_EQ(Grid(), Canonical("[M1] (Y0)\n[M2] (Y1)"));
}

} // namespace
