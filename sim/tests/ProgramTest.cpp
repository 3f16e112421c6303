// Program blocks, the program check, the dispatcher and bit logic.

#include "SimHarness.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Runs a program: STOP->RUN, then `scans` RUN scans with the given inputs.
struct structRunResult {
    int runState;
    uint16_t sd20;
};

} // namespace

// ProgramBlock puts 28 bytes around the code, so the 8 code bytes here make a block of 36. The
// word at offset 22 holds that whole length, the CRC stands at 32 and covers bytes 0 to 31, and
// two 0x55 bytes close the block.
TEST(ProgramBlock, AssemblerBuildsAnIntactBlock)
{
    const std::string code = Code({"LD X0", "OUT Y0", "FEND"});
    // The explicit length 8 is needed because the code contains zero bytes, where a plain literal
    // would end. Each of the three instructions takes two bytes, and Code adds the end word
    // 0xFFFF.
    EXPECT_EQ(code, std::string("\x11\x00\x72\x00\xF0\x2B\xFF\xFF", 8));
    const std::string block = ProgramBlock(code);
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    ASSERT_EQ(block.size(), 28u + code.size());
    EXPECT_EQ(p[0], 0xAA);
    EXPECT_EQ(p[1], 0xAA);
    EXPECT_EQ(sim::g_fReadBE16(p + 4), 1);
    EXPECT_EQ(sim::g_fReadBE16(p + 22), block.size());
    EXPECT_EQ(sim::g_fReadBE16(p + block.size() - 4), sim::g_fCrc16Xmodem(p, block.size() - 4));
    EXPECT_EQ(p[block.size() - 2], 0x55);
    EXPECT_EQ(p[block.size() - 1], 0x55);
    EXPECT_TRUE(sim::g_fBlockIntact(p, block.size()));
    // The CRC is the XMODEM one.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The digits 1 to 9 are the customary check input of this CRC and 0x31C3 its known result. A
    // changed polynomial or start value fails here even if builder and checker change together.
    EXPECT_EQ(sim::g_fCrc16Xmodem(check, 9), 0x31C3);
}

TEST(ProgramBlock, DamageOrTruncationIsNeverIntact)
{
    const std::string block = ProgramBlock(Code({"LD X0", "OUT Y0", "FEND"}));
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    // The buffer stays whole and only the length passed shrinks, from 0 up to one byte short of
    // the block.
    for (size_t cut = 0; cut < block.size(); ++cut)
        EXPECT_FALSE(sim::g_fBlockIntact(p, cut)) << cut;
    // One bit is flipped in each byte in turn, on a fresh copy. The two closing 0x55 bytes lie
    // behind the range of the CRC, so the checker has to compare them itself.
    for (size_t i = 0; i < block.size(); ++i) {
        std::string bad = block;
        bad[i] = static_cast<char>(bad[i] ^ 0x10);
        EXPECT_FALSE(sim::g_fBlockIntact(reinterpret_cast<const uint8_t*>(bad.data()), bad.size())) << i;
    }
}

TEST(ProgramCheck, DefaultProgramRunsExactlyFENDPerScan)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    ASSERT_EQ(plc.Env().run_state, 3);
    // The counter is read after the change to RUN, so the difference holds just the ten scans: ten
    // instructions, one for each.
    const uint64_t before = plc.engine->executed;
    plc.Pass(10);
    EXPECT_EQ(plc.engine->executed - before, 10u);
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
}

// A case carries the complete block rather than its source lines, so that it can also hold blocks
// Code would not produce, such as one with a falsified length word.
struct structRefusedCase {
    const char* name;
    std::string block;
};

class RefusedProgram : public ::testing::TestWithParam<structRefusedCase> {};

