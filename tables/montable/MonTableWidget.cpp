#include "tables/montable/MonTableWidget.h"

#include "tables/montable/MonTableDoc.h"

#include <QMouseEvent>

CMonTableWidget::CMonTableWidget(CMonTableDoc& document, QWidget* parent)
    : CGridTableWidget(document.Table(), parent), m_document(document)
{
    setObjectName("CMonTableView");
    CMonTableView& table = document.Table();
    document.BindTable();
    table.SetUp();
    SyncColumns();
}

void CMonTableWidget::activate()
{
    if (m_document.Table().IsEditorOpen() || state() == QAbstractItemView::EditingState) return;
    m_document.BindTable();
    m_document.Table().OnActivate();
    SyncColumns();
    SyncSelectionFromGrid();
}

void CMonTableWidget::showEvent(QShowEvent* event)
{
    CGridTableWidget::showEvent(event);
    activate();
}

void CMonTableWidget::focusInEvent(QFocusEvent* event)
{
    CGridTableWidget::focusInEvent(event);
    activate();
}

void CMonTableWidget::resizeEvent(QResizeEvent* event)
{
    CGridTableWidget::resizeEvent(event);
    m_document.Table().OnVisibleRowsChanged();
}

void CMonTableWidget::scrollContentsBy(int dx, int dy)
{
    CGridTableWidget::scrollContentsBy(dx, dy);
    if (dy != 0) m_document.Table().OnVisibleRowsChanged();
}

void CMonTableWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && !m_document.Table().OnDoubleClick(at.row() + 1, at.column() + 1)) {
        event->accept();
        return;
    }
    CGridTableWidget::mouseDoubleClickEvent(event);
}

void CMonTableWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    CGridTableWidget::currentChanged(current, previous);
    m_document.Table().PrepareCurrentCell();
}
