#pragma once
// CGridItemDelegate: the in-cell editor of a table: a drop-down of the
// column's choices when it has a choice list, else a line editor limited to
// the column's longest text. Opening an editor takes the cell's old text;
// the table logic knows while an editor is open.

#include <QStyledItemDelegate>

class CTableView;

class CGridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CGridItemDelegate(CTableView& view, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    CTableView& m_view;
};
