// Calls with parameters, jumps, master-control areas, loops and the unit
// ends, compiled and executed.

#include "ControlRunFixture.h"

#include "sim/SimTypes.h"

namespace simtest {
namespace {

// Type codes handed to Param. The cases below show the storage each one takes in the callee: a
// BOOL is one LM bit, an INT one V word, a DINT or REAL two V words in a row.
constexpr int BOOL = 1, INT = 4, DINT = 16, REAL = 32;

// Builds the main unit, which has to come first in the list given to Compile. Its params stay
// empty, so Compile passes a null variable list for it.
structUnit Main(std::vector<std::string> lines) { return {k_nProgMain, 0, "MAIN", std::move(lines), {}}; }
// The order of params is the order in which a CALL names its operands. Where each variable lands
// in V and LM also depends on its direction, so the two orders agree only when inputs are declared
// before in-outs and in-outs before outputs.
structUnit Sub(int number, const std::string& name, std::vector<std::string> lines, std::vector<CLVTItem> params = {})
{
    return {k_nProgSubroutine, number, name, std::move(lines), std::move(params)};
}

using CallRunTest = CControlRunTest;

TEST_F(CallRunTest, TwoWordInputsAndOneOutput)
{
    // Inputs are declared before the output, so the operands map straight across: D0 to V0, D1 to
    // V1 and V2 back to D2. With 30 and 12 the callee leaves 42 in V2.
    Start(Compile({Main({"LD X0", "CALL ADDER D0 D1 D2"}),
                   Sub(1, "ADDER", {"LD SM0", "ADD V0 V1 V2"},
                       {Param("a", LVT_IN, INT), Param("b", LVT_IN, INT), Param("sum", LVT_OUT, INT)})}));
    Set("D0", 30);
    Set("D1", 12);
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("D2"), 42);
    // The callee's level holds what it was given and what it gave back.
    EXPECT_EQ(plc.Elems().Get_V(1, 0), 30);
    EXPECT_EQ(plc.Elems().Get_V(1, 1), 12);
    EXPECT_EQ(plc.Elems().Get_V(1, 2), 42);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(CallRunTest, EveryKindAndDirectionInTheCompilersLayout)
{
    // Declared out of order: the record holds inputs, in-outs, outputs (each
    // in declaration order), and the callee finds bits and words counted
    // apart in that order:
    //   LM0 bit in, LM1 bit in-out, LM2 bit out;
    //   V0-V1 double in, V2 word in, V3-V4 double in-out, V5 word in-out,
    //   V6 word out, V7-V8 double out.
    const std::vector<CLVTItem> params{
        Param("wordOut", LVT_OUT, INT),    Param("bitIn", LVT_IN, BOOL),       Param("dInOut", LVT_INOUT, DINT),
        Param("dIn", LVT_IN, DINT),        Param("bitOut", LVT_OUT, BOOL),     Param("bitInOut", LVT_INOUT, BOOL),
        Param("wordIn", LVT_IN, INT),      Param("dOut", LVT_OUT, DINT),       Param("wordInOut", LVT_INOUT, INT)};
    // The operands follow the declaration order, not the record's: wordOut is D20, bitIn M0,
    // dInOut D12, dIn D2, bitOut Y0, bitInOut M1, wordIn D0, dOut D22 and wordInOut D10. In the
    // callee each sum is taken before its in-out is incremented, so wordOut is 100 + 5 = 105 while
    // D10 ends at 6, and dOut is 70000 + 65538 = 135538 while D12L ends at 65539. Swapping those
    // steps would change the expected sums.
    const std::string code = Compile({Main({"LD X0", "CALL WORK D20 M0 D12 D2 Y0 M1 D0 D22 D10"}),
                   Sub(2, "WORK",
                       {"LD LM0", "OUT LM2",     // bit out = bit in
                        "LDI LM1", "OUT LM1",    // the in-out bit inverted
                        "LD SM0", "ADD V2 V5 V6", "INC V5",
                        "LD SM0", "DADD V0 V3 V7", "DINC V3"},
                       params)});
    Start(code);
    Set("M0", 1);
    Set("M1", 0);
    Set("D0", 100);
    Set("D2L", 70000);
    Set("D10", 5);
    Set("D12L", 65538);
    Input(0, true);
    Scan();
    ASSERT_EQ(RunError(), 0);
    EXPECT_EQ(Get("Y0"), 1);
    EXPECT_EQ(Get("M1"), 1);
    EXPECT_EQ(Get("D20"), 105);
    EXPECT_EQ(Get("D10"), 6);
    EXPECT_EQ(Get("D22L"), 135538);
    EXPECT_EQ(Get("D12L"), 65539);
    // Inputs are not written back.
    EXPECT_EQ(Get("M0"), 1);
    EXPECT_EQ(Get("D0"), 100);
    EXPECT_EQ(Get("D2L"), 70000);
}

TEST_F(CallRunTest, ADoubleWordArrivesHighHalfFirstAndARealAsItsBits)
{
    Start(Compile({Main({"LD SM0", "CALL SPLIT D0 D2 D4"}),
                   Sub(3, "SPLIT", {"LD SM0", "MOV V0 D100", "MOV V1 D101", "RADD V2 1.5 V4"},
                       {Param("d", LVT_IN, DINT), Param("r", LVT_IN, REAL), Param("out", LVT_OUT, REAL)})}));
    // 65538 is 1 * 65536 + 2, so the two halves differ and a swapped order would show: V0 must
    // hold 1 and V1 must hold 2. The real fills V2-V3, and adding 1.5 to 2.0 gives the 3.5
    // returned through V4-V5.
    Set("D0L", 65538);
    Set("D2R", 2.0);
    Scan();
    EXPECT_EQ(Get("D100"), 1);
    EXPECT_EQ(Get("D101"), 2);
    EXPECT_EQ(Get("D4R"), 3.5);
}

TEST_F(CallRunTest, AFalseCallRunsNothingAndSwitchesNothingOff)
{
    Start(Compile({Main({"LD X0", "CALL COUNT"}), Sub(1, "COUNT", {"LD SM0", "OUT Y5", "INC D50"})}));
    Input(0, true);
    Scan();
    ASSERT_EQ(Get("D50"), 1);
    // Y5 was set by the first scan. With the call false the callee's OUT is not walked at all, so
    // Y5 keeps its 1 and D50 stays at 1 over three more scans. A switched-off master-control area
    // behaves differently and clears its coils.
    Input(0, false);
    Scan(3);
    EXPECT_EQ(Get("D50"), 1);
    EXPECT_EQ(Get("Y5"), 1);
}

TEST_F(CallRunTest, NestedCallsEachHaveTheirOwnLevel)
{
    Start(Compile({Main({"LD SM0", "CALL OUTER D0 D1"}),
                   Sub(1, "OUTER", {"LD SM0", "CALL INNER V0 V1", "INC V1"},
                       {Param("x", LVT_IN, INT), Param("y", LVT_OUT, INT)}),
                   Sub(2, "INNER", {"LD SM0", "ADD V0 V0 V1"}, {Param("x", LVT_IN, INT), Param("y", LVT_OUT, INT)})}));
    // The 7 passes through V0 of level 1 into V0 of level 2, where INNER doubles it to 14. That is
    // copied back to OUTER's V1 and incremented to 15 for D1. Level 2 still holds 14, which shows
    // that OUTER's INC touched its own V1 only.
    Set("D0", 7);
    Scan();
    EXPECT_EQ(Get("D1"), 15);
    EXPECT_EQ(plc.Elems().Get_V(1, 0), 7);
    EXPECT_EQ(plc.Elems().Get_V(2, 1), 14);
}

// Subroutine n calls subroutine n + 1 and sets Y<n>: levels 1..7 exist,
// so the call from level 7 is refused with 66 and execution goes on.
TEST_F(CallRunTest, ACallWithNoLevelLeftIsRefused)
{
    std::vector<std::string> lines{"LD SM0", ".word 0xF021 1 0 0 0", "LD SM0", "OUT Y0", "FEND"};
    // Subroutine 8 is defined so that the call from level 7 has a valid target and can fail for
    // want of a level only. Its own call to the undefined subroutine 9 is not reached, because its
    // body is not entered.
    for (int n = 1; n <= 8; ++n) {
        lines.push_back(".word 0xF001 " + std::to_string(n));
        lines.push_back("LD SM0");
        lines.push_back(".word 0xF021 " + std::to_string(n + 1) + " 0 0 0");
        lines.push_back("LD SM0");
        lines.push_back("OUT Y" + std::to_string(n));
        lines.push_back("SRET");
    }
    Start(Code(lines));
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_NESTING);
    // Y<n> is set after the call in each unit, so Y0 to Y7 prove that every caller carried on once
    // the refused call had unwound. Y8 would be set only if the eighth level had been entered.
    for (int n = 0; n <= 7; ++n)
        EXPECT_EQ(plc.Elems().Get_Y(n), 1) << n;
    EXPECT_EQ(plc.Elems().Get_Y(8), 0);
    EXPECT_EQ(plc.Env().intr_level, 0);
    EXPECT_EQ(plc.Env().run_state, 3);
}

TEST_F(CallRunTest, ACallOfAMissingSubroutineIsReported)
{
    // Assembled directly with Code instead of going through Compile. The program holds no
    // subroutine 9, and Y1 shows that the scan continues behind the failed call.
    Start(Code({"LD SM0", ".word 0xF021 9 0 0 0", "LD SM0", "OUT Y1", "FEND"}));
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_NO_TARGET);
    EXPECT_EQ(Get("Y1"), 1);
    EXPECT_EQ(plc.Env().run_state, 3);
}

