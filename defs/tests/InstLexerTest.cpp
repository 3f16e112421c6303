// The instruction-set reader over the delivered model definitions and over
// fixtures with extra operand classes and with faults.

#include "defs/LexerCreater.h"
#include "defs/LexerEx.h"
#include "defs/ThreadLanguage.h"
#include "defs/XmlDocument.h"
#include "platform/AtomicFile.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include "platform/tests/LastOf.h"

namespace {

// Deleter that hands a reader back through its own ReleaseLexer call instead of delete, so a test
// that returns early on a failed ASSERT still gives the reader up.
struct ReleaseInst {
    void operator()(IInstLexer* reader) const
    {
        // unique_ptr does not call its deleter for a null pointer; the check covers a direct call
        // with null.
        if (reader)
            reader->ReleaseLexer();
    }
};
using InstPtr = std::unique_ptr<IInstLexer, ReleaseInst>;

// The instruction reader of a delivered model library in one language.
InstPtr DeliveredInstructions(const char* model, unsigned short lang, std::string* error = nullptr)
{
    // The language has to be set before CreateVKRLexer runs, because the texts the reader later
    // returns are in the language that was current while it was created.
    defs::g_fSetThreadLangID(lang);
    ILexerCreater creater;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    std::string path = std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so";
    int made = creater.CreateVKRLexer(path, hardware, instructions);
    // Reset before the result is examined, so neither the failure return nor the success return
    // leaves the language set for the next test on this thread.
    defs::g_fSetThreadLangID(0);
    if (made != 1) {
        if (error)
            *error = creater.LastError();
        return nullptr;
    }
    // Creation yields two readers and both must be released. Only the instruction reader is wanted
    // here, and the tests rely on it still answering after its hardware partner has gone.
    hardware->ReleaseLexer();
    return InstPtr(instructions);
}

// Loads a definition file from the test data directory without a model library. A failed creation
// becomes a null InstPtr, so callers assert on it before use. The reader outlives the local
// creater.
InstPtr FixtureInstructions(const char* name)
{
    ILexerCreater creater;
    return InstPtr(creater.CreateInstructionLexer((std::string(TARVIK_TEST_DATA_DIR) + "/" + name).c_str()));
}

// Path of the group nodes in the definition document. It serves both for listing the groups with
// GetAllFuncType and for collecting their instructions with GetInsByFuncType.
constexpr const char* k_szInstructTypes = "//INSTRUCTION_DESC/INSTRUCTTYPE/instruct";

// Gives each test its own freshly created QX310KA reader with English texts, so nothing one test
// makes the reader remember can reach another.
class DeliveredInstructionSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        m_reader = DeliveredInstructions("QX310KA", defs::k_nLangIdEnglish, &why);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use Reader()
        // without a null check.
        ASSERT_TRUE(m_reader) << why;
    }
    // Lends the pointer only; m_reader keeps ownership and releases the reader when the fixture
    // object is destroyed.
    IInstLexer* Reader() { return m_reader.get(); }

    InstPtr m_reader;
};

TEST_F(DeliveredInstructionSet, ListsEveryILMnemonicWithComparisonSigns)
{
    // The seeded entry shows that a successful call replaces the list instead of adding to it; it
    // must be gone afterwards.
    std::vector<std::string> mnemonics{"stale"};
    ASSERT_EQ(Reader()->GetAllILOperand(mnemonics), 1);
    EXPECT_EQ(mnemonics.size(), 284u);
    for (const char* wanted : {"LD=", "LD<>", "ORR>=", "ANDD<=", "TCMP>", "CRC16", "MOV", "CANMXMT"})
        EXPECT_NE(std::find(mnemonics.begin(), mnemonics.end(), wanted), mnemonics.end()) << wanted;
    EXPECT_EQ(std::find(mnemonics.begin(), mnemonics.end(), "stale"), mnemonics.end());
    // Definition names carry a digit where the mnemonic has a comparison sign, as in LD0 for LD=.
    // A leftover 0, 1 or 2 would mean a name was not translated. CRC16 is exempt because the 1
    // belongs to its real name.
    for (const std::string& name : mnemonics) {
        if (name != "CRC16") {
            EXPECT_EQ(name.find_first_of("012"), std::string::npos) << name;
        }
    }
    EXPECT_EQ(mnemonics.front(), "LD");
    // Position matters as well as presence: the list starts with LD, and LD= follows at index 71.
    EXPECT_EQ(mnemonics[71], "LD=");
}

