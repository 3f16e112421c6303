#include "PLCStatePane.h"

#include "online/ControlTexts.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>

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

int CPLCStatePane::RequiredWidth() const
{
    int text = 0;
    for (const char* state : {control_text::kRunning, control_text::kStopped})
        text = std::max(text, fontMetrics().horizontalAdvance(QString::fromUtf8(state)));
    // Frame and margins on both sides, the picture with its gaps, the text.
    const int sides = 2 * frameWidth() + contentsMargins().left() + contentsMargins().right() + 2 * margin();
    return sides + PictureRoom(k_nLamp) + text + 4;
}

void CPLCStatePane::SetLeastWidth(int width)
{
    m_nLeastWidth = width;
    fitWidth();
}

void CPLCStatePane::fitWidth() { setFixedWidth(std::max(m_nLeastWidth, RequiredWidth())); }

void CPLCStatePane::changeEvent(QEvent* event)
{
    CPicturePane::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitWidth();
}
