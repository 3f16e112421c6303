// The import of foreign program files: records written by the tests from the
// record layout, decoded into IL lines, with the damaged, truncated and
// foreign files that must fail without leaving anything behind.

#include "JobTestBase.h"
#include "UnitsEnv.h"

#include "compiler/Compiler.h"
#include "compiler/Creater.h"
#include "compiler/MitsCodeTable.h"
#include "compiler/MitsUCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

using platform::CMessagePort;
using platform::CRecordingTarget;

// Bytes from "04 9C 0A 04".
std::string Bytes(const std::string& hex)
{
    std::istringstream in(hex);
    std::string out;
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
    return out;
}

// A foreign program file: the 24-byte head of kind 7 with head byte 2 and
// the file's length, then the records.
std::string ForeignFile(const std::string& recordsHex, bool withEnd = true)
{
    std::string file(24, '\0');
    file[0] = file[1] = static_cast<char>(0xAA);
    file[3] = 7;
    file[5] = 1; // format word 0x100, least significant byte first
    file[6] = 2;
    file += Bytes(recordsHex);
    if (withEnd)
        file += Bytes("03 34 03");
    file[22] = static_cast<char>(file.size() >> 8);
    file[23] = static_cast<char>(file.size() & 0xFF);
    return file;
}

// A REAL constant record: 07 EC, the single's bytes low first, 07.
std::string RealRecord(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[40];
    std::snprintf(text, sizeof text, "07 EC %02X %02X %02X %02X 07", bits & 0xFF, (bits >> 8) & 0xFF,
                  (bits >> 16) & 0xFF, bits >> 24);
    return text;
}

// A well-formed record of the given length (payload bytes 41).
std::string LongRecordHex(int length)
{
    char head[4];
    std::snprintf(head, sizeof head, "%02X", length);
    std::string hex = head;
    for (int i = 0; i < length - 2; ++i)
        hex += " 41";
    return hex + " " + head;
}

class MitsImportTest : public CJobTestBase {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        env.dc.SetProjectPath(dir.File("Import.tvp"));
        env.dc.GetPOUTable()->Clear();
    }
    void TearDown() override
    {
        env.dc.GetPOUTable()->Clear();
        CJobTestBase::TearDown();
    }
    std::string TempFile(const std::string& name) const { return dir.File("Temp/" + name); }

    // Imports the file's bytes through a lexer; the result code.
    int Import(const std::string& file)
    {
        CLexer lexer(0, &env.dc);
        CMitsUCodeStream reader;
        reader.SetData(file);
        const int result = lexer.ImportMitsProgram(reader);
        EXPECT_EQ(lexer.GetCommandCount(), 0) << "the command list is emptied";
        return result;
    }
    // The lines of the imported main program, or one line "failed N".
    std::vector<std::string> Lines(const std::string& recordsHex)
    {
        const int result = Import(ForeignFile(recordsHex));
        if (result != 0)
            return {"failed " + std::to_string(result)};
        CILData program;
        EXPECT_TRUE(program.OpenFile(TempFile("MAIN.il")));
        std::vector<std::string> lines;
        std::istringstream text(program.GetText());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        std::filesystem::remove(TempFile("MAIN.il"));
        env.dc.GetPOUTable()->Clear();
        return lines;
    }
    // The text of one operand of LD (03 00 03) from its record(s).
    std::string Operand(const std::string& operandHex)
    {
        const std::vector<std::string> lines = Lines("03 00 03 " + operandHex);
        if (lines.size() != 1 || lines[0].rfind("LD  ", 0) != 0)
            return lines.empty() ? "no line" : "bad line: " + lines[0];
        return lines[0].substr(4);
    }
    bool NothingWritten()
    {
        return !std::filesystem::exists(TempFile("MAIN.il")) && env.dc.GetPOUTable()->Items().empty();
    }
};

