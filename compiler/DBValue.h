#pragma once
// structDBValue: one value of the data block.

#include <cstdint>
#include <string>

struct structDBValue {
    std::string strText;   // the token as written
    int nType = 0;         // 2 16-bit, 8 32-bit integer, 32 REAL, 0 read back from a block
    unsigned nAddress = 0; // first register
    int nArea = 0;         // 0 D, 1 R
    uint32_t nValue = 0;   // a 16-bit value in the low half
};
