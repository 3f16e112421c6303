// The UCode decoder: records of the compiler read back into IL lines, the
// round trip IL -> image -> IL -> image over every record form the compiler
// writes, in both byte orders, and the refusal of records that do not decode.

#include "UnitsEnv.h"
#include "TestTempDir.h"

#include "compiler/UCodeDecoder.h"
#include "defs/InstructionTable.h"
#include "compiler/UploadProgram.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// "F0 2D 00 64" to bytes.
std::string Bytes(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

struct structDecoded {
    int result = 0;
    std::string failure;
    std::vector<std::vector<std::string>> units; // the lines of each unit read
};

// Reads unit after unit as the upload does.
structDecoded Decode(const std::string& bytes, IInstLexer* definition, bool bigEndian,
                     const CPOUTable* table = nullptr)
{
    structDecoded out;
    CUCodeStream stream(bigEndian);
    stream.SetData(bytes);
    CUCodeDecoder decoder(stream, definition);
    decoder.SetPOUTable(table);
    do {
        std::list<structCommand*> commands;
        out.result = decoder.ReadCommands(commands);
        std::vector<std::string> lines;
        for (const structCommand* command : commands)
            lines.push_back(CUCodeDecoder::FormatLine(*command));
        CUCodeDecoder::FreeCommands(commands);
        if (!lines.empty())
            out.units.push_back(lines);
    } while (out.result == CUCodeDecoder::READ_UNIT_END);
    out.failure = decoder.GetFailure();
    return out;
}

class UCodeDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(WideModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }

    // The program-unit table of a compile, as the PLC gives it back.
    CPOUTable TableOf(const CLexer& lexer)
    {
        const std::string path = dir.File("PLCAPP.POU");
        EXPECT_NE(lexer.GetPOUTable().SaveAsVKRPOU(path, 0, 1), 0u);
        CPOUTable table;
        EXPECT_NE(table.OpenVKRPOU(path, 1), 0);
        return table;
    }
    // The lines of the first unit decoded from one line's record.
    std::string LineOf(const std::string& hex, bool bigEndian = true)
    {
        const structDecoded decoded = Decode(Bytes(hex + " FF FF"), env.inst, bigEndian);
        EXPECT_EQ(decoded.result, CUCodeDecoder::READ_END) << decoded.failure;
        return decoded.units.empty() ? std::string() : decoded.units[0].front();
    }

    CModelEnv env;
    CTestTempDir dir;
};

TEST_F(UCodeDecoderTest, WorkedRecordsComeBackAsTheirLines)
{
    EXPECT_EQ(LineOf("F0 2D 00 00 00 64 11 00 00 0A"), "MOV  100 D10");
    EXPECT_EQ(LineOf("2D F0 00 00 64 00 00 11 0A 00", false), "MOV  100 D10");
    // A negative 16-bit constant of a WORD operand is shown unsigned.
    EXPECT_EQ(LineOf("F0 2D 00 00 FF FB 11 00 00 0A"), "MOV  65531 D10");
    // X and Y are numbered in octal.
    EXPECT_EQ(LineOf("11 08"), "LD  X10");
    EXPECT_EQ(LineOf("72 0F"), "OUT  Y17");
    // M300 is address 44 of the phase with class 9.
    EXPECT_EQ(LineOf("19 2C"), "LD  M300");
    EXPECT_EQ(LineOf("16 00 07 D0"), "LD  M2000");
    EXPECT_EQ(LineOf("7F 02 01 2C"), "OUT  T300");
    EXPECT_EQ(LineOf("4F 01 01 2C"), "ANI  C300");
    EXPECT_EQ(LineOf("F0 2D 0C 04 00 00 11 00 00 00"), "MOV  K4X0 D0");
    EXPECT_EQ(LineOf("F0 2D 32 01 00 00 11 00 00 0A"), "MOV  D0Z1 D10");
    EXPECT_EQ(LineOf("F0 2E 00 02 00 01 11 70 11 00 00 00 00 00"), "DMOV  70000 D0");
    EXPECT_EQ(LineOf("F0 CE 00 00 00 64 11 00 00 00 02 00 00 00 00 03"), "HOUR  100 D0 Y0");
    EXPECT_EQ(LineOf("A1 00"), "ANB");
    // A constant keeps its REAL type by its size code, whatever else the
    // operand allows: 1.5 given to a 32-bit operand stays 1.5.
    EXPECT_EQ(LineOf("F0 2E 00 04 3F C0 00 00 11 00 00 00 00 00"), "DMOV  1.5 D0");
    EXPECT_EQ(LineOf("F0 2E 00 02 3F C0 00 00 11 00 00 00 00 00"), "DMOV  1069547520 D0");
}

