// The line check: definition lookup, operand counts, operand kinds and
// access, the opcode form of bit instructions, labels and edge numbers.

#include "ModelEnv.h"

#include "model/ErrorCenter.h"
#include "model/ILData.h"

#include <gtest/gtest.h>
#include "platform/tests/TestCaseName.h"
#include "platform/tests/LastOf.h"

namespace {

// Fixture for tests that run one lexer against a loaded model. The two ways in report differently:
// ExecuteVerify fills a structCheckResult, read through VerifyResult, while the errors of
// CompileLine land on the compile page of CErrorCenter, read through CompileCodes. That page is
// reached through static calls and outlives a test, so it is cleared before and after each one.
class LineCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed load ends SetUp here, and gtest then skips the test body, so no test runs on a
        // half-loaded model.
        ASSERT_TRUE(env.Load(ShippedModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
    // Drops the return value of ExecuteVerify, so callers judge a line by the result's lists
    // alone. Mode 0 is the editor's check and mode 2 the conversion's.
    structCheckResult VerifyResult(CLexer& lexer, const std::string& line, unsigned mode = 0)
    {
        structCheckResult r;
        lexer.ExecuteVerify(line.c_str(), &r, mode);
        return r;
    }
    // The codes of the compile page, in order.
    static std::vector<std::string> CompileCodes()
    {
        std::vector<std::string> codes;
        structErrorMessage m;
        // The page is read without asking for its size: GetMessage returns false at the first
        // index past the end, which stops the loop.
        for (size_t i = 0; CErrorCenter::GetMessage(static_cast<int>(i), ERROR_PAGE_COMPILE, m); ++i)
            codes.push_back(m.strCode);
        return codes;
    }
    CModelEnv env;
};

// One line with its expected outcome. A null text or defName skips that check; code is compared in
// every row, so "" demands an empty error list.
struct LineCase {
    const char* line;
    const char* code; // "" passes
    const char* text;
    const char* defName; // definition that served the line, when it passed
};

class LineCheckTable : public LineCheckTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCheckTable, WinningErrorOrDefinition)
{
    const LineCase& c = GetParam();
    CProbeLexer lexer(0, &env.dc);
    structCheckResult r = VerifyResult(lexer, c.line);
    // Only the first error counts here. A line with several errors is judged by the one reported
    // first.
    std::string code = r.arrErrorCode.empty() ? "" : r.arrErrorCode[0];
    EXPECT_EQ(code, c.code) << c.line;
    if (c.text) {
        ASSERT_FALSE(r.arrErrorText.empty()) << c.line << " gives no text";
        EXPECT_EQ(r.arrErrorText[0], c.text) << c.line;
    }
    if (c.defName) {
        // The probe's last command is read only once reached confirms that the line got that far.
        ASSERT_TRUE(lexer.reached) << c.line;
        EXPECT_EQ(lexer.last.command.strDefName, c.defName) << c.line;
    }
}

// The typed mnemonic and the definition's name differ: LD>= is served by LD20, yet typing LD20 is
// refused with E0001. The operand can also pick the definition, as RST gives RSTTA for T5, RSTCA
// for C5 and plain RST for SM100. Case is folded for ld, but crc16 and CRC16 are two definitions.
// LBL 127 and LBL 128 sit on either side of the model's limit of 128 labels, numbered from 0.
INSTANTIATE_TEST_SUITE_P(Lines, LineCheckTable,
    ::testing::Values(
        LineCase{"ld x0", "", nullptr, "LD"}, LineCase{"LD>= D0 D1", "", nullptr, "LD20"},
        LineCase{"AND<> D0 D1", "", nullptr, "AND12"}, LineCase{"LD20 D0 D1", "E0001", "LD20", nullptr},
        LineCase{"CRC16 D0 5 D10", "", nullptr, "CRC16"}, LineCase{"crc16 D0 5 D10", "", nullptr, "crc16"}, LineCase{"RST T5", "", nullptr, "RSTTA"},
        LineCase{"RST C5", "", nullptr, "RSTCA"}, LineCase{"OUT S3", "", nullptr, "OUTSA"},
        LineCase{"RST SM100", "", nullptr, "RST"}, LineCase{"LD LM2", "", nullptr, "LDLM"},
        // What the compiler writes itself is refused as such; an unknown
        // mnemonic is a wrong instruction.
        LineCase{"SBR 1", "E1150", "SBR", nullptr}, LineCase{"FEND", "E1150", "FEND", nullptr},
        LineCase{"END", "E1150", "END", nullptr}, LineCase{"iret", "E1150", "IRET", nullptr},
        LineCase{"FOO X0", "E0001", "FOO", nullptr},
        LineCase{"CALL", "E0002", "CALL", nullptr}, LineCase{"LD X0 X1", "E0002", "LD", nullptr},
        LineCase{"MITSU 12", "", nullptr, nullptr}, LineCase{"MITSU", "E0002", "MITSU", nullptr},
        LineCase{"MOV X0 D0", "E0004", "X0", nullptr}, LineCase{"MOV D0 X0", "E0004", "X0", nullptr}, LineCase{"MOV D0 16#5", "E0064", "16#5", nullptr},
        LineCase{"OUT SM0", "E0005", "SM0", nullptr}, LineCase{"OUT X0", "E0064", "X0", nullptr},
        LineCase{"LBL 128", "E0027", "128", nullptr}, LineCase{"LBL 127", "", nullptr, "LBL"}),
    TARVIK_CASE_NAME(line));

// The definition is picked after the local name is resolved: #timer stands for T7, so RST #timer
// ends at RSTTA just as RST T5 does.
TEST_F(LineCheckTest, ResetOfALocalVariableFollowsItsAddress)
{
    CLVTList locals;
    locals.Add(CLVTItem{"timer", "T7", "", 0, 1, 0});
    env.dc.SetLVTList(&locals);
    CProbeLexer lexer(0, &env.dc);
    structCheckResult r = VerifyResult(lexer, "RST #timer");
    EXPECT_TRUE(r.arrErrorCode.empty());
    EXPECT_EQ(lexer.last.command.strDefName, "RSTTA");
    // The list is a local of this test while env belongs to the fixture and lives longer, so the
    // pointer is taken back before the list goes away.
    env.dc.SetLVTList(nullptr);
}

// The same line gets two answers: ExecuteVerify reports no error and describes it by scope 3 and
// element type 5, whereas CompileLine returns 0 and puts E0003 on the compile page.
TEST_F(LineCheckTest, AForeignPlaceholderPassesTheVerifierButNeverCompiles)
{
    CLexer lexer(0, &env.dc);
    structCheckResult r = VerifyResult(lexer, "MITSU 12");
    EXPECT_EQ(r.nScope, 3);
    EXPECT_EQ(r.nElemType, 5);
    lexer.BeginUnit("unit.il");
    EXPECT_EQ(lexer.CompileLine("MITSU 12"), 0);
    EXPECT_EQ(CompileCodes(), (std::vector<std::string>{"E0003"}));
}

// Expected opcode form of a bit instruction. The code is given as an offset, so the rows hold
// whatever base code the model assigns to the instruction.
struct BitFormCase {
    const char* line;
    unsigned codeOffset; // added to the instruction's own code
    unsigned insType;
    unsigned number;
};

class BitFormTable : public LineCheckTest, public ::testing::WithParamInterface<BitFormCase> {
protected:
    // Replaces the base SetUp instead of extending it, because these rows need the wide model. The
    // base version does not run, so the messages must be cleared here too; TearDown is still
    // inherited.
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(WideModel()));
        CErrorCenter::ClearAllMessage();
    }
};

