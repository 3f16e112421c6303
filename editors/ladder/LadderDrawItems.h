#pragma once
// CLadderDrawItems: the pens, colours and font the ladder draws with, taken
// from the settings the application keeps ("LDFontText", "clrLDText",
// "clrLDWatchElem", "clrLDCommText", "clrLDFocusRect"). Without settings the
// defaults are black text, a blue monitoring pen, green comments and a
// 9-point sans-serif font.

#include <QColor>
#include <QFont>

class CSimpleDatas;
struct LOGFONT;

struct CLadderDrawItems {
    QFont font;                       // the ladder font (font 5)
    QColor text{0, 0, 0};             // pen 1: elements and rail while editing
    QColor watch{0, 128, 255};        // pen 2: the rail while monitoring
    QColor comment{0, 128, 0};        // comments and the locked notice
    QColor focus{0, 0, 0};            // the focus rectangle
    QColor band{0xC4, 0xE4, 0xFF};    // the margin band left of the rail
    QColor window{255, 255, 255};     // the window and the focus fill

    CLadderDrawItems();
    // The items of the settings store (defaults for what it lacks).
    static CLadderDrawItems FromSettings(const CSimpleDatas* settings);
    // A COLORREF (0x00BBGGRR) as a colour.
    static QColor FromColorRef(unsigned long value);
    // The font a stored LOGFONT names; false (font untouched) for a record without face name.
    static bool FromLogFont(const LOGFONT& record, QFont& font);
};
