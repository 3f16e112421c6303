// The data block: value forms and widths, register claims, the two block
// layouts and the decoder.

#include "UnitsEnv.h"
#include "TestTempDir.h"

#include "compiler/Creater.h"
#include "compiler/DBParser.h"
#include "model/TextBaseData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "platform/tests/TestCaseName.h"

namespace {

// Feeds lines of data-block text to CDBParser and checks the values it keeps, the codes it reports
// to the error centre and the bytes WriteBlock puts into a CUCodeStream. The parser carries its
// next register and its line number from call to call, so the order of the ParseLine calls
// matters. Blocks are written and read back in the bitmap layout and as address and value pairs.
// The last test drives the editor's verifier, which answers in a result record instead. The error
// centre is shared state and is cleared around each test.
class DBParserTest : public ::testing::Test {
protected:
    void SetUp() override { CErrorCenter::ClearAllMessage(); }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
    // "D100=1 D101=2" of the parsed values, register by register.
    static std::string Registers(const CDBParser& parser)
    {
        std::string out;
        for (const structDBValue* v : parser.GetValues()) {
            const std::string area = v->nArea ? "R" : "D";
            if (!out.empty())
                out += ' ';
            // Type 2 fills one register. The other types fill two, with the upper sixteen bits in
            // the first: 70000 is 0x11170, shown as D0=1 D1=4464.
            if (v->nType == 2) {
                out += area + std::to_string(v->nAddress) + "=" + std::to_string(v->nValue);
            } else {
                out += area + std::to_string(v->nAddress) + "=" + std::to_string(v->nValue >> 16) + " " + area +
                       std::to_string(v->nAddress + 1) + "=" + std::to_string(v->nValue & 0xFFFF);
            }
        }
        return out;
    }
};

TEST_F(DBParserTest, ValuesFillRegistersAcrossLines)
{
    // 7999 is the last D register. With 0 as the last argument R registers are refused, as the
    // case "R0 1" below shows.
    CDBParser parser(0, nullptr, 7999, 0);
    EXPECT_EQ(parser.ParseLine("D100 1 2 3"), 1);
    // A line without a register goes on where the line before stopped, here at D103. A comma
    // separates values as a blank does.
    EXPECT_EQ(parser.ParseLine("4,5 // more"), 1);
    EXPECT_EQ(parser.ParseLine(""), 1);
    EXPECT_EQ(parser.ParseLine("   // only a comment"), 1);
    // A register with no values after it is accepted and adds nothing to the list.
    EXPECT_EQ(parser.ParseLine("D10"), 1);
    EXPECT_EQ(Registers(parser), "D100=1 D101=2 D102=3 D103=4 D104=5");
}

struct structWidthCase {
    const char* line;
    int type;       // 2, 8, 32 or 0 for refused
    const char* code;
};

// Deriving from the fixture keeps the clearing of the error centre around every case.
class ValueWidth : public DBParserTest, public ::testing::WithParamInterface<structWidthCase> {};

TEST_P(ValueWidth, ChoosesItsRegisters)
{
    const structWidthCase& c = GetParam();
    CDBParser parser(0, nullptr, 7999, 0);
    parser.ParseLine(c.line);
    if (c.type == 0) {
        // The line goes on after a refused token.
        ASSERT_EQ(CompileCodes(), std::vector<std::string>{c.code}) << c.line;
        EXPECT_EQ(parser.GetErrorCount(), 1);
    } else {
        // The text after << is evaluated only when the assertion fails, so taking element 0 of the
        // codes cannot hit an empty list.
        ASSERT_TRUE(CompileCodes().empty()) << c.line << ": " << CompileCodes()[0];
        ASSERT_EQ(parser.GetValues().size(), 1u);
        EXPECT_EQ(parser.GetValues().front()->nType, c.type) << c.line;
    }
}

// The width depends on the way a value is written, not only on its size. 65535 takes one register
// but 065535 two, and 16#FFFF one but 16#0FFFF two. A number with a sign must fit -32768 to 32767
// to stay narrow. DD makes even 1 wide. A real needs a decimal point: 1.5e3 is accepted and 1e3
// refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, ValueWidth,
    ::testing::Values(structWidthCase{"D0 -32768", 2, ""}, structWidthCase{"D0 -32769", 8, ""},
                      structWidthCase{"D0 +32767", 2, ""}, structWidthCase{"D0 +32768", 8, ""},
                      structWidthCase{"D0 65535", 2, ""}, structWidthCase{"D0 65536", 8, ""},
                      structWidthCase{"D0 4294967295", 8, ""}, structWidthCase{"D0 4294967296", 0, "E0009"},
                      structWidthCase{"D0 065535", 8, ""}, structWidthCase{"D0 16#FFFF", 2, ""},
                      structWidthCase{"D0 16#0FFFF", 8, ""}, structWidthCase{"D0 16#123456789", 0, "E0008"},
                      structWidthCase{"D0 16#12G", 0, "E0015"}, structWidthCase{"D0 8#177777", 2, ""},
                      structWidthCase{"D0 8#200000", 8, ""}, structWidthCase{"D0 8#40000000000", 0, "E0010"},
                      structWidthCase{"D0 2#1", 2, ""}, structWidthCase{"D0 2#10000000000000000", 8, ""},
                      structWidthCase{"D0 2#100000000000000000000000000000000", 0, "E0011"},
                      structWidthCase{"D0 1.5", 32, ""}, structWidthCase{"D0 1.5e3", 32, ""},
                      structWidthCase{"D0 -1.5E+3", 32, ""}, structWidthCase{"D0 1e3", 0, "E0015"},
                      structWidthCase{"D0 1.5.2", 0, "E0015"}, structWidthCase{"D0 1.5e3e2", 0, "E0015"},
                      structWidthCase{"D0 4.0e39", 0, "E0009"}, structWidthCase{"D0 -", 0, "E0015"},
                      structWidthCase{"D0 D5", 0, "E0015"}, structWidthCase{"DD0 1", 8, ""},
                      structWidthCase{"DD0 16#1", 8, ""}, structWidthCase{"D8000 1", 0, "E0006"},
                      structWidthCase{"Dx 1", 0, "E0015"}, structWidthCase{"R0 1", 0, "E0015"}),
    TARVIK_CASE_NAME(line));

