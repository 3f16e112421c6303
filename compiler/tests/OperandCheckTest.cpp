// Operand checks: element areas, operand classes, constant ranges, variable names.

#include "ModelEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include "platform/tests/TestCaseName.h"

namespace {

// Sends single instruction lines through the line verifier and looks either at the first error or
// at the operand records of a line that passed. Verify gives the error code and text. Operands
// relies on CProbeLexer, which copies the current command when the line reaches the instruction
// check and accepts it there, so these tests judge operands and not whole instructions. One lexer
// and one loaded model serve all lines of a test, so variable tables set in the data centre stay
// in force until they are reset.
class OperandCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.Load(ShippedModel())); }

    // Verifies a line; the first error code ("" when it passed) and its text.
    std::pair<std::string, std::string> Verify(const std::string& line, unsigned mode = 0)
    {
        structCheckResult r;
        int answer = lexer().ExecuteVerify(line.c_str(), &r, mode);
        if (answer == 1)
            return {"", ""};
        // Every answer other than 1 must bring an error code. If it does not, "?" is returned,
        // which matches no expected code and avoids reading an empty list.
        EXPECT_FALSE(r.arrErrorCode.empty()) << line;
        if (r.arrErrorCode.empty())
            return {"?", ""};
        return {r.arrErrorCode[0], r.arrErrorText[0]};
    }
    // The operand records of a line that passed.
    const std::vector<structOperand>& Operands(const std::string& line)
    {
        // Reset first, so that a line which never reaches the instruction check cannot pass with
        // the records of an earlier one. The returned reference is to the lexer's single snapshot:
        // the next verified line that gets that far overwrites it, so check one result before
        // asking for another.
        lexer().reached = false;
        structCheckResult r;
        EXPECT_EQ(lexer().ExecuteVerify(line.c_str(), &r, 0), 1)
            << line << " " << (r.arrErrorCode.empty() ? "" : r.arrErrorCode[0]);
        EXPECT_TRUE(lexer().reached);
        return lexer().last.operands;
    }
    CProbeLexer& lexer()
    {
        // Created on first use, which is after SetUp has loaded the model into env.
        if (!m_lexer)
            m_lexer = std::make_unique<CProbeLexer>(0, &env.dc);
        return *m_lexer;
    }
    // Declared before m_lexer and so destroyed after it, because the lexer was given the address
    // of env.dc.
    CModelEnv env;
    std::unique_ptr<CProbeLexer> m_lexer;
};

struct CheckCase {
    const char* line;
    const char* code; // "" passes
    // Null when the error text is not compared.
    const char* text;
};

class OperandCheckTable : public OperandCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OperandCheckTable, GivesItsResult)
{
    const CheckCase& c = GetParam();
    auto [code, text] = Verify(c.line);
    EXPECT_EQ(code, c.code) << c.line;
    if (c.text) {
        EXPECT_EQ(text, c.text) << c.line;
    }
}

