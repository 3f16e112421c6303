#include "SFCDrawItems.h"

#include "editors/ladder/LadderDrawItems.h"

#include "model/SettingsTypes.h"
#include "model/SimpleDatas.h"

CSFCDrawItems::CSFCDrawItems()
{
    font = QFont(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
}

CSFCDrawItems CSFCDrawItems::FromSettings(const CSimpleDatas* settings)
{
    CSFCDrawItems items;
    if (!settings) return items;
    const std::pair<const char*, QColor*> colours[] = {
        {"SFCText", &items.text},         {"SFCLine", &items.line},           {"SFCSolid", &items.solid},
        {"SFCSolidShadow", &items.shadow}, {"SFCSolidFocus", &items.focus},   {"SFCFocusText", &items.focusText},
        {"SFCSolidWatch", &items.watch},   {"SFCBackground", &items.background}, {"clrLDCommText", &items.comment},
    };
    for (const auto& [key, colour] : colours) {
        unsigned long value = 0;
        if (settings->Get(key, value)) *colour = CLadderDrawItems::FromColorRef(value);
    }
    LOGFONT lf;
    if (settings->Get("SFC_FONT", lf)) CLadderDrawItems::FromLogFont(lf, items.font);
    return items;
}
