#include "tables/xref/UsageWidget.h"

#include "tables/xref/FilterSetDlg.h"
#include "tables/xref/UsageDoc.h"

#include <QMouseEvent>

CUsageWidget::CUsageWidget(CUsageDoc& document, QWidget* parent)
    : CGridTableWidget(document.Table(), parent), m_document(document)
{
    setObjectName("CUsageView");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    CUsageView& table = document.Table();
    // A window of its own (a dialog), destroyed with the view.
    m_pFilter = new CFilterSetDlg(table.FilterTable(), this);
    m_pFilter->setWindowFlag(Qt::Dialog);
    m_pFilter->m_fnApplied = [this] { refill(); };
    table.m_fnShowFilter = [this] { showFilter(); };
    document.BindTable();
    table.SetUp();
    SyncColumns();
}

CUsageWidget::~CUsageWidget() { m_document.Table().m_fnShowFilter = nullptr; }

void CUsageWidget::showFilter()
{
    m_pFilter->show();
    const QWidget* owner = window();
    m_pFilter->move(owner->geometry().center() - m_pFilter->rect().center());
    m_pFilter->raise();
    m_pFilter->activateWindow();
}

void CUsageWidget::refill()
{
    m_document.BindTable();
    m_document.Table().FillFiltered();
    SyncColumns();
    SyncSelectionFromGrid();
}

void CUsageWidget::showEvent(QShowEvent* event)
{
    CGridTableWidget::showEvent(event);
    refill();
}

void CUsageWidget::focusInEvent(QFocusEvent* event)
{
    CGridTableWidget::focusInEvent(event);
    refill();
}

void CUsageWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) m_document.Table().OnDoubleClick(at.row() + 1, at.column() + 1);
    event->accept();
}
