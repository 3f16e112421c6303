#include "LadderDrawItems.h"

#include "model/SettingsTypes.h"
#include "model/SimpleDatas.h"

#include <cstdlib>

CLadderDrawItems::CLadderDrawItems()
{
    font = QFont(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
}

QColor CLadderDrawItems::FromColorRef(unsigned long value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

CLadderDrawItems CLadderDrawItems::FromSettings(const CSimpleDatas* settings)
{
    CLadderDrawItems items;
    if (!settings) return items;
    unsigned long colour = 0;
    if (settings->Get("clrLDText", colour)) items.text = FromColorRef(colour);
    if (settings->Get("clrLDWatchElem", colour)) items.watch = FromColorRef(colour);
    if (settings->Get("clrLDCommText", colour)) items.comment = FromColorRef(colour);
    if (settings->Get("clrLDFocusRect", colour)) items.focus = FromColorRef(colour);
    LOGFONT lf;
    if (settings->Get("LDFontText", lf)) FromLogFont(lf, items.font);
    return items;
}

bool CLadderDrawItems::FromLogFont(const LOGFONT& lf, QFont& font)
{
    if (lf.FaceName().empty()) return false;
    QFont f(QString::fromStdString(lf.FaceName()));
    const int height = std::abs(lf.lfHeight);
    f.setPixelSize(height > 0 && height < 200 ? height : 12);
    if (lf.lfWeight >= 700) f.setBold(true);
    f.setItalic(lf.lfItalic != 0);
    font = f;
    return true;
}
