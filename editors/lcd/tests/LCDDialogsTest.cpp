// The box dialogs on the offscreen platform.
#include "docview/tests/FakeEditorHost.h"
#include "editors/lcd/LCDBoxDialogs.h"
#include "platform/AtomicFile.h"
#include "tests/support/TestBitmap.h"
#include "platform/tests/TestTempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LCDDialogsTest : public ::testing::Test {
protected:
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
};

std::string Bmp(int width, int height, int bits)
{
    return g_fTestBmp(width, height, bits, [](int) { return 0x0F; });
}

} // namespace

TEST_F(LCDDialogsTest, TheTextBoxCutsTypingAtTwentyFourBytes)
{
    CLCDInputTxtDlg dialog;
    dialog.SetCtrl(CtrlTxt());
    QTest::keyClicks(dialog.TextEdit(), QString(25, 'x'));
    EXPECT_EQ(dialog.TextEdit()->text(), QString(24, 'x'));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCtrl().m_rect.right, 192);
}

TEST_F(LCDDialogsTest, TheDataBoxShowsItsExampleAndRefusesAWrongRange)
{
    CLCDInputDataDlg dialog;
    dialog.m_pDouble->setChecked(true);
    dialog.m_pSigned->setChecked(true);
    dialog.m_pDigits->setText("6");
    dialog.m_pDecimals->setText("2");
    emit dialog.m_pDecimals->textEdited("2");
    EXPECT_EQ(dialog.m_pExample->text(), "+5678.90");
    EXPECT_EQ(dialog.m_pMin->text(), "-2147483648");
    dialog.m_pMin->setText("100");
    dialog.m_pMax->setText("50");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(host.prompter.MessageTexts(), (std::vector<std::string>{"值域设置不合理，请重新设置"}));
    dialog.m_pMax->setText("500");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCtrl().m_strText, "+5678.90");
    EXPECT_EQ(dialog.GetCtrl().m_nMax, 500);
}

TEST_F(LCDDialogsTest, TheInformationBoxSwitchesBetweenMAndD)
{
    CLCDInputInfoDlg dialog;
    EXPECT_EQ(dialog.m_pMessages->rowCount(), 2);
    EXPECT_FALSE(dialog.m_pCount->isEnabled());
    dialog.m_pKind->setCurrentIndex(1);
    emit dialog.m_pKind->activated(1);
    EXPECT_EQ(dialog.m_pNumber->text(), "7800");
    ASSERT_EQ(dialog.m_pMessages->rowCount(), 5);
    EXPECT_EQ(dialog.m_pMessages->item(4, 1)->text(), QString::fromUtf8("未定义"));
    dialog.m_pMessages->item(0, 1)->setText(QString::fromUtf8("停止"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCtrl().m_strText, "停止");
    EXPECT_EQ(dialog.GetCtrl().m_arrInfo.size(), 5u);
}

TEST_F(LCDDialogsTest, ThePictureBoxTakesOnlySixteenBySixteenOneBitPictures)
{
    CTestTempDir dir;
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("good.bmp"), Bmp(16, 16, 1)));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("colour.bmp"), Bmp(16, 16, 8)));
    CLCDInputPicDlg dialog(true);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Browse(1, dir.File("colour.bmp")));
    EXPECT_TRUE(dialog.Browse(1, dir.File("good.bmp")));
    EXPECT_EQ(host.prompter.MessageTexts(),
              (std::vector<std::string>{"请选择图片", "只支持16*16的单色图片"}));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCtrl().m_bPic1, 1);
    EXPECT_EQ(dialog.GetCtrl().m_byBmp1[0], 0x0F);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
