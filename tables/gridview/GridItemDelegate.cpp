#include "tables/gridview/GridItemDelegate.h"

#include "tables/grid/TableView.h"

#include <QComboBox>
#include <QLineEdit>

CGridItemDelegate::CGridItemDelegate(CTableView& view, QObject* parent) : QStyledItemDelegate(parent), m_view(view) {}

QWidget* CGridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    int row = index.row() + 1, col = index.column() + 1;
    m_view.OnBeforeEdit(row, col);
    m_view.SetEditorOpen(true);
    std::vector<std::string> choices = m_view.Grid().Choices(col);
    if (!choices.empty()) {
        auto* combo = new QComboBox(parent);
        for (const std::string& choice : choices) combo->addItem(QString::fromStdString(choice));
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    if (int length = m_view.Grid().MaxEditLength(col)) edit->setMaxLength(length);
    return edit;
}

void CGridItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    m_view.SetEditorOpen(false);
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CGridItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int at = combo->findText(text);
        combo->setCurrentIndex(at >= 0 ? at : 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void CGridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}