TEST_P(RefusedProgram, StopsWithError60BeforeAnyScan)
{
    CSimHarness plc;
    plc.BeginWithProgram(GetParam().block);
    plc.Command(sim::HOSTCMD_RUN);
    const uint64_t before = plc.engine->executed;
    // The error must be visible after this first pass; the run state is checked only after the
    // second. The three further passes show that the PLC does not start again by itself, and the
    // two counters that no program instruction ran meanwhile.
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_PROGRAM_CHECK);
    EXPECT_EQ(plc.Elems().Get_SM(20), 1);
    plc.Pass();
    EXPECT_EQ(plc.Env().run_state, 1);
    plc.Pass(3);
    EXPECT_EQ(plc.Env().run_state, 1);
    EXPECT_EQ(plc.engine->executed, before);
    EXPECT_EQ(plc.engine->scan_count, 0);
}

static std::string WithoutEndWord()
{
    std::string code;
    std::string error;
    // Assemble is called directly because Code would append the end word. The last word, 0xF02B,
    // is the code of FEND, so the program closes with an ordinary instruction.
    Assemble({"LD X0", "OUT Y0", "FEND", ".word 0xF02B"}, code, error);
    return ProgramBlock(code);
}

static std::string TruncatedLength()
{
    // A block whose length word claims more than the buffer holds.
    std::string block = ProgramBlock(Code({"FEND"}));
    // The block is really 32 bytes long (28 plus FEND and the end word), while 0xFFF0 claims
    // 65520. The CRC is not recomputed after this write.
    sim::g_fWriteBE16(reinterpret_cast<uint8_t*>(block.data()) + 22, 0xFFF0);
    return block;
}

static std::string CutInstruction()
{
    // TON needs ten bytes; only six stand before the CRC.
    std::string code;
    std::string error;
    // The CRC and the closing bytes add four to these six, which makes exactly ten. A check that
    // measured against the end of the block instead of the end of the code would take them for
    // operands and accept the instruction.
    Assemble({"LD X0", ".word 0xF014 0x0400 0x0000"}, code, error);
    return ProgramBlock(code);
}

// The blocks are built when the suite is registered, before a test runs. MODLINK and CANXMT
// assemble normally and are refused by the check alone. In OutOnInput the byte 0x71 differs from
// the 0x72 of OUT Y0 only in the digit that selects the area.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RefusedProgram,
    ::testing::Values(
        structRefusedCase{"NoEndWord", WithoutEndWord()},
        structRefusedCase{"Modlink", ProgramBlock(Code({"LD X0", "MODLINK K0 K0 Y0", "FEND"}))},
        structRefusedCase{"CanTransmit", ProgramBlock(Code({"CANXMT K0 K0 Y0", "FEND"}))},
        structRefusedCase{"NoBasicInstruction", ProgramBlock(Code({".byte 0xB1 0x00", "FEND"}))},
        structRefusedCase{"OutOnInput", ProgramBlock(Code({"LD X0", ".byte 0x71 0x00", "FEND"}))},
        structRefusedCase{"InterruptSourceOutsideTable", ProgramBlock(Code({"FEND", "INTR 40", "IRET"}))},
        structRefusedCase{"SubroutineOutsideTable", ProgramBlock(Code({"FEND", "SBR 300", "SRET"}))},
        structRefusedCase{"LengthBeyondBuffer", TruncatedLength()},
        structRefusedCase{"InstructionCutByTheEnd", CutInstruction()},
        structRefusedCase{"UnknownCode", ProgramBlock(Code({".word 0xF013", "FEND"}))}),
    [](const auto& info) { return std::string(info.param.name); });

// Layout 1 has 24 bytes before the code, layout 2 has 26. Starting at the wrong offset would read
// header bytes as instructions, so the test lets the program run and looks at its output.
TEST(ProgramCheck, LayoutTwoStartsAtByte26)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "OUT Y0", "FEND"}), 2));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass();
    EXPECT_EQ(plc.out.outputs[0], 1);
}