// X and Y numbers are octal, so X8 and Y19 are no numbers at all. K4X170 needs 16 points, X170 to
// X207, and X200 is already outside. DMOV takes two registers: D7998 passes together with D7999,
// while D7999 has no partner. A plus sign limits a constant to the signed range, so +2147483648
// fails. D99999Z1 on LD reports the index, not the number, and D100.16 fails on its bit number
// before its class matters.
INSTANTIATE_TEST_SUITE_P(Operands, OperandCheckTable,
    ::testing::Values(
        CheckCase{"LD X8", "E0031", "X8"}, CheckCase{"OUT Y19", "E0031", "Y19"}, CheckCase{"LD X17", "", nullptr},
        CheckCase{"LD X200", "E0006", "X200"}, CheckCase{"LD M99999", "E0006", "M99999"},
        CheckCase{"DMOV D7999 D0", "E0006", "D7999"}, CheckCase{"DMOV D7998 D0", "", nullptr},
        CheckCase{"DMOV C235 D0", "", nullptr}, CheckCase{"MOV K4X0 D0", "", nullptr},
        CheckCase{"MOV K4X170 D0", "E0006", "K4X170"}, CheckCase{"MOV K9Y0 D0", "E0014", "K9Y0"},
        CheckCase{"MOV K0Y0 D0", "E0014", "K0Y0"}, CheckCase{"LD D100Z1", "E0013", "D100Z1"},
        CheckCase{"LD D99999Z1", "E0013", "D99999Z1"}, CheckCase{"MOV D100Z99 D0", "E0012", "D100Z99"},
        CheckCase{"MOV D10Z2 D0", "", nullptr}, CheckCase{"MOV K2M0Z1 D0", "", nullptr},
        CheckCase{"MOV 16#123456789 D0", "E0008", "16#123456789"},
        CheckCase{"MOV 8#777777777777 D0", "E0010", nullptr},
        CheckCase{"MOV 2#111111111111111111111111111111111 D0", "E0011", nullptr},
        CheckCase{"MOV 16# D0", "E0015", "16#"}, CheckCase{"MOV 8#18 D0", "E0015", "8#18"},
        CheckCase{"MOV 1.5E D0", "E0015", nullptr}, CheckCase{"MOV M10.1 D0", "E0015", "M10.1"},
        CheckCase{"MOV #2a D0", "E0015", "#2a"}, CheckCase{"DMOV 4294967296 D0", "E0009", "4294967296"},
        CheckCase{"DMOV +2147483648 D0", "E0009", "+2147483648"}, CheckCase{"DMOV -2147483648 D0", "", nullptr},
        CheckCase{"DMOV -2147483649 D0", "E0009", nullptr}, CheckCase{"MOV Tank D0", "E0015", "Tank"},
        CheckCase{"MOV #x D0", "E0032", "x"},
        // Shipped models define no string or word-bit classes.
        CheckCase{"LD D100.5", "E0007", "D100.5"}, CheckCase{"LD D100.16", "E0006", "D100.16"}),
    TARVIK_CASE_NAME(line));

// X17 is octal, 1 * 8 + 7 = 15. Leading zeros are dropped from the text, but the letter keeps the
// case in which it was typed.
TEST_F(OperandCheckTest, ElementNumbersAndTexts)
{
    const auto& x17 = Operands("LD X17");
    EXPECT_EQ(x17[0].nNumber, 15u);
    EXPECT_EQ(x17[0].strText, "X17");
    EXPECT_EQ(Operands("LD x017")[0].strText, "x17");
    EXPECT_EQ(Operands("LD M007")[0].strText, "M7");
    // A text already in its normal form stays as written; zeros alone become one.
    EXPECT_EQ(Operands("LD X00")[0].strText, "X0");
    EXPECT_EQ(Operands("LD y0")[0].strText, "y0");
    EXPECT_EQ(Operands("LD M0")[0].strText, "M0");
}

// The same counter C5 gets a different class according to what the instruction expects at that
// place: its current value for a word, its contact for a bit.
TEST_F(OperandCheckTest, CountersAndTimersOnWordOperandsUseTheirCurrentValueClass)
{
    const auto& word = Operands("MOV C5 D0");
    EXPECT_EQ(word[0].ClassCode(), 20u); // CV
    EXPECT_EQ(word[0].nValueType, 6u);
    const auto& wide = Operands("DMOV C235 D0");
    EXPECT_EQ(wide[0].nValueType, 24u); // counters from C200 count in 32 bits
    const auto& bit = Operands("LD C5");
    EXPECT_EQ(bit[0].ClassCode(), 3u); // the counter's contact
}

TEST_F(OperandCheckTest, BitGroupsAndIndexedForms)
{
    const auto& group = Operands("MOV K4X0 K2M0Z1");
    EXPECT_EQ(group[0].nKn, 4);
    EXPECT_EQ(group[0].strText, "K4X0");
    EXPECT_EQ(group[1].nIndex, 1);
    // The group size is in the high four bits and the index register in the low four: K2 with Z1
    // gives 33.
    EXPECT_EQ(group[1].CastByte(), 2 * 16 + 1);
    const auto& indexed = Operands("MOV d010z3 D0");
    // The leading zero goes and the index letter becomes a capital, while the d stays small.
    // Unlike X, a D number is decimal, so 010 is 10.
    EXPECT_EQ(indexed[0].strText, "d10Z3");
    EXPECT_EQ(indexed[0].nNumber, 10u);
    EXPECT_EQ(indexed[0].nIndex, 3);
}