TEST_F(DBParserTest, WideValuesPutTheHighWordFirst)
{
    CDBParser parser(0, nullptr, 7999, 0);
    parser.ParseLine("D0 70000");
    parser.ParseLine("DD10 1");
    EXPECT_EQ(Registers(parser), "D0=1 D1=4464 D10=0 D11=1");
}

TEST_F(DBParserTest, RegisterClaimedTwiceAndPastTheEnd)
{
    CDBParser parser(0, nullptr, 7999, 0);
    EXPECT_EQ(parser.ParseLine("D0 1"), 1);
    EXPECT_EQ(parser.ParseLine("D0 2"), 0);
    // 70000 needs two registers, and the second would be D8000, one past the end.
    EXPECT_EQ(parser.ParseLine("D7999 70000"), 0);
    EXPECT_EQ(CompileCodes(), (std::vector<std::string>{"E0037", "E0074"}));
    EXPECT_EQ(parser.GetErrorCount(), 2);
    auto messages = CompileMessages();
    // The parser counts its own ParseLine calls, from 1, and reports that count as the line.
    EXPECT_EQ(messages[0].line, 2);
    EXPECT_EQ(messages[1].line, 3);
}

TEST_F(DBParserTest, RegisterBudgetStopsTheParser)
{
    unsigned capability[k_nVkrCapabilityCount] = {};
    // The budget counts registers, not bytes: 4000 narrow values from D0 on fill it exactly and
    // still pass.
    capability[k_nDbkWordCount] = 4000;
    CDBParser parser(0, capability, 7999, 0);
    std::string line = "D0";
    for (int i = 0; i < 4000; ++i)
        line += " 1";
    EXPECT_EQ(parser.ParseLine(line.c_str()), 1);
    EXPECT_EQ(parser.ParseLine("2 3"), 0);
    // Once the budget is spent a later line fails too, even at a free register, but adds no second
    // message.
    EXPECT_EQ(parser.ParseLine("D5000 9"), 0);
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, "E0081");
    EXPECT_EQ(messages[0].argument, "4000");
    EXPECT_EQ(parser.GetValues().size(), 4000u);
}

TEST_F(DBParserTest, RRegistersFollowTheDRegistersInTheBitmapLayout)
{
    CDBParser parser(0, nullptr, 31, 15);
    parser.ParseLine("R2 7");
    parser.ParseLine("D17 70000");
    parser.ParseLine("D1 5");
    ASSERT_TRUE(CompileCodes().empty());
    CUCodeStream stream(true);
    // The two counts are one more than the last registers given to the parser. The final 1 chooses
    // the bitmap layout, 0 the pairs. The lines came as R2, D17, D1, so the block's order is made
    // by WriteBlock.
    parser.WriteBlock(stream, 32, 16, 1);
    // Bitmap: D1 (bit 1 of word 0), D17 and D18 (bits 1, 2 of word 1), R2
    // (index 34: bit 2 of word 2); then the values D first, R last.
    EXPECT_EQ(Hex(stream.GetData()), "00 02 00 06 00 04 00 05 00 01 11 70 00 07");
    // Writing empties the parser, so its values must be read before this call.
    EXPECT_TRUE(parser.GetValues().empty());
}

TEST_F(DBParserTest, BitmapHasABitForEveryRegisterWhenCountsAreNotWholeWords)
{
    CDBParser parser(0, nullptr, 19, 0);
    parser.ParseLine("D18 9");
    CUCodeStream stream(false);
    parser.WriteBlock(stream, 20, 0, 1);
    // Twenty registers round up to two bitmap words. D18 is bit 2 of the second word, 0x0004,
    // which this stream writes low byte first as 04 00; the value 9 follows.
    EXPECT_EQ(Hex(stream.GetData()), "00 00 04 00 09 00");
    CUCodeStream back(false);
    back.SetData(stream.GetData());
    std::list<structDBValue> values;
    ASSERT_TRUE(back.ReadBitmapBlock(values, 20, 0));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.front().nAddress, 18u);
    EXPECT_EQ(values.front().nValue, 9u);
}

