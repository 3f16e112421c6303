// The operand lexer: the kind of every accepted operand form and of the malformed ones.

#include "ModelEnv.h"

#include <gtest/gtest.h>
#include "platform/tests/TestCaseName.h"

namespace {

struct KindCase {
    const char* text;
    int kind;
    const char* element;
    const char* number;
};

class OperandKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(OperandKind, ScansToItsKind)
{
    const KindCase& c = GetParam();
    structOperandParts parts;
    CLexer::ScanOperand(c.text, parts);
    EXPECT_EQ(parts.nKind, c.kind) << c.text;
    if (c.element) {
        EXPECT_EQ(parts.strElement, c.element) << c.text;
    }
    if (c.number) {
        EXPECT_EQ(parts.strNumber, c.number) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, OperandKind,
    ::testing::Values(
        KindCase{"d100", 2, "d", "100"}, KindCase{"D", 19, nullptr, nullptr}, KindCase{"sd5", 2, "sd", "5"},
        KindCase{"SM2", 2, "SM", "2"}, KindCase{"lm7", 2, "lm", "7"}, KindCase{"LD5", 19, nullptr, nullptr},
        KindCase{"K4X0", 14, "X", "0"}, KindCase{"K4SD0", 19, nullptr, nullptr}, KindCase{"K12", 19, nullptr, nullptr},
        KindCase{"K2LM8", 14, "LM", "8"}, KindCase{"D10Z2", 16, "D", "10"}, KindCase{"Z5Z1", 19, nullptr, nullptr},
        KindCase{"D10Z", 19, nullptr, nullptr}, KindCase{"K2M0Z1", 18, "M", "0"}, KindCase{"16#1aF", 4, nullptr, nullptr},
        KindCase{"16#", 3, nullptr, nullptr}, KindCase{"16#G1", 29, nullptr, nullptr}, KindCase{"8#17", 8, nullptr, nullptr},
        KindCase{"8#18", 29, nullptr, nullptr}, KindCase{"2#1011", 10, nullptr, nullptr},
        KindCase{"2#102", 29, nullptr, nullptr}, KindCase{"-12", 6, nullptr, nullptr}, KindCase{"+", 5, nullptr, nullptr},
        KindCase{"1.5", 32, nullptr, nullptr}, KindCase{"1.5e-3", 34, nullptr, nullptr},
        KindCase{"1.5E", 33, nullptr, nullptr}, KindCase{"1.", 31, nullptr, nullptr},
        KindCase{"12a", 29, nullptr, nullptr}, KindCase{"D100.5", 40, "D", "100"}, KindCase{"D100.", 40, nullptr, nullptr},
        KindCase{"F10.3", 38, "F", "10"}, KindCase{"H2.1", 39, "H", "2"}, KindCase{"M10.1", 29, nullptr, nullptr},
        KindCase{"#", 35, nullptr, nullptr}, KindCase{"#__", 36, nullptr, nullptr}, KindCase{"#2a", 29, nullptr, nullptr},
        KindCase{"#_x", 37, nullptr, nullptr}, KindCase{"#tank", 37, nullptr, nullptr},
        KindCase{"___", 30, nullptr, nullptr}, KindCase{"_x", 19, nullptr, nullptr},
        KindCase{"Start_1", 19, nullptr, nullptr}, KindCase{"\"\"", 41, nullptr, nullptr},
        KindCase{"\"ABC\"", 41, nullptr, nullptr}, KindCase{"\"", 19, nullptr, nullptr}),
    TARVIK_CASE_NAME(text));

TEST(OperandLexer, OverlongPartsNeverMakeAValidOperand)
{
    structOperandParts parts;
    CLexer::ScanOperand("D" + std::string(300, '1'), parts);
    EXPECT_EQ(parts.nKind, 29);
}

TEST(OperandLexer, ElementNumbersOfXAndYAreOctal)
{
    EXPECT_EQ(CLexer::ElementNumber("X", "17"), 15);
    EXPECT_EQ(CLexer::ElementNumber("y", "8"), -1);
    EXPECT_EQ(CLexer::ElementNumber("D", "100"), 100);
    EXPECT_EQ(CLexer::ElementNumber("D", ""), 0);
}

class ReservedNames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.Load(ShippedModel())); }
    CModelEnv env;
};

TEST_F(ReservedNames, StandForAConstantAndARegisterAtTheEndOfTheDArea)
{
    CProbeLexer lexer(0, &env.dc);
    structCheckResult r;
    ASSERT_EQ(lexer.ExecuteVerify("MOV $$___RegForMDIInsRcv $$___RegForMDIInsSend", &r, 0), 1)
        << (r.arrErrorCode.empty() ? "" : r.arrErrorCode[0]);
    ASSERT_EQ(lexer.last.operands.size(), 2u);
    EXPECT_EQ(lexer.last.operands[0].nValue, 7970u);
    EXPECT_EQ(lexer.last.operands[0].strText, "7970");
    EXPECT_EQ(lexer.last.operands[0].nClass, 1u);
    EXPECT_EQ(lexer.last.operands[1].strText, "D7940");
    EXPECT_EQ(lexer.last.operands[1].nNumber, 7940u);
}

} // namespace
