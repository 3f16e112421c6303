// The inner ladders of chart elements: one ladder document per element, its
// edits counted by the chart, and the document following its element.

#include "SFCTestSupport.h"

#include "model/LDElement.h"
#include "model/LDGridNotation.h"
#include "model/SimpleDatas.h"

namespace {

using CSFCInnerLadderTest = CSFCFixture;

// An edit of the inner ladder through its own history.
void editLadder(CLadderDoc& ladder)
{
    auto line = new CLadderVLineCommand(true, &ladder);
    line->AddCoord(0, 1);
    ASSERT_TRUE(ladder.Record(line));
}

TEST_F(CSFCInnerLadderTest, AStepOpenedTwiceHasOneLadderWithItsTitle)
{
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    CLadderDoc* first = m_doc.OpenInnerLadder(step);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_doc.OpenInnerLadderByKey(step->GetItemKey()), first);
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 1);
    EXPECT_EQ(first->GetTitle(), "内置－S20");
    EXPECT_EQ(first->GetData(), step->GetLDData());
    EXPECT_EQ(first->GetKind(), CLadderDoc::KIND_STEP);
    EXPECT_EQ(first->GetOwner(), &m_doc);
    // A jump has no inner ladder.
    EXPECT_EQ(m_doc.OpenInnerLadder(Put(SFC_JUMP, 3, 0, "S0")), nullptr);
}

TEST_F(CSFCInnerLadderTest, InnerEditsCountForTheChartUntilItIsSaved)
{
    CSFCTempDir dir;
    const std::string path = (dir.path / "chart.pg").string();
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    CLadderDoc* ladder = m_doc.OpenInnerLadder(step);
    ASSERT_NE(ladder, nullptr);
    EXPECT_FALSE(m_doc.IsModified());
    editLadder(*ladder);
    EXPECT_TRUE(m_doc.IsModified());
    // Saving the chart saves the ladder with it.
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(ladder->IsDataModified());

    // Closed with an edit: still modified, until the next save.
    editLadder(*ladder);
    ladder->OnCloseDocument();
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 0);
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_FALSE(m_doc.IsModified());

    // The edit is in the program file.
    CTestSFCDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_FALSE(reread.GetSFCMap()->Lookup(2, 0)->GetLDData()->GetVLineMap().empty());
}

TEST_F(CSFCInnerLadderTest, RemovingTheElementClosesItsLadder)
{
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    Put(SFC_STEP, 4, 0, "S21");
    ASSERT_NE(m_doc.OpenInnerLadder(step), nullptr);
    CSFCElemList list;
    list.AddTail(step);
    ASSERT_TRUE(m_doc.ClearElements(&list));
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 0);
    // Undo brings the step back without its window.
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 0);

    // Removing its row closes it too, also after the row moved.
    SFCElemPtr lower = At(4, 0);
    ASSERT_NE(m_doc.OpenInnerLadder(lower), nullptr);
    ASSERT_TRUE(m_doc.InsertRow(0));
    ASSERT_TRUE(m_doc.DeleteRow(5));
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 0);
}

TEST_F(CSFCInnerLadderTest, TheLadderFollowsItsElementAcrossRowMoves)
{
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    Put(SFC_STEP, 0, 0, "S0");
    CLadderDoc* ladder = m_doc.OpenInnerLadder(step);
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(m_doc.InsertRow(1));
    EXPECT_EQ(step->GetRow(), 3);
    EXPECT_EQ(m_doc.OpenInnerLadder(step), ladder);
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 1);
    EXPECT_EQ(m_doc.FindInnerLadderKey(ladder), step->GetItemKey());
    EXPECT_EQ(m_doc.FindInnerLadder(2 * CSFCElemBase::GetMaxCols()), nullptr);
    ASSERT_TRUE(m_doc.DeleteRow(0));
    m_doc.Undo();
    m_doc.Undo();
    EXPECT_EQ(step->GetRow(), 2);
    EXPECT_EQ(m_doc.OpenInnerLadderByKey(step->GetItemKey()), ladder);
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 1);
}

