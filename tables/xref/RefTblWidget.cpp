/*
 * Ties the grid widget to the document's table: construction sets up the columns and binds the
 * records, and each later refill binds again before the widget syncs.
 */
#include "tables/xref/RefTblWidget.h"

#include "docview/CommandIds.h"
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

bool CRefTblWidget::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    if (id == cmd::ID_INDICATOR_POS) {
        ui.bEnabled = true;
        ui.bHasText = true;
        // Enabled with an empty text, and without asking the base class, so the pane is blank.
        ui.strText.clear();
        return true;
    }
    return CXRefTableWidget::OnUpdateViewCommand(id, ui);
}
