#include "sim/SysBlockParser.h"

#include "sim/ExecUCode.h"
#include "sim/FlashBlock.h"

namespace sim {

void CSysBlockParser::Attach(CExecUCode* engine)
{
    m_pEngine = engine;
    for (structCommEntry& entry : comm_table)
        entry = structCommEntry{};
    comm_loaded = false;
    for (structIntrEntry& entry : engine->env.intr_entry)
        entry.prio = 0;
}

bool CSysBlockParser::Parse()
{
    if (!m_pEngine || !m_pEngine->flash || !m_pEngine->flash->block2)
        return false;
    CExecUCode& engine = *m_pEngine;
    const uint8_t* block = engine.flash->block2;
    const size_t capacity = engine.flash->capacity[1];
    // Only a block that fits its buffer is walked.
    if (!g_fBlockIntact(block, capacity))
        return false;
    const size_t length = g_fBlockLength(block, capacity);
    switch (engine.elems.LayoutCode()) {
    case 10:
    case 110:
        if (engine.env.diag_flags[0] & 0x40) {
            engine.env.sys_opt = 0;
            return false;
        }
        return Walk(block, length, 'A');
    case 20:
        return Walk(block, length, 'B');
    case 201:
        return Walk(block, length, 'C');
    default:
        return false;
    }
}

bool CSysBlockParser::Walk(const uint8_t* block, size_t length, char layout)
{
    CExecUCode& engine = *m_pEngine;
    CPLCElems& elems = engine.elems;
    CExecEnv& env = engine.env;
    if (length == 28 || length == 29)
        return true;
    const size_t end = length - 4;
    size_t pos = k_nBlockHeadSize;
    auto word = [&](size_t at) { return g_fReadBE16(block + at); };
    while (pos < end) {
        if (pos + 2 > end)
            return false;
        const uint16_t type = word(pos);
        size_t words = 0;
        // The size of a record in words, type word included; 0 = unknown type.
        auto known = [&](uint16_t t) {
            switch (layout) {
            case 'A': return t >= 1 && t <= 14;
            case 'B': return (t >= 1 && t <= 10) || t == 0xFFFF;
            default: return (t >= 1 && t <= 15) || t == 0xFFFF;
            }
        };
        if (!known(type))
            return false;
        if (layout == 'C' && type == 11)
            return true;
        auto fits = [&](size_t w) { return pos + w * 2 <= end; };
        switch (type) {
        case 1: words = 21; break;
        case 2: words = 10; break;
        case 3: case 4: case 5: case 7: case 8: words = 2; break;
        case 6: words = 3; break;
        case 9: case 10: words = 9; break;
        case 0xFFFF: words = 1; break;
        case 11:
        case 12:
        case 13:
        case 15: {
            if (!fits(2))
                return false;
            const uint16_t n = word(pos + 2);
            if (type == 11 && n > 8)
                return false;
            words = type == 11 || type == 15 ? 2u + n : 2u + (n + 1u) / 2u;
            break;
        }
        case 14: {
            if (!fits(2))
                return false;
            const uint16_t count = word(pos + 2);
            size_t at = pos + 4;
            for (unsigned i = 0; i < count; ++i) {
                if (at + 6 > end)
                    return false;
                const uint16_t n = word(at + 4);
                if (at + 6 + n * 2u > end)
                    return false;
                if (!comm_loaded && i < comm_table.size()) {
                    comm_table[i].kind = static_cast<uint16_t>(((word(at + 2) & 0x0F) + 16) * 512 + (word(at) & 0x0F));
                    comm_table[i].offset = static_cast<uint32_t>(at + 6);
                    comm_table[i].length = n;
                }
                at += 6 + n * 2u;
            }
            comm_loaded = true;
            words = (at - pos) / 2;
            break;
        }
        default:
            return false;
        }
        if (!fits(words))
            return false;
        const uint16_t value = words >= 2 ? word(pos + 2) : 0;
        switch (type) {
        case 2:
            output_mode = static_cast<uint8_t>(value & 0xFF);
            for (unsigned i = 0; i < 16; ++i)
                stop_pattern[i] = block[pos + 4 + i];
            if (env.run_state == 1)
                engine.stop_output();
            break;
        case 3:
            elems.Set_SD(34, value);
            break;
        case 4:
            elems.Set_SD(33, value);
            if (value != 0)
                elems.Set_SM(8, 1);
            break;
        case 5:
            elems.Set_SD(5, layout == 'A' ? 10 : static_cast<uint16_t>(value < 10 ? 10 : (value > 100 ? 100 : value)));
            break;
        case 6:
            elems.Set_SD(35, static_cast<uint16_t>(value >> 8));
            break;
        case 7:
            if (layout == 'A') {
                env.sys_opt = static_cast<uint8_t>(value);
            } else {
                uint8_t opt = 0;
                if (value & 0x01) opt |= OPT_BIT_20;
                if (value & 0x04) opt |= OPT_KEEP_ELEMENTS;
                if (value & 0x08) opt |= OPT_LOAD_DATA;
                if (layout == 'C' && (value & 0x10)) opt |= OPT_LOCK_FORMAT;
                env.sys_opt = opt;
                if (opt & OPT_BIT_20)
                    elems.Set_SM(7, 1);
            }
            break;
        case 8:
            if (value == 0) {
                elems.Set_SM(9, 0);
                elems.Set_SD(9, 0);
            } else {
                unsigned highest = 15;
                while (!(value & (1u << highest)))
                    --highest;
                elems.Set_SM(9, 1);
                elems.Set_SD(9, static_cast<uint16_t>(highest));
            }
            break;
        case 11:
            record11.assign(value, 0);
            for (unsigned i = 0; i < value; ++i)
                record11[i] = word(pos + 4 + i * 2);
            break;
        case 12:
            record12.assign(block + pos + 4, block + pos + 4 + value);
            break;
        case 13:
            for (unsigned i = 0; i < value && i < CExecEnv::k_nIntrSources; ++i)
                env.intr_entry[i].prio = block[pos + 4 + i];
            break;
        default:
            break;
        }
        pos += words * 2;
    }
    return true;
}

} // namespace sim
