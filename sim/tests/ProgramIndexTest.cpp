// Numbers a downloaded program gives the engine as indexes (edge memories,
// local bits, steps, element numbers, loop levels, call levels and slots,
// generator and meter instances, pulse and counter channels, index
// registers): a number outside its table is refused by the program check
// or answered with its run error, nothing outside the table is written, and
// the PLC goes on scanning and answering the tool.

#include "SimHarness.h"

#include "sim/Communication.h"
#include "sim/PLCSlave.h"

#include "defs/InstructionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace simtest;

namespace {

namespace O = inst::Opcode;

std::string Word(unsigned v) { return std::to_string(v); }

// A CALL of subroutine 0 with `count` parameters of one kind, all inputs
// or all outputs: `type` the value type, `operand` its words.
std::vector<std::string> CallWith(unsigned count, unsigned type, const std::string& operand, bool outputs = false)
{
    std::vector<std::string> lines{"LD SM0", ".word " + Word(O::CALL) + " 0 " + (outputs ? "0 " + Word(count) : Word(count) + " 0") + " 0"};
    for (unsigned i = 0; i < count; ++i)
        lines.push_back(".word " + Word(type) + " " + operand);
    return lines;
}

// A jump over `loops` loop openings into the body of the last.
std::vector<std::string> JumpIntoLoops(unsigned loops)
{
    std::vector<std::string> lines{"LD SM0", "CJ K5"};
    for (unsigned i = 0; i < loops; ++i)
        lines.push_back("FOR K3");
    lines.insert(lines.end(), {"LBL K5", "NEXT"});
    return lines;
}

std::vector<std::string> NestedLoops(unsigned depth)
{
    std::vector<std::string> lines{"LD SM0"};
    for (unsigned i = 0; i < depth; ++i)
        lines.push_back("FOR K1");
    for (unsigned i = 0; i < depth; ++i)
        lines.push_back("NEXT");
    return lines;
}

const std::vector<std::string> k_noUnits;
// A subroutine the refused calls must not run, and one that writes nothing.
const std::vector<std::string> k_plainSubroutine{"SBR 0", "LD SM0", "OUT Y6", "SRET"};
const std::vector<std::string> k_emptySubroutine{"SBR 0", "SRET"};

struct structIndexCase {
    const char* name;
    std::vector<std::string> main; // the main program before the common tail
    uint8_t status;                // SD20 after the scans; 60: the program is refused
    std::vector<std::string> units = k_noUnits; // after FEND
    int lastWord = -1;             // replaces the last word of `main` (an instance number)
    void (*areas)(CStubQueryer&) = nullptr; // element areas of the model
    void (*before)(CSimHarness&) = nullptr; // after STOP->RUN, before the first scan
};

void SmallAreas(CStubQueryer& q)
{
    q.ranges["X"] = CStubQueryer::Range(0, 15);
    q.ranges["Y"] = CStubQueryer::Range(0, 15);
    q.ranges["M"] = CStubQueryer::Range(0, 1023);
    q.ranges["SM"] = CStubQueryer::Range(0, 255);
    q.ranges["S"] = CStubQueryer::Range(0, 127);
    q.ranges["T"] = CStubQueryer::Range(0, 127);
    q.ranges["C"] = CStubQueryer::Range(0, 127);
}

// The bit right after level 0's 64 local bits (LM0 of level 1) is on, so
// that a write of 0 that leaves level 0 would show.
void NeighbourLevelOn(CSimHarness& plc) { plc.Elems().Set_LM(1, 0, 1); }
void Z0Minus1(CSimHarness& plc) { plc.Elems().Set_Z(0, 0xFFFF); }
void Z0Is100(CSimHarness& plc) { plc.Elems().Set_Z(0, 100); }
void Z1Minus8(CSimHarness& plc) { plc.Elems().Set_Z(1, static_cast<uint16_t>(-8)); }

// Everything a faulty index could reach besides the element it names: the
// element areas (Y7 aside, the tail's own coil), the local elements of every
// level, timer and counter values, and the engine's own tables.
std::vector<int64_t> Memory(CSimHarness& plc)
{
    sim::CPLCElems& e = plc.Elems();
    sim::CExecEnv& env = plc.Env();
    std::vector<int64_t> m;
    for (const std::vector<uint8_t>* area : {&e.XArea(), &e.MArea(), &e.SArea(), &e.TArea(), &e.CArea()})
        m.insert(m.end(), area->begin(), area->end());
    for (size_t i = 0; i < e.YArea().size(); ++i)
        m.push_back(i == 7 ? 0 : e.YArea()[i]);
    for (unsigned level = 0; level < sim::CPLCElems::k_nLevels; ++level)
        for (unsigned i = 0; i < sim::CPLCElems::k_nLocalPerLevel; ++i) {
            m.push_back(e.Get_LM(static_cast<uint8_t>(level), i));
            m.push_back(e.Get_V(static_cast<uint8_t>(level), i));
        }
    for (int i = 0; i < e.D_RANG(); ++i)
        m.push_back(e.Get_D(static_cast<unsigned>(i)));
    for (unsigned i = 0; i < 256; ++i) {
        m.push_back(e.Get_TV(i));
        m.push_back(env.tmr_flags[i]);
        m.push_back(env.tmr_preset[i]);
        m.push_back(env.cnt_edge[i]);
        m.push_back(env.hour_meter[i].flag);
        m.push_back(env.hour_meter[i].value);
    }
    for (unsigned i = 0; i < sim::CPLCElems::k_nCV16; ++i)
        m.push_back(e.Get_C_CV16(i));
    for (unsigned i = 0; i < sim::CPLCElems::k_nCV32; ++i)
        m.push_back(e.Get_C_CV32(i));
    for (unsigned i = 0; i < sim::CPLCElems::k_nHCD32; ++i)
        m.push_back(e.Get_C_HCD32(i));
    m.insert(m.end(), plc.engine->edge_mem.begin(), plc.engine->edge_mem.end());
    m.insert(m.end(), env.step_was_on.begin(), env.step_was_on.end());
    const sim::CMotionState& motion = env.motion;
    m.insert(m.end(), motion.wave_phase.begin(), motion.wave_phase.end());
    m.insert(m.end(), motion.wave_step.begin(), motion.wave_step.end());
    for (const sim::structPulseChannel& ch : motion.pulse)
        m.push_back(ch.job);
    for (const sim::structSpeed& s : motion.speed)
        m.push_back(s.active);
    for (const sim::structHsChannel& ch : motion.channel)
        m.push_back(ch.counter);
    for (const sim::structHsCommand& cmd : motion.command)
        m.push_back(cmd.id);
    m.push_back(motion.table_id);
    return m;
}

// The run error the tool reads (the information frame, SD20 low byte).
int ToolSeesError(CSimHarness& plc)
{
    sim::S_FRAME_SHEET f;
    sim::CCommunication::package(0, 0x74, 255, nullptr, &f);
    sim::S_FRAME_SHEET* r = plc.engine->Slave().HandleFrame(&f);
    return r && r->len == 56 ? r->data[9] : -1;
}

void PrintTo(const structIndexCase& c, std::ostream* os) { *os << c.name; }

class ProgramIndex : public ::testing::TestWithParam<structIndexCase> {};

TEST_P(ProgramIndex, OutOfRangeIsAnsweredAndWritesNothingOutside)
{
    const structIndexCase& c = GetParam();
    std::vector<std::string> lines = c.main;
    std::string main;
    std::string error;
    ASSERT_TRUE(Assemble(lines, main, error)) << error;
    if (c.lastWord >= 0) {
        main[main.size() - 2] = static_cast<char>(c.lastWord >> 8);
        main[main.size() - 1] = static_cast<char>(c.lastWord & 0xFF);
    }
    std::vector<std::string> tail{"LD SM0", "OUT Y7", "FEND"};
    tail.insert(tail.end(), c.units.begin(), c.units.end());
    const std::string code = main + Code(tail);

    CSimHarness plc;
    if (c.areas)
        c.areas(plc.queryer);
    plc.BeginWithProgram(ProgramBlock(code));
    plc.Run();
    if (c.status == sim::RUNERR_PROGRAM_CHECK) {
        plc.Pass(3);
        EXPECT_NE(plc.Env().run_state, 3);
        EXPECT_EQ(plc.engine->scan_count, 0);
        EXPECT_EQ(plc.Elems().Get_SD(20), sim::RUNERR_PROGRAM_CHECK);
        EXPECT_EQ(ToolSeesError(plc), sim::RUNERR_PROGRAM_CHECK);
        return;
    }
    ASSERT_EQ(plc.Env().run_state, 3) << "the program check refused the program";
    if (c.before)
        c.before(plc);
    const std::vector<int64_t> memory = Memory(plc);
    const int scans = plc.engine->scan_count;
    plc.Pass(3);
    EXPECT_EQ(plc.Elems().Get_SD(20), c.status);
    // The error stops nothing: every scan ran to the end.
    EXPECT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.engine->scan_count, scans + 3);
    EXPECT_EQ(plc.Elems().Get_Y(7), 1);
    EXPECT_EQ(ToolSeesError(plc), c.status);
    const std::vector<int64_t> after = Memory(plc);
    ASSERT_EQ(after.size(), memory.size());
    for (size_t i = 0; i < memory.size(); ++i)
        ASSERT_EQ(after[i], memory[i]) << "memory changed at probe " << i;
}

