#pragma once
// A small text notation for ladder and SFC grids, used by test fixtures and
// golden diffs. One text line per grid row, one token per cell, tokens
// separated by blanks.
//
// Ladder cells:
//   [X0] contact   [/X0] closed contact   [^] rising edge (EU)   [v] falling edge (ED)
//   (Y0) coil      <S20> step (STL)       {MOV D0 D1} box (one column per word)
//   (SET Y0) a coil with its mnemonic
//   {?LD= D0 K5} compare contact          --- horizontal line   !  inversion
//   .    empty cell                       #text  a comment row (the rest of the line)
// A '|' right after a cell token is a vertical line on the cell's right edge
// down to the next row ("[X0]|", ".|").
//
// SFC cells:
//   =S0 initial step   S20 step   T transition   {name} ladder block
//   >S20 jump          R>S20 reset  . empty
//   |  line up-down    -  line left-right   +  line in four directions
//   (a line token followed by '=' is a double line: "-=")

#include <string>

class CLDData;
class CSFCElemMap;

// Fills the ladder from the notation; false with a reason on a bad token or overlap.
bool g_fParseLDGrid(const std::string& text, CLDData& data, std::string* error = nullptr);
// The ladder in canonical notation, columns aligned.
std::string g_fRenderLDGrid(const CLDData& data);

bool g_fParseSFCGrid(const std::string& text, CSFCElemMap& map, std::string* error = nullptr);
std::string g_fRenderSFCGrid(const CSFCElemMap& map);
