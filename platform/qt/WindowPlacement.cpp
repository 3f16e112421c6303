#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void g_fPlaceOver(QWidget* window, const QWidget* owner)
{
    if (!window || !owner) return;
    const QWidget* over = owner->window();
    if (over == window || !over->isVisible()) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    const QScreen* screen = over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (frame.right() > area.right()) frame.moveRight(area.right());
        if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
        if (frame.left() < area.left()) frame.moveLeft(area.left());
        if (frame.top() < area.top()) frame.moveTop(area.top());
    }
    // A window's position is that of its frame.
    window->move(frame.topLeft());
}
