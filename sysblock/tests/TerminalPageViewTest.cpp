// The QXNW terminal pages' widgets offscreen, in the system-block sheet of a
// model that marks the QXNW series: the type word from clicks, the enabled
// controls, moving between terminals, the typed field (every hexadecimal
// notation, a non-hexadecimal text refused with a message), OK into the
// project's records, Cancel leaving them alone, and the drawn output page.

#include "sysblock/SBSet.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/TerminalPageView.h"
#include "sysblock/tests/SheetViewFixture.h"
#include "tests/support/ReferenceImage.h"
#include "platform/tests/ShownPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Gives every test a model that offers the terminal pages. The helpers find tabs and radios by the
// text on screen, not by position, so a test reads as clicks on captions.
class TerminalPageViews : public CSheetViewFixture {
protected:
    void SetUp() override
    {
        // The other model fields stay zero, so only the series mark is on. A sheet picks its tabs
        // from the centre's model when it is built, so this has to run before a test makes its
        // CSBSet.
        structModCharacter f{};
        f.SerialQXNW = 1; // a model of the QXNW series
        UseModel(f);
    }
    // The sheet's tab of a page title, shown (and so loaded).
    CTerminalPageView* Open(CSBSet& sheet, const char* title)
    {
        for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
            if (sheet.Tabs()->tabText(tab) == QString::fromUtf8(title)) {
                // The tab is made current before its view is handed out, because showing a page is
                // what loads it. The result is nullptr both for a missing title and for a tab with
                // another kind of view.
                sheet.Tabs()->setCurrentIndex(tab);
                return dynamic_cast<CTerminalPageView*>(sheet.View(tab));
            }
        return nullptr;
    }
    // The caption must match in full, with the code in brackets, as in "无输入(0x00)"; otherwise the
    // result is nullptr.
    static QRadioButton* RadioNamed(CTerminalPageView& view, const char* text)
    {
        for (int i = 0; i < view.RadioCount(); ++i)
            if (view.Radio(i)->text() == QString::fromUtf8(text))
                return view.Radio(i);
        return nullptr;
    }
    // The position of the ticked radio, or -1 when none is ticked. Positions are not codes: on the
    // output page code 0x04 sits at position 3.
    static int Checked(CTerminalPageView& view)
    {
        for (int i = 0; i < view.RadioCount(); ++i)
            if (view.Radio(i)->isChecked())
                return i;
        return -1;
    }
};

} // namespace

TEST_F(TerminalPageViews, OfferedInputFirstOnlyForTheQxnwSeries)
{
    CSBSet sheet(centre, 0, true);
    const int count = sheet.Tabs()->count();
    // Guards the count - 2 below. Counting from the end leaves the number of pages in front open.
    ASSERT_GE(count, 2);
    EXPECT_EQ(sheet.Tabs()->tabText(count - 2), QStringLiteral("QXNW输入端子配置"));
    EXPECT_EQ(sheet.Tabs()->tabText(count - 1), QStringLiteral("QXNW输出端子配置"));

    // A value-initialized model has SerialQXNW at 0. The tabs are settled at construction, so the
    // change needs a second sheet to show.
    centre.SetModCharacter(structModCharacter{});
    CSBSet plain(centre, 0, true);
    for (int tab = 0; tab < plain.Tabs()->count(); ++tab)
        EXPECT_FALSE(dynamic_cast<CTerminalPageView*>(plain.View(tab))) << tab;
}

