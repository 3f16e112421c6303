#pragma once
// A left click on a widget as the window system delivers one: to the
// widget's top-level window at the widget's centre, from where Qt passes it
// on to the widget under the pointer. Unlike a click sent to the widget
// itself, it meets every event filter on its way, as a user's click does.

#include <QTest>
#include <QWidget>
#include <QWindow>

inline void g_fClickThroughWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}
