#pragma once
// CGridItemModel: a CTableView's grid as a Qt item model. Item (r, c) is grid
// cell (r + 1, c + 1); the title row and the row-header column of the grid
// are the model's horizontal and vertical headers. Texts, colours,
// alignment and emphasis come from the grid; an edit goes to the table
// view's generic edit (check and undo record).

#include "tables/grid/GridModel.h"

#include <QAbstractTableModel>

class CTableView;

class CGridItemModel : public QAbstractTableModel, public IGridListener {
    Q_OBJECT
public:
    explicit CGridItemModel(CTableView& view, QObject* parent = nullptr);
    ~CGridItemModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    CTableView& View() const { return m_view; }

    void OnGridLayoutChanged() override;
    void OnGridCellChanged(int row, int col) override;
    void OnGridSelectionChanged() override;
    void OnGridShowRow(int row) override;

signals:
    void gridLayoutChanged();
    void gridSelectionChanged();
    void gridShowRow(int row);

private:
    CTableView& m_view;
    bool m_bResetting = false;
};
