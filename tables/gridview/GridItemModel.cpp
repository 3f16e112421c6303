#include "tables/gridview/GridItemModel.h"

#include "tables/grid/TableView.h"
#include "tables/gridview/GridPictures.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {
QColor rgb(uint32_t value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }
QString qs(const std::string& text) { return QString::fromStdString(text); }
} // namespace

CGridItemModel::CGridItemModel(CTableView& view, QObject* parent) : QAbstractTableModel(parent), m_view(view)
{
    m_view.Grid().SetListener(this);
}

CGridItemModel::~CGridItemModel()
{
    if (m_view.Grid().Listener() == this) m_view.Grid().SetListener(nullptr);
}

int CGridItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_view.Grid().Rows() - 1;
}

int CGridItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_view.Grid().Cols() - 1;
}

QVariant CGridItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const CGridModel& grid = m_view.Grid();
    int row = index.row() + 1, col = index.column() + 1;
    const structGridCellStyle& style = grid.CellStyle(row, col);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qs(grid.Text(row, col));
    case Qt::BackgroundRole:
        return QBrush(rgb(style.bHasBackColor ? style.clrBack : grid.m_clrBack));
    case Qt::ForegroundRole:
        return QBrush(rgb(style.bHasTextColor ? style.clrText : grid.m_clrText));
    case Qt::FontRole:
        if (style.bBold || style.bUnderline) {
            QFont font(qs(grid.m_strFontName));
            font.setBold(style.bBold);
            font.setUnderline(style.bUnderline);
            return font;
        }
        return {};
    case Qt::DecorationRole:
        if (style.nPicture > 0) return g_fGridPicture(style.nPicture);
        return {};
    case Qt::TextAlignmentRole:
        switch (style.nAlign) {
        case structGridCellStyle::ALIGN_LEFT: return int(Qt::AlignLeft | Qt::AlignVCenter);
        case structGridCellStyle::ALIGN_CENTER: return int(Qt::AlignCenter);
        case structGridCellStyle::ALIGN_RIGHT: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    default:
        return {};
    }
}

bool CGridItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    m_view.OnAfterEdit(index.row() + 1, index.column() + 1, value.toString().toStdString());
    return true;
}

QVariant CGridItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::BackgroundRole && orientation == Qt::Vertical) {
        // A row header coloured by its table (the monitor table's watched rows).
        const structGridCellStyle& style = m_view.Grid().CellStyle(section + 1, 0);
        if (style.bHasBackColor) return QBrush(rgb(style.clrBack));
    }
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    const CGridModel& grid = m_view.Grid();
    if (orientation == Qt::Horizontal) return qs(grid.Text(0, section + 1));
    return qs(grid.Text(section + 1, 0));
}

Qt::ItemFlags CGridItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_view.CanEdit() && m_view.CanOpenEditor(index.row() + 1, index.column() + 1)) flags |= Qt::ItemIsEditable;
    return flags;
}

void CGridItemModel::OnGridLayoutChanged()
{
    beginResetModel();
    endResetModel();
    emit gridLayoutChanged();
}

void CGridItemModel::OnGridCellChanged(int row, int col)
{
    if (row == 0 && col > 0) {
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    } else if (col == 0 && row > 0) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else if (row > 0 && col > 0) {
        QModelIndex at = index(row - 1, col - 1);
        emit dataChanged(at, at);
    }
}

void CGridItemModel::OnGridSelectionChanged() { emit gridSelectionChanged(); }

void CGridItemModel::OnGridShowRow(int row) { emit gridShowRow(row); }
