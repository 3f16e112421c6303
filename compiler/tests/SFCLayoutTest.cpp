// Charts laid out from IL and ladder programs: where networks, sequences,
// branches and merges stand, the room CMapChecker makes, the faults of a
// chart that cannot be drawn, and the round trips IL -> SFC -> IL and
// LD -> SFC -> IL.

#include "ModelConvertTest.h"

#include "compiler/MapChecker.h"
#include "model/SFCData.h"

namespace {

class SFCLayoutTest : public ModelConvertTest {
protected:
    // The chart an IL text lays out as, in the notation; "" after a fault.
    std::string Chart(const std::string& text)
    {
        CErrorCenter::ClearAllMessage();
        chart = std::make_unique<CSFCData>();
        CILData il;
        il.SetText(g_fSemicolonLines(text));
        if (!converter.ConvertILToSFC(&il, chart.get())) return "";
        return g_fRenderSFCGrid(*chart->GetSFCMap());
    }
    std::vector<std::string> ILOfChart()
    {
        CILData il;
        EXPECT_TRUE(converter.ConvertSFCToIL(chart.get(), &il)) << ::testing::PrintToString(Located()) << "\n"
                                                               << g_fRenderSFCGrid(*chart->GetSFCMap());
        return g_fConvertedLines(il);
    }
    static std::string Canonical(const std::string& grid)
    {
        CSFCElemMap map;
        std::string error;
        EXPECT_TRUE(g_fParseSFCGrid(grid, map, &error)) << error;
        return g_fRenderSFCGrid(map);
    }