TEST_F(UCodeDecoderTest, AscShowsItsCharactersAsOneWord)
{
    std::string record = "F0 B5 00 00 00 48 00 00 00 49";
    for (int i = 0; i < 6; ++i)
        record += " 00 00 00 00";
    record += " 11 00 00 00";
    EXPECT_EQ(LineOf(record), "ASC HI D0");
}

TEST_F(UCodeDecoderTest, LocalBitsStayLocalBits)
{
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD LM5", "OUT LM6", "LD M5", "OUT M6"});
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    const structDecoded decoded = Decode(d.Finish(true), env.inst, true);
    ASSERT_EQ(decoded.units.size(), 1u) << decoded.failure;
    EXPECT_EQ(decoded.units[0],
              (std::vector<std::string>{"LD  LM5", "OUT  LM6", "LD  M5", "OUT  M6", "FEND"}));
}

TEST_F(UCodeDecoderTest, BitAndStringOperandsOfOtherDefinitionsDecode)
{
    // Classes the wide definition declares: F and H bit addresses (one
    // word: number and bit), a D register bit (number word, bit word) and
    // a string constant (its bytes as they stand).
    EXPECT_EQ(LineOf("F0 2D 18 00 03 04 11 00 00 0A"), "MOV  F3.4 D10");
    EXPECT_EQ(LineOf("F0 2D 19 00 02 07 11 00 00 0A"), "MOV  H2.7 D10");
    EXPECT_EQ(LineOf("F0 2D 09 00 00 0A 00 05 11 00 00 01"), "MOV  D10.5 D1");
    EXPECT_EQ(LineOf("F0 2D 82 04 41 42 43 00 11 00 00 01"), "MOV  \"ABC\" D1");
    EXPECT_EQ(LineOf("2D F0 04 82 41 42 43 00 00 11 01 00", false), "MOV  \"ABC\" D1");
}

TEST_F(UCodeDecoderTest, WrittenFHAndRegisterBitsReadBackWithTheirBits)
{
    // The writer's records of the three bit forms, in an instance-numbered
    // instruction too: the decoder finds every word where the writer put it.
    for (unsigned kind : {2u, 4u}) {
        for (const char* letters : {"F", "H", "D"}) {
            structCommand command;
            command.nInsType = kind;
            command.nCode = kind == 2 ? 0xF02D : 0xF0CE; // MOV, HOUR
            command.nOperandNum = kind == 2 ? 2 : 3;
            auto* bit = new structOperand;
            bit->strElement = letters;
            bit->nNumber = 12;
            bit->nBitF = bit->nBitH = bit->nBitD = 9;
            bit->nDataType = kind == 2 ? 6 : 2;
            bit->nCastInfo = std::string(letters) == "F" ? 0x1800 : std::string(letters) == "H" ? 0x1900 : 0x0900;
            auto* target = new structOperand;
            target->strElement = "D";
            target->nNumber = 1;
            target->nDataType = 2;
            target->nCastInfo = 0x1100;
            command.mapOperand[0] = bit;
            command.mapOperand[1] = target;
            structOperand* y = nullptr;
            if (kind == 4) {
                y = new structOperand;
                y->strElement = "Y";
                y->nDataType = 1;
                y->nCastInfo = 0x0200;
                command.mapOperand[2] = y;
            }
            CUCodeStream stream(true);
            stream.WriteCommand(&command);
            stream.WriteEndMark();
            const structDecoded decoded = Decode(stream.GetData(), env.inst, true);
            ASSERT_EQ(decoded.result, CUCodeDecoder::READ_END) << letters << " " << decoded.failure;
            const std::string expected =
                std::string(kind == 2 ? "MOV  " : "HOUR  ") + letters + "12.9 D1" + (kind == 4 ? " Y0" : "");
            EXPECT_EQ(decoded.units.at(0).at(0), expected) << Hex(stream.GetData());
            for (auto& [position, operand] : command.mapOperand)
                delete operand;
        }
    }
}

