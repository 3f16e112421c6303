/*
 * Shows the rows of a CDebugSetLogic in a table and returns the edits to it. The logic fills its
 * rows first, fillGrid builds the cells from them, and accept collects the cells with takeGrid
 * before OnOK judges them. Table rows count from 0 while the logic's row numbers count from 1, so
 * each crossing adds or subtracts one; indexing Rows() directly uses the table's number.
 */
#include "online/DebugSet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CDebugSet::CDebugSet(int mode, const CSoftAddrMap* elements, const CForceTable& forceTable, IHWLexer* hardware,
                     platform::TargetId mainWindow, QWidget* parent)
    : QDialog(parent), m_logic(mode, elements, forceTable, hardware, mainWindow)
{
    setWindowTitle(QString::fromStdString(m_logic.Title()));
    m_pGrid = new QTableWidget(this);
    m_pGrid->setColumnCount(5);
    const QStringList header = QString::fromStdString(CDebugSetLogic::HeaderText()).split('|');
    QStringList captions;
    // A leading '<' in a header part is dropped and not shown, so "<X" becomes "X".
    for (const QString& h : header) captions << (h.startsWith('<') ? h.mid(1) : h);
    m_pGrid->setHorizontalHeaderLabels(captions);
    m_pGrid->verticalHeader()->hide();
    const int widths[] = {0, 100, 100, 100, 50};
    for (int c = 0; c < 5; ++c) {
        m_pGrid->setColumnWidth(c, widths[c]);
        m_pGrid->setColumnHidden(c, m_logic.IsColumnHidden(c));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDebugSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid);
    layout->addWidget(buttons);
    connect(m_pGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Ticking a check box also raises itemChanged; those changes wait for takeGrid.
        if (item->column() != CDebugSetLogic::COL_VALUE) return;
        const int gridRow = item->row() + 1;
        if (structDebugRow* row = m_logic.Row(gridRow)) {
            row->strValue = item->text().toStdString();
            // AfterEdit works on the stored row, so the typed text has to be stored before this
            // call.
            m_logic.AfterEdit(gridRow, CDebugSetLogic::COL_VALUE);
            const QString shown = QString::fromStdString(row->strValue);
            // The logic may have rewritten the value. Setting the text raises itemChanged again
            // and re-enters this handler, so it is done only when the texts differ; the repetition
            // ends once AfterEdit leaves the value as it is.
            if (shown != item->text()) item->setText(shown);
        }
    });
    m_logic.FillRows();
    fillGrid();
}

void CDebugSet::fillGrid()
{
    // The itemChanged handler is already connected, so without the blocker each cell set here
    // would run AfterEdit as if the user had typed it.
    const QSignalBlocker quiet(m_pGrid);
    const auto& rows = m_logic.Rows();
    m_pGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const structDebugRow& row = rows[static_cast<size_t>(r)];
        auto fixed = [](const std::string& text) {
            auto* item = new QTableWidgetItem(QString::fromStdString(text));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        m_pGrid->setItem(r, CDebugSetLogic::COL_NAME, fixed(row.strName));
        m_pGrid->setItem(r, CDebugSetLogic::COL_TYPE, fixed(CDebugSetLogic::TypeName(row.nType)));
        const std::vector<std::string> choices = m_logic.ValueChoices(r + 1);
        // A combo box needs both a list of choices and an editable value; otherwise the cell is a
        // plain item, made read-only if the logic forbids editing.
        if (!choices.empty() && m_logic.CanEdit(r + 1, CDebugSetLogic::COL_VALUE)) {
            auto* combo = new QComboBox(m_pGrid);
            for (const std::string& c : choices) combo->addItem(QString::fromStdString(c));
            combo->setCurrentText(QString::fromStdString(row.strValue));
            // A cell widget raises no itemChanged, so the chosen text reaches the row only in
            // takeGrid.
            m_pGrid->setCellWidget(r, CDebugSetLogic::COL_VALUE, combo);
        } else {
            auto* value = new QTableWidgetItem(QString::fromStdString(row.strValue));
            if (!m_logic.CanEdit(r + 1, CDebugSetLogic::COL_VALUE)) value->setFlags(value->flags() & ~Qt::ItemIsEditable);
            m_pGrid->setItem(r, CDebugSetLogic::COL_VALUE, value);
        }
        auto* tick = new QTableWidgetItem;
        // Leaving out the editable flag lets the user toggle the box but not type text beside it.
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(row.bTicked ? Qt::Checked : Qt::Unchecked);
        m_pGrid->setItem(r, CDebugSetLogic::COL_TICK, tick);
    }
}

void CDebugSet::takeGrid()
{
    auto& rows = m_logic.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        structDebugRow& row = rows[static_cast<size_t>(r)];
        // The combo box is looked for first, because fillGrid gives such a cell no item of its
        // own.
        if (auto* combo = qobject_cast<QComboBox*>(m_pGrid->cellWidget(r, CDebugSetLogic::COL_VALUE)))
            row.strValue = combo->currentText().toStdString();
        else if (QTableWidgetItem* value = m_pGrid->item(r, CDebugSetLogic::COL_VALUE))
            row.strValue = value->text().toStdString();
        if (QTableWidgetItem* tick = m_pGrid->item(r, CDebugSetLogic::COL_TICK))
            row.bTicked = tick->checkState() == Qt::Checked;
    }
}

void CDebugSet::accept()
{
    // Combo choices and ticks are still only in the table at this point, so OnOK would judge old
    // values without this call.
    takeGrid();
    if (m_logic.OnOK()) {
        QDialog::accept();
        return;
    }
    const int focus = m_logic.FocusRow();
    // A positive row number names the row to return to: 3 selects table row 2 in the value column.
    // Otherwise the selection stays where it was.
    if (focus > 0) {
        m_pGrid->setCurrentCell(focus - 1, CDebugSetLogic::COL_VALUE);
        m_pGrid->setFocus();
    }
}
