// The instruction checks: value rules of single instructions, model rules,
// instance numbers and count limits, and the fast-input conflicts between
// HCNT, SPD and interrupt programs, in compile and in verify modes.

#include "ModelEnv.h"

#include "compiler/InstructionRules.h"
#include "defs/ErrorTextSource.h"
#include "model/ErrorCenter.h"

#include <gtest/gtest.h>

#include <sstream>
#include "platform/tests/TestCaseName.h"
#include "platform/tests/LastOf.h"

namespace {

std::string FixtureModel(const char* name)
{
    return std::string(COMPILER_FIXTURE_DIR) + "/" + name + ".so";
}

std::string ModelPath(const std::string& model)
{
    return model == "QX310KA" ? ShippedModel() : FixtureModel(model.c_str());
}

// A lexer that can check the heading of an interrupt program the way the
// unit start does, and can change operand texts before the checks run.
class CRulesLexer : public CLexer {
public:
    using CLexer::CLexer;
    std::string forcedText; // replaces operand 1's text before the checks
    unsigned forcedOperand = 0;

    void CheckInterruptHeading(unsigned event)
    {
        m_nMode = 1;
        structCommand* heading = NewCommand("INTR");
        heading->nCode = 0xF002;
        heading->mapOperand[0] = NewOperand(std::to_string(event));
        heading->mapOperand[0]->nValue = event;
        m_pInstLexer->ParseCommand(heading);
        m_pCurCommand = heading;
        CheckInstruction();
        m_lstCommand.push_back(heading);
    }

protected:
    int CheckInstruction() override
    {
        if (!forcedText.empty())
            m_pCurCommand->mapOperand[forcedOperand]->strText = forcedText;
        return CLexer::CheckInstruction();
    }
};

struct structMessage {
    std::string strCode;
    std::string strArgument;
    std::string strMessage;
    int nLine = 0;
    int nPosKind = 0;
};

class InstructionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ILexerCreater creater;
        m_pSource = std::make_unique<CErrorTextSource>(creater.CreateErrorLexer());
        CErrorCenter::SetErrorTextSource(m_pSource.get());
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override
    {
        CErrorCenter::ClearAllMessage();
        CErrorCenter::SetErrorTextSource(nullptr);
    }
    static std::vector<structMessage> Messages()
    {
        std::vector<structMessage> out;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            out.push_back({m.strCode, m.strArgument, m.strMessage, m.nLDRow, m.nPosKind});
        return out;
    }
    // "code argument" of every compile message, in order.
    static std::vector<std::string> CompileCodes()
    {
        std::vector<std::string> out;
        for (const structMessage& m : Messages())
            out.push_back(m.strCode + " " + m.strArgument);
        return out;
    }
    static void CompileLines(CLexer& lexer, const std::string& lines)
    {
        lexer.BeginUnit("MAIN.il");
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            lexer.CompileLine(line);
    }
    static std::vector<std::string> VerifyCodes(CLexer& lexer, const std::string& line, unsigned mode)
    {
        structCheckResult r;
        lexer.ExecuteVerify(line.c_str(), &r, mode);
        std::vector<std::string> out;
        for (size_t i = 0; i < r.arrErrorCode.size(); ++i)
            out.push_back(r.arrErrorCode[i] + " " + r.arrErrorText[i]);
        return out;
    }
    std::unique_ptr<CErrorTextSource> m_pSource;
};

using Codes = std::vector<std::string>;

struct RuleCase {
    const char* model;
    const char* lines;   // compiled in order; the last one is also verified
    Codes compile;       // messages of the compile, "code argument"
    Codes verify;        // messages of the editors' check (mode 0) of the last line
};

