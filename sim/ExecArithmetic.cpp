// Integer arithmetic on words and double words, and bitwise word logic.
//
// ADD, SUB and their 32-bit forms store the result wrapped to the operand
// size and report the true result's overflow: SM181 when it lies above the
// largest value, SM182 when it lies below the smallest, SM180 when the
// stored value is 0.

#include "sim/ExecData.h"

#include "defs/InstructionTable.h"

#include <cmath>
#include <limits>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

namespace {

// S reads a register's bits as signed; W is twice as wide, so the exact sum or difference of two S
// values fits in it. 32767 + 1 is 32768 in W, where S could not hold it.
template <class T> struct Int;
template <> struct Int<uint16_t> {
    using S = int16_t;
    using W = int32_t;
};
template <> struct Int<uint32_t> {
    using S = int32_t;
    using W = int64_t;
};

// Reads two operands, computes with `f` (status, signed a, signed b, result)
// and writes the result to the third operand of type R.
template <class T, class R = T, class F> uint8_t Binary(CExecUCode& x, EXC_ENV* e, F f)
{
    // With the instruction switched off, nothing is read, stored or flagged, and that counts as
    // success.
    if (!On(e))
        return STATUS_OK;
    constexpr unsigned w = Access<T>::k_nBytes;
    const uint8_t* first = e->ip + k_nFirst;
    T a;
    T b;
    if (uint8_t status = GetPair(x, first, a, b))
        return status;
    R r{};
    // `f` answers 0 to go on; any other status leaves before the store, and the target keeps its
    // old value.
    if (uint8_t status = f(a, b, r))
        return status;
    // The target follows two operands of T's size, even when R is wider, as in MUL.
    return Access<R>::Save(x, first + 2 * w, r);
}

// One source operand, one target operand.
template <class T, class F> uint8_t Unary(CExecUCode& x, EXC_ENV* e, F f)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* first = e->ip + k_nFirst;
    T a;
    if (uint8_t status = Access<T>::Get(x, first, a))
        return status;
    T r{};
    if (uint8_t status = f(a, r))
        return status;
    // The target operand directly follows the single source operand.
    return Access<T>::Save(x, first + Access<T>::k_nBytes, r);
}

// One operand changed in place.
template <class T, class F> uint8_t InPlace(CExecUCode& x, EXC_ENV* e, F f)
{
    if (!On(e))
        return STATUS_OK;
    T v;
    if (uint8_t status = Access<T>::Get(x, e->ip + k_nFirst, v))
        return status;
    // Source and target are the same operand, so the new value replaces the one just read.
    return Access<T>::Save(x, e->ip + k_nFirst, f(v));
}

template <class T> uint8_t AddSub(CExecUCode& x, EXC_ENV* e, bool subtract)
{
    using S = typename Int<T>::S;
    using W = typename Int<T>::W;
    CPLCElems& elems = x.Elems();
    // The 32-bit addition clears the flags before it reads its operands.
    if (sizeof(T) == 4 && !subtract && On(e))
        Flags(elems, false, false, false);
    return Binary<T>(x, e, [&](T a, T b, T& r) -> uint8_t {
        // The cast to S comes first so that the sign is carried into W: the word 0xFFFF becomes
        // -1, not 65535.
        const W sa = static_cast<S>(a);
        const W sb = static_cast<S>(b);
        const W exact = subtract ? sa - sb : sa + sb;
        r = static_cast<T>(exact);
        // The range is checked on the exact result and zero on the stored one, so two flags can be
        // set together: -32768 + -32768 is -65536, which is stored as 0 and lies below the
        // smallest value. The flags are set before the result is saved, so they stay set even if
        // that save fails.
        Flags(elems, r == 0, exact > std::numeric_limits<S>::max(), exact < std::numeric_limits<S>::min());
        return 0;
    });
}