// Validity is asked by definition name, in either letter case: Ld0 passes, while its mnemonic LD=
// does not.
TEST_F(DeliveredInstructionSet, UserInstructionsAreValidCompilerOnlyOnesAreNot)
{
    struct Case {
        const char* mnemonic;
        int valid;
    } cases[] = {
        {"mov", 1}, {"Ld0", 1}, {"CALL", 1}, {"TRANS", 1}, {"END", 0}, {"FEND", 0}, {"SRET", 0}, {"IRET", 0},
        {"SBR", 0}, {"INTR", 0}, {"LD=", 0}, {"NOSUCH", 0}, {"", 0},
        // A name that is no definition name never reaches the query engine.
        {"MOV | //END", 0}, {"*", 0}, {"INSTRUCTION/..", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reader()->IsInstructionValid(c.mnemonic), c.valid) << c.mnemonic;
    EXPECT_EQ(Reader()->CheckArguNum("MOV", 2), 1);
    EXPECT_EQ(Reader()->CheckArguNum("MOV", 3), 0);
    EXPECT_EQ(Reader()->CheckArguNum("asc", 9), 1);
    // An unknown name fails even with a count of 0, so it cannot pass for an instruction without
    // operands.
    EXPECT_EQ(Reader()->CheckArguNum("NOSUCH", 0), 0);
}

// In the one-byte rows the high half picks the instruction and the low half replaces nCode: 0x25
// gives LDI and leaves 5. Two-byte codes keep nCode and also fill strDefName, so 0xF039 gives the
// name LD= and the definition name LD0.
TEST_F(DeliveredInstructionSet, DecodesOneAndTwoByteOpcodes)
{
    struct Case {
        unsigned code;
        int result;
        const char* handled;
        const char* defName;
        unsigned codeAfter;
        unsigned insType;
        unsigned operands;
    } cases[] = {
        {0x25, 1, "LDI", "", 5, 1, 1},         // LDI on SM
        {0x16, 1, "LD", "", 6, 11, 1},         // LD on M without a phase: the long form
        {0x17, 1, "LD", "", 7, 11, 1},         // S: long form
        {0x7F, 1, "OUT", "", 15, 11, 1},       // C or T above 255
        {0x11, 1, "LD", "", 1, 1, 1},          // X
        {0x10, 0, "", "", 0x10, 0, 0},         // class 0 is no element
        {0xF039, 1, "LD=", "LD0", 0xF039, 2, 2},
        {0xF003, 1, "LD", "LDLM", 0xF003, 2, 1},
        {0xF02B, 1, "FEND", "FEND", 0xF02B, 8, 0},
        {0xF0CE, 1, "HOUR", "HOUR", 0xF0CE, 4, 3},
        {0xFFFF, 1, "END", "END", 0xFFFF, 8, 0},
        {0xF013, 0, "", "", 0xF013, 0, 0},     // no such instruction
        {0xA700, 0, "", "", 0xA700, 0, 0},
    };
    for (const Case& c : cases) {
        // A new command for each row, because the failing rows expect empty names and zero counts,
        // which values left from an earlier row would spoil.
        structCommand command;
        command.nCode = c.code;
        EXPECT_EQ(Reader()->GetInstructionDesc(&command), c.result) << std::hex << c.code;
        EXPECT_EQ(command.strName, c.handled) << std::hex << c.code;
        EXPECT_EQ(command.strDefName, c.defName) << std::hex << c.code;
        // Decoding overwrites the input code for one-byte opcodes, so a caller that needs the
        // original byte must save it first. A failed decode leaves it alone, as 0x10 shows.
        EXPECT_EQ(command.nCode, c.codeAfter) << std::hex << c.code;
        EXPECT_EQ(command.nInsType, c.insType) << std::hex << c.code;
        EXPECT_EQ(command.nOperandNum, c.operands) << std::hex << c.code;
    }
}

// The value type can depend on the operand as well as its class: CV changes from 6 to 24 between
// numbers 199 and 200, and KNX gives 6 for nKn 4 but 24 for nKn 8.
TEST_F(DeliveredInstructionSet, ClassifiesOperandsByTheirClassRow)
{
    struct Case {
        const char* className;
        int kn;
        int index;
        unsigned number;
        // For the indexed bit-group classes this packs two values, nKn * 16 + nIndex: KNMZ with 3
        // and 5 gives 53. Plain KNX stores nKn alone, and CVZ and DZ store nIndex alone.
        unsigned castByte;
        unsigned classCode;
        unsigned valueType;
        unsigned classBit;
        int rwAttr;
    } cases[] = {
        {"knx", 4, -1, 0, 4, 12, 6, 2, 0},
        {"KNX", 8, -1, 0, 8, 12, 24, 2, 0},
        {"CV", 0, -1, 199, 0, 20, 6, 512, 2},
        {"CV", 0, -1, 200, 0, 20, 24, 512, 2},
        {"CVZ", 0, 3, 250, 3, 51, 24, 512, 2},
        {"DZ", 0, 2, 0, 2, 50, 62, 128, 2},
        {"KNMZ", 3, 5, 0, 3 * 16 + 5, 90, 6, 8, 2},
        {"KNYZ", 6, 1, 0, 6 * 16 + 1, 80, 24, 4, 2},
        {"K", 0, -1, 0, 0, 0, 62, 1, 0},
        {"X", 0, -1, 0, 0, 1, 1, 8192, 0},
    };
    for (const Case& c : cases) {
        structOperand operand;
        operand.nKn = c.kn;
        operand.nIndex = c.index;
        operand.nNumber = c.number;
        // The pattern in the upper 16 bits must survive: GetCastType may rewrite only the lower
        // half, which holds the cast byte and the class code.
        operand.nCastInfo = 0xABCD0000;
        ASSERT_EQ(Reader()->GetCastType(c.className, &operand), 1) << c.className;
        EXPECT_EQ(operand.CastByte(), c.castByte) << c.className;
        EXPECT_EQ(operand.ClassCode(), c.classCode) << c.className;
        EXPECT_EQ(operand.nCastInfo >> 16, 0xABCDu) << c.className;
        EXPECT_EQ(operand.nValueType, c.valueType) << c.className << " " << c.number;
        EXPECT_EQ(operand.nClass, c.classBit) << c.className;
        EXPECT_EQ(operand.nRwAttr, c.rwAttr) << c.className;
    }
    structOperand untouched;
    // A marker value, to prove that an unknown class leaves the operand as it was.
    untouched.nValueType = 77;
    EXPECT_EQ(Reader()->GetCastType("NOSUCH", &untouched), 0);
    EXPECT_EQ(untouched.nValueType, 77u);
    // A row without rwattr stops after the fields before it.
    structOperand address;
    // A result of 0 does not always mean an untouched operand: here the value type and class bit
    // are already stored when the call fails. Callers should not use the operand after a 0.
    EXPECT_EQ(Reader()->GetCastType("A", &address), 0);
    EXPECT_EQ(address.nValueType, 32u);
    EXPECT_EQ(address.nClass, 4u);

    // This lookup needs only the class name, ignores letter case and returns 0 for an unknown
    // class, so 0 cannot be taken as a type.
    EXPECT_EQ(Reader()->GetElemType("D"), 62u);
    EXPECT_EQ(Reader()->GetElemType("x"), 1u);
    EXPECT_EQ(Reader()->GetElemType("TV"), 6u);
    EXPECT_EQ(Reader()->GetElemType("NOSUCH"), 0u);
}

TEST_F(DeliveredInstructionSet, FindsClassesByCode)
{
    int cast = -1;
    std::string letters = "unchanged";
    EXPECT_EQ(Reader()->GetCastByCode(0, cast, letters), 1);
    EXPECT_EQ(cast, 1);
    // Code 0 is found and sets the cast, yet no letters are written. A caller has to preset the
    // string to tell this case from a class that has letters.
    EXPECT_EQ(letters, "unchanged");
    EXPECT_EQ(Reader()->GetCastByCode(17, cast, letters), 1);
    EXPECT_EQ(cast, 3);
    EXPECT_EQ(letters, "D");
    EXPECT_EQ(Reader()->GetCastByCode(53, cast, letters), 1);
    EXPECT_EQ(cast, 5);
    EXPECT_EQ(letters, "X");
    EXPECT_EQ(Reader()->GetCastByCode(110, cast, letters), 1);
    EXPECT_EQ(letters, "LM");
    // Set back to -1 so the check after the two failing calls shows that neither of them wrote a
    // cast.
    cast = -1;
    EXPECT_EQ(Reader()->GetCastByCode(40, cast, letters), 0); // row A has no cast
    EXPECT_EQ(Reader()->GetCastByCode(9, cast, letters), 0);  // no D-bit class here
    EXPECT_EQ(cast, -1);
}

TEST_F(DeliveredInstructionSet, DividesOnlyTheMArea)
{
    // The seeded division has to disappear, which shows that the list is replaced.
    std::vector<structElemPhaseDiv> phases{{1, 2, 3}};
    ASSERT_EQ(Reader()->GetPhaseOffset("M", phases), 1);
    // Six blocks of 256 elements cover M0 to M1535: 6 * 256 = 1536. The third number goes from 8
    // for the first block to 13 for the last.
    ASSERT_EQ(phases.size(), 6u);
    EXPECT_EQ(phases.front(), (structElemPhaseDiv{0, 255, 8}));
    EXPECT_EQ(g_fLastOf(phases), (structElemPhaseDiv{1280, 1535, 13}));
    // An area without divisions is a success with an emptied list, so callers must look at the
    // size and not only at the result.
    EXPECT_EQ(Reader()->GetPhaseOffset("D", phases), 1);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(Reader()->GetPhaseOffset("SM", phases), 1);
    EXPECT_TRUE(phases.empty());
}

// ParseCommand looks up strDefName, compares the operand count with the definition, then fills in
// the command and the operand records it is given.
TEST_F(DeliveredInstructionSet, ParsesACommandAgainstItsDefinition)
{
    structOperand source;
    structOperand target;
    structOperand extra;
    structCommand command;
    command.strDefName = "mov";
    command.nOperandNum = 2;
    // The map holds bare pointers to the caller's operands, keyed by position from 0. The operands
    // must live through the call, since the results are written into them.
    command.mapOperand = {{0, &source}, {1, &target}};
    ASSERT_EQ(Reader()->ParseCommand(&command), 1);
    EXPECT_EQ(command.nCode, 0xF02Du);
    EXPECT_EQ(command.nInsType, 2u);
    EXPECT_EQ(command.nElemType, 5u);
    EXPECT_EQ(command.nScope, 3u);
    EXPECT_EQ(command.nOperandNum, 2u);
    EXPECT_EQ(source.nInputType, 8191u);
    EXPECT_EQ(source.nInputTypeZ, 257726u);
    EXPECT_EQ(source.nDataType, 6u);
    EXPECT_EQ(source.nIoType, 0);
    // The target accepts fewer classes than the source: 8191 - 8124 = 67 = 64 + 2 + 1. Bits 1 and
    // 2 are the class bits GetCastType reports for K and KNX.
    EXPECT_EQ(target.nInputType, 8124u);
    EXPECT_EQ(target.nIoType, 1);

    structCommand tooMany;
    tooMany.strDefName = "MOV";
    tooMany.nOperandNum = 3;
    tooMany.mapOperand = {{0, &source}, {1, &target}, {2, &extra}};
    EXPECT_EQ(Reader()->ParseCommand(&tooMany), 0);

    // A record missing from the caller's map is a failure, not a crash.
    structCommand gap;
    gap.strDefName = "MOV";
    gap.nOperandNum = 2;
    gap.mapOperand = {{0, &source}};
    EXPECT_EQ(Reader()->ParseCommand(&gap), 0);

    structCommand unknown;
    // The lookup wants the definition name LD0, so the mnemonic LD= is unknown here.
    unknown.strDefName = "LD=";
    EXPECT_EQ(Reader()->ParseCommand(&unknown), 0);
    EXPECT_EQ(Reader()->ParseCommand(nullptr), 0);
}

TEST_F(DeliveredInstructionSet, AnswersOperandTypesRangesAndDescriptions)
{
    unsigned high = 99, low = 99, type = 99;
    EXPECT_EQ(Reader()->GetOperandRange("SHR", 0, high, low, type), 1);
    EXPECT_EQ(high, 4u);
    EXPECT_EQ(low, 4u);
    EXPECT_EQ(type, 2u);
    high = low = type = 99;
    // The call succeeds for position 5 but writes nothing. Callers must preset the outputs to
    // notice that no range was delivered.
    EXPECT_EQ(Reader()->GetOperandRange("SHR", 5, high, low, type), 1);
    EXPECT_EQ(high, 99u);
    EXPECT_EQ(type, 99u);
    EXPECT_EQ(Reader()->GetOperandRange("DSHL", 0, high, low, type), 1);
    EXPECT_EQ(high, 8u);

    std::vector<unsigned> types;
    ASSERT_EQ(Reader()->GetParsTyByIns("dmov", types), 1);
    EXPECT_EQ(types, (std::vector<unsigned>{24, 24}));
    ASSERT_EQ(Reader()->GetParsTyByIns("HOUR", types), 1);
    // Three entries and not five: the two types from the DMOV query before it were dropped.
    EXPECT_EQ(types, (std::vector<unsigned>{2, 2, 1}));
    EXPECT_EQ(Reader()->GetParsTyByIns("NOSUCH", types), 0);

    std::vector<unsigned> inputs;
    std::vector<unsigned> indexed;
    // Takes a full path to the operand nodes instead of a name. The two lists run in parallel, so
    // the first TON operand has input mask 1024 and indexed mask 0.
    ASSERT_EQ(Reader()->GetParamsByIns("//INSTRUCTION_DESC/INSTRUCTION/TON/operand", inputs, indexed), 1);
    EXPECT_EQ(inputs, (std::vector<unsigned>{1024, 8191}));
    EXPECT_EQ(indexed, (std::vector<unsigned>{0, 257726}));
    std::vector<std::string> captions;
    ASSERT_EQ(Reader()->GetOperandDesc("//INSTRUCTION_DESC/INSTRUCTION/LD0/operand", captions), 1);
    EXPECT_EQ(captions, (std::vector<std::string>{"Compared Para. 1", "Compared Para. 2"}));

    int elemType = -1;
    EXPECT_EQ(Reader()->GetInsElemType("ld0", elemType), 1);
    EXPECT_EQ(elemType, 10);
    EXPECT_EQ(Reader()->GetInsElemType("MPS", elemType), 1);
    EXPECT_EQ(elemType, 9999);
    elemType = -1;
    // Unlike the description query further down, this one reports an unknown name with 0 and
    // leaves the output alone.
    EXPECT_EQ(Reader()->GetInsElemType("NOSUCH", elemType), 0);
    EXPECT_EQ(elemType, -1);

    std::string description = "unchanged";
    EXPECT_EQ(Reader()->GetInsDescByName("ld", description), 1);
    EXPECT_EQ(description, "NO contact power-flow loading");
    description = "unchanged";
    // An unknown instruction still returns 1. Only the unchanged string shows that nothing was
    // found.
    EXPECT_EQ(Reader()->GetInsDescByName("NOSUCH", description), 1);
    EXPECT_EQ(description, "unchanged");
}

TEST_F(DeliveredInstructionSet, BuildsTheInstructionTree)
{
    std::vector<std::string> entries;
    ASSERT_EQ(Reader()->GetInsByFuncType(k_szInstructTypes, 2, entries, INSTRUCT_TREE_DESCRIBED), 1);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "LD(NO contact power-flow loading)");
    entries.clear();
    // The list is cleared first so that front() can only come from this call. The flag alone
    // decides whether the bracketed description is added to the name.
    ASSERT_EQ(Reader()->GetInsByFuncType(k_szInstructTypes, 2, entries, INSTRUCT_TREE_NAMES), 1);
    EXPECT_EQ(entries.front(), "LD");
    // Type 0 walks every group: every instruction a user may write is in the tree.
    entries.clear();
    ASSERT_EQ(Reader()->GetInsByFuncType(k_szInstructTypes, 0, entries, INSTRUCT_TREE_NAMES), 1);
    // The set removes repeats, so 278 counts distinct names even if an instruction appears in more
    // than one group.
    std::set<std::string> named(entries.begin(), entries.end());
    EXPECT_EQ(named.size(), 278u);
    for (const std::string& name : named)
        EXPECT_EQ(Reader()->IsInstructionValid(name.c_str()), 1) << name;

    std::vector<std::string> types;
    std::vector<std::string> captions;
    ASSERT_EQ(Reader()->GetAllFuncType("//INSTRUCTION_DESC/FUNCTYPE/function", types, captions), 1);
    ASSERT_EQ(types.size(), 23u);
    // Blanks around a text are not part of it.
    EXPECT_EQ(captions[19], "Communication instruction");
    // The same vectors are passed again, and 46 instead of 23 + 46 = 69 shows that they are
    // refilled from empty.
    ASSERT_EQ(Reader()->GetAllFuncType(k_szInstructTypes, types, captions), 1);
    EXPECT_EQ(types.size(), 46u);
    std::string caption;
    EXPECT_EQ(Reader()->GetCompareCaption("//INSTRUCTION_DESC/FUNCTYPE/function", 7, caption), 1);
    EXPECT_EQ(caption, "Comparison instruction");

    std::vector<std::string> symbols;
    ASSERT_EQ(Reader()->GetInsByFuncType("//INSTRUCTION_DESC/SFCINSTRUCTTYPE/instruct", 2, symbols,
                                         INSTRUCT_TREE_NAMES), 1);
    EXPECT_EQ(symbols, (std::vector<std::string>{"initial-step-symbol", "common-step-symbol", "ladder-chart-block",
                                                 "transfer-symbol", "jump-symbol", "reset-symbol"}));
}

