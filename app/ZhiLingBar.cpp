/*
 * Keeps the widget and m_model in step by position: rebuild copies the groups in order, and
 * IndexOf turns a widget item back into the indexes the model's methods take. The public update
 * methods change the model first and then call rebuild, which works only when the revision has
 * moved. The event filter turns mouse and key events into CanDrop, Drop and HelpKeyword calls,
 * with the pressed item, the press point and the drag flag kept between events.
 */
#include "ZhiLingBar.h"

#include "MainFrame.h"

#include "model/StringTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

CZhiLingBar::CZhiLingBar(CMainFrame* frame, CTarvikApp& app)
    : QDockWidget(QString::fromStdString(g_fLoadString(63026)), frame), m_pFrame(frame), m_model(app)
{
    setObjectName("ZhiLingBar");
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName("InstructionTree");
    m_pTree->setHeaderHidden(true);
    m_pTree->setFrameShape(QFrame::NoFrame);
    m_pTree->setContextMenuPolicy(Qt::PreventContextMenu);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both filters are needed: key presses go to the tree itself, mouse events to its viewport.
    m_pTree->installEventFilter(this);
    m_pTree->viewport()->installEventFilter(this);
    setWidget(m_pTree);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        int group = -1, index = -1;
        IndexOf(item, group, index);
        // For a group the index stays -1, and Insert then does nothing.
        m_model.Insert(group, index);
    });
}

void CZhiLingBar::IndexOf(QTreeWidgetItem* item, int& group, int& index)
{
    // A null item leaves both at -1, a group sets only its own index, and the third child of the
    // first group gives 0 and 2.
    group = index = -1;
    if (!item) return;
    if (QTreeWidgetItem* parent = item->parent()) {
        group = parent->treeWidget()->indexOfTopLevelItem(parent);
        index = parent->indexOfChild(item);
    } else if (item->treeWidget()) {
        group = item->treeWidget()->indexOfTopLevelItem(item);
    }
}

void CZhiLingBar::ShowInstructions(int kind)
{
    m_model.ShowInstructions(kind);
    rebuild();
}

void CZhiLingBar::ClearTree()
{
    m_model.ClearTree();
    rebuild();
}

void CZhiLingBar::UpdateInstructionTree(bool force)
{
    m_model.UpdateInstructionTree(force);
    rebuild();
}

void CZhiLingBar::OnEditorViewActivated(int viewType)
{
    m_model.OnEditorViewActivated(viewType);
    rebuild();
}

void CZhiLingBar::rebuild()
{
    // m_nShown starts at the largest unsigned value and the revision at 0, so the first call does
    // fill the tree.
    if (m_nShown == m_model.Revision()) return;
    m_pTree->setUpdatesEnabled(false);
    m_pTree->clear();
    for (const auto& group : m_model.Groups()) {
        auto* top = new QTreeWidgetItem(m_pTree, {QString::fromStdString(group.strCaption)});
        for (const std::string& text : group.items) new QTreeWidgetItem(top, {QString::fromStdString(text)});
    }
    m_pTree->setUpdatesEnabled(true);
    m_nShown = m_model.Revision();
}

bool CZhiLingBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTree && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        int group = -1, index = -1;
        IndexOf(m_pTree->currentItem(), group, index);
        m_strHelp = m_model.HelpKeyword(group, index);
        // No item: the help of the window; an item: its name (a group its caption).
        if (m_pFrame) {
            if (!m_pTree->currentItem()) m_pFrame->ShowHelpContext(0);
            else if (!m_strHelp.empty()) m_pFrame->ShowHelpKeyword(m_strHelp);
        }
        return true;
    }
    if (watched != m_pTree->viewport()) return QDockWidget::eventFilter(watched, event);
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return QDockWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The press is only noted here; it still goes on to the base class at the end, so clicking
        // selects as usual.
        m_pDragged = m_pTree->itemAt(mouse->position().toPoint());
        m_pressAt = mouse->position().toPoint();
        m_bDragging = false;
    } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_pDragged) {
        // Groups have no parent and so never start a drag. With a start distance of 10, a move of
        // 6 right and 4 down is just enough.
        if (!m_bDragging && m_pDragged->parent()
            && (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_bDragging = true;
            // Without the grab, the moves and the release over an editor window would not reach
            // this filter.
            m_pTree->viewport()->grabMouse();
        }
        if (m_bDragging) {
            int group = -1, index = -1;
            IndexOf(m_pDragged, group, index);
            const QPoint at = mouse->globalPosition().toPoint();
            m_pTree->viewport()->setCursor(m_model.CanDrop(group, index, at.x(), at.y()) ? Qt::ArrowCursor
                                                                                           : Qt::ForbiddenCursor);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_bDragging) {
        int group = -1, index = -1;
        // The indexes must be read before m_pDragged is cleared below.
        IndexOf(m_pDragged, group, index);
        m_bDragging = false;
        m_pDragged = nullptr;
        m_pTree->viewport()->releaseMouse();
        m_pTree->viewport()->setCursor(Qt::ArrowCursor);
        const QPoint at = mouse->globalPosition().toPoint();
        m_model.Drop(group, index, at.x(), at.y());
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}