TEST_F(TerminalPageViews, InputKindsOptionsAndTheEnabledControls)
{
    CSBSet sheet(centre, 0, true);
    CTerminalPageView* view = Open(sheet, "QXNW输入端子配置");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->RadioCount(), 9);
    EXPECT_EQ(view->Group()->title(), QStringLiteral("X0配置"));
    EXPECT_EQ(view->DiagnosisBox()->text(), QStringLiteral("输入端子诊断功能(0x40)"));
    // Input terminals have no overload option, so the page makes no such box and the accessor
    // gives a null pointer.
    EXPECT_FALSE(view->OverloadBox());
    EXPECT_EQ(view->PreviousButton()->toolTip(), QStringLiteral("上一通道"));
    EXPECT_EQ(view->NextButton()->toolTip(), QStringLiteral("下一通道"));
    ASSERT_EQ(view->FilterCombo()->count(), 8);
    EXPECT_EQ(view->FilterCombo()->itemText(7), QStringLiteral("128"));
    EXPECT_TRUE(view->FilterCombo()->isEditable());
    EXPECT_TRUE(view->SamplesCombo()->isEditable());
    EXPECT_EQ(view->FilterCombo()->currentText(), QStringLiteral("8"));

    // The field follows each click: option bit 0x40 joined with kind 0x02 gives 0x42.
    view->DiagnosisBox()->click();
    RadioNamed(*view, "GPIO高边输入(0x02)")->click();
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x42"));
    EXPECT_EQ(Checked(*view), 2);

    // Kind 0x00 replaces 0x02 and leaves the option bit alone, so 0x42 becomes 0x40 although the
    // box can no longer be clicked.
    RadioNamed(*view, "无输入(0x00)")->click();
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x40"));
    EXPECT_FALSE(view->DiagnosisBox()->isEnabled());
    EXPECT_TRUE(view->DiagnosisBox()->isChecked()); // disabled, its bit kept
    EXPECT_FALSE(view->FilterCombo()->isEnabled());
    EXPECT_FALSE(view->SamplesCombo()->isEnabled());
    EXPECT_EQ(Checked(*view), 0);

    // The two lists are enabled separately: kind 0x80 uses the sample count but no filter, and
    // kind 0x04 uses neither.
    RadioNamed(*view, "高速低边输入(0x80)")->click();
    EXPECT_TRUE(view->DiagnosisBox()->isEnabled());
    EXPECT_FALSE(view->FilterCombo()->isEnabled());
    EXPECT_TRUE(view->SamplesCombo()->isEnabled());
    RadioNamed(*view, "电流输入(0x04)")->click();
    EXPECT_FALSE(view->FilterCombo()->isEnabled());
    EXPECT_FALSE(view->SamplesCombo()->isEnabled());

    // Returning to kind 0x02 brings the word back to 0x42, since the diagnosis bit was never
    // cleared. The typed "16ms" must come out as the number 16.
    RadioNamed(*view, "GPIO高边输入(0x02)")->click();
    view->FilterCombo()->setCurrentText(QStringLiteral("16ms"));
    ASSERT_TRUE(sheet.OnOK());
    const structSysBlockInfo info = Stored();
    // The input block is a head word, then 16 type words, 16 filter words and 16 sample words. X0
    // is therefore at 1, 1 + 16 and 1 + 32, and its samples still hold the default 8.
    EXPECT_EQ(info.TerminalIn.wWords[1], 0x42);
    EXPECT_EQ(info.TerminalIn.wWords[1 + 16], 16);
    EXPECT_EQ(info.TerminalIn.wWords[1 + 32], 8);
}

