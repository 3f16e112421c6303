// The positioning wizard's generator, its read-back by the IDE, the arc check
// and the page checks.

#include "wizards/host/ReadIL.h"
#include "wizards/pos/POSArcCheck.h"
#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSGenerator.h"
#include "wizards/pos/POSStrings.h"

#include "model/StringTable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class POSGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { g_fSetUILangID(1033); }
    void TearDown() override { g_fSetUILangID(2052); }

    structPOSStepData& AddStep(structPOSGuideData& config, int key, int type)
    {
        auto step = std::make_unique<structPOSStepData>();
        step->nSegment = key;
        step->nType = type;
        step->nStartSpeed = 1000;
        step->nMaxSpeed = 5000;
        step->nAccTime = 100;
        structPOSStepData& ref = *step;
        config.mapSteps[key] = std::move(step);
        return ref;
    }
    static structPOSGuideData Example()
    {
        structPOSGuideData config;
        config.nStartD = 2000;
        config.nPulseMode = 0;
        config.nActionMode = 0;
        config.nXPulsePort = 0;
        config.nXDirPort = 1;
        config.nYPulsePort = 2;
        config.nYDirPort = 3;
        config.SubName = "POS_EXE";
        return config;
    }
    static std::vector<std::string> Body(const std::vector<std::string>& lines)
    {
        return std::vector<std::string>(lines.begin() + 1, lines.end());
    }
};

} // namespace

TEST_F(POSGeneratorTest, OneStraightLineGivesTheKnownText)
{
    structPOSGuideData config = Example();
    structPOSStepData& line = AddStep(config, 1, 1);
    line.nEndX = 1000;
    line.nEndY = -2;
    const std::vector<std::string> expected = {
        "//Segment 1: Straight line",
        "LD SM0",
        "MOV 0    D2002",
        "MOV 0    D2003                //Configuration code",
        "MOV 0    D2004                //Initial speed (Hz)",
        "MOV 1000    D2005",
        "MOV 0    D2006                //Maximum speed (Hz)",
        "MOV 5000    D2007",
        "MOV 0    D2008                // Acc./Dec. time",
        "MOV 100    D2009",
        "MOV 0    D2010                //Target value of X axis",
        "MOV 1000    D2011",
        "MOV 65535    D2012                //Target value of y axis",
        "MOV 65534    D2013",
        "LD= D2000 0",
        "LIN                 D2002 Y0 Y1 Y2 Y3                //Straight line interpolation instruction",
        "AND SM82",
        "ED",
        "INC D2000",
    };
    const std::vector<std::string> lines = pos::ProgramLines(config);
    EXPECT_EQ(g_fPOSString(2), lines.front());
    EXPECT_EQ(expected, Body(lines));

    structGuideResult result;
    ASSERT_EQ(1, pos::Generate(&result, &config));
    ASSERT_EQ(1u, result.mapChildPrograms.count("POS_EXE"));
    EXPECT_EQ(lines.size(), result.mapChildPrograms["POS_EXE"]->lstLines.size());
    EXPECT_EQ(0, pos::Generate(nullptr, &config));
    EXPECT_EQ(0, pos::Generate(&result, nullptr));
}

