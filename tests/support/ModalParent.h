#pragma once
// The window a modal dialog belongs to: runs `open` while another top-level
// window has been made the active one, and answers the parent of the first
// modal dialog that comes up (which it then closes without a question).
// Null when the other window could not be made the active one, or when
// nothing modal opened.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

inline QWidget* g_fModalParentWhileAnotherIsActive(const std::function<void()>& open)
{
    QWidget other;
    other.setWindowTitle("other");
    other.show();
    other.activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }))
        return nullptr;
    QPointer<QWidget> parent;
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || opened) return;
        opened = true;
        parent = dialog->parentWidget();
        dialog->QDialog::done(QDialog::Rejected);
    });
    watch.start(10);
    open();
    watch.stop();
    return opened ? parent.data() : nullptr;
}
