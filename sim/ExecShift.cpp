// Rotations and shifts of words and double words, bit and word shift
// registers, and the bit-field instructions (count ones, decode, encode,
// zone reset and set).

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <algorithm>
#include <bit>

namespace sim {

using namespace data;
namespace K = inst::CastCode;
namespace O = inst::Opcode;

namespace {

// The carry kinds rotate with the carry as an extra bit. The plain rotations just set the carry,
// and the two shifts do not touch it.
enum class EnumShift { RotateRight, RotateLeft, CarryRight, CarryLeft, ShiftRight, ShiftLeft };

// Source, target, then the count as a word.
template <class T> uint8_t Shift(CExecUCode& x, EXC_ENV* e, EnumShift how)
{
    if (!On(e))
        return STATUS_OK;
    constexpr unsigned w = Access<T>::k_nBytes;
    constexpr unsigned bits = sizeof(T) * 8;
    // The work is done in 64 bits so that a double word can be shifted by 32, as the carry
    // rotation with m = 1 requires; the mask then cuts off what lies above the operand.
    constexpr uint64_t mask = (uint64_t{1} << bits) - 1;
    const uint8_t* first = e->ip + k_nFirst;
    T source;
    uint16_t count = 0;
    if (uint8_t status = Access<T>::Get(x, first, source))
        return status;
    if (uint8_t status = x.get_word(first + 2 * w, &count, 0, 1))
        return status;
    if (S16(count) < 0)
        return RUNERR_OPERAND_VALUE;
    const unsigned n = count;
    const uint64_t v = source;
    CPLCElems& elems = x.Elems();
    uint64_t r = v;
    switch (how) {
    case EnumShift::RotateRight:
    case EnumShift::RotateLeft: {
        // Whole turns change nothing, so a word rotated by 20 moves by 4. When m is 0 the source
        // is still written to the target, but the carry keeps its value.
        const unsigned m = n % bits;
        if (m == 0)
            break;
        if (how == EnumShift::RotateRight) {
            // The carry takes the last bit that wrapped round, now the top one: 0x0001 by 1 gives
            // 0x8000 and carry 1.
            r = ((v >> m) | (v << (bits - m))) & mask;
            Flag(elems, k_nSMCarry, (r >> (bits - 1)) & 1);
        } else {
            // Here the last wrapped bit has arrived at the bottom: 0x8000 by 1 gives 0x0001 and
            // carry 1.
            r = ((v << m) | (v >> (bits - m))) & mask;
            Flag(elems, k_nSMCarry, r & 1);
        }
        break;
    }
    case EnumShift::CarryRight:
    case EnumShift::CarryLeft: {
        // Through the carry: a rotation over bits + 1 places.
        const unsigned m = n % (bits + 1);
        if (m == 0)
            break;
        // The old carry is part of the rotated value, so it is read before Flag overwrites it.
        const uint64_t c = FlagOf(elems, k_nSMCarry) ? 1 : 0;
        if (how == EnumShift::CarryRight) {
            // The carry lands just below the bits that have come round. For word 0x0001 with carry
            // 0 and m = 2, the 1 passes through the carry into the top bit: the result is 0x8000
            // and the carry 0.
            r = ((v >> m) | (c << (bits - m)) | (v << (bits + 1 - m))) & mask;
            Flag(elems, k_nSMCarry, (v >> (m - 1)) & 1);
        } else {
            // The mirror image: 0x8000 with carry 0 and m = 2 gives 0x0001, and bit 14, the last
            // one to leave, makes the carry 0.
            r = ((v << m) | (c << (m - 1)) | (v >> (bits + 1 - m))) & mask;
            Flag(elems, k_nSMCarry, (v >> (bits - m)) & 1);
        }
        break;
    }
    case EnumShift::ShiftRight:
        // The count can be as high as 32767, and C++ does not define a shift by the full width of
        // the type or more, hence the separate case.
        r = n >= bits ? 0 : v >> n;
        break;
    case EnumShift::ShiftLeft:
        r = n >= bits ? 0 : (v << n) & mask;
        break;
    }
    // The source was read completely before this write, so both operands may name the same
    // element.
    return Access<T>::Save(x, first + w, static_cast<T>(r));
}

// Element access of a shift register: bits or words, one at a time.
struct structBitCells {
    using Cell = uint8_t;
    // `i` counts elements from the operand's start. Both cell types offer the same two calls,
    // which lets ShiftRegister serve bits and words with one body.
    static uint8_t Get(CExecUCode& x, const uint8_t* op, uint16_t i, Cell& v) { return x.get_char(op, &v, i, 1); }
    static uint8_t Save(CExecUCode& x, const uint8_t* op, uint16_t i, Cell v) { return x.save_char(op, &v, i, 1); }
};
struct structWordCells {
    using Cell = uint16_t;
    static uint8_t Get(CExecUCode& x, const uint8_t* op, uint16_t i, Cell& v) { return x.get_word(op, &v, i, 1); }
    static uint8_t Save(CExecUCode& x, const uint8_t* op, uint16_t i, Cell v) { return x.save_word(op, &v, i, 1); }
};

// Source start, target start, register length L, shift k: the register
// moves by k towards its start (right) or its end (left) and the k source
// elements fill the free places. Elements move one at a time, so a
// register that runs past its area is shifted up to the first element
// outside it.
template <class Cells> uint8_t ShiftRegister(CExecUCode& x, EXC_ENV* e, bool towardsStart)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* source = e->ip + k_nFirst;
    const uint8_t* target = source + k_nWord;
    uint16_t words[2];
    // Length and shift are read before anything moves, so a register that covers these operands
    // cannot change the loops halfway.
    if (uint8_t status = x.get_word(target + k_nWord, &words[0], 0, 1))
        return status;
    if (uint8_t status = x.get_word(target + 2 * k_nWord, &words[1], 0, 1))
        return status;
    const int length = S16(words[0]);
    const int k = S16(words[1]);
    // k may equal the length, in which case nothing moves and the source fills the whole register.
    // A larger k would make the fill position negative.
    if (length < 0 || k < 0 || k > length)
        return RUNERR_OPERAND_VALUE;
    typename Cells::Cell v{};
    auto move = [&](int from, int to) -> uint8_t {
        if (uint8_t status = Cells::Get(x, target, static_cast<uint16_t>(from), v))
            return status;
        return Cells::Save(x, target, static_cast<uint16_t>(to), v);
    };
    if (towardsStart) {
        // Goes upwards so that each element is read before it is overwritten: for length 8 and k =
        // 3 the moves are 3 to 0 up to 7 to 4.
        for (int i = 0; i < length - k; ++i)
            if (uint8_t status = move(i + k, i))
                return status;
    } else {
        // Goes downwards for the same reason: 4 to 7 first, 0 to 3 last. Upwards, element 0 would
        // be copied to 3 and from there on to 6.
        for (int i = length - 1; i >= k; --i)
            if (uint8_t status = move(i - k, i))
                return status;
    }
    // In the example of 8 and 3 the source goes to places 5 to 7, or 0 to 2 the other way. It is
    // read after the move, so a source inside the register supplies shifted values.
    const int fill = towardsStart ? length - k : 0;
    for (int j = 0; j < k; ++j) {
        if (uint8_t status = Cells::Get(x, source, static_cast<uint16_t>(j), v))
            return status;
        if (uint8_t status = Cells::Save(x, target, static_cast<uint16_t>(fill + j), v))
            return status;
    }
    return STATUS_OK;
}

// ZRST and ZSET: the count (answered in `count`), then that many bits from
// the start operand. Bit writes that fail are not reported.
uint8_t FillBits(CExecUCode& x, const uint8_t* start, uint8_t value, uint16_t& count)
{
    if (uint8_t status = x.get_word(start + k_nWord, &count, 0, 1))
        return status;
    // Stops at the first bit that cannot be written; the bits before it keep the new value, and
    // the caller sees success.
    for (unsigned i = 0; i < count; ++i)
        if (x.save_char(start, &value, static_cast<uint16_t>(i), 1) != 0)
            break;
    return 0;
}

} // namespace