TEST_F(POSGeneratorTest, WordsSplitHighFirstBlocksFollowEachOtherAndGapsLoseNothing)
{
    structPOSGuideData config = Example();
    config.nActionMode = 1;
    config.nPulseMode = 1;
    config.nXPulsePort = 5;
    structPOSStepData& arc = AddStep(config, 1, 3);
    arc.nEndX = -1;
    arc.nEndY = 70000;
    arc.nCenterX = 5;
    arc.nCenterMode = 1;
    AddStep(config, 2, 1);  // all zero: left out
    config.mapSteps[2]->nStartSpeed = config.mapSteps[2]->nMaxSpeed = config.mapSteps[2]->nAccTime = 0;
    structPOSStepData& last = AddStep(config, 4, 2);  // after a gap in the numbers
    last.nEndX = 7;
    const std::vector<std::string> lines = pos::ProgramLines(config);
    auto has = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("MOV 1    D2002"));                                 // centre mode of the arc
    EXPECT_TRUE(has("MOV 11    D2003                //Configuration code"));
    EXPECT_TRUE(has("MOV 65535    D2010                //Target value of X axis"));
    EXPECT_TRUE(has("MOV 65535    D2011"));
    EXPECT_TRUE(has("MOV 1    D2012                //Target value of y axis"));
    EXPECT_TRUE(has("MOV 4464    D2013"));
    EXPECT_TRUE(has("MOV 5    D2015"));
    EXPECT_TRUE(has("CCW               D2002 Y5 Y1 Y2 Y3                //Counter-clockwise Interpolation instruction"));
    EXPECT_TRUE(has("AND SM275"));
    // The arc took 16 words: the next emitted block starts at D2018 with index 1.
    EXPECT_TRUE(has("//Segment 4: Clockwise arc"));
    EXPECT_TRUE(has("CW                 D2018 Y5 Y1 Y2 Y3                //Clockwise interpolation instruction"));
    EXPECT_TRUE(has("LD= D2000 1"));
    EXPECT_FALSE(has("//Segment 2: Straight line"));
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), std::string("INC D2000")));

    structPOSGuideData empty = Example();
    EXPECT_EQ(1u, pos::ProgramLines(empty).size());
}

TEST_F(POSGeneratorTest, CompletionFlagsOfThePulsePorts)
{
    const std::pair<int, int> cases[] = {{0, 82}, {4, 274}, {5, 275}, {6, 276}, {7, 277}, {1, 0}, {2, 0}, {3, 0}};
    for (auto [port, flag] : cases) EXPECT_EQ(flag, pos::CompletionFlag(port)) << port;
}

TEST_F(POSGeneratorTest, TheIDEReadsTheGeneratedProgramBackIntoTheSameConfiguration)
{
    structPOSGuideData config = Example();
    config.nActionMode = 1;
    config.nPulseMode = 0;
    config.nXPulsePort = 4;
    config.nXDirPort = 6;
    config.nYPulsePort = 5;
    config.nYDirPort = 7;
    structPOSStepData& line = AddStep(config, 1, 1);
    line.nEndX = -300;
    line.nEndY = 123456;
    structPOSStepData& arc = AddStep(config, 2, 2);
    arc.nEndX = 200;
    arc.nCenterX = 100;
    arc.nCenterY = -7;
    // The lines as the program file holds them: the header comment is several lines.
    std::vector<std::string> fileLines;
    for (const std::string& text : pos::ProgramLines(config)) {
        std::istringstream in(text);
        for (std::string piece; std::getline(in, piece);) fileLines.push_back(piece);
    }
    CReadIL reader;
    reader.SetCaption("POS_EXE");
    reader.ParseSteps(fileLines);
    const structPOSGuideData* back = reader.GetGuideData();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(2000, back->nStartD);
    EXPECT_EQ(1, back->nActionMode);
    EXPECT_EQ(0, back->nPulseMode);
    EXPECT_EQ(4, back->nXPulsePort);
    EXPECT_EQ(6, back->nXDirPort);
    EXPECT_EQ(5, back->nYPulsePort);
    EXPECT_EQ(7, back->nYDirPort);
    ASSERT_EQ(2u, back->mapSteps.size());
    const structPOSStepData& l = *back->mapSteps.at(1);
    EXPECT_EQ(1, l.nType);
    EXPECT_EQ(-300, l.nEndX);
    EXPECT_EQ(123456, l.nEndY);
    EXPECT_EQ(5000, l.nMaxSpeed);
    const structPOSStepData& a = *back->mapSteps.at(2);
    EXPECT_EQ(2, a.nType);
    EXPECT_EQ(200, a.nEndX);
    EXPECT_EQ(100, a.nCenterX);
    EXPECT_EQ(-7, a.nCenterY);
    EXPECT_EQ(100, a.nAccTime);
}