TEST_F(TerminalPageViews, MovingBetweenTerminalsCaptionsButtonsAndFocus)
{
    CSBSet sheet(centre, 0, true);
    CTerminalPageView* in = Open(sheet, "QXNW输入端子配置");
    ASSERT_TRUE(in);
    EXPECT_FALSE(in->PreviousButton()->isEnabled());
    EXPECT_TRUE(in->NextButton()->isEnabled());
    // Captions count in octal, so eight steps from X0 lead to X10, not X8.
    for (int i = 0; i < 8; ++i)
        in->NextButton()->click();
    EXPECT_EQ(in->Group()->title(), QStringLiteral("X10配置"));
    // The loop ends only because the button is disabled at the last of the 16 terminals, X17.
    while (in->NextButton()->isEnabled())
        in->NextButton()->click();
    EXPECT_EQ(in->Group()->title(), QStringLiteral("X17配置"));
    EXPECT_EQ(in->focusWidget(), in->PreviousButton()); // the pressed button became disabled
    in->PreviousButton()->click();
    EXPECT_TRUE(in->NextButton()->isEnabled());

    CTerminalPageView* out = Open(sheet, "QXNW输出端子配置");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->RadioCount(), 7);
    out->NextButton()->click();
    EXPECT_EQ(out->Group()->title(), QStringLiteral("Y1配置"));
    // Back at Y0 the pressed button is disabled again, so the focus has to go to the other one,
    // the mirror of the case at X17.
    out->PreviousButton()->click();
    EXPECT_FALSE(out->PreviousButton()->isEnabled());
    EXPECT_EQ(out->focusWidget(), out->NextButton());
    // There are 22 outputs, Y0 to Y25 in octal: 2 * 8 + 5 = 21 steps from the first.
    for (int i = 0; i < 21; ++i)
        out->NextButton()->click();
    EXPECT_EQ(out->Group()->title(), QStringLiteral("Y25配置"));
    EXPECT_FALSE(out->NextButton()->isEnabled());
}

TEST_F(TerminalPageViews, OutputWordFromClicksAndTypedInAnyHexNotation)
{
    CSBSet sheet(centre, 0, true);
    CTerminalPageView* view = Open(sheet, "QXNW输出端子配置");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->OverloadBox()->text(), QStringLiteral("过载保护输出(0x80)"));
    // Kind 0x04 with diagnosis 0x40 and overload 0x80 makes 0xc4; unticking overload takes 0x80
    // off and leaves 0x44.
    RadioNamed(*view, "脉冲输出(0x04)")->click();
    view->DiagnosisBox()->click();
    view->OverloadBox()->click();
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0xc4"));
    view->OverloadBox()->click();
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x44"));

    // A word of no kind: both boxes ticked, the radio group stays as the
    // terminal shown before left it.
    view->HexEdit()->setText(QStringLiteral("0x1ff"));
    EXPECT_EQ(Checked(*view), 3); // typing changes no radio
    // Leaving Y0 is what reads the typed text into its word. Y1 then shows its own default 0x01,
    // which ticks radio 1 and neither box.
    view->NextButton()->click();
    EXPECT_TRUE(RadioNamed(*view, "高边IO输出(0x01)")->isChecked()); // Y1's default
    EXPECT_FALSE(view->DiagnosisBox()->isChecked());
    view->PreviousButton()->click();
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x1ff"));
    EXPECT_TRUE(view->DiagnosisBox()->isChecked());
    EXPECT_TRUE(view->OverloadBox()->isChecked());
    // 0x1ff matches no kind, so the radio is the one Y1 ticked, no longer the 3 seen before
    // moving.
    EXPECT_EQ(Checked(*view), 1);

    // Without "0x", or with "0X", the text is still hexadecimal.
    view->NextButton()->click();
    // Each move stores the field being left: Y1 takes 0x42 on the way to Y2, and Y2 takes 0x24 on
    // the way back.
    view->HexEdit()->setText(QStringLiteral("42"));
    view->NextButton()->click();
    view->HexEdit()->setText(QStringLiteral("0X24"));
    view->PreviousButton()->click();
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x42"));
    EXPECT_TRUE(host.prompter.Prompts().empty());

    // A text that is no hexadecimal number stays where it is, with a message.
    view->HexEdit()->setText(QStringLiteral("4g"));
    // The move is refused before the terminal changes. The field gets the focus with its text
    // selected, so typing replaces it.
    view->NextButton()->click();
    EXPECT_EQ(view->Group()->title(), QStringLiteral("Y1配置"));
    ASSERT_EQ(host.prompter.Prompts().size(), 1u);
    EXPECT_EQ(g_fPromptAt(host.prompter, 0).text, "请输入一个0~65535之间的整数");
    EXPECT_EQ(view->focusWidget(), view->HexEdit());
    EXPECT_EQ(view->HexEdit()->selectedText(), QStringLiteral("4g"));
    // OK reads the same field and is refused too, with a second message and no record written, not
    // even for the terminals already entered.
    EXPECT_FALSE(sheet.OnOK());
    EXPECT_EQ(host.prompter.Prompts().size(), 2u);
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());

    view->HexEdit()->setText(QStringLiteral("0x2"));
    ASSERT_TRUE(sheet.OnOK());
    // Word 0 is the head, so Yn is at n + 1. Y1 holds the 0x2 typed last, not the earlier 0x42.
    const std::vector<uint16_t> words = Stored().TerminalOut.wWords;
    EXPECT_EQ(words[1], 0x1FF);
    EXPECT_EQ(words[2], 0x02);
    EXPECT_EQ(words[3], 0x24);
    EXPECT_EQ(words[4], 0x01); // never shown: the default
}