TEST(ProgramCheck, CallLengthFollowsItsParameters)
{
    // CALL of subroutine 2 with one input D0 and one output D1 (16-bit).
    CSimHarness plc;
    // The words are the CALL code, subroutine 2, one input, one output and a 0, then three for
    // each parameter: type 2, 0x1100 and the element number. That makes 11 words; a wrong length
    // would let the check go on in the middle of a parameter.
    plc.BeginWithProgram(ProgramBlock(Code({".word 0xF021 2 1 1 0 2 0x1100 0 2 0x1100 1", "FEND", "SBR 2", "SRET"})));
    plc.Run();
    EXPECT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
}

TEST(Execution, InputReachesOutputInOneScan)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    // The change to RUN alone moves nothing to the outputs; the first scan does.
    EXPECT_EQ(plc.out.outputs[0], 0);
    plc.Pass();
    EXPECT_EQ(plc.out.outputs[0], 1);
    plc.in.inputs[0] = 0;
    plc.Pass();
    EXPECT_EQ(plc.out.outputs[0], 0);
}

TEST(Execution, UnknownCodeStopsWithinThePass)
{
    // 0xF0B8 passes the check but has no handler.
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "OUT Y0", ".word 0xF0B8 0 0 0 0", "OUT Y1", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    // Without this the error below could come from the program check instead of the dispatcher.
    ASSERT_EQ(plc.Env().run_state, 3);
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_NOT_EXECUTABLE);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 0); // the pass ended at the bad code
    // The error ends the pass at once, but the run state is seen as stopped only after one more
    // pass.
    plc.Pass();
    EXPECT_EQ(plc.Env().run_state, 1);
}

TEST(Execution, StepOverCodesDoNothing)
{
    CSimHarness plc;
    // Both codes must be skipped by their exact length and leave the result of LD X0 alone,
    // otherwise OUT Y0 would not switch on.
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", ".word 0xF2D5 0 0 0 0", "MODBUS K0 K0 Y0", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
}

// Bit logic cases: a program, the inputs, the expected outputs after one RUN scan.
struct structLogicCase {
    const char* name;
    std::vector<std::string> program;
    std::vector<int> x;        // X0..Xn
    // Only the outputs listed here are compared, so a case may leave out later ones.
    std::vector<int> expected; // Y0..Yn
};

class BitLogic : public ::testing::TestWithParam<structLogicCase> {};

TEST_P(BitLogic, GivesTheExpectedOutputs)
{
    const structLogicCase& c = GetParam();
    std::vector<std::string> program = c.program;
    program.push_back("FEND");
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(program)));
    for (size_t i = 0; i < c.x.size(); ++i)
        plc.in.inputs[i] = static_cast<uint8_t>(c.x[i]);
    plc.Run();
    plc.Pass();
    // After a run error the outputs would say nothing about the logic, so the test ends here.
    ASSERT_EQ(plc.Elems().Get_SD(20), 0);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(plc.Elems().Get_Y(static_cast<unsigned>(i)), c.expected[i]) << "Y" << i;
}

// MPS saves X0, MRD reads it back without removing it and MPP takes it off. So Y0 is X0 and X1, Y1
// is X0 and X2, and Y2 is X0 alone: inputs 1, 0, 1 give 0, 1, 1.
static const std::vector<std::string> k_mps = {"LD X0", "MPS", "AND X1", "OUT Y0", "MRD", "AND X2",
                                               "OUT Y1", "MPP", "OUT Y2"};

