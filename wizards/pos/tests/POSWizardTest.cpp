// The step page's logic and the wizard's pages driven offscreen, with a
// recording answerer in place of message boxes.

#include "wizards/pos/tests/POSAskFixture.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSGenerator.h"
#include "wizards/pos/POSGuideRun.h"
#include "wizards/pos/POSStepLogic.h"
#include "wizards/pos/POSStrings.h"
#include "wizards/pos/GraphicShow.h"
#include "wizards/pos/POSWizardDlg.h"

#include "model/StringTable.h"
#include "tests/support/FieldLabels.h"
#include "tests/support/ModalParent.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

class POSPagesTest : public POSAskFixture {
protected:
    void Enter(pos::CSetStepLogic& step, int type, const char* endX, const char* endY, const char* cx = "0",
               const char* cy = "0")
    {
        pos::structStepInputs& in = step.Inputs();
        in.nType = type;
        in.strStartSpeed = "100";
        in.strMaxSpeed = "1000";
        in.strAccTime = "50";
        in.strEndX = endX;
        in.strEndY = endY;
        in.strCenterX = cx;
        in.strCenterY = cy;
    }
};

} // namespace

TEST_F(POSPagesTest, NumberFieldsAreCheckedInTheirOrder)
{
    EXPECT_EQ("", pos::CheckNumberText("-", "End(X)", true));
    EXPECT_EQ(0, pos::NumberOf("-"));
    EXPECT_EQ("Initial speed(Hz) should be a positive figure. Please input again.",
              pos::CheckNumberText("-5", "Initial speed(Hz)", false));
    EXPECT_EQ("End(X) is invalid. Please input again", pos::CheckNumberText("5-", "End(X)", true));
    EXPECT_EQ("End(X) contains illegal character. Please input again.", pos::CheckNumberText("5a", "End(X)", true));
    EXPECT_EQ("End(X) is null. Please input an integer", pos::CheckNumberText("", "End(X)", true));
}

TEST_F(POSPagesTest, StepsWalkForwardEndAndDeleteTheTail)
{
    pos::CSetStepLogic step(config);
    step.Start();
    for (int i = 0; i < 5; ++i) {
        Enter(step, 1, std::to_string(10 * (i + 1)).c_str(), "0");
        ASSERT_TRUE(step.Next()) << testing::PrintToString(asked);
    }
    EXPECT_EQ(6, step.Current());
    EXPECT_EQ(5u, config.mapSteps.size());
    // Back to segment 3 and end there, dropping 4 and 5.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(step.Previous());
    EXPECT_EQ(3, step.Current());
    EXPECT_EQ("30", step.Inputs().strEndX);
    answers = {2};
    ASSERT_TRUE(step.End());
    EXPECT_EQ(3u, config.mapSteps.size());
    EXPECT_EQ(3, step.Total());
    // Delete from segment 1 on: an empty segment 1 of 1.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(step.Previous());
    answers = {1};
    step.Delete();
    EXPECT_TRUE(config.mapSteps.empty());
    EXPECT_EQ(1, step.Current());
    EXPECT_EQ(1, step.Total());
    EXPECT_EQ("0", step.Inputs().strEndX);
}

TEST_F(POSPagesTest, TheTwoHundredFiftySixthSegmentIsTheLast)
{
    config.nDLast = 99999;
    pos::CSetStepLogic step(config);
    step.Start();
    for (int i = 0; i < 255; ++i) {
        Enter(step, 1, "1", "1");
        ASSERT_TRUE(step.Next()) << i;
    }
    Enter(step, 1, "1", "1");
    EXPECT_FALSE(step.Next());
    EXPECT_EQ("Max. step number [256] reached.", asked.back());
    EXPECT_EQ(256, step.Current());
}

TEST_F(POSPagesTest, AnArcIsCheckedFromWhereItStartsInItsActionMode)
{
    pos::CSetStepLogic step(config);
    step.Start();
    Enter(step, 1, "50", "0");
    ASSERT_TRUE(step.Next());
    // Incremental: the arc starts at (0, 0).
    Enter(step, 3, "200", "0", "100", "0");
    EXPECT_TRUE(step.CheckInputs());
    // Absolute: it starts at the end of segment 1 (50, 0), so (200, 0) is off its circle.
    config.nActionMode = 1;
    answers = {1};
    EXPECT_FALSE(step.CheckInputs());
    EXPECT_EQ("150", step.Inputs().strEndX);  // the first proposal, written into the end
}

