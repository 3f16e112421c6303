// The address field and the element dialogs: filtering and the kept "S",
// the proposals, the normal form of step numbers, and the checks that keep
// the dialog open.

#include "SFCTestSupport.h"

#include "editors/sfc/SFCEditCtrl.h"
#include "editors/sfc/SFCInputSet.h"
#include "editors/sfc/SFCTransSet.h"

#include "compiler/StringChecker.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "tests/support/VerifierModel.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Runs the dialogs against a verifier model and a private settings store. Two symbols are defined
// for the checks below: "Fill" names the step S20, while "Pump" names M3, which is no step
// address.
class CSFCDialogsTest : public CSFCFixture {
protected:
    void SetUp() override
    {
        CSFCFixture::SetUp();
        ASSERT_NE(m_model.hw, nullptr);
        m_model.dc.GetGVTList()->Add({"Fill", "S20", "", 0, 0});
        m_model.dc.GetGVTList()->Add({"Pump", "M3", "", 0, 0});
        m_host.pDataCenter = &m_model.dc;
        // The settings pointer is global, so the previous value is kept here and the fixture's own
        // store takes its place for the length of one test.
        m_before = CResourceCenter::m_pSimpleDatas;
        CResourceCenter::m_pSimpleDatas = &m_store;
    }
    void TearDown() override
    {
        // Both pointers lead to members of this fixture. They are taken back before the base tears
        // down, so nothing reaches the store or the data centre after they are destroyed.
        CResourceCenter::m_pSimpleDatas = m_before;
        m_host.pDataCenter = nullptr;
        CSFCFixture::TearDown();
    }
    // The dialog opened, the address typed over, OK pressed; the dialog's result.
    int Ok(CSFCInputSet& dialog, const char* address = nullptr)
    {
        // Without an address the field keeps what the dialog put there, which lets a test change
        // the comment alone.
        if (address) dialog.AddressEdit()->setText(QString::fromLatin1(address));
        // -1 is neither Accepted nor Rejected, so finding it again after OnOK() means that the
        // dialog did not close.
        dialog.setResult(-1);
        dialog.OnOK();
        return dialog.result();
    }
    // The upper step number depends on the hardware of the model, so it is asked for instead of
    // being written as a constant.
    unsigned long Highest()
    {
        unsigned low = 0, high = 0;
        CStringChecker::GetSFCRange(low, high, m_model.hw);
        return high;
    }

    CVerifierModel m_model;
    CSimpleDatas m_store;
    CSimpleDatas* m_before = nullptr;
};

// Typing "1a2" drops the letter and puts the "S" in front, giving "S12" with the cursor behind the
// third character. Clearing leaves the "S" and sets the cursor behind it, so that the next digit
// typed makes "S1" and not "1S".
TEST_F(CSFCDialogsTest, AnAddressTakesDigitsOnlyAndKeepsItsS)
{
    CSFCEditCtrl edit(SFC_STEP);
    edit.show();
    QTest::keyClicks(&edit, "1a2");
    EXPECT_EQ(edit.text(), "S12");
    EXPECT_EQ(edit.cursorPosition(), 3);
    edit.clear();
    EXPECT_EQ(edit.text(), "S");
    EXPECT_EQ(edit.cursorPosition(), 1);
    QTest::keyClicks(&edit, "1");
    EXPECT_EQ(edit.text(), "S1");
    // A number set or pasted gets the "S"; pasted text is not filtered.
    edit.setText("25");
    EXPECT_EQ(edit.text(), "S25");
    edit.clear();
    QApplication::clipboard()->setText("7#");
    edit.paste();
    EXPECT_EQ(edit.text(), "S7#");
}

// With symbols shown a step field takes letters too, and "Fi#ll," loses just the "#" and the
// comma. A ladder block drops the brackets of "LAD[1]", takes "12" without a prefix and can be
// really empty.
TEST_F(CSFCDialogsTest, WithSymbolsNamesAreTypedAndALadderBlockNeverGetsAnS)
{
    m_store.Set("bShowSymbol", 1L);
    CSFCEditCtrl step(SFC_STEP);
    step.show();
    QTest::keyClicks(&step, "Fi#ll,");
    EXPECT_EQ(step.text(), "Fill");
    CSFCEditCtrl block(SFC_LAD_BLOCK);
    block.show();
    QTest::keyClicks(&block, "LAD[1]");
    EXPECT_EQ(block.text(), "LAD1");
    block.setText("12");
    EXPECT_EQ(block.text(), "12");
    block.clear();
    EXPECT_EQ(block.text(), "");
    // The setting is switched off before the jump field is created. It then filters as a step
    // field does: the letters of "Fill3" go and "S3" remains.
    m_store.Set("bShowSymbol", 0L);
    CSFCEditCtrl jump(SFC_JUMP);
    jump.show();
    QTest::keyClicks(&jump, "Fill3");
    EXPECT_EQ(jump.text(), "S3");
}

