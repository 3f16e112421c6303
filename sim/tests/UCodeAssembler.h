#pragma once
// A small assembler for test programs: one instruction a line, in the
// engine's byte layout, with the opcodes of the generated instruction table.
//
//   LD X0 / OUT Y0 / ANB / FEND      basic and stack instructions
//   TON T0 K10 / MOV K5 D0            application instructions by name
//   OUT LM5 / SET S3                  the local-bit and step forms (OUTLM, SETSA)
//   K4Y0, D0Z1, K2M8Z1, LM5, CV200   operands; element numbers are indexes
//   .word 0xF0B8 / .byte 0x00        raw words and bytes
//
// Assemble returns false with a message for a line it cannot encode.

#include <string>
#include <vector>

namespace simtest {

bool Assemble(const std::vector<std::string>& lines, std::string& bytes, std::string& error);

// Assembles and appends the end word; aborts the test on an error.
std::string Code(const std::vector<std::string>& lines);

// A program block (layout 1: instructions from byte 24; layout 2: from 26).
std::string ProgramBlock(const std::string& code, unsigned layout = 1);

} // namespace simtest
