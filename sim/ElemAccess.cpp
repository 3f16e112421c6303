/*
 * Reads and writes one element of controller memory, addressed by a parsed entry head.
 * g_fParseElemHead splits the head into form, width, class and number; g_fReadElem and
 * g_fWriteElem then apply the index register through Resolve and branch into bit group, single
 * bit, word or double word. BitArea, WordSlot and PairSlots turn class and number into storage and
 * hold the differences between reading and writing. A read answers 52 for every failure, while a
 * write separates an entry it cannot reach (52) from a number outside the area (65).
 */
#include "sim/ElemAccess.h"

#include "sim/PLCElems.h"

#include <vector>

namespace sim {

uint8_t g_fValueWidth(uint8_t kind)
{
    // Only the low nibble counts: 0x02 and 0x12 both give 2.
    switch (kind & 0x0F) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: case 5: case 6: return 4;
    default: return 0;
    }
}

bool g_fParseElemHead(const uint8_t* bytes, size_t available, structElemHead& head)
{
    // A kind below 64 also limits the form in its high nibble to 0..3.
    if (!bytes || available < 4 || bytes[0] >= 64)
        return false;
    head = structElemHead{};
    head.kind = bytes[0];
    head.form = static_cast<uint8_t>(bytes[0] >> 4);
    head.width = g_fValueWidth(bytes[0]);
    head.cls = bytes[1];
    head.number = static_cast<uint16_t>((bytes[2] << 8) | bytes[3]);
    // Kind 0x12 with class 1, number 16 and digits 4 has form 1 and width 2: a 6-byte head for the
    // 16 X bits from number 16 on.
    head.headLength = head.form == 0 ? 4 : 6;
    if (head.form != 0) {
        // The head is already partly filled at this point, so its contents mean nothing after a
        // false return.
        if (available < 6)
            return false;
        head.digits = bytes[4];
        head.index = bytes[5];
    }
    return true;
}

uint32_t g_fReadValue(const uint8_t* bytes, uint8_t width)
{
    // Bytes 0x12 0x34 with width 2 give 0x1234; width 0 reads nothing and gives 0. The caller
    // makes sure that `width` bytes are there.
    uint32_t v = 0;
    for (uint8_t i = 0; i < width; ++i)
        v = (v << 8) | bytes[i];
    return v;
}

namespace {

enum class EnumAccess { Read, Write };

// The bit area of a class, null for classes without plain bits.
std::vector<uint8_t>* BitArea(CPLCElems& elems, uint8_t cls)
{
    // LM has no entry because it is kept per level; g_fReadElem handles it separately, and a write
    // to it ends in 52.
    switch (cls) {
    case ELEM_X: return &elems.XArea();
    case ELEM_Y: return &elems.YArea();
    case ELEM_M: return &elems.MArea();
    case ELEM_SM: return &elems.SMArea();
    case ELEM_S: return &elems.SArea();
    case ELEM_T: return &elems.TArea();
    case ELEM_C: return &elems.CArea();
    default: return nullptr;
    }
}

// Resolves the element number after indexing; false (52) when the index
// register does not exist.
bool Resolve(CPLCElems& elems, const structElemHead& head, long& number)
{
    number = head.number;
    if (head.form == 2 || head.form == 3) {
        if (head.index >= static_cast<unsigned>(elems.Z_RANG()))
            return false;
        // The sum is a long, so number 65530 with an index value of 10 becomes 65540 and fails the
        // range checks instead of wrapping to 4.
        number += elems.Get_Z(head.index);
    }
    return true;
}

// A 16-bit slot of a word access, or null outside the area. `known` is
// false for a class/form the access does not reach at all.
uint16_t* WordSlot(CPLCElems& elems, const structElemHead& head, long n, EnumAccess access,
                   const structLocalContext& local, bool& known)
{
    // A null slot has two meanings, and `known` separates them: true means the number is outside
    // the area, false that the class or form is not reachable. A write needs this to choose
    // between 65 and 52.
    known = true;
    const bool indexed = head.form == 2;
    switch (head.cls) {
    case ELEM_T: return n < 256 ? elems.TVPtr(n) : nullptr;
    // Counters from 200 on hold 32-bit values and are reached through the double-word path only.
    case ELEM_C: return n < 200 ? elems.CV16Ptr(n) : nullptr;
    case ELEM_D: return elems.DPtr(n);
    case ELEM_SD: return elems.SDPtr(n);
    case ELEM_Z:
        // An index register cannot itself be addressed through an index; the break leads to
        // `known` = false.
        if (indexed) break;
        return elems.ZPtr(n);
    case ELEM_V:
        // V can be read at the given level but never written.
        if (access == EnumAccess::Write) break;
        if (!local.allowed) {
            known = false;
            return nullptr;
        }
        return elems.VPtr(local.level, n);
    default: break;
    }
    known = false;
    return nullptr;
}

// The two registers of a double word (high half first), false when the
// pair leaves the area; `known` false for classes without register pairs.
bool PairSlots(CPLCElems& elems, const structElemHead& head, long n, EnumAccess access,
               const structLocalContext& local, uint16_t*& high, uint16_t*& low, bool& known)
{
    known = true;
    switch (head.cls) {
    case ELEM_D: high = elems.DPtr(n); low = elems.DPtr(n + 1); break;
    case ELEM_SD:
        // Indexed SD double words can be read but not written, although WordSlot lets a single
        // indexed SD word be written.
        if (head.form == 2 && access == EnumAccess::Write) {
            known = false;
            return false;
        }
        high = elems.SDPtr(n);
        low = elems.SDPtr(n + 1);
        break;
    case ELEM_V:
        if (access == EnumAccess::Write || !local.allowed) {
            known = false;
            return false;
        }
        high = elems.VPtr(local.level, n);
        low = elems.VPtr(local.level, n + 1);
        break;
    default:
        known = false;
        return false;
    }
    // Both halves must exist, so a pair that starts on the last register of an area fails even
    // though its first half is valid.
    return high && low;
}

} // namespace

