// The verifier's entry point and the splitting of a line into mnemonic and operands.

#include "ModelEnv.h"

#include "compiler/Creater.h"

#include <gtest/gtest.h>
#include "platform/tests/TestCaseName.h"

namespace {

// Loads the model only. These tests read their errors from the result struct and not from
// CErrorCenter, so there are no messages to clear.
class LineSplitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.Load(ShippedModel())); }
    CModelEnv env;
};

// Shows the three answers of ExecuteVerify: -1 for a missing line or result, 1 for a line without
// errors, 0 for a line with errors. One result serves all the calls, so the empty names also show
// that earlier values are replaced.
TEST_F(LineSplitTest, VerifierRefusesMissingArgumentsAndAcceptsEmptyAndCommentLines)
{
    ICreater creater;
    IExecuter* verifier = creater.CreateILVerifier(0, &env.dc);
    ASSERT_NE(verifier, nullptr);
    structCheckResult r;
    EXPECT_EQ(verifier->ExecuteVerify(nullptr, &r, 0), -1);
    EXPECT_EQ(verifier->ExecuteVerify("LD X0", nullptr, 0), -1);

    EXPECT_EQ(verifier->ExecuteVerify("", &r, 0), 1);
    EXPECT_EQ(r.strName, "");
    // The comment is kept with its slashes but without the blanks in front of it.
    EXPECT_EQ(verifier->ExecuteVerify("  // note", &r, 0), 1);
    EXPECT_EQ(r.strName, "");
    EXPECT_EQ(r.strComment, "// note");

    EXPECT_EQ(verifier->ExecuteVerify("LD X0 // c", &r, 0), 1);
    EXPECT_EQ(r.strName, "LD");
    EXPECT_EQ(r.strComment, "// c");
    ASSERT_EQ(r.lstOperandText.size(), 1u);
    EXPECT_EQ(r.lstOperandText[0], "X0");

    EXPECT_EQ(verifier->ExecuteVerify("LD X8", &r, 0), 0);
    EXPECT_EQ(r.nScope, 0xFFFF);
    // The verifier came from the creater and is given back through its own release call, not by
    // delete.
    verifier->ReleaseVerifier();
}

// Status 1 means the line was split, 0 that it holds nothing to split, 2 that splitting failed.
// Mnemonic and operands are compared for status 1 only, so other rows may leave them null; a null
// errorCode demands an empty error list.
struct SplitCase {
    const char* line;
    int status;
    const char* mnemonic;
    std::vector<std::string> operands;
    const char* errorCode;
    const char* errorText;
};

