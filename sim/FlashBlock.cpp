/*
 * Builds and verifies framed flash blocks. g_fMakeBlock writes the length word that g_fBlockLength
 * reads back, and g_fBlockIntact uses that length to find the trailer and the CRC, which both
 * sides compute with g_fCrc16Xmodem.
 */
#include "sim/FlashBlock.h"

namespace sim {

uint16_t g_fCrc16Xmodem(const uint8_t* bytes, size_t count, uint16_t crc)
{
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

uint16_t g_fBlockLength(const uint8_t* block, size_t available)
{
    if (!block || available < k_nBlockHeadSize)
        return 0;
    return g_fReadBE16(block + 22);
}

bool g_fBlockIntact(const uint8_t* block, size_t available)
{
    const size_t length = g_fBlockLength(block, available);
    // The length comes from the block itself, so it is bounded on both sides before it serves as
    // an index.
    if (length < k_nBlockMinSize || length > available)
        return false;
    if (block[0] != 0xAA || block[1] != 0xAA || block[length - 2] != 0x55 || block[length - 1] != 0x55)
        return false;
    return g_fCrc16Xmodem(block, length - 4) == g_fReadBE16(block + length - 4);
}

std::string g_fMakeBlock(uint16_t type, uint16_t layout, std::string_view payload, std::string_view carried16)
{
    const size_t length = k_nBlockMinSize + payload.size();
    std::string block(length, '\0');
    auto* p = reinterpret_cast<uint8_t*>(block.data());
    p[0] = p[1] = 0xAA;
    g_fWriteBE16(p + 2, type);
    g_fWriteBE16(p + 4, layout);
    for (size_t i = 0; i < 16 && i < carried16.size(); ++i)
        p[6 + i] = static_cast<uint8_t>(carried16[i]);
    g_fWriteBE16(p + 22, static_cast<uint16_t>(length));
    for (size_t i = 0; i < payload.size(); ++i)
        p[24 + i] = static_cast<uint8_t>(payload[i]);
    // Must follow the length and payload writes, which the CRC covers. A 10-byte payload gives a
    // length of 38, with the CRC at 34 and the trailer at 36.
    g_fWriteBE16(p + length - 4, g_fCrc16Xmodem(p, length - 4));
    p[length - 2] = p[length - 1] = 0x55;
    return block;
}

} // namespace sim
