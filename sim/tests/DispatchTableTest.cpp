// The handler lists of the instruction families against the instruction
// lengths: every code with a handler is one the program check accepts, and
// no code has two handlers.

#include "SimHarness.h"

#include "sim/ExecUCode.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using sim::CExecUCode;

TEST(DispatchTableTest, EveryFamilyCodeHasALengthAndOneHandler)
{
    size_t count = 0;
    const sim::structInstructionLength* lengths = sim::g_fInstructionLengths(count);
    std::map<uint16_t, const sim::structInstructionLength*> byCode;
    for (size_t i = 0; i < count; ++i)
        byCode[lengths[i].code] = &lengths[i];

    std::set<uint16_t> bound;
    size_t total = 0;
    for (auto family : {CExecUCode::CompareBindings(), CExecUCode::MoveBindings(), CExecUCode::ArithmeticBindings(),
                        CExecUCode::ShiftBindings(), CExecUCode::ConvertBindings(), CExecUCode::TableBindings(),
                        CExecUCode::ClockBindings(), CExecUCode::WaveBindings(), CExecUCode::PulseBindings(),
                        CExecUCode::HighSpeedBindings(), CExecUCode::ControlBindings(), CExecUCode::StepLadderBindings()}) {
        for (const CExecUCode::structBinding& b : family) {
            ++total;
            EXPECT_TRUE(bound.insert(b.code).second) << std::hex << b.code << " has two handlers";
            if (b.code == inst::Opcode::CALL)
                continue; // its length follows from its parameters
            auto it = byCode.find(b.code);
            ASSERT_NE(it, byCode.end()) << std::hex << b.code << " has no length";
            EXPECT_FALSE(it->second->noEffect) << std::hex << b.code;
            EXPECT_NE(b.handler, nullptr);
        }
    }
    EXPECT_EQ(bound.size(), total);
}

TEST(DispatchTableTest, RelationGroupsFollowTheDefinition)
{
    // Each comparison contact reads its relation from the code's place in
    // its group of six: =, >, <, <>, <=, >=.
    const char* suffixes[] = {"0", "2", "1", "12", "10", "20"};
    for (const char* group : {"LD", "AND", "OR", "LDD", "ANDD", "ORD", "LDR", "ANDR", "ORR", "DCMP", "TCMP"}) {
        const inst::structInstructionEntry* first = inst::g_fFindInstruction(std::string(group) + "0");
        ASSERT_NE(first, nullptr) << group;
        for (unsigned r = 0; r < 6; ++r) {
            const inst::structInstructionEntry* entry = inst::g_fFindInstruction(std::string(group) + suffixes[r]);
            ASSERT_NE(entry, nullptr) << group << suffixes[r];
            EXPECT_EQ(entry->nCode, first->nCode + r) << entry->strName;
        }
    }
}

} // namespace

namespace {

// The engine executes every instruction of the definition but these:
// TRANS is the compiler's mark for a step transition and END the word that
// closes the program after its last unit, neither ever executed; MODLINK
// and the CAN links belong to module families the simulated PLC does not
// have, and the program check refuses a program that holds them (60).
TEST(DispatchTableTest, TheEngineExecutesEveryDefinedInstruction)
{
    sim::CExecUCode engine;
    std::vector<std::string> missing;
    for (const inst::structInstructionEntry& entry : inst::k_arrInstructions) {
        if (entry.nCode == inst::Opcode::TRANS || entry.nCode == inst::Opcode::END)
            continue;
        if (!engine.Executes(entry.nCode))
            missing.emplace_back(entry.strName);
    }
    const std::vector<std::string> refused{"MODLINK", "CANXMT", "CANRCV", "CANMXMT"};
    EXPECT_EQ(missing, refused);
    EXPECT_FALSE(engine.Executes(0xFFF0)) << "an unknown code is not executed";
}

// Every instruction without effect in the simulator (links, positioning,
// communication) is stepped over by its length: the coil after them all
// is reached and no error is reported.
TEST(DispatchTableTest, InstructionsWithoutEffectAreSteppedOver)
{
    size_t count = 0;
    const sim::structInstructionLength* lengths = sim::g_fInstructionLengths(count);
    std::set<uint16_t> passive;
    for (size_t i = 0; i < count; ++i)
        if (lengths[i].noEffect)
            passive.insert(lengths[i].code);
    for (const CExecUCode::structBinding& b : CExecUCode::ClockBindings())
        if (b.handler == &CExecUCode::f_CI_ABS || b.handler == &CExecUCode::f_CI_DSZR)
            passive.insert(b.code);
    std::vector<std::string> lines{"LD SM0"};
    for (uint16_t code : passive) {
        size_t length = 0;
        for (size_t i = 0; i < count; ++i)
            if (lengths[i].code == code)
                length = lengths[i].length;
        ASSERT_GE(length, 2u) << std::hex << code;
        lines.push_back(".word " + std::to_string(code));
        // Operands of zeros: a constant 0 for every operand.
        for (size_t b = 2; b < length; b += 2)
            lines.push_back(".word 0");
    }
    lines.insert(lines.end(), {"LD SM0", "OUT Y0", "FEND"});
    for (uint16_t code : {inst::Opcode::MODBUS, inst::Opcode::VQFWD, inst::Opcode::VQRD, inst::Opcode::XMT,
                          inst::Opcode::DRVA, inst::Opcode::DSZR, inst::OtherCode::PR, uint16_t{0xF0BB}, uint16_t{0xF2D5}})
        EXPECT_TRUE(passive.count(code)) << std::hex << code;
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(simtest::Code(lines)));
    plc.Run();
    ASSERT_EQ(plc.Env().run_state, 3) << "the program check refused a code";
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
}

} // namespace