TEST_F(POSPagesTest, TheStepPageDrawsEachSegmentOnFromWhereTheOneBeforeEnded)
{
    structGuideContext context;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        config.mapSteps.clear();
        CPOSWizardDlg dialog(config, context, 0);
        for (QComboBox* list : dialog.findChildren<QComboBox*>())
            if (list->itemText(1) == "Absolute") list->setCurrentIndex(mode);
        dialog.OnNext();
        ASSERT_EQ(CPOSWizardDlg::k_nStep, dialog.CurrentPage());
        // Incremental: 100 along X, 100 up, a quarter circle about a centre 100 to the left.
        // Absolute: the same corners named where they are.
        const char* inputs[3][7] = {{"100", "1000", "50", "100", "0", "0", "0"},
                                    {"100", "1000", "50", mode ? "100" : "0", "100", "0", "0"},
                                    {"100", "1000", "50", mode ? "0" : "-100", mode ? "200" : "100",
                                     mode ? "0" : "-100", mode ? "100" : "0"}};
        for (int s = 0; s < 3; ++s) {
            dialog.StepType()->setCurrentIndex(s == 2 ? 2 : 0);
            for (int i = 0; i < 7; ++i) dialog.StepField(i)->setText(inputs[s][i]);
            dialog.OnNext();
            ASSERT_EQ(s + 2, dialog.StepLogic().Current()) << testing::PrintToString(asked);
        }
        const std::vector<structTrajectorySegment>& drawn = dialog.Trajectory()->Segments();
        ASSERT_EQ(3u, drawn.size());
        const int expected[3][6] = {{0, 0, 100, 0, 0, 0}, {100, 0, 100, 100, 0, 0}, {100, 100, 0, 200, 0, 100}};
        for (int s = 0; s < 3; ++s) {
            const structTrajectorySegment& d = drawn[s];
            EXPECT_EQ((std::vector<int>{d.nStartX, d.nStartY, d.nEndX, d.nEndY, d.nCenterX, d.nCenterY}),
                      (std::vector<int>(expected[s], expected[s] + 6)))
                << "segment " << s + 1;
        }
        EXPECT_EQ(3, drawn[2].nType);
        dialog.done(QDialog::Rejected);
    }
}

TEST_F(POSPagesTest, TheWizardWalksThroughTheTableAndNamesItsSubprogram)
{
    structGuideContext context;
    context.Captions = {"MAIN", "POS_EXE"};
    CPOSWizardDlg dialog(config, context, 0);
    dialog.TableInput()->setChecked(true);
    dialog.XPulseList()->setCurrentIndex(1);  // Y4
    dialog.OnNext();
    ASSERT_EQ(CPOSWizardDlg::k_nTable, dialog.CurrentPage());
    dialog.OnNext();  // an empty table
    EXPECT_EQ("No data in the table, Please input again", asked.back());
    QTableWidget* table = dialog.Table();
    table->setRowCount(2);
    const char* rows[2][10] = {{"1", "Straight line", "", "10", "100", "1000", "100", "0", "", ""},
                               {"2", "Counterclockwise arc", "Designate center point", "10", "100", "1000", "200", "0", "", "0"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c) table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    dialog.OnNext();  // the arc's centre X is empty
    EXPECT_EQ("[Segment No:2]Circle centerX axis is null. Please input an integer", asked.back());
    EXPECT_EQ(8, table->currentColumn());
    table->item(1, 8)->setText("100");
    dialog.OnNext();
    ASSERT_EQ(CPOSWizardDlg::k_nName, dialog.CurrentPage()) << testing::PrintToString(asked);
    dialog.OnNext();  // "POS_EXE" is taken
    EXPECT_EQ("Subprogram \"POS_EXE\" exists in the current project. Please input again.", asked.back());
    dialog.NameEdit()->setText("POS_MOVE");
    dialog.OnNext();
    EXPECT_EQ(CPOSWizardDlg::k_nSummary, dialog.CurrentPage());
    EXPECT_EQ("Complete", dialog.NextButton()->text().toStdString());
    dialog.OnPrevious();
    EXPECT_EQ("Next", dialog.NextButton()->text().toStdString());
    dialog.OnNext();
    dialog.OnNext();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("POS_MOVE", config.SubName);
    EXPECT_EQ(4, config.nXPulsePort);
    ASSERT_EQ(2u, config.mapSteps.size());
    EXPECT_EQ(3, config.mapSteps.at(2)->nType);
    EXPECT_EQ(0, config.mapSteps.at(2)->nCenterMode);
    EXPECT_EQ(100, config.mapSteps.at(2)->nCenterX);
}

TEST_F(POSPagesTest, AFinishedRunPutsTheSubprogramIntoTheResult)
{
    structGuideContext context;
    context.nDLast = 7999;
    structGuideResult result;
    const int done = pos::RunInstruction(&context, &result, [](structPOSGuideData& c, const structGuideContext&, int mode) {
        EXPECT_EQ(0, mode);
        EXPECT_EQ(7999, c.nDLast);
        c.SubName = "POS_EXE";
        return true;
    });
    EXPECT_EQ(1, done);
    EXPECT_EQ(1u, result.mapChildPrograms.count("POS_EXE"));
    EXPECT_EQ(0, pos::RunInstruction(&context, &result, [](structPOSGuideData&, const structGuideContext&, int) { return false; }));
    EXPECT_EQ(0, pos::RunModify(&context, nullptr, &result));
}

// In the Chinese UI the wizard speaks Chinese: every field is named by a
// Chinese label, every button, choice and group by a Chinese text; a refused
// number names its field as the label does.
TEST_F(POSPagesTest, InTheChineseUITheFieldsButtonsAndMessagesAreChinese)
{
    g_fSetUILangID(2052);
    structGuideContext context;
    CPOSWizardDlg dialog(config, context, 0);
    std::vector<QWidget*> fields = {dialog.StartDEdit(), dialog.XPulseList(), dialog.NameEdit(), dialog.StepType()};
    for (int i = 0; i < 7; ++i) fields.push_back(dialog.StepField(i));
    for (QWidget* field : fields) {
        const QString label = g_fLabelOf(field);
        EXPECT_TRUE(g_fIsChineseText(label)) << label.toStdString();
    }
    EXPECT_EQ(g_fLabelOf(dialog.StepField(5)).toStdString(), "圆心/经过位置（X）");
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty()) { EXPECT_TRUE(g_fIsChineseText(button->text())) << button->text().toStdString(); }
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        EXPECT_TRUE(g_fIsChineseText(group->title())) << group->title().toStdString();
    // The step page's check names the field by its label.
    pos::CSetStepLogic& step = dialog.StepLogic();
    Enter(step, 2, "200", "0", "", "0");
    EXPECT_FALSE(step.CheckInputs());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "圆心/经过位置（X）为空，请输入整数");
}

