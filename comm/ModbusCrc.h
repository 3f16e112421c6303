#pragma once
// The checksum of Modbus RTU frames: CRC-16/MODBUS (reflected polynomial
// 0xA001, initial value 0xFFFF, no final XOR), computed with a table. On the
// wire the low byte goes first.

#include <cstddef>
#include <cstdint>

uint16_t g_fCalcModbusCRC(const uint8_t* bytes, size_t length);
