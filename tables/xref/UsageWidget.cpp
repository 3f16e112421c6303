/*
 * Joins the usage table, its grid widget and the filter dialog. The dialog edits the view's own
 * filter table, and its OK comes back through m_fnApplied to Refill, which binds the records,
 * fills with the filter and syncs the widget.
 */
#include "tables/xref/UsageWidget.h"

#include "tables/xref/FilterSetDlg.h"
#include "tables/xref/UsageDoc.h"

CUsageWidget::CUsageWidget(CUsageDoc& document, QWidget* parent)
    : CXRefTableWidget(document.Table(), parent), m_document(document)
{
    setObjectName("CUsageView");
    CUsageView& table = document.Table();
    // A window of its own (a dialog), destroyed with the view.
    m_pFilter = new CFilterSetDlg(table.FilterTable(), this);
    m_pFilter->setWindowFlag(Qt::Dialog);
    m_pFilter->m_fnApplied = [this] { Refill(); };
    table.m_fnShowFilter = [this] { showFilter(); };
    // Records are bound first because SetUp fills the grid at once.
    document.BindTable();
    table.SetUp();
    SyncColumns();
}

// The callback captures this widget while the table belongs to the document, so it must not
// outlive the widget.
CUsageWidget::~CUsageWidget() { m_document.Table().m_fnShowFilter = nullptr; }

void CUsageWidget::showFilter()
{
    m_pFilter->show();
    const QWidget* owner = window();
    m_pFilter->move(owner->geometry().center() - m_pFilter->rect().center());
    m_pFilter->raise();
    m_pFilter->activateWindow();
}

void CUsageWidget::Refill()
{
    m_document.BindTable();
    m_document.Table().FillFiltered();
    SyncColumns();
    SyncSelectionFromGrid();
}

void CUsageWidget::OnCellDoubleClicked(int row, int col) { m_document.Table().OnDoubleClick(row, col); }