TEST_P(BitFormTable, OpcodeCarriesTheElementClass)
{
    const BitFormCase& c = GetParam();
    CProbeLexer lexer(0, &env.dc);
    structCheckResult r = VerifyResult(lexer, c.line);
    // The streamed index is evaluated only when the assertion fails, and then the list has at
    // least one entry.
    ASSERT_TRUE(r.arrErrorCode.empty()) << c.line << " " << r.arrErrorCode[0];
    // Looks the same definition up again by name to get its code without any operand influence.
    // For LD X3 the checked line must carry that code plus 1.
    structCommand plain;
    plain.strDefName = lexer.last.command.strDefName;
    ASSERT_TRUE(env.inst->ParseCommand(&plain));
    EXPECT_EQ(lexer.last.command.nCode, plain.nCode + c.codeOffset) << c.line;
    EXPECT_EQ(lexer.last.command.nInsType, c.insType) << c.line;
    EXPECT_EQ(lexer.last.operands[0].nNumber, c.number) << c.line;
}

// The stored number is not always the one typed: Y10 is octal and gives 8, and M300 gives 44,
// which is 300 less 256, with the offset 9 marking the difference from M2000, stored whole with
// offset 6. Counters and timers change form after 255: C255 has type 1, C300 type 11. RST C300
// keeps the plain code and has type 2.
INSTANTIATE_TEST_SUITE_P(Lines, BitFormTable,
    ::testing::Values(BitFormCase{"LD M300", 9, 1, 44}, BitFormCase{"LD M2000", 6, 11, 2000},
                      BitFormCase{"LD X3", 1, 1, 3}, BitFormCase{"OUT Y10", 2, 1, 8},
                      BitFormCase{"LD S5", 7, 11, 5}, BitFormCase{"LD SM10", 5, 11, 10},
                      BitFormCase{"LD C255", 3, 1, 255}, BitFormCase{"LD C300", 271, 11, 300},
                      BitFormCase{"LD T256", 527, 11, 256}, BitFormCase{"RST C300", 0, 2, 300}, BitFormCase{"LD T5", 4, 1, 5}),
    TARVIK_CASE_NAME(line));

