// The modem dial-up's two windows as widgets: the number dialog takes the
// number without its blanks; the progress window shows its process's state
// and passes its clicks back, "重拨" redialling and Escape closing only while
// the buttons show.
#include "model/StringTable.h"
#include "online/DialProcess.h"
#include "online/DialProcessSet.h"
#include "online/DialSet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(DialSet, TheNumberIsTakenWithoutBlanksAndCancelKeepsIt)
{
    std::string number = "0123";
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDialSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->NumberEdit()->text(), "0123");
        dialog->NumberEdit()->setText("  555 1234  ");
        dialog->findChild<QPushButton*>("Dial")->click();
    });
    ASSERT_TRUE(CDialSet::Runner(nullptr)(number));
    EXPECT_EQ(number, "555 1234");

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDialSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->NumberEdit()->setText("999");
        dialog->findChild<QPushButton*>("Cancel")->click();
    });
    EXPECT_FALSE(CDialSet::Runner(nullptr)(number));
    EXPECT_EQ(number, "555 1234");
}

TEST(DialProcessSet, ShowsTheStateAndPassesTheClicksBack)
{
    CDialProcess process;
    int redials = 0, closes = 0;
    process.fnRedial = [&] { ++redials; };
    process.fnClose = [&] { ++closes; };
    CDialProcessSet window(process);
    window.show();

    process.SetTitle(g_fLoadString(62998));
    process.SetLine1(g_fLoadString(62999));
    process.SetLine2(g_fLoadString(63003));
    process.SetOKText(g_fLoadString(62924));
    process.SetButtons(true, true);
    EXPECT_EQ(window.windowTitle().toStdString(), g_fLoadString(62998));
    EXPECT_EQ(window.Line1()->text().toStdString(), g_fLoadString(62999));
    EXPECT_EQ(window.Line2()->text().toStdString(), g_fLoadString(63003));
    EXPECT_EQ(window.OKButton()->text().toStdString(), "重拨");
    EXPECT_EQ(window.CancelButton()->text().toStdString(), "取消");
    window.OKButton()->click();
    EXPECT_EQ(redials, 1);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);

    // Button 1 disabled: button 2 reads "关闭"; hidden buttons ignore Escape.
    process.SetButtons(true, false);
    EXPECT_FALSE(window.OKButton()->isEnabled());
    EXPECT_EQ(window.CancelButton()->text().toStdString(), "关闭");
    process.SetButtons(false, true);
    EXPECT_FALSE(window.OKButton()->isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(window.isVisible());
    // Button 1 that reads "确定" does not redial.
    process.SetOKText(g_fLoadString(63006));
    process.SetButtons(true, true);
    window.OKButton()->click();
    EXPECT_EQ(redials, 1);
}

} // namespace
