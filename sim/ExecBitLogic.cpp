// Bit logic: basic instructions, local bits, edges, ALT.

#include "sim/ExecUCode.h"

#include "sim/BasicInstruction.h"
#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

namespace sim {

namespace {

// Setting or clearing the result changes bit 0 only: the pushed results
// above it survive a false contact, however deep the stack.
inline void Result(EXC_ENV* e, uint32_t v)
{
    e->logic = (e->logic & ~1u) | (v & 1);
}
inline void Push(EXC_ENV* e, uint32_t v)
{
    e->logic = (e->logic << 1) | (e->logic & 1);
    Result(e, v);
}

} // namespace

structBitAreas CExecUCode::BitAreas()
{
    structBitAreas areas;
    std::vector<uint8_t>* vectors[BASIC_AREAS] = {&elems.XArea(), &elems.YArea(), &elems.CArea(), &elems.TArea(),
                                                  &elems.SMArea(), &elems.MArea(), &elems.SArea()};
    for (unsigned i = 0; i < BASIC_AREAS; ++i) {
        areas.data[i] = vectors[i]->data();
        areas.size[i] = static_cast<uint32_t>(vectors[i]->size());
    }
    return areas;
}

uint8_t CExecUCode::f_CI_SIMPLE(EXC_ENV* e)
{
    bool errorRelays = false;
    const uint8_t status = g_fExecBasic(e->ip, e->logic, BitAreas(), errorRelays);
    // The error relays are the dispatcher's to clear after the instruction.
    if (errorRelays)
        env.Attend(ATTN_ERROR_FLAGS);
    return status;
}

uint8_t CExecUCode::f_CI_LM(EXC_ENV* e)
{
    const uint16_t code = g_fReadBE16(e->ip);
    const unsigned number = e->ip[5];
    const uint8_t level = env.intr_level;
    e->ip += 6;
    const bool inside = number < CPLCElems::k_nLocalPerLevel && level < CPLCElems::k_nLevels;
    const uint32_t v = inside ? elems.Get_LM(level, number) & 1 : 0;
    using namespace inst::Opcode;
    switch (code) {
    case LDLM: Push(e, v); break;
    case LDILM: Push(e, v ^ 1); break;
    case ANDLM: Result(e, e->logic & v); break;
    case ANILM: Result(e, e->logic & (v ^ 1)); break;
    case ORLM: e->logic |= v; break;
    case ORILM: e->logic |= v ^ 1; break;
    case OUTLM: if (inside) elems.Set_LM(level, number, e->logic & 1); break;
    case SETLM: if (inside && (e->logic & 1)) elems.Set_LM(level, number, 1); break;
    case RSTLM: if (inside && (e->logic & 1)) elems.Set_LM(level, number, 0); break;
    default: break;
    }
    return inside ? uint8_t{STATUS_DONE} : uint8_t{RUNERR_ADDRESS};
}

uint8_t CExecUCode::f_CI_EU(EXC_ENV* e)
{
    const unsigned number = g_fReadBE16(e->ip + 2);
    e->ip += 4;
    if (number >= edge_mem.size()) {
        e->logic &= ~1u;
        return RUNERR_ADDRESS;
    }
    uint8_t& m = edge_mem[number];
    const uint32_t x = e->logic & 1;
    if (m & 0x02) {
        m = static_cast<uint8_t>(x);
        e->logic &= ~1u;
        return STATUS_DONE;
    }
    const uint32_t pulse = (x == 1 && !(m & 1)) ? 1 : 0;
    e->logic = (e->logic & ~1u) | pulse;
    m = static_cast<uint8_t>((m & ~1u) | x);
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_ED(EXC_ENV* e)
{
    const unsigned number = g_fReadBE16(e->ip + 2);
    e->ip += 4;
    if (number >= edge_mem.size()) {
        e->logic &= ~1u;
        return RUNERR_ADDRESS;
    }
    uint8_t& m = edge_mem[number];
    const uint32_t x = e->logic & 1;
    if (m & 0x02) {
        m = static_cast<uint8_t>(x);
        e->logic &= ~1u;
        return STATUS_DONE;
    }
    const uint32_t pulse = (x == 0 && (m & 1)) ? 1 : 0;
    e->logic = (e->logic & ~1u) | pulse;
    m = static_cast<uint8_t>((m & ~1u) | x);
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_ALT(EXC_ENV* e)
{
    if (!(e->logic & 1))
        return STATUS_OK;
    uint8_t bit = 0;
    if (uint8_t status = get_char(e->ip + 2, &bit, 0, 1))
        return status;
    bit ^= 1;
    return save_char(e->ip + 2, &bit, 0, 1);
}

uint8_t CExecUCode::f_CI_NoEffect(EXC_ENV*) { return STATUS_OK; }

} // namespace sim
