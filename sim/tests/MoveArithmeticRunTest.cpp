// Data moves, integer and floating-point arithmetic and word logic,
// compiled and executed.

#include "DataRunFixture.h"

#include <limits>

namespace simtest {
namespace {

// Runs tables of short instruction programs, where a row names its case, lists the program lines,
// the elements set beforehand and the elements expected afterwards, and may end with an expected
// run error code. The parameterised tests hand a row unchanged to RunCase or RunAssembled, so a
// new case is a new table row and needs no new test body. In element names the suffix L means a
// signed 32-bit value and R a real, both spread over two D words. Row values are floating point,
// which lets one list hold words, 32-bit limits such as -2147483648.0 and this infinity.
constexpr double k_inf = std::numeric_limits<double>::infinity();

// The suites add nothing to the fixture. They are separate classes because googletest ties a value
// table to a suite by its class name, so the rows of one table run only through the test body of
// that suite.
class MoveRunTest : public CDataRunTest {};
class ArithmeticRunTest : public CDataRunTest {};
class RealRunTest : public CDataRunTest {};
// Has its own suite because its rows must go through RunAssembled: K9Y0 carries a digit count that
// could not get through RunCase's compile step.
class AssembledMoveRunTest : public CDataRunTest {};

// googletest builds a new fixture object for each row, so rows don't depend on their order. Some
// rows rely on elements they never set reading 0, as FmovFill does when it expects D13 to be 0
// just past its three filled words.
TEST_P(MoveRunTest, Executes) { RunCase(GetParam()); }
// A row may hold several instructions, all run before the expected values are compared. WordLogic
// therefore gives each of its four instructions a target of its own, as a shared one would show
// only the last result.
TEST_P(ArithmeticRunTest, Executes) { RunCase(GetParam()); }
TEST_P(RealRunTest, Executes) { RunCase(GetParam()); }
TEST_P(AssembledMoveRunTest, Executes) { RunAssembled(GetParam()); }

// SM22 reports every error 64: a bad digit count (which the compiler never
// writes) and a value an instruction refuses alike.
INSTANTIATE_TEST_SUITE_P(ValueErrors, AssembledMoveRunTest, ::testing::Values(
    structDataCase{"BadDigitCount", {"MOV K9Y0 D0"}, {{"D0", 4}}, {{"D0", 4}, {"SM22", 1}, {"SM21", 0}}, 64},
    structDataCase{"RefusedValue", {"NEG D0 D1"}, {{"D0", -32768}}, {{"SM22", 1}, {"SM21", 0}}, 64},
    structDataCase{"AddressIsNotAValueError", {"MOV D8000 D0"}, {}, {{"SM22", 0}, {"SM21", 1}}, 65}),
    [](const auto& info) { return std::string(info.param.name); });

// The D area ends at D7999, which the error 65 rows are built around. BMOV D0 D7998 4 has room for
// two words, so 7 and 8 arrive before the error; with the source at D7998, D2 keeps its 44 because
// there is no third word to read. An index register is added with its sign: D10Z0 with Z0 = -3 is
// D7, while D7990Z0 with Z0 = 100 would be D8090 and fails. 16#00A5 has bits 0, 2, 5 and 7 set,
// and K2 covers eight outputs, so Y8 stays 0. DMOV 65536 leaves 1 in D0 because the high word
// comes first.
INSTANTIATE_TEST_SUITE_P(Moves, MoveRunTest, ::testing::Values(
    structDataCase{"MovToBitGroup", {"MOV 16#00A5 K2Y0"}, {}, {{"Y0", 1}, {"Y1", 0}, {"Y2", 1}, {"Y7", 1}, {"Y8", 0}}},
    structDataCase{"DmovFullWidth", {"DMOV 65536 D0"}, {}, {{"D0", 1}, {"D1", 0}, {"D0L", 65536}}},
    structDataCase{"RmovReal", {"RMOV 2.5 D0"}, {}, {{"D0R", 2.5}}},
    // An overlapping move upwards gives the target the old values.
    structDataCase{"BmovOverlapUpwards", {"BMOV D0 D1 3"}, {{"D0", 1}, {"D1", 2}, {"D2", 3}},
                   {{"D0", 1}, {"D1", 1}, {"D2", 2}, {"D3", 3}}},
    structDataCase{"BmovOverlapDownwards", {"BMOV D1 D0 3"}, {{"D1", 2}, {"D2", 3}, {"D3", 4}},
                   {{"D0", 2}, {"D1", 3}, {"D2", 4}, {"D3", 4}}},
    // Past the end of the area: the elements inside are written, then 65,
    // whichever way the copy runs.
    structDataCase{"BmovTargetPastTheEnd", {"BMOV D0 D7998 4"}, {{"D0", 7}, {"D1", 8}, {"D2", 9}},
                   {{"D7998", 7}, {"D7999", 8}, {"SM21", 1}}, 65},
    structDataCase{"BmovOverlapPastTheEnd", {"BMOV D7997 D7998 3"}, {{"D7997", 1}, {"D7998", 2}, {"D7999", 3}},
                   {{"D7997", 1}, {"D7998", 1}, {"D7999", 2}}, 65},
    structDataCase{"BmovSourcePastTheEnd", {"BMOV D7998 D0 4"}, {{"D7998", 5}, {"D7999", 6}, {"D2", 44}},
                   {{"D0", 5}, {"D1", 6}, {"D2", 44}}, 65},
    structDataCase{"BmovNegativeCount", {"BMOV D0 D10 D100"}, {{"D0", 3}, {"D100", -1}}, {{"D10", 0}}, 64},
    structDataCase{"FmovFill", {"FMOV 7 D10 3"}, {}, {{"D10", 7}, {"D11", 7}, {"D12", 7}, {"D13", 0}}},
    structDataCase{"FmovPastTheEnd", {"FMOV 7 D7998 5"}, {}, {{"D7998", 7}, {"D7999", 7}}, 65},
    structDataCase{"DfmovFill", {"DFMOV 100000 D10 2"}, {}, {{"D10L", 100000}, {"D12L", 100000}, {"D14", 0}}},
    structDataCase{"Swap", {"SWAP D0"}, {{"D0", 0x1234}}, {{"D0", 0x3412}}},
    structDataCase{"Xch", {"XCH D0 D1"}, {{"D0", 1}, {"D1", 2}}, {{"D0", 2}, {"D1", 1}}},
    structDataCase{"Dxch", {"DXCH D0 D2"}, {{"D0L", 70000}, {"D2L", -5}}, {{"D0L", -5}, {"D2L", 70000}}},
    // An index register that leads outside the area.
    structDataCase{"IndexedTargetOutside", {"MOV 5 D7990Z0"}, {{"Z0", 100}}, {{"SM21", 1}}, 65},
    structDataCase{"IndexedTarget", {"MOV 5 D10Z0"}, {{"Z0", -3}}, {{"D7", 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// SM180 reports a zero result, SM181 overflow past the largest value and SM182 overflow past the
// smallest; the zero test looks at the wrapped result, so -32768 + -32768 sets SM180 and SM182
// together. SQT reuses SM182 for a dropped fraction: 10 gives 3 and sets it, 9 clears it. DADD
// clears the flags before a bad operand stops it, whereas ADD leaves them as they were. DIV puts
// the remainder after the quotient, with the sign of the dividend: -7 / 2 gives -3 and -1. DMUL
// keeps the low 32 bits, so 65536 * 65537 = 2^32 + 65536 leaves 65536.
INSTANTIATE_TEST_SUITE_P(Integer, ArithmeticRunTest, ::testing::Values(
    structDataCase{"AddPositiveOverflow", {"ADD D0 D1 D2"}, {{"D0", 32767}, {"D1", 1}},
                   {{"D2", -32768}, {"SM180", 0}, {"SM181", 1}, {"SM182", 0}}},
    structDataCase{"AddToZero", {"ADD D0 D1 D2"}, {{"D0", -1}, {"D1", 1}, {"D2", 9}},
                   {{"D2", 0}, {"SM180", 1}, {"SM181", 0}, {"SM182", 0}}},
    // The negative overflow that wraps to 0 reports the borrow.
    structDataCase{"AddNegativeOverflowToZero", {"ADD D0 D1 D2"}, {{"D0", -32768}, {"D1", -32768}, {"D2", 9}},
                   {{"D2", 0}, {"SM180", 1}, {"SM181", 0}, {"SM182", 1}}},
    structDataCase{"AddNegativeOverflow", {"ADD D0 D1 D2"}, {{"D0", -32768}, {"D1", -1}},
                   {{"D2", 32767}, {"SM181", 0}, {"SM182", 1}}},
    // Subtracting -32768 is an ordinary subtraction: it overflows only when
    // the true result does not fit.
    structDataCase{"SubSmallestFromNegative", {"SUB D0 D1 D2"}, {{"D0", -1}, {"D1", -32768}},
                   {{"D2", 32767}, {"SM180", 0}, {"SM181", 0}, {"SM182", 0}}},
    structDataCase{"SubSmallestFromZero", {"SUB D0 D1 D2"}, {{"D0", 0}, {"D1", -32768}, {"D2", 9}},
                   {{"D2", -32768}, {"SM180", 0}, {"SM181", 1}, {"SM182", 0}}},
    structDataCase{"SubNegativeOverflow", {"SUB D0 D1 D2"}, {{"D0", -32768}, {"D1", 1}},
                   {{"D2", 32767}, {"SM181", 0}, {"SM182", 1}}},
    structDataCase{"DsubSmallestFromNegative", {"DSUB D0 D2 D4"}, {{"D0L", -1}, {"D2L", -2147483648.0}},
                   {{"D4L", 2147483647}, {"SM181", 0}, {"SM182", 0}}},
    structDataCase{"DaddPositiveOverflow", {"DADD D0 1 D4"}, {{"D0L", 2147483647}},
                   {{"D4L", -2147483648.0}, {"SM181", 1}, {"SM182", 0}}},
    structDataCase{"DaddNegativeOverflowToZero", {"DADD D0 D0 D4"}, {{"D0L", -2147483648.0}, {"D4", 3}},
                   {{"D4L", 0}, {"SM180", 1}, {"SM182", 1}}},
    structDataCase{"DaddClearsTheFlagsFirst", {"DADD D0 D7990Z0 D4"}, {{"Z0", 20}, {"SM180", 1}, {"SM181", 1}, {"SM182", 1}},
                   {{"SM180", 0}, {"SM181", 0}, {"SM182", 0}}, 65},
    structDataCase{"AddKeepsTheFlagsOnAnOperandError", {"ADD D0 D7999Z0 D4"}, {{"Z0", 1}, {"SM181", 1}},
                   {{"SM181", 1}}, 65},
    structDataCase{"MulToDouble", {"MUL D0 D1 D10"}, {{"D0", 300}, {"D1", 300}}, {{"D10L", 90000}}},
    structDataCase{"DmulLowHalf", {"DMUL D0 D2 D10"}, {{"D0L", 65536}, {"D2L", 65537}}, {{"D10L", 65536}}},
    structDataCase{"DivTruncates", {"DIV D0 D1 D10"}, {{"D0", -7}, {"D1", 2}}, {{"D10", -3}, {"D11", -1}}},
    structDataCase{"DivSmallestByMinusOne", {"DIV D0 D1 D10"}, {{"D0", -32768}, {"D1", -1}},
                   {{"D10", -32768}, {"D11", 0}}},
    structDataCase{"DivByZero", {"DIV D0 D1 D10"}, {{"D0", 7}, {"D1", 0}, {"D10", 5}}, {{"D10", 5}}, 69},
    structDataCase{"DdivSmallestByMinusOne", {"DDIV D0 D2 D10"}, {{"D0L", -2147483648.0}, {"D2L", -1}},
                   {{"D10L", -2147483648.0}, {"D12L", 0}}},
    structDataCase{"DdivRemainder", {"DDIV D0 D2 D10"}, {{"D0L", -100001}, {"D2L", 10}},
                   {{"D10L", -10000}, {"D12L", -1}}},
    structDataCase{"SqtInexact", {"SQT D0 D1"}, {{"D0", 10}}, {{"D1", 3}, {"SM182", 1}, {"SM180", 0}}},
    structDataCase{"SqtExact", {"SQT D0 D1"}, {{"D0", 9}, {"SM182", 1}}, {{"D1", 3}, {"SM182", 0}}},
    structDataCase{"SqtNegative", {"SQT D0 D1"}, {{"D0", -4}, {"D1", 7}}, {{"D1", 7}}, 64},
    structDataCase{"DsqtLarge", {"DSQT D0 D2"}, {{"D0L", 2147395600}}, {{"D2L", 46340}, {"SM182", 0}}},
    structDataCase{"IncWraps", {"INC D0"}, {{"D0", 32767}}, {{"D0", -32768}, {"SM181", 0}}},
    structDataCase{"DecWraps", {"DEC D0"}, {{"D0", -32768}}, {{"D0", 32767}}},
    structDataCase{"DincWraps", {"DINC D0"}, {{"D0L", 2147483647}}, {{"D0L", -2147483648.0}}},
    structDataCase{"DdecWraps", {"DDEC D0"}, {{"D0L", -2147483648.0}}, {{"D0L", 2147483647}}},
    structDataCase{"NegOfSmallest", {"NEG D0 D1"}, {{"D0", -32768}, {"D1", 4}}, {{"D1", 4}, {"SM22", 1}}, 64},
    structDataCase{"VabsNegative", {"VABS D0 D1"}, {{"D0", -5}}, {{"D1", 5}}},
    structDataCase{"DvabsNegative", {"DVABS D0 D2"}, {{"D0L", -70000}}, {{"D2L", 70000}}},
    structDataCase{"DnegOfSmallest", {"DNEG D0 D2"}, {{"D0L", -2147483648.0}}, {{"D2L", 0}}, 64},
    structDataCase{"WordLogic", {"WAND D0 D1 D10", "WOR D0 D1 D11", "WXOR D0 D1 D12", "WINV D0 D13"},
                   {{"D0", 0x0FF0}, {"D1", 0x00FF}},
                   {{"D10", 0x00F0}, {"D11", 0x0FFF}, {"D12", 0x0F0F}, {"D13", static_cast<int16_t>(0xF00F)}}},
    structDataCase{"DoubleWordLogic", {"DWAND D0 D2 D10", "DWINV D0 D12", "DWOR D0 D2 D14", "DWXOR D0 D2 D16"},
                   {{"D0L", 0x00FF00FF}, {"D2L", 0x0F0F0F0F}},
                   {{"D10L", 0x000F000F}, {"D12L", static_cast<int32_t>(0xFF00FF00)}, {"D14L", 0x0FFF0FFF},
                    {"D16L", 0x0FF00FF0}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Real, RealRunTest, ::testing::Values(
    structDataCase{"Radd", {"RADD D0 1.5 D10"}, {{"D0R", 2.25}}, {{"D10R", 3.75}, {"SM180", 0}}},
    structDataCase{"RsubToZero", {"RSUB D0 D0 D10"}, {{"D0R", 2.25}, {"D10R", 1}}, {{"D10R", 0}, {"SM180", 1}}},
    structDataCase{"RdivByZero", {"RDIV 1.0 D0 D10"}, {{"D0R", 0}, {"D10R", 7}}, {{"D10R", 7}}, 69},
    structDataCase{"RmulOverflow", {"RMUL D0 D0 D10"}, {{"D0R", 3.0e38}, {"D10R", 7}}, {{"D10R", 7}, {"SM181", 1}}},
    // A domain error leaves nothing behind: the next instruction computes.
    structDataCase{"SinOfInfinityThenRadd", {"SIN D0 D10", "RADD 1.5 2.5 D20"}, {{"D0R", k_inf}, {"D10R", 7}},
                   {{"D10R", 7}, {"D20R", 4}}, 64},
    structDataCase{"LnOfZero", {"LN D0 D10"}, {{"D0R", 0}, {"D10R", 7}}, {{"D10R", 7}}, 64},
    structDataCase{"ExpOverflow", {"EXP 100.0 D10"}, {{"D10R", 7}}, {{"D10R", 7}, {"SM181", 1}}},
    structDataCase{"PowerNegativeWhole", {"POWER D0 3.0 D10"}, {{"D0R", -2}}, {{"D10R", -8}}},
    structDataCase{"PowerNegativeFraction", {"POWER D0 0.5 D10"}, {{"D0R", -2}, {"D10R", 7}}, {{"D10R", 7}}, 64},
    structDataCase{"PowerZeroByZero", {"POWER D0 D0 D10"}, {{"D0R", 0}, {"D10R", 7}}, {{"D10R", 7}}, 64},
    structDataCase{"RsqtNegative", {"RSQT D0 D10"}, {{"D0R", -1}, {"D10R", 7}}, {{"D10R", 7}}, 64},
    structDataCase{"Rsqt", {"RSQT 6.25 D10"}, {}, {{"D10R", 2.5}}},
    structDataCase{"Tan", {"TAN D0 D10"}, {{"D0R", 0}}, {{"D10R", 0}, {"SM180", 1}}},
    structDataCase{"CosOfZero", {"COS D0 D10"}, {{"D0R", 0}}, {{"D10R", 1}, {"SM180", 0}}},
    structDataCase{"RnegRvabs", {"RNEG D0 D10", "RVABS D10 D12"}, {{"D0R", 1.5}}, {{"D10R", -1.5}, {"D12R", 1.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace simtest
