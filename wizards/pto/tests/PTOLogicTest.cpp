/*
 * Tests the wizard's logic without any widgets: the generated programs, the page checks and the
 * outline rules. The cases lean on the defaults of structPTOGuideData: port Y0, block at D3000,
 * speeds 100000 and 500, ramps of 1000 ms. Checks return an optional refusal, so EXPECT_FALSE on a
 * result means the input was accepted. Many cases sit right beside a limit, one value refused and
 * the next accepted, and also make sure that a refusal stores nothing.
 */
#include "wizards/pto/PTOGenerator.h"
#include "wizards/pto/PTOGuideRun.h"
#include "wizards/pto/PTOOutline.h"
#include "wizards/pto/PTOPages.h"
#include "wizards/pto/PTOStrings.h"
#include "wizards/pto/tests/PTOExample.h"

#include "model/StringTable.h"

#include <gtest/gtest.h>

namespace {

using lines = std::vector<std::string>;

// Runs a test in English and restores the former language. The aliases below give this one fixture
// three suite names, so results are grouped by subject.
class EnglishUI : public ::testing::Test {
protected:
    // The comma keeps the order: the old language is read before it is replaced.
    void SetUp() override { m_old = g_fGetUILangIDInForce(), g_fSetUILangID(1033); }
    void TearDown() override { g_fSetUILangID(m_old); }
    int m_old = 2052;
};

using CPTOGenerator = EnglishUI;
using CPTOPagesTest = EnglishUI;
using CPTOOutlineTest = EnglishUI;

TEST_F(CPTOGenerator, TheExampleOutlineGivesTheExamplePrograms)
{
    // Each step takes four D elements, two for the speed and two for the pulses, as DMOV writes a
    // double word. Two steps fill D3000 to D3007; then come the maximum speed in D3008 and D3009
    // and three single words up to D3012, 13 in all.
    structPTOGuideData c = g_fExamplePTOConfig();
    lines param = pto::ParamProgramLines(c);
    ASSERT_FALSE(param.empty());
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(param[0].rfind("//This POU is generated automatically by PTO instruction wizard of Tarvik.\n", 0), 0u);
    EXPECT_EQ(param[0].substr(param[0].size() - 4), ".\n\n\n"); // ends with three line feeds
    // The first entry is the whole comment block as one string with line feeds inside; the
    // instructions start at the second.
    EXPECT_EQ(lines(param.begin() + 1, param.end()),
              (lines{"LD SM0", "DMOV 10500 D3000", "DMOV 1000 D3002", "DMOV 20000 D3004", "DMOV 5000 D3006",
                     "DMOV 100000 D3008", "MOV 500 D3010", "MOV 1000 D3011", "MOV 1000 D3012"}));
    lines exec = pto::ExecProgramLines(c);
    ASSERT_EQ(exec.size(), 3u);
    EXPECT_NE(exec[0].find("according to the PLS_SET subprogram contents"), std::string::npos);
    EXPECT_EQ(exec[1], "LD SM0");
    // The operands are the start of the block, the number of steps and the port.
    EXPECT_EQ(exec[2], "PLS D3000 2 Y0");
}

TEST_F(CPTOGenerator, BothProgramsGoIntoTheResultAndNothingWithoutOne)
{
    structPTOGuideData c = g_fExamplePTOConfig();
    structGuideResult result;
    ASSERT_TRUE(pto::Generate(&result, &c));
    ASSERT_EQ(result.mapChildPrograms.size(), 2u);
    // Programs are keyed by the names from the configuration; the instruction that starts the
    // output is the last line.
    EXPECT_EQ(result.mapChildPrograms.at("PLS_EXE")->lstLines.back()->Text, "PLS D3000 2 Y0");
    EXPECT_TRUE(result.mapIntermitPrograms.empty());
    EXPECT_FALSE(pto::Generate(nullptr, &c));
    EXPECT_FALSE(pto::Generate(&result, nullptr));
}

TEST_F(CPTOGenerator, ARunReturnsOneOnlyWhenFinishedAndHandedOver)
{
    structGuideContext context;
    structGuideResult result;
    // Takes the place of the dialogs: it fills the configuration as a finished wizard would and
    // returns true, while cancel returns false and fills nothing.
    auto finish = [](structPTOGuideData& c, const structGuideContext&) {
        c.lstSteps = {{10500, 1000}};
        c.ParamSubName = "A";
        c.ExecSubName = "B";
        return true;
    };
    auto cancel = [](structPTOGuideData&, const structGuideContext&) { return false; };
    EXPECT_EQ(pto::RunInstruction(nullptr, &result, finish), 0);
    // Runs before the successful case, so the map being empty afterwards shows that a cancelled
    // run adds no program.
    EXPECT_EQ(pto::RunInstruction(&context, &result, cancel), 0);
    EXPECT_TRUE(result.mapChildPrograms.empty());
    // A finished wizard without a result record has handed nothing over.
    EXPECT_EQ(pto::RunInstruction(&context, nullptr, finish), 0);
    EXPECT_EQ(pto::RunInstruction(&context, &result, finish), 1);
    // One step this time, hence the 1 between the block start and the port.
    EXPECT_EQ(result.mapChildPrograms.at("B")->lstLines.back()->Text, "PLS D3000 1 Y0");
}

TEST_F(CPTOGenerator, TheChineseCommentsFollowTheChineseUI)
{
    // Switched in the middle of the test, as the language is read when the lines are generated;
    // TearDown restores it.
    g_fSetUILangID(2052);
    lines param = pto::ParamProgramLines(g_fExamplePTOConfig());
    EXPECT_EQ(param[0].rfind("//该POU由Tarvik的PTO指令向导自动生成。\n", 0), 0u);
    EXPECT_EQ(param[0].substr(param[0].size() - 2), "\n\n");
}

TEST_F(CPTOPagesTest, PortListFollowsTheModel)
{
    EXPECT_EQ(pto::PortList("QX310KA"), (lines{"Y0", "Y1"}));
    EXPECT_EQ(pto::PortList("rv306").size(), 8u);
    EXPECT_EQ(pto::PortList("RV306").back(), "Y7");
}

TEST_F(CPTOPagesTest, PortPageRangesAndSpeedOrder)
{
    struct Case {
        pto::structPortValues v;
        int id; // -1 accepted, 0 range message
        EnumPTOField field;
    };
    // The row with a minimum of 65536 also breaks the speed order, yet expects the range message,
    // because ranges are checked first.
    const Case cases[] = {
        {{"Y0", 100000, 500, 1000, 1000}, -1, EnumPTOField::None},
        {{"Y0", 500, 500, 1000, 1000}, 9026, EnumPTOField::MaxSpeed},
        {{"Y0", 100001, 500, 1000, 1000}, 0, EnumPTOField::MaxSpeed},
        {{"Y0", 1000, 65536, 1000, 1000}, 0, EnumPTOField::MinSpeed},
        {{"Y0", 1000, 10, 49, 1000}, 0, EnumPTOField::AccTime},
        {{"Y0", 1000, 10, 50, 30001}, 0, EnumPTOField::DecTime},
        {{"Y2", 1000, 10, 50, 50}, 0, EnumPTOField::Port},
    };
    for (const Case& c : cases) {
        structPTOGuideData config;
        // No row uses 7, so finding it again after a refusal shows that nothing was stored.
        config.nMaxSpeed = 7;
        // An unnamed model offers only Y0 and Y1, which makes "Y2" an unknown port.
        auto r = pto::CheckPortPage(c.v, pto::PortList(""), config);
        if (c.id < 0) {
            EXPECT_FALSE(r);
            EXPECT_EQ(config.nMaxSpeed, c.v.nMaxSpeed);
        } else {
            ASSERT_TRUE(r) << c.v.nMaxSpeed;
            EXPECT_EQ(r->nStringId, c.id);
            EXPECT_EQ(r->field, c.field);
            EXPECT_EQ(config.nMaxSpeed, 7); // nothing stored
        }
    }
}

TEST_F(CPTOPagesTest, AddressPageAcceptsUpToTheLastStartThatFits)
{
    structGuideContext context;
    context.nDFirst = 0;
    context.nDLast = 7999;
    structPTOGuideData c;
    c.lstSteps.resize(3);
    // Three steps of four elements and five for the common values: 3 * 4 + 5 = 17.
    EXPECT_EQ(c.BlockSize(), 17);
    // The blanks around the address are trimmed before it is parsed.
    EXPECT_FALSE(pto::CheckAddressPage(" D7982 ", context, c));
    EXPECT_EQ(c.nStartD, 7982);
    EXPECT_EQ(c.nEndD, 7998);
    auto r = pto::CheckAddressPage("D7983", context, c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nStringId, 13);
    EXPECT_EQ(r->strText, "The address range allocated to the initial element is [D0 ~D7982], please enter again.");
    // Lower-case letter, no digits, trailing letter, second "D", sign, wrong letter and empty
    // text: each parses to -1, which the page check then refuses like an address out of range.
    for (const char* bad : {"d100", "D", "D12a", "DD1", "D-1", "X100", ""}) {
        EXPECT_EQ(pto::ParseAddress(bad), -1) << bad;
        EXPECT_TRUE(pto::CheckAddressPage(bad, context, c)) << bad;
    }
    // Without steps only the five common elements remain.
    structPTOGuideData empty;
    EXPECT_EQ(pto::AddressNeedText(empty),
              "The envelop configuration needs 5 D elements, please input the initial D element number below.");
}

TEST_F(CPTOPagesTest, NamePageChecksInOrder)
{
    structGuideContext context;
    context.Captions = {"MAIN", "Motor"};
    struct Case {
        std::string param, exec;
        int id;
        EnumPTOField field;
    };
    // Most rows break a single rule so that id and field are unambiguous. "MOTOR" and "main"
    // differ from the captions in case only, and the 20-letter name that is accepted sits exactly
    // at the length limit.
    const Case cases[] = {
        {"", "PLS_EXE", 14, EnumPTOField::ParamName},
        {"PLS_SET", "", 14, EnumPTOField::ExecName},
        {"PLS SET", "PLS_EXE", 15, EnumPTOField::ParamName},
        {"PLS_SET", "a/b", 16, EnumPTOField::ExecName},
        {"PLS_SET", "..", 16, EnumPTOField::ExecName},
        {"PLS_SET", "pls_set", 17, EnumPTOField::ExecName},
        {"MOTOR", "PLS_EXE", 18, EnumPTOField::ParamName},
        {"PLS_SET", "main", 18, EnumPTOField::ExecName},
        {"ABCDEFGHIJKLMNOPQRSTU", "PLS_EXE", 0, EnumPTOField::ParamName}, // 21 characters
        {"PLS_SET", "PLS_EXE", -1, EnumPTOField::None},
        {"ABCDEFGHIJKLMNOPQRST", "脉冲输出", -1, EnumPTOField::None},
    };
    for (const Case& c : cases) {
        structPTOGuideData config;
        auto r = pto::CheckNamePage(c.param, c.exec, context, config);
        if (c.id < 0) {
            EXPECT_FALSE(r) << c.param;
            EXPECT_EQ(config.ParamSubName, c.param);
            EXPECT_EQ(config.ExecSubName, c.exec);
        } else {
            ASSERT_TRUE(r) << c.param << "/" << c.exec;
            EXPECT_EQ(r->nStringId, c.id) << c.param << "/" << c.exec;
            EXPECT_EQ(r->field, c.field);
            // The names start out empty, so an empty one here means the refused page stored
            // nothing.
            EXPECT_EQ(config.ParamSubName, "");
        }
    }
    // The configuration is a temporary that lives until the end of this statement; only the
    // message is looked at, and it repeats the name as typed.
    auto r = pto::CheckNamePage("Motor", "X", context, *std::make_unique<structPTOGuideData>());
    EXPECT_EQ(r->strText, "The subprogram \"Motor\" has been existing in the current project, please enter again.");
}

TEST_F(CPTOOutlineTest, TheFirstStepNeedsItsRamp)
{
    structPTOGuideData c;
    CPTOOutline outline(c);
    // The ramp from the minimum speed of 500 up to 10500 needs 553 pulses, so 552 is refused and
    // 553 accepted. The refusal must leave the outline empty.
    auto r = outline.NewStep(10500, 552);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nStringId, 9024);
    EXPECT_EQ(r->strText, "Pulse value is too low, please input a value not less then :553");
    EXPECT_EQ(r->field, EnumPTOField::Pulses);
    EXPECT_TRUE(outline.Steps().empty());
    EXPECT_FALSE(outline.NewStep(10500, 553));
    EXPECT_EQ(outline.Current(), 0);
}