// The wizard belongs to the window the IDE names (its main frame), not to
// whichever window is active when the command runs: it stays in front of the
// frame and is never left without an owner.
TEST_F(POSPagesTest, TheWizardBelongsToTheWindowTheIdeNames)
{
    QWidget frame;
    frame.show();
    structGuideContext context;
    context.nDLast = 7999;
    context.pParentWindow = &frame;
    structGuideResult result;
    QWidget* parent = g_fModalParentWhileAnotherIsActive([&] { pos::RunInstruction(&context, &result); });
    EXPECT_EQ(parent, &frame);
}

// The step page refuses the speeds the interpolation instructions refuse, as
// the table does; a segment of nothing but 0 is left out of the subprogram
// and passes.
TEST_F(POSPagesTest, TheStepPageRefusesSpeedsThePulseOutputsCannotRun)
{
    pos::CSetStepLogic step(config);
    step.Start();
    EXPECT_TRUE(step.CheckInputs());  // the cleared segment: all 0
    Enter(step, 1, "100", "0");
    step.Inputs().strMaxSpeed = "0";
    EXPECT_FALSE(step.Next());
    EXPECT_EQ(pos::EnumStepField::MaxSpeed, step.Focus());
    EXPECT_EQ("Maximum speed(Hz) lies beyond the frequencies of the pulse outputs. Please input an integer from 1 to "
              "100000.",
              asked.back());
    step.Inputs().strMaxSpeed = "100000";
    step.Inputs().strStartSpeed = "100001";
    EXPECT_FALSE(step.Next());
    EXPECT_EQ(pos::EnumStepField::StartSpeed, step.Focus());
    step.Inputs().strStartSpeed = "100000";
    EXPECT_TRUE(step.Next()) << testing::PrintToString(asked);
    EXPECT_EQ(100000, config.mapSteps.at(1)->nMaxSpeed);
}

// Before it generates, the wizard says which of the D words its subprogram
// writes the project's programs already use; No keeps it open.
TEST_F(POSPagesTest, FinishingOverWordsTheProgramsUseAsksFirst)
{
    structGuideContext context;
    context.DWordsInUse = {{"PLS_SET", 2005, 2012}, {"MAIN", 3000, 3000}};
    CPOSWizardDlg dialog(config, context, 0);
    dialog.TableInput()->setChecked(true);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    ASSERT_EQ(CPOSWizardDlg::k_nTable, dialog.CurrentPage());
    const char* row[10] = {"1", "Straight line", "", "10", "100", "1000", "100", "0", "", ""};
    for (int c = 0; c < 10; ++c) dialog.Table()->setItem(0, c, new QTableWidgetItem(row[c]));
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    ASSERT_EQ(CPOSWizardDlg::k_nSummary, dialog.CurrentPage()) << testing::PrintToString(asked);
    answers = {2};
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_EQ(CPOSWizardDlg::k_nSummary, dialog.CurrentPage());
    // The counter at D2000, a spare word, one line's block of 12 words: D2000 to D2013.
    EXPECT_EQ("The positioning subprogram writes D2000 to D2013, and the project's programs already use these of "
              "them:\nPLS_SET: D2005\uFF5ED2012\nGenerate the subprogram all the same?",
              asked.back());
    answers = {1};
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
}