TEST_F(UCodeDecoderTest, FAndHNumbersAboveOneByteAreRefusedNotTruncated)
{
    // The operand word holds the number in its high byte: F300.4 would be
    // written as F44.4.
    for (const char* letters : {"F", "H"}) {
        CErrorCenter::ClearAllMessage();
        CLexer lexer(0, &env.dc);
        lexer.CompileLine(std::string("MOV ") + letters + "300.4 D0");
        const std::vector<std::string> wide = CompileCodes();
        EXPECT_NE(std::find(wide.begin(), wide.end(), "E0006"), wide.end()) << letters;
        CErrorCenter::ClearAllMessage();
        lexer.CompileLine(std::string("MOV ") + letters + "255.4 D0");
        const std::vector<std::string> narrow = CompileCodes();
        EXPECT_EQ(std::find(narrow.begin(), narrow.end(), "E0006"), narrow.end()) << letters;
    }
}

TEST_F(UCodeDecoderTest, RecordsThatDoNotDecodeAreRefused)
{
    struct structBad {
        const char* hex;
        const char* why;
    };
    for (const structBad& bad : {
             structBad{"10 00 FF FF", "bit instruction byte 10"}, // class 0: the code itself
             structBad{"F3 99 FF FF", "opcode F399"},
             structBad{"F0 2D 7F 00 00 00 11 00 00 0A FF FF", "operand class 127"},
             structBad{"F0 2D 00 00", "ends inside"},
             structBad{"11 00 72 00", "without its end word"},
             structBad{"16 03 07 D0 FF FF", "sub-class 3"},
             structBad{"F0 21 00 05 00 00 00 00 00 00 FF FF", "subroutine 5"},
         }) {
        const structDecoded decoded = Decode(Bytes(bad.hex), env.inst, true);
        EXPECT_EQ(decoded.result, CUCodeDecoder::READ_FAILED) << bad.hex;
        EXPECT_NE(decoded.failure.find(bad.why), std::string::npos) << bad.hex << ": " << decoded.failure;
    }
}

