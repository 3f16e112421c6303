#include "tables/xref/XRefTableWidget.h"

#include <QMouseEvent>

CXRefTableWidget::CXRefTableWidget(CTableView& view, QWidget* parent) : CGridTableWidget(view, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CXRefTableWidget::showEvent(QShowEvent* event)
{
    CGridTableWidget::showEvent(event);
    Refill();
}

void CXRefTableWidget::focusInEvent(QFocusEvent* event)
{
    CGridTableWidget::focusInEvent(event);
    Refill();
}

void CXRefTableWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) OnCellDoubleClicked(at.row() + 1, at.column() + 1);
    event->accept();
}
