// Data contacts and compares, compiled and executed; the compares of other
// models (CMP, LCMP, RCMP, ABSD, DABSD) assembled.

#include "DataRunFixture.h"

namespace simtest {
namespace {

// A case holds its name, the instruction lines, the element values set before the run, the values
// expected after it and, in some, a further number. D0L and D0R stand for a 32-bit integer and a
// real that start at D0.
class CompareRunTest : public CDataRunTest {};
// A class of its own, because googletest ties instantiated cases to a class: the cases attached to
// this one go to RunAssembled instead of RunCase.
class AssembledCompareRunTest : public CDataRunTest {};

TEST_P(CompareRunTest, Executes) { RunCase(GetParam()); }
TEST_P(AssembledCompareRunTest, Executes) { RunAssembled(GetParam()); }

// `levels` pushed true results, then `contact` (false), then the result set
// again and every level combined with ANB: Y0 is on only when no pushed
// result was lost.
std::vector<std::string> DeepStack(int levels, const std::string& contact)
{
    // For levels = 10 this gives 10 loads, 3 lines around the contact, 10 ANB and the final OUT,
    // 24 lines in all.
    std::vector<std::string> lines;
    for (int i = 0; i < levels; ++i)
        lines.push_back("LD SM0");
    // The caller's data must make this contact false. Y1 then records the 0, and OR SM0 makes the
    // current result true again, so that only the levels below can decide Y0.
    lines.push_back(contact);
    lines.push_back("OUT Y1");
    lines.push_back("OR SM0");
    // Each ANB ands the current result with one pushed level, so a single level that was cleared
    // by mistake turns Y0 to 0.
    for (int i = 0; i < levels; ++i)
        lines.push_back("ANB");
    lines.push_back("OUT Y0");
    return lines;
}

// Several values are chosen so that a wrong reading shows. In LoadGreaterSigned -5 would be 65531
// as an unsigned word and so greater than 3; Y0 starts at 1, so the expected 0 also proves that
// OUT wrote it. 65536 has a low word of 0 and a high word of 1, which a 16-bit compare would take
// for 0. In RealCompare D0 is compared with itself for inequality, which clears the true result
// left by LDR>.
INSTANTIATE_TEST_SUITE_P(Contacts, CompareRunTest, ::testing::Values(
    structDataCase{"LoadGreater", {"LD> D0 D1", "OUT Y0"}, {{"D0", 5}, {"D1", 3}}, {{"Y0", 1}}},
    structDataCase{"LoadGreaterSigned", {"LD> D0 D1", "OUT Y0"}, {{"D0", -5}, {"D1", 3}, {"Y0", 1}}, {{"Y0", 0}}},
    structDataCase{"AndLessClearsTheResult", {"LD> D0 D1", "AND< D0 D1", "OUT Y0"}, {{"D0", 5}, {"D1", 3}},
                   {{"Y0", 0}}},
    structDataCase{"OrNotEqual", {"LDI SM0", "OR<> D0 D1", "OUT Y0"}, {{"D0", 5}, {"D1", 3}}, {{"Y0", 1}}},
    structDataCase{"LessOrEqual", {"LD<= D0 D1", "OUT Y0", "LD>= D0 D1", "OUT Y1", "LD= D0 D1", "OUT Y2"},
                   {{"D0", 3}, {"D1", 3}}, {{"Y0", 1}, {"Y1", 1}, {"Y2", 1}}},
    // The 32-bit compare reads both halves: 65536 is not 0.
    structDataCase{"DoubleEqualFullWidth", {"LDD= D0 0", "OUT Y0", "LDD= D0 65536", "OUT Y1"}, {{"D0L", 65536}},
                   {{"Y0", 0}, {"Y1", 1}}},
    structDataCase{"OrDoubleAndOrReal", {"LDI SM0", "ORD>= D0 D2", "OUT Y0", "LDI SM0", "ORR<= D4 1.0", "OUT Y1"},
                   {{"D0L", 100000}, {"D2L", 100000}, {"D4R", 1.5}}, {{"Y0", 1}, {"Y1", 0}}},
    structDataCase{"DoubleLessSigned", {"LDD< D0 D2", "OUT Y0"}, {{"D0L", -70000}, {"D2L", 1}}, {{"Y0", 1}}},
    structDataCase{"RealCompare", {"LDR> D0 1.5", "OUT Y0", "ANDR<> D0 D0", "OUT Y1"}, {{"D0R", 2.5}},
                   {{"Y0", 1}, {"Y1", 0}}},
    // A false contact clears the result alone: results pushed ten (or
    // twenty) levels deep survive.
    structDataCase{"AndCompareKeepsDeepLevels", DeepStack(10, "AND< D0 D1"), {{"D0", 5}, {"D1", 3}},
                   {{"Y1", 0}, {"Y0", 1}}},
    structDataCase{"AndBitKeepsDeepLevels", DeepStack(10, "BAND D0 3"), {{"D0", 0}}, {{"Y1", 0}, {"Y0", 1}}},
    structDataCase{"AndContactKeepsDeepLevels", DeepStack(20, "AND X7"), {}, {{"Y1", 0}, {"Y0", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// D0 = 8 has only bit 3 set, so plain contacts on bit 3 are true and those on bit 2 false, while
// BLDI and BORI invert the bit. Setting bit 15 of 0 gives 0x8000, which is -32768 as a signed
// word. Clearing bit 3 of -1 gives 0xFFF7, which is -9. In the last case all bits of D0 are set,
// yet Y0 stays 0, because bit number 16 lies outside 0 to 15.
INSTANTIATE_TEST_SUITE_P(WordBits, CompareRunTest, ::testing::Values(
    structDataCase{"BitContacts", {"BLD D0 3", "OUT Y0", "BLDI D0 3", "OUT Y1", "LD SM0", "BAND D0 2", "OUT Y2",
                                   "LDI SM0", "BOR D0 3", "OUT Y3", "LDI SM0", "BORI D0 2", "OUT Y4"},
                   {{"D0", 8}}, {{"Y0", 1}, {"Y1", 0}, {"Y2", 0}, {"Y3", 1}, {"Y4", 1}}},
    structDataCase{"BitCoils", {"BSET D0 15", "BRST D1 0"}, {{"D1", 1}}, {{"D0", -32768}, {"D1", 0}}},
    // BOUT follows a false result too.
    structDataCase{"BoutWithFalseResultClears", {"LDI SM0", "BOUT D0 3"}, {{"D0", -1}}, {{"D0", -9}}},
    structDataCase{"BsetWithFalseResultDoesNothing", {"LDI SM0", "BSET D0 3"}, {}, {{"D0", 0}}},
    structDataCase{"BitNumberOutOfRange", {"BLD D0 D1", "OUT Y0"}, {{"D0", -1}, {"D1", 16}}, {{"Y0", 0}}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// Each operand is three words in a row: year, month, day for DCMP and hour, minute, second for
// TCMP. The first word that differs decides, so 2022-1-1 is later than 2021-12-31. February 29
// exists in 2000, which 400 divides, but not in 1900. In NoLeapDay1900 M0 starts at 1 and has to
// stay 1: comparing 29 with 28 for equality would have cleared it, so the case shows that an
// invalid date leaves the output alone.
INSTANTIATE_TEST_SUITE_P(DatesAndTimes, CompareRunTest, ::testing::Values(
    structDataCase{"LeapDay2000", {"DCMP= D0 D3 M0"},
                   {{"D0", 2000}, {"D1", 2}, {"D2", 29}, {"D3", 2000}, {"D4", 2}, {"D5", 29}}, {{"M0", 1}}},
    structDataCase{"NoLeapDay1900", {"DCMP= D0 D3 M0"},
                   {{"D0", 1900}, {"D1", 2}, {"D2", 29}, {"D3", 1900}, {"D4", 2}, {"D5", 28}, {"M0", 1}},
                   {{"M0", 1}}, 64},
    structDataCase{"LeapDay2024", {"DCMP< D0 D3 M0"},
                   {{"D0", 2024}, {"D1", 2}, {"D2", 29}, {"D3", 2024}, {"D4", 3}, {"D5", 1}}, {{"M0", 1}}},
    structDataCase{"April31", {"DCMP= D0 D3 M0"},
                   {{"D0", 2023}, {"D1", 4}, {"D2", 31}, {"D3", 2023}, {"D4", 4}, {"D5", 30}}, {{"M0", 0}}, 64},
    structDataCase{"EqualDatesLessOrEqual", {"DCMP<= D0 D3 M0", "DCMP> D0 D3 M1"},
                   {{"D0", 2021}, {"D1", 12}, {"D2", 31}, {"D3", 2021}, {"D4", 12}, {"D5", 31}, {"M1", 1}},
                   {{"M0", 1}, {"M1", 0}}},
    structDataCase{"YearDecides", {"DCMP> D0 D3 M0"},
                   {{"D0", 2022}, {"D1", 1}, {"D2", 1}, {"D3", 2021}, {"D4", 12}, {"D5", 31}}, {{"M0", 1}}},
    structDataCase{"TimeSecond60", {"TCMP= D0 D3 M0"},
                   {{"D0", 12}, {"D1", 0}, {"D2", 60}, {"D3", 12}, {"D4", 0}, {"D5", 0}}, {{"M0", 0}}, 64},
    structDataCase{"TimeOrder", {"TCMP>= D0 D3 M0", "TCMP<> D0 D3 M1"},
                   {{"D0", 23}, {"D1", 59}, {"D2", 0}, {"D3", 23}, {"D4", 58}, {"D5", 59}}, {{"M0", 1}, {"M1", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// CMP, LCMP and RCMP write three outputs in a row for less, equal and greater: 70000 against 65536
// sets only the third, Y2. ABSD and DABSD take one on and off pair per output. In AbsdWindows the
// value 200 lies inside 100 to 300, so M1 is on, but just below 201, so M2 is cleared from 1. In
// Dabsd 150000 lies between 100000 and 200000 but not between -5 and 5.
INSTANTIATE_TEST_SUITE_P(OtherModels, AssembledCompareRunTest, ::testing::Values(
    structDataCase{"CmpEqual", {"CMP D0 D1 M10"}, {{"D0", 4}, {"D1", 4}, {"M10", 1}},
                   {{"M10", 0}, {"M11", 1}, {"M12", 0}}},
    structDataCase{"CmpSignedLess", {"CMP D0 D1 M10"}, {{"D0", -4}, {"D1", 4}}, {{"M10", 1}, {"M11", 0}, {"M12", 0}}},
    structDataCase{"LcmpGreater", {"LCMP D0 D2 Y0"}, {{"D0L", 70000}, {"D2L", 65536}}, {{"Y0", 0}, {"Y1", 0}, {"Y2", 1}}},
    structDataCase{"RcmpLess", {"RCMP D0 K2.5 M0"}, {{"D0R", 1.0}}, {{"M0", 1}, {"M1", 0}, {"M2", 0}}},
    // on = 300, off = 100 wraps: 50 and 350 lie inside, 200 outside.
    structDataCase{"AbsdWrappingWindow", {"ABSD D0 D10 M0 K3"},
                   {{"D0", 300}, {"D1", 100}, {"D2", 300}, {"D3", 100}, {"D4", 300}, {"D5", 100}, {"D10", 50}},
                   {{"M0", 1}, {"M1", 1}, {"M2", 1}, {"M3", 0}}},
    structDataCase{"AbsdWindows", {"ABSD D0 K200 M0 K3"},
                   {{"D0", 300}, {"D1", 100}, {"D2", 100}, {"D3", 300}, {"D4", 201}, {"D5", 400}, {"M2", 1}},
                   {{"M0", 0}, {"M1", 1}, {"M2", 0}}},
    structDataCase{"AbsdOutputPastTheArea", {"ABSD D0 K0 Y250 K10"}, {}, {{"Y250", 0}}, 65},
    structDataCase{"AbsdCountTooLarge", {"ABSD D0 K0 M0 K65"}, {}, {{"M0", 0}}, 64},
    structDataCase{"AbsdOutputKind", {"ABSD D0 K0 SM0 K1"}, {}, {}, 64},
    structDataCase{"DabsdZeroCount", {"DABSD D0 K0 M0 K0"}, {}, {}, 64},
    structDataCase{"Dabsd", {"DABSD D0 D8 M0 K2"},
                   {{"D0L", 100000}, {"D2L", 200000}, {"D4L", -5}, {"D6L", 5}, {"D8L", 150000}},
                   {{"M0", 1}, {"M1", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace simtest
