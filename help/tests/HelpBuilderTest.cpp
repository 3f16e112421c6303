// The help made from the shipped model libraries and the message catalogue,
// as the build makes it: every instruction and message has its page and its
// keyword, the written parts are complete and every example compiles, and
// what a page says of operands, ranges, steps and models follows the
// definitions.

#include "help/HelpBuilder.h"
#include "help/HelpSearch.h"
#include "help/PageMistakes.h"

#include "SimHarness.h"
#include "TestTempDir.h"

#include "defs/ErrorCatalogue.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "model/ErrorCenter.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"
#include "sim/InstructionLengths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

const char* const k_models[] = {"QX310KA", "QX310KB", "QX310KC", "QX310KAT", "QX310KAN", "QXNR"};

std::string library(const char* model) { return std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so"; }

// The readers' texts are Chinese for the whole test run.
class ChineseDefinitions : public ::testing::Environment {
public:
    void SetUp() override
    {
        defs::g_fSetThreadLangID(defs::k_nLangIdChinese);
        ILexerCreater creater;
        m_pTexts = std::make_unique<CErrorTextSource>(creater.CreateErrorLexer());
        CErrorCenter::SetErrorTextSource(m_pTexts.get());
    }
    void TearDown() override { CErrorCenter::SetErrorTextSource(nullptr); }

private:
    std::unique_ptr<CErrorTextSource> m_pTexts;
};
const auto* const k_environment = ::testing::AddGlobalTestEnvironment(new ChineseDefinitions);

std::vector<structHelpMessage> catalogueMessages()
{
    std::vector<structHelpMessage> messages;
    std::string error;
    EXPECT_TRUE(g_fReadMessageCatalogue(defs::g_fErrorCatalogueText(), messages, error)) << error;
    return messages;
}

// One build of the shipped help for all tests of this file.
class ShippedHelp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pBuilder = new CHelpBuilder;
        for (const char* model : k_models) {
            auto loaded = std::make_unique<CHelpModel>();
            std::string error;
            ASSERT_TRUE(loaded->LoadLibrary(library(model), error)) << error;
            s_pBuilder->AddModel(std::move(loaded));
        }
        s_pBuilder->SetMessages(catalogueMessages());
        std::string error;
        ASSERT_TRUE(s_pBuilder->Build(error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_pBuilder;
        s_pBuilder = nullptr;
    }
    static const std::string& page(const std::string& file)
    {
        static const std::string none;
        auto it = s_pBuilder->Pages().find(file);
        return it == s_pBuilder->Pages().end() ? none : it->second;
    }
    static std::string text(const std::string& file) { return g_fHtmlToText(page(file)); }

    static CHelpBuilder* s_pBuilder;
};
CHelpBuilder* ShippedHelp::s_pBuilder = nullptr;

TEST_F(ShippedHelp, EveryInstructionOfEveryShippedModelHasAPageUnderItsName)
{
    ASSERT_NE(s_pBuilder, nullptr);
    const CHelpCatalogue& catalogue = s_pBuilder->Catalogue();
    size_t count = 0;
    for (const char* model : k_models) {
        CHelpModel loaded;
        std::string error;
        ASSERT_TRUE(loaded.LoadLibrary(library(model), error)) << error;
        for (const structHelpInstruction& instruction : loaded.Instructions()) {
            SCOPED_TRACE(std::string(model) + " " + instruction.strName);
            const std::string file = CHelpBuilder::InstructionFile(instruction.strName);
            ASSERT_NE(catalogue.FindPage(file), nullptr);
            EXPECT_NE(page(file).find("<h2>功能</h2>"), std::string::npos);
            // The name it is written under finds it, or, for a form written
            // under another instruction's name (LD LM0), its own name does.
            const structHelpPage* byMnemonic = catalogue.Lookup(instruction.strMnemonic);
            const structHelpPage* byName = catalogue.Lookup(instruction.strName);
            EXPECT_TRUE((byMnemonic && byMnemonic->strFile == file) || (byName && byName->strFile == file));
            ++count;
        }
    }
    EXPECT_GT(count, 1000u); // six models of some 280 instructions
}

TEST_F(ShippedHelp, EveryMessageCodeOfTheCatalogueHasAPageUnderItsCode)
{
    const CHelpCatalogue& catalogue = s_pBuilder->Catalogue();
    const std::vector<structHelpMessage> messages = catalogueMessages();
    ASSERT_FALSE(messages.empty());
    for (const structHelpMessage& message : messages) {
        SCOPED_TRACE(message.strCode);
        const structHelpPage* found = catalogue.Lookup(message.strCode);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->strFile, CHelpBuilder::MessageFile(message.strCode));
        const std::string shown = text(found->strFile);
        for (const std::string& variant : message.vecTexts) EXPECT_NE(shown.find(variant), std::string::npos) << variant;
        EXPECT_NE(shown.find("原因和处理"), std::string::npos);
    }
}

