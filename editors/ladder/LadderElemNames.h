#pragma once
// The element names of the instruction wizards, by the bit of the operand
// kind masks (input_type, input_type_Z) of the instruction description: bit
// 0 a constant, 1 to 6 the bit groups KnX .. KnSM, 7 D ... 21 Dx.y (bit y of
// word Dx), 23 a string. The names of bits 0 and 23 are texts of the string
// table; the others are fixed.

#include <string>

namespace LadderElemNames {

constexpr int k_nCount = 24;
constexpr int k_nBitConst = 0;
constexpr int k_nBitString = 23;
constexpr const char* k_strWordBit = "Dx.y";

// The name of the bit; "" outside 0 .. 23.
std::string Name(int bit);
// The bit of a name; -1 for none.
int BitOf(const std::string& name);

} // namespace LadderElemNames
