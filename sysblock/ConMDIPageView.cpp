/*
 * Shows the inverter grid and routes its context menu and two keys to the page. The grid widget
 * works directly on the page's table, so Pull refreshes only columns and selection, and Push has
 * nothing to copy. After a row command or a Down arrow that adds a row, the widget's selection is
 * synchronized from the grid model.
 */
#include "sysblock/ConMDIPageView.h"

#include "docview/EditorHost.h"
#include "platform/Prompter.h"
#include "tables/gridview/GridTableWidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// An empty error means the command succeeded, so nothing is shown. The editor host's prompter is
// preferred when a host exists.
void Refuse(const std::optional<structPageError>& error)
{
    if (!error)
        return;
    platform::IPrompter& prompter = g_fEditorHost() ? g_fEditorHost()->Prompter() : platform::g_fPrompter();
    prompter.Message(error->Text(), platform::EnumPromptIcon::Warning);
}

} // namespace

CconMDIPageView::CconMDIPageView(CconMDIPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGridTableWidget(page.Table(), this);
    // The same colour as k_clrBack in the page; the two must be changed together.
    m_pGrid->setStyleSheet(QStringLiteral("QTableView { background-color: #C4E4FF; }"));
    m_pGrid->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_pGrid->installEventFilter(this);
    m_pGrid->viewport()->installEventFilter(this);
    layout->addWidget(m_pGrid);
    layout->addWidget(MakeDownloadNote());
}

void CconMDIPageView::Pull()
{
    m_pGrid->SyncColumns();
    m_pGrid->SyncSelectionFromGrid();
}

void CconMDIPageView::FocusError(const structPageError& error)
{
    // Errors about the whole list, such as a full port, carry -1 for both and only move the focus
    // to the grid.
    if (error.nRow > 0 && error.nField > 0) {
        m_page.Grid().SetCurrent(error.nRow, error.nField);
        m_pGrid->SyncSelectionFromGrid();
    }
    m_pGrid->setFocus();
}

void CconMDIPageView::RunRowCommand(int command)
{
    switch (command) {
    case 0: Refuse(m_page.InsertRow()); break;
    case 1: m_page.DeleteRows(); break;
    case 2: Refuse(m_page.AddRow()); break;
    default: return;
    }
    m_pGrid->SyncSelectionFromGrid();
}

bool CconMDIPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QMenu menu(this);
        QAction* insert = menu.addAction(QStringLiteral("插入行(&I)"));
        QAction* remove = menu.addAction(QStringLiteral("删除行(&D)"));
        QAction* add = menu.addAction(QStringLiteral("添加行(&A)"));
        QAction* chosen = menu.exec(menuEvent->globalPos());
        // A dismissed menu returns null and runs no command.
        if (chosen)
            RunRowCommand(chosen == insert ? 0 : chosen == remove ? 1 : chosen == add ? 2 : -1);
        return true;
    }
    if (watched == m_pGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Elsewhere the key falls through to normal grid movement. On the last row it is consumed
        // even when the page refuses a new row.
        if (key->key() == Qt::Key_Down && m_page.Grid().Row() == m_page.Grid().Rows() - 1) {
            Refuse(m_page.DownArrow());
            m_pGrid->SyncSelectionFromGrid();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            m_page.ClearSelection();
            return true;
        }
    }
    return CSysBlockPageView::eventFilter(watched, event);
}