TEST(POSArcCheck, AcceptsEndsOnTheCircleAndProposesTheTwoOthers)
{
    struct Case {
        int startX, startY, endX, endY, centreX, centreY;
        int result;
        int p1x, p1y, p2x, p2y;
    } cases[] = {
        {0, 0, 200, 0, 100, 0, pos::k_nArcAccepted, 200, 0, 200, 0},
        {0, 0, 100, 100, 100, 0, pos::k_nArcAccepted, 100, 100, 100, 100},
        {0, 0, 150, 0, 100, 0, pos::k_nArcProposals, 200, 0, 0, 0},
        {100, 0, 150, 0, 100, 0, pos::k_nArcImpossible, 150, 0, 150, 0},
        // A circle that reaches past the range of the values has no end to propose.
        {2147483547, 0, 0, 0, 2147483647, 0, pos::k_nArcImpossible, 0, 0, 0, 0},
        {0, -2147483547, 0, 0, 0, -2147483647, pos::k_nArcImpossible, 0, 0, 0, 0},
        {2147483547, 0, 2147483647, 50, 2147483647, 0, pos::k_nArcProposals, 2147483647, 100, 2147483647, -100},
    };
    for (const Case& c : cases) {
        int x[2] = {c.endX, c.endX}, y[2] = {c.endY, c.endY};
        EXPECT_EQ(c.result, pos::CheckArcEnd(c.startX, c.startY, x, y, c.centreX, c.centreY)) << c.endX;
        EXPECT_EQ(c.p1x, x[0]);
        EXPECT_EQ(c.p1y, y[0]);
        EXPECT_EQ(c.p2x, x[1]);
        EXPECT_EQ(c.p2y, y[1]);
    }
    // A pass-through point: any end off the line through start and point makes an arc.
    int x[2] = {150, 150}, y[2] = {37, 37};
    EXPECT_EQ(pos::k_nArcAccepted, pos::CheckArcSegment(1, 0, 0, x, y, 100, 0));
    EXPECT_EQ(150, x[0]);
    int onLine[2] = {300, 300}, zero[2] = {0, 0};
    EXPECT_EQ(pos::k_nArcImpossible, pos::CheckArcSegment(1, 0, 0, onLine, zero, 100, 0));
    EXPECT_EQ(pos::k_nArcProposals, pos::CheckArcSegment(0, 0, 0, x, y, 100, 0));
}

TEST(POSChecks, CapacityNameAndStartElement)
{
    g_fSetUILangID(1033);
    structPOSGuideData config;
    config.nStartD = 7960;
    config.nDFirst = 0;
    config.nDLast = 7999;
    config.nMElement = 0;
    config.nMLast = 1;
    // Counter, spare word and three lines: D7960 .. D7961 + 36 = D7997.
    EXPECT_EQ("", pos::CheckCapacity(config, {1, 1}));
    EXPECT_EQ("D element address number reached max address number [7999]. Please input the starting address again.",
              pos::CheckCapacity(config, {1, 1, 3}));
    EXPECT_EQ("M element address number reached max address number [1]. Please input the starting address again.",
              pos::CheckCapacity(config, {1, 1, 1}));

    const std::vector<std::string> captions = {"MAIN", "Pos_Exe"};
    EXPECT_EQ(g_fPOSString(19), pos::CheckSubprogramName("", captions));
    for (const char* bad : {"a b", "a.b", "a|b", "a\"b", "x/y"}) EXPECT_EQ(g_fPOSString(20), pos::CheckSubprogramName(bad, captions)) << bad;
    EXPECT_EQ("Subprogram \"POS_EXE\" exists in the current project. Please input again.",
              pos::CheckSubprogramName("POS_EXE", captions));
    EXPECT_EQ("", pos::CheckSubprogramName("ABCDEFGHIJKLMNOPQRST", captions));

    EXPECT_EQ("", pos::CheckStartD(0, config));
    EXPECT_EQ("", pos::CheckStartD(7999, config));
    EXPECT_EQ("The start element address of D must range from [0] to [7999]", pos::CheckStartD(8000, config));
    EXPECT_EQ(4, pos::XPulsePortOfEntry(1));
    EXPECT_EQ(0, pos::XPulsePortOfEntry(0));
    EXPECT_EQ(1, pos::EntryOfXPulsePort(4));
    g_fSetUILangID(2052);
}
