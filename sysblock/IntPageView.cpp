/*
 * Places a grid widget built directly on the page's table above the defaults button and the note.
 */
#include "sysblock/IntPageView.h"

#include "tables/gridview/GridTableWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CintPageView::CintPageView(CintPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGridTableWidget(page.Table(), this);
    m_pGrid->setStyleSheet(QStringLiteral("QTableView { background-color: #C4E4FF; }"));
    m_pGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pGrid);
    m_pDefaults = MakeDefaultsButton(page);
    layout->addWidget(m_pDefaults, 0, Qt::AlignRight);
    layout->addWidget(MakeDownloadNote());
}

// The rows already live in the table that the widget was given, so just columns and selection need
// syncing, and Push has nothing to copy.
void CintPageView::Pull()
{
    m_pGrid->SyncColumns();
    m_pGrid->SyncSelectionFromGrid();
}
