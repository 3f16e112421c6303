#pragma once
// What the data-instruction handlers share: where operands lie inside an
// instruction, signed views of words, the arithmetic flags and the logic
// result.

#include "sim/ExecUCode.h"
#include "sim/OperandFastPath.h"

#include <cstdint>

namespace sim::data {

// Bytes of a word or bit operand, and of a 32-bit or floating-point one.
inline constexpr unsigned k_nWord = 4;
inline constexpr unsigned k_nWide = 6;
// The first operand follows the two code bytes.
inline constexpr unsigned k_nFirst = 2;

// System relays the families manage.
inline constexpr unsigned k_nSMZero = 180;   // the stored result is 0; table empty
inline constexpr unsigned k_nSMCarry = 181;  // positive overflow, rotation carry; table full
inline constexpr unsigned k_nSMBorrow = 182; // negative overflow; inexact
inline constexpr unsigned k_nSMCharMode = 186; // one character per word

inline int16_t S16(uint16_t v) { return static_cast<int16_t>(v); }
inline int32_t S32(uint32_t v) { return static_cast<int32_t>(v); }

inline bool On(const EXC_ENV* e) { return (e->logic & 1) != 0; }

// The logic result (bit 0) alone; the pushed results above it stay.
inline void SetResult(EXC_ENV* e, bool v) { e->logic = (e->logic & ~1u) | (v ? 1u : 0u); }
// Pushes the current result and starts a new one.
inline void PushResult(EXC_ENV* e, bool v) { e->logic = (e->logic << 1) | (v ? 1u : 0u); }

inline void Flag(CPLCElems& elems, unsigned relay, bool v) { elems.Set_SM(relay, v ? 1 : 0); }
inline bool FlagOf(CPLCElems& elems, unsigned relay) { return elems.Get_SM(relay) != 0; }
inline void Flags(CPLCElems& elems, bool zero, bool carry, bool borrow)
{
    std::vector<uint8_t>& sm = elems.SMArea();
    if (sm.size() <= k_nSMBorrow)
        return;
    sm[k_nSMZero] = zero ? 1 : 0;
    sm[k_nSMCarry] = carry ? 1 : 0;
    sm[k_nSMBorrow] = borrow ? 1 : 0;
}

// Operand access by value type: a word, a 32-bit value or a real, with the
// bytes its operand takes in an instruction.
template <class T> struct Access;
template <> struct Access<uint16_t> {
    static constexpr unsigned k_nBytes = k_nWord;
    static uint8_t Get(CExecUCode& x, const uint8_t* op, uint16_t& v, uint16_t index = 0)
    {
        if (const uint16_t* slot = g_fPlainDWord(x.Elems(), op, index)) {
            v = *slot;
            return 0;
        }
        if (index == 0 && g_fWordConstant(op, v))
            return 0;
        return x.get_word(op, &v, index, 1);
    }
    static uint8_t Save(CExecUCode& x, const uint8_t* op, uint16_t v, uint16_t index = 0)
    {
        if (uint16_t* slot = g_fPlainDWord(x.Elems(), op, index)) {
            *slot = v;
            return 0;
        }
        return x.save_word(op, &v, index, 1);
    }
};
template <> struct Access<uint32_t> {
    static constexpr unsigned k_nBytes = k_nWide;
    static uint8_t Get(CExecUCode& x, const uint8_t* op, uint32_t& v, uint16_t index = 0)
    {
        return x.get_dword(op, &v, index, 1);
    }
    static uint8_t Save(CExecUCode& x, const uint8_t* op, uint32_t v, uint16_t index = 0)
    {
        return x.save_dword(op, &v, index, 1);
    }
};
template <> struct Access<float> {
    static constexpr unsigned k_nBytes = k_nWide;
    static uint8_t Get(CExecUCode& x, const uint8_t* op, float& v, uint16_t index = 0)
    {
        return x.get_float(op, &v, index, 1);
    }
    static uint8_t Save(CExecUCode& x, const uint8_t* op, float v, uint16_t index = 0)
    {
        return x.save_float(op, &v, index, 1);
    }
};

// The two operands at `first` and after it, each of type T.
template <class T> uint8_t GetPair(CExecUCode& x, const uint8_t* first, T& a, T& b)
{
    if (uint8_t status = Access<T>::Get(x, first, a))
        return status;
    return Access<T>::Get(x, first + Access<T>::k_nBytes, b);
}

} // namespace sim::data
