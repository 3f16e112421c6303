#pragma once
// Element entries of the watch, write and force lists: the head (kind byte,
// class, number and, for group and indexed forms, digits and index
// register) and the rules of what each form reaches in element memory.

#include <cstddef>
#include <cstdint>

namespace sim {

class CPLCElems;
class CExecEnv;

enum EnumElemClass : uint8_t {
    ELEM_X = 1, ELEM_Y = 2, ELEM_M = 3, ELEM_LM = 4, ELEM_SM = 5, ELEM_S = 6,
    ELEM_T = 7, ELEM_C = 8, ELEM_D = 9, ELEM_V = 10, ELEM_Z = 11, ELEM_SD = 12
};

struct structElemHead {
    uint8_t kind = 0;
    uint8_t cls = 0;
    uint16_t number = 0;
    uint8_t digits = 0;
    uint8_t index = 0;
    uint8_t form = 0;      // 0 direct, 1 bit group, 2 indexed, 3 indexed bit group
    uint8_t width = 0;     // value bytes: 1 bit, 2 word, 4 double word; 0 invalid size
    uint8_t headLength = 0; // 4 or 6
};

// Value bytes of a kind byte's size nibble (0 for an invalid size).
uint8_t g_fValueWidth(uint8_t kind);
// Reads a head from `available` bytes; false when the kind byte is 64 or
// more or the bytes end inside the head.
bool g_fParseElemHead(const uint8_t* bytes, size_t available, structElemHead& head);

// Where local elements (LM, V) are read: the level, and whether they may
// be read at all in this evaluation.
struct structLocalContext {
    uint8_t level = 0;
    bool allowed = true;
};

// Reads an element by its form: 51 with the value, 52 when the entry
// cannot be read.
uint8_t g_fReadElem(CPLCElems& elems, const structElemHead& head, const structLocalContext& local, uint32_t& value);
// Writes an element by its form: 0, 52 (kind or class not writable) or 65
// (number outside the area).
uint8_t g_fWriteElem(CPLCElems& elems, const structElemHead& head, uint32_t value);
// The value of an entry, `width` bytes big-endian.
uint32_t g_fReadValue(const uint8_t* bytes, uint8_t width);

} // namespace sim
