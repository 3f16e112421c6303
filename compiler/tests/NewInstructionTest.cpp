// An instruction added in one place, the definition source of a test model
// (data/INSTRUCTION_clamp.xml: CLAMP, which no shipped set has), reaches
// everything that reads instruction facts: the instruction tree in both
// languages, the compiler and the simulated PLC's length table.

#include "UnitsEnv.h"

#include "clamp/InstructionTable.h"
#include "defs/ThreadLanguage.h"
#include "sim/InstructionLengths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* k_szTree = "//INSTRUCTION_DESC/INSTRUCTTYPE/instruct";
constexpr const char* k_szClampOperands = "//INSTRUCTION_DESC/INSTRUCTION/CLAMP/operand";

std::string ClampModel()
{
    return std::string(COMPILER_FIXTURE_DIR) + "/QXCLAMP.so";
}

// The model's instruction set as the editor's instruction tree reads it, in a language.
struct structTree {
    std::vector<std::string> entries;
    std::vector<std::string> operands;
};

structTree TreeIn(unsigned short language)
{
    structTree tree;
    defs::g_fSetThreadLangID(language);
    CModelEnv env;
    const bool loaded = env.Load(ClampModel());
    EXPECT_TRUE(loaded) << ClampModel();
    if (loaded) {
        EXPECT_EQ(env.inst->GetInsByFuncType(k_szTree, 5, tree.entries, INSTRUCT_TREE_DESCRIBED), 1);
        EXPECT_EQ(env.inst->GetOperandDesc(k_szClampOperands, tree.operands), 1);
    }
    defs::g_fSetThreadLangID(0);
    return tree;
}

TEST(NewInstruction, StandsInTheInstructionTreeInBothLanguages)
{
    const structTree english = TreeIn(defs::k_nLangIdEnglish);
    EXPECT_EQ(english.entries, (std::vector<std::string>{"CLAMP(limit a value to a range)"}));
    EXPECT_EQ(english.operands, (std::vector<std::string>{"Source Data", "Lower Limit", "Upper Limit", "Target Data"}));
    const structTree chinese = TreeIn(defs::k_nLangIdChinese);
    EXPECT_EQ(chinese.entries, (std::vector<std::string>{"CLAMP（将数值限制在范围内）"}));
    EXPECT_EQ(chinese.operands, (std::vector<std::string>{"源数据", "下限", "上限", "目标数据"}));
}

TEST(NewInstruction, CompilesToItsRecordAndTheSimulatorStepsItsLength)
{
    CErrorCenter::ClearAllMessage();
    CModelEnv env;
    ASSERT_TRUE(env.Load(ClampModel()));
    CLexer lexer(0, &env.dc);
    ASSERT_EQ(lexer.CompileLine("CLAMP D0 10 100 D1"), 1);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    CUCodeStream stream(true);
    stream.WriteCommand(lexer.GetCommands().back());
    // The opcode, then per operand its kind word and value: D0, 10, 100, D1.
    EXPECT_EQ(Hex(stream.GetData()), "F3 F0 11 00 00 00 00 00 00 0A 00 00 00 64 11 00 00 01");
    CErrorCenter::ClearAllMessage();

    // The generated table of the model's definition gives the simulator its length.
    static_assert(clamp_inst::Opcode::CLAMP == 0xF3F0);
    const std::vector<sim::structInstructionLength> lengths = sim::g_fInstructionLengthsOf(clamp_inst::k_arrInstructions);
    auto clamp = std::find_if(lengths.begin(), lengths.end(),
                              [](const sim::structInstructionLength& entry) { return entry.code == 0xF3F0; });
    ASSERT_NE(clamp, lengths.end());
    EXPECT_EQ(clamp->length, stream.GetData().size());
    EXPECT_FALSE(clamp->noEffect);
    // The shipped instruction set has no such instruction: the simulated PLC
    // of the shipped models refuses it.
    EXPECT_FALSE(sim::g_fEngineAcceptsCode(0xF3F0));
}

} // namespace
