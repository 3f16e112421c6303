// The editing context menu the text views share, and running its items.

#include "PLCTextCtrl.h"
#include "PLCTextView.h"

#include "docview/EditorHost.h"

#include <QAction>
#include <QMenu>

namespace {
using S = QsciScintillaBase;

// The id is what marks a separator: such an entry has a null strText, so nId must be tested before
// the text is read.
struct structMenuEntry {
    int nId; // 0: separator
    const char* strText;
};

const structMenuEntry k_editMenu[] = {
    {57643, "撤消(&U)"}, {57644, "恢复(&R)"}, {0, nullptr},
    {57635, "剪切(&T)"}, {57634, "复制(&C)"}, {57637, "粘贴(&P)"}, {57632, "删除(&D)"}, {57642, "全选(&A)"}, {0, nullptr},
    {57636, "查找(&F)..."}, {57641, "替换(&E)..."}, {32866, "转至(&G)..."}, {0, nullptr},
    {32918, "添加/删除标签(&B)"}, {32919, "下一个标签"}, {32916, "上一个标签"}, {32990, "清除所有标签"}, {0, nullptr},
    {33098, "切换插入/改写(&M)"},
};
} // namespace

// Moves the caret to the clicked point only while nothing is selected, so that opening the menu
// over a selection leaves it there for cut or copy. A negative position from the component leaves
// the caret where it was.
void CPLCTextView::PlaceCaretForMenu(const QPoint& point)
{
    if (m_pCtrl->Send(S::SCI_GETSELECTIONSTART) != m_pCtrl->Send(S::SCI_GETSELECTIONEND)) return;
    const long pos = m_pCtrl->Send(S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), point.y());
    if (pos >= 0) m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(pos), pos);
}

// The view gets the command first, and the host sees only what the view declines; with no host,
// such a command is dropped.
void CPLCTextView::RunMenuCommand(int id)
{
    if (OnViewCommand(id)) return;
    if (IEditorHost* host = g_fEditorHost()) host->ExecuteCommand(id);
}

void CPLCTextView::AddMenuCommand(QMenu* menu, int id, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    structCommandUI ui;
    IEditorHost* host = g_fEditorHost();
    // Asks in the same order as RunMenuCommand, so the enabled state comes from whichever side
    // would run the command. It is settled once, when the entry is added.
    if (OnUpdateViewCommand(id, ui)) action->setEnabled(ui.bEnabled);
    else action->setEnabled(host && host->IsCommandEnabled(id));
    connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
}

void CPLCTextView::AddEditMenuEntries(QMenu* menu)
{
    for (const structMenuEntry& entry : k_editMenu) {
        if (!entry.nId) menu->addSeparator();
        else AddMenuCommand(menu, entry.nId, QString::fromUtf8(entry.strText));
    }
}
