/*
 * Tests two things against a freshly created project: how documents keep their title, modified
 * state, save and project entry in step, and how the output pane's model lists, selects and
 * follows messages. One fixture creates and opens the project before each test and gives typed
 * access to its documents; the second builds on it and adds a pane model fed together with the
 * static message centre. User prompts are read back from a recording prompter, and jumps, help and
 * focus from callbacks set on the model. Several tests close and reopen the project to prove that
 * a change reached the disk.
 */
#include "ProjectTestHost.h"

#include "app/OutputPaneModel.h"
#include "model/ErrorCenter.h"
#include "project/ProjCenter.h"

#include <sys/stat.h>

namespace {

// Gives a copy of the first entry in list order, so it stays usable after the project's own entry
// is changed or removed. Without a match the entry is default-constructed, which is why callers
// may test nFileID against 0.
structFileProp EntryOfProgType(const CTarvikApp& app, int progType)
{
    for (const structFileProp& e : *app.GetFileList())
        if (e.ProgType == progType) return e;
    return {};
}

} // namespace

class CDocBaseTest : public CProjectCommandTest {
protected:
    void SetUp() override
    {
        // The base fixture must be set up before a project can be made. A failed assertion here
        // keeps the test body from running.
        CProjectCommandTest::SetUp();
        NewProject();
        ASSERT_TRUE(m_app.IsProjectOpen());
    }
    CPlaceholderDoc* Open(int id)
    {
        // The cast yields null both when nothing was opened and when the document is of another
        // class. The check is a non-fatal one because ASSERT_NE cannot be used in a function that
        // returns a value, so callers assert the pointer again before using it.
        auto* doc = dynamic_cast<CPlaceholderDoc*>(m_app.OpenFileByID(id));
        EXPECT_NE(doc, nullptr) << id;
        return doc;
    }
};

TEST_F(CDocBaseTest, TheTitleCarriesTheModifiedMarkUntilTheSave)
{
    CPlaceholderDoc* doc = Open(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "MAIN");
    doc->SetModifiedFlag(true);
    doc->UpdateTitle();
    EXPECT_EQ(doc->GetTitle(), "MAIN *");
    // A second update must not append a second mark: the title is rebuilt from its base, not from
    // the title shown.
    doc->UpdateTitle();
    EXPECT_EQ(doc->GetTitle(), "MAIN *");
    ASSERT_TRUE(doc->DoFileSave());
    // No UpdateTitle call stands between the save and this check, so a successful save has to
    // refresh the title itself.
    EXPECT_EQ(doc->GetTitle(), "MAIN");
    // A very long base title is kept whole.
    doc->m_strTitleBase = std::string(2000, 'x');
    doc->SetModifiedFlag(true);
    doc->UpdateTitle();
    // 2000 characters of base title plus the two of " *" make 2002.
    EXPECT_EQ(doc->GetTitle().size(), 2002u);
}

