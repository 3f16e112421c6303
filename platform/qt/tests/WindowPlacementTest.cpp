// Where the program's boxes and waiting dialogs open: over the window they
// belong to, with a position of their own (a window manager may overrule a
// position Qt only proposes, and put the window in a corner of the screen).

#include "platform/qt/QtBusyWaiter.h"
#include "platform/qt/QtPrompter.h"
#include "platform/qt/WindowPlacement.h"
#include "tests/support/WindowClick.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// How a window stands when it shows: its frame and whether its position is its own.
struct structShown {
    QRect frame;
    bool bOwnPosition = false;
    QWidget* parent = nullptr;
};

// Looks at the modal window of class T on top once it shows, then lets it go.
template <class T> void whenShown(structShown& seen, const std::function<void(T*)>& close)
{
    QTimer::singleShot(10, [&seen, close] {
        T* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible()) {
            whenShown<T>(seen, close);
            return;
        }
        seen = {shown->frameGeometry(), shown->testAttribute(Qt::WA_Moved), shown->parentWidget()};
        close(shown);
    });
}

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

// A window placed over another is centred on it; near the screen's edge it
// stays inside the screen; over a window not shown it keeps its place.
TEST(WindowPlacement, AWindowIsCentredOverItsOwnerInsideTheScreen)
{
    const QRect area = screenArea();
    struct structCase {
        const char* name;
        QRect owner;
        bool bOwnerShown;
    } cases[] = {
        {"in the middle", QRect(area.left() + 200, area.top() + 150, 600, 400), true},
        {"at the right bottom", QRect(area.right() - 250, area.bottom() - 120, 300, 160), true},
        {"at the left top", QRect(area.left(), area.top(), 120, 60), true},
        {"not shown", QRect(area.left() + 200, area.top() + 150, 600, 400), false},
    };
    for (const structCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setGeometry(c.owner);
        if (c.bOwnerShown) owner.show();
        QDialog dialog;
        dialog.resize(300, 200);
        dialog.move(area.topLeft() + QPoint(7, 9));
        g_fPlaceOver(&dialog, &owner);
        const QRect placed = dialog.frameGeometry();
        if (!c.bOwnerShown) {
            EXPECT_EQ(placed.topLeft(), area.topLeft() + QPoint(7, 9));
            continue;
        }
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
        QRect centred = placed;
        centred.moveCenter(owner.frameGeometry().center());
        if (area.contains(centred)) EXPECT_EQ(placed, centred);
        else EXPECT_NE(placed, centred);
    }
}

// The prompter's box opens centred over the window that asked, with its own
// position; so does a box asked while a dialog without a caption bar is
// open over the main window.
TEST(WindowPlacement, APromptersBoxOpensCentredOverTheWindowThatAsked)
{
    const QRect area = screenArea();
    QWidget main;
    main.setGeometry(area.left() + area.width() / 4, area.top() + area.height() / 4, area.width() / 2, area.height() / 2);
    main.show();
    CQtPrompter prompter(&main);
    QDialog frameless(&main, Qt::Dialog | Qt::FramelessWindowHint);
    for (QWidget* asking : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&frameless)}) {
        SCOPED_TRACE(asking == &main ? "the main window" : "a dialog without a caption bar");
        if (asking == &frameless) {
            frameless.resize(240, 90);
            frameless.open();
            g_fPlaceOver(&frameless, &main);
            QApplication::processEvents();
        }
        structShown seen;
        whenShown<QMessageBox>(seen, [](QMessageBox* box) { box->accept(); });
        prompter.Message("下载已取消", EnumPromptIcon::Warning, EnumPromptButtons::Ok, EnumPromptAnswer::Ok);
        EXPECT_EQ(seen.parent, asking);
        EXPECT_TRUE(seen.bOwnPosition);
        EXPECT_EQ(seen.frame.center(), main.frameGeometry().center());
        std::string password;
        whenShown<QDialog>(seen, [](QDialog* dialog) { dialog->reject(); });
        prompter.Password("密码", "请输入密码", 8, password);
        EXPECT_TRUE(seen.bOwnPosition);
        EXPECT_EQ(seen.frame.center(), main.frameGeometry().center());
    }
    frameless.reject();
}

// The busy dialog of a long wait belongs to the modal dialog that waits and
// opens centred over it, wherever the focus is meanwhile.
TEST(WindowPlacement, TheBusyDialogOpensOverTheModalDialogThatWaits)
{
    const QRect area = screenArea();
    QWidget main;
    main.setGeometry(area.left() + area.width() / 8, area.top() + area.height() / 8, area.width() * 3 / 4,
                     area.height() * 3 / 4);
    main.show();
    QDialog waiting(&main, Qt::Dialog | Qt::FramelessWindowHint);
    waiting.resize(300, 100);
    waiting.open();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &waiting);
    // The focus elsewhere meanwhile: the active window is another one.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    ASSERT_NE(QApplication::activeWindow(), &waiting);
    CQtBusyWaiter waiter;
    structShown seen;
    whenShown<QProgressDialog>(seen, [](QProgressDialog* dialog) { g_fClickThroughWindow(dialog->findChild<QPushButton*>()); });
    EXPECT_EQ(waiter.Wait([] { return false; }, 60000), EnumWaitEnd::Cancelled);
    EXPECT_EQ(seen.parent, &waiting);
    EXPECT_TRUE(seen.bOwnPosition);
    EXPECT_EQ(seen.frame.center(), waiting.frameGeometry().center());
    waiting.reject();
}
