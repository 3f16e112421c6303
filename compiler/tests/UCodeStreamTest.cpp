// The UCode records of checked commands, in both byte orders.

#include "UnitsEnv.h"

#include "defs/InstructionTable.h"

#include <gtest/gtest.h>

namespace {

class UCodeStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped definitions with T0-T511 and C0-C319.
        ASSERT_TRUE(env.Load(WideModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
    CModelEnv env;
};

struct structRecordCase {
    const char* name;
    std::vector<std::string> before; // lines compiled first, their records not looked at
    std::string line;
    std::string bigEndian;
};

class WorkedExample : public UCodeStreamTest, public ::testing::WithParamInterface<structRecordCase> {};

TEST_P(WorkedExample, GivesItsRecordInBothByteOrders)
{
    const structRecordCase& c = GetParam();
    for (bool big : {true, false}) {
        CLexer lexer(0, &env.dc);
        for (const std::string& line : c.before)
            ASSERT_EQ(lexer.CompileLine(line), 1) << line;
        ASSERT_EQ(lexer.CompileLine(c.line), 1) << c.line;
        ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
        CUCodeStream stream(big);
        stream.WriteCommand(lexer.GetCommands().back());
        const std::string expected = big ? c.bigEndian : SwapWords(c.bigEndian);
        EXPECT_EQ(Hex(stream.GetData()), expected) << (big ? "big-endian" : "little-endian");
        EXPECT_EQ(stream.GetWordCount() * 2, static_cast<int>(stream.GetData().size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, WorkedExample,
    ::testing::Values(
        structRecordCase{"LdX3", {}, "LD X3", "11 03"},
        structRecordCase{"LdM300InPhase1", {}, "LD M300", "19 2C"},
        structRecordCase{"LdM2000WithoutPhase", {}, "LD M2000", "16 00 07 D0"},
        // OUT on a timer or counter is the coil of its instruction; the
        // contacts carry the long form of numbers above 255.
        structRecordCase{"LdT300", {}, "LD T300", "1F 02 01 2C"},
        structRecordCase{"AniC300", {}, "ANI C300", "4F 01 01 2C"},
        structRecordCase{"SetS10IsTheStepForm", {}, "SET S10", "F0 10 07 00 00 0A"},
        structRecordCase{"LdSm10ShortForm", {}, "LD SM10", "15 0A"},
        structRecordCase{"Anb", {}, "ANB", "A1 00"},
        structRecordCase{"EuWithEdgeNumber3", {"EU", "EU", "ED"}, "EU", "F0 0C 00 03"},
        structRecordCase{"Mov100D10", {}, "MOV 100 D10", "F0 2D 00 00 00 64 11 00 00 0A"},
        structRecordCase{"DmovD0D10", {}, "DMOV D0 D10", "F0 2E 11 00 00 00 00 00 11 00 00 0A 00 00"},
        structRecordCase{"MovK4X0D0", {}, "MOV K4X0 D0", "F0 2D 0C 04 00 00 11 00 00 00"},
        structRecordCase{"MovD0Z1D10", {}, "MOV D0Z1 D10", "F0 2D 32 01 00 00 11 00 00 0A"},
        structRecordCase{"DmovConstant", {}, "DMOV 70000 D0", "F0 2E 00 02 00 01 11 70 11 00 00 00 00 00"},
        structRecordCase{"Hour", {}, "HOUR 100 D0 Y0", "F0 CE 00 00 00 64 11 00 00 00 02 00 00 00 00 00"},
        structRecordCase{"Lbl", {}, "LBL 7", "F0 00 00 00 00 07"}),
    [](const auto& info) { return std::string(info.param.name); });

// The definitions that a model without the outlier classes cannot express,
// written from command records directly.
structOperand* Operand(structCommand& command, unsigned position)
{
    auto* operand = new structOperand;
    command.mapOperand[position] = operand;
    return operand;
}

void Free(structCommand& command)
{
    for (auto& [position, operand] : command.mapOperand)
        delete operand;
}

TEST(UCodeRecord, StringContentIsNotExchangedAndPaddedToEvenLength)
{
    for (bool big : {true, false}) {
        structCommand command;
        command.nInsType = 9;
        command.nCode = 0xF300;
        command.nOperandNum = 1;
        structOperand* text = Operand(command, 0);
        text->strText = "\"ABC\"";
        text->nCastInfo = 0x8203;
        CUCodeStream stream(big);
        stream.WriteCommand(&command);
        EXPECT_EQ(Hex(stream.GetData()), big ? "F3 00 82 04 41 42 43 00" : "00 F3 04 82 41 42 43 00");
        EXPECT_EQ(stream.GetWordCount(), 4);
        EXPECT_EQ(text->nCastInfo, 0x8204u);
        Free(command);
    }
}

TEST(UCodeRecord, WordBitNumberFollowsInEveryKind)
{
    for (unsigned kind : {2u, 4u}) {
        structCommand command;
        command.nInsType = kind;
        command.nCode = 0xF100;
        command.nOperandNum = 1;
        structOperand* bit = Operand(command, 0);
        bit->strElement = "D";
        bit->nNumber = 10;
        bit->nBitD = 5;
        bit->nDataType = 1;
        bit->nCastInfo = 0x0900;
        CUCodeStream stream(true);
        stream.WriteCommand(&command);
        // Kind 4 ends with its instance number.
        EXPECT_EQ(Hex(stream.GetData()), kind == 2 ? "F1 00 09 00 00 0A 00 05" : "F1 00 09 00 00 0A 00 05 00 00");
        Free(command);
    }
}

TEST(UCodeRecord, FOperandWordHoldsNumberAndBit)
{
    structCommand command;
    command.nInsType = 2;
    command.nCode = 0xF100;
    command.nOperandNum = 1;
    structOperand* f = Operand(command, 0);
    f->strElement = "F";
    f->nNumber = 3;
    f->nBitF = 4;
    f->nDataType = 1;
    f->nCastInfo = 0x1800;
    CUCodeStream stream(true);
    stream.WriteCommand(&command);
    EXPECT_EQ(Hex(stream.GetData()), "F1 00 18 00 03 04");
    Free(command);
}

TEST(UCodeRecord, UnknownKindWritesNothingAndTheNextRecordStaysAligned)
{
    structCommand odd;
    odd.nInsType = 10;
    odd.nCode = 0xF0AA;
    structCommand fend;
    fend.nInsType = 8;
    fend.nCode = inst::Opcode::FEND;
    CUCodeStream stream(true);
    stream.WriteCommand(&odd);
    stream.WriteCommand(nullptr);
    stream.WriteCommand(&fend);
    stream.WriteEndMark();
    EXPECT_EQ(Hex(stream.GetData()), "F0 2B FF FF");
    EXPECT_EQ(stream.GetWordCount(), 2);
}

TEST_F(UCodeStreamTest, EmptyListWritesNothing)
{
    CUnitsDriver d(env);
    EXPECT_EQ(d.Finish(), "");
    CUCodeStream stream(true);
    EXPECT_EQ(d.lexer.WriteCommands(stream), 1);
    EXPECT_TRUE(stream.GetData().empty());
    EXPECT_EQ(stream.GetWordCount(), 0);
}

TEST_F(UCodeStreamTest, WordCountLeavesOutTheLeadingZeroWord)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "OUT Y0"});
    d.lexer.LinkProgram();
    CUCodeStream stream(true);
    stream.WriteBytes(0, 2);
    ASSERT_EQ(d.lexer.WriteCommands(stream), 0);
    EXPECT_EQ(Hex(stream.GetData()), "00 00 11 00 72 00 F0 2B FF FF");
    EXPECT_EQ(stream.GetWordCount(), 4);
    EXPECT_EQ(d.lexer.GetCommandCount(), 0);
}

TEST_F(UCodeStreamTest, ProgramUnitsComeOutWithHeadingsAndEnds)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "OUT Y0"});
    d.Unit(k_nProgSubroutine, 3, "SUB3", {"LD X1", "OUT Y1"});
    d.Unit(k_nProgInterrupt, 0, "INT0", {});
    ASSERT_TRUE(CompileCodes().empty());
    EXPECT_EQ(Hex(d.Finish()), "11 00 72 00 F0 2B F0 01 00 03 11 01 72 01 F0 23 F0 02 00 00 F0 25 FF FF");
    EXPECT_EQ(d.words, 12);
}