namespace {

// The host's step counter as a wizard sees it: what it was asked to count, and
// the numbers it answers.
struct structCounterStub {
    structGuideSteps answer{};
    bool counts = true;
    std::vector<std::string> lines{};
    int calls = 0;
    static bool Count(void* self, const std::vector<std::string>* lines, structGuideSteps* steps)
    {
        auto* stub = static_cast<structCounterStub*>(self);
        ++stub->calls;
        stub->lines = *lines;
        *steps = stub->answer;
        return stub->counts;
    }
};

} // namespace

// Leaving the segment pages, the wizard has the IDE count the steps of the
// subprogram it would make and refuses, with the numbers, a path the model's
// program cannot hold: with the project's other programs, or alone when they
// do not compile. A program of exactly the capacity fits.
TEST_F(POSPagesTest, APathTheModelsProgramCannotHoldIsRefusedWithItsSteps)
{
    struct structCase {
        const char* name;
        bool counts;
        structGuideSteps answer;
        const char* refusal;  // "" passes
    };
    const structCase cases[] = {
        {"over with the other programs", true, {16300, 16400},
         "The positioning subprogram takes 16300 steps, and with the project's other programs the program takes "
         "16400, more than the 16384 steps the model's program holds. Please use fewer segments."},
        {"over alone, the others not compiling", true, {16390, -1},
         "The positioning subprogram takes 16390 steps, more than the 16384 steps the model's program holds. Please "
         "use fewer segments."},
        {"fits alone, the others not compiling", true, {100, -1}, ""},
        {"exactly the capacity", true, {16000, 16384}, ""},
        {"nothing counted", false, {-1, -1}, ""},
    };
    for (const structCase& c : cases) {
        SCOPED_TRACE(c.name);
        structPOSGuideData edited;
        edited.nDLast = 7999;
        edited.nMLast = 1000;
        structCounterStub counter{c.answer, c.counts};
        structGuideContext context;
        context.nProgramSteps = 16384;
        context.pfnCountSteps = &structCounterStub::Count;
        context.pStepCounter = &counter;
        CPOSWizardDlg dialog(edited, context, 0);
        dialog.TableInput()->setChecked(true);
        QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
        const char* row[10] = {"1", "Straight line", "", "10", "100", "1000", "100", "0", "", ""};
        for (int col = 0; col < 10; ++col) dialog.Table()->setItem(0, col, new QTableWidgetItem(row[col]));
        asked.clear();
        QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
        EXPECT_EQ(1, counter.calls);
        EXPECT_EQ(pos::ProgramLines(edited), counter.lines) << "the generated text is counted";
        if (*c.refusal) {
            EXPECT_EQ(std::vector<std::string>{c.refusal}, asked);
            EXPECT_EQ(CPOSWizardDlg::k_nTable, dialog.CurrentPage());
        } else {
            EXPECT_TRUE(asked.empty()) << testing::PrintToString(asked);
            EXPECT_EQ(CPOSWizardDlg::k_nName, dialog.CurrentPage());
        }
    }
}

// The step page's End makes the same count before the name page.
TEST_F(POSPagesTest, TheStepPagesEndRefusesAPathTheModelsProgramCannotHold)
{
    structCounterStub counter{{20000, 20100}};
    structGuideContext context;
    context.nProgramSteps = 16384;
    context.pfnCountSteps = &structCounterStub::Count;
    context.pStepCounter = &counter;
    CPOSWizardDlg dialog(config, context, 0);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    ASSERT_EQ(CPOSWizardDlg::k_nStep, dialog.CurrentPage());
    const char* fields[7] = {"100", "1000", "50", "500", "0", "0", "0"};
    for (int i = 0; i < 7; ++i) dialog.StepField(i)->setText(fields[i]);
    dialog.OnEnd();
    EXPECT_EQ(CPOSWizardDlg::k_nStep, dialog.CurrentPage());
    EXPECT_EQ(1, counter.calls);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ("The positioning subprogram takes 20000 steps, and with the project's other programs the program takes "
              "20100, more than the 16384 steps the model's program holds. Please use fewer segments.",
              asked.back());
    counter.answer = {200, 300};
    dialog.OnEnd();
    EXPECT_EQ(CPOSWizardDlg::k_nName, dialog.CurrentPage()) << testing::PrintToString(asked);
}
