/*
 * Drives the project tree through selections, menu commands, in-place renames and property
 * dialogs, then checks the visible nodes against the project data and files behind them. The
 * fixture opens a new project and attaches a tree to a recording host. Tests either change the
 * project directly and call Rebuild, or issue tree commands and look at the nodes afterwards.
 * Answers to dialogs and questions are prepared before the command that asks for them. The two
 * property dialogs are also tested alone on a hand-made file list, and the last test follows the
 * instruction tree as the active editor changes.
 */
#include "ProjectTestHost.h"

#include "app/EditorRegistration.h"
#include "app/FilePropSet.h"
#include "editors/lcd/LCDFilePropDlg.h"
#include "app/WorkSpaceTreeCtrl.h"
#include "app/ZhiLingTreeModel.h"
#include "defs/HWLexer.h"
#include "defs/ThreadLanguage.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ModCharacter.h"
#include "model/VarTable.h"
#include "project/ProjCenter.h"
#include "platform/tests/LastOf.h"

namespace {

std::string Text(unsigned id) { return g_fLoadString(id); }

// A null node gives an empty list, so a missing branch shows up as a failed comparison instead of
// a crash.
std::vector<std::string> Texts(const structTreeNode* node)
{
    std::vector<std::string> out;
    if (node)
        for (auto& c : node->children) out.push_back(c->strText);
    return out;
}

// Looks at direct children only and returns the first match. Unlike Texts it needs a node that is
// not null.
structTreeNode* Child(structTreeNode* node, const std::string& text)
{
    for (auto& c : node->children)
        if (c->strText == text) return c.get();
    return nullptr;
}

// A tree host that records what the tree asked of the frame and answers the
// dialogs as a user would.
class CRecordingTreeHost : public IProjectTreeHost {
public:
    std::function<bool(CFilePropSet&)> fnFileProp;
    std::function<bool(CLCDFilePropDlg&)> fnLcdProp;
    std::vector<std::pair<int, std::string>> renamed;
    // Without a scripted function the dialog counts as cancelled.
    bool RunFilePropSet(CFilePropSet& d) override { return fnFileProp && fnFileProp(d); }
    bool RunLCDFileProp(CLCDFilePropDlg& d) override { return fnLcdProp && fnLcdProp(d); }
    void UpdateRenamedProgram(int id, const std::string& path) override { renamed.emplace_back(id, path); }
};

// Stands in for an open editor of any file type. It logs drops and inserts as text, so a test can
// compare order and arguments in one go.
class CRecordingDoc : public CPlaceholderDoc {
public:
    using CPlaceholderDoc::CPlaceholderDoc;
    std::vector<std::string> calls;
    void DropInstruction(const std::string& n, int x, int y) override
    {
        calls.push_back("drop " + n + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void InsertInstruction(const std::string& n) override { calls.push_back("insert " + n); }
    bool CanDropInstruction(const std::string& n, int, int) override { return n == "LD"; }
};

// For tests without the application fixture. The destructor takes the global pointer away before
// the prompter member is destroyed.
struct CScriptedPrompterGuard {
    platform::CScriptedPrompter prompter;
    CScriptedPrompterGuard() { platform::g_fSetPrompter(&prompter); }
    ~CScriptedPrompterGuard() { platform::g_fSetPrompter(nullptr); }
};

class CProjectTreeTest : public CProjectCommandTest {
protected:
    void SetUp() override
    {
        CProjectCommandTest::SetUp();
        // The project has to be open before the tree is created over the application.
        NewProject("Pump");
        m_tree = std::make_unique<CWorkSpaceTreeCtrl>(m_app, &m_treeHost);
        // Forgets whatever creating the project prompted, so each test counts messages from zero.
        m_prompter.Clear();
    }
    // The model without any optional feature, from a library whose name has no analog page.
    void NoFeatures()
    {
        m_app.GetDCenter()->SetModCharacter(structModCharacter{});
        m_app.GetDCenter()->SetHardwareFile(m_dir.File("Config/QX310KB.so"), m_app.GetHWLexer());
    }
    void SetModel(const std::string& model)
    {
        CProjCenter* p = m_app.GetProjCenter();
        // Only the model changes; the other three values are handed back as they were.
        p->SetProjectInfo(model, p->GetDescription(), p->GetModelLibraryPath(), p->GetDefaultEditor());
    }
    void Rebuild()
    {
        // Clearing first drops nodes built for the previous model, so the refresh starts from an
        // empty tree.
        m_tree->ClearTree();
        m_tree->RefreshTree();
    }
    // Adds a file behind the tree's back, so callers need Rebuild to see it. The default for pou
    // is -2, meaning leave it alone, because -1 is itself a usable value: an interrupt program
    // with no event set.
    int AddFile(int prog, int type, const std::string& caption, int pou = -2)
    {
        const int id = m_app.NewFile(prog, type, false);
        structFileProp e;
        EXPECT_TRUE(m_app.GetFileProp(id, e));
        // The update takes the old and the new state, so the original is kept and a copy is
        // edited.
        structFileProp c = e;
        c.Caption = caption;
        if (pou != -2) c.POUID = pou;
        m_app.GetProjCenter()->UpdateFileProp(&e, &c, true);
        // The path follows the caption, but the file on disk still has its first name. It is moved
        // here so that the project and the disk agree.
        const std::string path = m_app.GetProjCenter()->RefreshFilePath(id);
        if (path != e.FileName) std::filesystem::rename(e.FileName, path);
        return id;
    }
    // Null when the current model has no such branch, as with the LCD settings on a model without
    // a screen.
    structTreeNode* Node(CWorkSpaceTreeCtrl::EnumNode n) { return m_tree->Node(n); }

    // Declared before the tree, which holds a pointer to it, so that it is destroyed after the
    // tree.
    CRecordingTreeHost m_treeHost;
    std::unique_ptr<CWorkSpaceTreeCtrl> m_tree;
};

} // namespace

TEST_F(CProjectTreeTest, AModelWithoutOptionalFeaturesHasThreePagesAndOpensTheSheetOnTheChosenPage)
{
    // The system block's pages as the program registers them at start.
    g_fRegisterSystemBlockPages();
    NoFeatures();
    Rebuild();
    structTreeNode* block = Node(CWorkSpaceTreeCtrl::k_nSysBlock);
    EXPECT_EQ(Texts(block), (std::vector<std::string>{"输出表", "设置时间", "通讯口"}));
    // A page node carries its position in nData, where a program node carries its file id.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(block->children[static_cast<size_t>(i)]->nData, i);
    m_tree->Select(Child(block, "通讯口"));
    EXPECT_EQ(m_tree->ContextMenu().nMenuId, 349);
    ASSERT_TRUE(m_tree->IsEnabled(treecmd::ID_OPEN));
    m_tree->OnCommand(treecmd::ID_OPEN);
    // The third child was selected, so its position 2 reaches the frame.
    EXPECT_EQ(m_host.shownSystemBlockPage, 2);
    // A page's position is no file id: Delete on it removes nothing.
    const size_t files = m_app.GetFileList()->size();
    m_tree->OnDeleteKey();
    EXPECT_EQ(m_app.GetFileList()->size(), files);
    // No question was asked either, so the key was ignored before the confirmation.
    EXPECT_TRUE(m_prompter.Prompts().empty());
}

TEST_F(CProjectTreeTest, TheLcdModelShowsItsScreensAndOtherModelsShowNone)
{
    // The 3 is the screen number that shows up later in the caption as (ID=3).
    const int screen = AddFile(k_nProgNone, k_nFileLcdScreen, "Main", 3);
    Rebuild();
    EXPECT_EQ(Node(CWorkSpaceTreeCtrl::k_nLcdSettings), nullptr);
    for (auto& c : m_tree->Root()->children) EXPECT_NE(c->strText, "LCD设置");
    // The file stays in the project although this model gives it no node; the model change below
    // makes it appear.
    EXPECT_EQ(m_tree->FindFileItem(screen), nullptr);

    SetModel("QXNR-4410KG");
    Rebuild();
    ASSERT_NE(Node(CWorkSpaceTreeCtrl::k_nScreens), nullptr);
    EXPECT_EQ(Texts(Node(CWorkSpaceTreeCtrl::k_nLcdSettings)), (std::vector<std::string>{"画面管理", "系统设定"}));
    EXPECT_EQ(Texts(Node(CWorkSpaceTreeCtrl::k_nScreens)), std::vector<std::string>{"(ID=3)Main"});
    EXPECT_EQ(m_tree->Root()->strText, "Pump.tvp ( QXNR-4410KG )");
    // A screen may be deleted while monitoring; the main program is never deleted.
    m_host.monitoring = true;
    // Looked up again after Rebuild, since nodes from the earlier tree are gone.
    m_tree->Select(m_tree->FindFileItem(screen));
    EXPECT_EQ(m_tree->ContextMenu().nMenuId, 420);
    EXPECT_TRUE(m_tree->IsEnabled(treecmd::ID_DELETE));
    m_host.monitoring = false;
    // File 1 is the main program of a new project.
    m_tree->Select(m_tree->FindFileItem(1));
    // Called without asking IsEnabled, so the handler itself has to refuse, and it does so before
    // any question.
    m_tree->OnDelete();
    EXPECT_TRUE(m_prompter.Prompts().empty());
    structFileProp main;
    EXPECT_TRUE(m_app.GetFileProp(1, main));
    // The screen goes after the question.
    m_tree->Select(m_tree->FindFileItem(screen));
    // The answer is queued first, because OnDelete asks and acts within the one call.
    m_prompter.Push(platform::EnumPromptAnswer::Ok);
    m_tree->OnDelete();
    EXPECT_EQ(m_tree->FindFileItem(screen), nullptr);
    // The variable only serves as a buffer here; the point is that the lookup fails.
    EXPECT_FALSE(m_app.GetFileProp(screen, main));
}

TEST_F(CProjectTreeTest, ProgramsSortByKindThenCaptionIgnoringCase)
{
    // Files are added in nearly the reverse of the expected order, so creation order cannot pass.
    // This caption would come first by name alone, yet it has to end up last because it is an
    // interrupt.
    AddFile(k_nProgInterrupt, 9, "aaa");
    AddFile(k_nProgSubroutine, 9, "b");
    AddFile(k_nProgSubroutine, 9, "A");
    Rebuild();
    std::vector<std::string> texts = Texts(Node(CWorkSpaceTreeCtrl::k_nPrograms));
    // Subroutines of a new project come between MAIN and the interrupts; only the order matters here.
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_EQ(at("MAIN"), 0);
    EXPECT_LT(at("A"), at("b"));
    EXPECT_LT(at("b"), at("aaa"));
    // Kinds may repeat but never fall along the list. The comparison relies on the enumerators
    // rising from main through subroutine to interrupt.
    int kind = k_nProgMain;
    for (auto& item : Node(CWorkSpaceTreeCtrl::k_nPrograms)->children) {
        structFileProp e;
        ASSERT_TRUE(m_app.GetFileProp(item->nData, e));
        EXPECT_GE(e.ProgType, kind) << item->strText;
        kind = e.ProgType;
    }
    // The tree follows a caption change and a removal.
    structFileProp e;
    // This node may not survive the refresh below, so its file id is copied into e and the pointer
    // is not used again.
    const structTreeNode* b = Child(Node(CWorkSpaceTreeCtrl::k_nPrograms), "b");
    ASSERT_TRUE(m_app.GetFileProp(b->nData, e));
    m_app.RemoveFile(e.nFileID);
    // A refresh without ClearTree has to drop the node of a file that the application removed on
    // its own.
    m_tree->RefreshTree();
    EXPECT_EQ(Child(Node(CWorkSpaceTreeCtrl::k_nPrograms), "b"), nullptr);
}

TEST_F(CProjectTreeTest, TheMenuFollowsTheItemAndNothingSelectedGivesTheDisabledProgramMenu)
{
    Rebuild();
    m_tree->Select(nullptr);
    structTreeMenu menu = m_tree->ContextMenu();
    EXPECT_EQ(menu.nMenuId, 348);
    m_tree->Select(nullptr);
    // With no selection the program menu still appears, but each of its commands is disabled.
    for (int id : menu.items) EXPECT_FALSE(m_tree->IsEnabled(id)) << id;
    // A menu id of 0 means that the node has no context menu.
    struct Case {
        CWorkSpaceTreeCtrl::EnumNode node;
        int menu;
    } cases[] = {{CWorkSpaceTreeCtrl::k_nRoot, 346},    {CWorkSpaceTreeCtrl::k_nPrograms, 347},
                 {CWorkSpaceTreeCtrl::k_nDataBlock, 349}, {CWorkSpaceTreeCtrl::k_nMonitor, 375},
                 {CWorkSpaceTreeCtrl::k_nGVT, 421},       {CWorkSpaceTreeCtrl::k_nSysBlock, 0},
                 {CWorkSpaceTreeCtrl::k_nXRefGroup, 0}};
    for (const Case& c : cases) {
        m_tree->Select(Node(c.node));
        EXPECT_EQ(m_tree->ContextMenu().nMenuId, c.menu) << c.node;
    }
    // A single table has its own menu, 422, while the group above it has 421.
    m_tree->Select(Node(CWorkSpaceTreeCtrl::k_nGVT)->children.front().get());
    EXPECT_EQ(m_tree->ContextMenu().nMenuId, 422);
    m_tree->Select(m_tree->FindFileItem(1));
    EXPECT_EQ(m_tree->ContextMenu().nMenuId, 348);
    EXPECT_TRUE(m_tree->IsEnabled(treecmd::ID_PROPERTIES));
    // A non-zero count makes the host report a pending action, which has to block encryption and
    // deletion even on a selected program.
    m_host.pending = 1;
    EXPECT_FALSE(m_tree->IsEnabled(treecmd::ID_CRYPT));
    EXPECT_FALSE(m_tree->IsEnabled(treecmd::ID_DELETE));
    m_host.pending = 0;
}

TEST_F(CProjectTreeTest, TheNinthMonitorTableAndTheNinthGlobalTableAreRefused)
{
    Rebuild();
    while (m_app.GetMonitorTableCount() < 8) m_tree->OnAddMonitorTable();
    EXPECT_TRUE(m_prompter.Prompts().empty());
    // The command refreshes the tree by itself, so no Rebuild is needed between additions.
    EXPECT_EQ(Node(CWorkSpaceTreeCtrl::k_nMonitor)->children.size(), 8u);
    m_tree->OnAddMonitorTable();
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{"元件监控表不能超过 8 个"});
    EXPECT_EQ(m_app.GetMonitorTableCount(), 8);

