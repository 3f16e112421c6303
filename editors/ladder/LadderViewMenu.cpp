// The ladder view's context menus: the editing menu, and while monitoring
// the online menu with its "添加到监控表" popup of the project's monitor tables.

#include "LadderView.h"

#include "LadderCommandIds.h"

#include "docview/CommandIds.h"
#include "docview/EditorHost.h"
#include "model/StringTable.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// The find, replace and goto ids get their menu text from the string table. RunMenuCommand handles
// these three itself by opening the find sheet on page 0, 1 or 2.
constexpr int k_nFind = 57636;
constexpr int k_nReplace = 57641;
constexpr int k_nGoto = 32866;
constexpr unsigned k_nMsgMonitorTables = 62835;

struct structItem {
    int nId;  // 0 a separator
    const char* strText;  // null: the string table's text of the id
};
constexpr structItem k_editMenu[] = {
    {ldcmd::ID_UNDO, "撤消(&U)"},        {ldcmd::ID_REDO, "恢复(&R)"},      {0, nullptr},
    {ldcmd::ID_CUT, "剪切(&T)"},         {ldcmd::ID_COPY, "复制(&C)"},      {ldcmd::ID_PASTE, "粘贴(&P)"},
    {ldcmd::ID_SELECT_ALL, "全选(&A)"},  {ldcmd::ID_DELETE, "删除(&D)"},    {ldcmd::ID_TOGGLE_CONTACT, "反转(&V)"},
    {0, nullptr},                        {k_nFind, nullptr},                {k_nReplace, nullptr},
    {k_nGoto, nullptr},                  {0, nullptr},                      {ldcmd::ID_ROW_INSERT, "行插入(&I)"},
    {ldcmd::ID_ROW_DELETE, "行删除(&L)"}, {ldcmd::ID_EDIT_GLOBALS, "编辑全局变量(&E)"},
    {ldcmd::ID_BLOCK_COMMENT, "插入块注释(&B)..."}, {ldcmd::ID_LOCATE_SFC, "定位SFC元件(&S)"}, {0, nullptr},
    {cmd::ID_TOGGLE_OVERWRITE, nullptr},
};
constexpr structItem k_onlineMenu[] = {
    {ldcmd::ID_WRITE, "写入(&W)..."},           {ldcmd::ID_FORCE, "强制(&F)..."},
    {ldcmd::ID_UNFORCE, "取消强制(&U)..."},     {ldcmd::ID_UNFORCE_ALL, "全部取消强制(&A)"},
    {ldcmd::ID_READ_FORCED, "读取所有强制(&R)..."}, {0, nullptr},
    {cmd::ID_TOGGLE_OVERWRITE, nullptr},
};

} // namespace

// Builds the entries as plain data, which contextMenuEvent then turns into a QMenu. The enabled
// state comes from OnUpdateViewCommand first. Only an id the view doesn't know is put to the host,
// and without a host the entry keeps the default state of structMenuItem. Separators skip all of
// this and carry neither text nor state.
std::vector<CLadderView::structMenuItem> CLadderView::ContextMenuItems()
{
    std::vector<structMenuItem> items;
    auto add = [&](const structItem& item) {
        structMenuItem m;
        m.nId = item.nId;
        if (item.nId != 0) {
            m.strText = item.strText ? item.strText : g_fLoadString(static_cast<unsigned>(item.nId));
            structCommandUI ui;
            if (OnUpdateViewCommand(item.nId, ui))
                m.bEnabled = ui.bEnabled;
            else if (IEditorHost* host = g_fEditorHost())
                m.bEnabled = host->IsCommandEnabled(item.nId);
        }
        items.push_back(m);
    };
    if (!m_bMonitoring) {
        for (const structItem& item : k_editMenu) add(item);
        return items;
    }
    for (const structItem& item : k_onlineMenu) add(item);
    structMenuItem popup;
    popup.strText = g_fLoadString(k_nMsgMonitorTables);
    // The children take over the popup's state, so with no watchable operand at the caret each
    // table entry is disabled too. Without a host the popup is still added, but empty.
    popup.bEnabled = HasWatchableOperand();
    if (IEditorHost* host = g_fEditorHost())
        for (const structMonitorMenuItem& table : host->MonitorTableMenu()) popup.children.push_back({table.nCommandId, table.strText, popup.bEnabled, {}});
    items.push_back(popup);
    return items;
}

// The view gets the command first. What it doesn't handle goes to the host, and without a host it
// is dropped.
void CLadderView::RunMenuCommand(int id)
{
    if (OnViewCommand(id)) return;
    IEditorHost* host = g_fEditorHost();
    if (!host) return;
    if (id == k_nFind || id == k_nReplace || id == k_nGoto)
        host->ShowFindSheet(id == k_nFind ? 0 : id == k_nReplace ? 1 : 2);
    else
        host->ExecuteCommand(id);
}

void CLadderView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_pDoc) return;
    QMenu menu(this);
    // A std::function rather than an auto lambda, because fill calls itself for submenus and an
    // auto variable can't be used in its own initializer.
    std::function<void(QMenu&, const std::vector<structMenuItem>&)> fill = [&](QMenu& into,
                                                                             const std::vector<structMenuItem>& items) {
        for (const structMenuItem& item : items) {
            // Id 0 stands for both separators and popups, and the text tells them apart. A popup
            // without children, as when the host has no monitor tables, must still be caught here
            // or it would turn into a separator.
            if (!item.children.empty() || (item.nId == 0 && !item.strText.empty())) {
                QMenu* sub = into.addMenu(QString::fromStdString(item.strText));
                sub->setEnabled(item.bEnabled);
                fill(*sub, item.children);
                continue;
            }
            if (item.nId == 0) {
                into.addSeparator();
                continue;
            }
            QAction* action = into.addAction(QString::fromStdString(item.strText));
            action->setEnabled(item.bEnabled);
            // The id is copied because the item belongs to the temporary vector from
            // ContextMenuItems, which is gone by the time menu.exec lets the action fire.
            const int id = item.nId;
            connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
        }
    };
    fill(menu, ContextMenuItems());
    menu.exec(event->globalPos());
}