TEST_F(CDocBaseTest, AReadOnlyOrMissingFileIsNotSaved)
{
    CPlaceholderDoc* doc = Open(1);
    ASSERT_NE(doc, nullptr);
    const std::string path = doc->GetPathName();
    doc->SetModifiedFlag(true);
    ::chmod(path.c_str(), 0444);
    m_prompter.Clear();
    EXPECT_FALSE(doc->DoFileSave());
    ::chmod(path.c_str(), 0644);
    // With the file gone the save must be refused as well, not create the file anew; the mode is
    // restored first so that only the absence is tested.
    std::filesystem::remove(path);
    EXPECT_FALSE(doc->DoFileSave());
    const std::string expected = "该文件不可写入，无法保存：\n" + path;
    // Each refused save reports once, and both causes give the same text with the path on its
    // second line.
    EXPECT_EQ(m_prompter.MessageTexts(), (std::vector<std::string>{expected, expected}));
    // The refused saves leave the document modified, so the unsaved changes are still known.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(CDocBaseTest, SavingAWizardSubroutineGivesItAnOrdinaryNumberOthersKeepTheirs)
{
    CProjCenter* centre = m_app.GetProjCenter();
    structFileProp sub = EntryOfProgType(m_app, k_nProgSubroutine);
    structFileProp interrupt = EntryOfProgType(m_app, k_nProgInterrupt);
    ASSERT_NE(sub.nFileID, 0);
    ASSERT_NE(interrupt.nFileID, 0);
    struct Case {
        int id;
        // POUID before and after the save: the subroutine's 260 becomes 0, its 5 stays 5, and the
        // interrupt's -1 stays -1. The order matters, since the second case leaves the 5 that is
        // looked for after reopening.
        int before, after;
    } cases[] = {{sub.nFileID, 260, 0}, {sub.nFileID, 5, 5}, {interrupt.nFileID, -1, -1}};
    for (const Case& c : cases) {
        structFileProp entry;
        ASSERT_TRUE(m_app.GetFileProp(c.id, entry));
        structFileProp changed = entry;
        changed.POUID = c.before;
        centre->UpdateFileProp(&entry, &changed, true);
        // Written before the document is saved, so that a modified project seen at the end of the
        // round can only come from the document's save.
        ASSERT_TRUE(m_app.SaveProjectFile());
        CPlaceholderDoc* doc = Open(c.id);
        ASSERT_NE(doc, nullptr);
        doc->SetModifiedFlag(true);
        ASSERT_TRUE(doc->DoFileSave());
        ASSERT_TRUE(m_app.GetFileProp(c.id, entry));
        EXPECT_EQ(entry.POUID, c.after) << c.before;
        EXPECT_FALSE(centre->IsModified()) << "the project file is written with the new number";
    }
    // The rewritten project file holds the number.
    const std::string project = m_app.GetProjectFilePath();
    m_app.CloseProject(false, true);
    ASSERT_NE(m_app.OpenProject(project), nullptr);
    structFileProp entry;
    ASSERT_TRUE(m_app.GetFileProp(sub.nFileID, entry));
    // The 5 comes from the second case, which used the same subroutine after the first had turned
    // its number into 0.
    EXPECT_EQ(entry.POUID, 5);
}

TEST_F(CDocBaseTest, PlacementRulesOfInstructions)
{
    CPlaceholderDoc* main = Open(1);
    structFileProp sub = EntryOfProgType(m_app, k_nProgSubroutine);
    structFileProp interrupt = EntryOfProgType(m_app, k_nProgInterrupt);
    CPlaceholderDoc* subDoc = Open(sub.nFileID);
    CPlaceholderDoc* intDoc = Open(interrupt.nFileID);
    ASSERT_TRUE(main && subDoc && intDoc);
    auto orphan = g_fCreatePlaceholderDocument(1); // a document without an entry: kind 3
    struct Case {
        CMDIDocBase* doc;
        const char* name;
        // The restriction picks the rule and the context decides within it: restriction 3 refuses
        // MOV in context 2 and accepts it in 1, while restriction 4 refuses TRANS in 1 and accepts
        // it in 2. For restrictions 0, 1 and 5 the cases also vary the program kind of the
        // document.
        int restriction, elemType, context;
        const char* code; // "" accepted
    } cases[] = {
        {main, "STL", 0, 5, 0, "E1112"},
        {main, "STL", 0, 5, 1, ""},
        {subDoc, "STL", 0, 5, 1, "E1112"},
        {orphan.get(), "MCR", 0, 5, 3, "E1112"},
        {subDoc, "SRET", 1, 5, 3, ""},
        {main, "SRET", 1, 5, 3, "E1113"},
        {main, "IRET", 2, 5, 3, "E1114"},
        {main, "MOV", 3, 5, 2, "E1117"},
        {main, "OUT", 3, 6, 2, "E1117"},
        {main, "MOV", 3, 5, 1, ""},
        {main, "TRANS", 4, 5, 1, "E1119"},
        {main, "TRANS", 4, 5, 2, ""},
        {intDoc, "CALL", 5, 5, 3, "E1118"},
        {main, "XYZ", 0xFFFF, -1, 3, "E0001"},
        {main, "LD", 7, 1, 3, ""},
    };
    for (const Case& c : cases) {
        structCheckInput input{c.name, c.name, c.restriction, c.elemType};
        // A marker text, to show that an accepted instruction leaves the caller's message
        // untouched.
        std::string message = "unchanged";
        const bool accepted = c.doc->CheckVerifyResult(&input, false, c.context, message);
        EXPECT_EQ(accepted, std::string(c.code).empty()) << c.name << " " << c.context;
        if (accepted) {
            EXPECT_EQ(message, "unchanged");
            continue;
        }
        // The expected text is looked up by its code instead of being spelled out here, so a
        // reworded message does not break the test.
        structErrorMessage record;
        record.strCode = c.code;
        ASSERT_TRUE(CErrorCenter::GetMessage(record)) << c.code;
        if (std::string(c.code) == "E1118") {
            EXPECT_EQ(message, record.strMessage); // used as it stands
        } else {
            // The other messages are templates: the instruction's name must have taken the place
            // of %s.
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
            EXPECT_EQ(message.find("%s"), std::string::npos) << message;
        }
    }
    // With false as the second argument the refusals above are only returned as text; the call
    // below passes true and must also show that same text, once.
    EXPECT_TRUE(m_prompter.Prompts().empty());
    structCheckInput boxed{"IRET", "IRET", 2, 5};
    std::string message;
    EXPECT_FALSE(main->CheckVerifyResult(&boxed, true, 3, message));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{message});
}