class RuleTable : public InstructionCheckTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTable, MessagesInCompileAndVerifyModes)
{
    const RuleCase& c = GetParam();
    CModelEnv env;
    ASSERT_TRUE(env.Load(ModelPath(c.model))) << c.model;
    {
        CLexer lexer(0, &env.dc);
        CompileLines(lexer, c.lines);
        EXPECT_EQ(CompileCodes(), c.compile) << c.model << ": " << c.lines;
    }
    std::string last = c.lines;
    if (size_t cut = last.rfind('\n'); cut != std::string::npos)
        last = last.substr(cut + 1);
    CLexer verifier(0, &env.dc);
    EXPECT_EQ(VerifyCodes(verifier, last, 0), c.verify) << c.model << ": " << last;
}

INSTANTIATE_TEST_SUITE_P(ModelRules, RuleTable,
    ::testing::Values(
        // A failing go-on rule lets the next one speak in a compile; the editor sees the first.
        RuleCase{"QXWIDE", "DHST D0 0 C260", {"E0045 0", "E0041 C260"}, {"E0045 0"}},
        RuleCase{"QXWIDE", "DHST D0 128 C255", {}, {}},
        RuleCase{"QXNWIDE", "DHST D0 0 C260", {}, {}},
        RuleCase{"QXWIDE", "DHSCR 100 C236 C237", {"E0025 DHSCR"}, {"E0025 DHSCR"}},
        RuleCase{"QXWIDE", "HCNT C260 100", {"E0041 C260"}, {"E0041 C260"}},
        RuleCase{"QXNWIDE", "HCNT C296 100", {}, {}},
        RuleCase{"QXNWIDE", "HCNT C297 100", {"E0041 C297"}, {"E0041 C297"}},
        RuleCase{"QXWIDE", "SPD X10 100 D10", {"E1140 X10"}, {"E1140 X10"}},
        RuleCase{"QXNWIDE", "SPD X17 100 D10", {}, {}},
        // The plain QX310 library checks no HCNT at all.
        RuleCase{"QX310", "HCNT C300 100\nHCNT C300 100", {}, {}},
        // Pulse outputs.
        RuleCase{"QX310KA", "PLSY 1000 100 Y2", {"E1140 Y2"}, {"E1140 Y2"}},
        RuleCase{"QX310KA", "PLSY 1000 100 Y1", {}, {}},
        RuleCase{"QXFREE", "PLSY 1000 100 Y13", {}, {}},
        RuleCase{"QXFREE", "PLSY 1000 100 Y14", {"E1140 Y14"}, {"E1140 Y14"}},
        RuleCase{"QXFREE", "PLSY 100001 -1 Y14", {"E0046 100001", "E0047 -1", "E1140 Y14"}, {"E0046 100001"}},
        RuleCase{"QX310KA", "PLSR 30000 100 1000 Y0", {}, {}},
        RuleCase{"QX310KA", "PLSR 40001 100 1000 Y0", {"E0049 40001"}, {"E0049 40001"}},
        RuleCase{"QX310KA", "PWM 20 10 Y0", {"E0086 PWM"}, {"E0086 PWM"}},
        // Ports.
        RuleCase{"QX310KA", "MODBUS 2 D0 M0", {}, {}},
        RuleCase{"QX310KA", "MODBUS 0 D0 M0", {"E0087 0"}, {"E0087 0"}},
        RuleCase{"QXFREE", "MODBUS 0 D0 M0", {}, {}},
        RuleCase{"QXFREE", "MODBUS 3 D0 M0", {"E1143 3"}, {"E1143 3"}},
        RuleCase{"QX310KA", "MODRW 2 1 3 100 1 D0", {"E0091 2"}, {"E0091 2"}},
        RuleCase{"QX310KA", "XMT D0 10 2", {}, {}},
        // EROM area, filter limit.
        RuleCase{"QX310KA", "EROMWR D7690 16", {}, {}},
        RuleCase{"QX310KA", "EROMWR D5999 1", {"E1129 D5999"}, {"E1129 D5999"}},
        RuleCase{"QX310KA", "EROMWR D7699 301", {"E1138 301", "E1139 EROMWR"}, {"E1138 301"}},
        RuleCase{"QXFREE", "EROMWR D7699 301", {"E1139 EROMWR"}, {"E1139 EROMWR"}},
        RuleCase{"QXFREE", "EROMWR D7599 400", {}, {}},
        RuleCase{"QXFREE", "REFF 61", {"E0060 60"}, {"E0060 60"}},
        RuleCase{"QX310KA", "REFF 64", {}, {}},
        RuleCase{"QX310KA", "REFF 65", {"E0060 64"}, {"E0060 64"}}),
    TARVIK_CASE_NAME(lines));

