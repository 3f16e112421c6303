// Rotations, shifts, shift registers, conversions and bit fields, compiled
// and executed; LCNV (an instruction of other models) assembled.

#include "DataRunFixture.h"

namespace simtest {
namespace {

class ShiftRunTest : public CDataRunTest {};
class ConvertRunTest : public CDataRunTest {};
class AssembledConvertRunTest : public CDataRunTest {};

TEST_P(ShiftRunTest, Executes) { RunCase(GetParam()); }
TEST_P(ConvertRunTest, Executes) { RunCase(GetParam()); }
TEST_P(AssembledConvertRunTest, Executes) { RunAssembled(GetParam()); }

constexpr double W(unsigned v) { return static_cast<int16_t>(v); }
constexpr double L(uint32_t v) { return static_cast<int32_t>(v); }

INSTANTIATE_TEST_SUITE_P(Shifts, ShiftRunTest, ::testing::Values(
    structDataCase{"RorCarriesTheLastBit", {"ROR D0 D1 1"}, {{"D0", 1}}, {{"D1", W(0x8000)}, {"SM181", 1}}},
    structDataCase{"RorByTheWidthKeepsCarry", {"ROR D0 D1 16"}, {{"D0", 0x1234}, {"SM181", 1}},
                   {{"D1", 0x1234}, {"SM181", 1}}},
    structDataCase{"RolCarry", {"ROL D0 D1 4"}, {{"D0", W(0xF001)}}, {{"D1", 0x001F}, {"SM181", 1}}},
    structDataCase{"RclThroughCarry", {"RCL D0 D1 1"}, {{"D0", W(0x8000)}, {"SM181", 0}},
                   {{"D1", 0}, {"SM181", 1}}},
    structDataCase{"RclCarryIn", {"RCL D0 D1 1"}, {{"D0", 0}, {"SM181", 1}}, {{"D1", 1}, {"SM181", 0}}},
    structDataCase{"RcrThroughCarry", {"RCR D0 D1 2"}, {{"D0", 3}, {"SM181", 0}},
                   {{"D1", W(0x8000)}, {"SM181", 1}}},
    structDataCase{"RcrBy17Unchanged", {"RCR D0 D1 17"}, {{"D0", 5}, {"SM181", 1}}, {{"D1", 5}, {"SM181", 1}}},
    structDataCase{"ShlBy16", {"SHL D0 D1 16"}, {{"D0", -1}, {"D1", 5}}, {{"D1", 0}}},
    structDataCase{"ShrLogical", {"SHR D0 D1 4"}, {{"D0", W(0x8000)}}, {{"D1", 0x0800}}},
    structDataCase{"NegativeCount", {"SHL D0 D1 D2"}, {{"D0", 1}, {"D1", 5}, {"D2", -1}}, {{"D1", 5}}, 64},
    structDataCase{"DrorCarry", {"DROR D0 D2 1"}, {{"D0L", 1}}, {{"D2L", L(0x80000000)}, {"SM181", 1}}},
    structDataCase{"DrclThroughCarry", {"DRCL D0 D2 1"}, {{"D0L", L(0x80000000)}, {"SM181", 0}},
                   {{"D2L", 0}, {"SM181", 1}}},
    structDataCase{"DrcrBy32", {"DRCR D0 D2 32"}, {{"D0L", 1}, {"SM181", 1}}, {{"D2L", 3}, {"SM181", 0}}},
    structDataCase{"DshlBy32", {"DSHL D0 D2 32"}, {{"D0L", 1}, {"D2L", 9}}, {{"D2L", 0}}},
    structDataCase{"DshrLogical", {"DSHR D0 D2 28"}, {{"D0L", L(0xF0000000)}}, {{"D2L", 15}}},
    // Towards the start: D10..D13 move by two, the two sources fill the end.
    structDataCase{"WsfrShiftsTowardsTheStart", {"WSFR D0 D10 4 2"},
                   {{"D0", 7}, {"D1", 8}, {"D10", 1}, {"D11", 2}, {"D12", 3}, {"D13", 4}},
                   {{"D10", 3}, {"D11", 4}, {"D12", 7}, {"D13", 8}}},
    structDataCase{"WsflShiftsTowardsTheEnd", {"WSFL D0 D10 4 1"},
                   {{"D0", 7}, {"D10", 1}, {"D11", 2}, {"D12", 3}, {"D13", 4}},
                   {{"D10", 7}, {"D11", 1}, {"D12", 2}, {"D13", 3}}},
    structDataCase{"SftlBits", {"SFTL M0 M10 4 1"}, {{"M0", 1}, {"M10", 1}, {"M13", 1}},
                   {{"M10", 1}, {"M11", 1}, {"M12", 0}, {"M13", 0}}},
    structDataCase{"SftrBits", {"SFTR X0 M10 4 2"}, {{"M10", 1}, {"M12", 1}, {"M13", 1}},
                   {{"M10", 1}, {"M11", 1}, {"M12", 0}, {"M13", 0}}},
    structDataCase{"ShiftMoreThanLength", {"WSFR D0 D10 D20 D21"}, {{"D10", 1}, {"D20", 2}, {"D21", 3}},
                   {{"D10", 1}}, 64},
    // A register that runs past the area shifts up to its last element.
    structDataCase{"WsfrPastTheArea", {"WSFR D0 D7997 D20 1"}, {{"D0", 9}, {"D7998", 5}, {"D7999", 6}, {"D20", 4}},
                   {{"D7997", 5}, {"D7998", 6}}, 65}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Conversions, ConvertRunTest, ::testing::Values(
    structDataCase{"ItdSignExtends", {"ITD D0 D10"}, {{"D0", -2}}, {{"D10L", -2}}},
    structDataCase{"DtiOutOfRange", {"DTI D0 D10"}, {{"D0L", 40000}, {"D10", 3}}, {{"D10", 3}}, 64},
    structDataCase{"Dti", {"DTI D0 D10"}, {{"D0L", -32768}}, {{"D10", -32768}}},
    structDataCase{"Flt", {"FLT D0 D10"}, {{"D0", -3}}, {{"D10R", -3}}},
    structDataCase{"Dflt", {"DFLT D0 D10"}, {{"D0L", 16777217}}, {{"D10R", 16777216}}},
    structDataCase{"IntTruncates", {"INT D0 D10"}, {{"D0R", 3.7}}, {{"D10", 3}, {"SM182", 1}, {"SM181", 0}}},
    structDataCase{"IntNegativeTruncates", {"INT D0 D10"}, {{"D0R", -3.7}}, {{"D10", -3}, {"SM182", 1}}},
    structDataCase{"IntSaturatesHigh", {"INT D0 D10"}, {{"D0R", 40000}}, {{"D10", 32767}, {"SM181", 1}}},
    structDataCase{"IntSaturatesLow", {"INT D0 D10"}, {{"D0R", -40000}}, {{"D10", -32768}, {"SM181", 1}}},
    structDataCase{"IntZero", {"INT D0 D10"}, {{"D0R", 0.25}, {"D10", 5}}, {{"D10", 0}, {"SM180", 1}, {"SM182", 1}}},
    structDataCase{"DintSaturates", {"DINT D0 D10"}, {{"D0R", 3.0e9}}, {{"D10L", 2147483647}, {"SM181", 1}}},
    structDataCase{"Dint", {"DINT D0 D10"}, {{"D0R", -123456.0}}, {{"D10L", -123456}, {"SM182", 0}}},
    structDataCase{"Bcd", {"BCD D0 D10"}, {{"D0", 1234}}, {{"D10", 0x1234}}},
    structDataCase{"BcdOutOfRange", {"BCD D0 D10"}, {{"D0", 10000}, {"D10", 3}}, {{"D10", 3}, {"SM22", 1}}, 64},
    // The largest four digits convert; a negative word is out of range.
    structDataCase{"BcdLargest", {"BCD D0 D10"}, {{"D0", 9999}}, {{"D10", W(0x9999)}, {"SM22", 0}}},
    structDataCase{"BcdZero", {"BCD D0 D10"}, {{"D0", 0}, {"D10", 3}}, {{"D10", 0}}},
    structDataCase{"BcdNegative", {"BCD D0 D10"}, {{"D0", -1}, {"D10", 3}}, {{"D10", 3}, {"SM22", 1}}, 64},
    structDataCase{"BinBadNibble", {"BIN D0 D10"}, {{"D0", 0x12A4}, {"D10", 3}}, {{"D10", 3}}, 64},
    structDataCase{"Bin", {"BIN D0 D10"}, {{"D0", W(0x9876)}}, {{"D10", 9876}}},
    structDataCase{"Dbcd", {"DBCD D0 D10"}, {{"D0L", 12345678}}, {{"D10L", 0x12345678}}},
    structDataCase{"DbcdLargest", {"DBCD D0 D10"}, {{"D0L", 99999999}}, {{"D10L", L(0x99999999)}, {"SM22", 0}}},
    structDataCase{"DbcdOutOfRange", {"DBCD D0 D10"}, {{"D0L", 100000000}, {"D10L", 3}},
                   {{"D10L", 3}, {"SM22", 1}}, 64},
    structDataCase{"DbcdNegative", {"DBCD D0 D10"}, {{"D0L", -1}, {"D10L", 3}}, {{"D10L", 3}, {"SM22", 1}}, 64},
    structDataCase{"Dbin", {"DBIN D0 D10"}, {{"D0L", L(0x99999999)}}, {{"D10L", 99999999}}},
    structDataCase{"GrayRoundTrip", {"GRY D0 D10", "GBIN D10 D11"}, {{"D0", W(0xB6F1)}},
                   {{"D10", W(0xB6F1 ^ (0xB6F1 >> 1))}, {"D11", W(0xB6F1)}}},
    structDataCase{"DgrayRoundTrip", {"DGRY D0 D10", "DGBIN D10 D12"}, {{"D0L", L(0xDEADBEEF)}},
                   {{"D10L", L(0xDEADBEEF ^ (0xDEADBEEF >> 1))}, {"D12L", L(0xDEADBEEF)}}},
    structDataCase{"Segments", {"SEG 7 D10", "SEG 12 D11"}, {}, {{"D10", 0x27}, {"D11", 0x69}}},
    structDataCase{"SegOutOfRange", {"SEG D0 D10"}, {{"D0", 16}}, {}, 64},
    structDataCase{"ItaTwoPerWord", {"ITA D0 D10 4"}, {{"D0", 0x1A2B}, {"SM186", 0}},
                   {{"D10", 0x4131}, {"D11", 0x4232}}},
    structDataCase{"ItaOnePerWord", {"ITA D0 D10 3"}, {{"D0", 0x1A2B}, {"SM186", 1}},
                   {{"D10", '1'}, {"D11", 'A'}, {"D12", '2'}, {"D13", 0}}},
    structDataCase{"ItaOddLast", {"ITA D0 D10 3"}, {{"D0", 0x1A2B}}, {{"D10", 0x4131}, {"D11", 0x0032}}},
    structDataCase{"ItaBadCount", {"ITA D0 D10 D20"}, {{"D20", 257}}, {}, 64},
    structDataCase{"AtiThreeCharacters", {"ATI D0 D10 3"}, {{"D0", 0x4131}, {"D1", 0x0032}}, {{"D10", 0x1A20}}},
    structDataCase{"AtiOnePerWord", {"ATI D0 D10 5"},
                   {{"SM186", 1}, {"D0", 'F'}, {"D1", '0'}, {"D2", '0'}, {"D3", 'D'}, {"D4", '9'}},
                   {{"D10", W(0xF00D)}, {"D11", W(0x9000)}}},
    // A lower-case digit is refused; the complete word before it stays.
    structDataCase{"AtiBadCharacter", {"ATI D0 D10 6"},
                   {{"D0", 0x3231}, {"D1", 0x3433}, {"D2", 0x6135}, {"D11", 7}}, {{"D10", 0x1234}, {"D11", 7}}, 64},
    structDataCase{"DecoEnco", {"DECO D0 D10", "ENCO D1 D11", "ENCO D2 D12"},
                   {{"D0", 13}, {"D1", 0x0050}, {"D2", 0}, {"D12", 9}}, {{"D10", 0x2000}, {"D11", 4}, {"D12", 9}}},
    structDataCase{"DecoOutOfRange", {"DECO D0 D10"}, {{"D0", 16}}, {}, 64},
    structDataCase{"Bits", {"BITS D0 D10", "DBITS D2 D11"}, {{"D0", W(0xF00F)}, {"D2L", -1}},
                   {{"D10", 8}, {"D11", 32}}},
    structDataCase{"ZrstCounters", {"ZRST C0 3"},
                   {{"C0", 1}, {"C1", 1}, {"C2", 1}, {"C3", 1}, {"CV0", 5}, {"CV1", 5}, {"CV2", 5}, {"CV3", 5}},
                   {{"C0", 0}, {"C1", 0}, {"C2", 0}, {"C3", 1}, {"CV0", 0}, {"CV1", 0}, {"CV2", 0}, {"CV3", 5}}},
    structDataCase{"ZrstTimers", {"ZRST T10 2"}, {{"T10", 1}, {"TV10", 9}, {"TV11", 9}, {"TV12", 9}},
                   {{"T10", 0}, {"TV10", 0}, {"TV11", 0}, {"TV12", 9}}},
    structDataCase{"ZrstCountersPastTheArea", {"ZRST C254 5"}, {{"C254", 1}, {"CV5", 1}}, {{"C254", 0}}, 65},
    structDataCase{"ZsetBits", {"ZSET M10 3"}, {}, {{"M9", 0}, {"M10", 1}, {"M12", 1}, {"M13", 0}}},
    structDataCase{"AscTwoPerWord", {"ASC ABC D10"}, {{"D11", 9}}, {{"D10", 0x4241}, {"D11", 0x0043}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(OtherModels, AssembledConvertRunTest, ::testing::Values(
    structDataCase{"LcnvMapsTheMiddle", {"LCNV D0 D10 D20 K2"},
                   {{"D0", 2000}, {"D1", 4000}, {"D10", 0}, {"D11", 4000}, {"D12", 0}, {"D13", 1000}},
                   {{"D20", 500}, {"D21", 1000}}},
    structDataCase{"LcnvExtrapolates", {"LCNV D0 D10 D20 K1"},
                   {{"D0", -400}, {"D10", 0}, {"D11", 4000}, {"D12", 100}, {"D13", 1100}}, {{"D20", 0}}},
    structDataCase{"LcnvBadBlock", {"LCNV D0 D10 D20 K1"}, {{"D10", 10}, {"D11", 10}, {"D13", 5}}, {}, 64},
    structDataCase{"LcnvResultOutOfRange", {"LCNV D0 D10 D20 K2"},
                   {{"D0", 1}, {"D1", 32767}, {"D10", 0}, {"D11", 1}, {"D12", 0}, {"D13", 2}, {"D20", 7}},
                   {{"D20", 7}}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace simtest
