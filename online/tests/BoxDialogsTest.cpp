// The handheld box dialogs as widgets: the prompt as group caption, the
// initial values, refusals that keep the dialog open and what OK hands over.
#include "model/StringTable.h"
#include "online/BoxDialogs.h"
#include "platform/Prompter.h"

#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

class BoxDialogs : public ::testing::Test {
protected:
    void SetUp() override { platform::g_fSetPrompter(&m_prompter); }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    platform::CScriptedPrompter m_prompter;
};

TEST_F(BoxDialogs, NameIsUpperCasedFiveHexCharactersAndRefusalsKeepTheDialogOpen)
{
    CBoxName dialog("请输入名称：");
    EXPECT_EQ("设置手持操作盒名称", dialog.windowTitle().toStdString());
    EXPECT_EQ("请输入名称：", dialog.findChild<QGroupBox*>("Prompt")->title().toStdString());
    EXPECT_EQ("00000", dialog.Edit()->text().toStdString());
    dialog.show();
    for (const char* typed : {"1234", "123456", "12G45"}) {
        dialog.Edit()->setText(typed);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << typed;
    }
    const std::vector<std::string> expected{g_fLoadString(63403), g_fLoadString(63403), g_fLoadString(63402)};
    EXPECT_EQ(expected, m_prompter.MessageTexts());
    dialog.Edit()->setText("ab0f9");
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("AB0F9", dialog.Name());
}

TEST_F(BoxDialogs, CountOpensAtZeroWhichIsRefusedAndTakesOneTo65536)
{
    CBoxCiShu dialog("请输入下载次数:");
    EXPECT_EQ("设置下载次数", dialog.windowTitle().toStdString());
    EXPECT_EQ("0", dialog.Edit()->text().toStdString());
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.Edit()->setText("65537");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(2u, m_prompter.MessageTexts().size());
    dialog.Edit()->setText("65536");
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(65536u, dialog.Count());
}
