#pragma once
// CZhiLingBar: the instruction tree pane, a thin Qt view over
// CZhiLingTreeModel. Groups are top-level items and instructions their
// children; a double-click inserts an instruction into the active editor, a
// drag drops it at the screen point where the button is released, and F1
// opens the help on the item's name or the group's caption (with no item, the
// help of the active window).

#include "ZhiLingTreeModel.h"

#include <QDockWidget>
#include <QPoint>

class QTreeWidget;
class QTreeWidgetItem;
class CMainFrame;

class CZhiLingBar : public QDockWidget {
    Q_OBJECT
public:
    CZhiLingBar(CMainFrame* frame, CTarvikApp& app);

    void ShowInstructions(int kind);
    int GetKind() const { return m_model.GetKind(); }
    void ClearTree();
    void UpdateInstructionTree(bool force);
    void OnEditorViewActivated(int viewType);
    CZhiLingTreeModel& Model() { return m_model; }
    QTreeWidget* Tree() const { return m_pTree; }
    // The last help keyword asked for.
    const std::string& LastHelpKeyword() const { return m_strHelp; }
    // The group and item index of a widget item (item -1 for a group).
    static void IndexOf(QTreeWidgetItem* item, int& group, int& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    CMainFrame* m_pFrame;
    CZhiLingTreeModel m_model;
    QTreeWidget* m_pTree = nullptr;
    unsigned m_nShown = ~0u;
    QTreeWidgetItem* m_pDragged = nullptr;
    QPoint m_pressAt;
    bool m_bDragging = false;
    std::string m_strHelp;
};
