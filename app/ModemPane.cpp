#include "ModemPane.h"

#include <QPainter>
#include <QVariant>

CModemPane::CModemPane(QWidget* parent)
    : CPicturePane(
          [](const QLabel& pane) {
              return pane.property("modemConnected").toBool() ? ModemPicture() : QPixmap();
          },
          parent)
{
}

QPixmap CModemPane::ModemPicture()
{
    QPixmap picture(14, 10);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box, its front panel and the lit line lamp.
    const QColor body(0x50, 0x60, 0x78);
    painter.setPen(body.darker(150));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(0.5, 2.5, 13, 7), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0xD0, 0x30));
    painter.drawEllipse(QRectF(2, 5, 3, 3));
    painter.setBrush(QColor(0xC8, 0xD0, 0xDC));
    painter.drawRect(QRectF(7, 6, 5, 1));
    // The aerial of the line.
    painter.setPen(QPen(body.darker(150), 1));
    painter.drawLine(QPointF(11.5, 2.5), QPointF(11.5, 0));
    return picture;
}