TEST(InstructionSetLanguages, ChineseTreeUsesFullWidthBrackets)
{
    std::string why;
    InstPtr reader = DeliveredInstructions("QX310KA", defs::k_nLangIdChinese, &why);
    ASSERT_TRUE(reader) << why;
    // DeliveredInstructions has already reset the language to 0, so it is set again around the
    // tree query that builds the bracketed entries.
    defs::g_fSetThreadLangID(defs::k_nLangIdChinese);
    std::vector<std::string> entries;
    ASSERT_EQ(reader->GetInsByFuncType(k_szInstructTypes, 2, entries, INSTRUCT_TREE_DESCRIBED), 1);
    defs::g_fSetThreadLangID(0);
    EXPECT_EQ(entries.front(), "LD（常开触点能流装载）");
    std::vector<std::string> captions;
    // The thread language is back at 0 here and the captions are still Chinese: these texts come
    // from the loaded document, not from the language current at the time of the query.
    reader->GetOperandDesc("//INSTRUCTION_DESC/INSTRUCTION/MOV/operand", captions);
    EXPECT_EQ(captions, (std::vector<std::string>{"源数据", "目标数据"}));
}

TEST(InstructionSetModels, QX310KBLacksOnlyTheCANInstructions)
{
    std::string why;
    // One English reader is the reference for both languages of the smaller model, so the test
    // also requires that mnemonics do not change with the language.
    InstPtr full = DeliveredInstructions("QX310KA", defs::k_nLangIdEnglish, &why);
    ASSERT_TRUE(full) << why;
    for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
        InstPtr kb = DeliveredInstructions("QX310KB", lang, &why);
        ASSERT_TRUE(kb) << why;
        std::vector<std::string> all;
        std::vector<std::string> some;
        full->GetAllILOperand(all);
        kb->GetAllILOperand(some);
        std::vector<std::string> missing;
        std::set_difference(all.begin(), all.end(), some.begin(), some.end(), std::back_inserter(missing));
        EXPECT_EQ(missing, (std::vector<std::string>{"CANXMT", "CANRCV", "CANMXMT"})) << lang;
        // 284 mnemonics of the full model less the three CAN ones.
        EXPECT_EQ(some.size(), 281u);
        for (const char* can : {"CANXMT", "CANRCV", "CANMXMT"}) {
            EXPECT_EQ(kb->IsInstructionValid(can), 0) << can;
            EXPECT_EQ(full->IsInstructionValid(can), 1) << can;
        }
        // The groups of the tree no longer name them either.
        std::vector<std::string> entries;
        kb->GetInsByFuncType("//INSTRUCTION_DESC/FUNCTYPE/function", 19, entries, INSTRUCT_TREE_NAMES);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "CANRCV"), 0);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "MODBUS"), 1);
    }
}