    m_prompter.Clear();
    // The project starts with the default table, so seven additions make eight.
    for (int i = 1; i < 8; ++i) m_tree->OnAddTable();
    EXPECT_EQ(Texts(Node(CWorkSpaceTreeCtrl::k_nGVT)).front(), "默认变量表");
    // The default table holds index 0, so the number in a later name equals its index: index 2 is
    // 变量表_2.
    EXPECT_EQ(Texts(Node(CWorkSpaceTreeCtrl::k_nGVT))[2], "变量表_2");
    m_tree->OnAddTable();
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{"全局变量表不能超过 8 个"});
    // The tables were written with the global variable file and read back.
    CGVTTable stored;
    // A fresh object reads the file, so tables that exist only in memory would not pass.
    ASSERT_TRUE(stored.OpenFile(m_app.GetFileNameByType(k_nFileGVT)));
    EXPECT_EQ(stored.GetList().GetarrayFileIdSize(), 8);
    EXPECT_EQ(stored.GetList().Tables()[3].strName, "变量表_3");
}

TEST_F(CProjectTreeTest, SubroutinesBeyondTheModelMaximumAreRefused)
{
    int subs = 0, ints = 0, maxSubs = 0, maxInts = 0;
    m_app.GetPOUCounts(subs, ints, maxSubs, maxInts);
    // With a maximum of 0 the loop below would add nothing and the refusal would say little about
    // the limit.
    ASSERT_GT(maxSubs, 0);
    // Starts from the present count, because a new project may already contain subroutines.
    for (int i = subs; i < maxSubs; ++i) m_app.NewFile(k_nProgSubroutine, 9, false);
    m_prompter.Clear();
    // These files were added through the application, so the tree has not seen them yet.
    Rebuild();
    m_tree->OnAddSubroutine();
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{"子程序不能超过 " + std::to_string(maxSubs) + " 个"});
    m_app.GetPOUCounts(subs, ints, maxSubs, maxInts);
    // The refused command left the count at the maximum.
    EXPECT_EQ(subs, maxSubs);
}

