/*
 * Shows the page's table in a grid widget and runs the lines dialog for one instruction at a time.
 * The dialog edits its own copy, which replaces the page's instruction only on acceptance. The
 * view holds a reference to the page, so the page must outlive it.
 */
#include "commcfg/modbuslink/MODMOVLinkPageView.h"

#include "commcfg/modbuslink/MOVLINKDlg.h"
#include "tables/gridview/GridTableWidget.h"

#include <QLabel>
#include <QVBoxLayout>

CMODMOVLinkPageView::CMODMOVLinkPageView(CMODMOVLinkPage& page, QWidget* parent)
    : CSysBlockPageView(parent), m_page(page)
{
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGridTableWidget(page.Table(), this);
    m_pGrid->setStyleSheet(QStringLiteral("QTableView { background-color: #C4E4FF; }"));
    layout->addWidget(m_pGrid);
    layout->addWidget(new QLabel(QStringLiteral("双击鼠标或点击设置列的“...”按钮可以对该指令进行详细配置；"), this));
    layout->addWidget(new QLabel(QStringLiteral("按[Delete]键可以将删除行。"), this));
    connect(m_pGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The widget's rows and columns start below the header and beside the numbers.
        if (index.column() + 1 == CMODMOVLinkPage::COL_SETTINGS)
            OpenSettings(index.row() + 1);
    });
}

void CMODMOVLinkPageView::Pull()
{
    m_pGrid->SyncColumns();
    m_pGrid->SyncSelectionFromGrid();
}

void CMODMOVLinkPageView::OpenSettings(int row)
{
    // Null for a row without a kind, which has no layout to choose.
    CMODBUSInstItem* item = m_page.SettingsItem(row);
    if (!item)
        return;
    CMOVLINKDlg dialog(*item, m_page.Hardware(), this);
    if (fnRunDialog(dialog) == QDialog::Accepted)
        *item = dialog.Logic().Copy();
}
