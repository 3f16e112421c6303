#include "BitmapCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int k_nPictureRole = Qt::UserRole + 1;

class CBitmapItemDelegate : public QStyledItemDelegate {
public:
    explicit CBitmapItemDelegate(CBitmapCombo& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_combo.ItemHeight());
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool enabled = m_combo.isEnabled();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (enabled) {
            painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
            painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        } else {
            painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        const QVariant data = index.data(k_nPictureRole);
        if (data.isValid()) {
            const QImage picture = data.value<QImage>();
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!text.isEmpty()) {
                const int top = option.rect.top() + (option.rect.height() - m_combo.ItemHeight() + 6) / 2;
                painter->drawImage(QPoint(option.rect.left() + 2, top), picture);
                const QRect textRect = option.rect.adjusted(m_combo.TextIndent(), 0, 0, 0);
                painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
            } else {
                QRect place(QPoint(), picture.size());
                place.moveCenter(option.rect.center());
                painter->drawImage(place, picture);
            }
        }
        if (enabled && (option.state & QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
    }

private:
    CBitmapCombo& m_combo;
};

} // namespace

CBitmapCombo::CBitmapCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new CBitmapItemDelegate(*this));
}

QImage CBitmapCombo::Transparent(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((out.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) out.setPixel(x, y, 0);
    return out;
}

int CBitmapCombo::AddBitmapItem(const QImage& picture, const QString& text)
{
    return InsertBitmapItem(count(), picture, text);
}

int CBitmapCombo::InsertBitmapItem(int index, const QImage& picture, const QString& text)
{
    if (index < 0 || index > count()) return -1;
    insertItem(index, text);
    setItemData(index, Transparent(picture), k_nPictureRole);
    m_nMaxWidth = std::max(m_nMaxWidth, picture.width());
    m_nMaxHeight = std::max(m_nMaxHeight, picture.height());
    setMinimumHeight(ItemHeight());
    if (view()) view()->doItemsLayout();
    return index;
}
