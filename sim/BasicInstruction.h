#pragma once
// The basic instructions (first byte below 0xF0): contacts, coils and the
// logic-stack operations, in one inline step that the dispatcher runs in
// its own loop and f_CI_SIMPLE runs as a handler.
//
// First byte 0xA0..0xA6: INV, ANB, ORB, MPS, MRD, MPP, NOP (two bytes).
// Otherwise the high nibble is the operation (1 LD, 2 LDI, 3 AND, 4 ANI,
// 5 OR, 6 ORI, 7 OUT, 8 SET, 9 RST) and the low nibble the element class:
// 1 X, 2 Y, 3 C, 4 T, 5 SM0..255, 6 M and 7 S (a 16-bit number in bytes
// 2..3), 8..0xD M by pages of 256, 0xE SM256..511 (an 8-bit number in byte 1).

#include "sim/ExecContext.h"
#include "sim/SimTypes.h"

#include <array>
#include <cstdint>

namespace sim {

// The bit areas a basic instruction reaches, by area index.
enum : uint8_t { BASIC_X, BASIC_Y, BASIC_C, BASIC_T, BASIC_SM, BASIC_M, BASIC_S, BASIC_AREAS };

struct structBitAreas {
    uint8_t* data[BASIC_AREAS] = {};
    uint32_t size[BASIC_AREAS] = {};
};

// How a first byte below 0xA0 decodes; op 0 marks a code that is none.
struct structBasicForm {
    uint8_t op = 0;
    uint8_t area = 0;
    uint8_t wide = 0;    // the number is the 16-bit word at bytes 2..3 (a 4-byte instruction)
    uint16_t offset = 0; // added to the 8-bit number of a 2-byte instruction
};

constexpr std::array<structBasicForm, 0xA0> g_fBasicForms()
{
    std::array<structBasicForm, 0xA0> forms{};
    for (unsigned code = 0x10; code < 0xA0; ++code) {
        const unsigned op = code >> 4;
        const unsigned cls = code & 0x0F;
        if (cls == 0 || cls == 0xF)
            continue;
        // Coils write no inputs, counters, timers or step relays.
        if (op >= 7 && (cls == 0x1 || cls == 0x3 || cls == 0x4 || cls == 0x7))
            continue;
        structBasicForm f;
        f.op = static_cast<uint8_t>(op);
        switch (cls) {
        case 0x1: f.area = BASIC_X; break;
        case 0x2: f.area = BASIC_Y; break;
        case 0x3: f.area = BASIC_C; break;
        case 0x4: f.area = BASIC_T; break;
        case 0x5: f.area = BASIC_SM; break;
        case 0x6: f.area = BASIC_M; f.wide = 1; break;
        case 0x7: f.area = BASIC_S; f.wide = 1; break;
        case 0xE: f.area = BASIC_SM; f.offset = 256; break;
        default: f.area = BASIC_M; f.offset = static_cast<uint16_t>(256 * (cls - 8)); break; // 0x8..0xD
        }
        forms[code] = f;
    }
    return forms;
}

inline constexpr std::array<structBasicForm, 0xA0> k_basicForms = g_fBasicForms();

// Runs the basic instruction at `ip` on the logic stack `logic` (bit 0 the
// current result; setting or clearing the result changes bit 0 only) and
// moves `ip` past it. Answers STATUS_DONE, RUNERR_ADDRESS for an element
// outside its area (read as 0, never written; `ip` moves on) or
// RUNERR_NOT_EXECUTABLE for a code that is none (`ip` stays). `errorRelays`
// is set when a coil wrote SM20..SM22.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline uint8_t g_fExecBasic(const uint8_t*& ip, uint32_t& logic, const structBitAreas& areas, bool& errorRelays)
{
    const uint8_t code = ip[0];
    if (code >= 0xA0) {
        const uint32_t t = logic & 1;
        switch (code) {
        case 0xA0: logic ^= 1; break;                                  // INV
        case 0xA1: logic = (logic >> 1) & ~(t ^ 1); break;             // ANB
        case 0xA2: logic = (logic >> 1) | t; break;                    // ORB
        case 0xA3: logic = (logic << 1) | t; break;                    // MPS
        case 0xA4: logic = (logic & ~1u) | ((logic >> 1) & 1); break;  // MRD
        case 0xA5: logic >>= 1; break;                                 // MPP
        case 0xA6: break;                                              // NOP
        default: return RUNERR_NOT_EXECUTABLE;
        }
        ip += 2;
        return STATUS_DONE;
    }
    const structBasicForm f = k_basicForms[code];
    if (f.op == 0)
        return RUNERR_NOT_EXECUTABLE;
    uint32_t number;
    if (f.wide) {
        number = static_cast<uint32_t>((ip[2] << 8) | ip[3]);
        ip += 4;
    } else {
        number = ip[1] + uint32_t{f.offset};
        ip += 2;
    }
    if (number >= areas.size[f.area]) {
        // Outside its area an element reads as 0 and is never written.
        switch (f.op) {
        case 1: case 2: logic = (logic << 1) | (f.op == 2 ? 1u : 0u); break;
        case 3: logic &= ~1u; break;
        case 4: case 5: break;
        case 6: logic |= 1; break;
        default: break;
        }
        return RUNERR_ADDRESS;
    }
    uint8_t* element = areas.data[f.area] + number;
    const uint32_t v = *element & 1u;
    switch (f.op) {
    case 1: logic = (logic << 1) | v; break;                 // LD
    case 2: logic = (logic << 1) | (v ^ 1); break;           // LDI
    case 3: logic &= ~1u | v; break;                         // AND
    case 4: logic &= ~v; break;                              // ANI
    case 5: logic |= v; break;                               // OR
    case 6: logic |= v ^ 1; break;                           // ORI
    case 7: *element = static_cast<uint8_t>(logic & 1); break; // OUT
    case 8: if (logic & 1) *element = 1; break;              // SET
    case 9: if (logic & 1) *element = 0; break;              // RST
    default: break;
    }
    if (f.op >= 7 && f.area == BASIC_SM && number - 20u < 3u)
        errorRelays = true;
    return STATUS_DONE;
}

} // namespace sim