// A model whose classes include word bits, F and H bits and string constants.
TEST(InstructionSetFixtures, ExtendedClassRowsAreServed)
{
    InstPtr reader = FixtureInstructions("instruction_extended.xml");
    ASSERT_TRUE(reader);
    struct Case {
        const char* className;
        unsigned classCode;
        unsigned valueType;
    } cases[] = {{"DXY", 9, 1}, {"fn", 24, 1}, {"HN", 25, 1}, {"STR", 0x82, 64}};
    for (const Case& c : cases) {
        structOperand operand;
        // Both values are set on purpose. These classes must ignore them and give a cast byte of
        // 0, where KNMZ would pack them as 3 * 16 + 2 = 50.
        operand.nKn = 3;
        operand.nIndex = 2;
        ASSERT_EQ(reader->GetCastType(c.className, &operand), 1) << c.className;
        EXPECT_EQ(operand.ClassCode(), c.classCode) << c.className;
        EXPECT_EQ(operand.CastByte(), 0u) << c.className;
        EXPECT_EQ(operand.nValueType, c.valueType) << c.className;
    }
    int cast = 0;
    std::string letters = "unchanged";
    EXPECT_EQ(reader->GetCastByCode(9, cast, letters), 1);
    EXPECT_EQ(letters, "D");
    EXPECT_EQ(reader->GetCastByCode(24, cast, letters), 1);
    EXPECT_EQ(letters, "F");
    EXPECT_EQ(reader->GetCastByCode(25, cast, letters), 1);
    EXPECT_EQ(letters, "H");
    // Restored before the string class is asked for, which has a cast of 9 but no letters to
    // write.
    letters = "unchanged";
    EXPECT_EQ(reader->GetCastByCode(0x82, cast, letters), 1);
    EXPECT_EQ(cast, 9);
    EXPECT_EQ(letters, "unchanged");

    structOperand text;
    structCommand command;
    command.strDefName = "PRINT";
    command.nOperandNum = 1;
    command.mapOperand = {{0, &text}};
    ASSERT_EQ(reader->ParseCommand(&command), 1);
    EXPECT_EQ(command.nInsType, 9u);
    // 8388608 is 2 to the power 23, a single bit well above the 8191 mask that covers the source
    // of MOV.
    EXPECT_EQ(text.nInputType, 8388608u);

}