TEST_F(ShippedHelp, EveryTextIsWrittenAndEveryExampleCompilesOnEveryModelThatHasIt)
{
    for (const std::string& fault : s_pBuilder->Faults()) ADD_FAILURE() << fault;
}

TEST_F(ShippedHelp, TheKeywordsOfTheEditorsLeadToTheirPages)
{
    const CHelpCatalogue& catalogue = s_pBuilder->Catalogue();
    struct Case {
        const char* keyword;
        const char* file;
    } cases[] = {
        {"TON", "TON.html"}, {"MOV", "MOV.html"},   {"EU", "EU.html"},        {"ED", "ED.html"},
        {"INV", "INV.html"}, {"LD>=", "LD20.html"}, {"ANDD<>", "ANDD12.html"}, {"E1003", "E1003.html"},
        {"W2001", "W2001.html"}, {"基本指令", "group-1.html"},
        {"initial-step-symbol", "sfc-initial-step-symbol.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        const structHelpPage* found = catalogue.Lookup(c.keyword);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->strFile, c.file);
    }
    ASSERT_NE(catalogue.ContextPage(0x200CF), nullptr);
    EXPECT_EQ(catalogue.ContextPage(0x200CF)->strFile, "ladder-comment.html");
    // Every group caption of the instruction tree finds its group page.
    CHelpModel model;
    std::string error;
    ASSERT_TRUE(model.LoadLibrary(library("QX310KA"), error)) << error;
    for (const structHelpGroup& group : model.Groups()) {
        const structHelpPage* found = catalogue.Lookup(group.strCaption);
        ASSERT_NE(found, nullptr) << group.strCaption;
        EXPECT_EQ(found->strTitle, group.strCaption);
    }
}

TEST_F(ShippedHelp, APageSaysWhichModelsHaveTheInstruction)
{
    // The interpolation is QX310KC's only (QX310KH as its projects name it);
    // the CAN instructions are missing on QX310KB and the display model.
    auto modelsOf = [](const std::string& shown) {
        const size_t heading = shown.find("适用机型\n");
        if (heading == std::string::npos) return std::string();
        const size_t from = heading + std::string("适用机型\n").size();
        return shown.substr(from, shown.find('\n', from) - from);
    };
    EXPECT_EQ(modelsOf(text("LIN.html")), "QX310KH");
    EXPECT_EQ(modelsOf(text("MOV.html")), "QX310KE、QX310KF、QX310KH、QX310KET、QX310KEN、QXNR-4410KG");
    const std::string can = text("CANXMT.html");
    EXPECT_NE(can.find("以下机型没有该指令：QX310KF、QXNR-4410KG"), std::string::npos) << can;
    EXPECT_EQ(text("MOV.html").find("以下机型没有该指令"), std::string::npos);
}

TEST_F(ShippedHelp, AreasAndClassesComeFromTheDefinitions)
{
    const std::string mov = text("MOV.html");
    // The second operand of MOV is written: no constant among its classes.
    const size_t target = mov.find("2 目标数据");
    ASSERT_NE(target, std::string::npos) << mov;
    const std::string targetRow = mov.substr(target, mov.find('\n', target) - target);
    EXPECT_EQ(targetRow.find("常数"), std::string::npos) << targetRow;
    EXPECT_NE(targetRow.find("KnY"), std::string::npos) << targetRow;
    // QX310KEN counts to C319, the others to C255; X and Y are octal.
    EXPECT_NE(mov.find("C0～C319"), std::string::npos);
    EXPECT_NE(mov.find("C0～C255"), std::string::npos);
    EXPECT_NE(mov.find("X0～X177（八进制）"), std::string::npos);
    // The timer of TON is the timer itself, not a current value.
    EXPECT_NE(text("TON.html").find("T（定时器）"), std::string::npos);
    // A form that lives in the simulated PLC only as a no-op says so.
    EXPECT_NE(text("ZRN.html").find("不执行任何动作"), std::string::npos);
    EXPECT_NE(text("MODLINK.html").find("E1151"), std::string::npos);
}

TEST_F(ShippedHelp, TheStepsOfAnExampleAreTheStepsThePLCRuns)
{
    // The engine knows each application instruction's length by its code;
    // the compiler's record of every measured example must agree with it.
    size_t count = 0;
    const sim::structInstructionLength* lengths = sim::g_fInstructionLengths(count);
    CHelpModel model;
    std::string error;
    ASSERT_TRUE(model.LoadLibrary(library("QX310KC"), error)) << error;
    int compared = 0;
    for (const structHelpInstruction& instruction : model.Instructions()) {
        const int steps = s_pBuilder->ExampleSteps(instruction.strName);
        if (steps == 0 || instruction.nCode < 0xF000) continue;
        for (size_t i = 0; i < count; ++i) {
            if (lengths[i].code != instruction.nCode) continue;
            EXPECT_EQ(steps * 2, lengths[i].length) << instruction.strName;
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
    EXPECT_EQ(s_pBuilder->ExampleSteps("LD"), 1);   // LD X0: one word
    EXPECT_EQ(s_pBuilder->ExampleSteps("TON"), 5);  // code, timer, preset
    EXPECT_NE(text("TON.html").find("占 5 步"), std::string::npos);
}

TEST_F(ShippedHelp, TheCallPageSaysHowParametersArePassedAndItsExampleRunsInTheSimulatedPLC)
{
    const std::string call = text("CALL.html");
    for (const char* said : {"CALL 子程序名 参数1 参数2", "#名字", "IN_OUT 和 OUT 参数必须是可写的元件", "CALL SBR_1 D0 D1 D2",
                             "值（IN，INT）", "E0080", "E0079"})
        EXPECT_NE(call.find(said), std::string::npos) << said;

    // The example as the page shows it, compiled by the compile job and run.
    CHelpModel model;
    std::string error;
    ASSERT_TRUE(model.LoadLibrary(library("QX310KA"), error)) << error;
    structHelpProgram program;
    program.vecUnits = g_fInstructionTexts().at("CALL").vecExample;
    ASSERT_EQ(program.vecUnits.size(), 2u);
    const std::string code = model.CompiledCode(program, error);
    ASSERT_FALSE(code.empty()) << error;
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.Run();
    plc.in.inputs[0] = 1;
    plc.Pass(3);
    ASSERT_EQ(plc.Elems().Get_SD(20), 0) << "the engine refused the program";
    EXPECT_EQ(plc.Elems().Get_D(0), 7);
    EXPECT_EQ(plc.Elems().Get_D(2), 17); // the output parameter: 值 + 10
    EXPECT_EQ(plc.Elems().Get_D(1), 3);  // the in-out parameter, once more each scan
    plc.in.inputs[0] = 0;
    plc.Pass(2);
    EXPECT_EQ(plc.Elems().Get_D(1), 3);  // not called
}

TEST_F(ShippedHelp, PagesSayWhatTheCompileDoes)
{
    // Nine nested MPS: the output stack; a missing label: the structure check.
    EXPECT_NE(text("MPS.html").find("E1015"), std::string::npos);
    EXPECT_EQ(text("MPS.html").find("E1012"), std::string::npos);
    EXPECT_NE(text("CJ.html").find("E1121"), std::string::npos);
    EXPECT_EQ(text("CJ.html").find("E0026"), std::string::npos);
    EXPECT_EQ(text("NEXT.html").find("E1090"), std::string::npos);
    // The simulated PLC measures the speed of X0 to X5.
    EXPECT_NE(text("SPD.html").find("仿真PLC只测量 X0～X5"), std::string::npos);
    // Writing X is not the read-only error; a W code is a warning.
    EXPECT_EQ(text("E0005.html").find("输入 X）"), std::string::npos);
    EXPECT_NE(text("E0005.html").find("E0064"), std::string::npos);
    EXPECT_NE(text("W2010.html").find("警告，显示在输出窗口"), std::string::npos);
    // A set value is read.
    const std::string ton = text("TON.html");
    EXPECT_NE(ton.find("2 定时值 INT 读 "), std::string::npos) << ton;
    // Codes nothing reports say so, and what comes instead.
    for (const char* code : {"E0021.html", "E1090.html"})
        EXPECT_NE(text(code).find("Tarvik 不报告这条信息"), std::string::npos) << code;
    EXPECT_NE(text("E1090.html").find("E1000"), std::string::npos);
    EXPECT_NE(text("E0021.html").find("IN、OUT、IN_OUT三种参数的定义不能超过16个"), std::string::npos);
    EXPECT_EQ(text("E1003.html").find("Tarvik 不报告这条信息"), std::string::npos);
}

TEST_F(ShippedHelp, TheElementTableNamesTheOperandsThatTakeEachElement)
{
    auto rowOf = [](const std::string& shown, const std::string& letters) {
        const size_t heading = shown.find("各机型的元件范围\n");
        if (heading == std::string::npos) return std::string();
        const size_t at = shown.find("\n" + letters + " ", heading);
        if (at == std::string::npos) return std::string();
        return shown.substr(at + 1, shown.find('\n', at + 1) - at - 1);
    };
    const std::string spd = text("SPD.html");
    EXPECT_EQ(rowOf(spd, "X").rfind("X 1、2（位串）", 0), 0u) << rowOf(spd, "X");
    EXPECT_EQ(rowOf(spd, "D").rfind("D 2、3 ", 0), 0u) << rowOf(spd, "D");
    const std::string ton = text("TON.html");
    EXPECT_EQ(rowOf(ton, "T").rfind("T 1、2 ", 0), 0u) << rowOf(ton, "T");
    EXPECT_EQ(rowOf(ton, "M").rfind("M 2（位串） ", 0), 0u) << rowOf(ton, "M");
    // LD takes no word: no D row.
    EXPECT_EQ(rowOf(text("LD.html"), "D"), "");
}

TEST_F(ShippedHelp, WrittenHelpReadsBackAndAnEarlierPageThatIsNoLongerNamedGoes)
{
    CTestTempDir dir;
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("OLDPAGE.html"), "<p>old</p>"));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("notes.txt"), "kept"));
    std::string error;
    ASSERT_TRUE(s_pBuilder->Write(dir.Path(), error)) << error;
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("OLDPAGE.html")));
    EXPECT_TRUE(platform::g_fPathIsFile(dir.File("notes.txt")));
    CHelpCatalogue read;
    ASSERT_TRUE(read.Load(dir.Path(), error)) << error;
    EXPECT_EQ(read.Serialize(), s_pBuilder->Catalogue().Serialize());
    for (const structHelpPage& p : read.Pages()) EXPECT_TRUE(platform::g_fPathIsFile(read.PagePath(p.strFile))) << p.strFile;
    CHelpSearch search;
    search.Index(read);
    EXPECT_TRUE(search.MissingPages().empty());
    const auto hits = search.Find("通电延时");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().strFile, "TON.html");
}

