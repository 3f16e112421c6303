/*
 * Builds a read-only grid of ten rows from already formatted fault rows, with an OK button that
 * closes the dialog. All the work is done in the constructor, and the row texts are copied into
 * table items, so the caller's vector is not needed afterwards.
 */
#include "online/PLCErrInfoSet.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CPLCErrInfoSet::CPLCErrInfoSet(const std::vector<CPLCErrHistory::Row>& rows, QWidget* parent)
    : QDialog(parent), m_pGrid(new QTableWidget(CPLCErrHistory::k_nRecords, 5, this))
{
    setWindowTitle(QString::fromUtf8("PLC错误信息"));
    auto* layout = new QVBoxLayout(this);
    // Splitting at '|' gives five titles; the first is blank, so the number column has no heading.
    const QStringList headers = QString::fromUtf8(CPLCErrHistory::k_strColumnFormat).split('|');
    QStringList trimmed;
    for (const QString& h : headers) trimmed << h.trimmed();
    m_pGrid->setHorizontalHeaderLabels(trimmed);
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widths are given in twips; 15 twips make a pixel at 96 dpi.
    for (int c = 0; c < 5; ++c) m_pGrid->setColumnWidth(c, CPLCErrHistory::k_aColumnWidths[c] / 15);
    m_pGrid->setStyleSheet("QTableWidget { background-color: rgb(196, 228, 255); }");
    // The grid has a fixed number of rows: surplus input is dropped, and with fewer faults the
    // remaining rows stay empty.
    for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(CPLCErrHistory::k_nRecords); ++r)
        for (int c = 0; c < 5; ++c)
            m_pGrid->setItem(static_cast<int>(r), c, new QTableWidgetItem(QString::fromStdString(rows[r][c])));
    layout->addWidget(m_pGrid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(720, 380);
}