TEST_F(UCodeStreamTest, MainProgramEndingInFendGetsNoSecond)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "OUT Y0"});
    // A second end check finds the unit's last command is its end.
    EXPECT_EQ(d.lexer.CheckProgramEnd(k_nProgMain), 1);
    EXPECT_EQ(Hex(d.Finish()), "11 00 72 00 F0 2B FF FF");
}

TEST_F(UCodeStreamTest, CallRecordCountsAndParametersInInputInOutOutputOrder)
{
    CLVTList params;
    // Declared out, in-out, in: the record still has in, in-out, out.
    params.Add(Param("result", LVT_OUT, 4));
    params.Add(Param("both", LVT_INOUT, 4));
    params.Add(Param("source", LVT_IN, 16));
    for (bool big : {true, false}) {
        CErrorCenter::ClearAllMessage();
        CUnitsDriver d(env);
        d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "CALL SUB2 D1 D2 D4"});
        d.Unit(k_nProgSubroutine, 2, "SUB2", {"LD X1", "OUT Y1"}, &params);
        const std::string bytes = d.Finish(big);
        ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
        const std::string call = "F0 21 00 02 00 01 00 01 00 01 "
                                 "00 10 11 00 00 04 00 00 " // in: DINT D4 with its pad word
                                 "00 04 11 00 00 02 "       // in-out: INT D2
                                 "00 04 11 00 00 01";       // out: INT D1
        const std::string expected = "11 00 " + call + " F0 2B F0 01 00 02 11 01 72 01 F0 23 FF FF";
        EXPECT_EQ(Hex(bytes), big ? expected : SwapWords(expected));
    }
}

TEST_F(UCodeStreamTest, CallExampleWithOneInputAndOneOutput)
{
    CLVTList params;
    params.Add(Param("in", LVT_IN, 4));
    params.Add(Param("out", LVT_OUT, 4));
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "CALL SUB D0 D1"});
    d.Unit(k_nProgSubroutine, 2, "SUB", {}, &params);
    const std::string bytes = d.Finish(true);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    EXPECT_EQ(Hex(bytes).substr(6, 65), "F0 21 00 02 00 01 00 01 00 00 00 04 11 00 00 00 00 04 11 00 00 01");
}

} // namespace

namespace {

TEST(UCodeRecord, LongBitFormExchangesTheOpcodeBytes)
{
    // OUT T300: operation 0x70 + class 0x0F, sub-class 2.
    for (bool big : {true, false}) {
        structCommand command;
        command.nInsType = 11;
        command.nCode = 0x27F;
        structOperand* timer = Operand(command, 0);
        timer->strElement = "T";
        timer->nNumber = 300;
        CUCodeStream stream(big);
        stream.WriteCommand(&command);
        EXPECT_EQ(Hex(stream.GetData()), big ? "7F 02 01 2C" : "02 7F 2C 01");
        EXPECT_EQ(stream.GetWordCount(), 2);
        Free(command);
    }
}

} // namespace