// One program of every record form the compiler writes: short and long bit
// instructions on every element class, the phases of M and SM, edges,
// stack and block instructions, constants of 16 and 32 bits and REAL,
// bit groups, indexed operands, instance numbers, jumps, loops, a CALL with
// parameters in a subroutine and an interrupt program.
const std::vector<std::string> k_mainLines = {
    "LD  X0", "LDI  X17", "AND  Y3", "ANI  M300", "OR  M1535", "ORI  M2000", "LD  SM10", "AND  SM300",
    "LD  S5", "OUT  S6", "SET  S7", "RST  S8", "LD  C3", "ANI  C300", "LD  T4", "AND  T300", "ORB", "ANB",
    "OUT  Y0", "LD  LM3", "SET  LM4", "RST  LM5", "MPS", "AND  X1", "OUT  Y1", "MRD", "AND  X2", "OUT  Y2",
    "MPP", "INV", "OUT  M10", "LD  X3", "EU", "SET  M11", "LD  X4", "ED", "RST  M11", "LD  SM0",
    "MOV  100 D10", "MOV  65531 D11", "MOV  K4X0 D0", "MOV  D0Z1 D12", "MOV  K2M8Z2 D13", "DMOV  70000 D20",
    "DMOV  D0 D22", "RMOV  1.5 D24", "MOV  C5 D14", "MOV  T6 D15", "ADD  D1 5 D2", "ADD  D1 -5 D3", "DADD  D0 -70000 D4", "RADD  D6 -2.5 D8",
    "LD=  D0 5", "AND<>  D1 -3", "SFTL  X0 M0 16 4", "HOUR  100 D30 Y5",
    "TON  T0 10", "CTU  C0 5", "RST  T0", "RST  C0", "CJ  3", "MOV  1 D40", "LBL  3", "FOR  4",
    "INC  D41", "NEXT", "CALL  SUB1 D1 D2",
    // X and Y above 7, in octal, in every form: short and long bit
    // instructions, element, bit-group and indexed operands.
    "LD  X10", "AND  Y17", "OUT  Y20", "LD  X177", "OUT  Y177", "MOV  K2Y10 D16", "MOV  K4X30 D17",
    "MOV  K2Y10Z1 D18", "HOUR  100 D32 Y15", "SFTL  X20 Y30 16 4",
    "LD  SM0", "EI",
};

TEST_F(UCodeDecoderTest, EveryRecordFormRoundTrips)
{
    CLVTList params;
    params.Add(Param("in", LVT_IN, 4));
    params.Add(Param("out", LVT_OUT, 4));
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        CErrorCenter::ClearAllMessage();
        CUnitsDriver first(env);
        first.Unit(k_nProgMain, 0, "MAIN", k_mainLines);
        first.Unit(k_nProgSubroutine, 1, "SUB1", {"LD  SM0", "MOV  D5 D6", "CSRET"}, &params);
        first.Unit(k_nProgInterrupt, 2, "INT2", {"LD  SM0", "OUT  M20", "CIRET"});
        ASSERT_TRUE(CompileCodes().empty()) << CompileMessages()[0].code << " " << CompileMessages()[0].argument;
        const std::string image = first.Finish(big);
        const CPOUTable table = TableOf(first.lexer);

        const structDecoded decoded = Decode(image, env.inst, big, &table);
        ASSERT_EQ(decoded.result, CUCodeDecoder::READ_END) << decoded.failure;
        ASSERT_EQ(decoded.units.size(), 3u);
        // The lines come back as written (the unit frames aside).
        std::vector<std::string> main = decoded.units[0];
        ASSERT_EQ(main.back(), "FEND");
        main.pop_back();
        // The one loss: a constant of an operand that takes unsigned types
        // comes back unsigned (the same bits).
        std::vector<std::string> expected = k_mainLines;
        for (std::string& line : expected)
            if (line == "DADD  D0 -70000 D4")
                line = "DADD  D0 4294897296 D4";
        ASSERT_EQ(main.size(), expected.size());
        for (size_t i = 0; i < main.size(); ++i)
            EXPECT_EQ(main[i], expected[i]);
        EXPECT_EQ(decoded.units[1].front(), "SBR  1");
        EXPECT_EQ(decoded.units[2].front(), "INTR  2");

        // And compile to the same bytes again.
        auto body = [](std::vector<std::string> lines) {
            lines.erase(lines.begin());
            lines.pop_back();
            return lines;
        };
        CUnitsDriver second(env);
        second.Unit(k_nProgMain, 0, "MAIN", main);
        second.Unit(k_nProgSubroutine, 1, "SUB1", body(decoded.units[1]), &params);
        second.Unit(k_nProgInterrupt, 2, "INT2", body(decoded.units[2]));
        ASSERT_TRUE(CompileCodes().empty()) << CompileMessages()[0].code << " " << CompileMessages()[0].argument;
        EXPECT_EQ(Hex(second.Finish(big)), Hex(image));
    }
}