// AndBlockDepth shows that ANB joins only the two newest results: X0 and X1 give 0, and ORB with
// the waiting X2 gives 1. In AndNotOrNot, X0 is off and X2 is on, so both branches are 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitLogic,
    ::testing::Values(
        structLogicCase{"AndBlock11", {"LD X0", "LD X1", "ANB", "OUT Y0", "OUT Y1"}, {1, 1}, {1, 1}},
        structLogicCase{"AndBlock10", {"LD X0", "LD X1", "ANB", "OUT Y0"}, {1, 0}, {0}},
        structLogicCase{"AndBlock01", {"LD X0", "LD X1", "ANB", "OUT Y0"}, {0, 1}, {0}},
        structLogicCase{"AndBlockDepth", {"LD X2", "LD X0", "LD X1", "ANB", "ORB", "OUT Y0"}, {0, 1, 1}, {1}},
        structLogicCase{"OrBlock", {"LD X0", "LD X1", "ORB", "OUT Y0"}, {0, 1}, {1}},
        structLogicCase{"OrBlockNone", {"LD X0", "LD X1", "ORB", "OUT Y0"}, {0, 0}, {0}},
        structLogicCase{"Stack111", k_mps, {1, 1, 1}, {1, 1, 1}},
        structLogicCase{"Stack101", k_mps, {1, 0, 1}, {0, 1, 1}},
        structLogicCase{"Stack110", k_mps, {1, 1, 0}, {1, 0, 1}},
        structLogicCase{"Stack011", k_mps, {0, 1, 1}, {0, 0, 0}},
        structLogicCase{"Invert", {"LD X0", "INV", "OUT Y0", "LDI X0", "OUT Y1"}, {0}, {1, 1}},
        structLogicCase{"AndNotOrNot", {"LD X0", "ANI X1", "ORI X2", "OUT Y0"}, {0, 0, 1}, {0}},
        structLogicCase{"SetReset", {"LD X0", "SET Y0", "LD X1", "RST Y1", "LD X1", "SET Y2", "NOP"}, {1, 1}, {1, 0, 1}},
        structLogicCase{"HighRelays", {"LD X0", "OUT M2000", "LDI M2000", "OUT Y0", "LD M2000", "OUT M300",
                                       "LD M300", "OUT Y1", "LD X0", "OUT SM300", "LD SM300", "OUT Y2"},
                        {1}, {0, 1, 1}},
        structLogicCase{"Steps", {"LD X0", "OUT M5", "LD M5", "OUT Y0", "LD S10", "OUT Y1"}, {1}, {1, 0}},
        structLogicCase{"LocalBits", {"LD X0", "OUT LM5", "LD LM5", "OUT Y0", "LDI LM6", "OUT Y1"}, {1}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitLogic, OutOfAreaElementGives65AndGoesOn)
{
    CSimHarness plc;
    // The area is narrowed before the program is loaded. M1500 is then outside, although
    // HighRelays uses M2000 with the harness defaults.
    plc.queryer.ranges["M"] = CStubQueryer::Range(0, 1023);
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "OUT M1500", "LD X0", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass();
    // SD20 keeps the error although the instructions after it succeed, unlike the relays SM20 to
    // SM22.
    EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_ADDRESS);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Env().run_state, 3);
}

TEST(BitLogic, LocalBitsBelongToTheirLevel)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD LM5", "OUT Y0", "FEND"})));
    plc.Run();
    // The main program runs at level 0, so LM5 of level 1 must not reach its contact.
    plc.Elems().Set_LM(1, 5, 1);
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 0);
    plc.Elems().Set_LM(0, 5, 1);
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
}

TEST(Edges, NoPulseInTheFirstScanAfterStopToRun)
{
    CSimHarness plc;
    // The two edge instructions have different numbers because each needs its own memory of the
    // previous state.
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "EU 0", "OUT Y0", "LD X0", "ED 1", "OUT Y1", "FEND"})));
    plc.in.inputs[0] = 1; // already on at STOP->RUN
    plc.Run();
    std::vector<int> rising;
    std::vector<int> falling;
    for (int x : {1, 1, 0, 0, 1, 1, 0}) {
        plc.in.inputs[0] = static_cast<uint8_t>(x);
        plc.Pass();
        rising.push_back(plc.Elems().Get_Y(0));
        falling.push_back(plc.Elems().Get_Y(1));
    }
    // X0 goes 1, 1, 0, 0, 1, 1, 0. The rise comes in the fifth scan, the falls in the third and
    // seventh; the 1 of the first scan is no rise because X0 was already on.
    EXPECT_EQ(rising, (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(falling, (std::vector<int>{0, 0, 1, 0, 0, 0, 1}));
}

TEST(Edges, EdgeNumberOutsideTheTableGives65)
{
    CSimHarness plc;
    // The table holds numbers 0 to 999, so 1000 is the first one outside. The failed EU passes on
    // an off result.
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "EU 1000", "OUT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass(2);
    EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_ADDRESS);
    EXPECT_EQ(plc.Elems().Get_Y(0), 0);
}