TEST_F(CProjectTreeTest, RenamingRefusesDuplicatesAndTheDefaultNameAndEscapeRenamesNothing)
{
    Rebuild();
    // Adds a second table, since the default one can be neither renamed nor deleted.
    m_tree->OnAddTable();
    structTreeNode* tables = Node(CWorkSpaceTreeCtrl::k_nGVT);
    m_tree->Select(tables->children.front().get());
    EXPECT_FALSE(m_tree->IsEnabled(treecmd::ID_RENAME_GVT));
    EXPECT_FALSE(m_tree->IsEnabled(treecmd::ID_DELETE_GVT));
    std::string text;
    // BeginRename refuses on its own, not just through the disabled menu command.
    EXPECT_FALSE(m_tree->BeginRename(text));

    m_tree->Select(tables->children.back().get());
    // Fills text with the current caption, which later checks use to show that nothing changed.
    ASSERT_TRUE(m_tree->BeginRename(text));
    const std::string refused = "默认变量表";
    // False means the name was refused and the edit stays open, so the next EndRename needs no new
    // BeginRename.
    EXPECT_FALSE(m_tree->EndRename(&refused));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(63160)});
    EXPECT_EQ(tables->children.back()->strText, text);
    // Escape ends the edit without a rename.
    const std::string typed = "Motors";
    // A null pointer stands for Escape. The result is true because the edit is over, even though
    // nothing was renamed.
    EXPECT_TRUE(m_tree->EndRename(nullptr));
    EXPECT_EQ(tables->children.back()->strText, text);
    ASSERT_TRUE(m_tree->BeginRename(text));
    EXPECT_TRUE(m_tree->EndRename(&typed));
    EXPECT_EQ(tables->children.back()->strText, "Motors");
    // The new name has to reach the stored table list as well as the node.
    EXPECT_EQ(g_fLastOf(m_app.GetDCenter()->GetGVTList()->Tables()).strName, "Motors");

    // Monitor tables: another table's caption names an existing file.
    m_tree->OnAddMonitorTable();
    // Two tables are needed so that one can try to take the other's caption.
    m_tree->OnAddMonitorTable();
    structTreeNode* monitors = Node(CWorkSpaceTreeCtrl::k_nMonitor);
    ASSERT_GE(monitors->children.size(), 2u);
    const std::string other = monitors->children.front()->strText;
    m_tree->Select(monitors->children.back().get());
    m_prompter.Clear();
    ASSERT_TRUE(m_tree->BeginRename(text));
    EXPECT_FALSE(m_tree->EndRename(&other));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(63160)});
    // An empty name has its own message, 63159, apart from 63160 for a duplicate.
    const std::string empty;
    m_prompter.Clear();
    EXPECT_FALSE(m_tree->EndRename(&empty));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(63159)});
    // A good name moves the file on disk.
    const int id = monitors->children.back()->nData;
    std::string oldPath, newPath;
    // Read before the rename, so that the old file can be shown to be gone afterwards.
    m_app.GetFilePathByID(id, oldPath);
    const std::string fresh = "Pumps";
    // Completes the edit begun before the two refusals.
    EXPECT_TRUE(m_tree->EndRename(&fresh));
    m_app.GetFilePathByID(id, newPath);
    EXPECT_NE(oldPath, newPath);
    EXPECT_FALSE(Exists(oldPath));
    EXPECT_TRUE(Exists(newPath));
    EXPECT_EQ(m_tree->FindFileItem(id)->strText, "Pumps");
    ASSERT_FALSE(m_treeHost.renamed.empty());
    // The frame is told the file id and the new path, so an open window could follow the file.
    EXPECT_EQ(g_fLastOf(m_treeHost.renamed), std::make_pair(id, newPath));
}