TEST_F(DBParserTest, PairLayoutAndItsDecoding)
{
    CDBParser parser(0, nullptr, 7999, 0);
    parser.ParseLine("D0 70000");
    CUCodeStream stream(true);
    parser.WriteBlock(stream, 8000, 0, 0);
    // Each register is an address word and a value word, so the wide value gives two pairs: 0 with
    // 1, and 1 with 0x1170.
    EXPECT_EQ(Hex(stream.GetData()), "00 00 00 01 00 01 11 70");

    CDBParser decoder(0, nullptr, 7999, 0);
    CUCodeStream in(true);
    in.SetData(stream.GetData());
    std::string text;
    ASSERT_TRUE(decoder.DecodeText(in, 0x100, 8000, 0, text));
    // The block does not tell that the two registers were one value, so they come back as two
    // narrow ones.
    EXPECT_EQ(text, "D0\t\t1\nD1\t\t4464\n");
}

TEST_F(DBParserTest, DecodingShowsRegistersAsSignedAndSavesTheText)
{
    CTestTempDir dir;
    std::filesystem::create_directory(dir.File("Temp"));
    CUCodeStream in(false);
    // Low byte first, this is register 5 with 0xFFFF, which the text shows as -1. The length 4 is
    // given because the zero byte would otherwise end the string.
    in.SetData(std::string("\x05\x00\xFF\xFF", 4));
    CDBParser decoder(0, nullptr, 7999, 0);
    ASSERT_TRUE(decoder.DecodeBlock(in, 0x100, dir.Path(), 8000, 0));
    CDBData saved;
    ASSERT_TRUE(saved.OpenFile(dir.File("Temp/DatBlock.DB")));
    EXPECT_EQ(saved.GetText(), "D5\t\t-1\n");
}

TEST_F(DBParserTest, ShortOrUnevenBlockIsRefused)
{
    // A pair takes four bytes: the first block is half a pair, the second a pair and one byte
    // over.
    for (const std::string& data : {std::string("\x00\x01", 2), std::string("\x00\x01\x00\x02\x00", 5)}) {
        CErrorCenter::ClearAllMessage();
        CUCodeStream in(true);
        in.SetData(data);
        CDBParser decoder(0, nullptr, 7999, 0);
        std::string text;
        EXPECT_FALSE(decoder.DecodeText(in, 0x100, 8000, 0, text));
        EXPECT_EQ(CompileCodes(), std::vector<std::string>{"E0090"});
    }
    CUCodeStream empty(true);
    CDBParser decoder(0, nullptr, 7999, 0);
    // The text starts as "x" to show that decoding an empty block succeeds and clears it.
    std::string text = "x";
    EXPECT_TRUE(decoder.DecodeText(empty, 0x200, 8000, 0, text));
    EXPECT_EQ(text, "");
}

TEST_F(DBParserTest, VerifierFillsTheCheckResult)
{
    // The editor's verifier, as the library's factory makes it.
    IExecuter* verifier = ICreater().CreateDBVerifier(0, 7999, 0);
    ASSERT_NE(verifier, nullptr);
    structCheckResult beyond;
    EXPECT_EQ(verifier->ExecuteVerify("D8000 1", &beyond, 0), 0);
    EXPECT_FALSE(beyond.arrErrorCode.empty());
    structCheckResult noR;
    EXPECT_EQ(verifier->ExecuteVerify("R0 1", &noR, 0), 0);
    structCheckResult result;
    EXPECT_EQ(verifier->ExecuteVerify("D10 1 2 // values", &result, 0), 1);
    EXPECT_EQ(result.lstOperandText, (std::vector<std::string>{"D10", "1", "2"}));
    EXPECT_EQ(result.strComment, "// values");
    structCheckResult bad;
    EXPECT_EQ(verifier->ExecuteVerify("D0 1 1e3 x", &bad, 0), 0);
    EXPECT_EQ(bad.arrErrorCode, std::vector<std::string>{"E0015"});
    // Operands count from 0 with the register as the first, so 1e3 is number 2. The x after it is
    // not reported.
    EXPECT_EQ(bad.arrOperandIndex, std::vector<int>{2});
    structCheckResult feed;
    EXPECT_EQ(verifier->ExecuteVerify("D0 1 2\n3", &feed, 0), 0);
    EXPECT_EQ(feed.arrErrorCode, std::vector<std::string>{"E0001"});
    // The answers are 1 for a good line, 0 for a wrong one and -1 when there is no text.
    EXPECT_EQ(verifier->ExecuteVerify(nullptr, &feed, 0), -1);
    // The verifier claims nothing: the same register twice is fine.
    structCheckResult again;
    EXPECT_EQ(verifier->ExecuteVerify("D10 1", &again, 0), 1);
    // The factory hands out a plain pointer, which goes back through this call and is not used
    // afterwards.
    verifier->ReleaseVerifier();
    EXPECT_TRUE(CompileCodes().empty());
}

} // namespace