TEST(Alternate, InvertsInEveryTrueScan)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "ALT Y0", "FEND"})));
    plc.in.inputs[0] = 1;
    plc.Run();
    std::vector<int> y;
    for (int i = 0; i < 4; ++i) {
        plc.Pass();
        y.push_back(plc.Elems().Get_Y(0));
    }
    // ALT follows the level and not the edge: X0 stays on and Y0 still flips in each scan.
    EXPECT_EQ(y, (std::vector<int>{1, 0, 1, 0}));
}

TEST(Stop, StopInstructionEndsThePassAndStopsThePLC)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD X0", "STOP", "LD SM0", "OUT Y5", "FEND"})));
    plc.Run();
    plc.Pass();
    // Y5 has to be on first, so that the 0 at the end can only come from stopping. In the second
    // pass STOP comes before OUT Y5, which therefore does not write it.
    EXPECT_EQ(plc.Elems().Get_Y(5), 1);
    plc.in.inputs[0] = 1;
    plc.Pass();
    plc.Pass();
    EXPECT_EQ(plc.Env().run_state, 1);
    EXPECT_EQ(plc.Elems().Get_Y(5), 0); // the STOP outputs (mode 1)
}

// SM20..SM22 describe the last instruction: whatever sets them (an error,
// a coil), the next instruction reads them and the dispatcher
// clears them once it has completed without error.
struct structRelayCase {
    const char* name;
    std::vector<std::string> program;
    std::vector<int> expected; // Y0..Yn
    int sm23;                  // SM23 after the scan (not one of the three)
};

class ErrorRelays : public ::testing::TestWithParam<structRelayCase> {};

TEST_P(ErrorRelays, AreClearedAfterTheNextInstructionWhateverSetThem)
{
    const structRelayCase& c = GetParam();
    std::vector<std::string> program = c.program;
    program.push_back("FEND");
    CSimHarness plc;
    // This makes M1500 an address error for the Error65 case.
    plc.queryer.ranges["M"] = CStubQueryer::Range(0, 1023);
    plc.BeginWithProgram(ProgramBlock(Code(program)));
    plc.Run();
    plc.Pass();
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(plc.Elems().Get_Y(static_cast<unsigned>(i)), c.expected[i]) << "Y" << i;
    EXPECT_EQ(plc.Elems().Get_SM(20) | plc.Elems().Get_SM(21) | plc.Elems().Get_SM(22), 0);
    EXPECT_EQ(plc.Elems().Get_SM(23), c.sm23);
}

// In Error65 the failed LD leaves SM21 on; the next LD reads 1 and, having completed, clears it,
// so the second read gives 0. In Coil, OUT SM20 itself completes without error, so the relay is
// already cleared when LD SM20 reads it. SM23 is not cleared and keeps its 1.
INSTANTIATE_TEST_SUITE_P(
    Writers, ErrorRelays,
    ::testing::Values(
        // The error's relays are seen by the very next instruction, then cleared.
        structRelayCase{"Error65", {"LD M1500", "LD SM21", "OUT Y0", "LD SM21", "OUT Y1"}, {1, 0}, 0},
        structRelayCase{"Coil", {"LD SM0", "OUT SM20", "LD SM20", "OUT Y0"}, {0}, 0},
        structRelayCase{"SetCoil", {"LD SM0", "SET SM22", "LDI SM22", "OUT Y0"}, {1}, 0},
        structRelayCase{"NoneSet", {"LD SM0", "OUT SM23", "LD SM23", "OUT Y0"}, {1}, 1}),
    [](const auto& info) { return std::string(info.param.name); });