TEST_F(CProjectTreeTest, EncryptionOnAModelWithoutItGoesToTheOutputPane)
{
    structModCharacter features = m_app.GetDCenter()->GetModCharacter();
    // Only this feature is switched off; the others keep the values of the model.
    features.CryptSupport = 0;
    m_app.GetDCenter()->SetModCharacter(features);
    Rebuild();
    // The messages are shared static state, so they are cleared to make index 0 the one reported
    // here.
    CErrorCenter::ClearAllMessage();
    m_tree->Select(m_tree->FindFileItem(1));
    // The handler is called directly, so the refusal comes from it and not from a disabled menu
    // item.
    m_tree->OnCrypt();
    ASSERT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 1u);
    structErrorMessage message;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, message));
    EXPECT_EQ(message.strCode, "E1132");
    structFileProp main;
    m_app.GetFileProp(1, main);
    // The program must remain unencrypted after the refusal.
    EXPECT_EQ(main.bCrypted, 0);
}

TEST_F(CProjectTreeTest, ProgramPropertiesRenameTheFileAndRefuseDuplicates)
{
    const int sub = AddFile(k_nProgSubroutine, 9, "Valve");
    Rebuild();
    m_tree->Select(m_tree->FindFileItem(sub));
    // Plays a user who tries twice. Trimmed and compared without case, the first name equals MAIN
    // and is refused; the second is trimmed to Gate and accepted.
    m_treeHost.fnFileProp = [](CFilePropSet& d) {
        EXPECT_EQ(d.HeightReduction(), 30);
        d.m_strName = "  main ";
        // Were the duplicate accepted, the dialog would end here and the message check below would
        // fail.
        if (d.OnOK()) return true;
        d.m_strName = " Gate ";
        return d.OnOK();
    };
    std::string oldPath;
    m_app.GetFilePathByID(sub, oldPath);
    m_tree->OnProperties();
    EXPECT_EQ(m_prompter.MessageTexts().size(), 1u) << testing::PrintToString(m_prompter.MessageTexts());
    // One message in all: the first attempt caused it and the second passed silently.
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(62936)});
    structFileProp e;
    ASSERT_TRUE(m_app.GetFileProp(sub, e));
    EXPECT_EQ(e.Caption, "Gate");
    // Accepting the dialog moves the file on disk too, since its path follows the caption.
    EXPECT_FALSE(Exists(oldPath));
    EXPECT_TRUE(Exists(e.FileName));
    EXPECT_EQ(m_tree->FindFileItem(sub)->strText, "Gate");
}

