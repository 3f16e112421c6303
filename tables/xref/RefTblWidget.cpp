#include "tables/xref/RefTblWidget.h"

#include "tables/xref/RefTblDoc.h"

CRefTblWidget::CRefTblWidget(CRefTblDoc& document, QWidget* parent)
    : CXRefTableWidget(document.Table(), parent), m_document(document)
{
    setObjectName("CRefTblView");
    document.Table().SetUp();
    document.BindTable();
    SyncColumns();
}

void CRefTblWidget::Refill()
{
    m_document.BindTable();
    SyncColumns();
    SyncSelectionFromGrid();
}

void CRefTblWidget::OnCellDoubleClicked(int row, int col) { m_document.Table().OnDoubleClick(row, col); }