TEST_F(UCodeDecoderTest, CallParametersComeBackInTheOrderTheSubroutineDeclaresThem)
{
    // Declared out, in-out, in; the record holds in, in-out, out.
    CLVTList params;
    params.Add(Param("result", LVT_OUT, 4));
    params.Add(Param("both", LVT_INOUT, 4));
    params.Add(Param("source", LVT_IN, 16));
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "CALL SUB2 D1 D2 D4"});
    d.Unit(k_nProgSubroutine, 2, "SUB2", {"LD X1", "OUT Y1"}, &params);
    const std::string bytes = d.Finish(true);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes()[0];
    const CPOUTable table = TableOf(d.lexer);
    const structDecoded decoded = Decode(bytes, env.inst, true, &table);
    ASSERT_EQ(decoded.result, CUCodeDecoder::READ_END) << decoded.failure;
    EXPECT_EQ(decoded.units.at(0).at(1), "CALL  SUB2 D1 D2 D4");

    // A table whose counts differ from the record's is no table of this image.
    structPOUItem sub = *table.FindSubroutine(2);
    sub.vecParams.pop_back();
    std::string image;
    ASSERT_TRUE(CPOUTable::BuildVKRPOU({*table.FindByID(0), sub}, 0, 1, image));
    CPOUTable other;
    ASSERT_TRUE(other.LoadVKRPOU(image, 1));
    const structDecoded refused = Decode(bytes, env.inst, true, &other);
    EXPECT_EQ(refused.result, CUCodeDecoder::READ_FAILED);
    EXPECT_NE(refused.failure.find("parameter counts"), std::string::npos) << refused.failure;
}