INSTANTIATE_TEST_SUITE_P(ValueRules, RuleTable,
    ::testing::Values(
        RuleCase{"QX310KA", "MC 8", {"E0040 MC"}, {"E0040 MC"}},
        RuleCase{"QX310KA", "MC 7", {}, {}},
        RuleCase{"QX310KA", "CJ 128", {"E0078 128"}, {"E0078 128"}},
        RuleCase{"QX310KA", "CTU C199 5", {}, {}},
        // C200 on is a 32-bit counter: the type check speaks first.
        RuleCase{"QX310KA", "CTU C200 5", {"E0004 C200", "E0044 C200"}, {"E0004 C200"}},
        RuleCase{"QX310KA", "DCNT C199 D0", {"E0004 C199", "E0052 C199"}, {"E0004 C199"}},
        RuleCase{"QX310KA", "DCNT C236 D0", {"E0052 C236"}, {"E0052 C236"}},
        RuleCase{"QX310KA", "SWAP K2Y0", {"E0070 K2Y0"}, {"E0070 K2Y0"}},
        RuleCase{"QX310KA", "SWAP D0", {}, {}},
        RuleCase{"QX310KA", "XCH K4M0 D0", {"E0072 D0"}, {"E0072 D0"}},
        RuleCase{"QX310KA", "XCH K4M0 K2M16", {"E0071 XCH"}, {"E0071 XCH"}},
        RuleCase{"QX310KA", "XCH D0 K4M0", {"E0072 XCH"}, {"E0072 XCH"}},
        RuleCase{"QX310KA", "XCH K4M0 K4M16", {}, {}},
        // A failing go-on rule and a failing stop rule of the same instruction.
        RuleCase{"QX310KA", "BMOV K4M0 K2M16 0", {"E0071 BMOV", "E0047 0"}, {"E0071 BMOV"}},
        RuleCase{"QX310KA", "WSFL K4X0 K4M0 D0 8", {}, {}},
        RuleCase{"QX310KA", "WSFL K4X0 K4M0 4 8", {"E0085 WSFL"}, {"E0085 WSFL"}},
        RuleCase{"QX310KA", "NEG -32768 D0", {"E0088 -32768"}, {"E0088 -32768"}},
        RuleCase{"QX310KA", "NEG -32767 D0", {}, {}},
        RuleCase{"QX310KA", "DNEG -2147483648 D0", {"E0089 -2147483648"}, {"E0089 -2147483648"}},
        RuleCase{"QX310KA", "POWER 0.0 -1.0 D0", {"E0016 POWER"}, {"E0016 POWER"}},
        RuleCase{"QX310KA", "POWER -2.0 0.5 D0", {"E0016 POWER"}, {"E0016 POWER"}},
        RuleCase{"QX310KA", "POWER -2.0 3.0 D0", {}, {}},
        RuleCase{"QX310KA", "ROR K2Y0 D0 5", {"E0070 K2Y0"}, {"E0070 K2Y0"}},
        RuleCase{"QX310KA", "REF X10 16", {}, {}},
        RuleCase{"QX310KA", "REF X4 8", {"E0076 X4"}, {"E0076 X4"}},
        RuleCase{"QX310KA", "REF X10 12", {"E0061 12"}, {"E0061 12"}},
        RuleCase{"QX310KA", "SEG 16 D0", {"E0055 16"}, {"E0055 16"}},
        RuleCase{"QX310KA", "BSET D0 16", {"E0055 16"}, {"E0055 16"}},
        RuleCase{"QX310KA", "ITA D0 D10 257", {"E1135 257"}, {"E1135 257"}},
        RuleCase{"QX310KA", "ASC AB~ D0", {}, {}},
        RuleCase{"QX310KA", "ASC A\x01" "B D0", {"E1124 "}, {"E1124 "}},
        RuleCase{"QX310KA", "ASC A\x7f D0", {"E1124 "}, {"E1124 "}}),
    TARVIK_CASE_NAME(lines));