TEST_F(CDocBaseTest, FileServicesFailClearlyAndGoToLocations)
{
    m_prompter.Clear();
    EXPECT_EQ(m_app.OpenFileByID(9999), nullptr);
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{g_fLoadString(62201)});
    structFileProp sub = EntryOfProgType(m_app, k_nProgSubroutine);
    // The project entry stays while its file goes, which must give a different message from the
    // unknown ID above, one that names the path.
    std::filesystem::remove(sub.FileName);
    m_prompter.Clear();
    EXPECT_EQ(m_app.OpenFileByID(sub.nFileID), nullptr);
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{"文件不存在 " + sub.FileName});

    structFileProp mainEntry;
    ASSERT_TRUE(m_app.GetFileProp(1, mainEntry));
    EXPECT_TRUE(m_app.GotoFileLocation(mainEntry.FileName, 4, 2, -1, -1));
    auto* doc = dynamic_cast<CPlaceholderDoc*>(m_host.active);
    ASSERT_NE(doc, nullptr);
    // The location's kind follows the file type of the main program: 1 for an IL file, 2
    // otherwise.
    EXPECT_EQ(doc->Location().nKind, mainEntry.FileType == k_nFileIL ? 1 : 2);
    EXPECT_EQ(doc->Location().nLine, 4);
    EXPECT_FALSE(m_app.GotoFileLocation("/no/such/file", 1, 1, -1, -1));
    // Opening an open file activates its window.
    const size_t windows = m_host.documents.size();
    EXPECT_EQ(m_app.OpenFileByID(1), doc);
    EXPECT_EQ(m_host.documents.size(), windows);
}

TEST_F(CDocBaseTest, DeletingAProgramWritesTheProjectFileAtOnce)
{
    structFileProp sub = EntryOfProgType(m_app, k_nProgSubroutine);
    ASSERT_NE(Open(sub.nFileID), nullptr);
    const std::string project = m_app.GetProjectFilePath();
    m_app.RemoveFile(sub.nFileID);
    EXPECT_EQ(m_host.FindFileWindow(sub.nFileID), nullptr);
    // The removal has already been saved, so nothing is pending; reopening then confirms that the
    // entry is gone from the file too.
    EXPECT_FALSE(m_app.GetProjCenter()->IsModified());
    m_app.CloseProject(false, true);
    ASSERT_NE(m_app.OpenProject(project), nullptr);
    structFileProp entry;
    EXPECT_FALSE(m_app.GetFileProp(sub.nFileID, entry));
}

// ---- the output pane's logic ----