// The handled name comes from the definition's own child for it, and from
// the child the shipped sets use.
TEST(InstructionSetFixtures, TheHandledNameIsReadFromEitherChild)
{
    for (const char* child : {defs::k_szHandledNameChild, defs::k_szHandledNameShipped}) {
        SCOPED_TRACE(child);
        CTestTempDir dir;
        std::string xml;
        // The fixture is edited in memory and written to a temporary directory, so the shared test
        // data stays as it is for the other tests.
        ASSERT_TRUE(platform::g_fReadWholeFile(std::string(TARVIK_TEST_DATA_DIR) + "/instruction_extended.xml", xml));
        const std::string tag(child);
        const size_t at = xml.find("</INSTRUCTION>");
        ASSERT_NE(at, std::string::npos);
        // Adds a definition whose element name differs from its mnemonic, since an XML element
        // name cannot contain an equals sign. Code 61497 is 0xF039, the value decoded below, and
        // an operand count of 0 spares it operand nodes.
        xml.insert(at, "<LDEQ><" + tag + ">LD=</" + tag + "><ins_type>2</ins_type><elem_type>0</elem_type>"
                       "<scope>3</scope><code>61497</code><operand_num>0</operand_num></LDEQ>");
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("defs.xml"), xml));
        ILexerCreater creater;
        InstPtr reader(creater.CreateInstructionLexer(dir.File("defs.xml").c_str()));
        ASSERT_TRUE(reader) << creater.LastError();
        structCommand compare;
        compare.nCode = 0xF039;
        ASSERT_EQ(reader->GetInstructionDesc(&compare), 1);
        EXPECT_EQ(compare.strName, "LD=");
        // The definition name is the element's own name, whichever child supplied the mnemonic.
        EXPECT_EQ(compare.strDefName, "LDEQ");
    }
}

