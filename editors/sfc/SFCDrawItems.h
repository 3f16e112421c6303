#pragma once
// CSFCDrawItems: the colours and the font the SFC chart draws with, taken
// from the settings the application keeps ("SFC_FONT", "SFCText", "SFCLine",
// "SFCSolid", "SFCSolidShadow", "SFCSolidFocus", "SFCSolidWatch",
// "SFCFocusText", "SFCBackground", "clrLDCommText"). Without settings the
// defaults of a fresh installation apply, with a 12-pixel sans-serif font.

#include <QColor>
#include <QFont>

class CSimpleDatas;

struct CSFCDrawItems {
    QFont font;
    QColor text{0, 0, 0};            // element texts
    QColor line{0, 128, 128};        // connections, outlines
    QColor solid{220, 240, 254};     // the body of steps and blocks
    QColor shadow{128, 128, 128};    // the shadow under a body
    QColor focus{0, 120, 215};       // the body of a selected element
    QColor focusText{255, 255, 255}; // the text on it
    QColor watch{0, 128, 255};       // the body of an active step while monitoring
    QColor background{255, 255, 255};
    QColor comment{0, 128, 0};       // the locked notice

    CSFCDrawItems();
    static CSFCDrawItems FromSettings(const CSimpleDatas* settings);
};