// Does not go through Binary because it stores two results, quotient and remainder, in the same
// target operand.
template <class T> uint8_t Divide(CExecUCode& x, EXC_ENV* e)
{
    using S = typename Int<T>::S;
    using W = typename Int<T>::W;
    if (!On(e))
        return STATUS_OK;
    constexpr unsigned w = Access<T>::k_nBytes;
    const uint8_t* first = e->ip + k_nFirst;
    T a;
    T b;
    if (uint8_t status = GetPair(x, first, a, b))
        return status;
    // Checked before the first save, so neither result changes on a division by zero.
    if (b == 0)
        return RUNERR_DIVISION;
    // In the wider type: the smallest value divided by -1 wraps to itself.
    const W sa = static_cast<S>(a);
    const W sb = static_cast<S>(b);
    // C++ division truncates toward zero and the remainder takes the dividend's sign: -7 / 2 gives
    // -3 and -1. The last argument is 0 for the quotient and 1 for the remainder; if the second
    // save fails, the quotient is already stored.
    if (uint8_t status = Access<T>::Save(x, first + 2 * w, static_cast<T>(sa / sb), 0))
        return status;
    return Access<T>::Save(x, first + 2 * w, static_cast<T>(sa % sb), 1);
}

template <class T> uint8_t SquareRoot(CExecUCode& x, EXC_ENV* e)
{
    using S = typename Int<T>::S;
    using W = typename Int<T>::W;
    CPLCElems& elems = x.Elems();
    return Unary<T>(x, e, [&](T a, T& r) -> uint8_t {
        const W v = static_cast<S>(a);
        // The operand is signed, so 0xFFFF counts as -1 and is refused.
        if (v < 0)
            return RUNERR_OPERAND_VALUE;
        // The floating-point root is only a first estimate; the two loops move it until root *
        // root <= v < (root + 1) * (root + 1). W is needed for the upper test: for the largest
        // 32-bit value the root is 46340, and 46341 squared no longer fits in 32 bits.
        W root = static_cast<W>(std::sqrt(static_cast<double>(v)));
        while (root * root > v)
            --root;
        while ((root + 1) * (root + 1) <= v)
            ++root;
        // Zero reports a root of 0, borrow a root that was rounded down: 10 gives 3 with borrow
        // set, 9 gives 3 with it clear. The overflow flag is not touched.
        Flag(elems, k_nSMZero, root == 0);
        Flag(elems, k_nSMBorrow, root * root != v);
        r = static_cast<T>(root);
        return 0;
    });
}

// VABS and NEG: the smallest value has no positive counterpart.
template <class T> uint8_t Negate(CExecUCode& x, EXC_ENV* e, bool absolute)
{
    using S = typename Int<T>::S;
    return Unary<T>(x, e, [&](T a, T& r) -> uint8_t {
        const S v = static_cast<S>(a);
        // Must come before the negation, which would overflow in the 32-bit case.
        if (v == std::numeric_limits<S>::min())
            return RUNERR_OPERAND_VALUE;
        // VABS passes 5 through and turns -5 into 5; NEG changes the sign either way, so 5 is
        // stored as 0xFFFB in a word.
        r = static_cast<T>(absolute && v >= 0 ? v : -v);
        return 0;
    });
}

template <class T> uint8_t Logic(CExecUCode& x, EXC_ENV* e, char op)
{
    return Binary<T>(x, e, [op](T a, T b, T& r) -> uint8_t {
        // Any `op` other than '&' and '|' means exclusive or. 0x0F0F with 0x00FF gives 0x000F,
        // 0x0FFF and 0x0FF0 for and, or and exclusive or.
        r = static_cast<T>(op == '&' ? (a & b) : op == '|' ? (a | b) : (a ^ b));
        return 0;
    });
}

