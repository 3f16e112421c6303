#pragma once
// CBitmapCombo: a drop-down list whose items show a picture beside their
// text. Every item is as high as the tallest picture added so far plus 6, and
// every text is indented by the widest picture plus 4. The pictures are
// drawn with magenta (0xFF00FF) transparent. Items are added with a picture
// only; the picture is held by value.

#include <QComboBox>
#include <QImage>

class CBitmapCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CBitmapCombo(QWidget* parent = nullptr);

    // Appends an item; its index.
    int AddBitmapItem(const QImage& picture, const QString& text);
    // Inserts an item at index (0..count); its index, or -1 for an index outside the list.
    int InsertBitmapItem(int index, const QImage& picture, const QString& text);

    int ItemHeight() const { return m_nMaxHeight + 6; }
    int TextIndent() const { return m_nMaxWidth + 4; }
    QSize MeasureItem() const { return {m_nMaxWidth + 2, m_nMaxHeight + 2}; }
    // The picture with its magenta pixels made transparent.
    static QImage Transparent(const QImage& picture);

private:
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
};