class COutputPaneTest : public CDocBaseTest {
protected:
    void TearDown() override
    {
        // The message centre is static and outlives the fixture, so its messages would otherwise
        // show up in the next test's counts.
        CErrorCenter::ClearAllMessage();
        CDocBaseTest::TearDown();
    }
    // A message added through the centre and handed to the model.
    void Add(int page, const std::string& code, int posKind = ERROR_POS_NONE, std::string file = "", int ldRow = 0,
             int ldCol = 0, int ilLine = 0)
    {
        auto* record = new structErrorMessage;
        record->strCode = code;
        record->strMessage = code + " text";
        record->nDisplayPage = page;
        record->nPosKind = posKind;
        record->strFile = std::move(file);
        record->nLDRow = ldRow;
        record->nLDCol = ldCol;
        record->nILLine = ilLine;
        // The same record goes to the centre and to the pane, as clearing a page has to empty
        // both.
        CErrorCenter::AddMessage(record);
        m_pane.OnOutputMessage(0, record);
    }
    COutputPaneModel m_pane;
};

TEST_F(COutputPaneTest, PagesListsAndClears)
{
    Add(ERROR_PAGE_COMM, "W2001");
    m_pane.SetActiveTab(COutputPaneModel::k_nTabFind);
    Add(ERROR_PAGE_CONVERT, "E0024");
    // The conversion message brings the compile tab to the front in place of the find tab, because
    // conversion and compile messages share one list.
    EXPECT_EQ(m_pane.ActiveTab(), COutputPaneModel::k_nTabCompile);
    Add(ERROR_PAGE_COMPILE, "E0025");
    EXPECT_EQ(m_pane.List(ERROR_PAGE_COMPILE).lines.size(), 2u);
    // Selection is zero-based and moves to the line just appended, here the second of two.
    EXPECT_EQ(m_pane.List(ERROR_PAGE_COMPILE).nSelected, 1);

    // Index 0 of page 1 goes to the top and is selected.
    structErrorMessage top;
    top.strMessage = "first";
    top.nDisplayPage = ERROR_PAGE_COMM;
    top.nLineIndex = 0;
    m_pane.OnOutputMessage(0, &top);
    EXPECT_EQ(m_pane.List(ERROR_PAGE_COMM).lines.front(), "first");
    EXPECT_EQ(m_pane.List(ERROR_PAGE_COMM).nSelected, 0);
    EXPECT_EQ(m_pane.ActiveTab(), COutputPaneModel::k_nTabComm);
    // Empty texts and index -1 are not shown.
    top.nLineIndex = -1;
    m_pane.OnOutputMessage(0, &top);
    top.nLineIndex = 0;
    top.strMessage.clear();
    m_pane.OnOutputMessage(0, &top);
    // Still two lines: "first" and the W2001 line it was put above.
    EXPECT_EQ(m_pane.List(ERROR_PAGE_COMM).lines.size(), 2u);

    // wParam 5 (the conversion page) empties the whole compile list and the centre's page 2.
    m_pane.OnOutputMessage(5, nullptr);
    EXPECT_TRUE(m_pane.List(ERROR_PAGE_COMPILE).lines.empty());
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 0u);
    EXPECT_EQ(m_pane.List(ERROR_PAGE_COMM).lines.size(), 2u);
    // A shown pane was asked for by an added line.
    bool shown = false;
    m_pane.fnShowPane = [&](bool show) { shown = show; };
    // Only the code is empty; Add still builds the text " text", so the line is not dropped as an
    // empty one.
    Add(ERROR_PAGE_FIND, "");
    EXPECT_TRUE(shown);
}

TEST_F(COutputPaneTest, GoToErrorIsEnabledForCodedCompileLinesOnly)
{
    Add(ERROR_PAGE_COMM, "W2001");
    Add(ERROR_PAGE_COMPILE, "E0024");
    EXPECT_FALSE(m_pane.IsGotoEnabled(ERROR_PAGE_COMM));
    EXPECT_TRUE(m_pane.IsGotoEnabled(ERROR_PAGE_COMPILE));
    EXPECT_TRUE(m_pane.IsLineCommandEnabled(ERROR_PAGE_COMM));
    Add(ERROR_PAGE_COMPILE, "");
    // The answer depends on the selected line, and adding the uncoded line has just selected it,
    // although a coded one is still in the list.
    EXPECT_FALSE(m_pane.IsGotoEnabled(ERROR_PAGE_COMPILE));
    // Index -1 clears the selection, which disables the line commands as well as the jump.
    m_pane.Select(ERROR_PAGE_COMPILE, -1);
    EXPECT_FALSE(m_pane.IsGotoEnabled(ERROR_PAGE_COMPILE));
    EXPECT_FALSE(m_pane.IsLineCommandEnabled(ERROR_PAGE_COMPILE));
}

