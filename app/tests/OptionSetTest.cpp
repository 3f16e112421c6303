// The system options dialog offscreen over a started program's settings store.

#include "GuiTestSupport.h"

#include "app/OptionSet.h"
#include "model/SFCElem.h"
#include "model/SimpleDatas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

class OptionSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string config = g_fGuiTestHome().Path() + "/Config";
        std::filesystem::create_directories(config);
        std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so", config + "/QX310KA.so",
                                   std::filesystem::copy_options::overwrite_existing);
        m_started = std::make_unique<CStartedApp>();
        ASSERT_TRUE(m_started->Started());
        m_settings = CResourceCenter::m_pSimpleDatas;
        ASSERT_NE(nullptr, m_settings);
    }
    std::vector<std::string> Messages() { return m_started->Prompter().MessageTexts(); }

    std::unique_ptr<CStartedApp> m_started;
    CSimpleDatas* m_settings = nullptr;
    std::string m_model;
};

} // namespace

TEST_F(OptionSetTest, OpensWithTheStoredValuesAndStoresWhatOkTakes)
{
    m_settings->Set("DefaultLanguage", 2);
    m_settings->Set("DefaultPLCModel", std::string("qx310k"));  // a prefix, letters in any case
    m_settings->Set("LDAlignCol", 0L);
    m_settings->Set("SFCInitStepNum", std::string("20"));
    SFC_VAR::lMaxInitStep = 9;
    {
        COptionSet dialog;
        EXPECT_EQ(19, SFC_VAR::lMaxInitStep);  // as soon as it opens, also when cancelled
        EXPECT_EQ(2, dialog.EditorList()->currentData().toInt());
        // The first model of the sorted list that begins with it.
        int first = -1;
        for (int i = 0; i < dialog.ModelList()->count() && first < 0; ++i)
            if (dialog.ModelList()->itemText(i).startsWith("QX310K")) first = i;
        ASSERT_GE(first, 0);
        EXPECT_EQ(first, dialog.ModelList()->currentIndex());
        m_model = dialog.ModelList()->currentText().toStdString();
        EXPECT_EQ(0, dialog.AlignList()->currentIndex());
        EXPECT_FALSE(dialog.ColumnEdit()->isEnabled());
        EXPECT_EQ("20", dialog.StepList()->currentText().toStdString());
        dialog.reject();
    }
    EXPECT_EQ(19, SFC_VAR::lMaxInitStep);

    COptionSet dialog;
    dialog.show();
    dialog.AlignList()->setCurrentIndex(1);  // "指定列" with the column 0 shows 1
    EXPECT_EQ("1", dialog.ColumnEdit()->text().toStdString());
    EXPECT_TRUE(dialog.ColumnEdit()->isEnabled());
    dialog.ColumnEdit()->setText("33");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(std::vector<std::string>{g_fLoadFilledString(63118, {"1", "32"})}, Messages());
    dialog.ColumnEdit()->setText("32");
    dialog.EditorList()->setCurrentIndex(1);
    dialog.StepList()->setCurrentIndex(0);
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(32, m_settings->GetNumber("LDAlignCol"));
    EXPECT_EQ(1, m_settings->GetNumber("DefaultLanguage"));
    std::string text;
    ASSERT_TRUE(m_settings->Get("SFCInitStepNum", text));
    EXPECT_EQ("10", text);
    ASSERT_TRUE(m_settings->Get("DefaultPLCModel", text));
    EXPECT_EQ(m_model, text);
    // The language already in force: no change to report.
    EXPECT_FALSE(dialog.LanguageChanged());

    COptionSet again;
    EXPECT_EQ(1, again.AlignList()->currentIndex());
    EXPECT_EQ("32", again.ColumnEdit()->text().toStdString());
    again.AlignList()->setCurrentIndex(0);  // "屏幕右端" stores 0 whatever the edit holds
    again.accept();
    EXPECT_EQ(0, m_settings->GetNumber("LDAlignCol", -1));
}

TEST_F(OptionSetTest, TheColumnSpinGoesOnFromTheTypedColumn)
{
    m_settings->Set("LDAlignCol", 5L);
    COptionSet dialog;
    dialog.show();
    QSpinBox* spin = dialog.ColumnSpin();
    ASSERT_NE(nullptr, spin);
    EXPECT_EQ(5, spin->value());
    dialog.ColumnEdit()->setText("12");
    EXPECT_EQ(12, spin->value());
    spin->stepUp();
    EXPECT_EQ("13", dialog.ColumnEdit()->text().toStdString());
    // A text that is no column leaves the spin where it was, and the edit as typed.
    dialog.ColumnEdit()->setText("40");
    EXPECT_EQ(13, spin->value());
    EXPECT_EQ("40", dialog.ColumnEdit()->text().toStdString());
    dialog.reject();
}

TEST_F(OptionSetTest, WithoutModelLibrariesOkAsksForAModel)
{
    CTestTempDir empty;
    const std::string old = std::getenv("TARVIK_CONFIG_DIR");
    setenv("TARVIK_CONFIG_DIR", empty.Path().c_str(), 1);
    COptionSet dialog;
    setenv("TARVIK_CONFIG_DIR", old.c_str(), 1);
    EXPECT_EQ(0, dialog.ModelList()->count());
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(std::vector<std::string>{g_fLoadString(62175)}, Messages());
}