// The twelve rotations and shifts differ in operand width and kind alone; the logic test, the
// count check and the carry are handled in Shift.
uint8_t CExecUCode::f_CI_ROR(EXC_ENV* e) { return Shift<uint16_t>(*this, e, EnumShift::RotateRight); }
uint8_t CExecUCode::f_CI_ROL(EXC_ENV* e) { return Shift<uint16_t>(*this, e, EnumShift::RotateLeft); }
uint8_t CExecUCode::f_CI_RCR(EXC_ENV* e) { return Shift<uint16_t>(*this, e, EnumShift::CarryRight); }
uint8_t CExecUCode::f_CI_RCL(EXC_ENV* e) { return Shift<uint16_t>(*this, e, EnumShift::CarryLeft); }
uint8_t CExecUCode::f_CI_SHR(EXC_ENV* e) { return Shift<uint16_t>(*this, e, EnumShift::ShiftRight); }
uint8_t CExecUCode::f_CI_SHL(EXC_ENV* e) { return Shift<uint16_t>(*this, e, EnumShift::ShiftLeft); }
uint8_t CExecUCode::f_CI_DROR(EXC_ENV* e) { return Shift<uint32_t>(*this, e, EnumShift::RotateRight); }
uint8_t CExecUCode::f_CI_DROL(EXC_ENV* e) { return Shift<uint32_t>(*this, e, EnumShift::RotateLeft); }
uint8_t CExecUCode::f_CI_DRCR(EXC_ENV* e) { return Shift<uint32_t>(*this, e, EnumShift::CarryRight); }
uint8_t CExecUCode::f_CI_DRCL(EXC_ENV* e) { return Shift<uint32_t>(*this, e, EnumShift::CarryLeft); }
uint8_t CExecUCode::f_CI_DSHR(EXC_ENV* e) { return Shift<uint32_t>(*this, e, EnumShift::ShiftRight); }
uint8_t CExecUCode::f_CI_DSHL(EXC_ENV* e) { return Shift<uint32_t>(*this, e, EnumShift::ShiftLeft); }

