#include "QtBusyWaiter.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

CQtBusyWaiter::CQtBusyWaiter(QObject* parent) : QObject(parent) { g_fSetBusyWaiter(this); }

CQtBusyWaiter::~CQtBusyWaiter()
{
    // Taken out first: a worker's wake-up never reaches a waiter that is going.
    if (g_fBusyWaiter() == this) g_fSetBusyWaiter(nullptr);
    if (!m_waits.empty() && qApp) qApp->removeEventFilter(this);
}

void CQtBusyWaiter::SetTexts(const QString& busy, const QString& cancel)
{
    m_strBusy = busy;
    m_strCancel = cancel;
}

bool CQtBusyWaiter::ServesThisThread() const { return QThread::currentThread() == thread(); }

void CQtBusyWaiter::Wake()
{
    // Any thread: the check runs on the waiter's own.
    QMetaObject::invokeMethod(this, [this] { checkAll(); }, Qt::QueuedConnection);
}

void CQtBusyWaiter::checkAll()
{
    for (structWait* wait : m_waits)
        if ((*wait->isDone)()) wait->loop->quit();
}

QProgressDialog* CQtBusyWaiter::BusyDialog() const
{
    for (auto it = m_waits.rbegin(); it != m_waits.rend(); ++it)
        if ((*it)->dialog && (*it)->dialog->isVisible()) return (*it)->dialog;
    return nullptr;
}

EnumWaitEnd CQtBusyWaiter::Wait(const std::function<bool()>& isDone, int limitMs)
{
    if (isDone()) return EnumWaitEnd::Done;
    QEventLoop loop;
    structWait wait{&isDone, &loop, {}, false};
    if (m_waits.empty() && qApp) qApp->installEventFilter(this);
    m_waits.push_back(&wait);
    QApplication::setOverrideCursor(Qt::BusyCursor);

    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(k_nPollMs);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (isDone() || clock.elapsed() >= limitMs) loop.quit();
    });
    poll.start();
    QTimer show;
    show.setSingleShot(true);
    connect(&show, &QTimer::timeout, &loop, [&] {
        if (isDone()) return;
        // Over the modal dialog that waits, else the active window: the focus
        // may be in another program meanwhile.
        QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        auto* dialog = new CPlacedDialog<QProgressDialog>(m_strBusy, m_strCancel, 0, 0, owner);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        connect(dialog, &QProgressDialog::canceled, &loop, [&] {
            wait.cancelled = true;
            loop.quit();
        });
        wait.dialog = dialog;
        dialog->show();
    });
    show.start(k_nShowDelayMs);

    loop.exec(QEventLoop::AllEvents);

    poll.stop();
    show.stop();
    if (wait.dialog) {
        wait.dialog->hide();
        wait.dialog->deleteLater();
    }
    QApplication::restoreOverrideCursor();
    m_waits.pop_back();
    if (m_waits.empty() && qApp) qApp->removeEventFilter(this);

    if (isDone()) return EnumWaitEnd::Done;
    return wait.cancelled ? EnumWaitEnd::Cancelled : EnumWaitEnd::TimedOut;
}

bool CQtBusyWaiter::isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool CQtBusyWaiter::insideBusyDialog(QObject* object) const
{
    QProgressDialog* dialog = m_waits.empty() ? nullptr : m_waits.back()->dialog.data();
    if (!dialog) return false;
    // What the window system delivers reaches the dialog's window first, and
    // only through it the button under the pointer.
    if (object && object->isWindowType()) return dialog->windowHandle() == object;
    for (QObject* o = object; o; o = o->parent())
        if (o == dialog) return true;
    return false;
}

bool CQtBusyWaiter::eventFilter(QObject* watched, QEvent* event)
{
    // Only what the user does is held back: the program's own events go on.
    if (!m_waits.empty() && event->spontaneous() && isUserInput(event) && !insideBusyDialog(watched)) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace platform
