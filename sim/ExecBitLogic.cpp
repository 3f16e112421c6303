// Bit logic: basic instructions, local bits, edges, ALT.

#include "sim/ExecUCode.h"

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
inline void Pop(EXC_ENV* e) { e->logic >>= 1; }

} // namespace

uint8_t CExecUCode::f_CI_SIMPLE(EXC_ENV* e)
{
    const uint8_t code = e->ip[0];
    if (code >= 0xA0) {
        const uint32_t t = e->logic & 1;
        switch (code) {
        case 0xA0: Result(e, t ^ 1); break;                     // INV
        case 0xA1: Pop(e); Result(e, t & e->logic); break;      // ANB
        case 0xA2: Pop(e); Result(e, t | e->logic); break;      // ORB
        case 0xA3: Push(e, t); break;                           // MPS
        case 0xA4: Result(e, e->logic >> 1); break;             // MRD
        case 0xA5: Pop(e); break;                                          // MPP
        case 0xA6: break;                                                  // NOP
        default: return RUNERR_NOT_EXECUTABLE;
        }
        e->ip += 2;
        return STATUS_DONE;
    }
    const unsigned op = code >> 4;
    const unsigned cls = code & 0x0F;
    if (op < 1 || op > 9 || cls == 0 || cls == 0xF)
        return RUNERR_NOT_EXECUTABLE;
    const bool writes = op >= 7;
    if (writes && (cls == 0x1 || cls == 0x3 || cls == 0x4 || cls == 0x7))
        return RUNERR_NOT_EXECUTABLE;

    std::vector<uint8_t>* area = nullptr;
    unsigned number = e->ip[1];
    unsigned size = 2;
    switch (cls) {
    case 0x1: area = &elems.XArea(); break;
    case 0x2: area = &elems.YArea(); break;
    case 0x3: area = &elems.CArea(); break;
    case 0x4: area = &elems.TArea(); break;
    case 0x5: area = &elems.SMArea(); break;
    case 0x6: area = &elems.MArea(); number = g_fReadBE16(e->ip + 2); size = 4; break;
    case 0x7: area = &elems.SArea(); number = g_fReadBE16(e->ip + 2); size = 4; break;
    case 0xE: area = &elems.SMArea(); number += 256; break;
    default: area = &elems.MArea(); number += 256 * (cls - 8); break; // 0x8..0xD
    }
    e->ip += size;
    const bool inside = number < area->size();
    uint8_t* element = inside ? area->data() + number : nullptr;
    const uint32_t v = inside ? (*element & 1) : 0;
    switch (op) {
    case 1: Push(e, v); break;
    case 2: Push(e, v ^ 1); break;
    case 3: Result(e, e->logic & v); break;
    case 4: Result(e, e->logic & (v ^ 1)); break;
    case 5: e->logic |= v; break;
    case 6: e->logic |= v ^ 1; break;
    case 7: if (element) *element = e->logic & 1; break;
    case 8: if (element && (e->logic & 1)) *element = 1; break;
    case 9: if (element && (e->logic & 1)) *element = 0; break;
    default: break;
    }
    // An element outside its area reads as 0 and is never written.
    return inside ? uint8_t{STATUS_DONE} : uint8_t{RUNERR_ADDRESS};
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
