/*
 * Computes the frame checksum a byte at a time from a table built at compile time, so a checksum
 * can continue across buffers.
 */
#include "Crc16.h"

#include <array>

namespace {
constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // Entry 1 starts at 0x0100, reaches 0x8000 after seven shifts and ends as 0x1021.
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        table[i] = crc;
    }
    return table;
}
constexpr auto kTable = makeTable();
} // namespace

uint16_t g_fUpdateCRC16(uint16_t crc, const uint8_t* bytes, size_t length)
{
    // A null pointer keeps the checksum.
    if (!bytes) return crc;
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

uint16_t g_fCalcCRC16(const uint8_t* bytes, size_t length)
{
    return g_fUpdateCRC16(0, bytes, length);
}
