#pragma once
// A menu command chosen as a user chooses it: a click on its menu in the
// frame's menu bar, on each sub-menu on the way, and on the item itself.

#include "app/MainFrame.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <vector>

// The menus from the bar down to the item of the command (empty when the bar has none).
inline bool g_fMenuPathTo(QMenu* menu, int id, std::vector<QAction*>& path)
{
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        path.push_back(item);
        if (item->menu() ? g_fMenuPathTo(item->menu(), id, path) : item->data().toInt() == id) return true;
        path.pop_back();
    }
    return false;
}

// Clicks through the menus to the command's item. False when no menu of the
// bar holds it; a disabled item is clicked as well (and does nothing), the
// menus are then closed with Escape.
inline bool g_fClickMenuItem(CMainFrame& frame, int id)
{
    frame.UpdateCommandUI();
    QMenuBar* bar = frame.menuBar();
    std::vector<QAction*> path;
    for (QAction* top : bar->actions()) {
        path = {top};
        if (top->menu() && g_fMenuPathTo(top->menu(), id, path)) break;
        path.clear();
    }
    if (path.empty()) return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(path[0]).center());
    QMenu* menu = path[0]->menu();
    for (size_t i = 1; i < path.size(); ++i) {
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return false;
        const QPoint at = menu->actionGeometry(path[i]).center();
        QTest::mouseMove(menu, at);
        const bool last = i + 1 == path.size();
        const bool enabled = path[i]->isEnabled();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        if (last && !enabled)
            while (QWidget* open = QApplication::activePopupWidget()) QTest::keyClick(open, Qt::Key_Escape);
        if (!last) menu = path[i]->menu();
    }
    QApplication::processEvents();
    return true;
}