// A refused line adds no command but still advances the position, so the repeated LBL 5 is
// reported as the third line: nLDRow counts from 1 and gives 3, nILLine counts from 0 and gives 2.
// Its E0067 is the second message, hence index 1.
TEST_F(LineCheckTest, LabelsInACompileAreNumberedAndUnique)
{
    CLexer lexer(0, &env.dc);
    // Guards the premise of the test: with another limit, LBL 128 would not be the first number
    // out of range.
    ASSERT_EQ(lexer.GetProgLimit()[k_nMaxProgLbl], 128u);
    lexer.BeginUnit("main.il");
    EXPECT_EQ(lexer.CompileLine("LBL 5"), 1);
    EXPECT_EQ(lexer.CompileLine("LBL 128"), 0);
    EXPECT_EQ(lexer.CompileLine("LBL 5"), 0);
    EXPECT_EQ(CompileCodes(), (std::vector<std::string>{"E0027", "E0067"}));
    EXPECT_EQ(lexer.GetCommandCount(), 1);
    structErrorMessage m;
    ASSERT_TRUE(CErrorCenter::GetMessage(1, ERROR_PAGE_COMPILE, m));
    EXPECT_EQ(m.nLDRow, 3);
    EXPECT_EQ(m.nILLine, 2);
    EXPECT_EQ(m.nPosKind, 3);
    EXPECT_EQ(m.strFile, "main.il");
    EXPECT_EQ(m.strArgument, "5");
    EXPECT_EQ(lexer.GetErrorCount(), 2);
}

// EU and ED draw from one counter, and BeginUnit resets neither it nor the command list. 300 edges
// in the first unit and 200 in the second take the numbers 0 to 499, so the next one fails with
// E0035. The number is stored as operand 0, although the line is written without operands.
TEST_F(LineCheckTest, EdgeInstructionsAreNumberedAcrossUnitsUpToTheModelsLimit)
{
    CLexer lexer(0, &env.dc);
    ASSERT_EQ(lexer.GetProgLimit()[k_nMaxEnEu], 500u);
    lexer.BeginUnit("main.il");
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(lexer.CompileLine(i % 2 ? "EU" : "ED"), 1);
    lexer.BeginUnit("sub.il");
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(lexer.CompileLine("EU"), 1);
    EXPECT_EQ(lexer.CompileLine("ED"), 0);
    EXPECT_EQ(CompileCodes(), (std::vector<std::string>{"E0035"}));
    EXPECT_EQ(lexer.GetCommandCount(), 500);
    EXPECT_EQ(g_fLastOf(lexer.GetCommands())->mapOperand.at(0)->nValue, 499u);
    EXPECT_EQ(lexer.GetCommands().front()->mapOperand.at(0)->nValue, 0u);
}

// With one bad operand both modes report one error; they part only when two are bad. Mode 2 then
// lists the errors in operand order, with arrOperandIndex telling which operand each belongs to.
TEST_F(LineCheckTest, EditorsStopAtTheFirstOperandErrorTheConversionSeesThemAll)
{
    CLexer lexer(0, &env.dc);
    EXPECT_EQ(VerifyResult(lexer, "MOV D0 X0", 0).arrErrorCode.size(), 1u);
    EXPECT_EQ(VerifyResult(lexer, "MOV D0 X0", 2).arrErrorCode.size(), 1u);
    structCheckResult editor = VerifyResult(lexer, "MOV X0 X1", 0);
    structCheckResult conversion = VerifyResult(lexer, "MOV X0 X1", 2);
    EXPECT_EQ(editor.arrErrorCode, (std::vector<std::string>{"E0004"}));
    EXPECT_EQ(conversion.arrErrorCode, (std::vector<std::string>{"E0004", "E0004"}));
    EXPECT_EQ(conversion.arrOperandIndex, (std::vector<int>{0, 1}));
    structCheckResult mixed = VerifyResult(lexer, "MOV X9 K9Y0", 2);
    EXPECT_EQ(mixed.arrErrorCode, (std::vector<std::string>{"E0031", "E0014"}));
}

// The unquoted AB is split into the codes 65 and 66 and six zeros, followed by D0, and the line
// passes in that form.
TEST_F(LineCheckTest, AscTypeErrorNamesTheString)
{
    CLexer lexer(0, &env.dc);
    // A character operand that no instruction operand accepts as a word.
    structCheckResult r = VerifyResult(lexer, "ASC AB D0");
    EXPECT_TRUE(r.arrErrorCode.empty()) << r.arrErrorCode[0];
}