class SplitTable : public LineSplitTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTable, SplitsAsWritten)
{
    const SplitCase& c = GetParam();
    CProbeLexer lexer(0, &env.dc);
    // Operand counts are not judged at this stage: LD,X0,,X1 splits into two operands without an
    // error.
    CProbeLexer::Split split = lexer.SplitOnly(c.line);
    EXPECT_EQ(split.status, c.status) << c.line;
    if (c.status == 1) {
        EXPECT_EQ(split.mnemonic, c.mnemonic);
        EXPECT_EQ(split.operands, c.operands) << c.line;
    }
    if (c.errorCode) {
        ASSERT_EQ(split.result.arrErrorCode.size(), 1u);
        EXPECT_EQ(split.result.arrErrorCode[0], c.errorCode);
        EXPECT_EQ(split.result.arrErrorText[0], c.errorText);
    } else {
        EXPECT_TRUE(split.result.arrErrorCode.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitTable,
    ::testing::Values(
        SplitCase{" ,LD X0", 1, "LD", {"X0"}, nullptr, nullptr},
        SplitCase{"LD,X0,,X1", 1, "LD", {"X0", "X1"}, nullptr, nullptr},
        SplitCase{"\tMOV\t D0 ,\tD1  ", 1, "MOV", {"D0", "D1"}, nullptr, nullptr},
        SplitCase{"ASC ABC D0", 1, "ASC", {"65", "66", "67", "0", "0", "0", "0", "0", "D0"}, nullptr, nullptr},
        SplitCase{"asc ABCDEFGHIJ D0", 1, "asc", {"65", "66", "67", "68", "69", "70", "71", "72", "D0"}, nullptr,
                  nullptr},
        SplitCase{"ASC \"AB\" D0", 1, "ASC", {"\"AB\"", "D0"}, nullptr, nullptr},
        SplitCase{"OUT \"a b\"X", 1, "OUT", {"\"a b\"", "X"}, nullptr, nullptr},
        SplitCase{"OUT \"a // b\" // c", 1, "OUT", {"\"a // b\""}, nullptr, nullptr},
        SplitCase{"LD//X0", 1, "LD", {}, nullptr, nullptr},
        SplitCase{"LD \"abc", 2, nullptr, {}, "E1144", "\"abc"},
        SplitCase{"LD X0\nX1", 2, nullptr, {}, "E0001", ""},
        SplitCase{"   ", 0, nullptr, {}, nullptr, nullptr},
        SplitCase{"//", 0, nullptr, {}, nullptr, nullptr}),
    TARVIK_CASE_NAME(line));

// Quotes prevent the expansion into eight codes, so two operands arrive where the unquoted form
// delivers nine, and the count check answers E0002.
TEST_F(LineSplitTest, AscWithAQuotedStringKeepsTwoOperandsAndFailsTheCount)
{
    CLexer lexer(0, &env.dc);
    structCheckResult r;
    EXPECT_EQ(lexer.ExecuteVerify("ASC \"AB\" D0", &r, 0), 0);
    ASSERT_EQ(r.arrErrorCode.size(), 1u);
    EXPECT_EQ(r.arrErrorCode[0], "E0002");
}

// The nine split operands are folded back into two for the caller: the string as written, flagged
// as a constant, and the destination in upper case.
TEST_F(LineSplitTest, AscResultDescribesTheStringAndTheDestination)
{
    CLexer lexer(0, &env.dc);
    structCheckResult r;
    ASSERT_EQ(lexer.ExecuteVerify("ASC ABC d10", &r, 0), 1) << (r.arrErrorCode.empty() ? "" : r.arrErrorCode[0]);
    ASSERT_EQ(r.lstOperandText.size(), 2u);
    EXPECT_EQ(r.lstOperandText[0], "ABC");
    EXPECT_EQ(r.lstOperandText[1], "D10");
    EXPECT_EQ(r.arrConstFlag, (std::vector<uint16_t>{1, 0}));
}

// The name is followed by one blank and each operand brings its own in front, hence two blanks
// after MOV and a trailing one after MPS. The second call replaces the text of the first.
TEST_F(LineSplitTest, FormatCommandLine)
{
    structCommand mov;
    mov.strName = "MOV";
    structOperand d0, d1;
    d0.strText = "D0";
    d1.strText = "D1";
    mov.mapOperand[0] = &d0;
    mov.mapOperand[1] = &d1;
    std::string text;
    CLexer::FormatCommandLine(&mov, text);
    EXPECT_EQ(text, "MOV  D0 D1");
    structCommand mps;
    mps.strName = "MPS";
    CLexer::FormatCommandLine(&mps, text);
    EXPECT_EQ(text, "MPS ");
}

// The error of LD X8 does not carry over to the next call, but the failed line is still counted:
// GetLine goes from -1 to 0 and then to 1.
TEST_F(LineSplitTest, EachVerifyStandsAloneButTheLineNumberCounts)
{
    CLexer lexer(0, &env.dc);
    structCheckResult r;
    EXPECT_EQ(lexer.ExecuteVerify("LD X8", &r, 0), 0);
    EXPECT_EQ(lexer.ExecuteVerify("LD X7", &r, 0), 1);
    EXPECT_TRUE(r.arrErrorCode.empty());
    EXPECT_EQ(lexer.GetLine(), 1); // -1 before the first line
}

} // namespace