TEST(FilePropSetTest, EventTextLengthsDuplicatesAndEditability)
{
    std::list<structFileProp> files(2);
    files.front().nFileID = 1;
    files.front().ProgType = k_nProgMain;
    files.front().Caption = "MAIN";
    files.back().nFileID = 2;
    files.back().ProgType = k_nProgInterrupt;
    files.back().Caption = "INT_1";
    // A value of -1 means that no event is chosen, which the dialog shows as 未设置.
    files.back().POUID = -1;
    CScriptedPrompterGuard guard;
    // The edited entry is also in the list, so the duplicate check has to leave out its own file.
    CFilePropSet interrupt(files.back(), true, nullptr, &files);
    interrupt.OnInitDialog();
    EXPECT_EQ(interrupt.m_strEventText, "未设置");
    EXPECT_EQ(interrupt.HeightReduction(), 0);
    // The chooser gets the interrupt programs only.
    EXPECT_EQ(interrupt.InterruptPrograms(), (std::vector<std::pair<std::string, int>>{{"INT_1", -1}}));
    // The program's own name passes, also in other case and with a trailing space. Twenty
    // characters are accepted and twenty-one refused without a message, while duplicate, blank and
    // malformed names each bring their own text.
    struct Case {
        std::string name;
        bool ok;
        std::vector<std::string> messages;
    } cases[] = {{"INT_1", true, {}},
                 {"int_1 ", true, {}},
                 {"Main", false, {"程序名称与其他程序重复"}},
                 {std::string(21, 'a'), false, {}},
                 {std::string(20, 'a'), true, {}},
                 {"   ", false, {"程序名称不能为空"}},
                 {"1abc", false, {"程序名称不合法，请重新输入"}}};
    for (const Case& c : cases) {
        // One dialog serves all cases, so earlier messages are removed before each comparison.
        guard.prompter.Clear();
        interrupt.m_strName = c.name;
        EXPECT_EQ(interrupt.OnOK(), c.ok) << c.name;
        EXPECT_EQ(guard.prompter.MessageTexts(), c.messages) << c.name;
    }
    CFilePropSet readOnly(files.front(), false, nullptr, &files);
    readOnly.OnInitDialog();
    EXPECT_FALSE(readOnly.OkEnabled());
    // OnOK refuses as well, so a read-only dialog cannot be accepted around its disabled button.
    EXPECT_FALSE(readOnly.OnOK());
    // The sheet shrinks by 30 when the event row is hidden; the interrupt program above shows that
    // row and gives 0.
    EXPECT_EQ(readOnly.HeightReduction(), 30);
    EXPECT_FALSE(readOnly.ShowsEventRow());
}

