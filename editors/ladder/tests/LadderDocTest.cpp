// The ladder document: the history's saved-state rules as the document shows
// them, inner ladders and their owner, the layout command, locked programs,
// and the program file.

#include "LadderTestSupport.h"

#include "model/SimpleDatas.h"

#include <filesystem>
#include <fstream>

namespace {

using CLadderDocTest = CLadderFixture;

TEST_F(CLadderDocTest, UndoWithNothingToUndoChangesNothingButRefreshes)
{
    CRecordingView view;
    m_doc.AttachView(&view);
    Load("[X0] (Y0)");
    m_doc.Undo();
    m_doc.Redo();
    EXPECT_EQ(view.nFullRefreshes, 2);
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)"));
    EXPECT_FALSE(m_doc.IsModified());
    m_doc.AttachView(nullptr);
}

TEST_F(CLadderDocTest, SavingUndoingAndRedoingReturnsToTheSavedState)
{
    ASSERT_TRUE(Type(0, 0, "LD X0"));
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.MarkSaved();
    EXPECT_FALSE(m_doc.IsModified());
    m_doc.Undo();
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Redo();
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(CLadderDocTest, ANewEditAfterUndoingPastTheSaveKeepsTheDocumentModifiedUntilSaved)
{
    ASSERT_TRUE(Type(0, 0, "LD X0"));
    m_doc.MarkSaved();
    m_doc.Undo();
    ASSERT_TRUE(Type(0, 0, "LD X1"));
    m_doc.Undo();
    // Back at the position of the save, yet the saved diagram cannot be reached.
    EXPECT_EQ(m_doc.GetHistory().GetPosition(), -1);
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Redo();
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.MarkSaved();
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(CLadderDocTest, TheThousandAndFirstEditDropsTheOldestAndTheDocumentStaysModified)
{
    for (int i = 0; i <= 1000; ++i) ASSERT_TRUE(Type(i % 5, 0, "LD X" + std::to_string(i % 8)));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1000u);
    for (int i = 0; i < 1000; ++i) m_doc.Undo();
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_TRUE(m_doc.IsModified());
    // The first edit cannot be undone any more: it is still in the diagram.
    EXPECT_EQ(m_doc.GetData()->GetElemAt(0, 0)->GetText(), "X0");
}

TEST_F(CLadderDocTest, AnInnerLadderForwardsItsFlagReportsUnmodifiedAndNeverAsks)
{
    CFakeLadderOwner owner;
    CLDData data;
    CLadderDoc inner;
    inner.SetInnerLadder(&data, CLadderDoc::KIND_BLOCK, &owner);
    const int callsAfterOpen = owner.nModifiedCalls;
    inner.SetModifiedFlag(true);
    EXPECT_EQ(owner.nModifiedCalls, callsAfterOpen + 1);
    EXPECT_TRUE(owner.bModified);
    owner.bModified = false;
    ASSERT_TRUE(Type(0, 0, "LD X0", inner));
    EXPECT_TRUE(inner.IsDataModified());
    EXPECT_FALSE(inner.IsModified());
    EXPECT_EQ(inner.GetTitle().find('*'), std::string::npos);
    EXPECT_TRUE(inner.SaveModified());
    EXPECT_TRUE(m_host.prompter.Prompts().empty());
    EXPECT_FALSE(inner.CanSave());
    // Closing it with its edits marks the owner modified.
    inner.OnCloseDocument();
    ASSERT_EQ(owner.closed.size(), 1u);
    EXPECT_EQ(owner.closed.front(), &inner);
    EXPECT_TRUE(owner.bModified);
    // The owner saved: the inner ladder counts as saved too.
    inner.MarkSaved();
    EXPECT_FALSE(inner.IsDataModified());
    // The diagram stays the SFC element's.
    EXPECT_EQ(inner.GetData(), &data);
}

TEST_F(CLadderDocTest, AnInnerLadderOpenedInTheOtherAddressingWayMarksItsOwnerModified)
{
    CSimpleDatas store;
    store.Set("bShowSymbol", 1L);
    CResourceCenter::m_pSimpleDatas = &store;
    CFakeLadderOwner owner;
    owner.locals.Add(CLVTItem());
    CLDData data;
    ASSERT_TRUE(g_fParseLDGrid("[X0] (Y0)", data));
    CLadderDoc inner;
    inner.SetInnerLadder(&data, CLadderDoc::KIND_STEP, &owner);
    EXPECT_TRUE(owner.bModified);
    EXPECT_EQ(data.GetAddressingWay(), 1);
    EXPECT_EQ(inner.GetLVTList()->GetCount(), owner.locals.GetCount());
    EXPECT_EQ(inner.MaxCol(), CLDData::nMaxColInner);

    CFakeLadderOwner same;
    CLDData symbols;
    symbols.SetAddressingWay(1, nullptr);
    CLadderDoc unchanged;
    unchanged.SetInnerLadder(&symbols, CLadderDoc::KIND_TRANSITION, &same);
    EXPECT_FALSE(same.bModified);
    CResourceCenter::m_pSimpleDatas = nullptr;
}

TEST_F(CLadderDocTest, AfterTheLayoutCommandNothingCanBeUndoneYetTheDocumentIsModified)
{
    Load("[X0] (Y0)\n"
         ".\n"
         "[X1] [X2] (Y1)\n"
         "[X3]| (Y2)\n"
         "[X4]");
    ASSERT_TRUE(Type(5, 0, "LD X7"));
    m_doc.MarkSaved();
    m_doc.FormatDiagram(4);
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(m_doc.CanRedo());
    EXPECT_TRUE(m_doc.IsModified());
    // The empty row goes; outputs move to the last column unless a line joins them.
    EXPECT_EQ(Grid(), Canonical("[X0] --- --- (Y0)\n"
                                "[X1] [X2] --- (Y1)\n"
                                "[X3]| (Y2)\n"
                                "[X4]\n"
                                "[X7]"));
}

TEST_F(CLadderDocTest, ALockedDocumentIsNeverModifiedAndRefusesDrops)
{
    CRecordingView view;
    m_doc.AttachView(&view);
    EXPECT_TRUE(m_doc.CanDropInstruction("LD", 10, 10));
    ASSERT_TRUE(Type(0, 0, "LD X0"));
    m_doc.GetData()->SetLocked(true);
    EXPECT_TRUE(m_doc.IsDataModified());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.CanDropInstruction("LD", 10, 10));
    EXPECT_FALSE(m_doc.CanSave());
    // The addressing way stays as stored.
    m_doc.SetShowSymbol(true);
    EXPECT_EQ(m_doc.GetData()->GetAddressingWay(), 0);
    m_doc.AttachView(nullptr);
}

