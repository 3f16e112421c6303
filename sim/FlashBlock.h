#pragma once
// Flash blocks: 0xAA 0xAA, type word, layout word, 16 carried bytes, the
// total length at byte 22, the payload, a CRC-16/XMODEM of everything before
// it (high byte first) and 0x55 0x55. Every number is big-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

inline constexpr size_t k_nBlockHeadSize = 24;
inline constexpr size_t k_nBlockMinSize = 28; // head, CRC and trailer

// CRC-16/XMODEM (polynomial 0x1021, most significant bit first) of the
// bytes, continuing from `crc`.
uint16_t g_fCrc16Xmodem(const uint8_t* bytes, size_t count, uint16_t crc = 0);

inline uint16_t g_fReadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline void g_fWriteBE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// The block's own length word (0 when fewer than 24 bytes are available).
uint16_t g_fBlockLength(const uint8_t* block, size_t available);

// True when the block fits in `available` bytes, has head, trailer and a
// matching CRC. Reads nothing beyond `available`.
bool g_fBlockIntact(const uint8_t* block, size_t available);

// A complete block around `payload`: head bytes, type and layout words, the
// 16 carried bytes, length, CRC and trailer.
std::string g_fMakeBlock(uint16_t type, uint16_t layout, std::string_view payload,
                         std::string_view carried16 = std::string_view());

} // namespace sim