TEST_F(CProjectTreeTest, InterruptThreeShowsItsSourceDescription)
{
    std::map<unsigned, std::string> sources;
    ASSERT_TRUE(m_app.GetHWLexer()->GetIntList(sources));
    // Has to hold before the lookup with sources[3] below, which would otherwise insert an empty
    // description.
    ASSERT_TRUE(sources.count(3));
    // Built by hand and never added to the project; the event text comes from the number and the
    // lexer alone.
    structFileProp entry;
    entry.ProgType = k_nProgInterrupt;
    entry.POUID = 3;
    CFilePropSet dialog(entry, true, m_app.GetHWLexer(), m_app.GetFileList());
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.m_strEventText, sources[3] + "（中断号=3）");
}

TEST(LCDFilePropDlgTest, CaptionAndNumberChecks)
{
    std::list<structFileProp> files(2);
    for (auto& f : files) f.FileType = k_nFileLcdScreen;
    files.front().nFileID = 1;
    files.front().Caption = "Main";
    files.front().POUID = 1;
    files.back().nFileID = 2;
    files.back().Caption = "Alarm";
    files.back().POUID = 2;
    CScriptedPrompterGuard guard;
    // Edits screen 2, so its own caption and number are no duplicates.
    CLCDFilePropDlg dialog(files.back(), &files);
    dialog.OnInitDialog();
    // MAIN collides with Main because case is ignored, and number 1 belongs to the other screen.
    // Number 256 is refused without a message. The last case has a free number and a caption that
    // is valid once trimmed.
    struct Case {
        std::string caption;
        int number;
        std::vector<std::string> messages;
        bool ok;
    } cases[] = {{"MAIN", 2, {"画面名称与其他画面重复"}, false}, {"Alarm", 1, {"画面ID与其他画面重复"}, false},
                 {"Alarm", 256, {}, false},                     {" Alarms ", 7, {}, true}};
    for (const Case& c : cases) {
        guard.prompter.Clear();
        dialog.m_strCaption = c.caption;
        dialog.m_nNumber = c.number;
        EXPECT_EQ(dialog.OnOK(), c.ok) << c.caption;
        EXPECT_EQ(guard.prompter.MessageTexts(), c.messages) << c.caption;
    }
    // After acceptance the member holds the trimmed caption, not the typed one.
    EXPECT_EQ(dialog.m_strCaption, "Alarms");
}