// Every instruction of the definition that a single line can express: the
// first of a few operand choices per data type that the checks accept is
// compiled, decoded and compiled again, in both byte orders.
TEST_F(UCodeDecoderTest, EveryInstructionALineCanExpressRoundTrips)
{
    auto choices = [](unsigned type) -> std::vector<std::string> {
        if (type == 1)
            return {"M10", "X0", "Y1", "S20", "T5", "C5"};
        if (type & 0x20)
            return {"D30", "1.5", "7"};
        if (type & 0x18)
            return {"D20", "70000", "3", "C236", "C300"};
        return {"D10", "5", "K4M0", "1", "0", "2", "T5", "C5", "X0", "100", "6000"};
    };
    std::set<unsigned> kinds;
    std::vector<std::string> failures;
    std::vector<std::string> skipped;
    for (const inst::structInstructionEntry& entry : inst::k_arrInstructions) {
        if (entry.nScope == 65535 || entry.nInsType == 3 || entry.nInsType == 10)
            continue; // written by the compiler itself; CALL needs its subroutine; kind 10 writes nothing
        // Operand lines: the first choice everywhere, then each operand in turn
        // takes its other choices.
        std::vector<std::vector<std::string>> lists;
        for (unsigned i = 0; i < entry.nOperandNum; ++i)
            lists.push_back(choices(entry.arrDataType[i]));
        std::vector<std::vector<std::string>> lines(1);
        for (const auto& list : lists)
            lines[0].push_back(list[0]);
        for (unsigned i = 0; i < lists.size(); ++i)
            for (size_t c = 1; c < lists[i].size(); ++c) {
                std::vector<std::string> line = lines[0];
                line[i] = lists[i][c];
                lines.push_back(line);
            }
        std::string accepted;
        std::string image;
        for (const auto& operands : lines) {
            std::string text(entry.strHandled);
            for (const std::string& operand : operands)
                text += " " + operand;
            CErrorCenter::ClearAllMessage();
            CLexer lexer(0, &env.dc);
            if (lexer.CompileLine(text) != 1 || !CompileCodes().empty() || lexer.GetCommands().empty())
                continue;
            accepted = text;
            CUCodeStream stream(true);
            stream.WriteCommand(lexer.GetCommands().back());
            image = stream.GetData();
            break;
        }
        if (accepted.empty()) {
            skipped.push_back(std::string(entry.strHandled));
            continue; // needs a context a single line cannot give
        }
        for (bool big : {true, false}) {
            CErrorCenter::ClearAllMessage();
            CLexer first(0, &env.dc);
            ASSERT_EQ(first.CompileLine(accepted), 1);
            CUCodeStream written(big);
            written.WriteCommand(first.GetCommands().back());
            written.WriteEndMark();
            const structDecoded decoded = Decode(written.GetData(), env.inst, big);
            if (decoded.result != CUCodeDecoder::READ_END || decoded.units.size() != 1) {
                failures.push_back(accepted + ": " + decoded.failure);
                continue;
            }
            CLexer second(0, &env.dc);
            second.CompileLine(decoded.units[0][0]);
            CUCodeStream again(big);
            if (!second.GetCommands().empty())
                again.WriteCommand(second.GetCommands().back());
            again.WriteEndMark();
            if (again.GetData() != written.GetData())
                failures.push_back(accepted + " -> " + decoded.units[0][0]);
        }
        kinds.insert(entry.nInsType);
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " lines, first: " << failures[0];
    // Each record kind a line can give was among them.
    EXPECT_EQ(kinds, (std::set<unsigned>{1, 2, 4, 7, 8}));
    std::string names;
    for (const std::string& name : skipped)
        names += " " + name;
    RecordProperty("not expressible in one line", names);
}

TEST_F(UCodeDecoderTest, UnitsMustMatchTheirTableAndEndAsTheyBegan)
{
    std::string table;
    ASSERT_TRUE(CPOUTable::BuildVKRPOU({{0, "MAIN", 0, -1, "", {}, std::nullopt},
                                        {1, "SUB1", 1, -1, "", {}, std::nullopt},
                                        {-1, "INT5", 2, 5, "", {}, std::nullopt}},
                                       0, 0, table));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("PLCAPP.POU"), table));
    auto image = [](const std::string& hex) {
        CPLCFile head;
        std::string file;
        EXPECT_TRUE(head.WriteVKRFileHead(file, PLCFILE_PROGRAM, 2));
        file += Bytes(hex);
        EXPECT_TRUE(CPLCFile::WriteVKRFileTail(file, 2));
        return file;
    };
    struct structCase {
        const char* hex;
        const char* why; // empty: decodes
    };
    for (const structCase& c : {
             structCase{"11 00 F0 2B F0 01 00 01 11 01 F0 23 F0 02 00 05 11 02 F0 25 FF FF", ""},
             structCase{"11 00 F0 2B F0 01 00 01 11 01 F0 23 F0 01 00 01 11 01 F0 23 FF FF", "given twice"},
             structCase{"11 00 F0 2B F0 01 00 02 11 01 F0 23 FF FF", "SBR 2 is missing"},
             structCase{"11 00 F0 2B F0 02 00 01 11 01 F0 25 FF FF", "INTR 1 is missing"},
             structCase{"11 00 F0 2B F0 01 00 01 11 01 F0 25 FF FF", "does not end"},
             structCase{"11 00 F0 2B 11 01 F0 23 FF FF", "begins with LD"},
             structCase{"11 00 F0 2B FF FF 11 00", "follow the end word"},
         }) {
        SCOPED_TRACE(c.hex);
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("PLCAPP.UCD"), image(c.hex)));
        CUploadProgram program(env.inst, true, 16384, 0);
        const bool ok = program.Read(dir.Path());
        EXPECT_EQ(ok, std::string(c.why).empty()) << program.GetFailure();
        if (ok) {
            ASSERT_EQ(program.Units().size(), 3u);
            EXPECT_EQ(program.Units()[1].strName, "SUB1");
            EXPECT_EQ(program.Units()[2].strName, "INT5");
            EXPECT_EQ(program.Units()[2].lstLine, (std::vector<std::string>{"LD  X2"}));
        } else {
            EXPECT_NE(program.GetFailure().find(c.why), std::string::npos) << program.GetFailure();
            EXPECT_TRUE(program.Units().empty());
        }
    }
}

} // namespace
