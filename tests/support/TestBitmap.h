// BMP files made by the tests: a header of 54 bytes, a two-entry palette
// (black, white) for one bit per pixel, and rows padded to four bytes,
// bottom row first; every byte of a row is rowByte(row), rows counted from
// the top.
#pragma once

#include "platform/ByteStream.h"

#include <cstdint>
#include <functional>
#include <string>

inline std::string g_fTestBmp(int width, int height, int bits, const std::function<uint8_t(int)>& rowByte)
{
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    const int palette = bits == 1 ? 8 : 0;
    platform::CByteWriter w;
    w.PutBytes("BM");
    w.PutU32(static_cast<uint32_t>(54 + palette + rowBytes * height));
    w.PutU32(0);
    w.PutU32(static_cast<uint32_t>(54 + palette));
    w.PutU32(40);
    w.PutI32(width);
    w.PutI32(height);
    w.PutU16(1);
    w.PutU16(static_cast<uint16_t>(bits));
    for (int i = 0; i < 6; ++i)
        w.PutU32(0);
    if (bits == 1) {
        w.PutU32(0x00000000);
        w.PutU32(0x00FFFFFF);
    }
    for (int row = height - 1; row >= 0; --row)
        for (int b = 0; b < rowBytes; ++b)
            w.PutU8(rowByte(row));
    return w.Take();
}
