// The SFC document: the saved-state rules of its history, the program file,
// placing groups, row limits, text replacement and the find order.

#include "SFCTestSupport.h"

#include "model/DCenter.h"
#include "model/SimpleDatas.h"

namespace {

using CSFCDocTest = CSFCFixture;

// A command that adds one step at a cell; it can be made to fail.
UNDO::Command* addStep(CSFCDoc& doc, int row, int col)
{
    // The number follows the row, so row 0 gives S20 and row 5 gives S25; the layouts expected
    // below rely on this.
    CSFCElemList list;
    list.AddTail(g_fMakeSFCElem(SFC_STEP, row, col, "S" + std::to_string(20 + row)));
    return new SFC_UNDO::CmdAdd(list, &doc);
}

// The new document counts as saved at history position 0. Three commands lead away from it and
// three undos lead back, which clears the modified state; one redo sets it again.
TEST_F(CSFCDocTest, UndoingBackToTheSaveLeavesTheDocumentUnmodified)
{
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_doc.ExecuteCommand(addStep(m_doc, i, 0)));
    EXPECT_TRUE(m_doc.IsModified());
    for (int i = 0; i < 3; ++i) m_doc.Undo();
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), 0);
    m_doc.Redo();
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Layout(), "0,0:S20 ");
}

// The save is made at position 2. Two undos go back to 0, and the new command then becomes
// position 1 and throws away the redo list, including the way to position 2. No undo or redo can
// reach the saved chart after that, so the document stays modified until it is saved again.
TEST_F(CSFCDocTest, ANewCommandAfterUndoingPastTheSaveMakesTheSaveUnreachable)
{
    CSFCTempDir dir;
    const std::string path = (dir.path / "chart.pg").string();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(m_doc.ExecuteCommand(addStep(m_doc, i, 0)));
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_FALSE(m_doc.IsModified());
    m_doc.Undo();
    m_doc.Undo();
    ASSERT_TRUE(m_doc.ExecuteCommand(addStep(m_doc, 5, 0)));
    EXPECT_FALSE(m_doc.CanRedo());
    m_doc.Undo();
    // The chart is back as it was before the two saved steps, not as saved.
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_FALSE(m_doc.IsModified());
}

// The 1001st command pushes out the first one, which added the step in row 0. A thousand undos
// therefore remove rows 1 to 1000 and leave that step standing. The start of the history is then
// no longer the unmodified chart.
TEST_F(CSFCDocTest, TheHistoryKeepsTheNewestThousandCommands)
{
    for (int i = 0; i < 1001; ++i) ASSERT_TRUE(m_doc.ExecuteCommand(addStep(m_doc, i, 1)));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1000u);
    for (int i = 0; i < 1000; ++i) m_doc.Undo();
    // The oldest step (row 0) can no longer be undone; the save is out of reach.
    EXPECT_EQ(Layout(), "0,1:S20 ");
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Redo();
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
}

// Put() places its element outside the history, so just the two added steps count, and one of them
// is undone. Nothing lies at or below row 7, so the deletion fails. The failed command must not
// stay in the undo list, yet the redo list is already gone.
TEST_F(CSFCDocTest, AFailedRowDeletionLeavesTheUndoListAndEmptiesTheRedoList)
{
    Put(SFC_STEP, 0, 0, "S20");
    ASSERT_TRUE(m_doc.ExecuteCommand(addStep(m_doc, 1, 0)));
    ASSERT_TRUE(m_doc.ExecuteCommand(addStep(m_doc, 2, 0)));
    m_doc.Undo();
    ASSERT_TRUE(m_doc.CanRedo());
    EXPECT_FALSE(m_doc.DeleteRow(7));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    EXPECT_FALSE(m_doc.CanRedo());
    EXPECT_EQ(m_doc.GetHistory().GetPosition(), 1);
}