// Every rule code of the rule table that a shipped instruction can reach,
// with the value on each side of its bound (the QX380 limits on a QX380
// model, the others on QX310KA). Where the operand's kind check speaks
// first, the compile still reaches the rule (both go on).
INSTANTIATE_TEST_SUITE_P(Bounds, RuleTable,
    ::testing::Values(
        RuleCase{"QX310KA", "PLSY 100000 10 Y0", {}, {}},
        RuleCase{"QX310KA", "PLSY 100001 10 Y0", {"E0046 100001"}, {"E0046 100001"}},
        RuleCase{"QX380W", "PLSY 200000 10 Y0", {}, {}},
        RuleCase{"QX380W", "PLSY 200001 10 Y0", {"E0120 200001"}, {"E0120 200001"}},
        RuleCase{"QX310KA", "PLSR 30000 12 1000 Y0", {}, {}},
        RuleCase{"QX310KA", "PLSR 30000 11 1000 Y0", {"E0050 11"}, {"E0050 11"}},
        RuleCase{"QX310KA", "PWM 0 1 Y0", {}, {}},
        RuleCase{"QX310KA", "PWM -1 1 Y0", {"E0004 -1", "E0069 -1"}, {"E0004 -1"}},
        RuleCase{"QX310KA", "PWM 0 0 Y0", {"E0054 0"}, {"E0054 0"}},
        RuleCase{"QX310KA", "ZRN 100000 10 X0 Y0", {}, {}},
        RuleCase{"QX310KA", "ZRN 100001 10 X0 Y0", {"E1136 100001"}, {"E1136 100001"}},
        RuleCase{"QX310KA", "ZRN 9 10 X0 Y0", {"E1136 9"}, {"E1136 9"}},
        RuleCase{"QX310KA", "PLSV -100000 Y0 Y2", {}, {}},
        RuleCase{"QX310KA", "PLSV -100001 Y0 Y2", {"E1136 -100001"}, {"E1136 -100001"}},
        RuleCase{"QX380W", "PLSV 200000 Y0 Y2", {}, {}},
        RuleCase{"QX380W", "PLSV 200001 Y0 Y2", {"E1145 200001"}, {"E1145 200001"}},
        RuleCase{"QX310KA", "DRVI 1000 100000 Y0 Y2", {}, {}},
        RuleCase{"QX310KA", "DRVI 1000 100001 Y0 Y2", {"E1136 100001"}, {"E1136 100001"}},
        RuleCase{"QX310KA", "DRVA 1000 10 Y0 Y2", {}, {}},
        RuleCase{"QX310KA", "DRVA 1000 9 Y0 Y2", {"E1136 9"}, {"E1136 9"}},
        RuleCase{"QX380W", "DRVI 1000 200000 Y0 Y2", {}, {}},
        RuleCase{"QX380W", "DRVI 1000 200001 Y0 Y2", {"E0119 200001"}, {"E0119 200001"}},
        RuleCase{"QX380W", "DRVA 1000 100001 Y0 Y2", {}, {}},
        RuleCase{"QX310KA", "PLS D0 255 Y0", {}, {}},
        RuleCase{"QX310KA", "PLS D0 256 Y0", {"E0068 256"}, {"E0068 256"}},
        RuleCase{"QX310KA", "XMT D0 10 2", {}, {}},
        // The port is the third operand: QX310KA has COM0 to COM2.
        RuleCase{"QX310KA", "XMT D100 10 99", {"E0063 99"}, {"E0063 99"}},
        RuleCase{"QX310KA", "RCV D100 10 3", {"E0063 3"}, {"E0063 3"}},
        RuleCase{"QX310KA", "RCV D100 10 2", {}, {}},
        RuleCase{"QX310KA", "XMT 3 10 2", {"E0064 3"}, {"E0064 3"}},
        RuleCase{"QX310KA", "RCV D0 10 -1", {"E0004 -1", "E0063 -1"}, {"E0004 -1"}},
        RuleCase{"QX310KA", "RCV D0 -1 2", {"E0004 -1", "E0069 -1"}, {"E0004 -1"}},
        RuleCase{"QX310KA", "DROR K8M0 D0 5", {}, {}},
        RuleCase{"QX310KA", "DROR K4M0 D0 5", {"E0004 K4M0", "E0084 K4M0"}, {"E0004 K4M0"}},
        RuleCase{"QX310KA", "SUM D0 255 D10", {}, {}},
        RuleCase{"QX310KA", "SUM D0 256 D10", {"E0068 256"}, {"E0068 256"}},
        RuleCase{"QX310KA", "VQFWD 1 247", {}, {}},
        RuleCase{"QX310KA", "VQFWD 1 248", {"E1125 248"}, {"E1125 248"}},
        RuleCase{"QX310KA", "VQSTOP 1 1 2", {}, {}},
        RuleCase{"QX310KA", "VQSTOP 1 1 3", {"E1127 3"}, {"E1127 3"}},
        RuleCase{"QX310KA", "VQRDST 1 1 6 D0", {}, {}},
        RuleCase{"QX310KA", "VQRDST 1 1 7 D0", {"E1128 7"}, {"E1128 7"}}),
    TARVIK_CASE_NAME(lines));

