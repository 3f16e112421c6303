/*
 * Drives the wizard and the outline editor through their real widgets, with clicks and field
 * values, and checks both what they show and what reaches the configuration. Messages and
 * questions go to an asker set by the fixture, which records the text and answers at once, so no
 * box waits for a user. The outline step inside the wizard is replaced by a runner function in the
 * tests that walk its pages. The remaining tests cover the drawn chart, the field labels in both
 * languages and the window that owns the wizard.
 */
#include "wizards/pto/PTOAsk.h"
#include "wizards/pto/PTOGuideDlg.h"
#include "wizards/pto/PTOGuideRun.h"
#include "wizards/pto/PTOOutlineDlg.h"

#include "model/StringTable.h"
#include "tests/support/FieldLabels.h"
#include "tests/support/ModalParent.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets the UI language to English, because the tests compare literal texts, and puts the former
// language back afterwards, since that setting is global and would leak into other tests.
class CPTODialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = g_fGetUILangIDInForce();
        g_fSetUILangID(1033);
        // Questions get answerYes, which a test may change midway; plain messages count as
        // confirmed.
        pto::SetAsker([this](QWidget*, const std::string& text, bool question) {
            asked.push_back(text);
            return question ? answerYes : true;
        });
    }
    void TearDown() override
    {
        // The asker captures this fixture, so it must be removed before the fixture is destroyed.
        pto::SetAsker({});
        g_fSetUILangID(m_old);
    }
    std::vector<std::string> asked;
    bool answerYes = true;
    int m_old = 2052;
};

TEST_F(CPTODialogTest, AScriptedRunWalksThePagesAndStoresTheirValues)
{
    structGuideContext context;
    context.nDLast = 7999;
    context.PLCModel = "RV306";
    context.Captions = {"MAIN"};
    structPTOGuideData config;
    CPTOGuideDlg dialog(config, context);
    int outlines = 0;
    // Two steps make a block of 2 * 4 + 5 = 13 D elements, which the address texts below rely on.
    dialog.SetOutlineRunner([&](structPTOGuideData& c) {
        ++outlines;
        c.lstSteps = {{10500, 1000}, {20000, 5000}};
        return true;
    });
    dialog.show();
    EXPECT_EQ(dialog.PortList()->count(), 8);
    EXPECT_FALSE(dialog.PreviousButton()->isEnabled());
    dialog.PortList()->setCurrentText("Y3");
    // 500 equals the configuration's default minimum speed, so the order check refuses the page,
    // and the outline runner must not have been called yet.
    dialog.MaxSpeed()->setValue(500);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 0);
    EXPECT_EQ(asked.back(), "Maximum motor speed must larger than Minimum motor speed");
    EXPECT_EQ(outlines, 0);
    dialog.MaxSpeed()->setValue(100000);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 1);
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(config.Port, "Y3");
    EXPECT_EQ(dialog.AddressEdit()->text(), "D3000");
    EXPECT_EQ(dialog.AddressEnd()->text(), "to D3012");
    dialog.AddressEdit()->setText("D7987");
    EXPECT_EQ(dialog.AddressEnd()->text(), "to D7999");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 1); // 7987 + 13 > 7999
    // The default button replaces the refused address; the start of 3000 checked at the end shows
    // which one it restores.
    QTest::mouseClick(dialog.DefaultButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 2);
    // Clashes with the caption "MAIN", since names are compared without regard to case.
    dialog.ExecName()->setText("main");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 2);
    dialog.ExecName()->setText("PLS_EXE");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 3);
    EXPECT_EQ(dialog.NextButton()->text(), "Finish");
    // One line for each subprogram. "PLS_SET" was never typed here, so it is the name the dialog
    // itself proposes.
    ASSERT_EQ(dialog.Summary()->count(), 2);
    EXPECT_EQ(dialog.Summary()->item(0)->text(), "Parameter Setting Subprogram \"PLS_SET\"");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(config.nStartD, 3000);
    EXPECT_EQ(config.ExecSubName, "PLS_EXE");
}