// S10 is in use, so a new step is offered S11. The spin range starts right above the initial steps
// and ends at the highest number of the hardware.
TEST_F(CSFCDialogsTest, TheDialogProposesTheFirstFreeNumberAndTheRangeOfTheKind)
{
    Put(SFC_STEP, 0, 0, "S10");
    CSFCInputSet step(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_ADD, "", "");
    ASSERT_TRUE(step.OnInitDialog());
    EXPECT_EQ(step.AddressEdit()->text(), "S11");
    EXPECT_EQ(step.windowTitle().toStdString(), g_fLoadString(62692));
    EXPECT_EQ(step.SpinLow(), SFC_VAR::lMaxInitStep + 1);
    EXPECT_EQ(step.SpinHigh(), static_cast<int>(Highest()));
    EXPECT_TRUE(step.CommentEdit()->isEnabled());
    // The arrows write numbers; the field makes addresses of them.
    step.StepSpin(1);
    EXPECT_EQ(step.AddressEdit()->text(), "S12");

    // A jump names a target instead of claiming a number of its own, so it starts at S0 without a
    // search for a free one. It has no comment to edit.
    CSFCInputSet jump(m_doc.GetSFCData(), SFC_JUMP, CSFCInputSet::MODE_ADD, "", "");
    ASSERT_TRUE(jump.OnInitDialog());
    EXPECT_EQ(jump.AddressEdit()->text(), "S0");
    EXPECT_FALSE(jump.CommentEdit()->isEnabled());

    // A ladder block goes by a name, so there is no number to step through: the arrows are
    // disabled and the address stays as it was passed in, here empty.
    CSFCInputSet block(m_doc.GetSFCData(), SFC_LAD_BLOCK, CSFCInputSet::MODE_MODIFY, "", "");
    ASSERT_TRUE(block.OnInitDialog());
    EXPECT_EQ(block.AddressEdit()->text(), "");
    EXPECT_FALSE(block.IsSpinEnabled());
    EXPECT_FALSE(block.CommentEdit()->isEnabled());
    EXPECT_EQ(block.windowTitle().toStdString(), g_fLoadString(62691));
}

TEST_F(CSFCDialogsTest, NoFreeInitialStepEndsTheDialogAtOnce)
{
    // The loop includes lMaxInitStep itself; leaving that one number free would give the dialog
    // something to propose.
    for (int n = 0; n <= SFC_VAR::lMaxInitStep; ++n) Put(SFC_INIT_STEP, n, 0, "S" + std::to_string(n));
    CSFCInputSet dialog(m_doc.GetSFCData(), SFC_INIT_STEP, CSFCInputSet::MODE_ADD, "", "");
    EXPECT_FALSE(dialog.OnInitDialog());
    // exec() has to return by itself here. If it waited for input after the failed initialisation,
    // the test would hang.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(LastMessage(), g_fLoadString(62690));
}

TEST_F(CSFCDialogsTest, EntriesAreCheckedAndARefusalKeepsTheDialogOpen)
{
    Put(SFC_STEP, 0, 0, "S20");
    Put(SFC_LAD_BLOCK, 2, 0, "LAD1");
    // Symbols are resolved before the checks: "Fill" becomes S20 and is refused as already used,
    // with the same message as "S20" itself, while "Pump" becomes M3 and gets the message for a
    // wrong address. A jump may name the used S20 because it points at a step. "S005" is accepted
    // and stored as "S5".
    struct {
        int type;
        const char* address;
        unsigned message; // 0: accepted
        const char* stored;
    } cases[] = {
        {SFC_INIT_STEP, "S005", 0, "S5"},   {SFC_STEP, "S20", 62268, ""},     {SFC_STEP, "Fill", 62268, ""},    {SFC_STEP, "Pump", 62785, ""},
        {SFC_INIT_STEP, "S15", 62353, ""},  {SFC_STEP, "X0", 62785, ""},      {SFC_JUMP, "S20", 0, "S20"},
        {SFC_RESET, "D0", 62785, ""},       {SFC_LAD_BLOCK, "LAD1", 62268, ""}, {SFC_LAD_BLOCK, "M0", 62786, ""},
        {SFC_LAD_BLOCK, "A;B", 62787, ""},  {SFC_LAD_BLOCK, "Mix", 0, "Mix"},
    };
    for (const auto& c : cases) {
        CSFCInputSet dialog(m_doc.GetSFCData(), c.type, CSFCInputSet::MODE_ADD, "", "");
        ASSERT_TRUE(dialog.OnInitDialog());
        // Messages pile up over the cases, so the count is taken before OK and a refusal must add
        // exactly one.
        const size_t before = Messages().size();
        const int result = Ok(dialog, c.address);
        if (c.message == 0) {
            EXPECT_EQ(result, QDialog::Accepted) << c.address;
            std::string out;
            dialog.GetAddressText(out);
            EXPECT_EQ(out, c.stored) << c.address;
        } else {
            EXPECT_EQ(result, -1) << c.address << ": the dialog stays open";
            ASSERT_EQ(Messages().size(), before + 1) << c.address;
            EXPECT_EQ(LastMessage(), g_fLoadString(c.message)) << c.address;
        }
    }
}