template <class T> uint8_t Invert(CExecUCode& x, EXC_ENV* e)
{
    return Unary<T>(x, e, [](T a, T& r) -> uint8_t {
        // For a word, ~ works on a promoted int, and the cast cuts the result back to 16 bits:
        // 0x00FF gives 0xFF00.
        r = static_cast<T>(~a);
        return 0;
    });
}

} // namespace

uint8_t CExecUCode::f_CI_ADD(EXC_ENV* e) { return AddSub<uint16_t>(*this, e, false); }
uint8_t CExecUCode::f_CI_SUB(EXC_ENV* e) { return AddSub<uint16_t>(*this, e, true); }
uint8_t CExecUCode::f_CI_DADD(EXC_ENV* e) { return AddSub<uint32_t>(*this, e, false); }
uint8_t CExecUCode::f_CI_DSUB(EXC_ENV* e) { return AddSub<uint32_t>(*this, e, true); }

uint8_t CExecUCode::f_CI_MUL(EXC_ENV* e)
{
    return Binary<uint16_t, uint32_t>(*this, e, [](uint16_t a, uint16_t b, uint32_t& r) -> uint8_t {
        // The product of two words always fits in the double-word target; the largest, -32768
        // times -32768, is 1073741824. No flag is needed or set.
        r = static_cast<uint32_t>(int32_t{S16(a)} * int32_t{S16(b)});
        return 0;
    });
}

uint8_t CExecUCode::f_CI_DMUL(EXC_ENV* e)
{
    return Binary<uint32_t>(*this, e, [](uint32_t a, uint32_t b, uint32_t& r) -> uint8_t {
        // Only the low 32 bits are kept, without a flag: 65536 * 65536 is stored as 0. Multiplying
        // in 64 bits avoids signed overflow.
        r = static_cast<uint32_t>(int64_t{S32(a)} * int64_t{S32(b)});
        return 0;
    });
}