uint8_t g_fReadElem(CPLCElems& elems, const structElemHead& head, const structLocalContext& local, uint32_t& value)
{
    value = 0;
    if (head.width == 0)
        return 52;
    long n = 0;
    if (!Resolve(elems, head, n))
        return 52;
    if (head.form == 1 || head.form == 3) {
        // A group of 4 x digits bits; a group of bit size is not one.
        if (head.width == 1)
            return 52;
        // Each digit stands for four bits: digits 4 covers 16 elements.
        const long bits = 4L * head.digits;
        if (head.cls == ELEM_LM) {
            if (!local.allowed || n + bits > static_cast<long>(CPLCElems::k_nLocalPerLevel))
                return 52;
            for (long i = 0; i < bits && i < 32; ++i)
                value |= static_cast<uint32_t>(elems.Get_LM(local.level, static_cast<unsigned>(n + i)) & 1) << i;
        } else {
            std::vector<uint8_t>* area = BitArea(elems, head.cls);
            // The whole group has to fit, including bits beyond the 32 that are read: digits 10
            // needs 40 elements.
            if (!area || n + bits > static_cast<long>(area->size()))
                return 52;
            // The lowest element number becomes bit 0, so with only elements n and n + 2 on, the
            // value is 5.
            for (long i = 0; i < bits && i < 32; ++i)
                value |= static_cast<uint32_t>((*area)[n + i] & 1) << i;
        }
        // A word-sized group with 8 digits collects 32 bits; the upper 16 are dropped here.
        if (head.width == 2)
            value &= 0xFFFF;
        return 51;
    }
    if (head.width == 1) {
        if (head.cls == ELEM_LM) {
            const uint8_t* slot = local.allowed ? elems.LMPtr(local.level, n) : nullptr;
            if (!slot)
                return 52;
            value = *slot;
            return 51;
        }
        std::vector<uint8_t>* area = BitArea(elems, head.cls);
        if (!area || n >= static_cast<long>(area->size()))
            return 52;
        value = (*area)[n];
        return 51;
    }
    if (head.width == 2) {
        bool known = false;
        const uint16_t* slot = WordSlot(elems, head, n, EnumAccess::Read, local, known);
        if (!slot)
            return 52;
        value = *slot;
        return 51;
    }
    // 32-bit counters have one slot each, not a register pair, so they are handled before
    // PairSlots, which rejects the class.
    if (head.cls == ELEM_C) {
        if (n < 200 || n >= elems.C_RANG())
            return 52;
        const uint32_t* slot = elems.CV32Ptr(n);
        if (!slot)
            return 52;
        value = *slot;
        return 51;
    }
    uint16_t* high = nullptr;
    uint16_t* low = nullptr;
    bool known = false;
    if (!PairSlots(elems, head, n, EnumAccess::Read, local, high, low, known))
        return 52;
    value = (static_cast<uint32_t>(*high) << 16) | *low;
    return 51;
}

uint8_t g_fWriteElem(CPLCElems& elems, const structElemHead& head, uint32_t value)
{
    if (head.width == 0 || head.form > 3)
        return 52;
    long n = 0;
    if (!Resolve(elems, head, n))
        return 52;
    // A write has no program level to refer to, so local elements are closed to it.
    const structLocalContext none{0, false};
    if (head.form == 1 || head.form == 3) {
        if (head.width == 1)
            return 52;
        std::vector<uint8_t>* area = BitArea(elems, head.cls);
        // The class is checked before the range, so an unsuitable class gives 52 whatever its
        // number.
        if (!area)
            return 52;
        const long bits = 4L * head.digits;
        if (n + bits > static_cast<long>(area->size()))
            return 65;
        // Elements beyond the value's width are cleared, not left alone: a word written to a group
        // of 6 digits sets 16 elements from the value and turns the other 8 off.
        const unsigned valueBits = head.width == 2 ? 16 : 32;
        for (long i = 0; i < bits; ++i)
            (*area)[n + i] = i < static_cast<long>(valueBits) ? static_cast<uint8_t>((value >> i) & 1) : 0;
        return 0;
    }
    if (head.width == 1) {
        std::vector<uint8_t>* area = BitArea(elems, head.cls);
        if (!area)
            return 52;
        if (n >= static_cast<long>(area->size()))
            return 65;
        (*area)[n] = value ? 1 : 0;
        return 0;
    }
    if (head.width == 2) {
        bool known = false;
        uint16_t* slot = WordSlot(elems, head, n, EnumAccess::Write, none, known);
        // `known` is tested first because the slot is null in both failure cases.
        if (!known)
            return 52;
        if (!slot)
            return 65;
        *slot = static_cast<uint16_t>(value);
        return 0;
    }
    if (head.cls == ELEM_C) {
        if (n < 200 || n >= elems.C_RANG())
            return 65;
        uint32_t* slot = elems.CV32Ptr(n);
        if (!slot)
            return 65;
        *slot = value;
        return 0;
    }
    uint16_t* high = nullptr;
    uint16_t* low = nullptr;
    bool known = false;
    if (!PairSlots(elems, head, n, EnumAccess::Write, none, high, low, known))
        return known ? 65 : 52;
    *high = static_cast<uint16_t>(value >> 16);
    *low = static_cast<uint16_t>(value);
    return 0;
}

} // namespace sim