TEST_F(ShippedHelp, TheBuildInstalledTheHelpOfTheseDefinitions)
{
    // The folder beside the program holds what the definitions make now.
    CHelpCatalogue installed;
    std::string error;
    ASSERT_TRUE(installed.Load(std::string(TARVIK_BIN_DIR) + "/Help", error)) << error;
    EXPECT_EQ(installed.Serialize(), s_pBuilder->Catalogue().Serialize());
    std::string mov;
    ASSERT_TRUE(platform::g_fReadWholeFile(installed.PagePath("MOV.html"), mov));
    EXPECT_EQ(mov, page("MOV.html"));
}

// A model of definition files, changed where the test says.
class ChangedDefinition : public ::testing::Test {
protected:
    bool load(CHelpModel& model, const std::string& fromHardware, const std::string& toHardware,
              const std::string& fromInstruction, const std::string& toInstruction)
    {
        std::string hardware, instructions, error;
        // The kept copies of the shipped definitions: what the build writes, byte for byte.
        const std::string shipped = TARVIK_SHIPPED_DEFINITIONS;
        EXPECT_TRUE(platform::g_fReadWholeFile(shipped + "/QX310KA/HARDWARE_cn.xml", hardware));
        EXPECT_TRUE(platform::g_fReadWholeFile(shipped + "/common/INSTRUCTION_cn.xml", instructions));
        replace(hardware, fromHardware, toHardware);
        replace(instructions, fromInstruction, toInstruction);
        EXPECT_TRUE(platform::g_fWriteFileAtomic(dir.File("HARDWARE.xml"), hardware));
        EXPECT_TRUE(platform::g_fWriteFileAtomic(dir.File("INSTRUCTION.xml"), instructions));
        const bool loaded = model.LoadFiles("QXTEST", dir.File("HARDWARE.xml"), dir.File("INSTRUCTION.xml"), error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }
    static void replace(std::string& text, const std::string& from, const std::string& to)
    {
        if (from.empty()) return;
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::string build(std::unique_ptr<CHelpModel> model, const std::string& file, const InstructionTextTable* texts = nullptr)
    {
        builder.AddModel(std::move(model));
        builder.SetMessages(catalogueMessages());
        if (texts) builder.SetInstructionTexts(texts);
        std::string error;
        EXPECT_TRUE(builder.Build(error)) << error;
        auto it = builder.Pages().find(file);
        return it == builder.Pages().end() ? std::string() : g_fHtmlToText(it->second);
    }

    CTestTempDir dir;
    CHelpBuilder builder;
};

TEST_F(ChangedDefinition, AChangedDefinitionChangesThePage)
{
    auto model = std::make_unique<CHelpModel>();
    // D ends at D3999; MOV's target no longer takes D (the class bit 128 out of 8124).
    ASSERT_TRUE(load(*model, "<D><StartAddr>0</StartAddr><EndAddr>7999</EndAddr>",
                     "<D><StartAddr>0</StartAddr><EndAddr>3999</EndAddr>",
                     "<io_type>1</io_type>\n\t\t\t\t<input_type>8124</input_type>",
                     "<io_type>1</io_type>\n\t\t\t\t<input_type>7996</input_type>"));
    const std::string mov = build(std::move(model), "MOV.html");
    EXPECT_NE(mov.find("D0～D3999"), std::string::npos) << mov;
    EXPECT_EQ(mov.find("D0～D7999"), std::string::npos);
    const size_t target = mov.find("2 目标数据");
    ASSERT_NE(target, std::string::npos);
    const std::string targetRow = mov.substr(target, mov.find('\n', target) - target);
    EXPECT_EQ(targetRow.find("KnLM、D、V"), std::string::npos) << targetRow;
    EXPECT_NE(targetRow.find("KnLM、V、Z"), std::string::npos) << targetRow;
    EXPECT_NE(mov.find("QXTEST"), std::string::npos);
}

TEST_F(ChangedDefinition, AnInstructionWithoutAWrittenTextStillGetsItsPageAndIsNamed)
{
    InstructionTextTable texts = g_fInstructionTexts();
    texts.erase("MOV");
    auto model = std::make_unique<CHelpModel>();
    ASSERT_TRUE(load(*model, "", "", "", ""));
    const std::string mov = build(std::move(model), "MOV.html", &texts);
    EXPECT_NE(mov.find("暂无说明"), std::string::npos);
    EXPECT_NE(mov.find("源数据"), std::string::npos); // the generated part is there
    ASSERT_EQ(builder.Faults().size(), 1u);
    EXPECT_NE(builder.Faults()[0].find("MOV"), std::string::npos);
}

TEST_F(ChangedDefinition, AnExampleTheModelRefusesIsNamedWithTheCompilersMessage)
{
    InstructionTextTable texts = g_fInstructionTexts();
    texts["MOV"].vecExample = g_fMainExample({"LD X0", "MOV 100 X0"});
    auto model = std::make_unique<CHelpModel>();
    ASSERT_TRUE(load(*model, "", "", "", ""));
    build(std::move(model), "MOV.html", &texts);
    ASSERT_EQ(builder.Faults().size(), 1u);
    EXPECT_NE(builder.Faults()[0].find("MOV"), std::string::npos) << builder.Faults()[0];
    EXPECT_NE(builder.Faults()[0].find("QXTEST"), std::string::npos);
    // The compiler's message, once.
    const std::string& fault = builder.Faults()[0];
    ASSERT_NE(fault.find("E0004"), std::string::npos) << fault;
    EXPECT_EQ(fault.find("E0004", fault.find("E0004") + 1), std::string::npos) << fault;
}

// The faults of the build that name the page.
std::vector<std::string> faultsOf(const CHelpBuilder& builder, const std::string& page)
{
    std::vector<std::string> found;
    for (const std::string& fault : builder.Faults())
        if (fault.rfind(page, 0) == 0) found.push_back(fault);
    return found;
}

TEST_F(ChangedDefinition, ACodeAPageNamesIsTheCodeTheCompilerGivesForTheMistake)
{
    // A missing label named as E0026: the compile's structure check gives E1121.
    InstructionTextTable texts = g_fInstructionTexts();
    structInstructionText& cj = texts["CJ"];
    cj.strWhat = "条件跳转。标号不存在时编译报告 <a href=\"E0026.html\">E0026</a>。";
    cj.vecMistakes = {g_fMistake("E0026", {"LD X0", "CJ 5", "LD X1", "OUT Y1"})};
    auto model = std::make_unique<CHelpModel>();
    ASSERT_TRUE(load(*model, "", "", "", ""));
    build(std::move(model), "CJ.html", &texts);
    const std::vector<std::string> faults = faultsOf(builder, "CJ.html");
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    EXPECT_NE(faults[0].find("E0026"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("E1121"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("QXTEST"), std::string::npos) << faults[0];
}

TEST_F(ChangedDefinition, APageCannotNameACodeWithoutItsMistakeNorKeepAMistakeOfACodeItDropped)
{
    InstructionTextTable texts = g_fInstructionTexts();
    texts["XMT"].strWhat = "自由口发送（端口不存在时报告 <a href=\"E0063.html\">E0063</a>）。";
    texts["XMT"].vecMistakes.clear();
    texts["RCV"].vecMistakes = {g_fMistake("E0063", {"LD X0", "RCV D200 20 99"})};
    auto model = std::make_unique<CHelpModel>();
    ASSERT_TRUE(load(*model, "", "", "", ""));
    build(std::move(model), "XMT.html", &texts);
    const std::vector<std::string> xmt = faultsOf(builder, "XMT.html");
    ASSERT_EQ(xmt.size(), 1u);
    EXPECT_NE(xmt[0].find("names E0063 without a mistake"), std::string::npos) << xmt[0];
    const std::vector<std::string> rcv = faultsOf(builder, "RCV.html");
    ASSERT_EQ(rcv.size(), 1u);
    EXPECT_NE(rcv[0].find("mistake for E0063, which it does not name"), std::string::npos) << rcv[0];
}

TEST(PageMistakes, TheCodesAPageLinksToAreItsMessagePagesEachOnce)
{
    const std::string html = "<a href=\"E1121.html\">E1121</a>、<a href=\"LD.html\">LD</a>、<a href=\"W0000.html\">W0000</a>"
                             "、<a href=\"E1121.html\">again</a>、<a href=\"E11210.html\">x</a>、<a href=\"run-errors.html\">y</a>"
                             " E0026 <a href=\"E00x1.html\">z</a>";
    EXPECT_EQ(g_fLinkedMessageCodes(html), (std::vector<std::string>{"E1121", "W0000"}));
}

TEST(HelpGenerator, AModelLibraryThatCannotBeReadStopsTheBuildWithAMessage)
{
    CTestTempDir dir;
    const std::string command = std::string(HELPGEN_PATH) + " " + dir.File("Help") + " " + dir.File("none.so") + " 2>" +
                                dir.File("stderr");
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    std::string said;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("stderr"), said));
    EXPECT_NE(said.find("none.so"), std::string::npos) << said;
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("Help/Tarvik.idx")));
}