TEST_F(OperandCheckTest, RadixConstants)
{
    const auto& hex = Operands("MOV 16#0000 D0");
    EXPECT_EQ(hex[0].strText, "16#0");
    EXPECT_EQ(hex[0].nValue, 0u);
    EXPECT_EQ(hex[0].nValueType, 0x3Eu);
    EXPECT_EQ(hex[0].nCastInfo, 0u);
    // 2 * 8^5 = 65536 is the first value that needs more than 16 bits; 8#177777 below is 65535,
    // the last that does not. The two get different value types.
    const auto& oct = Operands("DMOV 8#200000 D0");
    EXPECT_EQ(oct[0].nValueType, 0x38u);
    EXPECT_EQ(oct[0].nValue, 65536u);
    EXPECT_EQ(oct[0].nCastInfo, 2u);
    EXPECT_EQ(Operands("MOV 8#177777 D0")[0].nValueType, 0x3Fu);
    EXPECT_EQ(Operands("MOV 2#0101 D0")[0].strText, "2#101");
}

// The constants sit on the borders of the 16-bit and 32-bit ranges, where nValueType changes:
// -32768 still fits a signed word and -32769 no longer does. nValue keeps the 32-bit pattern, so
// -2147483648 is stored as 0x80000000.
TEST_F(OperandCheckTest, DecimalConstantsFitMasksAndSizes)
{
    const auto& mov = Operands("MOV 65535 D0");
    EXPECT_EQ(mov[0].nValueType, 0x1Au);
    EXPECT_EQ(mov[0].nDataType, 2u);
    EXPECT_EQ(mov[0].strText, "65535");
    EXPECT_EQ(mov[0].nCastInfo, 0u);
    EXPECT_EQ(Operands("MOV -32768 D0")[0].nValueType, 0x14u);
    EXPECT_EQ(Operands("DMOV -32769 D0")[0].nValueType, 0x10u);
    const auto& wide = Operands("DMOV 100000 D0");
    EXPECT_EQ(wide[0].nValueType, 0x18u);
    EXPECT_EQ(wide[0].nCastInfo, 2u);
    EXPECT_EQ(wide[0].nDataType, 8u);
    const auto& big = Operands("DMOV 4294967295 D0");
    EXPECT_EQ(big[0].nValueType, 0x08u);
    EXPECT_EQ(big[0].nValue, 0xFFFFFFFFu);
    const auto& negative = Operands("DMOV -2147483648 D0");
    EXPECT_EQ(negative[0].nValue, 0x80000000u);
    EXPECT_EQ(negative[0].strText, "-2147483648");
    EXPECT_EQ(Operands("MOV 007 D0")[0].strText, "7");
}

TEST_F(OperandCheckTest, AnIntegerOnARealOperandBecomesAReal)
{
    const auto& real = Operands("RMOV 5 D0");
    float five = 5.0f;
    uint32_t bits;
    // nValue holds the bits of the float and not the integer 5; memcpy reads them without breaking
    // the aliasing rules.
    std::memcpy(&bits, &five, sizeof bits);
    EXPECT_EQ(real[0].nValue, bits);
    EXPECT_EQ(real[0].nCastInfo, 4u);
    EXPECT_EQ(real[0].nValueType, 0x20u);
    EXPECT_EQ(real[0].strText, "5.0");
    const auto& written = Operands("RMOV 1.5e-3 D0");
    EXPECT_EQ(written[0].strText, "0.0015");
    EXPECT_EQ(Operands("RMOV 1.5E20 D0")[0].strText, "1.5E+20");
}

TEST_F(OperandCheckTest, VariableNamesResolveGlobalFirstAndShowTheirNames)
{
    env.dc.GetGVTList()->Add(CGVTItem{"Start", "X1", "", 0});
    env.dc.GetGVTList()->Add(CGVTItem{"Level", "D5", "", 0});
    CLVTList locals;
    // Has the same name as the global entry but another address. The plain name must give X1, and
    // a local variable is reached with '#'.
    locals.Add(CLVTItem{"Start", "X2", "", 0, 1, 0});
    locals.Add(CLVTItem{"tank", "D7", "", 0, 2, 0});
    env.dc.SetLVTList(&locals);

    const auto& global = Operands("LD Start");
    EXPECT_EQ(global[0].strText, "X1");
    EXPECT_EQ(global[0].strSymbol, "Start");
    const auto& local = Operands("MOV #tank Level");
    EXPECT_EQ(local[0].strText, "D7");
    EXPECT_EQ(local[0].strSymbol, "#tank");
    EXPECT_EQ(local[1].strSymbol, "Level");
    // An address written directly shows the name the tables give it.
    EXPECT_EQ(Operands("MOV D5 D7")[0].strSymbol, "Level");
    EXPECT_EQ(Operands("MOV D5 D7")[1].strSymbol, "#tank");

    structCheckResult r;
    ASSERT_EQ(lexer().ExecuteVerify("LD Start", &r, 0), 1);
    EXPECT_EQ(r.lstOperandText[0], "X1");
    EXPECT_EQ(r.lstOperandName[0], "Start");
    // The data centre holds a pointer to a list local to this test, so it is taken back before the
    // list goes out of scope.
    env.dc.SetLVTList(nullptr);
}

