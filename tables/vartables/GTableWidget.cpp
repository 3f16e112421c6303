#include "tables/vartables/GTableWidget.h"

#include "tables/gridview/TableAddlineDlg.h"
#include "tables/vartables/GTableDoc.h"


CGTableWidget::CGTableWidget(CGTableDoc& document, QWidget* parent)
    : CGridTableWidget(document.Table(), parent), m_document(document)
{
    setObjectName("CGTableView");
    CGTableView& table = document.Table();
    table.m_fnAskLineCount = [this](int& count) {
        CTableAddlineDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted) return false;
        count = dialog.m_nCount;
        return true;
    };
    table.SetUp();
    SyncColumns();
}

void CGTableWidget::refill()
{
    m_document.BindTable();
    SyncColumns();
    SyncSelectionFromGrid();
}

void CGTableWidget::showEvent(QShowEvent* event)
{
    CGridTableWidget::showEvent(event);
    refill();
}

void CGTableWidget::focusInEvent(QFocusEvent* event)
{
    CGridTableWidget::focusInEvent(event);
    if (!m_document.Table().IsEditorOpen() && state() != QAbstractItemView::EditingState) refill();
}