TEST_F(CSFCDocTest, TheProgramFileRoundTripsAndABadFileChangesNothing)
{
    CSFCTempDir dir;
    const std::string path = (dir.path / "chart.pg").string();
    Put(SFC_INIT_STEP, 0, 0, "S0");
    Put(SFC_TRANS, 1, 0);
    Put(SFC_STEP, 2, 0, "S20")->SetComment("fill");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));

    // A second document reads the file, so the checks cannot be met by what m_doc still holds in
    // memory.
    CTestSFCDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_FALSE(other.IsModified());
    ASSERT_EQ(other.GetSFCMap()->GetCount(), 3);
    EXPECT_EQ(other.GetSFCMap()->Lookup(2, 0)->GetComment(), "fill");
    EXPECT_EQ(other.GetSFCMap()->Lookup(1, 0)->GetType(), SFC_TRANS);

    // A truncated file is refused and the loaded chart stays.
    const auto size = std::filesystem::file_size(path);
    // Half a file may still begin correctly. Reading must therefore finish before the loaded chart
    // is replaced, or the three elements would be lost.
    std::filesystem::resize_file(path, size / 2);
    EXPECT_FALSE(other.OnOpenDocument(path));
    EXPECT_EQ(other.GetSFCMap()->GetCount(), 3);
}

// The file is saved with the text "Fill". Opened with symbols still on, text and setting agree and
// the document is unmodified. With symbols off, the text becomes "S20" on loading; the chart then
// differs from its file, so it counts as modified.
TEST_F(CSFCDocTest, OpeningAlignsTheTextsWithTheSymbolSetting)
{
    CDCenter dc;
    dc.GetGVTList()->Add({"Fill", "S20", "", 0, 0});
    m_host.pDataCenter = &dc;
    CSimpleDatas store;
    store.Set("bShowSymbol", 1L);
    CResourceCenter::m_pSimpleDatas = &store;
    CSFCTempDir dir;
    const std::string path = (dir.path / "chart.pg").string();
    Put(SFC_STEP, 0, 0, "S20");
    m_doc.SetShowSymbol(true);
    EXPECT_EQ(At(0, 0)->GetText(), "Fill");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));

    CTestSFCDoc same;
    ASSERT_TRUE(same.OnOpenDocument(path));
    EXPECT_FALSE(same.IsModified());
    store.Set("bShowSymbol", 0L);
    CTestSFCDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_EQ(other.GetSFCMap()->Lookup(0, 0)->GetText(), "S20");
    EXPECT_TRUE(other.IsModified());
    // The store and the data centre are locals of this test, so the shared pointers to them are
    // cleared before they go out of scope.
    CResourceCenter::m_pSimpleDatas = nullptr;
    m_host.pDataCenter = nullptr;
}

TEST_F(CSFCDocTest, PlacingAGroupReplacesOccupantsDropsOffGridElementsAndUndoesAtOnce)
{
    SFCElemPtr occupant = Put(SFC_STEP, 2, 3, "S30");
    CSFCElemList group;
    group.AddTail(g_fMakeSFCElem(SFC_STEP, 2, 3, "S40"));
    group.AddTail(g_fMakeSFCElem(SFC_STEP, 4, 3, "S41"));
    // Columns count from 0, so GetMaxCols() is one past the last column. This element falls off
    // the grid and is taken out of the group, which leaves two.
    group.AddTail(g_fMakeSFCElem(SFC_STEP, 1, CSFCElemBase::GetMaxCols(), "S42"));
    EXPECT_EQ(m_doc.PlaceElements(&group), 1);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(Layout(), "2,3:S40 4,3:S41 ");
    // One undo removes both placed steps and brings back the occupant, as the same object.
    m_doc.Undo();
    EXPECT_EQ(Layout(), "2,3:S30 ");
    EXPECT_EQ(At(2, 3).Get(), occupant.Get());
}

