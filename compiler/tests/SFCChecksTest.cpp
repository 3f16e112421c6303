// The structure checks of SFC charts: links derived from the drawn grid,
// networks, the link rules, element texts and addresses, and the loops of
// models read from IL or LD.

#include "ConvertTestSupport.h"
#include "ModelEnv.h"
#include "SFCCharts.h"

#include "compiler/SFCLinkChecker.h"
#include "model/SFCData.h"

namespace {

class SFCChecksTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_TRUE(m_env.Load(ShippedModel()));
        m_converter = std::make_unique<CGrafcomp>(0, &m_env.dc);
        structFileProp prop;
        prop.FileType = 2;
        prop.FileName = "/p/POUS/CHART.SFC";
        m_converter->SetFileProp(prop);
        m_savedMaxInit = SFC_VAR::lMaxInitStep;
        SFC_VAR::lMaxInitStep = 9;
    }
    void TearDown() override
    {
        SFC_VAR::lMaxInitStep = m_savedMaxInit;
        ConvertTest::TearDown();
    }
    CSFCElemMap& Chart(const std::string& grid)
    {
        std::string error;
        EXPECT_TRUE(g_fParseSFCGrid(grid, *m_data.GetSFCMap(), &error)) << error;
        return *m_data.GetSFCMap();
    }
    static std::vector<std::string> AtCells() { return g_fMessagesAtSFCCells(); }
    // "0,0>1,0": every link, in key order of the element and tail order.
    static std::vector<std::string> Links(const CSFCElemMap& map)
    {
        std::vector<std::string> out;
        auto cell = [](const CSFCElemBase* e) { return std::to_string(e->GetRow()) + "," + std::to_string(e->GetCol()); };
        for (const auto& [key, e] : map.Elements()) {
            for (const CSFCElemBase* t : e->GetTailList()) {
                out.push_back(cell(e.Get()) + ">" + cell(t));
                // Every tail names the element among its heads.
                const auto& heads = t->GetHeadList();
                EXPECT_NE(std::find(heads.begin(), heads.end(), e.Get()), heads.end());
            }
        }
        return out;
    }

    CModelEnv m_env;
    std::unique_ptr<CGrafcomp> m_converter;
    CSFCData m_data;
    long m_savedMaxInit = 0;
};

using Strings = std::vector<std::string>;