TEST_F(TerminalPageViews, CancelLeavesTheRecordsAlone)
{
    structSysBlockInfo before;
    // Word 5 is X4, as word 0 is the head. A value other than the default shows that the page
    // really read the record.
    before.TerminalIn.wWords[5] = 0x0142;
    g_fStoreSysBlockParts(*centre.GetSysBlockInfoPtr(), before, {SBPART_TERMINALIN});
    const auto records = centre.GetSysBlockInfoPtr()->Records();
    {
        // The inner scope destroys the sheet before the records are compared, so a write during
        // closing would be caught as well.
        CSBSet sheet(centre, 0, true);
        CTerminalPageView* view = Open(sheet, "QXNW输入端子配置");
        ASSERT_TRUE(view);
        for (int i = 0; i < 4; ++i)
            view->NextButton()->click();
        EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x142")); // X4: the stored word
        EXPECT_TRUE(view->DiagnosisBox()->isChecked());
        RadioNamed(*view, "无输入(0x00)")->click();
        // Moving on puts the change into the page's own copy, so the cancel has a real edit to
        // drop.
        view->NextButton()->click();
        sheet.reject();
    }
    EXPECT_EQ(centre.GetSysBlockInfoPtr()->Records(), records);
    EXPECT_FALSE(centre.IsModified());
}

TEST_F(TerminalPageViews, ADamagedRecordIsNotedOnThePage)
{
    // Five bytes cannot be the output block, which is 23 words of two bytes, 46 in all.
    centre.GetSysBlockInfoPtr()->SetRecord(k_strTerminalOutRecord, std::string(5, 'x'));
    CSBSet sheet(centre, 0, true);
    CTerminalPageView* view = Open(sheet, "QXNW输出端子配置");
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->DamageNote()->isHidden());
    EXPECT_EQ(view->DamageNote()->text(), QStringLiteral("输出端子配置记录已损坏（5字节，应为46字节）。现显示默认值；按确定保存后，原记录另行保留。"));
    EXPECT_EQ(view->HexEdit()->text(), QStringLiteral("0x1"));
    // The input block has no record at all. That counts as a fresh project, not as damage, so no
    // note appears.
    CTerminalPageView* in = Open(sheet, "QXNW输入端子配置");
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->DamageNote()->isHidden());
}

TEST_F(TerminalPageViews, TheOutputPageAsDrawn)
{
    // Declared before the view, so it is destroyed after the view that is built on it.
    CTerminalOutPage page;
    structSysBlockInfo info;
    info.TerminalOut.wWords[1] = 0xC4;
    page.Load(info);
    CTerminalPageView view(page);
    // Brings the loaded word into the widgets before the picture is taken: 0xC4 shows kind 0x04
    // with both boxes ticked.
    view.Pull();
    // The picture is compared with a stored one, so the size is fixed here and must change
    // together with that image.
    view.resize(520, 250);
    g_fExpectMatchesReference(view.grab().toImage(), TARVIK_TEST_DATA_DIR "/terminal-out-page.png");
}
