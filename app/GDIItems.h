#pragma once
// CGDIItems: the drawing resources the ladder and SFC views share, by slot:
// pens (colour, width), brushes (colour), fonts and bitmap objects (by their
// resource id). The main frame fills them from the settings at creation; the
// views read them by slot number. No widgets: the views turn a slot into
// their own pen, brush or font.

#include "model/SettingsTypes.h"

#include <array>
#include <optional>

class CGDIItems {
public:
    static constexpr int k_nSlotCount = 25;

    struct structPen {
        unsigned long clr = 0;
        int nWidth = 1;
        bool operator==(const structPen&) const = default;
    };

    void SetPen(int slot, unsigned long colour, int width);
    void SetBrush(int slot, unsigned long colour);
    void SetFont(int slot, const LOGFONT& font);
    void SetObject(int slot, int bitmapResource);

    // What a slot holds; empty when it was never set or holds another kind.
    std::optional<structPen> GetPen(int slot) const;
    std::optional<unsigned long> GetBrush(int slot) const;
    std::optional<LOGFONT> GetFont(int slot) const;
    std::optional<int> GetObject(int slot) const;

    void Clear();

private:
    struct structSlot {
        enum class EnumKind { None, Pen, Brush, Font, Object } nKind = EnumKind::None;
        structPen pen;
        unsigned long brush = 0;
        LOGFONT font;
        int nObject = 0;
    };
    structSlot* slot(int index);
    const structSlot* slot(int index) const;

    std::array<structSlot, k_nSlotCount> m_slots{};
};