TEST_F(MitsImportTest, OperandRecordsGiveTheirElementsAndConstants)
{
    struct Case {
        const char* records;
        const char* text;
    };
    const Case cases[] = {
        // X and Y are numbered in octal.
        {"04 9C 0A 04", "X12"},
        {"04 9D 0A 04", "Y12"},
        {"04 90 05 04", "M5"},
        {"04 98 07 04", "S7"},
        {"04 A8 0A 04", "D10"},
        {"04 AF 03 04", "R3"},
        {"04 C2 09 04", "T9"},
        {"04 C5 FF 04", "C255"},
        // From 8000 on, M and D are the special areas.
        {"05 90 3F 1F 05", "M7999"},
        {"05 90 40 1F 05", "SM0"},
        {"05 A8 3F 1F 05", "D7999"},
        {"05 A8 41 1F 05", "SD1"},
        {"05 C2 2C 01 05", "T300"},
        // Constants carry no K: one byte unsigned, 16 and 32 bits signed, 24 bits unsigned.
        {"04 E8 FF 04", "255"},
        {"05 E8 FF FF 05", "-1"},
        {"05 EA 00 80 05", "-32768"},
        {"06 E9 FF FF FF 06", "16777215"},
        {"07 E9 FF FF FF FF 07", "-1"},
        {"07 E9 A0 86 01 00 07", "100000"},
        {"04 D0 0A 04", "10"},
        {"06 EE 41 42 43 06", "\"ABC\""},
        {"03 EE 03", "\"\""},
        // Text bytes are GBK.
        {"07 EE C4 E3 BA C3 07", "\"\xE4\xBD\xA0\xE5\xA5\xBD\""},
        {"05 EE FF FF 05", "UnKnownOpr"},
        // Prefixes: index by Z and V, digit designation, bit of a word.
        {"04 F0 01 04 04 A8 0A 04", "D10Z1"},
        {"04 F4 02 04 05 A8 2C 01 05", "D300V2"},
        {"04 F1 04 04 04 90 00 04", "K4M0"},
        {"04 F2 05 04 04 A8 64 04", "D100.5"},
        {"04 F2 0F 04 04 C5 07 04", "C7.15"},
        // Inside a prefix X and Y stay octal, as they are alone: K2X12 is element 10.
        {"04 F1 02 04 04 9C 0A 04", "K2X12"},
        {"04 F0 01 04 05 9D 08 00 05", "Y10Z1"},
        // A device the prefix does not take.
        {"04 F0 01 04 04 E8 05 04", "UnKnownOpr"},
        {"04 F4 03 04 04 E8 05 04", "V3"},
        {"04 F1 02 04 04 A8 0A 04", "K2"},
        {"04 F2 05 04 04 90 0A 04", ".5"},
        // Codes and lengths the table does not hold.
        {"04 D1 05 04", "UnKnownOpr"},
        {"05 9C 0A 00 05", "UnKnownOpr"},
        {"03 90 03", "UnKnownOpr"},
        {"08 E9 01 02 03 04 05 08", "UnKnownOpr"},
        // A string that would break the line is not taken over.
        {"06 EE 41 0A 42 06", "UnKnownOpr"},
        {"06 EE 41 22 42 06", "UnKnownOpr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Operand(c.records), c.text) << c.records;
}

TEST_F(MitsImportTest, RealConstantsKeepTheirPrecision)
{
    // A value that a fixed six-decimal text would turn into 0.000000.
    EXPECT_EQ(Operand(RealRecord(1.5e-7f)), "1.5E-07");
    EXPECT_EQ(Operand(RealRecord(0.001f)), "0.001");
    EXPECT_EQ(Operand(RealRecord(-2.0f)), "-2.0");
    EXPECT_EQ(Operand(RealRecord(3.0e10f)), "3.0E+10");
    // Infinity and not-a-number have no IL text.
    EXPECT_EQ(Operand("07 EC 00 00 80 7F 07"), "UnKnownOpr");
    EXPECT_EQ(Operand("07 EC 00 00 C0 7F 07"), "UnKnownOpr");
}

TEST_F(MitsImportTest, InstructionsAreRewrittenIntoThisSystemsCommands)
{
    struct Case {
        std::string records;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // One blank after the mnemonic, one before each operand.
        {"03 00 03 04 9C 00 04 03 20 03 04 9D 00 04", {"LD  X0", "OUT  Y0"}},
        {"03 19 03", {"ANB "}},
        {"05 4C 05 00 05 04 E8 0A 04 04 A8 00 04", {"MOV  10 D0"}},
        {"02 02", {"NOP "}},
        // The pulse form of SUB: EU, then SUB with its three operands.
        {"06 49 07 2A 02 06 04 A8 00 04 04 A8 01 04 04 A8 02 04", {"EU ", "SUB  D0 D1 D2"}},
        // A pulse output and an edge contact.
        {"04 25 02 04 04 90 00 04", {"EU ", "OUT  M0"}},
        {"04 26 02 04 04 90 01 04", {"ED ", "OUT  M1"}},
        {"04 02 03 04 04 9C 01 04", {"LD  X1", "EU "}},
        {"04 0F 02 04 04 9C 02 04", {"AND  X2", "ED "}},
        // MC keeps its first operand.
        {"04 2C 03 04 04 E8 00 04 04 90 64 04", {"MC  0"}},
        // A call of label 10 calls the subroutine SBR_10, also in its pulse form.
        {"05 54 03 01 05 04 D0 0A 04", {"CALL  SBR_10"}},
        {"06 54 03 01 02 06 04 D0 0A 04", {"EU ", "CALL  SBR_10"}},
        // The foreign SUM counts set bits; so does BITS.
        {"05 53 05 1A 05 04 A8 00 04 04 A8 01 04", {"BITS  D0 D1"}},
        {"06 53 05 1A 02 06 04 A8 00 04 04 A8 01 04", {"EU ", "BITS  D0 D1"}},
        {"05 50 05 00 05 04 A8 00 04 04 E8 01 04", {"ROR  D0 1"}},
        // Comparison contacts.
        {"06 40 09 09 10 06 04 A8 00 04 04 A8 02 04", {"LDD>=  D0 D2"}},
        {"06 40 05 01 11 06 04 A8 00 04 04 E8 05 04", {"AND<>  D0 5"}},
        {"06 40 05 05 12 06 04 A8 00 04 04 E8 05 04", {"OR<=  D0 5"}},
        // Pulse forms with their own result.
        {"06 5A 09 15 02 06 04 A8 00 04 04 A8 02 04", {"EU ", "DSQT  D0 D2"}},
        {"06 5D 09 07 02 06 04 A8 00 04 04 A8 01 04 04 A8 02 04 04 A8 03 04",
         {"EU ", "MITSU TZCP  D0 D1 D2 D3"}},
        {"06 48 09 08 02 06 04 A8 00 04 04 A8 01 04 04 A8 02 04 04 90 00 04", {"MITSU ZCPP  D0 D1 D2 M0"}},
        // STRADD stands for every second byte; STRMOV has a pulse form only with 05.
        {"05 49 3C 23 05 04 A8 00 04 04 A8 01 04 04 A8 02 04", {"STRADD  D0 D1 D2"}},
        {"06 4C 05 03 02 06 04 A8 00 04 04 A8 01 04", {"EU ", "STRMOV  D0 D1"}},
        // A foreign instruction without counterpart stays visible.
        {"05 4B 03 0E 05 04 A8 00 04", {"MITSU NEG  D0"}},
        // Unknown codes: marker lines; their operand records are read as instructions.
        {"05 5A 01 01 05", {"MITSU Unkown "}},
        {"05 48 01 01 05", {"MITSU  Unkown "}},
        {"03 7F 03", {"MITSU Unkown "}},
        {"04 2C 02 04 04 9C 00 04", {"MITSU Unkown ", "MITSU Unkown "}},
        {"06 49 07 2A 03 06", {"MITSU  Unkown "}},
        {"07 01 02 03 04 05 07", {"MITSU SU "}},
        // The longest record the reader takes.
        {LongRecordHex(128), {"MITSU SU "}},
        // FEND and SRET write no line; the code after them follows, a label as a label line.
        {"03 00 03 04 9C 00 04 03 33 03 03 3C 03 04 D0 05 04 03 00 03 04 90 00 04 05 6A 01 07 05",
         {"LD  X0", "LBL  5", "LD  M0"}},
        // An interrupt label and its IRET.
        {"03 3C 03 04 D1 03 04 05 69 01 03 05", {"LBL  UnKnownOpr", "MITSU  Unkown "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.records), c.lines) << c.records;
}

TEST_F(MitsImportTest, AProgramThatBeginsWithEndGivesAnEmptyMainProgram)
{
    ASSERT_EQ(Import(ForeignFile("")), 0);
    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(TempFile("MAIN.il"), bytes));
    CILData program;
    ASSERT_TRUE(program.OpenFile(TempFile("MAIN.il")));
    EXPECT_EQ(program.GetText(), "");
    const auto& units = env.dc.GetPOUTable()->Items();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].strName, "MAIN");
    EXPECT_EQ(units[0].nProgKind, k_nProgMain);
    EXPECT_EQ(units[0].nPOUID, 0);
}

