#include "wizards/host/ZhiLingSet.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(CZhiLingSet, ListsSortedAndNextWithoutSelectionAsksForOne)
{
    platform::CScriptedPrompter prompter;
    CZhiLingSet dialog(prompter);
    dialog.SetGuideList({"PTO", "POS"});
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), "POS");
    dialog.show();
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{g_fLoadString(62722)});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetGuideName(), "");

    dialog.List()->setCurrentRow(1);
    EXPECT_NE(dialog.SelectionText()->text().toStdString().find("PTO"), std::string::npos);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetGuideName(), "PTO");
}

TEST(CZhiLingSet, AnEmptyListOnlyAsks)
{
    platform::CScriptedPrompter prompter;
    CZhiLingSet dialog(prompter);
    dialog.SetGuideList({});
    dialog.show();
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