TEST_F(COutputPaneTest, GoToDispatchesByPositionKind)
{
    struct Call {
        std::string file;
        int line, column, sfcRow, sfcColumn;
    };
    std::vector<Call> calls;
    int systemBlock = 0, focus = 0;
    m_pane.fnGotoFileLocation = [&](const std::string& f, int l, int c, int r, int s) {
        calls.push_back({f, l, c, r, s});
        return true;
    };
    m_pane.fnShowSystemBlock = [&](int) { ++systemBlock; };
    m_pane.fnFocusActiveChild = [&] { ++focus; };
    struct Case {
        int posKind;
        std::string file;
        int ldRow, ldCol, ilLine;
        // A negative LD row or IL line, an empty file name or a missing position kind prevents the
        // jump. The LD-in-SFC case jumps even with row -1.
        bool jumps;
    } cases[] = {
        {ERROR_POS_LD, "a.LD", 3, 4, 0, true},   {ERROR_POS_LD, "a.LD", -1, 4, 0, false},
        {ERROR_POS_LD_IN_SFC, "s.SFC", -1, 0, 0, true}, {ERROR_POS_SFC, "s.SFC", 1, 2, 0, true},
        {ERROR_POS_IL, "i.IL", 0, 0, 7, true},   {ERROR_POS_IL, "i.IL", 0, 0, -1, false},
        {ERROR_POS_NONE, "i.IL", 0, 0, 0, false}, {ERROR_POS_LD, "", 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        Add(ERROR_PAGE_COMPILE, "E0024", c.posKind, c.file, c.ldRow, c.ldCol, c.ilLine);
        // Add has selected the new line, so the jump acts on this case although the lines of
        // earlier cases remain in the list.
        m_pane.GotoLocation(ERROR_PAGE_COMPILE);
        EXPECT_EQ(calls.size(), c.jumps ? 1u : 0u) << c.posKind << " " << c.ldRow;
        if (c.jumps && c.posKind == ERROR_POS_IL) {
            EXPECT_EQ(calls[0].line, 7);
        }
        if (c.jumps && c.posKind == ERROR_POS_LD) {
            // A plain ladder position has no place in a chart, so -1 is passed for the SFC row.
            EXPECT_EQ(calls[0].sfcRow, -1);
        }
    }
    Add(ERROR_PAGE_COMPILE, "E0024", ERROR_POS_SYSBLOCK);
    m_pane.GotoLocation(ERROR_PAGE_COMPILE);
    // A system block position carries no file and goes to its own callback instead.
    EXPECT_EQ(systemBlock, 1);
    // A communication line only gives the editor the focus.
    calls.clear();
    Add(ERROR_PAGE_COMM, "W2001", ERROR_POS_LD, "a.LD", 1, 1);
    m_pane.DoubleClick(ERROR_PAGE_COMM);
    EXPECT_TRUE(calls.empty());
    // The count covers the whole test, so it also shows that none of the compile-line jumps called
    // the focus callback.
    EXPECT_EQ(focus, 1);
}

TEST_F(COutputPaneTest, HelpOnlyForACodeAndNotInTheEnglishUI)
{
    std::vector<std::string> asked;
    m_pane.fnShowHelp = [&](const std::string& code) { asked.push_back(code); };
    Add(ERROR_PAGE_COMPILE, "");
    EXPECT_FALSE(m_pane.Help(ERROR_PAGE_COMPILE));
    Add(ERROR_PAGE_COMPILE, "E0024");
    EXPECT_TRUE(m_pane.Help(ERROR_PAGE_COMPILE));
    EXPECT_EQ(asked, std::vector<std::string>{"E0024"});
    g_fSetUILangID(1033);
    EXPECT_FALSE(m_pane.Help(ERROR_PAGE_COMPILE));
    // The language setting is global, so it is put back for the tests that follow.
    g_fSetUILangID(2052);
    // Still the single request from before: the refused calls never reached the help callback.
    EXPECT_EQ(asked.size(), 1u);
}
