#pragma once
// The common operand cases resolved without the general operand access: a
// word of D without an index register, and a 16-bit constant. Both the
// operand-access functions and the data handlers start here; anything
// else (and any D number outside the area) takes the general path, which
// gives the status.

#include "sim/FlashBlock.h"
#include "sim/PLCElems.h"

#include "defs/InstructionTable.h"

#include <cstdint>

namespace sim {

// The word of a plain D operand (plus `index`), or null.
inline uint16_t* g_fPlainDWord(CPLCElems& elems, const uint8_t* op, long index)
{
    return op[0] == inst::CastCode::D ? elems.DPtr(static_cast<long>(g_fReadBE16(op + 2)) + index) : nullptr;
}

// True with the value when the operand is a 16-bit constant.
inline bool g_fWordConstant(const uint8_t* op, uint16_t& value)
{
    if (op[0] != inst::CastCode::K || op[1] > 1)
        return false;
    value = g_fReadBE16(op + 2);
    return true;
}

} // namespace sim