// The names ending in R move towards the register's start, to lower numbers, and those ending in L
// towards its end.
uint8_t CExecUCode::f_CI_SFTR(EXC_ENV* e) { return ShiftRegister<structBitCells>(*this, e, true); }
uint8_t CExecUCode::f_CI_SFTL(EXC_ENV* e) { return ShiftRegister<structBitCells>(*this, e, false); }
uint8_t CExecUCode::f_CI_WSFR(EXC_ENV* e) { return ShiftRegister<structWordCells>(*this, e, true); }
uint8_t CExecUCode::f_CI_WSFL(EXC_ENV* e) { return ShiftRegister<structWordCells>(*this, e, false); }

uint8_t CExecUCode::f_CI_DECO(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    uint16_t v;
    if (uint8_t status = get_word(e->ip + k_nFirst, &v, 0, 1))
        return status;
    // The result is a single word, which has bits 0 to 15. A value of 5 gives 0x0020.
    if (v > 15)
        return RUNERR_OPERAND_VALUE;
    const uint16_t r = static_cast<uint16_t>(1u << v);
    return save_word(e->ip + k_nFirst + k_nWord, &r, 0, 1);
}

uint8_t CExecUCode::f_CI_ENCO(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    uint16_t v;
    if (uint8_t status = get_word(e->ip + k_nFirst, &v, 0, 1))
        return status;
    // With no bit set there is no number to answer, so the target keeps its old value; countr_zero
    // would give 16.
    if (v == 0)
        return STATUS_OK;
    // The lowest set bit decides: 0x0028 has bits 3 and 5 set and gives 3.
    const uint16_t r = static_cast<uint16_t>(std::countr_zero(v));
    return save_word(e->ip + k_nFirst + k_nWord, &r, 0, 1);
}

