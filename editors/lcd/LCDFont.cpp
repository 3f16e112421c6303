#include "editors/lcd/LCDFont.h"

#include <QStringList>

QFont g_fLCDFont()
{
    QFont font;
    // The display's own face where it is installed, else a CJK face whose
    // Latin letters are half as wide as its Chinese ones.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(15);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
