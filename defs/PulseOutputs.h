#pragma once
// What the pulse outputs of the supported controllers emit. One definition
// for the simulated PLC, whose pulse instructions refuse a higher frequency
// with run error 64, and for the instruction wizards, which refuse it before
// they write a program that would stop the PLC. Header only.

#include <cstdint>

namespace defs {

// The highest pulse frequency (Hz) of the pulse instructions: the pulse
// train (PLSY), the envelope output (PLS, its maximum SD85:SD86), the
// two-axis interpolations (LIN, CW, CCW, their initial and maximum speeds)
// and the positioning instructions (ZRN, PLSV, DRVI, DRVA).
inline constexpr int32_t k_nPulseOutputMaxHz = 100000;
// The same for the controllers of the QX380 series, whose pulse outputs run
// twice as fast; the compiler checks their constants against it (no model of
// that series is shipped, and the simulated PLC is none of them).
inline constexpr int32_t k_nPulseOutputMaxHzQX380 = 200000;

} // namespace defs