// A leads to B and B back to A. The lookup must end, with the same code that an unknown name gets.
TEST_F(OperandCheckTest, AVariableThatNamesAnotherIsNotResolvedForever)
{
    env.dc.GetGVTList()->Add(CGVTItem{"A", "B", "", 0});
    env.dc.GetGVTList()->Add(CGVTItem{"B", "A", "", 0});
    auto [code, text] = Verify("LD A");
    EXPECT_EQ(code, "E0015");
}

TEST_F(OperandCheckTest, TheCompileUsesTheUnitsLocalVariables)
{
    CLVTList editor;
    editor.Add(CLVTItem{"v", "D1", "", 0, 2, 0});
    CLVTList unit;
    unit.Add(CLVTItem{"v", "D2", "", 0, 2, 0});
    env.dc.SetLVTList(&editor);
    env.dc.SetLVTListForCompile(&unit);
    EXPECT_EQ(Operands("MOV #v D0")[0].strText, "D1");
    structCheckResult r;
    lexer().reached = false;
    // Mode 2 takes the list set for the compile and gives D2; the call before it used mode 0 and
    // the editor's list, which gives D1.
    ASSERT_EQ(lexer().ExecuteVerify("MOV #v D0", &r, 2), 1);
    EXPECT_EQ(lexer().last.operands[0].strText, "D2");
    env.dc.SetLVTList(nullptr);
    env.dc.SetLVTListForCompile(nullptr);
}

class StringAndWordBitTest : public OperandCheckTest {
protected:
    // Replaces the base SetUp without calling it, so the wide model is the only one loaded.
    void SetUp() override { ASSERT_TRUE(env.Load(WideModel())); }
};

// The limit is 32 bytes in GBK. Seventeen double-byte characters make 34 bytes and are refused,
// although a count of characters would let them through.
TEST_F(StringAndWordBitTest, StringsCountGbkBytes)
{
    std::string s32 = "\"" + std::string(32, 'a') + "\"";
    std::string s33 = "\"" + std::string(33, 'a') + "\"";
    std::string wide17 = "\"";
    for (int i = 0; i < 17; ++i)
        wide17 += "\xE4\xB8\xAD"; // a double-byte character in GBK
    wide17 += "\"";
    EXPECT_EQ(Verify("PRSTR " + s32).first, "");
    EXPECT_EQ(Verify("PRSTR " + s33).first, "E1144");
    EXPECT_EQ(Verify("PRSTR " + wide17).first, "E1144");
    const auto& empty = Operands("PRSTR \"\"");
    EXPECT_EQ(empty[0].nClass, 8388608u);
    const auto& sixteen = Operands("PRSTR \"" + std::string(16, 'b') + "\"");
    EXPECT_EQ(sixteen[0].nCastInfo & 0xFF, 16u);
}

// LD on a word bit is changed to the definition LDDXY, and the bit number goes into nBitD. Where
// an instruction has no such variant, the line fails even though the operand itself is valid.
TEST_F(StringAndWordBitTest, AWordBitTurnsTheInstructionIntoItsBitOfWordVariant)
{
    const auto& bit = Operands("LD D100.5");
    EXPECT_EQ(bit[0].nBitD, 5);
    EXPECT_EQ(bit[0].strText, "D100.5");
    EXPECT_EQ(lexer().last.command.strDefName, "LDDXY");
    EXPECT_EQ(lexer().last.command.nCode, 4000u);
    // The variant of AND is not defined.
    EXPECT_EQ(Verify("AND D100.5").first, "E0003");
}

} // namespace
