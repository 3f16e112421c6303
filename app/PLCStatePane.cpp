#include "PLCStatePane.h"

#include <QPainter>
#include <QVariant>

namespace {

constexpr int k_nLamp = 10;
constexpr int k_nLampLeft = 3;

} // namespace

CPLCStatePane::CPLCStatePane(QWidget* parent) : QLabel(parent) {}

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

void CPLCStatePane::paintEvent(QPaintEvent* event)
{
    const QVariant state = property("plcRunning");
    if (!state.isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    painter.drawPixmap(area.left() + k_nLampLeft, area.top() + (area.height() - k_nLamp) / 2, StatePicture(state.toBool()));
    const QRect textArea = area.adjusted(k_nLampLeft + k_nLamp + 2, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
}
