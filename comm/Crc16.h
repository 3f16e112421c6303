#pragma once
// The frame checksum: CRC-16 with polynomial 0x1021, initial value 0, no
// reflection, no final XOR (the XMODEM variant).

#include <cstddef>
#include <cstdint>

uint16_t g_fCalcCRC16(const uint8_t* bytes, size_t length);
// Continues a checksum over more bytes.
uint16_t g_fUpdateCRC16(uint16_t crc, const uint8_t* bytes, size_t length);
