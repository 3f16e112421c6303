#include "app/SplashWnd.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a text field and a button, and the splash shown over it.
class SplashWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_edit = new QLineEdit(&m_window);
        m_button = new QPushButton("OK", &m_window);
        layout->addWidget(m_edit);
        layout->addWidget(m_button);
        m_window.resize(400, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        m_edit->setFocus();
        CSplashWnd::EnableSplashScreen(true);
    }
    void TearDown() override
    {
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplashScreen(false);
        CSplashWnd::SetPictureSource({});
        QApplication::processEvents();
    }
    QWidget m_window;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
};

TEST_F(SplashWndTest, ShowsThePictureOnceAndOnlyWhenEnabled)
{
    CSplashWnd::ShowSplashScreen(&m_window);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(473, 315));
    CSplashWnd::ShowSplashScreen(&m_window);
    EXPECT_EQ(CSplashWnd::Current(), splash);
    CSplashWnd::HideSplashScreen();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(&m_window);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashWndTest, WithoutAPictureThereIsNoSplash)
{
    CSplashWnd::SetPictureSource([] { return QPixmap(); });
    CSplashWnd::ShowSplashScreen(&m_window);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashWndTest, AKeyPressClosesItAndIsConsumed)
{
    CSplashWnd::ShowSplashScreen(&m_window);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QTest::keyClick(m_edit, Qt::Key_A);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(m_edit->text().isEmpty());
    // Afterwards keys arrive again.
    QTest::keyClick(m_edit, Qt::Key_B);
    EXPECT_EQ(m_edit->text(), "b");
}

TEST_F(SplashWndTest, AClickAnywhereClosesItAndIsNotDelivered)
{
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    CSplashWnd::ShowSplashScreen(&m_window);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SplashWndTest, ItsTimerEndsIt)
{
    CSplashWnd::ShowSplashScreen(&m_window);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(CSplashWnd::k_nShowMs, 1500);
    ASSERT_GT(splash->TimerId(), 0);
    QTimerEvent other(splash->TimerId() + 1000);
    QApplication::sendEvent(splash, &other);
    EXPECT_EQ(CSplashWnd::Current(), splash) << "another timer leaves it";
    QTimerEvent tick(splash->TimerId());
    QApplication::sendEvent(splash, &tick);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

} // namespace
