#include "LTableView.h"

#include "model/VarTable.h"

#include <QHeaderView>

CLTableView::CLTableView(QWidget* parent) : QTableWidget(0, 4, parent)
{
    setObjectName("CLTableView");
    setHorizontalHeaderLabels({"Name", "Address", "I/O", "Comment"});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(18);
}

void CLTableView::SetLVTList(CLVTList* list)
{
    m_pList = list;
    fill();
}

void CLTableView::SetProgramKind(int kind)
{
    m_nProgramKind = kind;
    // Main programs, interrupt programs and data files have no parameters.
    if (m_pList && (kind == 0 || kind == 2 || kind == 3)) m_pList->ReSetIOTypeToTEMP();
    fill();
}

void CLTableView::SetOnlineModify(bool on)
{
    m_bOnlineModify = on;
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked);
}

void CLTableView::GridToList()
{
    if (!m_pList) return;
    auto& items = m_pList->Items();
    for (int row = 0; row < rowCount() && row < static_cast<int>(items.size()); ++row) {
        if (QTableWidgetItem* name = item(row, 0)) items[static_cast<size_t>(row)].strName = name->text().toStdString();
        if (QTableWidgetItem* address = item(row, 1))
            items[static_cast<size_t>(row)].strAddress = address->text().toStdString();
    }
}

void CLTableView::fill()
{
    const int rows = m_pList ? m_pList->GetCount() : 0;
    setRowCount(rows);
    static const char* const kinds[] = {"TEMP", "IN", "OUT", "IN_OUT"};
    for (int row = 0; row < rows; ++row) {
        const CLVTItem& entry = m_pList->Items()[static_cast<size_t>(row)];
        setItem(row, 0, new QTableWidgetItem(QString::fromStdString(entry.strName)));
        setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.strAddress)));
        setItem(row, 2, new QTableWidgetItem(kinds[entry.nIOType & 3]));
        setItem(row, 3, new QTableWidgetItem(QString::fromStdString(entry.strComment)));
    }
}