uint8_t CExecUCode::f_CI_DIV(EXC_ENV* e) { return Divide<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DDIV(EXC_ENV* e) { return Divide<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_SQT(EXC_ENV* e) { return SquareRoot<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DSQT(EXC_ENV* e) { return SquareRoot<uint32_t>(*this, e); }

uint8_t CExecUCode::f_CI_INC(EXC_ENV* e)
{
    // Wraps without touching the flags, unlike ADD with 1: 0x7FFF becomes 0x8000 and 0xFFFF
    // becomes 0.
    return InPlace<uint16_t>(*this, e, [](uint16_t v) { return static_cast<uint16_t>(v + 1); });
}
uint8_t CExecUCode::f_CI_DEC(EXC_ENV* e)
{
    // 0 becomes 0xFFFF, again without a flag.
    return InPlace<uint16_t>(*this, e, [](uint16_t v) { return static_cast<uint16_t>(v - 1); });
}
uint8_t CExecUCode::f_CI_DINC(EXC_ENV* e)
{
    // Unsigned arithmetic makes the wrap from 0xFFFFFFFF to 0 well defined.
    return InPlace<uint32_t>(*this, e, [](uint32_t v) { return v + 1; });
}
uint8_t CExecUCode::f_CI_DDEC(EXC_ENV* e)
{
    return InPlace<uint32_t>(*this, e, [](uint32_t v) { return v - 1; });
}

uint8_t CExecUCode::f_CI_VABS(EXC_ENV* e) { return Negate<uint16_t>(*this, e, true); }
uint8_t CExecUCode::f_CI_NEG(EXC_ENV* e) { return Negate<uint16_t>(*this, e, false); }
uint8_t CExecUCode::f_CI_DVABS(EXC_ENV* e) { return Negate<uint32_t>(*this, e, true); }
uint8_t CExecUCode::f_CI_DNEG(EXC_ENV* e) { return Negate<uint32_t>(*this, e, false); }

uint8_t CExecUCode::f_CI_WAND(EXC_ENV* e) { return Logic<uint16_t>(*this, e, '&'); }
uint8_t CExecUCode::f_CI_WOR(EXC_ENV* e) { return Logic<uint16_t>(*this, e, '|'); }
uint8_t CExecUCode::f_CI_WXOR(EXC_ENV* e) { return Logic<uint16_t>(*this, e, '^'); }
uint8_t CExecUCode::f_CI_WINV(EXC_ENV* e) { return Invert<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DWAND(EXC_ENV* e) { return Logic<uint32_t>(*this, e, '&'); }
uint8_t CExecUCode::f_CI_DWOR(EXC_ENV* e) { return Logic<uint32_t>(*this, e, '|'); }
uint8_t CExecUCode::f_CI_DWXOR(EXC_ENV* e) { return Logic<uint32_t>(*this, e, '^'); }
uint8_t CExecUCode::f_CI_DWINV(EXC_ENV* e) { return Invert<uint32_t>(*this, e); }

std::span<const CExecUCode::structBinding> CExecUCode::ArithmeticBindings()
{
    // Static, because the returned span only points at the array and would dangle if the table
    // were a local.
    static const structBinding k_bindings[] = {
        {O::ADD, &CExecUCode::f_CI_ADD, false},     {O::SUB, &CExecUCode::f_CI_SUB, false},
        {O::MUL, &CExecUCode::f_CI_MUL, false},     {O::DIV, &CExecUCode::f_CI_DIV, false},
        {O::SQT, &CExecUCode::f_CI_SQT, false},     {O::INC, &CExecUCode::f_CI_INC, false},
        {O::DEC, &CExecUCode::f_CI_DEC, false},     {O::VABS, &CExecUCode::f_CI_VABS, false},
        {O::NEG, &CExecUCode::f_CI_NEG, false},     {O::DADD, &CExecUCode::f_CI_DADD, false},
        {O::DSUB, &CExecUCode::f_CI_DSUB, false},   {O::DMUL, &CExecUCode::f_CI_DMUL, false},
        {O::DDIV, &CExecUCode::f_CI_DDIV, false},   {O::DSQT, &CExecUCode::f_CI_DSQT, false},
        {O::DINC, &CExecUCode::f_CI_DINC, false},   {O::DDEC, &CExecUCode::f_CI_DDEC, false},
        {O::DVABS, &CExecUCode::f_CI_DVABS, false}, {O::DNEG, &CExecUCode::f_CI_DNEG, false},
        {O::WAND, &CExecUCode::f_CI_WAND, false},   {O::WOR, &CExecUCode::f_CI_WOR, false},
        {O::WXOR, &CExecUCode::f_CI_WXOR, false},   {O::WINV, &CExecUCode::f_CI_WINV, false},
        {O::DWAND, &CExecUCode::f_CI_DWAND, false}, {O::DWOR, &CExecUCode::f_CI_DWOR, false},
        {O::DWXOR, &CExecUCode::f_CI_DWXOR, false}, {O::DWINV, &CExecUCode::f_CI_DWINV, false},
        {O::RADD, &CExecUCode::f_CI_RADD, false},   {O::RSUB, &CExecUCode::f_CI_RSUB, false},
        {O::RMUL, &CExecUCode::f_CI_RMUL, false},   {O::RDIV, &CExecUCode::f_CI_RDIV, false},
        {O::POWER, &CExecUCode::f_CI_POWER, false}, {O::RSQT, &CExecUCode::f_CI_RSQT, false},
        {O::SIN, &CExecUCode::f_CI_SIN, false},     {O::COS, &CExecUCode::f_CI_COS, false},
        {O::TAN, &CExecUCode::f_CI_TAN, false},     {O::LN, &CExecUCode::f_CI_LN, false},
        {O::EXP, &CExecUCode::f_CI_EXP, false},     {O::RNEG, &CExecUCode::f_CI_RNEG, false},
        {O::RVABS, &CExecUCode::f_CI_RVABS, false},
    };
    return k_bindings;
}

} // namespace sim