TEST_F(CLadderDocTest, SavingWritesTheProgramFileAndTellsTheHostAndOpeningReadsItBack)
{
    CTempDir dir;
    const std::string path = (dir.path / "MAIN.LD").string();
    Load("[X0]| [X1] (Y0)\n"
         "[X2]\n"
         "#comment row");
    ASSERT_TRUE(m_doc.GetData()->SaveFile(path));
    CLadderDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetFileID(7);
    EXPECT_EQ(Grid(doc), Grid());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(Type(1, 1, "OUT Y1", doc));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(m_host.savedPrograms, std::vector<int>{7});
    CLadderDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(Grid(again), Grid(doc));
    // Undoing past the save makes it modified again.
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CLadderDocTest, AHandDrawnProgramHasItsNetworksOnceOpenedAndAgainOnceSaved)
{
    CTempDir dir;
    const std::string path = (dir.path / "MAIN.LD").string();
    // Two networks, the first with a parallel branch and a second output,
    // then a comment row, an element no rail reaches, and a third network.
    Load("[X0]| [X1] (Y0)\n"
         "[X2]  .    (Y1)\n"
         "#comment row\n"
         ".    [X5]\n"
         "[X3] (Y2)");
    ASSERT_TRUE(m_doc.GetData()->GetNetworks().empty());
    ASSERT_TRUE(m_doc.GetData()->SaveFile(path));
    CLadderDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_NE(doc.GetNetworks(), nullptr);
    EXPECT_EQ(*doc.GetNetworks(), (std::vector<int>{0, 4}));
    // A new network drawn below: unlabelled while modified, labelled once saved and when read again.
    ASSERT_TRUE(Type(5, 0, "LD X4", doc));
    ASSERT_TRUE(Type(5, 1, "OUT Y4", doc));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(*doc.GetNetworks(), (std::vector<int>{0, 4, 5}));
    CLadderDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(*again.GetNetworks(), (std::vector<int>{0, 4, 5}));
}

TEST_F(CLadderDocTest, ADamagedProgramFileIsRefusedAndTheDocumentKeepsWhatItHeld)
{
    CTempDir dir;
    const std::string path = (dir.path / "MAIN.LD").string();
    Load("[X0] (Y0)");
    ASSERT_TRUE(m_doc.GetData()->SaveFile(path));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (size_t cut : {bytes.size() / 2, bytes.size() - 3, size_t(10)}) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(cut));
        }
        CLadderDoc doc;
        Load("[X5]", doc);
        EXPECT_FALSE(doc.OnOpenDocument(path)) << cut;
        EXPECT_EQ(Grid(doc), Canonical("[X5]")) << cut;
    }
}