// Row 1 lies below the last element, so there is nothing to move and the refusal is silent. Once
// the last grid row is occupied, inserting at row 0 would push S21 off the grid; this refusal is
// reported. Neither attempt leaves an undo entry.
TEST_F(CSFCDocTest, RowInsertionIsRefusedAtTheGridsEndAndAfterTheLastRow)
{
    Put(SFC_STEP, 0, 0, "S20");
    EXPECT_FALSE(m_doc.InsertRow(1));
    EXPECT_TRUE(Messages().empty());
    Put(SFC_STEP, CSFCElemBase::GetMaxRows() - 1, 0, "S21");
    EXPECT_FALSE(m_doc.InsertRow(0));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), "已经到达最大允许行，不能再插入行");
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(CSFCDocTest, ReplacementTextsAreCheckedBeforeTheyReachTheChart)
{
    SFCElemPtr step = Put(SFC_STEP, 0, 0, "S20");
    // 17 bytes: eight double-byte characters and one letter.
    EXPECT_FALSE(m_doc.ReplaceElementText(step->GetItemKey(), "S20", "步骤步骤步骤步骤A", false, false));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), "超过SFC元件可用字符串最大长度");
    EXPECT_EQ(At(0, 0)->GetText(), "S20");
    // 16 bytes fit the length rule, and a key without element is accepted as it is.
    EXPECT_TRUE(m_doc.ReplaceElementText(12345, "S20", "步骤步骤步骤步骤", false, false));
    EXPECT_FALSE(m_doc.CanUndo());

    // The search text matches without regard to case, and the replacement is stored in capitals.
    // Undo returns the original object, so the replacement did not write into it.
    ASSERT_TRUE(m_doc.ReplaceElementText(step->GetItemKey(), "s20", "s21", false, false));
    EXPECT_EQ(At(0, 0)->GetText(), "S21");
    m_doc.Undo();
    EXPECT_EQ(At(0, 0).Get(), step.Get());
}

// The result is the number of matches, and the key found comes back through the last parameter.
// From 12, which is no match, down gives 20 and up gives 9; from 30 down wraps to 5. The include
// flag lets a current key that matches be its own result. With no matches the output must stay as
// it was, which the 777 shows.
TEST_F(CSFCDocTest, FindNextWrapsInBothDirections)
{
    const CKeySet matches{5, 9, 20};
    struct Case { unsigned long current; bool down; bool include; unsigned long expected; };
    const Case cases[] = {
        {9, true, false, 20}, {20, true, false, 5}, {9, false, false, 5}, {5, false, false, 20},
        {12, true, false, 20}, {12, false, false, 9}, {30, true, false, 5}, {30, false, false, 20},
        {1, true, false, 5}, {1, false, false, 20}, {9, true, true, 9}, {9, false, true, 9},
    };
    for (const Case& c : cases) {
        unsigned long found = 777;
        EXPECT_EQ(CSFCDoc::FindNextKey(matches, c.current, c.down, c.include, found), 3);
        EXPECT_EQ(found, c.expected) << "from " << c.current << (c.down ? " down" : " up");
    }
    unsigned long untouched = 777;
    EXPECT_EQ(CSFCDoc::FindNextKey({}, 9, true, false, untouched), 0);
    EXPECT_EQ(untouched, 777u);
}

// The first flag asks for the whole text and the second for the same case. "S20" with both set
// finds one element; without the first, S200 joins it; without either, the jump to "s20" does too.
// The transition has no address and is passed over.
TEST_F(CSFCDocTest, FindElementsLooksAtAddressedElementsOnly)
{
    Put(SFC_STEP, 0, 0, "S20");
    Put(SFC_TRANS, 1, 0);
    Put(SFC_JUMP, 2, 0, "s20");
    Put(SFC_STEP, 3, 0, "S200");
    CKeySet keys;
    EXPECT_EQ(m_doc.FindElements("S20", &keys, true, true), 1);
    EXPECT_EQ(m_doc.FindElements("S20", &keys, false, true), 2);
    EXPECT_EQ(m_doc.FindElements("s20", &keys, false, false), 3);
}

} // namespace
