// Data moves: single values, blocks, fills, exchanges and byte swaps.
//
// Block writes behave one way whatever the direction of the copy: the
// elements that lie inside their area are moved, and an element outside
// ends the move with its status (65). A block move reads the whole source
// before it writes, so a move onto an overlapping target receives the old
// values in either direction.

#include "sim/ExecData.h"

#include "defs/InstructionTable.h"

#include <vector>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

uint8_t CExecUCode::f_CI_BMOV(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* source = e->ip + k_nFirst;
    const uint8_t* target = source + k_nWord;
    uint16_t count = 0;
    if (uint8_t status = get_word(target + k_nWord, &count, 0, 1))
        return status;
    if (S16(count) < 0)
        return RUNERR_OPERAND_VALUE;
    // The source up to its first element outside, then the target.
    std::vector<uint16_t> block(count);
    uint8_t readStatus = 0;
    uint16_t read = 0;
    for (; read < count; ++read)
        if ((readStatus = get_word(source, &block[read], read, 1)) != 0)
            break;
    for (uint16_t i = 0; i < read; ++i)
        if (uint8_t status = save_word(target, &block[i], i, 1))
            return status;
    return readStatus;
}

namespace {

template <class T> uint8_t Fill(CExecUCode& x, EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* source = e->ip + k_nFirst;
    const uint8_t* target = source + Access<T>::k_nBytes;
    uint16_t count = 0;
    if (uint8_t status = x.get_word(target + Access<T>::k_nBytes, &count, 0, 1))
        return status;
    if (S16(count) < 0)
        return RUNERR_OPERAND_VALUE;
    T v;
    if (uint8_t status = Access<T>::Get(x, source, v))
        return status;
    for (uint16_t i = 0; i < count; ++i)
        if (uint8_t status = Access<T>::Save(x, target, v, i))
            return status;
    return STATUS_OK;
}

template <class T> uint8_t Exchange(CExecUCode& x, EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* first = e->ip + k_nFirst;
    const uint8_t* second = first + Access<T>::k_nBytes;
    T a;
    T b;
    if (uint8_t status = Access<T>::Get(x, first, a))
        return status;
    if (uint8_t status = Access<T>::Get(x, second, b))
        return status;
    if (uint8_t status = Access<T>::Save(x, first, b))
        return status;
    return Access<T>::Save(x, second, a);
}

// MOV, DMOV, RMOV: the value of the first operand into the second.
template <class T> uint8_t Move(CExecUCode& x, EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    T v;
    if (uint8_t status = Access<T>::Get(x, e->ip + k_nFirst, v))
        return status;
    return Access<T>::Save(x, e->ip + k_nFirst + Access<T>::k_nBytes, v);
}

} // namespace

uint8_t CExecUCode::f_CI_MOV(EXC_ENV* e) { return Move<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DMOV(EXC_ENV* e) { return Move<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_RMOV(EXC_ENV* e) { return Move<float>(*this, e); }
uint8_t CExecUCode::f_CI_FMOV(EXC_ENV* e) { return Fill<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DFMOV(EXC_ENV* e) { return Fill<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_XCH(EXC_ENV* e) { return Exchange<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DXCH(EXC_ENV* e) { return Exchange<uint32_t>(*this, e); }

uint8_t CExecUCode::f_CI_SWAP(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    uint16_t v;
    if (uint8_t status = get_word(e->ip + k_nFirst, &v, 0, 1))
        return status;
    v = static_cast<uint16_t>((v << 8) | (v >> 8));
    return save_word(e->ip + k_nFirst, &v, 0, 1);
}

std::span<const CExecUCode::structBinding> CExecUCode::MoveBindings()
{
    static const structBinding k_bindings[] = {
        {O::MOV, &CExecUCode::f_CI_MOV, false},     {O::DMOV, &CExecUCode::f_CI_DMOV, false},
        {O::RMOV, &CExecUCode::f_CI_RMOV, false},   {O::BMOV, &CExecUCode::f_CI_BMOV, false},
        {O::FMOV, &CExecUCode::f_CI_FMOV, false},   {O::DFMOV, &CExecUCode::f_CI_DFMOV, false},
        {O::SWAP, &CExecUCode::f_CI_SWAP, false},   {O::XCH, &CExecUCode::f_CI_XCH, false},
        {O::DXCH, &CExecUCode::f_CI_DXCH, false},
    };
    return k_bindings;
}

} // namespace sim