using JumpRunTest = CControlRunTest;

TEST_F(JumpRunTest, AJumpForwardSkipsAndAFalseOneDoesNot)
{
    Start(CompileMain({"LD X0", "CJ 3", "LD SM0", "INC D0", "LBL 3", "LD SM0", "INC D1"}));
    // X0 is still false here, so both counters go to 1. The two scans with X0 true skip INC D0 but
    // still pass the label, which leaves D0 at 1 and D1 at 3.
    Scan();
    Input(0, true);
    Scan(2);
    EXPECT_EQ(Get("D0"), 1);
    EXPECT_EQ(Get("D1"), 3);
}

TEST_F(JumpRunTest, ALabelBeforeTheJumpIsFoundAfterWrappingAtFEND)
{
    // A loop made of a backward jump: three passes in one scan.
    Start(CompileMain({"LD SM0", "OUT Y0", "LBL 5", "LD SM0", "INC D0", "LD< D0 3", "CJ 5", "LD SM0", "INC D1"}));
    Scan();
    EXPECT_EQ(Get("D0"), 3);
    // The jump is taken while D0 is 1 and 2. At 3 the comparison is false and execution falls
    // through to INC D1 once.
    EXPECT_EQ(Get("D1"), 1);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(JumpRunTest, ALabelBeforeTheJumpInASubroutineIsFoundAfterWrappingAtSRET)
{
    Start(Compile({Main({"LD SM0", "CALL LOOP"}),
                   Sub(1, "LOOP", {"LBL 1", "LD SM0", "INC D0", "LD< D0 4", "CJ 1"})}));
    // The comparison stays true for D0 = 1, 2 and 3, so the body runs four times within this one
    // call.
    Scan();
    EXPECT_EQ(Get("D0"), 4);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(JumpRunTest, AMissingLabelIsReportedAtOnceAndTheJumpDoesNothing)
{
    Start(Code({"LD SM0", "CJ K9", "LD SM0", "INC D0", "FEND"}));
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_NO_TARGET);
    // INC D0 sits directly behind the jump, so 1 means execution went on with the next
    // instruction.
    EXPECT_EQ(Get("D0"), 1);
    EXPECT_EQ(plc.Env().run_state, 3);
    // No second of spinning: the scan's time base advanced one pass only.
    EXPECT_LT(plc.Env().ms_count.load(), 20u);
}

TEST_F(JumpRunTest, AJumpOutOfALoopClosesIt)
{
    // The jump leaves the loop in its second pass; the next scan's loop
    // starts from an empty frame and the loop after it still works.
    Start(CompileMain({"LD SM0", "FOR 5", "LD SM0", "INC D0", "LD= D0 2", "CJ 7", "NEXT", "LBL 7",
                       "LD SM0", "FOR 3", "LD SM0", "INC D1", "NEXT"}));
    Scan();
    // The loop asks for five passes but the jump is taken when D0 reaches 2. D1 = 3 then shows
    // that the second FOR counts its own passes, not what was left of the first.
    EXPECT_EQ(Get("D0"), 2);
    EXPECT_EQ(Get("D1"), 3);
    EXPECT_EQ(plc.Env().for_frame[0].nest, sim::structForFrame::k_nNone);
    EXPECT_EQ(RunError(), 0);
}

using MasterControlRunTest = CControlRunTest;

TEST_F(MasterControlRunTest, ASwitchedOffAreaClearsCoilsAndResetsTONButKeepsTONR)
{
    Start(CompileMain({"LD X0", "MC 0",
                       "LD SM0", "OUT Y0", "OUT M300", "OUT M5", "TON T0 1000", "TONR T1 1000", "INC D0",
                       "LD SM0", "BOUT D10 3",
                       "MCR 0",
                       "LD SM0", "OUT Y1"}));
    Input(0, true);
    // Runs enough scans for both timers to show a value above zero. D0 counts one per scan up to
    // 300, and BOUT D10 3 sets bit 3, which makes D10 equal 8.
    Scan(300);
    ASSERT_EQ(Get("Y0"), 1);
    ASSERT_EQ(Get("M300"), 1);
    ASSERT_EQ(Get("D10"), 8);
    const double t0 = Get("TV0");
    const double t1 = Get("TV1");
    ASSERT_GT(t0, 0);
    ASSERT_GT(t1, 0);
    Input(0, false);
    Scan();
    EXPECT_EQ(Get("Y0"), 0);
    EXPECT_EQ(Get("M300"), 0);
    EXPECT_EQ(Get("M5"), 0);
    EXPECT_EQ(Get("TV0"), 0);
    // TV1 may not fall below the value read before switching off, as that would mean a reset. The
    // exact comparison is left to the value read after this scan.
    EXPECT_GE(Get("TV1"), t1);
    EXPECT_EQ(Get("D0"), 300); // walked over, not run
    EXPECT_EQ(Get("D10"), 0);  // BOUT runs with the area's false result
    EXPECT_EQ(Get("Y1"), 1);
    // TONR stands still while the area is off.
    const double kept = Get("TV1");
    Scan(300);
    EXPECT_EQ(Get("TV1"), kept);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(MasterControlRunTest, AnAreaWithoutItsMCRIsReportedAndSwitchesNothingBeyondItsUnit)
{
    Start(Code({"LD X0", "MC K1", "LD SM0", "OUT Y0", "MCR K2", "FEND",
                ".word 0xF001 1", "LD SM0", "OUT Y1", "SRET"}));
    Input(0, true);
    Scan();
    // Subroutine 1 is never called, so Y1 is set by hand. If the switched-off area ran on past
    // FEND in search of its MCR, the subroutine's OUT Y1 would be cleared as a coil inside the
    // area.
    plc.Elems().Set_Y(1, 1);
    Input(0, false);
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_NO_TARGET);
    EXPECT_EQ(Get("Y1"), 1);
    EXPECT_EQ(plc.Env().run_state, 3);
}

using LoopRunTest = CControlRunTest;

// One loop program with its element values around a single scan. Unlike the cases of CDataRunTest,
// il gets no leading contact added, so every condition must be written out.
struct structLoopCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> il;
    std::vector<structElementValue> before;
    std::vector<structElementValue> after;
    uint16_t error = 0;
};