TEST_F(MitsImportTest, TheImportedProgramIsTheOneMainProgramOfTheTable)
{
    // A main unit under another name, and a subroutine.
    CPOUTable* table = env.dc.GetPOUTable();
    ASSERT_TRUE(table->Add({0, "PROG", k_nProgMain, -1, "", {}, std::nullopt}));
    ASSERT_TRUE(table->Add({7, "SUB7", k_nProgSubroutine, -1, "", {}, std::nullopt}));
    ASSERT_EQ(Import(ForeignFile("03 00 03 04 9C 00 04")), 0);
    EXPECT_TRUE(std::filesystem::exists(TempFile("MAIN.il")));
    EXPECT_FALSE(std::filesystem::exists(TempFile("PROG.il")));
    std::vector<std::string> names;
    for (const structPOUItem& unit : table->Items())
        names.push_back(unit.strName + (unit.nProgKind == k_nProgMain ? " main" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"SUB7", "MAIN main"}));
}

TEST_F(MitsImportTest, DamagedTruncatedAndForeignFilesFailWithNothingWritten)
{
    struct Case {
        const char* what;
        std::string file;
        int result;
    };
    std::string wrongKind = ForeignFile("03 00 03 04 9C 00 04");
    wrongKind[3] = 0;
    std::string wrongLength = ForeignFile("03 00 03 04 9C 00 04");
    wrongLength[23] = static_cast<char>(wrongLength[23] + 1);
    std::string cutShort = ForeignFile("03 00 03 04 9C 00 04");
    cutShort.resize(cutShort.size() - 2);
    cutShort[23] = static_cast<char>(cutShort.size()); // a consistent head over a cut record
    const Case cases[] = {
        {"no head", Bytes("03 00 03 04 9C 00 04 03 34 03"), CLexer::MITS_IMPORT_HEAD_REFUSED},
        {"empty file", "", CLexer::MITS_IMPORT_HEAD_REFUSED},
        {"another kind of file", wrongKind, CLexer::MITS_IMPORT_HEAD_REFUSED},
        {"head length not the file's", wrongLength, CLexer::MITS_IMPORT_HEAD_REFUSED},
        {"length byte 0", ForeignFile("03 00 03 00 9C 00 04"), CLexer::MITS_IMPORT_DAMAGED},
        {"length byte 1", ForeignFile("01 03 00 03"), CLexer::MITS_IMPORT_DAMAGED},
        {"length byte 200", ForeignFile(LongRecordHex(200)), CLexer::MITS_IMPORT_DAMAGED},
        {"129 bytes", ForeignFile(LongRecordHex(129)), CLexer::MITS_IMPORT_DAMAGED},
        {"trailing byte differs", ForeignFile("03 00 03 04 9C 00 05"), CLexer::MITS_IMPORT_DAMAGED},
        {"no END", ForeignFile("03 00 03 04 9C 00 04", false), CLexer::MITS_IMPORT_DAMAGED},
        {"operand missing at the end", ForeignFile("03 00 03", false), CLexer::MITS_IMPORT_DAMAGED},
        {"prefix without its device", ForeignFile("03 00 03 04 F0 01 04", false), CLexer::MITS_IMPORT_DAMAGED},
        {"record cut by the end of the file", cutShort, CLexer::MITS_IMPORT_DAMAGED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Import(c.file), c.result) << c.what;
        EXPECT_TRUE(NothingWritten()) << c.what;
    }
}