TEST(HelpCatalogueText, TheMessageCatalogueIsReadWithEveryVariant)
{
    const std::vector<structHelpMessage> messages = catalogueMessages();
    auto find = [&](const std::string& code) -> const structHelpMessage* {
        for (const structHelpMessage& m : messages)
            if (m.strCode == code) return &m;
        return nullptr;
    };
    const structHelpMessage* w2001 = find("W2001");
    ASSERT_NE(w2001, nullptr);
    EXPECT_EQ(w2001->vecTexts.size(), 3u);
    EXPECT_EQ(w2001->nPage, 1);
    const structHelpMessage* e1003 = find("E1003");
    ASSERT_NE(e1003, nullptr);
    EXPECT_EQ(e1003->vecTexts.front(), "%s:开路");
    EXPECT_EQ(e1003->nPage, 3);
    std::vector<structHelpMessage> none;
    std::string error;
    EXPECT_FALSE(g_fReadMessageCatalogue("<?xml version=\"1.0\"?><OTHER/>", none, error));
    EXPECT_FALSE(g_fReadMessageCatalogue("not xml", none, error));
    EXPECT_FALSE(g_fReadMessageCatalogue("<?xml version=\"1.0\"?><ERROR><E0001 id=\"0\"/></ERROR>", none, error));
}

} // namespace