TEST_F(CPTOOutlineTest, EqualNeighbourSpeedsAreRefused)
{
    structPTOGuideData c;
    CPTOOutline outline(c);
    ASSERT_FALSE(outline.NewStep(10500, 2000));
    ASSERT_FALSE(outline.NewStep(20000, 5000));
    // A new step is compared with the step before it (9021); an update of the first step is
    // compared with the one after it (9022).
    EXPECT_EQ(outline.NewStep(20000, 5000)->nStringId, 9021);
    outline.Previous();
    EXPECT_EQ(outline.Current(), 0);
    EXPECT_EQ(outline.UpdateStep(20000, 5000)->nStringId, 9022);
    // A slower first step makes the ramp into the second one longer than its pulses.
    structPTOGuideData d;
    CPTOOutline tight(d);
    ASSERT_FALSE(tight.NewStep(10500, 2000));
    // 60 pulses are enough for the short ramp from 10500 to 11000, but not once the first step
    // drops to 600.
    ASSERT_FALSE(tight.NewStep(11000, 60));
    tight.Previous();
    auto r = tight.UpdateStep(600, 2000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nStringId, 9023);
    EXPECT_EQ(r->field, EnumPTOField::Speed);
    // Adding while an earlier step is current checks only against the last one.
    EXPECT_FALSE(tight.NewStep(10500, 60));
}