TEST_F(CPTODialogTest, CancelAsksAndACancelledOutlineKeepsThePage)
{
    structGuideContext context;
    structPTOGuideData config;
    CPTOGuideDlg dialog(config, context);
    // The port page passes with its defaults, so it is the runner's false alone that keeps page 0
    // open.
    dialog.SetOutlineRunner([](structPTOGuideData&) { return false; });
    dialog.show();
    EXPECT_EQ(dialog.PortList()->count(), 2);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentPage(), 0);
    // reject() asks first: "no" leaves the dialog visible, "yes" closes it as Rejected.
    answerYes = false;
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    answerYes = true;
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CPTODialogTest, OutlineEditorAddsStepsAndWritesBackOnlyOnOK)
{
    structPTOGuideData config;
    CPTOOutlineDlg dialog(config);
    dialog.show();
    EXPECT_EQ(dialog.CurrentText()->text(), "current step: null");
    // Without a current step there is nothing to update.
    EXPECT_FALSE(dialog.Button(9010)->isEnabled());
    dialog.SpeedEdit()->setValue(10500);
    // One pulse short of the 553 that the ramp up to 10500 needs, so New is refused with a
    // message.
    dialog.PulsesEdit()->setValue(552);
    QTest::mouseClick(dialog.Button(9009), Qt::LeftButton);
    EXPECT_EQ(asked.back(), "Pulse value is too low, please input a value not less then :553");
    dialog.PulsesEdit()->setValue(2000);
    QTest::mouseClick(dialog.Button(9009), Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentText()->text(), "current step: 1");
    EXPECT_EQ(dialog.TotalText()->text(), "2000");
    // The step is in the dialog's own outline by now, but the configuration gets it only from
    // accept().
    EXPECT_TRUE(config.lstSteps.empty());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(config.lstSteps.size(), 1u);
    EXPECT_EQ(config.lstSteps[0].nSpeed, 10500u);
}

TEST_F(CPTODialogTest, TheChartDrawsTheOutline)
{
    structPTOGuideData config;
    config.lstSteps = {{10500, 1000}, {20000, 5000}};
    CPTOOutlineDlg dialog(config);
    // The chart gets the same size as the image so that rendering covers all of its pixels, which
    // start out uninitialised.
    dialog.Chart()->resize(330, 180);
    QImage image(330, 180, QImage::Format_RGB32);
    dialog.Chart()->render(&image);
    // The current (last) step is drawn in blue, the first one in black.
    int blue = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            // Bands of colour are counted instead of exact values; a white pixel fails both tests
            // because its red is 255.
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) ++blue;
            if (qBlue(p) < 60 && qRed(p) < 60 && qGreen(p) < 60) ++black;
        }
    EXPECT_GT(blue, 50);
    EXPECT_GT(black, 50);
    // The speed top of the outline is drawn near the top: the 1000 line maps to about y 18.
    bool top = false;
    // Blue this high up also shows that the current step, at 20000, is the faster of the two.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 10; y < 30; ++y) {
            QRgb p = image.pixel(x, y);
            top = top || (qBlue(p) > 200 && qRed(p) < 60);
        }
    EXPECT_TRUE(top);
}

} // namespace

// In the Chinese UI every field of the first page and of the outline editor
// is named by a Chinese label; in the English UI by an English one.
TEST_F(CPTODialogTest, EveryFieldIsNamedByALabelInTheUILanguage)
{
    for (const int language : {2052, 1033}) {
        SCOPED_TRACE(language);
        // Set before the dialogs are built, and they are built anew in each round, so their labels
        // are created in the language under test.
        g_fSetUILangID(language);
        structGuideContext context;
        structPTOGuideData config;
        CPTOGuideDlg wizard(config, context);
        CPTOOutlineDlg outline(config);
        // Spin boxes without an accessor are looked up by object name; findChild gives null when a
        // name has changed, which the assertion below reports before the field is used.
        std::vector<QWidget*> fields = {wizard.PortList(), wizard.MaxSpeed(), wizard.findChild<QSpinBox*>("minSpeed"),
                                        wizard.findChild<QSpinBox*>("accTime"), wizard.findChild<QSpinBox*>("decTime"),
                                        outline.findChild<QSpinBox*>("speed"), outline.findChild<QSpinBox*>("pulses"),
                                        outline.TotalText()};
        for (QWidget* field : fields) {
            ASSERT_NE(field, nullptr);
            const QString label = g_fLabelOf(field);
            EXPECT_FALSE(label.isEmpty()) << field->objectName().toStdString();
            EXPECT_EQ(g_fIsChineseText(label), language == 2052) << label.toStdString();
        }
    }
}

namespace {

// The wizard belongs to the window the IDE names (its main frame), not to
// whichever window is active when the command runs.
TEST_F(CPTODialogTest, TheWizardBelongsToTheWindowTheIdeNames)
{
    QWidget frame;
    frame.show();
    structGuideContext context;
    context.PLCModel = "QX310KA";
    context.nDLast = 7999;
    context.pParentWindow = &frame;
    structGuideResult result;
    // No wizard function is passed as third argument, so the real dialog opens here.
    QWidget* parent = g_fModalParentWhileAnotherIsActive([&] { pto::RunInstruction(&context, &result); });
    EXPECT_EQ(parent, &frame);
}

} // namespace
