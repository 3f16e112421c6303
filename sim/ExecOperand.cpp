// Operand access: every handler reads and writes element memory through
// these functions. An operand is {kind, sub, big-endian number} and, for a
// 32-bit or floating-point constant, a second big-endian word (low half).

#include "sim/ExecUCode.h"

#include "sim/FlashBlock.h"
#include "sim/OperandFastPath.h"

#include "defs/InstructionTable.h"

#include <algorithm>
#include <bit>

namespace sim {

namespace K = inst::CastCode;

// Resolves the base number of an operand (with its index register where the
// kind has one). Answers 0 or 65.
static uint8_t BaseNumber(CPLCElems& elems, unsigned kind, const uint8_t* op, long& number)
{
    // The number is read as an unsigned 16-bit value but kept in a long, so the index register and
    // the element offset can be added without wrapping at 65535.
    number = g_fReadBE16(op + 2);
    unsigned zreg = 0;
    // This range test depends on the numbering of the kind codes: a code placed between DZ and VZ
    // is taken as indexed, with the whole of op[1] as the Z number. Indexed bit groups share that
    // byte with their digit count, so only its low four bits name the register.
    if ((kind >= K::DZ && kind <= K::VZ))
        zreg = op[1];
    else if (kind == K::KNXZ || kind == K::KNYZ || kind == K::KNMZ || kind == K::KNSZ || kind == K::KNLMZ)
        zreg = op[1] & 0x0F;
    else
        return 0;
    const uint16_t* z = elems.ZPtr(zreg);
    if (!z)
        return RUNERR_ADDRESS;
    // The index register counts as signed: base 10 with Z holding 0xFFFF gives 9. The sum may fall
    // below zero or past the area; it is not tested here but when the element itself is looked up.
    number += static_cast<int16_t>(*z);
    return 0;
}

// The bit area of a bit or bit-group kind; LM is answered with `local`.
static std::vector<uint8_t>* BitArea(CPLCElems& elems, unsigned kind, bool& local)
{
    local = false;
    switch (kind) {
    case K::X: case K::XZ: case K::KNX: case K::KNXZ: return &elems.XArea();
    case K::Y: case K::YZ: case K::KNY: case K::KNYZ: return &elems.YArea();
    case K::C: case K::CZ: return &elems.CArea();
    case K::T: case K::TZ: return &elems.TArea();
    case K::SM: case K::KNSM: return &elems.SMArea();
    case K::M: case K::MZ: case K::KNM: case K::KNMZ: return &elems.MArea();
    case K::S: case K::SZ: case K::KNS: case K::KNSZ: return &elems.SArea();
    // LM depends on the interrupt level, so no single area can be returned. Callers must look at
    // `local` before they use the pointer, and must have refused other kinds beforehand, since the
    // default case also answers null.
    case K::LM: case K::LMZ: case K::KNLM: case K::KNLMZ: local = true; return nullptr;
    default: return nullptr;
    }
}

// Kinds that pack several bits into one value. Callers use this to choose between GroupAccess and
// a lookup of word slots.
static bool IsBitGroup(unsigned kind)
{
    switch (kind) {
    case K::KNX: case K::KNY: case K::KNM: case K::KNS: case K::KNLM: case K::KNSM:
    case K::KNXZ: case K::KNYZ: case K::KNMZ: case K::KNSZ: case K::KNLMZ:
        return true;
    default:
        return false;
    }
}

// Kinds that name single bits. get_char and save_char test this before BitArea, because a kind
// that passes has either an area or the `local` flag and the pointer can then be used.
static bool IsBitKind(unsigned kind)
{
    switch (kind) {
    case K::X: case K::Y: case K::C: case K::T: case K::SM: case K::M: case K::S: case K::LM:
    case K::XZ: case K::YZ: case K::MZ: case K::SZ: case K::LMZ: case K::TZ: case K::CZ:
        return true;
    default:
        return false;
    }
}

// Reads or writes `bits` bits of a group starting at bit `first`.
static uint8_t GroupAccess(CPLCElems& elems, uint8_t level, unsigned kind, long first, unsigned bits,
                           uint32_t& value, bool write)
{
    bool local = false;
    std::vector<uint8_t>* area = BitArea(elems, kind, local);
    // Test the whole group first, so that a group is moved whole or not at all.
    for (unsigned b = 0; b < bits; ++b) {
        const uint8_t* slot = local ? elems.LMPtr(level, first + b) : elems.BitPtr(*area, first + b);
        if (!slot)
            return RUNERR_ADDRESS;
    }
    // A read gathers its bits with OR, so the result has to start at zero. This comes after the
    // range test, so a group that fails leaves the caller's value as it was.
    if (!write)
        value = 0;
    // The lowest element number is bit 0 of the value: four bits from M0 with M0 and M3 on read as
    // 9.
    for (unsigned b = 0; b < bits; ++b) {
        uint8_t* slot = local ? elems.LMPtr(level, first + b) : elems.BitPtr(*area, first + b);
        if (write)
            *slot = (value >> b) & 1;
        else
            value |= static_cast<uint32_t>(*slot & 1) << b;
    }
    return 0;
}

// Plain groups use all of op[1] as the digit count. Indexed groups keep it in the upper four bits,
// so 0x42 means four digits indexed by Z2. The comparison needs the indexed group codes to be
// numbered from KNXZ upwards, above the plain ones.
static unsigned GroupDigits(unsigned kind, const uint8_t* op)
{
    return (kind >= K::KNXZ) ? (op[1] >> 4) : op[1];
}

// The run of `count` bits of M or Y from number `first` when it lies wholly
// inside the area (the common case, taken before the general path).
static inline uint8_t* PlainBitRun(CPLCElems& elems, unsigned kind, long first, uint16_t count)
{
    std::vector<uint8_t>* area = kind == K::M ? &elems.MArea() : kind == K::Y ? &elems.YArea() : nullptr;
    // Null does not mean an error, just that the general path must decide. In an area of 100 bits,
    // 2 bits from 98 pass; 3 bits from 98 go to the general path, which moves the two that exist
    // and then reports the address.
    if (!area || count == 0 || first < 0 || first + count > static_cast<long>(area->size()))
        return nullptr;
    return area->data() + first;
}

// Reads bits into one byte each, holding 0 or 1. `index` is counted in elements from the operand's
// number, so a caller can step through a block without building new operands.
uint8_t CExecUCode::get_char(const uint8_t* op, uint8_t* dst, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (const uint8_t* run = PlainBitRun(elems, kind, static_cast<long>(OperandNumber(op)) + index, count)) {
        for (unsigned i = 0; i < count; ++i)
            dst[i] = run[i] & 1;
        return 0;
    }
    if (!IsBitKind(kind))
        return RUNERR_OPERAND_KIND;
    long base = 0;
    if (uint8_t status = BaseNumber(elems, kind, op, base))
        return status;
    bool local = false;
    std::vector<uint8_t>* area = BitArea(elems, kind, local);
    // Elements are tested one at a time, so those before the first one outside are already in
    // `dst` when the error is returned.
    for (unsigned i = 0; i < count; ++i) {
        const long n = base + index + i;
        const uint8_t* slot = local ? elems.LMPtr(env.intr_level, n) : elems.BitPtr(*area, n);
        if (!slot)
            return RUNERR_ADDRESS;
        dst[i] = *slot & 1;
    }
    return 0;
}

uint8_t CExecUCode::save_char(const uint8_t* op, const uint8_t* src, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (uint8_t* run = PlainBitRun(elems, kind, static_cast<long>(OperandNumber(op)) + index, count)) {
        for (unsigned i = 0; i < count; ++i)
            run[i] = src[i] & 1;
        return 0;
    }
    // Inputs can be read but not written as bits. SM bits are accepted here, although SM groups
    // are refused as word and double-word targets.
    if (!IsBitKind(kind) || kind == K::X || kind == K::XZ)
        return RUNERR_OPERAND_KIND;
    long base = 0;
    if (uint8_t status = BaseNumber(elems, kind, op, base))
        return status;
    bool local = false;
    std::vector<uint8_t>* area = BitArea(elems, kind, local);
    // The request is made before the loop, so it stands even when a later element lies outside and
    // ends the write early.
    if (area == &elems.SMArea())
        env.Attend(ATTN_ERROR_FLAGS); // SM20..SM22 are the dispatcher's to clear
    for (unsigned i = 0; i < count; ++i) {
        const long n = base + index + i;
        uint8_t* slot = local ? elems.LMPtr(env.intr_level, n) : elems.BitPtr(*area, n);
        if (!slot)
            return RUNERR_ADDRESS;
        *slot = src[i] & 1;
    }
    return 0;
}

// Word slot of a 16-bit kind (D, Z, SD, CV16, TV, V and their indexed forms).
static uint16_t* WordSlot(CPLCElems& elems, uint8_t level, unsigned kind, long n)
{
    switch (kind) {
    case K::D: case K::DZ: return elems.DPtr(n);
    case K::Z: return elems.ZPtr(n);
    case K::SD: return elems.SDPtr(n);
    // CV numbers from k_nCV16 upwards are not reachable as words; they answer null here and the
    // caller reports an address error. Double-word access goes through CV32Ptr instead.
    case K::CV: case K::CVZ: return n < static_cast<long>(CPLCElems::k_nCV16) ? elems.CV16Ptr(n) : nullptr;
    case K::TV: case K::TVZ: return elems.TVPtr(n);
    case K::V: case K::VZ: return elems.VPtr(level, n);
    default: return nullptr;
    }
}

// Constants, input groups and SM groups can be sources but not targets. save_word relies on this
// to turn away a constant, as it has no branch of its own for one.
static bool AcceptsWord(unsigned kind, bool write)
{
    switch (kind) {
    case K::K: case K::KNX: case K::KNSM: case K::KNXZ:
        return !write;
    case K::KNY: case K::KNM: case K::KNS: case K::KNLM: case K::D: case K::Z: case K::SD: case K::CV:
    case K::TV: case K::V: case K::DZ: case K::CVZ: case K::TVZ: case K::VZ: case K::KNYZ: case K::KNMZ:
    case K::KNSZ: case K::KNLMZ:
        return true;
    default:
        return false;
    }
}

// Differs from the word list in leaving out Z and TV, indexed TV included, which have no 32-bit
// form in DwordSlots.
static bool AcceptsDword(unsigned kind, bool write)
{
    switch (kind) {
    case K::K: case K::KNX: case K::KNSM: case K::KNXZ:
        return !write;
    case K::KNY: case K::KNM: case K::KNS: case K::KNLM: case K::D: case K::SD: case K::CV: case K::V:
    case K::DZ: case K::CVZ: case K::VZ: case K::KNYZ: case K::KNMZ: case K::KNSZ: case K::KNLMZ:
        return true;
    default:
        return false;
    }
}

// The run of `count` words of a plain D operand when it lies wholly inside
// the area (the common case, taken before the general path).
static inline uint16_t* DRun(CPLCElems& elems, const uint8_t* op, uint16_t index, uint16_t count)
{
    // The area is contiguous, so testing the first and last word covers the whole run: 12 words at
    // index 0 test offsets 0 and 11. A count of zero yields null and falls to the general path,
    // whose loops then do nothing.
    uint16_t* start = g_fPlainDWord(elems, op, index);
    if (!start || count == 1)
        return start;
    return count > 0 && g_fPlainDWord(elems, op, static_cast<long>(index) + count - 1) ? start : nullptr;
}

uint8_t CExecUCode::get_word(const uint8_t* op, uint16_t* dst, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (const uint16_t* run = DRun(elems, op, index, count)) {
        if (count == 1)
            *dst = *run;
        else
            std::copy(run, run + count, dst);
        return 0;
    }
    if (!AcceptsWord(kind, false))
        return RUNERR_OPERAND_KIND;
    if (kind == K::K) {
        // For a constant, op[1] tells its type: 0 and 1 are accepted as words, 2 and 3 by
        // get_dword and 4 by get_float. A wider constant is refused here rather than cut to its
        // high half.
        if (op[1] > 1)
            return RUNERR_OPERAND_KIND;
        // A constant has no neighbours, so `index` is ignored and each element gets the same
        // value. A block move from a constant therefore fills its target.
        for (unsigned i = 0; i < count; ++i)
            dst[i] = OperandNumber(op);
        return 0;
    }
    long base = 0;
    if (uint8_t status = BaseNumber(elems, kind, op, base))
        return status;
    if (IsBitGroup(kind)) {
        const unsigned digits = GroupDigits(kind, op);
        // One to four digits make 4 to 16 bits, which fit a word. Larger groups belong to
        // get_dword.
        if (digits < 1 || digits > 4)
            return RUNERR_OPERAND_VALUE;
        for (unsigned i = 0; i < count; ++i) {
            uint32_t value = 0;
            // Successive elements lie side by side, each 4 * digits bits wide: with two digits
            // from M0, element 3 starts at M24.
            if (uint8_t status = GroupAccess(elems, env.intr_level, kind, base + (index + i) * 4 * digits,
                                             4 * digits, value, false))
                return status;
            dst[i] = static_cast<uint16_t>(value);
        }
        return 0;
    }
    for (unsigned i = 0; i < count; ++i) {
        const uint16_t* slot = WordSlot(elems, env.intr_level, kind, base + index + i);
        if (!slot)
            return RUNERR_ADDRESS;
        dst[i] = *slot;
    }
    return 0;
}

uint8_t CExecUCode::save_word(const uint8_t* op, const uint16_t* src, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (uint16_t* run = DRun(elems, op, index, count)) {
        if (count == 1)
            *run = *src;
        else
            std::copy(src, src + count, run);
        return 0;
    }
    if (!AcceptsWord(kind, true))
        return RUNERR_OPERAND_KIND;
    long base = 0;
    if (uint8_t status = BaseNumber(elems, kind, op, base))
        return status;
    if (IsBitGroup(kind)) {
        const unsigned digits = GroupDigits(kind, op);
        if (digits < 1 || digits > 4)
            return RUNERR_OPERAND_VALUE;
        for (unsigned i = 0; i < count; ++i) {
            // Bits above the group's width are dropped without an error: 0x1234 saved to two
            // digits writes 0x34.
            uint32_t value = src[i];
            if (uint8_t status = GroupAccess(elems, env.intr_level, kind, base + (index + i) * 4 * digits,
                                             4 * digits, value, true))
                return status;
        }
        return 0;
    }
    // A failure part-way leaves the earlier words written; nothing is rolled back. BMOV and FMOV
    // depend on this element-by-element order.
    for (unsigned i = 0; i < count; ++i) {
        uint16_t* slot = WordSlot(elems, env.intr_level, kind, base + index + i);
        if (!slot)
            return RUNERR_ADDRESS;
        *slot = src[i];
    }
    return 0;
}

// The two words of a 32-bit value in D, SD or V (high half at the lower
// number), or the 32-bit counter of CV.
static uint8_t DwordSlots(CPLCElems& elems, uint8_t level, unsigned kind, long n, uint16_t*& high,
                          uint16_t*& low, uint32_t*& counter)
{
    // A non-null `counter` tells the caller that the value is a single 32-bit slot; otherwise
    // `high` and `low` are to be used.
    high = low = nullptr;
    counter = nullptr;
    switch (kind) {
    case K::CV: case K::CVZ:
        counter = elems.CV32Ptr(n);
        return counter ? 0 : RUNERR_ADDRESS;
    case K::D: case K::DZ: high = elems.DPtr(n); low = elems.DPtr(n + 1); break;
    case K::SD: high = elems.SDPtr(n); low = elems.SDPtr(n + 1); break;
    case K::V: case K::VZ: high = elems.VPtr(level, n); low = elems.VPtr(level, n + 1); break;
    default: return RUNERR_OPERAND_KIND;
    }
    // Both halves must exist before either is touched, so a value starting at the last D number
    // fails whole instead of moving half.
    return high && low ? 0 : RUNERR_ADDRESS;
}

uint8_t CExecUCode::get_dword(const uint8_t* op, uint32_t* dst, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (!AcceptsDword(kind, false))
        return RUNERR_OPERAND_KIND;
    if (kind == K::K) {
        if (op[1] != 2 && op[1] != 3)
            return RUNERR_OPERAND_KIND;
        // The high half sits where other operands keep their number, the low half follows: 0x0001
        // and 0x86A0 give 100000.
        const uint32_t value = (static_cast<uint32_t>(OperandNumber(op)) << 16) | g_fReadBE16(op + 4);
        for (unsigned i = 0; i < count; ++i)
            dst[i] = value;
        return 0;
    }
    long base = 0;
    if (uint8_t status = BaseNumber(elems, kind, op, base))
        return status;
    if (IsBitGroup(kind)) {
        const unsigned digits = GroupDigits(kind, op);
        // Five to eight digits make 20 to 32 bits. Smaller groups are refused here and have to be
        // read as words.
        if (digits < 5 || digits > 8)
            return RUNERR_OPERAND_VALUE;
        for (unsigned i = 0; i < count; ++i) {
            if (uint8_t status = GroupAccess(elems, env.intr_level, kind, base + (index + i) * 4 * digits,
                                             4 * digits, dst[i], false))
                return status;
        }
        return 0;
    }
    const bool counter = kind == K::CV || kind == K::CVZ;
    for (unsigned i = 0; i < count; ++i) {
        uint16_t* high;
        uint16_t* low;
        uint32_t* value;
        // A value in D, SD or V takes two numbers, a counter one: index 3 from D100 is D106 and
        // D107, but from a counter it is three numbers on.
        const long n = base + (counter ? 1 : 2) * static_cast<long>(index + i);
        if (uint8_t status = DwordSlots(elems, env.intr_level, kind, n, high, low, value))
            return status;
        dst[i] = value ? *value : (static_cast<uint32_t>(*high) << 16) | *low;
    }
    return 0;
}

uint8_t CExecUCode::save_dword(const uint8_t* op, const uint32_t* src, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (!AcceptsDword(kind, true))
        return RUNERR_OPERAND_KIND;
    long base = 0;
    if (uint8_t status = BaseNumber(elems, kind, op, base))
        return status;
    if (IsBitGroup(kind)) {
        const unsigned digits = GroupDigits(kind, op);
        if (digits < 5 || digits > 8)
            return RUNERR_OPERAND_VALUE;
        for (unsigned i = 0; i < count; ++i) {
            // GroupAccess takes its value by reference for both directions, so the constant source
            // is copied first. With five digits the low 20 bits are stored.
            uint32_t value = src[i];
            if (uint8_t status = GroupAccess(elems, env.intr_level, kind, base + (index + i) * 4 * digits,
                                             4 * digits, value, true))
                return status;
        }
        return 0;
    }
    const bool counter = kind == K::CV || kind == K::CVZ;
    for (unsigned i = 0; i < count; ++i) {
        uint16_t* high;
        uint16_t* low;
        uint32_t* value;
        const long n = base + (counter ? 1 : 2) * static_cast<long>(index + i);
        if (uint8_t status = DwordSlots(elems, env.intr_level, kind, n, high, low, value))
            return status;
        if (value) {
            *value = src[i];
        } else {
            *high = static_cast<uint16_t>(src[i] >> 16);
            *low = static_cast<uint16_t>(src[i]);
        }
    }
    return 0;
}

// Narrower than the double-word list: bit groups, SD and counters are refused, so get_float and
// save_float must test this before they hand over to the double-word functions.
static bool AcceptsFloat(unsigned kind, bool write)
{
    switch (kind) {
    case K::K: return !write;
    case K::D: case K::V: case K::DZ: case K::VZ: return true;
    default: return false;
    }
}

uint8_t CExecUCode::get_float(const uint8_t* op, float* dst, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (!AcceptsFloat(kind, false))
        return RUNERR_OPERAND_KIND;
    if (kind == K::K) {
        if (op[1] != 4)
            return RUNERR_OPERAND_KIND;
        // The constant already holds the float's bit pattern, so it is reinterpreted, not
        // converted: 0x3F80 and 0x0000 give 1.0.
        const uint32_t bits = (static_cast<uint32_t>(OperandNumber(op)) << 16) | g_fReadBE16(op + 4);
        for (unsigned i = 0; i < count; ++i)
            dst[i] = std::bit_cast<float>(bits);
        return 0;
    }
    for (unsigned i = 0; i < count; ++i) {
        uint32_t bits = 0;
        // Going through get_dword keeps the word order, index registers and step of two numbers
        // per value the same for floats and 32-bit integers.
        if (uint8_t status = get_dword(op, &bits, static_cast<uint16_t>(index + i), 1))
            return status;
        dst[i] = std::bit_cast<float>(bits);
    }
    return 0;
}

uint8_t CExecUCode::save_float(const uint8_t* op, const float* src, uint16_t index, uint16_t count)
{
    const unsigned kind = op[0];
    if (!AcceptsFloat(kind, true))
        return RUNERR_OPERAND_KIND;
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(src[i]);
        // Values are saved one by one, so those before a failing element stay written, as with
        // save_dword.
        if (uint8_t status = save_dword(op, &bits, static_cast<uint16_t>(index + i), 1))
            return status;
    }
    return 0;
}

} // namespace sim