// GoogleTest builds a new fixture object for each case, so every program runs on its own engine
// and no loop frame or counter carries over.
class LoopCases : public CControlRunTest, public ::testing::WithParamInterface<structLoopCase> {};

TEST_P(LoopCases, Executes)
{
    Start(CompileMain(GetParam().il));
    // Values go in after the change to RUN and before the first scan, so a count taken from a
    // register is in place when FOR reads it.
    for (const structElementValue& v : GetParam().before)
        Set(v.element, v.value);
    Scan();
    EXPECT_EQ(RunError(), GetParam().error);
    for (const structElementValue& v : GetParam().after)
        EXPECT_EQ(Get(v.element), v.value) << v.element;
}

// A count of -1 is stored as the word 0xFFFF and must be read as signed; read unsigned it would
// mean 65535 passes. FalseLogicSkips relies on X3, which no case switches on. In
// NestedPassesMultiply, D0 counts 3 * 4 = 12 inner passes and D1 the 3 outer ones.
INSTANTIATE_TEST_SUITE_P(Loops, LoopCases, ::testing::Values(
    structLoopCase{"ThreePasses", {"LD SM0", "FOR 3", "LD SM0", "INC D0", "NEXT", "LD SM0", "INC D1"}, {},
                   {{"D0", 3}, {"D1", 1}}},
    structLoopCase{"CountFromARegister", {"LD SM0", "FOR D5", "LD SM0", "INC D0", "NEXT"}, {{"D5", 7}}, {{"D0", 7}}},
    structLoopCase{"ZeroPassesSkipToTheMatchingNext", {"LD SM0", "FOR 0", "LD SM0", "INC D0", "NEXT", "LD SM0", "INC D1"},
                   {}, {{"D0", 0}, {"D1", 1}}},
    structLoopCase{"NegativeCountSkips", {"LD SM0", "FOR D5", "LD SM0", "INC D0", "NEXT", "LD SM0", "INC D1"},
                   {{"D5", -1}}, {{"D0", 0}, {"D1", 1}}},
    structLoopCase{"FalseLogicSkips", {"LD X3", "FOR 4", "LD SM0", "INC D0", "NEXT", "LD SM0", "INC D1"}, {},
                   {{"D0", 0}, {"D1", 1}}},
    // The skip of the outer loop steps over the inner loop's NEXT.
    structLoopCase{"InnerLoopInsideASkippedOne",
                   {"LD SM0", "FOR 0", "LD SM0", "FOR 2", "LD SM0", "INC D0", "NEXT", "LD SM0", "INC D1", "NEXT",
                    "LD SM0", "INC D2"},
                   {}, {{"D0", 0}, {"D1", 0}, {"D2", 1}}},
    structLoopCase{"NestedPassesMultiply",
                   {"LD SM0", "FOR 3", "LD SM0", "FOR 4", "LD SM0", "INC D0", "NEXT", "LD SM0", "INC D1", "NEXT"}, {},
                   {{"D0", 12}, {"D1", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// n loops of two passes nested; `inner` lines in the innermost body.
std::vector<std::string> NestedLoops(int n, const std::vector<std::string>& inner, const std::string& atDepth8 = "")
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        lines.push_back("LD SM0");
        lines.push_back("FOR 2");
        // The extra line goes between the eighth FOR and a possible ninth, so it runs once for
        // each pass of the eighth body whether or not the ninth loop is accepted. With n below 8
        // it is silently left out.
        if (i == 8 && !atDepth8.empty()) {
            lines.push_back("LD SM0");
            lines.push_back(atDepth8);
        }
    }
    lines.insert(lines.end(), inner.begin(), inner.end());
    // Closes every FOR opened above, so the loops stay balanced for any n.
    for (int i = 0; i < n; ++i)
        lines.push_back("NEXT");
    return lines;
}

TEST_F(LoopRunTest, EightNestedLoopsRun)
{
    Start(CompileMain(NestedLoops(8, {"LD SM0", "INC D0"})));
    Scan();
    // Eight loops of two passes run the innermost body 2^8 = 256 times.
    EXPECT_EQ(Get("D0"), 256);
    EXPECT_EQ(RunError(), 0);
}

TEST_F(LoopRunTest, TheNinthNestedLoopIsRefusedAndItsBodySkipped)
{
    // The ninth loop's body never runs, the eight around it run on.
    Start(CompileMain(NestedLoops(9, {"LD SM0", "INC D1"}, "INC D0")));
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_NESTING);
    // D0 is counted at depth 8, just before the refused FOR. The full 256 shows that each refusal
    // skipped to the ninth loop's own NEXT and left the outer loops' counts intact.
    EXPECT_EQ(Get("D0"), 256);
    EXPECT_EQ(Get("D1"), 0);
    EXPECT_EQ(plc.Env().for_frame[0].nest, sim::structForFrame::k_nNone);
    EXPECT_EQ(plc.Env().run_state, 3);
}

TEST_F(LoopRunTest, ANextWithoutALoopIsReportedAndEndsNothing)
{
    // This goes through CompileMain, which expects no compiler message, so the stray NEXT is
    // reported only when the engine runs it.
    Start(CompileMain({"LD SM0", "NEXT", "LD SM0", "INC D0"}));
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_ADDRESS);
    EXPECT_EQ(Get("D0"), 1);
    EXPECT_EQ(plc.Env().for_frame[0].nest, sim::structForFrame::k_nNone);
}

TEST_F(LoopRunTest, ALoopWithoutItsNextStopsThePLC)
{
    // A count of 0 makes the engine look for the matching NEXT, and the program ends without one.
    Start(Code({"LD SM0", "FOR K0", "LD SM0", "INC D0", "FEND"}));
    Scan();
    EXPECT_EQ(RunError(), sim::RUNERR_NOT_EXECUTABLE);
    // The error code is already readable after the first scan; the change of run state is checked
    // after one more.
    Scan();
    EXPECT_EQ(plc.Env().run_state, 1);
}

using UnitEndRunTest = CControlRunTest;

TEST_F(UnitEndRunTest, CFENDEndsTheMainProgramOnlyWhenTrue)
{
    Start(CompileMain({"LD SM0", "INC D0", "LD X0", "CFEND", "LD SM0", "INC D1"}));
    // With X0 false CFEND is passed and both counters go to 1. The second scan ends at CFEND, so
    // only D0 reaches 2.
    Scan();
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("D0"), 2);
    EXPECT_EQ(Get("D1"), 1);
}

TEST_F(UnitEndRunTest, CSRETLeavesTheSubroutineAndItsOutputsAreStillCopied)
{
    Start(Compile({Main({"LD SM0", "CALL EARLY D0 D1"}),
                   Sub(1, "EARLY", {"LD SM0", "MOV V0 V1", "LD X0", "CSRET", "LD SM0", "INC V1"},
                       {Param("x", LVT_IN, INT), Param("y", LVT_OUT, INT)})}));
    Set("D0", 10);
    Scan();
    EXPECT_EQ(Get("D1"), 11);
    // The first scan returned 10 + 1 = 11. Now CSRET leaves before INC V1, so D1 must drop to 10;
    // if the early exit skipped copying the outputs, the old 11 would remain.
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("D1"), 10);
}

} // namespace
} // namespace simtest