TEST_F(InstructionCheckTest, AscCharacterCodesOtherThanZeroAndPrintableAreRefused)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    for (const auto& [text, refused] : std::vector<std::pair<const char*, bool>>{
             {"32", true}, {"0", false}, {"33", false}, {"126", false}, {"127", true}}) {
        CRulesLexer lexer(0, &env.dc);
        lexer.forcedText = text;
        EXPECT_EQ(VerifyCodes(lexer, "ASC A D0", 0), refused ? Codes{"E1124 "} : Codes{}) << text;
    }
}

TEST_F(InstructionCheckTest, MoveTargetsTakeTheSignednessOfTheSource)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CLexer lexer(0, &env.dc);
    for (const auto& [line, type] : std::vector<std::pair<const char*, uint16_t>>{
             {"MOV 40000 D0", 2}, {"MOV -1 D0", 4}, {"MOV K4X0 D0", 4}, {"DMOV -1 D0", 0x10},
             {"DMOV 100000 D0", 8}}) {
        structCheckResult r;
        ASSERT_EQ(lexer.ExecuteVerify(line, &r, 0), 1) << line;
        EXPECT_EQ(r.lstDataType, (std::vector<uint16_t>{type, type})) << line;
    }
}

TEST_F(InstructionCheckTest, ConversionModeReportsEveryGoOnRuleLikeACompile)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(FixtureModel("QXWIDE")));
    CLexer lexer(0, &env.dc);
    EXPECT_EQ(VerifyCodes(lexer, "DHST D0 0 C260", 2), (Codes{"E0045 0", "E0041 C260"}));
    EXPECT_EQ(lexer.GetResourceUsage().nHighSpeed, 0u);
}

TEST_F(InstructionCheckTest, AFailedHighSpeedInstructionStillTakesItsNumber)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(FixtureModel("QXWIDE")));
    CLexer lexer(0, &env.dc);
    CompileLines(lexer, "DHST D0 0 C260\nDHST D0 5 C240\nDHSCS 100 C236 M0");
    ASSERT_EQ(lexer.GetCommandCount(), 2);
    EXPECT_EQ(lexer.GetCommands().front()->nLine, 2);
    EXPECT_EQ(g_fLastOf(lexer.GetCommands())->nLine, 3);
}

