// The SFC view's commands on the PLC's steps while monitoring (force,
// write, unforce, unforce all, add to a monitor table) and its answers to
// the find sheet (find next, replace, replace all, go to line).

#include "SFCViewFixture.h"

#include "model/SoftAddr.h"

namespace {

class CSFCOnlineTest : public CSFCViewTest {
protected:
    // The view over two steps and a transition, with all three selected.
    CSFCView& Monitored()
    {
        Put(SFC_STEP, 1, 1, "S20");
        Put(SFC_TRANS, 2, 1);
        Put(SFC_STEP, 3, 1, "S21");
        CSFCView& view = View();
        m_host.nMonitoring = 1;
        view.SetMonitorMode(1);
        Select(1, 1, 3, 1);
        return view;
    }
    void Select(int row, int col, int toRow, int toCol)
    {
        Press(CellCentre(row, col));
        Drag(CellCentre(toRow, toCol));
        Release(CellCentre(toRow, toCol));
    }
    bool Enabled(int id)
    {
        structCommandUI ui;
        EXPECT_TRUE(m_view->OnUpdateViewCommand(id, ui)) << id;
        return ui.bEnabled;
    }
    long Request(int kind, const std::string& find, const std::string& replace = "", bool first = false)
    {
        structFindParams request;
        request.strFind = find;
        request.strReplace = replace;
        request.bNeedFindFirst = first;
        return m_view->OnFindReplaceRequest(kind, &request);
    }
    std::pair<int, int> Caret() const { return {m_view->GetCaret().nRow, m_view->GetCaret().nCol}; }
};

TEST_F(CSFCOnlineTest, ForceListsTheSelectedStepsOnlyAndNeedsOne)
{
    CSFCView& view = Monitored();
    ASSERT_EQ(view.GetSelectedCount(), 3);
    ASSERT_TRUE(Enabled(32895));
    view.OnViewCommand(32895);
    ASSERT_EQ(m_host.elementDialogs.size(), 1u);
    EXPECT_EQ(m_host.elementDialogs[0], ELEMENT_VALUE_FORCE);
    EXPECT_EQ(m_host.elementDialogNames[0], (std::vector<std::string>{"S20", "S21"}));

    // Only the transition: nothing to force.
    Select(2, 1, 2, 1);
    EXPECT_FALSE(Enabled(32895));
    view.OnViewCommand(32895);
    EXPECT_EQ(m_host.elementDialogs.size(), 1u);
    // Not monitoring: disabled.
    Select(1, 1, 3, 1);
    view.SetMonitorMode(0);
    EXPECT_FALSE(Enabled(32895));
}

TEST_F(CSFCOnlineTest, WriteTakesExactlyOneStepAndUnforceOnlyForcedSteps)
{
    CSFCView& view = Monitored();
    EXPECT_FALSE(Enabled(32966)) << "two steps selected";
    EXPECT_FALSE(Enabled(32896)) << "nothing forced";
    view.OnViewCommand(32896);
    EXPECT_TRUE(m_host.elementDialogs.empty());

    CSoftAddrMap forced;
    forced.AddElem({"S21", "ON", softaddr::kBool});
    m_host.forceTable.AddForceAddr(forced);
    ASSERT_TRUE(Enabled(32896));
    view.OnViewCommand(32896);
    ASSERT_EQ(m_host.elementDialogs.size(), 1u);
    EXPECT_EQ(m_host.elementDialogs[0], ELEMENT_VALUE_UNFORCE);
    EXPECT_EQ(m_host.elementDialogNames[0], (std::vector<std::string>{"S21"}));

    Select(1, 1, 1, 1);
    ASSERT_TRUE(Enabled(32966));
    view.OnViewCommand(32966);
    ASSERT_EQ(m_host.elementDialogs.size(), 2u);
    EXPECT_EQ(m_host.elementDialogs[1], ELEMENT_VALUE_WRITE);
    EXPECT_EQ(m_host.elementDialogNames[1], (std::vector<std::string>{"S20"}));
    m_doc.GetSFCData()->SetLocked(true);
    EXPECT_FALSE(Enabled(32966));
    m_doc.GetSFCData()->SetLocked(false);

    // Unforce all and the force table only need monitoring.
    EXPECT_TRUE(Enabled(32897));
    view.OnViewCommand(32897);
    EXPECT_EQ(m_host.nUnforceAll, 1);
    view.OnViewCommand(32898);
    EXPECT_EQ(m_host.elementDialogs.back(), ELEMENT_VALUE_FORCE_TABLE);
    view.SetMonitorMode(0);
    EXPECT_FALSE(Enabled(32897));
    EXPECT_FALSE(Enabled(32898));
}

TEST_F(CSFCOnlineTest, AddToMonitorTableAddsBothStepsAndSkipsTheTransition)
{
    CSFCView& view = Monitored();
    ASSERT_TRUE(Enabled(33076));
    view.OnViewCommand(33076);
    ASSERT_EQ(m_host.addedToMonitorTables.size(), 2u);
    EXPECT_EQ(m_host.addedToMonitorTables[0].strElement, "S20");
    EXPECT_EQ(m_host.addedToMonitorTables[1].strElement, "S21");
    for (const auto& added : m_host.addedToMonitorTables) {
        EXPECT_EQ(added.nCommandId, 33076);
        EXPECT_EQ(added.nDataType, 1);
    }
}

TEST_F(CSFCOnlineTest, ReplaceAllCountsItsReplacementsAndGoToChecksTheLine)
{
    Put(SFC_STEP, 1, 0, "S20");
    Put(SFC_STEP, 3, 0, "S21");
    Put(SFC_STEP, 5, 2, "S22");
    CSFCView& view = View();
    EXPECT_EQ(Request(FIND_REPLACE_ALL, "S2", "S3"), 3);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"替换完毕，共有3处被替换"}));
    EXPECT_EQ(At(1, 0)->GetText(), "S30");
    EXPECT_EQ(At(5, 2)->GetText(), "S32");
    // Each replacement is its own step of the history.
    m_doc.Undo();
    EXPECT_EQ(At(5, 2)->GetText(), "S22");
    EXPECT_EQ(At(3, 0)->GetText(), "S31");
    // No match: no message.
    EXPECT_EQ(Request(FIND_REPLACE_ALL, "S9", "S8"), 0);
    EXPECT_EQ(Messages().size(), 1u);

    view.SetCaret({4, 4});
    EXPECT_EQ(Request(FIND_GOTO, "1"), 1);
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    for (const std::string& line : {std::string("0"), std::to_string(view.GetRows() + 1), std::string("x")}) {
        Request(FIND_GOTO, line);
        EXPECT_EQ(LastMessage(), "超出有效行号范围") << line;
    }
    EXPECT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Request(FIND_GOTO, std::to_string(view.GetRows())), view.GetRows());
    EXPECT_EQ(Caret(), std::make_pair(view.GetRows() - 1, 0));
}

TEST_F(CSFCOnlineTest, FindAndReplaceWalkTheMatchesFromTheCaret)
{
    Put(SFC_STEP, 1, 0, "S20");
    Put(SFC_STEP, 3, 0, "S21");
    Put(SFC_STEP, 5, 2, "S22");
    CSFCView& view = View();
    view.SetCaret({1, 0});
    EXPECT_EQ(Request(FIND_NEXT, "S2"), 1);
    EXPECT_EQ(Caret(), std::make_pair(3, 0));
    // No match selected yet: the one at the caret is replaced, and the caret goes on to the next.
    EXPECT_EQ(Request(FIND_REPLACE, "S2", "S4", true), 1);
    EXPECT_EQ(At(3, 0)->GetText(), "S41");
    EXPECT_EQ(Caret(), std::make_pair(5, 2));
    EXPECT_EQ(At(5, 2)->GetText(), "S22");
    // Nothing to find: the caret stays.
    EXPECT_EQ(Request(FIND_NEXT, "S7"), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"搜索已完成"}));
    EXPECT_EQ(Caret(), std::make_pair(5, 2));
}

} // namespace