// The same dialog is used twice: after "Pump" is refused it must still accept a corrected entry.
// S20 is free in this empty chart, so "Fill" passes, and the symbol is handed back rather than the
// address behind it.
TEST_F(CSFCDialogsTest, WithSymbolsASymbolOfAFreeStepIsTakenAndShownAsTheSymbol)
{
    m_store.Set("bShowSymbol", 1L);
    CSFCInputSet dialog(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_ADD, "", "");
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(Ok(dialog, "Pump"), -1);
    EXPECT_EQ(LastMessage(), g_fLoadString(62785));
    EXPECT_EQ(Ok(dialog, "Fill"), QDialog::Accepted);
    std::string out;
    dialog.GetAddressText(out);
    EXPECT_EQ(out, "Fill");
}

TEST_F(CSFCDialogsTest, ModifyingWithoutAChangeIsACancelAndAChangedCommentIsTakenUnchecked)
{
    Put(SFC_STEP, 0, 0, "S20");
    CSFCInputSet same(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_MODIFY, "S20", "fill");
    ASSERT_TRUE(same.OnInitDialog());
    // "s20" equals the old "S20" apart from its case and the comment is untouched, so nothing has
    // changed and OK ends as a cancel.
    EXPECT_EQ(Ok(same, "s20"), QDialog::Rejected);

    CSFCInputSet comment(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_MODIFY, "S20", "fill");
    ASSERT_TRUE(comment.OnInitDialog());
    comment.CommentEdit()->setPlainText("fill the tank");
    // The address field still holds the element's own S20, which the chart already contains. A
    // check for used numbers would refuse it, so an unchanged address must skip that check.
    EXPECT_EQ(Ok(comment), QDialog::Accepted);
    std::string out = "kept";
    EXPECT_EQ(comment.GetComment(out), "fill the tank");
    EXPECT_TRUE(Messages().empty());
}

// Return and the keypad's Enter are separate key codes in Qt, and both are pressed here. The
// result is set to -1 after show(), so each check tells a closed dialog from an open one.
TEST_F(CSFCDialogsTest, EnterConfirmsTheElementDialogFromEitherField)
{
    // From the address field: the entry is checked and taken.
    CSFCInputSet add(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_ADD, "", "");
    ASSERT_TRUE(add.OnInitDialog());
    add.show();
    add.setResult(-1);
    add.AddressEdit()->setText("S21");
    QTest::keyClick(add.AddressEdit(), Qt::Key_Return);
    EXPECT_EQ(add.result(), QDialog::Accepted);
    std::string out;
    add.GetAddressText(out);
    EXPECT_EQ(out, "S21");

    // A refused entry keeps the dialog open, as the OK button does.
    Put(SFC_STEP, 0, 0, "S20");
    CSFCInputSet used(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_ADD, "", "");
    ASSERT_TRUE(used.OnInitDialog());
    used.show();
    used.setResult(-1);
    used.AddressEdit()->setText("S20");
    QTest::keyClick(used.AddressEdit(), Qt::Key_Enter);
    EXPECT_EQ(used.result(), -1);
    EXPECT_EQ(LastMessage(), g_fLoadString(62268));

    // From the comment: Enter confirms, Ctrl+Enter breaks the line.
    CSFCInputSet modify(m_doc.GetSFCData(), SFC_STEP, CSFCInputSet::MODE_MODIFY, "S20", "");
    ASSERT_TRUE(modify.OnInitDialog());
    modify.show();
    modify.setResult(-1);
    // A plain text edit would normally take Return as a line break. The dialog has to catch it
    // first and leave the break to Ctrl+Enter, which is why the result is still -1 after "tank" is
    // typed.
    modify.CommentEdit()->setFocus();
    QTest::keyClicks(modify.CommentEdit(), "fill");
    QTest::keyClick(modify.CommentEdit(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(modify.CommentEdit(), "tank");
    EXPECT_EQ(modify.result(), -1);
    QTest::keyClick(modify.CommentEdit(), Qt::Key_Return);
    EXPECT_EQ(modify.result(), QDialog::Accepted);
    std::string comment;
    EXPECT_EQ(modify.GetComment(comment), "fill\ntank");
}

// The test character takes three bytes in UTF-8, so the 40 accepted characters are 120 bytes: the
// limit counts characters and not bytes. The 41st is refused with one message, and m_strComment
// keeps "old" because it is written on acceptance.
TEST_F(CSFCDialogsTest, ATransitionCommentHoldsFortyCharacters)
{
    CSFCTransSet dialog;
    dialog.m_strComment = "old";
    dialog.setResult(-1);
    dialog.CommentEdit()->setPlainText(QString(41, QChar(0x6C34)));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), -1);
    EXPECT_EQ(dialog.m_strComment, "old");
    EXPECT_EQ(Messages().size(), 1u);
    dialog.CommentEdit()->setPlainText(QString(40, QChar(0x6C34)));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QString::fromStdString(dialog.m_strComment).size(), 40);
}

} // namespace