TEST_F(InstructionCheckTest, TheHighSpeedLimitIsTheModelsMaxHcnt)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CLexer lexer(0, &env.dc);
    ASSERT_EQ(lexer.GetProgLimit()[k_nMaxHcnt], 255u);
    lexer.BeginUnit("MAIN.il");
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(lexer.CompileLine("DHSCS 100 C236 M0"), 1) << i;
    EXPECT_EQ(g_fLastOf(lexer.GetCommands())->nLine, 255);
    EXPECT_EQ(lexer.CompileLine("DHSCS 100 C236 M0"), 0);
    EXPECT_EQ(CompileCodes(), (Codes{"E0082 DHSCS"}));
}

TEST_F(InstructionCheckTest, TheSeventeenthEromWriteIsOverTheLimit)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CLexer lexer(0, &env.dc);
    lexer.BeginUnit("MAIN.il");
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(lexer.CompileLine("EROMWR D7000 10"), 1) << i;
    EXPECT_EQ(g_fLastOf(lexer.GetCommands())->nLine, 15);
    EXPECT_EQ(lexer.CompileLine("EROMWR D7000 10"), 0);
    std::vector<structMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].strCode, "E1130");
    EXPECT_EQ(messages[0].strMessage, "EROMWR:该指令的使用不能超过16条");
}

TEST_F(InstructionCheckTest, CommunicationInstructionsAreNumberedInEveryMode)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CLexer lexer(0, &env.dc);
    CompileLines(lexer, "MODBUS 1 D0 M0\nTMON T0 10\nMODBUS 2 D0 M0\nEROMWR D7000 1\nHOUR D0 D10 M0");
    std::vector<int> numbers;
    for (const structCommand* command : lexer.GetCommands())
        numbers.push_back(command->nLine);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(lexer.GetResourceUsage().nCommCount, 2u);

    CLexer verifier(0, &env.dc);
    VerifyCodes(verifier, "MODBUS 1 D0 M0", 0);
    VerifyCodes(verifier, "EROMWR D7000 1", 0);
    EXPECT_EQ(verifier.GetResourceUsage().nCommunication, 1u);
    EXPECT_EQ(verifier.GetResourceUsage().nCommCount, 0u);
    EXPECT_EQ(verifier.GetResourceUsage().nERom, 0u);
}

TEST_F(InstructionCheckTest, TheReffLimitTextCarriesTheModelsBound)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(FixtureModel("QXFREE")));
    CLexer lexer(0, &env.dc);
    CompileLines(lexer, "REFF 61");
    std::vector<structMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].strMessage, "REFF指令操作数的取值范围为0~60");
    EXPECT_EQ(messages[0].nLine, 1);
    EXPECT_EQ(messages[0].nPosKind, 3);
}

struct ConflictCase {
    const char* model;
    const char* lines;
    Codes compile;
    int line; // line of the last message
};

