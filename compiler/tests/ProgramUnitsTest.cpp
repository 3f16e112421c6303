// Unit checks and CALL linking over several program units.

#include "UnitsEnv.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ProgramUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(ShippedModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
    const structCommand* FindCommand(CLexer& lexer, const std::string& name)
    {
        for (const structCommand* command : lexer.GetCommands())
            if (command->strName == name)
                return command;
        return nullptr;
    }
    CModelEnv env;
};

TEST_F(ProgramUnitsTest, JumpToALabelOfAnotherUnitIsRefusedAtTheJumpLine)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "", "CJ 7", "LBL 8"});
    d.Unit(k_nProgSubroutine, 1, "SUB", {"LBL 7", "LD X0", "CJ 7"});
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, "E0026");
    EXPECT_EQ(messages[0].argument, "7");
    EXPECT_EQ(messages[0].line, 3);
}

// The shipped models have no F or H operands: the commands are placed as the
// line check would leave them.
class CBudgetLexer : public CLexer {
public:
    using CLexer::CLexer;
    void AddOperands(const std::string& letters, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* command = new structCommand;
            command->strName = "LD";
            auto* operand = new structOperand;
            operand->strElement = letters;
            operand->strText = letters + std::to_string(i);
            command->mapOperand[0] = operand;
            m_lstCommand.push_back(command);
        }
    }
};

TEST_F(ProgramUnitsTest, FAndHOperandBudgetIs900)
{
    CBudgetLexer lexer(0, &env.dc);
    lexer.AddOperands("F", 225);
    EXPECT_EQ(lexer.CheckFHSum(), 1);
    EXPECT_TRUE(CompileCodes().empty());
    lexer.AddOperands("F", 1);
    EXPECT_EQ(lexer.CheckFHSum(), 0);
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, "E1141");
    EXPECT_EQ(messages[0].argument, "F0");

    CErrorCenter::ClearAllMessage();
    CBudgetLexer mixed(0, &env.dc);
    mixed.AddOperands("H", 150); // 900
    mixed.AddOperands("f", 5);   // lower case is no F operand
    EXPECT_EQ(mixed.CheckFHSum(), 1);
    mixed.AddOperands("H", 1);
    EXPECT_EQ(mixed.CheckFHSum(), 0);
}

struct structCallCase {
    const char* name;
    std::string call;
    std::vector<CLVTItem> params;
    std::vector<std::string> codes;
};

class CallCheck : public ProgramUnitsTest, public ::testing::WithParamInterface<structCallCase> {};

TEST_P(CallCheck, ReportsAtTheCallLine)
{
    const structCallCase& c = GetParam();
    CLVTList params;
    for (const CLVTItem& item : c.params)
        params.Add(item);
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "", c.call});
    d.Unit(k_nProgSubroutine, 2, "SUB", {"LD X1", "OUT Y1"}, &params);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    d.lexer.LinkProgram();
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), c.codes.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].code, c.codes[i]);
        EXPECT_EQ(messages[i].line, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallCheck,
    ::testing::Values(
        structCallCase{"TooFewParameters", "CALL SUB D0", {Param("a", LVT_IN, 4), Param("b", LVT_IN, 4)}, {"E0017"}},
        structCallCase{"UnknownName", "CALL NOSUCH D0", {Param("a", LVT_IN, 4)}, {"E0019"}},
        structCallCase{"NameIsTheMnemonic", "CALL CALL", {}, {"E0030"}},
        structCallCase{"DoubleWordPastTheArea", "CALL SUB D7999", {Param("a", LVT_IN, 16)}, {"E0006"}},
        structCallCase{"DoubleWordPastTheLocalArea", "CALL SUB V63", {Param("a", LVT_IN, 8)}, {"E0006"}},
        structCallCase{"LocalWordsAsWords", "CALL SUB V62 V63", {Param("a", LVT_IN, 8), Param("b", LVT_OUT, 2)}, {}},
        structCallCase{"AnUntypedRowIsNoParameter", "CALL SUB D0", {Param("a", LVT_IN, 4), Param("b", LVT_IN, 0)}, {}},
        structCallCase{"SystemBitAsOutput", "CALL SUB SM10", {Param("a", LVT_OUT, 1)}, {"E0079"}},
        structCallCase{"WrongType", "CALL SUB X0", {Param("a", LVT_IN, 4)}, {"E0018"}},
        structCallCase{"ReadOnlyToOutput", "CALL SUB 5", {Param("a", LVT_OUT, 4)}, {"E0080"}},
        structCallCase{"ReadOnlyToInOut", "CALL SUB 5", {Param("a", LVT_INOUT, 4)}, {"E0080"}},
        structCallCase{"WritableToInOut", "CALL SUB D0", {Param("a", LVT_INOUT, 4)}, {}},
        structCallCase{"Matching", "CALL SUB D0 M3", {Param("a", LVT_IN, 4), Param("b", LVT_OUT, 1)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramUnitsTest, ConstantGivenToARealParameterBecomesReal)
{
    CLVTList params;
    params.Add(Param("x", LVT_IN, 32));
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "CALL SUB 5"});
    d.Unit(k_nProgSubroutine, 2, "SUB", {}, &params);
    d.lexer.LinkProgram();
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    const structCommand* call = FindCommand(d.lexer, "CALL");
    ASSERT_NE(call, nullptr);
    const structOperand* five = call->mapOperand.at(1);
    float value = 0;
    std::memcpy(&value, &five->nValue, sizeof value);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(five->nValueType, 32u);
    EXPECT_EQ(five->nCastInfo & 0xFFFF, 4u);
}

TEST_F(ProgramUnitsTest, TimerGivenToAWordParameterIsItsCurrentValue)
{
    CLVTList params;
    params.Add(Param("t", LVT_IN, 4));
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "CALL SUB T3"});
    d.Unit(k_nProgSubroutine, 2, "SUB", {}, &params);
    d.lexer.LinkProgram();
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    const structOperand* timer = FindCommand(d.lexer, "CALL")->mapOperand.at(1);
    EXPECT_EQ(timer->nCastInfo >> 8, 21u); // TV
    EXPECT_EQ(timer->nValueType, 4u);
}

TEST_F(ProgramUnitsTest, RecursiveCallsAreCountedAsErrors)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "CALL A"});
    d.Unit(k_nProgSubroutine, 1, "A", {"LD X0", "CALL B"});
    d.Unit(k_nProgSubroutine, 2, "B", {"LD X0", "CALL A"});
    EXPECT_EQ(d.lexer.LinkProgram(), 1);
    EXPECT_EQ(d.lexer.GetErrorCount(), 1);
    ASSERT_EQ(CompileMessages().size(), 1u);
    EXPECT_EQ(CompileMessages()[0].argument, "A->B->A");
}

TEST_F(ProgramUnitsTest, HeadingsAndEnds)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "OUT Y0"});
    d.Unit(k_nProgSubroutine, 3, "SUB3", {"LD X1", "OUT Y1"});
    d.Unit(k_nProgInterrupt, 1, "INT1", {});
    std::vector<std::string> names;
    for (const structCommand* command : d.lexer.GetCommands()) {
        std::string text;
        CLexer::FormatCommandLine(command, text);
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LD  X0", "OUT  Y0", "FEND ", "SBR  3", "LD  X1", "OUT  Y1",
                                               "SRET ", "INTR  1", "IRET "}));
}

} // namespace
