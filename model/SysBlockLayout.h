#pragma once
// The records of the PLC's system block and their sizes: the one table that
// the programming tool's system-block pages (which write the records) and
// the simulated PLC (which reads them) both go by. A record starts with its
// 16-bit type word; its type tells how long it is, either outright or by
// the count word that follows the type. Header only: the simulator reads it
// without linking the data model.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Type words of the records (the PLC's record numbers).
enum EnumSysBlockRecord : uint16_t {
    SBREC_SAVEAREA = 1,     // retention ranges: 20 words
    SBREC_OUTSTATE = 2,     // output mode at STOP and the 16-byte STOP output pattern
    SBREC_WATCHDOG = 3,     // watchdog time
    SBREC_CONSTSCAN = 4,    // constant scan time
    SBREC_POWERLOSS = 5,    // power-loss detection time
    SBREC_INPUTFILTER = 6,  // input filter constants: two words
    SBREC_ADVANCED = 7,     // advanced switches
    SBREC_RUNINPUT = 8,     // RUN input mask
    SBREC_PORT0 = 9,        // serial port 0: eight words
    SBREC_PORT1 = 10,       // serial port 1: eight words
    SBREC_WORDLIST = 11,    // a count and that many words
    SBREC_BYTEDATA = 12,    // a length in bytes and that many bytes
    SBREC_INTPRIORITY = 13, // interrupt priorities: a count and that many bytes
    SBREC_COMMTABLE = 14,   // communication entries: a count and that many entries
    SBREC_EXTRAWORDS = 15,  // a count and that many words
    SBREC_PORT2 = 16,       // serial port 2: eight words
    SBREC_FILLER = 0xFFFF,  // one word of filling
};

// How a record tells its size.
enum class EnumSysBlockRecordSize : uint8_t {
    FIXED,         // always nWords words, its type word included
    COUNTED_WORDS, // the type, a count n, then n words
    COUNTED_BYTES, // the type, a count n, then n bytes padded to a whole word
    ENTRIES,       // the type, a count n, then n entries of a kind word, a second
                   // word, a length word m and m words
};

struct structSysBlockRecordLayout {
    uint16_t wType;
    EnumSysBlockRecordSize eSize;
    uint16_t nWords; // FIXED: the record's words; otherwise 0
};

inline constexpr structSysBlockRecordLayout k_sysBlockRecordLayouts[] = {
    {SBREC_SAVEAREA, EnumSysBlockRecordSize::FIXED, 21},
    {SBREC_OUTSTATE, EnumSysBlockRecordSize::FIXED, 10},
    {SBREC_WATCHDOG, EnumSysBlockRecordSize::FIXED, 2},
    {SBREC_CONSTSCAN, EnumSysBlockRecordSize::FIXED, 2},
    {SBREC_POWERLOSS, EnumSysBlockRecordSize::FIXED, 2},
    {SBREC_INPUTFILTER, EnumSysBlockRecordSize::FIXED, 3},
    {SBREC_ADVANCED, EnumSysBlockRecordSize::FIXED, 2},
    {SBREC_RUNINPUT, EnumSysBlockRecordSize::FIXED, 2},
    {SBREC_PORT0, EnumSysBlockRecordSize::FIXED, 9},
    {SBREC_PORT1, EnumSysBlockRecordSize::FIXED, 9},
    {SBREC_WORDLIST, EnumSysBlockRecordSize::COUNTED_WORDS, 0},
    {SBREC_BYTEDATA, EnumSysBlockRecordSize::COUNTED_BYTES, 0},
    {SBREC_INTPRIORITY, EnumSysBlockRecordSize::COUNTED_BYTES, 0},
    {SBREC_COMMTABLE, EnumSysBlockRecordSize::ENTRIES, 0},
    {SBREC_EXTRAWORDS, EnumSysBlockRecordSize::COUNTED_WORDS, 0},
    {SBREC_PORT2, EnumSysBlockRecordSize::FIXED, 9},
    {SBREC_FILLER, EnumSysBlockRecordSize::FIXED, 1},
};

// The layout of a record type; null for a type of no known size.
inline const structSysBlockRecordLayout* g_fFindSysBlockRecordLayout(uint16_t type)
{
    for (const structSysBlockRecordLayout& layout : k_sysBlockRecordLayouts)
        if (layout.wType == type)
            return &layout;
    return nullptr;
}

// The byte order of a record's words: the PLC's form (most significant byte
// first) or the project's record form (least significant byte first).
enum class EnumSysBlockWordOrder : uint8_t { MSB_FIRST, LSB_FIRST };

// The size in bytes of a record of `type` whose bytes start `bytes` (its
// type word first). A fixed size needs no bytes; a counted one reads its
// count word (and an entry record each entry's length word). 0 when the
// type has no known size or the bytes end before the size can be told;
// whether the whole record is there is the caller's check.
inline size_t g_fSysBlockRecordSize(uint16_t type, std::string_view bytes,
                                    EnumSysBlockWordOrder order = EnumSysBlockWordOrder::MSB_FIRST)
{
    const structSysBlockRecordLayout* layout = g_fFindSysBlockRecordLayout(type);
    if (!layout)
        return 0;
    auto word = [&](size_t at) -> size_t {
        const auto first = static_cast<uint8_t>(bytes[at]), second = static_cast<uint8_t>(bytes[at + 1]);
        return order == EnumSysBlockWordOrder::MSB_FIRST ? (size_t{first} << 8) | second : (size_t{second} << 8) | first;
    };
    if (layout->eSize == EnumSysBlockRecordSize::FIXED)
        return 2 * size_t{layout->nWords};
    if (bytes.size() < 4)
        return 0;
    const size_t count = word(2);
    switch (layout->eSize) {
    case EnumSysBlockRecordSize::COUNTED_WORDS: return 4 + 2 * count;
    case EnumSysBlockRecordSize::COUNTED_BYTES: return 4 + 2 * ((count + 1) / 2);
    case EnumSysBlockRecordSize::ENTRIES: {
        size_t end = 4;
        for (size_t i = 0; i < count; ++i) {
            if (end + 6 > bytes.size())
                return 0;
            end += 6 + 2 * word(end + 4);
        }
        return end;
    }
    case EnumSysBlockRecordSize::FIXED: break;
    }
    return 0;
}

// The same for the record whose type word starts `bytes`.
inline size_t g_fSysBlockRecordSize(std::string_view bytes,
                                    EnumSysBlockWordOrder order = EnumSysBlockWordOrder::MSB_FIRST)
{
    if (bytes.size() < 2)
        return 0;
    const auto first = static_cast<uint8_t>(bytes[0]), second = static_cast<uint8_t>(bytes[1]);
    const uint16_t type = static_cast<uint16_t>(order == EnumSysBlockWordOrder::MSB_FIRST ? (first << 8) | second
                                                                                          : (second << 8) | first);
    return g_fSysBlockRecordSize(type, bytes, order);
}