class ConflictTable : public InstructionCheckTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(ConflictTable, TheLaterUserReportsTheSharedInput)
{
    const ConflictCase& c = GetParam();
    CModelEnv env;
    ASSERT_TRUE(env.Load(ModelPath(c.model)));
    CLexer lexer(0, &env.dc);
    CompileLines(lexer, c.lines);
    EXPECT_EQ(CompileCodes(), c.compile) << c.lines;
    if (!c.compile.empty()) {
        EXPECT_EQ(g_fLastOf(Messages()).nLine, c.line) << c.lines;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ConflictTable,
    ::testing::Values(
        ConflictCase{"QX310KA", "HCNT C236 100\nHCNT C236 100", {"E1134 C236"}, 2},
        ConflictCase{"QX310KA", "HCNT C236 100\nSPD X0 100 D10", {"E0077 X0"}, 2},
        ConflictCase{"QX310KA", "SPD X0 100 D10\nSPD X0 100 D20", {"E1133 X0"}, 2},
        ConflictCase{"QX310KA", "SPD X1 100 D10\nHCNT C236 100", {}, 0},
        ConflictCase{"QXWIDE", "HCNT C301 100\nHCNT C244 100", {"E0077 X6"}, 2},
        ConflictCase{"QXWIDE", "HCNT C301 100\nHCNT C238 100\nHCNT C244 100", {"E0077 X2"}, 3},
        ConflictCase{"QXWIDE", "HCNT C236 100\nHCNT C256 100\nSPD X6 100 D10", {}, 0},
        ConflictCase{"QXNWIDE", "HCNT C269 100\nHCNT C256 100", {"E0077 X8"}, 2},
        ConflictCase{"QXNWIDE", "HCNT C256 100\nHCNT C269 100", {}, 0},
        ConflictCase{"QX310", "HCNT C236 100\nSPD X0 100 D10", {}, 0}),
    TARVIK_CASE_NAME(lines));

TEST_F(InstructionCheckTest, AnInterruptHeadingBeforeAnHcntReportsOnTheHcntLine)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CRulesLexer lexer(0, &env.dc);
    lexer.CheckInterruptHeading(0);
    EXPECT_TRUE(Messages().empty());
    CompileLines(lexer, "LD X3\nHCNT C236 100");
    std::vector<structMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].strCode + " " + messages[0].strArgument, "E0077 X0");
    EXPECT_EQ(messages[0].nLine, 2);
    EXPECT_EQ(messages[0].nPosKind, 3);
}

TEST_F(InstructionCheckTest, AnHcntBeforeAnInterruptHeadingReportsAtTheHeading)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CRulesLexer lexer(0, &env.dc);
    CompileLines(lexer, "HCNT C236 100");
    lexer.CheckInterruptHeading(10);
    std::vector<structMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].strCode + " " + messages[0].strArgument, "E0077 X0");
    EXPECT_EQ(messages[0].nPosKind, 5);
    // An event the model does not have is not booked.
    lexer.CheckInterruptHeading(18);
    EXPECT_TRUE(lexer.GetResourceUsage().bsInterrupt.test(10));
    EXPECT_EQ(lexer.GetResourceUsage().bsInterrupt.count(), 1u);
}

TEST_F(InstructionCheckTest, OnQxnwModelsInterrupt20AndInputX8Conflict)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(FixtureModel("QXNWIDE")));
    {
        CRulesLexer lexer(0, &env.dc);
        lexer.CheckInterruptHeading(20);
        CompileLines(lexer, "SPD X10 100 D10");
        EXPECT_EQ(CompileCodes(), (Codes{"E0077 X8"}));
    }
    CErrorCenter::ClearAllMessage();
    {
        CRulesLexer lexer(0, &env.dc);
        CompileLines(lexer, "SPD X10 100 D10");
        lexer.CheckInterruptHeading(20);
        EXPECT_EQ(CompileCodes(), (Codes{"E0077 X8"}));
        EXPECT_EQ(g_fLastOf(Messages()).nPosKind, 5);
    }
}

TEST_F(InstructionCheckTest, AVerifierBooksNoFastInput)
{
    CModelEnv env;
    ASSERT_TRUE(env.Load(ShippedModel()));
    CLexer lexer(0, &env.dc);
    EXPECT_EQ(VerifyCodes(lexer, "HCNT C236 100", 0), Codes{});
    EXPECT_EQ(VerifyCodes(lexer, "HCNT C236 100", 0), Codes{});
    EXPECT_EQ(VerifyCodes(lexer, "SPD X0 100 D10", 0), Codes{});
    EXPECT_FALSE(lexer.GetResourceUsage().bsCounter.any());
}

} // namespace