TEST_F(CLadderDocTest, ReloadingReadsTheRewrittenFileAndEmptiesTheHistory)
{
    CTempDir dir;
    const std::string path = (dir.path / "MAIN.LD").string();
    Load("[X0] (Y0)");
    ASSERT_TRUE(m_doc.GetData()->SaveFile(path));
    CLadderDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(Type(1, 0, "LD X3", doc));
    CLDData rewritten;
    ASSERT_TRUE(g_fParseLDGrid("[X9] (Y9)", rewritten));
    ASSERT_TRUE(rewritten.SaveFile(path));
    ASSERT_TRUE(doc.ReloadFromFile());
    EXPECT_EQ(Grid(doc), Canonical("[X9] (Y9)"));
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(CLadderDocTest, MonitoringOffMarksTheWatchListChangedAndClearsTheAddressLists)
{
    Load("[X0] (Y0)");
    LDElemPtr contact = m_doc.GetData()->GetElemAt(0, 0);
    ASSERT_TRUE(m_doc.SetMonitorMode(true));
    contact->SetAddrListStale(false);
    contact->GetAddrList().push_back("X0");
    m_doc.SetWatchListChanged(false);
    ASSERT_TRUE(m_doc.SetMonitorMode(false));
    EXPECT_TRUE(m_doc.m_bWatchListChanged);
    EXPECT_TRUE(contact->IsAddrListStale());
    EXPECT_TRUE(contact->GetAddrList().empty());
}

} // namespace

namespace {
// The local variable pane as the document drives it.
class CRecordingPane : public ILocalVarPane {
public:
    std::vector<bool> readOnly;
    std::vector<CLVTList*> lists;
    void SetProgramKind(int) override {}
    void SetOnlineModify(bool) override {}
    void GridToList() override {}
    void SetReadOnly(bool on) override { readOnly.push_back(on); }
    void SetLVTList(CLVTList* list) override { lists.push_back(list); }
};
} // namespace

TEST_F(CLadderDocTest, AProtectedProgramAndAnInnerLadderShowTheirVariablesReadOnly)
{
    CTempDir dir;
    const std::string plain = (dir.path / "PLAIN.LD").string(), locked = (dir.path / "LOCKED.LD").string();
    Load("[X0] (Y0)");
    ASSERT_TRUE(m_doc.GetData()->SaveFile(plain));
    m_doc.GetData()->SetPassword("secret");
    ASSERT_TRUE(m_doc.GetData()->SaveFile(locked));

    CRecordingPane pane;
    CLadderDoc doc;
    doc.SetTableView(&pane);  // attached before the load: the load tells it
    ASSERT_TRUE(doc.OnOpenDocument(locked));
    ASSERT_TRUE(doc.IsLocked());
    EXPECT_EQ(pane.readOnly.back(), true);
    ASSERT_FALSE(pane.lists.empty());
    EXPECT_EQ(pane.lists.back(), doc.GetLVTList());  // the new program's list, not the replaced one's
    ASSERT_TRUE(doc.OnOpenDocument(plain));
    EXPECT_EQ(pane.readOnly.back(), false);
    EXPECT_EQ(pane.lists.back(), doc.GetLVTList());
    doc.SetTableView(nullptr);

    // An inner ladder shows its SFC program's variables, which it may not change;
    // a pane attached later takes that state too.
    CFakeLadderOwner owner;
    CLDData data;
    CLadderDoc inner;
    inner.SetInnerLadder(&data, CLadderDoc::KIND_STEP, &owner);
    EXPECT_TRUE(inner.IsTableReadOnly());
    CRecordingPane later;
    inner.SetTableView(&later);
    EXPECT_EQ(later.readOnly, std::vector<bool>{true});

    // The SFC program's variables changed meanwhile: the inner ladder, taken
    // up again, shows them as they now stand.
    CLVTItem added;
    added.strName = "level";
    added.nIOType = LVT_IN;
    owner.locals.Add(added);
    later.lists.clear();
    inner.SyncLocalVariables();
    ASSERT_FALSE(later.lists.empty());
    EXPECT_EQ(later.lists.back(), inner.GetLVTList());
    ASSERT_EQ(inner.GetLVTList()->GetCount(), 1);
    EXPECT_EQ(inner.GetLVTList()->Items()[0].strName, "level");
    inner.SetTableView(nullptr);
}
