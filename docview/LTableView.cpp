#include "LTableView.h"

#include "model/StringTable.h"
#include "model/VarTable.h"

#include <QHeaderView>

namespace {

// The titles and choices are one string each, one part a "|" apart.
QStringList parts(unsigned id) { return QString::fromStdString(g_fLoadString(id)).split('|'); }

} // namespace

CLTableView::CLTableView(QWidget* parent) : QTableWidget(0, k_nColumns, parent)
{
    setObjectName("CLTableView");
    // "变量地址|变量名称|变量类型|数据类型|注释|错误码"
    QStringList titles = parts(62197);
    while (titles.size() < k_nColumns) titles << QString();
    setHorizontalHeaderLabels(titles);
    // 1600, 1600, 1600, 1200 and 2400 twips; the check bits are not shown.
    const int twips[] = {1600, 1600, 1600, 1200, 2400};
    for (int column = 0; column < 5; ++column) setColumnWidth(column, twips[column] / 15);
    setColumnHidden(k_nColCheck, true);
    horizontalHeader()->setStretchLastSection(false);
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
        CLVTItem& entry = items[static_cast<size_t>(row)];
        if (QTableWidgetItem* name = item(row, k_nColName)) entry.strName = name->text().toStdString();
        if (QTableWidgetItem* address = item(row, k_nColAddress)) entry.strAddress = address->text().toStdString();
        if (QTableWidgetItem* comment = item(row, k_nColComment)) entry.strComment = comment->text().toStdString();
    }
}

void CLTableView::fill()
{
    const int rows = m_pList ? m_pList->GetCount() : 0;
    setRowCount(rows);
    static const char* const kinds[] = {"TEMP", "IN", "OUT", "IN_OUT"};
    // "BOOL||WORD|INT|DWORD|DINT|REAL": the data type by its index.
    const QStringList types = parts(62196);
    for (int row = 0; row < rows; ++row) {
        const CLVTItem& entry = m_pList->Items()[static_cast<size_t>(row)];
        setItem(row, k_nColAddress, new QTableWidgetItem(QString::fromStdString(entry.strAddress)));
        setItem(row, k_nColName, new QTableWidgetItem(QString::fromStdString(entry.strName)));
        setItem(row, k_nColIOType, new QTableWidgetItem(kinds[entry.nIOType & 3]));
        const bool known = entry.nDataType >= 0 && entry.nDataType < types.size();
        setItem(row, k_nColDataType, new QTableWidgetItem(known ? types[entry.nDataType] : QString()));
        setItem(row, k_nColComment, new QTableWidgetItem(QString::fromStdString(entry.strComment)));
        setItem(row, k_nColCheck, new QTableWidgetItem(QString::number(entry.nCheckResult)));
    }
}
