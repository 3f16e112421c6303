/*
 * Keeps drawing resources in a fixed array of slots, each tagged with the kind it holds. A setter
 * wipes its slot before tagging and filling it, so a slot holds one kind at a time, and a getter
 * answers only when the tag matches the kind asked for. Setters and getters find their slot
 * through slot(), so an index outside the array makes a setter do nothing and a getter return
 * empty.
 */
#include "GDIItems.h"

CGDIItems::structSlot* CGDIItems::slot(int index)
{
    // The range is tested while the index is still signed: -1 gives null, 24 is the last slot and
    // 25 gives null.
    return index >= 0 && index < k_nSlotCount ? &m_slots[static_cast<size_t>(index)] : nullptr;
}

const CGDIItems::structSlot* CGDIItems::slot(int index) const
{
    return index >= 0 && index < k_nSlotCount ? &m_slots[static_cast<size_t>(index)] : nullptr;
}

void CGDIItems::SetPen(int index, unsigned long colour, int width)
{
    if (structSlot* s = slot(index)) {
        *s = structSlot{};
        s->nKind = structSlot::EnumKind::Pen;
        s->pen = {colour, width};
    }
}

void CGDIItems::SetBrush(int index, unsigned long colour)
{
    if (structSlot* s = slot(index)) {
        *s = structSlot{};
        s->nKind = structSlot::EnumKind::Brush;
        s->brush = colour;
    }
}

void CGDIItems::SetFont(int index, const LOGFONT& font)
{
    if (structSlot* s = slot(index)) {
        *s = structSlot{};
        s->nKind = structSlot::EnumKind::Font;
        s->font = font;
    }
}

void CGDIItems::SetObject(int index, int bitmapResource)
{
    if (structSlot* s = slot(index)) {
        *s = structSlot{};
        s->nKind = structSlot::EnumKind::Object;
        s->nObject = bitmapResource;
    }
}

std::optional<CGDIItems::structPen> CGDIItems::GetPen(int index) const
{
    const structSlot* s = slot(index);
    // The null test comes first because the kind is read through the pointer.
    if (!s || s->nKind != structSlot::EnumKind::Pen) return std::nullopt;
    return s->pen;
}

std::optional<unsigned long> CGDIItems::GetBrush(int index) const
{
    const structSlot* s = slot(index);
    if (!s || s->nKind != structSlot::EnumKind::Brush) return std::nullopt;
    return s->brush;
}

std::optional<LOGFONT> CGDIItems::GetFont(int index) const
{
    const structSlot* s = slot(index);
    if (!s || s->nKind != structSlot::EnumKind::Font) return std::nullopt;
    return s->font;
}

std::optional<int> CGDIItems::GetObject(int index) const
{
    const structSlot* s = slot(index);
    if (!s || s->nKind != structSlot::EnumKind::Object) return std::nullopt;
    return s->nObject;
}

void CGDIItems::Clear() { m_slots.fill(structSlot{}); }