TEST_F(CPTOOutlineTest, StepCountAndTotalLimits)
{
    structPTOGuideData c;
    c.nMinSpeed = 1;
    c.nMaxSpeed = 100000;
    c.nAccTime = 50;
    c.nDecTime = 50;
    CPTOOutline outline(c);
    // Speeds alternate between 2000 and 1000 because equal neighbours are refused, and the 50 ms
    // ramps keep 100 pulses sufficient. The 256th step then fails on the count alone.
    for (int i = 0; i < 255; ++i) ASSERT_FALSE(outline.NewStep(i % 2 ? 1000 : 2000, 100)) << i;
    auto r = outline.NewStep(3000, 100);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nStringId, 5);
    EXPECT_EQ(r->strText, "The maximum number of the envelop instruction is 255, new step cannot be added.");

    structPTOGuideData d;
    CPTOOutline total(d);
    // The total may reach 999999: 999000 + 1000 is one too many, 999000 + 999 just fits.
    ASSERT_FALSE(total.NewStep(10500, 999000));
    EXPECT_EQ(total.NewStep(10600, 1000)->nStringId, 9029);
    EXPECT_FALSE(total.NewStep(10600, 999));
    EXPECT_EQ(total.Total(), 999999u);
    EXPECT_EQ(total.NewStep(10700, 0)->nStringId, 0); // outside 1..999999
}