// BITS and DBITS step over themselves whatever the logic result and do not
// report operand errors.
uint8_t CExecUCode::f_CI_BITS(EXC_ENV* e)
{
    const uint8_t* first = e->ip + k_nFirst;
    // The operands are addressed through `first`, saved before this move. The binding must have
    // movesIp true, or the dispatcher would add the length again.
    e->ip += k_nFirst + 2 * k_nWord;
    uint16_t v;
    if (On(e) && get_word(first, &v, 0, 1) == 0) {
        // Counts the ones of the word: 0x00F1 gives 5.
        const uint16_t r = static_cast<uint16_t>(std::popcount(v));
        save_word(first + k_nWord, &r, 0, 1);
    }
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_DBITS(EXC_ENV* e)
{
    const uint8_t* first = e->ip + k_nFirst;
    // The source is a double word but the count goes into a word, so the step is one wide and one
    // word operand.
    e->ip += k_nFirst + k_nWide + k_nWord;
    uint32_t v;
    if (On(e) && get_dword(first, &v, 0, 1) == 0) {
        const uint16_t r = static_cast<uint16_t>(std::popcount(v));
        save_word(first + k_nWide, &r, 0, 1);
    }
    return STATUS_DONE;
}

// ZRST also resets the counters or timers of the numbers its bits name.
uint8_t CExecUCode::f_CI_ZRST(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* start = e->ip + k_nFirst;
    uint16_t count = 0;
    // The bits are cleared before the numbers are looked at, so an address error further down
    // leaves them cleared.
    if (uint8_t status = FillBits(*this, start, 0, count))
        return status;
    const unsigned kind = start[0];
    const bool counters = kind == K::C || kind == K::CZ;
    // Other operand kinds have nothing beyond their bits, and the work is done.
    if (!counters && kind != K::T && kind != K::TZ)
        return STATUS_OK;
    long number = g_fReadBE16(start + 2);
    if (kind == K::CZ || kind == K::TZ) {
        const uint16_t* z = elems.ZPtr(start[1]);
        if (!z)
            return RUNERR_ADDRESS;
        // The index register is signed: number 10 with -3 in it starts at 7.
        number += S16(*z);
    }
    const long area = static_cast<long>(counters ? elems.CArea().size() : elems.TArea().size());
    // The same upper bound applies to counters and timers, and never goes beyond the area that
    // exists.
    const long limit = std::min<long>(area, CPLCElems::k_nTimers);
    for (long n = number; n < number + count; ++n) {
        // Checked for each number in turn, so those before the first bad one have already been
        // reset. A negative index can bring n below 0.
        if (n < 0 || n >= limit)
            return RUNERR_ADDRESS;
        if (counters)
            rst_counter(static_cast<uint8_t>(n));
        else
            rst_timer(static_cast<uint8_t>(n));
    }
    return STATUS_OK;
}

uint8_t CExecUCode::f_CI_ZSET(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    uint16_t count = 0;
    // Writes ones and nothing else: unlike ZRST, it does not touch the counters or timers behind
    // the bits.
    return FillBits(*this, e->ip + k_nFirst, 1, count);
}

std::span<const CExecUCode::structBinding> CExecUCode::ShiftBindings()
{
    // BITS and DBITS are the two marked true because they move e->ip themselves; for the others
    // the dispatcher adds the length.
    static const structBinding k_bindings[] = {
        {O::ROR, &CExecUCode::f_CI_ROR, false},     {O::ROL, &CExecUCode::f_CI_ROL, false},
        {O::RCR, &CExecUCode::f_CI_RCR, false},     {O::RCL, &CExecUCode::f_CI_RCL, false},
        {O::SHR, &CExecUCode::f_CI_SHR, false},     {O::SHL, &CExecUCode::f_CI_SHL, false},
        {O::DROR, &CExecUCode::f_CI_DROR, false},   {O::DROL, &CExecUCode::f_CI_DROL, false},
        {O::DRCR, &CExecUCode::f_CI_DRCR, false},   {O::DRCL, &CExecUCode::f_CI_DRCL, false},
        {O::DSHR, &CExecUCode::f_CI_DSHR, false},   {O::DSHL, &CExecUCode::f_CI_DSHL, false},
        {O::SFTR, &CExecUCode::f_CI_SFTR, false},   {O::SFTL, &CExecUCode::f_CI_SFTL, false},
        {O::WSFR, &CExecUCode::f_CI_WSFR, false},   {O::WSFL, &CExecUCode::f_CI_WSFL, false},
        {O::DECO, &CExecUCode::f_CI_DECO, false},   {O::ENCO, &CExecUCode::f_CI_ENCO, false},
        {O::BITS, &CExecUCode::f_CI_BITS, true},    {O::DBITS, &CExecUCode::f_CI_DBITS, true},
        {O::ZRST, &CExecUCode::f_CI_ZRST, false},   {O::ZSET, &CExecUCode::f_CI_ZSET, false},
    };
    return k_bindings;
}

} // namespace sim