// Creation succeeds although definitions are incomplete, because the document is well-formed. Each
// fault shows up only as a 0 from the query that reads the damaged part.
TEST(InstructionSetFixtures, FaultyDefinitionsFailTheQueryThatMeetsTheFault)
{
    InstPtr reader = FixtureInstructions("instruction_faults.xml");
    ASSERT_TRUE(reader);
    structOperand operand;
    structCommand noKind;
    noKind.strDefName = "NOKIND";
    EXPECT_EQ(reader->ParseCommand(&noKind), 0);
    structCommand noMask;
    noMask.strDefName = "NOMASK";
    noMask.nOperandNum = 1;
    noMask.mapOperand = {{0, &operand}};
    EXPECT_EQ(reader->ParseCommand(&noMask), 0);
    std::vector<unsigned> types;
    EXPECT_EQ(reader->GetParsTyByIns("NOTYPE", types), 0);
    unsigned high = 0, low = 0, type = 0;
    EXPECT_EQ(reader->GetOperandRange("NOID", 1, high, low, type), 0);
    std::vector<std::string> groups;
    std::vector<std::string> captions;
    EXPECT_EQ(reader->GetAllFuncType("//INSTRUCTION_DESC/FUNCTYPE/function", groups, captions), 0);
    EXPECT_EQ(groups, (std::vector<std::string>{"0"})); // the groups before the fault are kept
    std::vector<structElemPhaseDiv> phases;
    EXPECT_EQ(reader->GetPhaseOffset("M", phases), 0);
    // A decode walk skips instructions without a code and stops at a broken match.
    structCommand decoded;
    decoded.nCode = 0xF100;
    EXPECT_EQ(reader->GetInstructionDesc(&decoded), 0);
    // Not well-formed or absent: no reader at all.
    ILexerCreater creater;
    EXPECT_EQ(creater.CreateInstructionLexer((std::string(TARVIK_TEST_DATA_DIR) + "/inst_not_wellformed.xml").c_str()),
              nullptr);
    // When creation gives null, the reason is kept in the creater, so it must still exist when the
    // message is read.
    EXPECT_FALSE(creater.LastError().empty());
}