TEST_F(CPTOOutlineTest, AcceptChecksTheWholeOutlineAndTheEndRamp)
{
    structPTOGuideData c;
    {
        CPTOOutline outline(c);
        // 1104 pulses cover the ramp up, so NewStep takes them; Accept also counts the ramp down
        // at the end and asks for 1105.
        ASSERT_FALSE(outline.NewStep(10500, 1104));
        auto r = outline.Accept(10500, 1104);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->nStringId, 9024);
        EXPECT_NE(r->strText.find("1105"), std::string::npos);
        EXPECT_TRUE(c.lstSteps.empty()); // nothing written back
        // Accept applies the speed and pulses passed in to the current step before storing: the
        // outline held 1104, yet 1105 is written back.
        EXPECT_FALSE(outline.Accept(10500, 1105));
    }
    ASSERT_EQ(c.lstSteps.size(), 1u);
    EXPECT_EQ(c.lstSteps[0].nPulses, 1105u);
    {
        // Reopening starts from the accepted steps with the last one current.
        CPTOOutline outline(c);
        EXPECT_EQ(outline.Current(), 0);
        // As before, the new step is taken but Accept refuses it as the last one, now with id
        // 9018.
        ASSERT_FALSE(outline.NewStep(20000, 1500));
        auto r = outline.Accept(20000, 1500);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->nStringId, 9018);
        outline.DeleteStep();
        outline.DeleteStep();
        EXPECT_EQ(outline.Current(), -1);
        // With no steps left the values passed in play no part, and accepting writes back an empty
        // list in place of the earlier step.
        EXPECT_FALSE(outline.Accept(500, 10));
    }
    EXPECT_TRUE(c.lstSteps.empty());
}

TEST_F(CPTOOutlineTest, ChartFollowsTheOutline)
{
    structPTOGuideData c;
    c.lstSteps = {{10500, 1000}, {20000, 1000}};
    CPTOOutline outline(c);
    // x counts pulses, so two steps of 1000 end at 2000; y starts and ends at 200 and is scaled so
    // that the fastest step reaches 1000.
    auto lines = outline.ChartLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_DOUBLE_EQ(lines.front().x1, 0);
    EXPECT_DOUBLE_EQ(lines.front().y1, 200);
    EXPECT_DOUBLE_EQ(lines.back().x2, 2000);
    EXPECT_DOUBLE_EQ(lines.back().y2, 200);
    double top = 0;
    // Both ends are compared because a line may rise or fall.
    for (const auto& l : lines) top = std::max(top, std::max(l.y1, l.y2));
    EXPECT_DOUBLE_EQ(top, 1000); // the fastest step reaches the top of the chart
    // An outline opens with its last step current, so the final line is marked and the first is
    // not.
    EXPECT_TRUE(lines.back().bCurrent);
    EXPECT_FALSE(lines.front().bCurrent);
}

} // namespace