TEST_F(MitsImportTest, EveryCutAndEveryChangedByteEndsTheReadingCleanly)
{
    const std::string program = "03 00 03 04 F1 02 04 04 9C 0A 04 06 49 07 2A 02 06 04 A8 00 04 05 A8 41 1F 05 "
                                "04 F0 01 04 04 A8 0A 04 07 EC 00 00 80 3F 07 06 EE 41 42 43 06 02 02 "
                                "05 54 03 01 05 04 D0 0A 04 03 33 03 03 3C 03 04 D0 0A 04 05 6A 01 07 05";
    const std::string whole = ForeignFile(program);
    ASSERT_EQ(Import(whole), 0);
    std::filesystem::remove(TempFile("MAIN.il"));
    env.dc.GetPOUTable()->Clear();
    // Cut anywhere after the head (the head telling the cut length): END is lost.
    for (size_t size = 24; size < whole.size(); ++size) {
        std::string cut = whole.substr(0, size);
        cut[22] = static_cast<char>(size >> 8);
        cut[23] = static_cast<char>(size & 0xFF);
        EXPECT_EQ(Import(cut), CLexer::MITS_IMPORT_DAMAGED) << size;
        EXPECT_TRUE(NothingWritten()) << size;
    }
    // Any value of any record byte: the import either reads to END or stops.
    for (size_t at = 24; at < whole.size(); ++at) {
        for (int value : {0x00, 0x02, 0x03, 0x80, 0xFF}) {
            std::string changed = whole;
            changed[at] = static_cast<char>(value);
            const int result = Import(changed);
            EXPECT_TRUE(result == 0 || result == CLexer::MITS_IMPORT_DAMAGED) << at << " " << value;
            if (result != 0) {
                EXPECT_TRUE(NothingWritten()) << at << " " << value;
            }
            std::filesystem::remove(TempFile("MAIN.il"));
            env.dc.GetPOUTable()->Clear();
        }
    }
}

