#include "PLCStatePane.h"

#include <QPainter>
#include <QVariant>

namespace {

constexpr int k_nLamp = 10;

} // namespace

CPLCStatePane::CPLCStatePane(QWidget* parent)
    : CPicturePane(
          [](const QLabel& pane) {
              const QVariant state = pane.property("plcRunning");
              return state.isValid() ? StatePicture(state.toBool()) : QPixmap();
          },
          parent)
{
}

QPixmap CPLCStatePane::StatePicture(bool running)
{
    QPixmap picture(k_nLamp, k_nLamp);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lamp = running ? QColor(0x20, 0xB0, 0x20) : QColor(0xD0, 0x20, 0x20);
    painter.setPen(lamp.darker(160));
    painter.setBrush(lamp);
    painter.drawEllipse(QRectF(0.5, 0.5, k_nLamp - 1, k_nLamp - 1));
    return picture;
}
