#pragma once
// Instruction codes that no shipped instruction set names: instructions of
// other models of the family. The compiler's rules check them under whatever
// mnemonic a model's definition gives them, and the simulated PLC accepts
// them (at the lengths sim/InstructionLengths.cpp keeps for them), so that
// the programs of those models load and run. Named by mnemonic where it is
// known, else by code. The one list of such codes: a code named here is
// named nowhere else.

#include <cstdint>

namespace inst::OtherCode {

inline constexpr uint16_t PR = 0xF137;    // positioning, run as DSZR
inline constexpr uint16_t LCNV = 0xF150;  // linear conversion
inline constexpr uint16_t CMP = 0xF151;   // comparison to three bits
inline constexpr uint16_t LCMP = 0xF152;  // the same of 32-bit values
inline constexpr uint16_t RCMP = 0xF153;  // the same of REAL values
inline constexpr uint16_t ABSD = 0xF155;  // cam switch
inline constexpr uint16_t DABSD = 0xF156; // the same of 32-bit values

inline constexpr uint16_t F0B8 = 0xF0B8;
inline constexpr uint16_t F0BB = 0xF0BB;
inline constexpr uint16_t F0BC = 0xF0BC;
inline constexpr uint16_t F0DD = 0xF0DD;
inline constexpr uint16_t F0E9 = 0xF0E9;
inline constexpr uint16_t F0EA = 0xF0EA;
inline constexpr uint16_t F14B = 0xF14B;
inline constexpr uint16_t F14C = 0xF14C;
inline constexpr uint16_t F173 = 0xF173;
inline constexpr uint16_t F210 = 0xF210;
inline constexpr uint16_t F221 = 0xF221;
inline constexpr uint16_t F2B1 = 0xF2B1;
inline constexpr uint16_t F2D5 = 0xF2D5;
inline constexpr uint16_t F365 = 0xF365;
inline constexpr uint16_t F366 = 0xF366;
inline constexpr uint16_t F367 = 0xF367;
inline constexpr uint16_t F36A = 0xF36A;
inline constexpr uint16_t F371 = 0xF371;
inline constexpr uint16_t F372 = 0xF372;
inline constexpr uint16_t F374 = 0xF374;
inline constexpr uint16_t F3D1 = 0xF3D1;
inline constexpr uint16_t F3D3 = 0xF3D3;
inline constexpr uint16_t F3D4 = 0xF3D4;

} // namespace inst::OtherCode