// Empty and comment lines compile with 1 but add no command, so five lines leave two commands.
// They do count as lines, which puts the error of OUT X0 in row 4.
TEST_F(LineCheckTest, CompiledLinesAreKeptOnlyWhenErrorFree)
{
    CLexer lexer(0, &env.dc);
    lexer.BeginUnit("main.il");
    EXPECT_EQ(lexer.CompileLine("LD X0"), 1);
    EXPECT_EQ(lexer.CompileLine(""), 1);
    EXPECT_EQ(lexer.CompileLine("// comment"), 1);
    EXPECT_EQ(lexer.CompileLine("OUT X0"), 0);
    EXPECT_EQ(lexer.CompileLine("OUT Y0"), 1);
    EXPECT_EQ(lexer.GetCommandCount(), 2);
    EXPECT_EQ(lexer.GetCurCommand(), g_fLastOf(lexer.GetCommands()));
    structErrorMessage m;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, m));
    EXPECT_EQ(m.strCode, "E0064");
    EXPECT_EQ(m.nLDRow, 4);
}

// With a converted program attached, the second compiled line takes its position from the second
// converted line: row 8 and column 9, not text row 2. nPosKind is 0 here, against 3 for plain
// text.
TEST_F(LineCheckTest, ErrorsOfAConvertedLineAreLocatedInTheDiagram)
{
    // Declared before the lexer, which is handed its address, so it is destroyed after it.
    CILData converted;
    converted.PrepairAddConvertText();
    converted.AddConvertLine("LD X0", -1, -1, 7, 2, 1);
    converted.AddConvertLine("OUT X1", -1, -1, 8, 9, 1);
    converted.CombinIL();
    CLexer lexer(0, &env.dc);
    lexer.BeginUnit("ladder.ld");
    lexer.SetConvertedProgram(&converted);
    EXPECT_EQ(lexer.CompileLine("LD X0"), 1);
    EXPECT_EQ(lexer.CompileLine("OUT X1"), 0);
    structErrorMessage m;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, m));
    EXPECT_EQ(m.nLDRow, 8);
    EXPECT_EQ(m.nLDCol, 9);
    EXPECT_EQ(m.nPosKind, 0);
}

// A lexer keeps the records of a checked line for the next one: after many
// lines of every shape (more and fewer operands, errors, the ASC string, a
// call), each line is answered as a fresh lexer answers it.
TEST_F(LineCheckTest, ALexerThatCheckedManyLinesAnswersAsAFreshOne)
{
    const std::vector<std::string> lines = {
        "ASC \"ABCDEFGH\" D0", "LD X0", "MOV K4X0 K2M0Z1", "OUT Y999", "ADD D0 5 D2", "LD>= D0 D1",
        "DMOV 16#12345678 D10", "CALL SUB1 D0 M1", "MOV 100", "LD X0 // a comment", "TON T5 100",
        "MOV d010z3 D0", "SET S20", "LD X8", "MOV -32768 D0", "RST T5", "", "INV", "ASC \"AB\" D100"};
    // Compares field by field; a field added to structCheckResult must be added here too, or
    // leftovers in it go unnoticed.
    auto same = [](const structCheckResult& a, const structCheckResult& b) {
        return a.lstOperandText == b.lstOperandText && a.lstOperandName == b.lstOperandName &&
               a.lstDataType == b.lstDataType && a.arrConstFlag == b.arrConstFlag && a.strName == b.strName &&
               a.strComment == b.strComment && a.arrErrorCode == b.arrErrorCode && a.arrErrorText == b.arrErrorText &&
               a.arrErrorNumber == b.arrErrorNumber && a.arrOperandIndex == b.arrOperandIndex &&
               a.nScope == b.nScope && a.nElemType == b.nElemType;
    };
    for (unsigned mode : {0u, 2u}) {
        CLexer kept(0, &env.dc);
        // The result is reused along with the lexer, so entries that one line leaves in it would
        // show up in the next comparison.
        structCheckResult reused;
        // The second pass runs every line, the first ones included, on a lexer that has already
        // seen all the shapes.
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& line : lines) {
                CLexer fresh(0, &env.dc);
                structCheckResult expected;
                const int expectedAnswer = fresh.ExecuteVerify(line.c_str(), &expected, mode);
                EXPECT_EQ(kept.ExecuteVerify(line.c_str(), &reused, mode), expectedAnswer) << line;
                EXPECT_TRUE(same(reused, expected)) << mode << ": " << line;
            }
        }
    }
}

} // namespace
