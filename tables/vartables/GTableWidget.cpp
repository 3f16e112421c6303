#include "tables/vartables/GTableWidget.h"

#include "tables/gridview/TableAddlineDlg.h"
#include "tables/vartables/GTableDoc.h"

#include <QFileDialog>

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
    table.m_fnAskSpreadsheetPath = [this](bool save) -> std::string {
        if (m_fnPathForTest) return m_fnPathForTest(save);
        const QString filter = "*.xls";
        QString path = save ? QFileDialog::getSaveFileName(this, QString(), "*.xls", filter)
                            : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
        if (path.isEmpty() || path.size() > 500) return {};
        if (save && !path.endsWith(".xls", Qt::CaseInsensitive)) path += ".xls";
        return path.toStdString();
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
