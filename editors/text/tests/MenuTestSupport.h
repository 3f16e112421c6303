#pragma once
// Reading a context menu back in the IL editor's tests: its command ids in
// order (0 a separator, -1 a submenu) and the action of one command.

#include <QAction>
#include <QMenu>

#include <vector>

inline std::vector<int> menuIds(const QMenu& menu)
{
    std::vector<int> ids;
    for (QAction* a : menu.actions()) ids.push_back(a->isSeparator() ? 0 : a->menu() ? -1 : a->data().toInt());
    return ids;
}

inline QAction* menuAction(const QMenu& menu, int id)
{
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == id) return a;
    return nullptr;
}