TEST_F(MitsImportTest, TheReaderStopsAtEveryBadRecordAndNeverKeepsTheLastOne)
{
    CMitsUCodeStream reader;
    reader.SetData(ForeignFile("03 00 03 00 05", false));
    ASSERT_TRUE(reader.ReadHead());
    ASSERT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_OK);
    EXPECT_EQ(reader.GetRecordLength(), 3u);
    EXPECT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_DAMAGED);
    EXPECT_EQ(reader.GetRecordLength(), 0u);
    EXPECT_EQ(reader.GetErrorOffset(), 27u);
    // Reading again does not move on past the bad record.
    EXPECT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_DAMAGED);

    reader.SetData(ForeignFile("05 6A 01 07 05 05 69 01 03 05", false));
    ASSERT_TRUE(reader.ReadHead());
    ASSERT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_OK);
    EXPECT_TRUE(reader.IsSret());
    ASSERT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_OK);
    EXPECT_TRUE(reader.IsIret());
    EXPECT_FALSE(reader.IsEnd());
    EXPECT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_END_OF_FILE);
    EXPECT_EQ(reader.GetRecordLength(), 0u);
    EXPECT_EQ(reader.ReadRecord(), CMitsUCodeStream::READ_END_OF_FILE);
}

TEST_F(MitsImportTest, ImportedLinesPassTheEditorsVerifierAndMarkersFailTheCompile)
{
    ASSERT_EQ(Import(ForeignFile("03 00 03 04 9C 0A 04 05 4C 05 00 05 04 E8 0A 04 04 A8 00 04 "
                                 "06 49 07 2A 02 06 04 A8 00 04 04 A8 01 04 04 A8 02 04 "
                                 "04 02 03 04 04 90 00 04 03 20 03 04 9D 00 04 05 48 01 01 05")),
              0);
    CILData program;
    ASSERT_TRUE(program.OpenFile(TempFile("MAIN.il")));
    std::istringstream text(program.GetText());
    CLexer verifier(0, &env.dc);
    int lines = 0;
    for (std::string line; std::getline(text, line); ++lines) {
        structCheckResult result;
        EXPECT_EQ(verifier.ExecuteVerify(line.c_str(), &result, 0), 1) << line;
    }
    EXPECT_EQ(lines, 8);
    CLexer compiler(0, &env.dc);
    EXPECT_EQ(compiler.CompileLine("MITSU  Unkown "), 0);
    ASSERT_FALSE(CompileCodes().empty());
    EXPECT_EQ(CompileCodes().back(), "E0003");
}

TEST(MitsCodeTable, HoldsEveryListedCodeOnceWithItsPulseForms)
{
    size_t threeByte = 0, pulse = 0, compare = 0;
    for (const auto& [key, entry] : g_fMitsInstructionTable()) {
        const unsigned size = static_cast<unsigned>(key >> 40);
        const uint8_t b1 = static_cast<uint8_t>(key >> 24);
        if (size == 3)
            ++threeByte;
        if (size == 4 && entry.bPulseForm) {
            ++pulse;
            EXPECT_EQ(entry.strName.back(), 'P') << entry.strName;
            // The pulse form takes the operands of its three-byte code.
            const uint8_t payload[] = {b1, static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8)};
            if (const structMitsInstruction* base = g_fFindMitsInstruction(payload, 3)) {
                EXPECT_EQ(entry.nOperands, base->nOperands) << entry.strName;
            }
        }
        if (size == 4 && b1 == 0x40)
            ++compare;
    }
    EXPECT_EQ(threeByte, 191u);
    EXPECT_EQ(pulse, 124u);
    EXPECT_EQ(compare, 36u);
}