    std::unique_ptr<CSFCData> chart;
};

TEST_F(SFCLayoutTest, NetworksSequencesBranchesAndMergesStandWhereTheyShould)
{
    // A line as "udlr" of its links, "=" when double.
    auto line = [&](int row, int col) {
        SFCElemPtr e = chart->GetSFCMap()->Lookup(row, col);
        if (!e || e->GetType() != SFC_LINE) return std::string("none");
        const auto* l = static_cast<const CSFCLine*>(e.Get());
        std::string out;
        out += l->m_bUp ? "u" : "";
        out += l->m_bDown ? "d" : "";
        out += l->m_bLeft ? "l" : "";
        out += l->m_bRight ? "r" : "";
        return out + (l->m_bParallel ? "=" : "");
    };

    // A sequence straight down from (0,0); the next network two rows below.
    EXPECT_EQ(Chart("STL S0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET;LD X2;OUT Y2"),
              Canonical("=S0\nT\nS20\nT\n>S0\n.\n{LAD0}\n"));

    // A choice of two transitions: a single T-line under the step, a corner
    // right of the first branch that leads on no further; both jump to S0
    // through one merge.
    EXPECT_EQ(Chart("STL S0;LD X0;SET S20;LD X1;SET S21;STL S20;LD X2;OUT S0;STL S21;LD X3;OUT S0;RET"),
              Canonical("=S0 .\n+ +\nT T\nS20 S21\nT T\n+ +\n>S0 .\n"));
    EXPECT_EQ(line(1, 0), "udr");
    EXPECT_EQ(line(1, 1), "dl");
    EXPECT_EQ(line(5, 0), "udr");
    EXPECT_EQ(line(5, 1), "ul");

    // Simultaneous steps: double lines, the merge one row below the lower step.
    EXPECT_EQ(Chart("STL S0;LD X0;SET S21;SET S22;STL S21;STL S22;LD X2;SET S30;STL S30;LD X3;OUT S0;RET"),
              Canonical("=S0 .\nT .\n+= +=\nS21 S22\n+= +=\nT .\nS30 .\nT .\n>S0 .\n"));
    EXPECT_EQ(line(2, 0), "udr=");
    EXPECT_EQ(line(2, 1), "dl=");
    EXPECT_EQ(line(4, 0), "udr=");
    EXPECT_EQ(line(4, 1), "ul=");
}

TEST_F(SFCLayoutTest, ChartsGoBackToTheirIL)
{
    const char* const corpus[] = {
        "LD X0;OUT Y0",
        "STL S0;OUT Y0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET",
        "STL S0;LD X0;SET S20;LD X1;SET S21;STL S20;LD X2;OUT S0;STL S21;LD X3;OUT S0;RET",
        "STL S0;LD X0;SET S21;SET S22;STL S21;STL S22;LD X2;SET S30;STL S30;LD X3;OUT S0;RET",
        "LD X7;OUT Y7;STL S0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET;LD X6;OUT Y6",
    };
    for (const char* text : corpus) {
        SCOPED_TRACE(text);
        ASSERT_NE(Chart(text), "") << ::testing::PrintToString(Located());
        EXPECT_EQ(ILOfChart(), NormalIL(text)) << g_fRenderSFCGrid(*chart->GetSFCMap());
    }
}

TEST_F(SFCLayoutTest, ALadderLaidOutAsAChartGivesTheLaddersIL)
{
    CLDData ladder;
    Parse("[X7] (Y7)\n<S0>| (Y0)\n.     [X0] {SET S20}\n<S20> [X1] (S0)\n{RET}\n", ladder);
    CILData direct;
    ASSERT_TRUE(converter.ConvertLDToIL(&ladder, &direct));
    CLDData again;
    Parse("[X7] (Y7)\n<S0>| (Y0)\n.     [X0] {SET S20}\n<S20> [X1] (S0)\n{RET}\n", again);
    chart = std::make_unique<CSFCData>();
    ASSERT_TRUE(converter.ConvertLDToSFC(&again, chart.get())) << ::testing::PrintToString(Located());
    EXPECT_EQ(ILOfChart(), g_fConvertedLines(direct));
}

TEST_F(SFCLayoutTest, ANetworkBeyondTheLastRowIsReportedOnce)
{
    const long rows = CSFCElemBase::m_lMaxRows;
    CSFCElemBase::m_lMaxRows = 4;
    const std::string grid = Chart("LD X0;OUT Y0;STL S0;LD X1;SET S20;STL S20;LD X2;OUT S0;RET");
    CSFCElemBase::m_lMaxRows = rows;
    EXPECT_EQ(grid, "");
    std::vector<std::string> codes;
    for (const auto& m : Messages()) codes.push_back(m.strCode);
    EXPECT_EQ(codes, (std::vector<std::string>{"E1035"}));
}

TEST_F(SFCLayoutTest, AMergeFromABranchingPredecessorIsReportedAtTheMerge)
{
    // S0 -> T1 -> S20 and S21 (together), S0 -> T2 -> S20: S20 would merge
    // T1, which leads to two steps at once, with T2.
    chart = std::make_unique<CSFCData>();
    CSFCElemMap& map = *chart->GetSFCMap();
    std::vector<SFCElemPtr> e = {CGrafcomp::CreateInitialStep("S0"), SFCElemPtr(CSFCElemBase::CreateElem(SFC_TRANS)),
                                 SFCElemPtr(CSFCElemBase::CreateElem(SFC_TRANS)), CGrafcomp::CreateStep("S20"),
                                 CGrafcomp::CreateStep("S21")};
    for (size_t i = 0; i < e.size(); ++i) {
        e[i]->SetCoordinate(static_cast<int>(i), 0);
        map.SetAt(static_cast<long>(i), e[i]);
    }
    auto link = [](const SFCElemPtr& a, const SFCElemPtr& b) {
        a->AddTail(b.Get());
        b->AddHead(a.Get());
    };
    link(e[0], e[1]);
    link(e[0], e[2]);
    link(e[1], e[3]);
    link(e[1], e[4]);
    link(e[2], e[3]);
    CErrorCenter::ClearAllMessage();
    EXPECT_FALSE(converter.LayoutSFC(chart.get(), CONVERT_SRC_IL));
    std::vector<std::string> codes;
    for (const auto& m : Messages()) codes.push_back(m.strCode);
    EXPECT_EQ(codes, (std::vector<std::string>{"E1100", "E1115"}));
    // The program keeps its elements.
    EXPECT_EQ(map.GetCount(), 5);
}

class MapCheckerTest : public ::testing::Test {
protected:
    void Parse(const std::string& grid)
    {
        std::string error;
        ASSERT_TRUE(g_fParseSFCGrid(grid, map, &error)) << error;
    }
    CSFCElemMap map;
};

TEST_F(MapCheckerTest, AFreeCellTakesTheElementAtOnce)
{
    Parse("=S0\n");
    CMapChecker checker(&map);
    SFCElemPtr step = CGrafcomp::CreateStep("S20");
    step->SetCoordinate(1, 0);
    EXPECT_TRUE(checker.PutElement(step));
    EXPECT_FALSE(checker.HasShifted());
    EXPECT_EQ(map.Lookup(1, 0).Get(), step.Get());
}

TEST_F(MapCheckerTest, AStepInTheWayMovesNothing)
{
    Parse("=S0\nS20\n");
    const std::string before = g_fRenderSFCGrid(map);
    CMapChecker checker(&map);
    SFCElemPtr step = CGrafcomp::CreateStep("S21");
    step->SetCoordinate(1, 0);
    EXPECT_FALSE(checker.PutElement(step));
    EXPECT_EQ(g_fRenderSFCGrid(map), before);
}

TEST_F(MapCheckerTest, ARunOfLinesShiftsTheGroupAboveItAndNothingLeftOfIt)
{
    // A run of three lines in row 2 (the last one not going on to the
    // right) under the group S21/T in column 1; S0 left of it stays.
    Parse("=S0 S21 .   .\n"
          "T   T   .   .\n"
          "-   -   -   .\n");
    SFCElemPtr run = map.Lookup(2, 2);
    static_cast<CSFCLine*>(run.Get())->m_bRight = false;
    CMapChecker checker(&map);
    SFCElemPtr step = CGrafcomp::CreateStep("S30");
    step->SetCoordinate(2, 1);
    EXPECT_TRUE(checker.PutElement(step));
    EXPECT_EQ(step->GetCol(), 3);
    // The group moved two columns (the run from the origin: columns 1 and 2).
    EXPECT_EQ(map.Lookup(0, 3)->GetText(), "S21");
    EXPECT_EQ(map.Lookup(0, 0)->GetText(), "S0");
    EXPECT_TRUE(map.Lookup(1, 0));
}

TEST_F(MapCheckerTest, AMovedLineIsBridgedBackSingleOrDouble)
{
    for (const char* corner : {"+", "+="}) {
        SCOPED_TRACE(corner);
        map.RemoveAll();
        // A line above the run at (1,1)..(1,2), joined to S0 on its left.
        Parse(std::string("=S0 ") + corner + "\n.   -   -\n");
        static_cast<CSFCLine*>(map.Lookup(1, 2).Get())->m_bRight = false;
        const bool parallel = static_cast<CSFCLine*>(map.Lookup(0, 1).Get())->m_bParallel;
        CMapChecker checker(&map);
        SFCElemPtr step = CGrafcomp::CreateStep("S30");
        step->SetCoordinate(1, 1);
        EXPECT_EQ(checker.ShiftRight(step->GetCoordinate()), 2);
        // The line moved past the run; the gap it left is bridged.
        ASSERT_TRUE(map.Lookup(0, 3) && map.Lookup(0, 3)->GetType() == SFC_LINE);
        for (int c : {1, 2}) {
            SFCElemPtr bridge = map.Lookup(0, c);
            ASSERT_TRUE(bridge && bridge->GetType() == SFC_LINE) << c;
            const auto* l = static_cast<const CSFCLine*>(bridge.Get());
            EXPECT_TRUE(l->m_bLeft && l->m_bRight && !l->m_bUp && !l->m_bDown);
            EXPECT_EQ(l->m_bParallel, parallel);
        }
        EXPECT_EQ(map.Lookup(0, 0)->GetText(), "S0");
    }
}

TEST_F(MapCheckerTest, TheRunStopsAtTheGridsEdge)
{
    const long cols = CSFCElemBase::m_lMaxCols;
    std::string row = ".";
    for (long c = 1; c < cols; ++c) row += " -";
    Parse(row + "\n");
    CMapChecker checker(&map);
    EXPECT_EQ(checker.ShiftRight({0, 1}), cols - 1);
}

} // namespace

