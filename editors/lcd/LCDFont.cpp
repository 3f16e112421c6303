#include "editors/lcd/LCDFont.h"

#include "platform/TextCodec.h"

#include <QPainter>
#include <QStringList>

QFont g_fLCDFont()
{
    QFont font;
    // The display's own face where it is installed, else a CJK face whose
    // Latin letters are half as wide as its Chinese ones.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei Mono")});
    font.setPixelSize(15);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void g_fDrawLCDChar(QPainter& painter, int x, int y, int width, const QString& character)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(g_fLCDFont());
    const QRect cell(x, y, width, 16);
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, character);
    painter.restore();
}

int g_fDrawLCDText(QPainter& painter, int x, int y, const std::string& utf8)
{
    const QString text = QString::fromStdString(utf8);
    int used = 0;
    for (int i = 0; i < text.size();) {
        // A character outside the first plane takes two units.
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, units);
        i += units;
        const std::optional<size_t> bytes = platform::g_fGbkByteLength(character.toStdString());
        const int width = bytes && *bytes == 1 ? 8 : 16;
        g_fDrawLCDChar(painter, x + used, y, width, character);
        used += width;
    }
    return used;
}
