#include "tables/xref/RefTblWidget.h"

#include "tables/xref/RefTblDoc.h"

#include <QMouseEvent>

CRefTblWidget::CRefTblWidget(CRefTblDoc& document, QWidget* parent)
    : CGridTableWidget(document.Table(), parent), m_document(document)
{
    setObjectName("CRefTblView");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    document.Table().SetUp();
    document.BindTable();
    SyncColumns();
}

void CRefTblWidget::refill()
{
    m_document.BindTable();
    SyncColumns();
    SyncSelectionFromGrid();
}

void CRefTblWidget::showEvent(QShowEvent* event)
{
    CGridTableWidget::showEvent(event);
    refill();
}

void CRefTblWidget::focusInEvent(QFocusEvent* event)
{
    CGridTableWidget::focusInEvent(event);
    refill();
}

void CRefTblWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) m_document.Table().OnDoubleClick(at.row() + 1, at.column() + 1);
    event->accept();
}
