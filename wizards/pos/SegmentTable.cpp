#include "wizards/pos/SegmentTable.h"

#include "wizards/pos/GraphicShowDlg.h"
#include "wizards/pos/POSStrings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Opens no editor where the rule refuses, a drop-down list where the column has one.
class CSegmentDelegate : public QStyledItemDelegate {
public:
    explicit CSegmentDelegate(CSegmentTable* table) : QStyledItemDelegate(table), m_pTable(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_pTable->CanEdit(index.row(), index.column())) return nullptr;
        const QStringList entries = m_pTable->ListOf(index.column());
        if (entries.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        list->addItems(entries);
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            const int at = list->findText(index.data().toString());
            list->setCurrentIndex(at < 0 ? 0 : at);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            m_pTable->Choose(index.row(), index.column(), list->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    CSegmentTable* m_pTable;
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

QStringList split(int id) { return qs(g_fPOSString(id)).split('|'); }

} // namespace

CSegmentTable::CSegmentTable(pos::CSegmentGrid& grid, QWidget* parent)
    : QTableWidget(0, grid.Layout().nColumns, parent), m_grid(grid), m_background(196, 228, 255)
{
    const QStringList top = split(grid.Layout().nHeaderTop), bottom = split(grid.Layout().nHeaderBottom);
    QStringList headers;
    for (int c = 0; c < columnCount(); ++c) {
        const QString a = top.value(c), b = bottom.value(c);
        headers << (a == b ? a : a + "\n" + b);
    }
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    setItemDelegate(new CSegmentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CSegmentTable::SetList(int column, const QStringList& entries, std::function<void(int, const std::string&)> chosen)
{
    m_lists[column] = entries;
    if (chosen) m_chosen[column] = std::move(chosen);
}

QStringList CSegmentTable::ListOf(int column) const
{
    auto it = m_lists.find(column);
    return it == m_lists.end() ? QStringList() : it->second;
}

void CSegmentTable::Choose(int row, int column, const QString& entry)
{
    Pull();
    auto it = m_chosen.find(column);
    if (it != m_chosen.end())
        it->second(row, entry.toStdString());
    else
        m_grid.SetCell(row, column, entry.toStdString());
    Push();
}

void CSegmentTable::Pull()
{
    m_grid.SetRowCount(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* cell = item(r, c);
            m_grid.SetCell(r, c, cell ? cell->text().trimmed().toStdString() : std::string());
        }
    m_grid.Select(currentRow(), std::max(currentColumn(), 0));
}

void CSegmentTable::Push()
{
    const QSignalBlocker quiet(this);
    setRowCount(m_grid.RowCount());
    for (int r = 0; r < m_grid.RowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* cell = item(r, c);
            if (!cell) setItem(r, c, cell = new QTableWidgetItem);
            cell->setText(qs(m_grid.Cell(r, c)));
            auto colour = m_colours.find(c);
            cell->setBackground(colour == m_colours.end() ? m_background : colour->second);
        }
    if (m_grid.CurrentRow() >= 0)
        setCurrentCell(m_grid.CurrentRow(), m_grid.CurrentColumn());
}

void CSegmentTable::Run(const std::function<void()>& command)
{
    Pull();
    command();
    Push();
}

void CSegmentTable::DisplayRows(bool toCurrent)
{
    std::vector<structTrajectorySegment> path;
    Pull();
    const bool ok = m_grid.Display(toCurrent, path);
    Push();
    if (ok) g_fShowTrajectory(window(), path);
}

QAction* CSegmentTable::AddItem(QMenu* menu, int text, bool enabled, const std::function<void()>& command)
{
    QAction* action = menu->addAction(qs(g_fPOSString(text)));
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, command);
    return action;
}

void CSegmentTable::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton) return;
    const QPoint at = event->position().toPoint();
    if (rowCount() > 0) {
        int row = rowAt(at.y()), column = columnAt(at.x());
        if (row < 0) row = rowCount() - 1;
        if (column < 0) column = columnCount() - 1;
        setCurrentCell(row, column);
    }
    emit MenuRequested(viewport()->mapToGlobal(at));
}
