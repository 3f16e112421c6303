// The branch-line checks: runs of single and double lines, their heads and
// tails, and what may stand above and below a divergence or a merge.

#include "ConvertTestSupport.h"
#include "SFCCharts.h"

#include "compiler/CheckConn.h"

namespace {

using Strings = std::vector<std::string>;

class CheckConnTest : public ConvertTest {
protected:
    CSFCElemMap& Chart(const std::string& grid)
    {
        std::string error;
        EXPECT_TRUE(g_fParseSFCGrid(grid, m_map, &error)) << error;
        return m_map;
    }
    static Strings AtCells() { return g_fMessagesAtSFCCells(); }
    CSFCElemMap m_map;
};

TEST_F(CheckConnTest, RulesAboveAndBelowARun)
{
    struct Case {
        const char* name;
        const char* grid;
        Strings messages;
    } cases[] = {
        {"one above, one below, whatever they are", "{A}\n+\n=S1\n", {}},
        {"one above, one below", "S20\n+ -\nT\n", {}},
        {"selection divergence under a step", "S20\n+ +\nT T\n", {}},
        {"selection divergence under a transition", "T\n+ +\nS20 S21\n", {"E1094@0,0", "E1096@2,0", "E1096@2,1"}},
        {"selection merge of transitions", "T T\n+ +\nS20\n", {}},
        {"selection merge of steps", "S20 S21\n+ +\nT\n", {"E1092@0,0", "E1092@0,1", "E1097@2,0"}},
        {"parallel divergence under a transition", "T\n+= +=\nS20 S21\n", {}},
        {"parallel divergence under a step", "S20\n+= +=\nT T\n", {"E1093@0,0", "E1098@2,0", "E1098@2,1"}},
        {"parallel merge of steps", "S20 S21\n+= +=\nT\n", {}},
        {"parallel merge of transitions", "T T\n+= +=\nS20\n", {"E1095@0,0", "E1095@0,1", "E1099@2,0"}},
        {"branching and merging in one run", "S20 S21 S22\n+ + +\nT T\n", {"E1110@1,0"}},
        {"branching and merging, run off the first column", ". S20 S21\n- + +\n. T T\n", {"E1110@1,0"}},
        {"heads and tails through vertical lines", "S20 {A}\n| |\n+ +\n| |\nT T\n", {}},
        {"a block is no head", "{A} S20\n+ +\nT T\n", {}},
        {"below a run nothing leads into", ">S0\n+ +\n=S1 {A}\n", {"E1110@2,0", "E1110@2,1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        CCheckConn check(&Chart(c.grid), "/p/POUS/CHART.SFC", ERROR_PAGE_CONVERT);
        EXPECT_EQ(check.GetCount(), 1);
        EXPECT_EQ(check.CheckAll(), static_cast<int>(c.messages.size()));
        EXPECT_EQ(check.GetErrorCount(), static_cast<int>(c.messages.size()));
        EXPECT_EQ(AtCells(), c.messages);
    }
}

TEST_F(CheckConnTest, MessagesNameTheElement)
{
    CCheckConn check(&Chart("S20 S21\n+ +\nT\n"), "/p/POUS/CHART.SFC", ERROR_PAGE_CONVERT);
    check.CheckAll();
    auto seen = Messages();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].strMessage, "S20:步进符后不能接选择汇合");
    EXPECT_EQ(seen[0].nPage, ERROR_PAGE_CONVERT);
    EXPECT_EQ(seen[0].nPosKind, ERROR_POS_SFC);
    EXPECT_EQ(seen[2].strMessage, "转移符前不能接选择汇合");
    structErrorMessage record;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_CONVERT, record));
    EXPECT_EQ(record.strFile, "/p/POUS/CHART.SFC");

    CErrorCenter::ClearAllMessage();
    CCheckConn both(&Chart("S20 S21\n+ +\nT T\n"), "/p/POUS/CHART.SFC", ERROR_PAGE_COMPILE);
    EXPECT_EQ(both.CheckAll(), 1);
    seen = Messages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].strMessage, "无法处理的连接线");
}

TEST_F(CheckConnTest, RunsEndWhereSingleMeetsDouble)
{
    struct Case {
        const char* name;
        const char* grid;
        // per run: parallel flag, then its lines' columns
        Strings runs;
    } cases[] = {
        {"single, double, single", "- -= -\n", {"s0", "p1", "s2"}},
        {"double run then single run", "-= -= - -\n", {"p01", "s23"}},
        {"a gap splits", "- . -\n", {"s0", "s2"}},
        {"not connected to each other", "| - -\n", {"s12"}},
        {"two rows", "- -\n- -\n", {"s01", "s01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCheckConn check(&Chart(c.grid), "", ERROR_PAGE_COMPILE);
        Strings runs;
        for (const ConnPtr& conn : check.GetConns()) {
            std::string run = conn->IsParallelRun() ? "p" : "s";
            for (const auto& [key, line] : conn->GetLines().Lines()) run += std::to_string(line->GetCol());
            runs.push_back(run);
        }
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(CheckLine, LinesJoinFromAboveAndFromTheSides)
{
    CSFCElemMap map;
    ASSERT_TRUE(g_fParseSFCGrid("+ | .\n+ + -\nT | +\n", map));
    auto at = [&](int r, int c) { return map.Lookup(r, c); };
    CCheckLine set;
    EXPECT_EQ(set.Add(at(2, 0)), nullptr); // a transition is no line
    EXPECT_NE(set.Add(at(0, 0)), nullptr); // the first line always joins
    EXPECT_EQ(set.Add(at(0, 0)), nullptr); // once only
    EXPECT_EQ(set.Add(at(0, 1)), nullptr); // touches nothing of the set
    EXPECT_EQ(set.Add(at(1, 2)), nullptr); // nothing of the set beside it yet
    EXPECT_NE(set.Add(at(1, 0)), nullptr); // from above
    EXPECT_NE(set.Add(at(1, 1)), nullptr); // from the left
    EXPECT_EQ(set.Add(at(0, 1)), nullptr); // never through its lower side
    EXPECT_NE(set.Add(at(1, 2)), nullptr);
    EXPECT_NE(set.Add(at(2, 1)), nullptr); // from above
    EXPECT_EQ(set.Add(at(2, 2)), nullptr); // the line above is not connected down
    EXPECT_EQ(set.GetCount(), 5);
    EXPECT_EQ(set.GetLeftLine(), at(0, 0).Get());
    EXPECT_TRUE(set.Contains(at(1, 1).Get()));
    EXPECT_FALSE(set.Contains(at(2, 2).Get()));
}

} // namespace
