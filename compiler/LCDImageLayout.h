#pragma once
// The parts of the LCD image that describe settings, screens and alarms, as
// the display reads them. Every number is most significant byte first. A
// text is written as its count of lattices (one byte) and the 16-bit number
// of each character's lattice.
//
// Configuration block, 158 bytes:
//   0 screen count, 1 default screen, 2 start screen, 3 stay time (s),
//   4 return time (min), 5 password hold time (min), 6 edit wait time (min),
//   7 alarm delay (s), 8..31 password levels 1 to 3 (8 digit values each, a
//   first byte 0xFF: not set), 32 alarm lamp, 34 run lamp (M n as n, SM n as
//   2400 + n), 36 first alarm bit (M number), 38 alarm count, 39 screen
//   record register, 41 screen control register (bit 15 on, bits 0-14 the D
//   number), 43 image flag 1, 44..46 scope of F1, F2, F3 (1 all screens),
//   the rest zero.
// Screen block: 0 screen number, 1 image flag 1, 2 box count, 3 zero, 4..21
//   the nine key words UP, SHIFT, DOWN, ESC, SET, ENT, F1, F2, F3, then the
//   boxes in drawing order: kind, left, top, right, bottom, inverse, and
//   data box: flags, D number (16), format, lowest and highest value (32);
//   information box: flags, element number (16), message count, the messages;
//   picture box: picture numbers 1 and 2, show control word (16);
//   text box: border, the text.
// Alarm section: alarm count, first alarm bit (16), the texts.

#include "model/LCDData.h"
#include "model/LCDLattice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The lattice numbers of a text; false when the text cannot be written in
// GBK or holds a character whose lattice was not collected.
bool g_fLCDTextLattices(const std::string& utf8, const CLCDLatticeLib& chars, const CLCDLatticeLib& words,
                        std::vector<uint16_t>& numbers);

struct structLCDImageTexts {
    const CLCDLatticeLib& chars;
    const CLCDLatticeLib& words;
};

std::string g_fLCDConfigBlock(const CLCDCfgData& config, size_t screens);
// The screen block; false when a text of it could not be written.
bool g_fLCDScreenBlock(const CLCDGraphData& screen, const std::array<uint16_t, 9>& keys,
                       const structLCDImageTexts& texts,
                       const std::vector<std::pair<const CtrlPic*, std::array<uint8_t, 2>>>& pictures,
                       std::string& block);
bool g_fLCDAlarmSection(const CLCDCfgData& config, const structLCDImageTexts& texts, std::string& section);