TEST_F(CProjectTreeTest, InstructionTreeFollowsTheEditorKindAndTheLocale)
{
    // The language is shared by whatever runs later on this thread, so it is put back at the end.
    const unsigned short before = defs::g_fGetThreadLangID();
    CZhiLingTreeModel tree(m_app);
    auto doc = std::make_unique<CRecordingDoc>(k_nFileIL);
    // A plain pointer is kept because ownership moves to the host on the next line.
    CRecordingDoc* il = doc.get();
    m_host.documents.push_back(std::move(doc));
    // The tree finds its target through the host's active document, so this decides who receives
    // drops and inserts.
    m_host.active = il;
    // Set before the first activation, because the item texts are loaded in the current language.
    defs::g_fSetThreadLangID(2052);
    tree.OnEditorViewActivated(0);
    EXPECT_EQ(tree.GetKind(), 2);
    ASSERT_FALSE(tree.Groups().empty());
    int group = -1, item = -1;
    // Finds the LD entry. The prefix includes the bracket after the name, so longer names that
    // begin with LD do not match. The outer loop ends once group is set.
    for (size_t g = 0; g < tree.Groups().size() && group < 0; ++g)
        for (size_t i = 0; i < tree.Groups()[g].items.size(); ++i)
            if (tree.Groups()[g].items[i].rfind("LD\xEF\xBC\x88", 0) == 0) {
                group = static_cast<int>(g);
                item = static_cast<int>(i);
                break;
            }
    ASSERT_GE(group, 0);
    // The name is the part of the item text before its bracket.
    EXPECT_EQ(CZhiLingTreeModel::InstructionName(tree.ItemText(group, item)), "LD");
    // Drop and insert carry the name (and the screen point); a group carries nothing.
    EXPECT_TRUE(tree.CanDrop(group, item, 10, 20));
    EXPECT_TRUE(tree.Drop(group, item, 640, 480));
    EXPECT_TRUE(tree.Insert(group, item));
    // An item index of -1 means the group itself.
    EXPECT_FALSE(tree.Insert(group, -1));
    EXPECT_FALSE(tree.Drop(group, -1, 1, 1));
    // Exactly two entries: neither the CanDrop query nor the refused group calls reached the
    // document's log.
    EXPECT_EQ(il->calls, (std::vector<std::string>{"drop LD 640,480", "insert LD"}));
    // Help for a group uses its caption, and help for an item uses the bare instruction name.
    EXPECT_EQ(tree.HelpKeyword(group, -1), tree.Groups()[static_cast<size_t>(group)].strCaption);
    EXPECT_EQ(tree.HelpKeyword(group, item), "LD");

    // Ladder after IL rebuilds; a second ladder does not; a table keeps the set.
    auto ld = std::make_unique<CRecordingDoc>(k_nFileLD);
    CRecordingDoc* ladder = ld.get();
    m_host.documents.push_back(std::move(ld));
    m_host.active = ladder;
    // The revision changes when the set is rebuilt, which shows a reload even where the groups
    // look alike.
    unsigned revision = tree.Revision();
    tree.OnEditorViewActivated(1);
    EXPECT_EQ(tree.GetKind(), 1);
    EXPECT_NE(tree.Revision(), revision);
    revision = tree.Revision();
    tree.OnEditorViewActivated(1);
    // The same kind again keeps the loaded set, so the revision stays.
    EXPECT_EQ(tree.Revision(), revision);
    // View type 3 has no instruction set of its own, so the ladder set remains.
    tree.OnEditorViewActivated(3);
    EXPECT_EQ(tree.GetKind(), 1);
    EXPECT_EQ(tree.Revision(), revision);

    defs::g_fSetThreadLangID(1033);
    // The ladder set is already loaded, so a forced update is used to reload the texts in the new
    // language.
    tree.UpdateInstructionTree(true);
    bool plain = false;
    // Here the name is followed by a plain bracket, unlike the character searched for under
    // language 2052. One match is enough.
    for (const auto& g : tree.Groups())
        for (const auto& text : g.items) plain = plain || text.rfind("LD(", 0) == 0;
    EXPECT_TRUE(plain);
    tree.ClearTree();
    EXPECT_TRUE(tree.Groups().empty());
    // Kind 0 means that no set is loaded.
    EXPECT_EQ(tree.GetKind(), 0);
    defs::g_fSetThreadLangID(before);
}
