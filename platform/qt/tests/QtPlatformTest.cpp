#include "platform/qt/QtMessagePortBinding.h"
#include "platform/qt/QtPrompter.h"
#include "platform/WinMessages.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace platform;

TEST(QtMessagePortBinding, WorkerSendIsHandledByTheEventLoop)
{
    CMessagePort port;
    CQtMessagePortBinding binding(port);
    std::thread::id handledOn;
    TargetId target = port.Register([&](uint32_t, WPARAM w, LPARAM) -> LRESULT {
        handledOn = std::this_thread::get_id();
        return static_cast<LRESULT>(w * 2);
    });
    auto result = std::async(std::launch::async, [&] {
        port.Post(target, WM_USER + 204, 1, 0);
        return port.Send(target, WM_USER + 300, 21, 0);
    });
    QElapsedTimer timer;
    timer.start();
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_EQ(result.get(), 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

namespace {
// Answers the next modal dialog from inside its event loop.
template <class Fn> void whenModalShows(Fn fn)
{
    QTimer::singleShot(0, [fn] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModalShows(fn);
            return;
        }
        fn(modal);
    });
}
} // namespace

TEST(QtPrompter, QuestionReturnsTheButtonPressed)
{
    CQtPrompter prompter;
    whenModalShows([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8("工程“Demo”已修改，是否保存？"));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(prompter.Message("工程“Demo”已修改，是否保存？", EnumPromptIcon::Question,
                               EnumPromptButtons::YesNoCancel, EnumPromptAnswer::Yes),
              EnumPromptAnswer::No);
}

TEST(QtPrompter, ABoxBelongsToTheDialogThatAskedNotToTheMainWindow)
{
    QWidget main;
    main.show();
    CQtPrompter prompter(&main);
    EXPECT_EQ(prompter.ParentNow(), &main);
    // A sheet and a sub-dialog of it are open, modal, when a page asks.
    QDialog sheet(&main);
    sheet.open();
    QDialog sub(&sheet);
    sub.open();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &sub);
    QWidget* owner = nullptr;
    whenModalShows([&](QWidget* w) {
        owner = w->parentWidget();
        static_cast<QDialog*>(w)->reject();
    });
    prompter.Message("请输入正确的数值", EnumPromptIcon::Warning, EnumPromptButtons::Ok, EnumPromptAnswer::Ok);
    EXPECT_EQ(owner, &sub);
    // What it asks next goes there too.
    EXPECT_EQ(prompter.ParentNow(), &sub);
    sub.reject();
    QApplication::processEvents();
    EXPECT_EQ(prompter.ParentNow(), &sheet);
    sheet.reject();
    QApplication::processEvents();
    EXPECT_EQ(prompter.ParentNow(), &main);
}

TEST(QtPrompter, PasswordEntryRespectsTheLengthLimit)
{
    CQtPrompter prompter;
    whenModalShows([](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText("123456789");
        static_cast<QDialog*>(w)->accept();
    });
    std::string password;
    ASSERT_TRUE(prompter.Password("密码", "请输入密码", 8, password));
    EXPECT_EQ(password, "12345678");
}
