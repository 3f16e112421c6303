#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect g_fMovedInside(QRect rect, const QRect& area)
{
    if (rect.right() > area.right()) rect.moveRight(area.right());
    if (rect.bottom() > area.bottom()) rect.moveBottom(area.bottom());
    if (rect.left() < area.left()) rect.moveLeft(area.left());
    if (rect.top() < area.top()) rect.moveTop(area.top());
    return rect;
}

void g_fPlaceOver(QWidget* window, const QWidget* owner)
{
    if (!window || !owner) return;
    const QWidget* over = owner->window();
    if (over == window || !over->isVisible()) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    const QScreen* screen = over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (screen) frame = g_fMovedInside(frame, screen->availableGeometry());
    // A window's position is that of its frame.
    window->move(frame.topLeft());
}
