// The generated instruction table against the reader of every delivered
// model, and the generator's refusal of unsound definitions.

#include "defs/ILMnemonic.h"
#include "defs/InstructionTable.h"
#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"

#include "TestTempDir.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

namespace {

// Ends a reader through ReleaseLexer instead of delete. Held in InstPtr, a reader is released even
// when an ASSERT leaves the test early.
struct ReleaseInst {
    void operator()(IInstLexer* reader) const
    {
        if (reader)
            reader->ReleaseLexer();
    }
};
using InstPtr = std::unique_ptr<IInstLexer, ReleaseInst>;

// Creates both readers of one model library and hands on the instruction reader, or null when the
// factory does not return 1. The caller owns the result through InstPtr.
InstPtr Delivered(const std::string& model, unsigned short lang)
{
    // The thread's language is set for the creation call alone and put back to 0 before the result
    // is looked at, so a failed creation does not leave it set for the next test.
    defs::g_fSetThreadLangID(lang);
    ILexerCreater creater;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    int made = creater.CreateVKRLexer(std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so", hardware, instructions);
    defs::g_fSetThreadLangID(0);
    if (made != 1)
        return nullptr;
    // The factory gives out two readers at once. Nobody receives the hardware one from here, so it
    // is released now.
    hardware->ReleaseLexer();
    return InstPtr(instructions);
}

// The definition name of an IL mnemonic ("LD<>" -> "LD12").
std::string DefinitionName(const std::string& mnemonic) { return defs::g_fDefinitionNameOf(mnemonic); }

// The parameter is a pair: the library name without ".so", and the language id the reader is
// created under.
class TableAgreesWithModel : public ::testing::TestWithParam<std::tuple<std::string, unsigned short>> {};

// Compares in both directions: each mnemonic the reader lists must have a table entry with equal
// facts, and each table entry missing from the model must be one of the permitted gaps.
TEST_P(TableAgreesWithModel, EveryInstructionOfTheModelIsInTheTableWithTheSameFacts)
{
    auto [model, lang] = GetParam();
    InstPtr reader = Delivered(model, lang);
    ASSERT_TRUE(reader) << model;
    std::vector<std::string> mnemonics;
    ASSERT_EQ(reader->GetAllILOperand(mnemonics), 1);
    std::set<std::string> inModel;
    for (const std::string& mnemonic : mnemonics) {
        std::string name = DefinitionName(mnemonic);
        // Remembered for the reverse check after the loop, which looks for table entries the model
        // did not name.
        inModel.insert(name);
        const inst::structInstructionEntry* entry = inst::g_fFindInstruction(name);
        // Has to stop the test on null, because the entry is dereferenced in the comparisons that
        // follow.
        ASSERT_NE(entry, nullptr) << model << " " << mnemonic;
        structCommand command;
        // Only the definition name goes in. The code, type, element type, scope and operand count
        // compared below are what ParseCommand fills in from it.
        command.strDefName = name;
        ASSERT_EQ(reader->ParseCommand(&command), 1) << name;
        EXPECT_EQ(command.nCode, entry->nCode) << name;
        EXPECT_EQ(command.nInsType, entry->nInsType) << name;
        EXPECT_EQ(command.nElemType, entry->nElemType) << name;
        EXPECT_EQ(command.nScope, entry->nScope) << name;
        EXPECT_EQ(command.nOperandNum, entry->nOperandNum) << name;
        std::vector<unsigned> types;
        ASSERT_EQ(reader->GetParsTyByIns(name.c_str(), types), 1) << name;
        // The sizes must agree before the loop runs, as the index taken from the reader's list is
        // also used on the entry's arrDataType.
        ASSERT_EQ(types.size(), entry->nOperandNum) << name;
        for (size_t i = 0; i < types.size(); ++i)
            EXPECT_EQ(types[i], entry->arrDataType[i]) << name << " operand " << i;
        // Decoding the opcode finds the same instruction back (one-byte codes with a class).
        structCommand decoded;
        // A code below 0xA0 leaves its low nibble for the class, so 1 is added to make a complete
        // opcode: LD is 0x10 and is decoded as 0x11. ANB, at 0xA100, is passed unchanged.
        decoded.nCode = entry->nCode >= 0xA0 ? entry->nCode : entry->nCode + 1;
        // An entry whose code is 0 is not decoded; its facts have already been compared above.
        if (entry->nCode != 0) {
            ASSERT_EQ(reader->GetInstructionDesc(&decoded), 1) << name;
            EXPECT_EQ(decoded.strName, entry->strHandled) << name;
            // The definition name is compared only for opcodes passed unchanged. For the one-byte
            // codes with a class added, the check stops at strName.
            if (entry->nCode >= 0xA0) {
                EXPECT_EQ(decoded.strDefName, entry->strName) << name;
            }
        }
    }
    // The table holds the full set; a model may only lack the CAN and the
    // interpolation instructions.
    for (const inst::structInstructionEntry& entry : inst::k_arrInstructions) {
        // An entry the model does not name is accepted only if it starts with CAN or is LIN, CW or
        // CCW. Any other gap fails with the model and the entry in the message.
        if (!inModel.count(std::string(entry.strName))) {
            EXPECT_TRUE(entry.strName.starts_with("CAN") || entry.strName == "LIN" || entry.strName == "CW" ||
                        entry.strName == "CCW")
                << model << " lacks " << entry.strName;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TableAgreesWithModel,
                         ::testing::Combine(::testing::ValuesIn(shipped::g_fLibraries()),
                                            ::testing::Values(defs::k_nLangIdEnglish, defs::k_nLangIdChinese)),
                         [](const auto& info) {
                             // Test names within a suite must be unique, so the language id is
                             // appended to tell the two runs of one library apart.
                             return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param));
                         });

// Holds the CastCode constants to what the reader works out from the written class names. Six
// samples are tried on one model.
TEST(InstructionTable, ClassCodesAgreeWithTheReader)
{
    InstPtr reader = Delivered("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(reader);
    struct Case {
        const char* name;
        unsigned code;
    } cases[] = {{"K", inst::CastCode::K}, {"KNX", inst::CastCode::KNX}, {"D", inst::CastCode::D},
                 {"DZ", inst::CastCode::DZ}, {"KNLMZ", inst::CastCode::KNLMZ}, {"SM", inst::CastCode::SM}};
    for (const Case& c : cases) {
        structOperand operand;
        operand.nIndex = 0;
        ASSERT_EQ(reader->GetCastType(c.name, &operand), 1) << c.name;
        EXPECT_EQ(operand.ClassCode(), c.code) << c.name;
    }
}

// The opcodes the encoded programs of the system are built from.
static_assert(inst::Opcode::LD == 0x10 && inst::Opcode::RST == 0x90);
// These checks run at compile time, so a definition change that moves one of these opcodes or
// alters the instruction count stops the build before any test runs.
static_assert(inst::Opcode::ANB == 0xA100 && inst::Opcode::NOP == 0xA600);
static_assert(inst::Opcode::SBR == 0xF001 && inst::Opcode::EU == 0xF00C && inst::Opcode::FEND == 0xF02B);
static_assert(inst::Opcode::MOV == 0xF02D && inst::Opcode::DMOV == 0xF02E && inst::Opcode::HOUR == 0xF0CE);
static_assert(inst::Opcode::CALL == 0xF021 && inst::Opcode::END == 0xFFFF && inst::Opcode::LD0 == 0xF039);
static_assert(inst::k_nInstructionCount == 287);
// Works only because the lookup can run in a constant expression. A code that is not found fails
// the build too, as a null pointer cannot be dereferenced there.
static_assert(inst::g_fFindInstructionByCode(0xF02D)->strName == "MOV");

// Compares nLength for samples from 2 (FEND) to 38 (ASC). The D form can be longer than the plain
// one: MOV takes 10 and DMOV 14.
TEST(InstructionTable, OperandWidthsGiveTheInstructionLengthsTheSimulatorSteps)
{
    struct Case {
        const char* name;
        unsigned length;
    } cases[] = {{"MOV", 10}, {"DMOV", 14}, {"HOUR", 16}, {"MUL", 16}, {"DADD", 20}, {"ASC", 38},
                 {"MODRW", 28}, {"DHSZ", 26}, {"RAMP", 24}, {"DFMOV", 18}, {"DCNT", 14}, {"LDD0", 14},
                 {"VQRD", 20}, {"SBR", 4}, {"EU", 4}, {"FEND", 2}, {"LBL", 6}, {"ZRN", 22}, {"TMON", 12}};
    for (const Case& c : cases) {
        const inst::structInstructionEntry* entry = inst::g_fFindInstruction(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->nLength, c.length) << c.name;
    }
}

// Runs the generator; its exit status and what it printed.
int RunGenerator(const std::string& arguments, std::string& output)
{
    // The shell splits the arguments into words, so one string can carry the mode and its paths.
    // Error output is joined to normal output, which lets the tests search the refusal messages.
    std::string command = std::string(TARVIK_BIN_DIR) + "/InstTableGen " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    output.clear();
    // Reads until fread returns 0, so the output is drained before pclose waits. A generator with
    // more output than the pipe holds could otherwise not finish.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int status = pclose(pipe);
    // The exit status has a meaning only after a normal exit. A generator ended by a signal gives
    // -1, which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each fixture must give exit status 1, a message with both the reason and the fixture's name, and
// no header file.
TEST(InstructionTableGenerator, RefusesUnsoundDefinitionsWithAClearReason)
{
    CTestTempDir dir;
    struct Case {
        const char* fixture;
        const char* reason;
    } cases[] = {
        {"inst_not_wellformed.xml", "not well-formed XML"},
        {"inst_wrong_root.xml", "the root element is not INSTRUCTION_DESC"},
        {"inst_missing_code.xml", "MOV: has no <code>"},
        {"inst_duplicate_code.xml", "DMOV: has the opcode 0xF02D of MOV"},
        {"inst_operand_count.xml", "MOV: declares 2 operands but defines 1"},
        {"inst_operand_id.xml", "MOV/operand 1: needs the id \"1\""},
        {"inst_class_nibble.xml", "LD: has a one-byte opcode with a class nibble: 0x0011"},
        {"inst_bad_number.xml", "MOV: <code> is not a number: \"0xF02D\""},
        {"instruction_faults.xml", "NOKIND: has no <ins_type>"},
    };
    for (const Case& c : cases) {
        std::string out = dir.Path() + "/table.h";
        std::string printed;
        int status = RunGenerator(std::string("header ") + TARVIK_TEST_DATA_DIR + "/" + c.fixture + " " + out, printed);
        EXPECT_EQ(status, 1) << c.fixture;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << c.fixture << ": " << printed;
        EXPECT_NE(printed.find(c.fixture), std::string::npos) << printed;
        // A file that does not exist cannot be opened, so good() is false. The cases share one
        // output path, so a header left by one refusal would fail the later cases as well.
        EXPECT_FALSE(std::ifstream(out).good()) << c.fixture;
    }
}

TEST(InstructionTableGenerator, LeavesOutOnlyInstructionsTheDefinitionHas)
{
    CTestTempDir dir;
    std::string out = dir.Path() + "/INSTRUCTION.xml";
    std::string printed;
    std::string source = std::string(TARVIK_TEST_DATA_DIR) + "/instruction_extended.xml";
    // Naming an instruction the definition lacks is an error, not a request with nothing to do.
    EXPECT_EQ(RunGenerator("omit " + source + " " + out + " NOSUCH", printed), 1);
    EXPECT_NE(printed.find("defines no instruction NOSUCH"), std::string::npos) << printed;
    // Must succeed before going on, because the reader below is created from the file this run
    // writes.
    ASSERT_EQ(RunGenerator("omit " + source + " " + out + " PRINT", printed), 0) << printed;
    ILexerCreater creater;
    InstPtr reader(creater.CreateInstructionLexer(out.c_str()));
    ASSERT_TRUE(reader);
    // PRINT is gone from the written definition, while LD still accepts one argument. The second
    // check shows that the reader really has instructions loaded, so the first is not passing on
    // an empty document.
    EXPECT_EQ(reader->CheckArguNum("PRINT", 1), 0);
    EXPECT_EQ(reader->CheckArguNum("LD", 1), 1);
}

} // namespace
