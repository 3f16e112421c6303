#pragma once
// The ".dval" backup of D register values: little-endian, no header text:
// the first and the last register number (32-bit each), then one unsigned
// 16-bit value per register from the first to the last. Written atomically;
// a file whose length does not match its range is refused on reading.

#include <cstdint>
#include <string>
#include <vector>

struct structElemValueFile {
    uint32_t nFirst = 0;
    uint32_t nLast = 0;
    std::vector<uint16_t> values; // D first .. D last
};

bool g_fWriteElemValueFile(const std::string& path, const structElemValueFile& file, std::string* error = nullptr);
bool g_fReadElemValueFile(const std::string& path, structElemValueFile& file, std::string* error = nullptr);