// The windows of inner ladders: one frame per element, activated when
// opened again, closed with the element, and a frame the user closes gives
// the ladder back.
TEST_F(CSFCInnerLadderTest, EachInnerLadderHasOneFrameThatFollowsItsElement)
{
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    SFCElemPtr trans = Put(SFC_TRANS, 3, 0);
    CLadderDoc* ladder = m_doc.OpenInnerLadder(step);
    ASSERT_NE(ladder, nullptr);
    ASSERT_EQ(m_host.keptFrames.size(), 1u);
    EXPECT_EQ(m_host.keptFrames[0].first, ladder);
    EXPECT_EQ(m_doc.OpenInnerLadder(step), ladder);
    EXPECT_EQ(m_host.keptFrames.size(), 1u);
    EXPECT_EQ(m_host.nKeptActivations, 1);
    CLadderDoc* condition = m_doc.OpenInnerLadder(trans);
    ASSERT_NE(condition, nullptr);
    // A transition's window names its cell: two transitions never share a title.
    EXPECT_EQ(condition->GetTitle(), "内置－转移符(行4, 列1)");
    EXPECT_EQ(condition->GetKind(), CLadderDoc::KIND_TRANSITION);
    EXPECT_EQ(m_host.keptFrames.size(), 2u);

    // After a row insert the element still finds its one frame.
    ASSERT_TRUE(m_doc.InsertRow(0));
    EXPECT_EQ(m_doc.OpenInnerLadder(step), ladder);
    EXPECT_EQ(m_host.keptFrames.size(), 2u);
    EXPECT_EQ(condition->GetTitle(), "内置－转移符(行5, 列1)");

    // Deleting the step closes its frame; the transition's stays.
    CSFCElemList list;
    list.AddTail(step);
    ASSERT_TRUE(m_doc.ClearElements(&list));
    ASSERT_EQ(m_host.keptFrames.size(), 1u);
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 1);
}

TEST_F(CSFCInnerLadderTest, AFrameClosedByTheUserGivesTheLadderBackWithItsEdits)
{
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    CLadderDoc* ladder = m_doc.OpenInnerLadder(step);
    ASSERT_NE(ladder, nullptr);
    editLadder(*ladder);
    m_host.UserClosesKept(*ladder);
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 0);
    EXPECT_TRUE(m_doc.IsModified());
    // Opened again: a new frame over a new ladder document.
    ASSERT_NE(m_doc.OpenInnerLadder(step), nullptr);
    EXPECT_EQ(m_host.keptFrames.size(), 1u);
    // Closing the chart closes every frame.
    m_doc.CloseAllInnerLadders();
    EXPECT_TRUE(m_host.keptFrames.empty());
}

TEST_F(CSFCInnerLadderTest, NoWindowForTheLadderLeavesNothingRegistered)
{
    m_host.bShowsKeptDocuments = false;
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    EXPECT_EQ(m_doc.OpenInnerLadder(step), nullptr);
    EXPECT_EQ(m_doc.GetInnerLadderCount(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

// An inner ladder opened with symbolic addressing on, the setting stored as
// the frame's command stores it, names the chart's own variables; switched
// off it shows their slots.
TEST_F(CSFCInnerLadderTest, AnInnerLadderNamesTheChartsOwnVariables)
{
    CSimpleDatas store;
    store.Set("bShowSymbol", 1);
    CResourceCenter::m_pSimpleDatas = &store;
    m_doc.GetLVTList()->Add(CLVTItem{"t", "V0", "", LVT_TEMP, 2, 0});
    m_doc.GetLVTList()->Add(CLVTItem{"done", "LM0", "", LVT_TEMP, 1, 0});
    SFCElemPtr step = Put(SFC_STEP, 2, 0, "S20");
    ASSERT_TRUE(g_fParseLDGrid("[SM0] {MOV D0 V0} (LM0)\n", *step->GetLDData()));
    CLadderDoc* ladder = m_doc.OpenInnerLadder(step);
    ASSERT_NE(ladder, nullptr);
    auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& [key, e] : ladder->GetData()->GetElemMap()) out.push_back(e->GetText());
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"SM0", "MOV D0 #t", "#done"}));
    ladder->SetShowSymbol(false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"SM0", "MOV D0 V0", "LM0"}));
    CResourceCenter::m_pSimpleDatas = nullptr;
}

} // namespace
