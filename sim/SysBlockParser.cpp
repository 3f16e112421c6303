/*
 * Turns the records of the system block into special registers, engine options and the parser's
 * own fields. Parse checks the block and picks a layout from the model's layout code, Walk steps
 * from record to record by size, and Apply carries out a single record. Walk notes in m_report
 * what was applied, skipped or left unread, and Parse passes that to the host. Attach has to come
 * first, because Parse returns false without an engine.
 */
#include "sim/SysBlockParser.h"

#include "model/SysBlockLayout.h"
#include "sim/ExecUCode.h"
#include "sim/FlashBlock.h"

#include <string_view>

namespace sim {

namespace {

// The records a layout applies; others are stepped over by their size.
bool LayoutUses(char layout, uint16_t type)
{
    // The ranges rely on the numeric order of the SBREC_ constants. Apply has no case for
    // SBREC_FILLER, so in layouts B and C it is reported as applied but changes nothing.
    switch (layout) {
    case 'A': return type >= SBREC_SAVEAREA && type <= SBREC_COMMTABLE;
    case 'B': return (type >= SBREC_SAVEAREA && type <= SBREC_PORT1) || type == SBREC_FILLER;
    default: return (type >= SBREC_SAVEAREA && type <= SBREC_EXTRAWORDS) || type == SBREC_FILLER;
    }
}

// The most words of record 11 the engine keeps.
constexpr uint16_t k_nWordListMax = 8;

} // namespace

std::string structSysBlockReport::Text() const
{
    if (Complete())
        return std::string();
    std::string text = "system block (layout " + std::string(1, cLayout) + "): ";
    if (applied.empty()) {
        text += "no record applied";
    } else {
        text += "applied record";
        text += applied.size() > 1 ? "s " : " ";
        for (size_t i = 0; i < applied.size(); ++i)
            text += (i ? ", " : "") + std::to_string(applied[i].wType);
    }
    for (const structSkipped& record : skipped) {
        text += "; record " + std::to_string(record.wType) + " at byte " + std::to_string(record.nOffset) +
                " not applied (";
        text += record.eWhy == SKIP_TOO_LONG ? "it holds more than " + std::to_string(k_nWordListMax) + " words"
                                             : std::string("the simulated model does not use it");
        text += ")";
    }
    if (eStop != STOP_NONE) {
        text += "; the " + std::to_string(nUnread) + " bytes from byte " + std::to_string(nStopOffset) +
                " on not read (";
        // This test comes first because Walk also reports STOP_UNKNOWN_SIZE when a single byte is
        // left, and wStopType is then 0 and names no real type.
        if (nUnread < 2)
            text += "no whole record type there";
        else if (eStop == STOP_UNKNOWN_SIZE)
            text += "record type " + std::to_string(wStopType) + " has no known size";
        else
            text += "record " + std::to_string(wStopType) + " runs past the end of the block";
        text += ")";
    }
    return text;
}

void CSysBlockParser::Attach(CExecUCode* engine)
{
    m_pEngine = engine;
    for (structCommEntry& entry : comm_table)
        entry = structCommEntry{};
    // Clearing the flag lets the next walk fill comm_table again; nothing else here resets it.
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
    char layout = 0;
    switch (engine.elems.LayoutCode()) {
    case 10:
    case 110:
        // With this bit set the block is ignored: the options are cleared and the host gets no
        // report.
        if (engine.env.diag_flags[0] & 0x40) {
            engine.env.sys_opt = 0;
            return false;
        }
        layout = 'A';
        break;
    case 20: layout = 'B'; break;
    case 201: layout = 'C'; break;
    default: return false;
    }
    // The host is told about a walk that stopped early too; the returns above this point happen
    // before any walk and leave m_report as it was.
    const bool complete = Walk(block, length, layout);
    if (engine.host)
        engine.host->SysBlockRead(m_report);
    return complete;
}

bool CSysBlockParser::Walk(const uint8_t* block, size_t length, char layout)
{
    m_report = structSysBlockReport{};
    m_report.cLayout = layout;
    // Blocks of these two lengths count as complete without a record being read, so the report
    // stays empty.
    if (length == 28 || length == 29)
        return true;
    // The last four bytes are not part of the records, so nUnread leaves them out as well.
    const size_t end = length - 4;
    size_t pos = k_nBlockHeadSize;
    while (pos < end) {
        const std::string_view rest(reinterpret_cast<const char*>(block) + pos, end - pos);
        const uint16_t type = rest.size() >= 2 ? g_fReadBE16(block + pos) : 0;
        // The walk of layout C ends at its record 11.
        if (layout == 'C' && rest.size() >= 2 && type == SBREC_WORDLIST)
            return m_report.Complete();
        const size_t size = g_fSysBlockRecordSize(rest);
        // The size covers the whole record, type word included. A known type whose size comes back
        // as 0 is reported as running past the end, not as unknown. Records applied before the
        // stop stay in effect.
        if (size == 0 || size > rest.size()) {
            m_report.eStop = rest.size() >= 2 && g_fFindSysBlockRecordLayout(type)
                                 ? structSysBlockReport::STOP_PAST_END
                                 : structSysBlockReport::STOP_UNKNOWN_SIZE;
            m_report.wStopType = type;
            m_report.nStopOffset = static_cast<uint32_t>(pos);
            m_report.nUnread = static_cast<uint32_t>(rest.size());
            return false;
        }
        const structSysBlockReport::structRecord at{type, static_cast<uint32_t>(pos)};
        if (!LayoutUses(layout, type)) {
            m_report.skipped.push_back({type, at.nOffset, structSysBlockReport::SKIP_NOT_USED});
        } else if (type == SBREC_WORDLIST && g_fReadBE16(block + pos + 2) > k_nWordListMax) {
            // The word after the type is the word count. A list of 9 words is skipped whole, not
            // cut to 8, and record11 keeps its earlier contents.
            m_report.skipped.push_back({type, at.nOffset, structSysBlockReport::SKIP_TOO_LONG});
        } else {
            Apply(block, pos, pos + size, type, layout);
            m_report.applied.push_back(at);
        }
        // Skipped records advance the position too, which keeps the walk aligned on the next type
        // word.
        pos += size;
    }
    return m_report.Complete();
}

void CSysBlockParser::Apply(const uint8_t* block, size_t pos, size_t end, uint16_t type, char layout)
{
    CExecUCode& engine = *m_pEngine;
    CPLCElems& elems = engine.elems;
    CExecEnv& env = engine.env;
    auto word = [&](size_t at) { return g_fReadBE16(block + at); };
    // Depending on the record, this word is a setting or the count of the items that start at pos
    // + 4. It reads as 0 when the record is too short to hold it.
    const uint16_t value = end - pos >= 4 ? word(pos + 2) : 0;
    switch (type) {
    case SBREC_OUTSTATE:
        output_mode = static_cast<uint8_t>(value & 0xFF);
        for (unsigned i = 0; i < 16; ++i)
            stop_pattern[i] = block[pos + 4 + i];
        if (env.run_state == 1)
            engine.stop_output();
        break;
    case SBREC_WATCHDOG:
        elems.Set_SD(34, value);
        break;
    case SBREC_CONSTSCAN:
        elems.Set_SD(33, value);
        if (value != 0)
            elems.Set_SM(8, 1);
        break;
    case SBREC_POWERLOSS:
        // Layout A ignores the stored value and uses 10. The others clamp it to 10..100, so 5
        // becomes 10 and 250 becomes 100.
        elems.Set_SD(5, layout == 'A' ? 10 : static_cast<uint16_t>(value < 10 ? 10 : (value > 100 ? 100 : value)));
        break;
    case SBREC_INPUTFILTER:
        // The setting is in the high byte: 0x0A00 gives 10.
        elems.Set_SD(35, static_cast<uint16_t>(value >> 8));
        break;
    case SBREC_ADVANCED:
        // Layout A stores its option byte as it stands, while the other layouts number the bits
        // differently and are translated one by one. A value of 0x05 gives OPT_BIT_20 and
        // OPT_KEEP_ELEMENTS.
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
    case SBREC_RUNINPUT:
        if (value == 0) {
            elems.Set_SM(9, 0);
            elems.Set_SD(9, 0);
        } else {
            // SD9 gets the number of the highest set bit: 0x0028 has bits 3 and 5 set and gives 5.
            // The loop ends because value is not 0 in this branch.
            unsigned highest = 15;
            while (!(value & (1u << highest)))
                --highest;
            elems.Set_SM(9, 1);
            elems.Set_SD(9, static_cast<uint16_t>(highest));
        }
        break;
    case SBREC_WORDLIST:
        // Walk has already limited value to k_nWordListMax.
        record11.assign(value, 0);
        for (unsigned i = 0; i < value; ++i)
            record11[i] = word(pos + 4 + i * 2);
        break;
    case SBREC_BYTEDATA:
        record12.assign(block + pos + 4, block + pos + 4 + value);
        break;
    case SBREC_INTPRIORITY:
        // Priorities beyond the engine's interrupt sources are dropped, and sources beyond the
        // record's count keep what they had.
        for (unsigned i = 0; i < value && i < CExecEnv::k_nIntrSources; ++i)
            env.intr_entry[i].prio = block[pos + 4 + i];
        break;
    case SBREC_COMMTABLE: {
        // The table is filled once after attachment; later walks step over it.
        size_t at = pos + 4;
        for (unsigned i = 0; i < value; ++i) {
            const uint16_t n = word(at + 4);
            if (!comm_loaded && i < comm_table.size()) {
                // The low four bits of the second word pick a 512-wide band starting at 16, and
                // those of the first word are the position in it. Words 2 and 1 give (1 + 16) *
                // 512 + 2 = 8706.
                comm_table[i].kind = static_cast<uint16_t>(((word(at + 2) & 0x0F) + 16) * 512 + (word(at) & 0x0F));
                // This is a position in the flash block, not a copy of the data, so a reader needs
                // that block as well.
                comm_table[i].offset = static_cast<uint32_t>(at + 6);
                comm_table[i].length = n;
            }
            // Entries vary in size: three words of header, then n words of data. With n = 3 the
            // next entry starts 12 bytes on.
            at += 6 + n * 2u;
        }
        comm_loaded = true;
        break;
    }
    default:
        break;
    }
}

} // namespace sim
