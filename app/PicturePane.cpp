#include "PicturePane.h"

#include <QPainter>

namespace {

constexpr int k_nPictureLeft = 3;
constexpr int k_nPictureGap = 2;

} // namespace

int CPicturePane::PictureRoom(int pictureWidth) { return k_nPictureLeft + pictureWidth + k_nPictureGap; }

CPicturePane::CPicturePane(PictureOf pictureOf, QWidget* parent) : QLabel(parent), m_pictureOf(std::move(pictureOf)) {}

void CPicturePane::paintEvent(QPaintEvent* event)
{
    const QPixmap picture = m_pictureOf ? m_pictureOf(*this) : QPixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    painter.drawPixmap(area.left() + k_nPictureLeft, area.top() + (area.height() - picture.height()) / 2, picture);
    const QRect textArea = area.adjusted(k_nPictureLeft + picture.width() + k_nPictureGap, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
}