TEST(InstructionSetFixtures, AnEmptyReaderAnswersNothing)
{
    ILexerCreater creater;
    InstPtr reader(creater.CreateInstructionLexer(""));
    ASSERT_TRUE(reader);
    std::vector<std::string> mnemonics{"kept"};
    EXPECT_EQ(reader->GetAllILOperand(mnemonics), 0);
    // On failure the list keeps the caller's entries, in contrast to a successful call, which
    // drops them.
    EXPECT_EQ(mnemonics.size(), 1u);
    EXPECT_EQ(reader->IsInstructionValid("MOV"), 0);
    std::vector<structElemPhaseDiv> phases;
    EXPECT_EQ(reader->GetPhaseOffset("M", phases), 0);
    structCommand command;
    command.nCode = 0x11;
    EXPECT_EQ(reader->GetInstructionDesc(&command), 0);
}

// The reader keeps the facts of its document in tables: a document loaded
// in its place, or none, is what the next answers come from.
TEST(InstructionSetFixtures, AnswersFollowTheDocumentLoadedLast)
{
    ILexerCreater creater;
    InstPtr reader(creater.CreateInstructionLexer(""));
    ASSERT_TRUE(reader);
    // LoadXML and Close are reached through the concrete class. This is a second view of the same
    // object; reader remains the owner, so the pointer must not be released.
    auto* document = dynamic_cast<CLexerEx*>(reader.get());
    ASSERT_NE(document, nullptr);
    // Builds a small document with one instruction, MOV, and one operand class. The operand count,
    // class name and code are the parts that differ between loads, so each answer can be traced to
    // its document.
    auto definition = [](const char* operands, const char* className, const char* code) {
        return std::string("<INSTRUCTION_DESC><INSTRUCTION><MOV><ins_type>2</ins_type><elem_type>5</elem_type>"
                           "<scope>3</scope><code>") +
               code + "</code><operand_num>" + operands + "</operand_num></MOV></INSTRUCTION><CASTTYPE><" +
               className + "><data_type>2</data_type><code>4</code><type>16</type><rwattr>2</rwattr>"
                           "<cast>0</cast></" + className + "></CASTTYPE></INSTRUCTION_DESC>";
    };
    ASSERT_EQ(document->LoadXML(definition("2", "D", "61696").c_str()), 1);
    structOperand operand;
    // These queries run before the second load on purpose, so that tables filled from the first
    // document would give wrong answers later if they were kept.
    EXPECT_EQ(reader->CheckArguNum("MOV", 2), 1);
    EXPECT_EQ(reader->GetCastType("D", &operand), 1);
    EXPECT_EQ(reader->GetCastType("R", &operand), 0);

    ASSERT_EQ(document->LoadXML(definition("3", "R", "61697").c_str()), 1);
    // The count of 2 that was right a moment ago must now fail, and likewise class D, which only
    // the first document had.
    EXPECT_EQ(reader->CheckArguNum("MOV", 2), 0);
    EXPECT_EQ(reader->CheckArguNum("MOV", 3), 1);
    EXPECT_EQ(reader->GetCastType("D", &operand), 0);
    EXPECT_EQ(reader->GetCastType("R", &operand), 1);
    structCommand decoded;
    // 61697 is 0xF101 and occurs only in the second document; the first used 61696. Decoding it
    // shows that the code lookup was renewed too.
    decoded.nCode = 61697;
    EXPECT_EQ(reader->GetInstructionDesc(&decoded), 1);
    EXPECT_EQ(decoded.strDefName, "MOV");

    // After Close the reader object is still usable, but names and classes it knew before are
    // answered with 0.
    document->Close();
    EXPECT_EQ(reader->IsInstructionValid("MOV"), 0);
    EXPECT_EQ(reader->GetCastType("R", &operand), 0);
}

} // namespace