const std::string k_sbr = "SBR 0";
const std::string k_callSelf = ".word " + Word(O::CALL) + " 0 0 0 0";

INSTANTIATE_TEST_SUITE_P(
    Indexes, ProgramIndex,
    ::testing::Values(
        // Edge memories: 1000 of them.
        structIndexCase{"RisingEdgePastTheTable", {"LD SM0", "EU 1000"}, 65},
        structIndexCase{"FallingEdgeAtTheLargestNumber", {"LD SM0", "ED 65535"}, 65},
        // Local bits: 64 per level, the number a byte.
        structIndexCase{"LocalCoilPastTheLevel", {"LD SM0", "OUT LM64"}, 65},
        structIndexCase{"LocalResetPastTheLevel", {"LD SM0", "RST LM64"}, 65, k_noUnits, -1, nullptr, NeighbourLevelOn},
        structIndexCase{"LocalSetAtTheLargestByte", {"LD SM0", "SET LM255"}, 65},
        structIndexCase{"LocalContactPastTheLevel", {"LD LM64", "OUT Y0"}, 65},
        structIndexCase{"LocalBitOperandPastTheLevel", {"LD SM0", "ALT LM64"}, 65},
        // A switched-off area walks over them without a write and without an error.
        structIndexCase{"SwitchedOffAreaOverBadNumbers", {"LDI SM0", "MC K0", "OUT LM64", "EU 1000", "MCR K0"}, 0,
                        k_noUnits, -1, nullptr, NeighbourLevelOn},
        // Steps: numbers within the S area and below 1000, refused by the check.
        structIndexCase{"StepPastTheTable", {"LD SM0", "STL S1000", "RET"}, 60},
        structIndexCase{"StepPastASmallArea", {"LD SM0", "STL S128", "RET"}, 60, k_noUnits, -1, SmallAreas},
        structIndexCase{"StepCoilPastASmallArea", {"LD SM0", "SET S128"}, 60, k_noUnits, -1, SmallAreas},
        structIndexCase{"StepOutPastTheTable", {"LD SM0", "OUT S1000"}, 60},
        structIndexCase{"StepResetPastTheTable", {"LD SM0", "RST S65535"}, 60},
        // Basic instructions against the areas of the model, at the first
        // number outside and at the largest.
        structIndexCase{"InputPastTheArea", {"LD X16", "OUT Y0"}, 65, k_noUnits, -1, SmallAreas},
        structIndexCase{"OutputPastTheArea", {"LD SM0", "OUT Y16"}, 65, k_noUnits, -1, SmallAreas},
        structIndexCase{"RelayPageOutsideTheArea", {"LD SM0", "SET M1024"}, 65, k_noUnits, -1, SmallAreas},
        structIndexCase{"RelayOfTheLargestNumber", {"LD SM0", "OUT M65535"}, 65},
        structIndexCase{"SystemRelayPastTheArea", {"LD SM0", "OUT SM256"}, 65, k_noUnits, -1, SmallAreas},
        structIndexCase{"StepContactPastTheArea", {"LD S1000", "OUT Y0"}, 65},
        structIndexCase{"TimerContactPastTheArea", {"LD T128", "OUT Y0"}, 65, k_noUnits, -1, SmallAreas},
        structIndexCase{"CounterContactPastTheArea", {"LD C128", "OUT Y0"}, 65, k_noUnits, -1, SmallAreas},
        // Counters whose value tables end.
        structIndexCase{"UpDownCounterBelowItsRange", {"LD SM0", "DCNT C199 K5"}, 65},
        structIndexCase{"UpDownCounterAboveItsRange", {"LD SM0", "DCNT C236 K5"}, 65},
        // Loops: eight open per level.
        structIndexCase{"NextWithoutALoop", {"LD SM0", "NEXT"}, 65},
        structIndexCase{"NextReachedByAJumpIntoALoop", JumpIntoLoops(1), 65},
        structIndexCase{"JumpOverMoreLoopsThanALevelHolds", JumpIntoLoops(300), 65},
        structIndexCase{"NinthNestedLoop", NestedLoops(9), 66},
        // Calls: eight levels of local elements, 64 bit and 64 word slots each.
        structIndexCase{"CallsDeeperThanTheLevels", {"LD SM0", k_callSelf}, 66, {k_sbr, "LD SM0", k_callSelf, "SRET"}},
        structIndexCase{"SixtyFiveBitInputs", CallWith(65, 1, "0x0100 0"), 65, k_plainSubroutine},
        structIndexCase{"ThirtyThreeDoubleWordInputs", CallWith(33, 8, "0x1100 0 0"), 65, k_plainSubroutine},
        structIndexCase{"SixtyFiveWordOutputs", CallWith(65, 2, "0x1100 0", true), 65, k_emptySubroutine},
        structIndexCase{"SubroutineNumberPastTheTable", {}, 60, {"SBR 256", "SRET"}},
        structIndexCase{"InterruptSourcePastTheTable", {}, 60, {"INTR 40", "IRET"}},
        // Generator instances 0..99; hour meters 0..255 (a larger one does nothing).
        structIndexCase{"RampInstancePastTheTable", {"LD SM0", "RAMP K0 K100 D0 K4 M0"}, 65, k_noUnits, 100},
        structIndexCase{"SawtoothInstanceOfTheLargestNumber", {"LD SM0", "HACKLE K0 K90 D0 K4 M0"}, 65, k_noUnits, 0xFFFF},
        structIndexCase{"TriangleOffWithABadInstance", {"LDI SM0", "TRIANGLE K0 K90 D0 K4 M0"}, 65, k_noUnits, 100},
        structIndexCase{"HourMeterPastTheTable", {"LD SM0", "HOUR K1 D0 Y0"}, 0, k_noUnits, 256},
        // Pulse outputs, speed inputs and high-speed counters by channel.
        structIndexCase{"PulseTrainOnAThirdOutput", {"LD SM0", "PLSY K100 K10 Y2"}, 65},
        structIndexCase{"PulseWidthOnAThirdOutput", {"LD SM0", "PWM K10 K100 Y5"}, 65},
        structIndexCase{"SpeedOfASeventhInput", {"LD SM0", "SPD X6 K100 D0"}, 65},
        structIndexCase{"HighSpeedCounterBelowItsRange", {"LD SM0", "HCNT C235 K100"}, 65},
        structIndexCase{"CompareTargetPastTheArea", {"LD SM0", "DHSCS K10 C236 Y300"}, 65},
        structIndexCase{"CompareInterruptPastTheSources", {"LD SM0", "DHSCI K10 C236 K40"}, 65},
        structIndexCase{"CompareTablePastTheArea", {"LD SM0", "DHST D7990 K4 C236"}, 65},
        // Index registers and element numbers of operands.
        structIndexCase{"IndexBelowTheArea", {"LD SM0", "MOV K5 D0Z0"}, 65, k_noUnits, -1, nullptr, Z0Minus1},
        structIndexCase{"IndexPastTheArea", {"LD SM0", "MOV K5 D7950Z0"}, 65, k_noUnits, -1, nullptr, Z0Is100},
        structIndexCase{"NoSuchIndexRegister", {"LD SM0", "MOV K5 D0Z16"}, 65},
        structIndexCase{"IndexedBitGroupBelowTheArea", {"LD SM0", "MOV K5 K2Y0Z1"}, 65, k_noUnits, -1, nullptr, Z1Minus8},
        structIndexCase{"BitGroupRunningPastTheArea", {"LD SM0", "MOV K5 K4M2040"}, 65},
        structIndexCase{"LocalWordPastTheLevel", {"LD SM0", "MOV K5 V64"}, 65},
        structIndexCase{"LocalBitGroupPastTheLevel", {"LD SM0", "MOV K5 K4LM56"}, 65, k_noUnits, -1, nullptr,
                        NeighbourLevelOn},
        structIndexCase{"TimerValuePastTheTable", {"LD SM0", "MOV K5 TV256"}, 65},
        structIndexCase{"SixteenBitCounterValuePastItsTable", {"LD SM0", "MOV K5 CV200"}, 65},
        structIndexCase{"ThirtyTwoBitCounterValuePastItsTable", {"LD SM0", "DMOV K5 CV256"}, 65},
        structIndexCase{"StackTablePastTheArea", {"LD SM0", "PUSH K1 D7999 K5"}, 65},
        structIndexCase{"BitOfAWordPastItsSixteen", {"LD SM0", "BSET D0 K16"}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