TEST_F(SFCChecksTest, LinksFollowTheGrid)
{
    struct Case {
        const char* name;
        const char* grid;
        Strings links;
    } cases[] = {
        {"a step directly under a transition", "=S0\nT\nS20\n", {"0,0>1,0", "1,0>2,0"}},
        {"two steps touching are not linked", "=S0\nS20\n", {}},
        {"a step over a ladder block is not linked", "S20\n{A}\n", {}},
        {"a transition under a block", "{A}\nT\n", {"0,0>1,0"}},
        {"a jump and a reset under steps", "S20 S21\n>S0 R>S1\n", {"0,0>1,0", "0,1>1,1"}},
        {"a jump leads nowhere", "T\n>S0\nS20\n", {"0,0>1,0"}},
        {"down a vertical line", "=S0\n|\n|\nT\n", {"0,0>3,0"}},
        {"a horizontal line directly below leads nowhere", "=S0\n-\nT\n", {}},
        {"selection divergence", "S20\n+ +\nT T\n", {"0,0>2,0", "0,0>2,1"}},
        {"a line in the row below keeps a step beside it apart", "T\n+ S20\n", {}},
        {"merge", "T T\n+ +\nS20\n", {"0,0>2,0", "0,1>2,0"}},
        {"a line not joined to the run is not followed", "S20\n+ |\nT T\n", {"0,0>2,0"}},
        {"off the left edge", "S20\n+\nT\n", {"0,0>2,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSFCElemMap& map = Chart(c.grid);
        m_converter->BuildConnections(&map);
        EXPECT_EQ(Links(map), c.links);
    }
}

TEST_F(SFCChecksTest, NetworksBelongToTheLastStartThatReachesThem)
{
    CSFCElemMap& map = Chart("=S0 =S1 {B}\n"
                             "T   T\n"
                             "+   +\n"
                             "S20\n"
                             "T\n"
                             "S21\n"
                             "{A}\n");
    m_converter->BuildConnections(&map);
    auto id = [&](int row, int col) { return map.Lookup(row, col)->GetNetworkID(); };
    EXPECT_EQ(id(0, 0), 0);
    EXPECT_EQ(id(1, 0), 0);
    EXPECT_EQ(id(0, 1), 1);
    EXPECT_EQ(id(3, 0), 1);
    EXPECT_EQ(id(4, 0), 1);
    EXPECT_EQ(id(5, 0), 1);
    // A start without successors leaves the counter: the next start shares its id.
    EXPECT_EQ(id(0, 2), 2);
    EXPECT_EQ(id(6, 0), 2);
    // Lines are never part of a network.
    EXPECT_EQ(id(2, 0), -1);

    CKeySet starts;
    EXPECT_EQ(CGrafcomp::GetStartElements(starts, &map), 4);
    Strings names;
    for (long key : starts) names.push_back(map.Elements().at(key)->GetText());
    EXPECT_EQ(names, (Strings{"S0", "S1", "B", "A"}));
}

TEST_F(SFCChecksTest, ChartFaults)
{
    struct Case {
        const char* name;
        std::string grid;
        bool valid;
        Strings messages;
    } cases[] = {
        {"an empty chart", "", true, {}},
        {"a loop with a jump", "=S0\nT\nS20\nT\n>S0\n", true, {}},
        {"two jumps to one step", "=S0\nT\nS20\n+ +\nT T\n>S0 >S0\n", true, {}},
        {"two steps touching", "=S0\nT\nS20\nS21\n", false, {"E1085@3,0"}},
        {"a step with nothing above", "S20\nT\n>S0\n", false, {"E1085@0,0"}},
        {"a transition with nothing below", "=S0\nT\n", false, {"E1107@1,0"}},
        {"a transition with nothing above", "T\nS20\n", false, {"E1086@0,0"}},
        {"a jump with nothing above", ">S0\n", false, {"E1087@0,0"}},
        {"a reset with nothing above", "R>S0\n", false, {"E1088@0,0"}},
        {"an initial step under a transition", "=S0\nT\n=S1\n", false, {"E1008@2,0", "E1106@2,0"}},
        {"steps linked through a line", "=S0\n|\nS20\n", false, {"E1101@2,0"}},
        {"a step leads to a jump", "=S0\n>S0\n", false, {"E1103@1,0"}},
        {"a block leads to a transition", "{A}\nT\nS20\n", false, {"E1102@0,0", "E1009@1,0"}},
        {"two transitions", "=S0\nT\nT\nS20\n", false, {"E1086@2,0"}},
        {"two initial steps meet", "=S0 =S1\nT   T\n+   +\nS20\n", false, {"E1008@3,0"}},
        {"a merge of a step with more successors", "=S0\n+ +\nT T\n+ +\nS20 S21\n", false,
         {"E1100@4,0", "E1100@4,1"}},
        {"16 parallel branches", g_fParallelMerge(16), true, {}},
        {"17 parallel branches", g_fParallelMerge(17), false, {"E1038@5,0"}},
        {"a step out of range", "=S0\nT\nS2000\nT\n>S0\n", false, {"E1109@2,0"}},
        {"an unknown symbol", "=S0\nT\nS20\nT\n>Nobody\n", false, {"E0015@4,0"}},
        {"an S name on a ladder block", "{S20}\n", false, {"E1108@0,0"}},
        {"a duplicated step", "=S0\nT\nS20\nT\nS20\n", false, {"E1084@2,0", "E1084@4,0"}},
        {"a duplicated block", "{A} {a} {B}\n", false, {"E1033@0,0", "E1033@0,1"}},
        {"a step above a parallel divergence", "=S0\nT\nS20\n+= +=\nT  T\nS21 S22\n", false,
         {"E1093@2,0", "E1098@4,0", "E1098@4,1"}},
        {"a transition above a parallel divergence", "=S0\nT\n+= +=\nS21 S22\n", true, {}},
        {"steps below a selection divergence", "=S0\nT\n+ +\nS21 S22\n", false,
         {"E1094@1,0", "E1096@3,0", "E1096@3,1"}},
        {"a selection divergence and merge", g_fSelectionDiamonds(1), true, {}},
        {"a step merging into a step", "=S0 =S1\n+   +\nS20\n", false,
         {"E1008@2,0", "E1101@2,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        Chart(c.grid);
        EXPECT_EQ(m_converter->CheckSFC(&m_data), c.valid);
        EXPECT_EQ(AtCells(), c.messages);
        EXPECT_EQ(m_converter->GetErrorCount(), static_cast<int>(c.messages.size()));
    }
}

TEST_F(SFCChecksTest, MessagesCarryTheAddressAndThePage)
{
    m_env.dc.GetGVTList()->Add({"Fill", "S25", "", 1});
    m_env.dc.GetGVTList()->Add({"Start", "M0", "", 1});
    // The texts name what they resolve to; a symbol of no step is out of range.
    CSFCElemMap& texts = Chart("=S0\nT\nS20\n+ +\nT T\n>S0 >S0\n");
    texts.Lookup(2, 0)->SetSoftAddr("Start");
    texts.Lookup(5, 1)->SetSoftAddr("Nobody");
    EXPECT_FALSE(m_converter->CheckSFC(&m_data));
    Strings shown;
    for (const auto& m : Messages()) shown.push_back(m.strCode + ": " + m.strMessage);
    EXPECT_EQ(shown, (Strings{"E1109: M0: 超出元件可用地址范围", "E0015: Nobody:符号未定义"}));

    CErrorCenter::ClearAllMessage();
    Chart("=S0\nT\nS20\nT\nS25\n").Lookup(2, 0)->SetSoftAddr("Fill");
    EXPECT_FALSE(m_converter->CheckSFC(&m_data));
    auto seen = Messages();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& m : seen) {
        EXPECT_EQ(m.strCode, "E1084");
        EXPECT_EQ(m.nPosKind, ERROR_POS_SFC);
        EXPECT_EQ(m.nPage, ERROR_PAGE_COMPILE);
        EXPECT_EQ(m.strMessage, "S25:步进符不能重复使用");
    }

    CErrorCenter::ClearAllMessage();
    m_converter->SetInJob(true);
    Chart("S20\n");
    EXPECT_FALSE(m_converter->CheckSFC(&m_data));
    seen = Messages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].nPage, ERROR_PAGE_CONVERT);
    EXPECT_EQ(seen[0].strMessage, "S20: 普通步进符不能作为顺序功能图网络的起始使用");

    // The error count starts again with every chart.
    CErrorCenter::ClearAllMessage();
    Chart("=S0\nT\nS20\nT\n>S0\n");
    EXPECT_TRUE(m_converter->CheckSFC(&m_data));
    EXPECT_EQ(m_converter->GetErrorCount(), 0);
}

TEST_F(SFCChecksTest, ManyDiamondsCheckInOnePass)
{
    // Every diamond doubles the paths below it; a walk along every path would not end.
    Chart(g_fSelectionDiamonds(40));
    EXPECT_TRUE(m_converter->CheckSFC(&m_data));
    EXPECT_EQ(AtCells(), Strings{});
    const CSFCElemMap& map = *m_data.GetSFCMap();
    const int last = map.GetLastRow();
    EXPECT_EQ(map.Lookup(last, 0)->GetType(), SFC_JUMP);
    EXPECT_EQ(map.Lookup(last, 0)->GetNetworkID(), 0);
    EXPECT_EQ(map.Lookup(last - 2, 0)->HeadSize(), 2);
}

// A model as the IL reader leaves it: elements under running keys with their links.
struct ReadModel {
    CSFCElemMap map;
    std::vector<CSFCElemBase*> elems;
    CSFCElemBase* Add(long key, int type, const std::string& text, int row)
    {
        SFCElemPtr e(CSFCElemBase::CreateElem(type));
        e->SetSoftAddr(text);
        e->SetCoordinate(row, 0);
        e->SetNetworkID(0);
        map.SetAt(key, e);
        elems.push_back(e.Get());
        return e.Get();
    }
    static void Link(CSFCElemBase* a, CSFCElemBase* b)
    {
        a->AddTail(b);
        b->AddHead(a);
    }
};

TEST_F(SFCChecksTest, LoopsOfReadModelsBecomeJumps)
{
    ReadModel model;
    CSFCElemBase* s0 = model.Add(0, SFC_INIT_STEP, "S0", 0);
    CSFCElemBase* t1 = model.Add(1, SFC_TRANS, "", 2);
    CSFCElemBase* s20 = model.Add(2, SFC_STEP, "S20", 3);
    CSFCElemBase* t2 = model.Add(3, SFC_TRANS, "", 5);
    model.Add(5, SFC_LAD_BLOCK, "LAD0", 7);
    ReadModel::Link(s0, t1);
    ReadModel::Link(t1, s20);
    ReadModel::Link(s20, t2);
    ReadModel::Link(t2, s0);

    EXPECT_TRUE(m_converter->CheckNetworks(&model.map, CONVERT_SRC_IL));
    EXPECT_EQ(AtCells(), Strings{});
    SFCElemPtr jump;
    ASSERT_TRUE(model.map.Lookup(4, jump)); // the lowest free key
    EXPECT_EQ(jump->GetType(), SFC_JUMP);
    EXPECT_EQ(jump->GetText(), "S0");
    EXPECT_EQ(jump->GetNetworkID(), t2->GetNetworkID());
    EXPECT_EQ(jump->GetHeadList(), (std::vector<CSFCElemBase*>{t2}));
    EXPECT_EQ(t2->GetTailList(), (std::vector<CSFCElemBase*>{jump.Get()}));
    EXPECT_EQ(s0->HeadSize(), 0);
    EXPECT_EQ(model.map.GetCount(), 6);
}

TEST_F(SFCChecksTest, ReplaceBackLinksTakesEveryTransitionBackToTheStep)
{
    ReadModel model;
    CSFCElemBase* s21 = model.Add(0, SFC_STEP, "S21", 0);
    CSFCElemBase* ta = model.Add(1, SFC_TRANS, "", 1);
    CSFCElemBase* tb = model.Add(2, SFC_TRANS, "", 2);
    CSFCElemBase* tc = model.Add(4, SFC_TRANS, "", 3);
    CSFCElemBase* s22 = model.Add(6, SFC_STEP, "S22", 4);
    for (CSFCElemBase* t : {ta, tb, tc}) ReadModel::Link(t, s21);
    ReadModel::Link(s22, s21); // not a transition: stays
    tb->SetVisitStatus(1);     // reached by the walk: stays
    tc->SetNetworkID(5);
    EXPECT_EQ(m_converter->ReplaceBackLinks(s21, &model.map), 2);
    EXPECT_EQ(s21->GetHeadList(), (std::vector<CSFCElemBase*>{tb, s22}));
    SFCElemPtr first, second;
    ASSERT_TRUE(model.map.Lookup(3, first));
    ASSERT_TRUE(model.map.Lookup(5, second));
    EXPECT_EQ(first->GetHeadList(), (std::vector<CSFCElemBase*>{ta}));
    EXPECT_EQ(second->GetHeadList(), (std::vector<CSFCElemBase*>{tc}));
    EXPECT_EQ(second->GetNetworkID(), 5);
    EXPECT_EQ(second->GetText(), "S21");
}

TEST_F(SFCChecksTest, ReadModelsAreReportedAtTheirSource)
{
    // A chart of its own keeps its loop as drawn: the initial step is fed.
    ReadModel sfc;
    CSFCElemBase* s0 = sfc.Add(0, SFC_INIT_STEP, "S0", 0);
    CSFCElemBase* t1 = sfc.Add(1, SFC_TRANS, "", 3);
    ReadModel::Link(s0, t1);
    ReadModel::Link(t1, s0);
    EXPECT_FALSE(m_converter->CheckNetworks(&sfc.map, CONVERT_SRC_SFC));
    EXPECT_EQ(AtCells(), (Strings{"E1106@0,0", "E1106@0,0"}));

    struct Case {
        int source;
        int posKind;
    } cases[] = {{CONVERT_SRC_IL, ERROR_POS_IL}, {CONVERT_SRC_LD, ERROR_POS_LD}, {CONVERT_SRC_SFC, ERROR_POS_SFC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        CErrorCenter::ClearAllMessage();
        ReadModel model;
        model.Add(0, SFC_INIT_STEP, "S0", 0);
        CSFCElemBase* lone = model.Add(1, SFC_STEP, "S20", 6);
        EXPECT_FALSE(m_converter->CheckNetworks(&model.map, c.source));
        auto seen = Messages();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].strCode, "E1085");
        EXPECT_EQ(seen[0].nPosKind, c.posKind);
        EXPECT_NE(seen[0].strMessage.find("S20:"), std::string::npos);
        structErrorMessage record;
        ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, record));
        const int row = c.source == CONVERT_SRC_IL ? record.nILLine
                        : c.source == CONVERT_SRC_LD ? record.nLDRow
                                                     : record.nSFCRow;
        EXPECT_EQ(row, lone->GetRow());
    }
}

TEST(SFCLinkChecker, LinksNoSearchMakesAreFaults)
{
    // What a model built elsewhere could hold: successors of jumps and resets.
    SFCElemPtr jump(CSFCElemBase::CreateElem(SFC_JUMP));
    SFCElemPtr reset(CSFCElemBase::CreateElem(SFC_RESET));
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    for (const SFCElemPtr& from : {jump, reset}) {
        from->AddTail(step.Get());
        EXPECT_EQ(CSFCLinkChecker::CheckTails(*from), "E1100");
        EXPECT_EQ(CSFCLinkChecker::CheckLink(*from, *step), "E1100");
    }
    SFCElemPtr line(CSFCElemBase::CreateElem(SFC_LINE));
    EXPECT_EQ(CSFCLinkChecker::CheckLink(*step, *line), "E1100");
    EXPECT_EQ(CSFCLinkChecker::CheckHeads(*line), "E1100");
    step->SetNetworkID(3);
    EXPECT_EQ(CSFCLinkChecker::CheckLink(*jump, *step), "E1008");
}

} // namespace