class MitsImportJobTest : public MitsImportTest {
protected:
    // Runs an import job through the factory; lParam of its completion message.
    int RunJob(const std::string& foreignFile)
    {
        env.dc.SetMitsFile(foreignFile);
        CRecordingTarget target;
        ICreater creater;
        IExecuter* job = creater.CreateCompiler(nullptr, target.Id(), CMP_IMPORT_FOREIGN, &env.dc);
        EXPECT_NE(job, nullptr);
        if (!job || job->ExecuteCompile() != 1)
            return -1;
        for (int i = 0; i < 600 && target.Count(k_nMsgCompileDone) == 0; ++i)
            CMessagePort::Instance().WaitAndProcess(100);
        const auto records = target.Records();
        if (records.empty())
            return -1;
        EXPECT_EQ(records[0].wParam, static_cast<platform::WPARAM>(CMP_IMPORT_FOREIGN));
        return static_cast<int>(records[0].lParam);
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(platform::g_fWriteFileAtomic(path, bytes));
        return path;
    }
    // Coded messages of the compile page with their texts.
    std::vector<structErrorMessage> Coded()
    {
        std::vector<structErrorMessage> out;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            if (!m.strCode.empty())
                out.push_back(m);
        return out;
    }
};

TEST_F(MitsImportJobTest, AnImportJobWritesTheMainProgramAndRegistersItsUnit)
{
    const std::string source = WriteFile("plant.wpg", ForeignFile("03 00 03 04 9C 0A 04 03 20 03 04 9D 00 04"));
    EXPECT_EQ(RunJob(source), 0);
    CILData program;
    ASSERT_TRUE(program.OpenFile(TempFile("MAIN.il")));
    EXPECT_EQ(program.GetText(), "LD  X12\nOUT  Y0\n");
    ASSERT_EQ(env.dc.GetPOUTable()->Items().size(), 1u);
    EXPECT_EQ(env.dc.GetPOUTable()->Items()[0].strName, "MAIN");
    EXPECT_TRUE(Coded().empty());
}

TEST_F(MitsImportJobTest, AFileThatCannotBeImportedFailsTheJobWithItsReason)
{
    struct Case {
        const char* what;
        std::string path;
        const char* code;
    };
    const Case cases[] = {
        {"missing file", dir.File("missing.wpg"), "E0039"},
        {"no file named", "", "E0039"},
        {"not a foreign program", WriteFile("text.wpg", "LD X0\n"), "E1148"},
        {"truncated", WriteFile("cut.wpg", ForeignFile("03 00 03 04 9C 0A 04", false)), "E1149"},
    };
    for (const Case& c : cases) {
        CErrorCenter::ClearAllMessage();
        EXPECT_EQ(RunJob(c.path), 1) << c.what;
        const auto messages = Coded();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0].strCode, c.code) << c.what;
        EXPECT_EQ(messages[0].strFile, c.path) << c.what;
        EXPECT_TRUE(NothingWritten()) << c.what;
    }
    // The damaged file's message tells where its bad record is.
    CErrorCenter::ClearAllMessage();
    EXPECT_EQ(RunJob(WriteFile("bad.wpg", ForeignFile("03 00 03 00 9C 00 04"))), 1);
    ASSERT_EQ(Coded().size(), 1u);
    EXPECT_NE(Coded()[0].strMessage.find("27"), std::string::npos) << Coded()[0].strMessage;
}

TEST_F(MitsImportJobTest, AFailedSaveIsReportedAndLeavesTheTableUnchanged)
{
    // A file where the folder should be: the text cannot be saved.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("Temp"), "not a folder"));
    EXPECT_EQ(RunJob(WriteFile("plant.wpg", ForeignFile("03 00 03 04 9C 0A 04"))), 1);
    EXPECT_TRUE(env.dc.GetPOUTable()->Items().empty());
    structErrorMessage m;
    bool reported = false;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        reported = reported || m.strMessage.find("MAIN.il") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
