// A project another IDE has open, opened here read-only: every command that
// writes project files, run as a user runs it, writes nothing into the
// project's folder (its lock file aside). A command that must write asks
// first, and writes only into a copy saved under a new name; declined, it
// does nothing. The project is of the display model, so that its LCD
// screens are among the files, with the pulse-output wizard installed.

#include "LcdBoxPlacement.h"
#include "MenuClick.h"
#include "ProjectDiskSupport.h"
#include "SimFrameSupport.h"

#include "app/ProgramLibraryDlg.h"
#include "app/WorkspaceBar.h"
#include "docview/ChildFrame.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/DCenter.h"
#include "model/ILData.h"
#include "model/VarTable.h"
#include "project/ProjCenter.h"
#include "project/ProgramLibrary.h"
#include "model/ErrorCenter.h"
#include "tables/vartables/GTableWidget.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <sys/stat.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;
using Reply = platform::EnumPromptAnswer;
using Tree = CWorkSpaceTreeCtrl;

// The questions answered by what the test says of each text; messages recorded.
class CAnsweringPrompter : public platform::CScriptedPrompter {
public:
    std::function<Reply(const std::string&)> fnAnswer;
    std::vector<std::string> said;
    std::vector<std::string> failures; // errors and warnings: a write that failed, or was refused inside
    Reply Message(const std::string& text, platform::EnumPromptIcon icon, platform::EnumPromptButtons buttons,
                  Reply) override
    {
        said.push_back(text);
        if (icon == platform::EnumPromptIcon::Error || icon == platform::EnumPromptIcon::Warning)
            failures.push_back(text);
        if (buttons == platform::EnumPromptButtons::Ok) return Reply::Ok;
        return fnAnswer ? fnAnswer(text) : Reply::No;
    }
    bool Asked(const std::string& text) const
    {
        return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
};

// The fixed part of a text of the string table (up to its first mark); a
// text the table lacks is one no message holds.
std::string textOf(unsigned id)
{
    const std::string text = g_fLoadString(id);
    return text.empty() ? "<no text " + std::to_string(id) + ">" : text.substr(0, text.find('%'));
}

// Modal windows that open while a command runs: the import dialog is worked
// as a user would (the library's program checked and imported, then the
// dialog closed); any other is named and closed (a question answered with
// its default button). Each is handled once the watcher's own turn is over,
// so that a window that opens while another closes is handled too.
class CModalWatcher {
public:
    CModalWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(10);
    }
    std::vector<std::string> opened;

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("sweepHandled").toBool()) return;
        modal->setProperty("sweepHandled", true);
        opened.push_back(qobject_cast<CImpPrgSet*>(modal) ? "the import dialog" : modal->metaObject()->className());
        QTimer::singleShot(0, modal, [modal] { handle(modal); });
    }
    static void handle(QWidget* modal)
    {
        if (auto* import = qobject_cast<CImpPrgSet*>(modal)) {
            QTableWidget* grid = import->Grid();
            if (grid->rowCount() > 0) {
                grid->setFocus();
                grid->setCurrentCell(0, k_nColChoose);
                QTest::keyClick(grid, Qt::Key_Space);
            }
            for (QPushButton* button : import->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("导入程序")) QTest::mouseClick(button, Qt::LeftButton);
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->defaultButton();
            if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
    QTimer m_timer;
};

class ReadOnlyProject : public ::testing::Test {
public:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        m_pStarted = g_fStartWithNewILProject("QXNR", "QXNR-4410KG", m_work.Path(), m_prompter, {"PTO.so"});
        ASSERT_TRUE(m_pStarted);
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        m_strProject = App().GetProjectFilePath();
        m_strFolder = fs::path(m_strProject).parent_path().string();
        ASSERT_NO_FATAL_FAILURE(FillProject());
        // Closed here; the other IDE has it open now.
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_CLOSE_PROJECT));
        ASSERT_FALSE(App().IsProjectOpen());
        ASSERT_EQ(m_other.Take(m_strProject), EnumProjectLock::Taken);
        // A temporary of a save the other IDE is making, which looks stray.
        m_strTemporary = m_strFolder + "/POUS/SBR_1.IL.tmpQ1w2E3";
        std::ofstream(m_strTemporary) << "half written";
        struct utimbuf old {};
        old.actime = old.modtime = ::time(nullptr) - 2 * platform::k_nStaleWriteSeconds;
        ASSERT_EQ(::utime(m_strTemporary.c_str(), &old), 0);
        m_before = g_fFolderBytes(m_strFolder);

        // Ctrl+O, the project chosen, and yes to opening it read-only.
        m_prompter.PushText(m_strProject);
        m_prompter.fnAnswer = [](const std::string& text) {
            return text.find(textOf(64601)) != std::string::npos ? Reply::Yes : Reply::No;
        };
        Frame().UpdateCommandUI();
        QTest::keySequence(&Frame(), QKeySequence::Open);
        QApplication::processEvents();
        ASSERT_TRUE(App().IsProjectOpen()) << Said();
        ASSERT_TRUE(App().IsProjectReadOnly()) << Said();
        EXPECT_TRUE(fs::exists(m_strTemporary)) << "the other IDE's temporary was removed";
        m_opened = g_fFolderBytes(m_strFolder);
        EXPECT_EQ(m_opened, m_before) << "opening it wrote into the project";
        m_prompter.said.clear();
        m_prompter.fnAnswer = nullptr;
    }
    void TearDown() override
    {
        g_fWaitWhilePending(Frame());
        m_pStarted.reset();
        platform::g_fSetPrompter(nullptr);
    }

    // What the other IDE made: a subroutine with lines, a subroutine made by
    // a wizard, a library file of a subroutine of the same name.
    void FillProject()
    {
        const structFileProp* sub = nullptr;
        for (const structFileProp& entry : App().GetProjCenter()->GetFileList())
            if (entry.Caption == "SBR_1") sub = &entry;
        ASSERT_NE(sub, nullptr);
        Frame().CloseFileWindow(sub->nFileID);
        ASSERT_TRUE(g_fSaveILLines(sub->FileName, {"LD X0", "OUT Y0"}));
        CProjCenter* project = App().GetProjCenter();
        const int axis = project->AddFile(k_nFileIL, k_nProgSubroutine, true);
        ASSERT_GT(axis, 0);
        const std::string axisPath = project->RenameFile(axis, "AXIS");
        ASSERT_TRUE(g_fSaveILLines(axisPath, {"LD SM0", "MOV 1 D100"}));
        CGVTList& globals = *App().GetDCenter()->GetGVTList();
        globals.AddEmptyElemToEnd(0, 1);
        globals.Items()[0].strName = "Tank";
        globals.Items()[0].strAddress = "D0";
        App().GetDCenter()->SetModifyFlag(true);
        ASSERT_TRUE(App().SaveCurrentProject()) << Said();

        const std::string library = m_work.File("lib");
        fs::create_directories(library);
        g_fSetLibraryFolder(library);
        CILData other;
        other.SetText("LD X7\nOUT Y7\n");
        other.SetLibOprMod();
        other.SetLibPrgProp(k_nProgSubroutine, k_nFileIL, "from the library");
        ASSERT_TRUE(other.SaveFile(library + "/SBR_1.EXP"));
    }

    CTarvikApp& App() { return m_pStarted->App(); }
    CMainFrame& Frame() { return *m_pStarted->Frame(); }
    CWorkspaceBar& Bar() { return *Frame().ProjectTree(); }
    std::string Said() const
    {
        std::string text;
        for (const std::string& line : m_prompter.said) text += line + "\n";
        return text;
    }

    // The user double-clicks a project tree item.
    void DoubleClick(QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTreeWidget* tree = Bar().Tree();
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    QTreeWidgetItem* FileItem(const std::string& caption)
    {
        Bar().RefreshTree();
        for (const structFileProp& entry : App().GetProjCenter()->GetFileList())
            if (entry.Caption == caption) return Bar().ItemOf(Bar().Logic().FindFileItem(entry.nFileID));
        return nullptr;
    }
    QTreeWidgetItem* NodeItem(Tree::EnumNode node)
    {
        Bar().RefreshTree();
        return Bar().ItemOf(Bar().Logic().Node(node));
    }
    CChildFrame* Active() { return Frame().ActiveChild(); }
    // Window > close all: each changed window asks whether to save it.
    void CloseAllWindows() { ASSERT_TRUE(g_fClickMenuItem(Frame(), 32989)); }

    CTestTempDir m_work;
    CAnsweringPrompter m_prompter;
    std::unique_ptr<CStartedApp> m_pStarted;
    CProjectLock m_other;
    std::string m_strProject, m_strFolder, m_strTemporary;
    FolderBytes m_before, m_opened;
};

// What a command does in the read-only project.
enum class EnumExpected {
    AsksForACopy, // asks to save the project under a new name first (declined: nothing happens)
    Refused,      // disabled, or refused with the question for a new name of the save
    WritesNothing,// runs, keeping what it changed in this IDE only
};

class EveryCommandThatWrites;
struct structWriteCommand {
    const char* name;
    EnumExpected expected;
    // Question texts (string ids) answered yes; every other question is answered no.
    std::vector<unsigned> yesTo;
    std::function<void(EveryCommandThatWrites&)> fnRun;
};

class EveryCommandThatWrites : public ReadOnlyProject, public ::testing::WithParamInterface<structWriteCommand> {
public:
    void RunCommand() { GetParam().fnRun(*this); }
    // The project's file of the caption open in its editor (a double click on its tree item).
    void OpenFile(const std::string& caption)
    {
        ASSERT_NO_FATAL_FAILURE(DoubleClick(FileItem(caption)));
        ASSERT_NE(Active(), nullptr);
    }
    void ClickMenu(int id) { EXPECT_TRUE(g_fClickMenuItem(Frame(), id)) << "no menu item " << id; }
    // The IL editor in front: a line typed at its end.
    void TypeILLine(const std::string& caption, const char* line)
    {
        ASSERT_NO_FATAL_FAILURE(OpenFile(caption));
        auto* doc = dynamic_cast<CInstructionListDoc*>(Active()->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        CPLCTextCtrl* ctrl = doc->GetILView()->GetCtrl();
        ctrl->setFocus();
        QTest::keyClick(ctrl, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(ctrl, line);
        QTest::keyClick(ctrl, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(doc->IsModified());
    }
    // A name typed into the first row of the global variable table.
    void TypeGlobalName()
    {
        ASSERT_NO_FATAL_FAILURE(DoubleClick(NodeItem(Tree::k_nGVT)->child(0)));
        ASSERT_NE(Active(), nullptr);
        auto* grid = Active()->findChild<CGTableWidget*>();
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->model()->rowCount(), 0);
        const QPoint cell = grid->CellRect(1, 1).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "Pump1");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(Active()->GetActiveDocument()->IsModified());
    }
    // A text box placed on the first LCD screen in its designer.
    void PlaceTextBox()
    {
        ASSERT_NO_FATAL_FAILURE(DoubleClick(NodeItem(Tree::k_nScreens)->child(0)));
        auto* doc = dynamic_cast<CLCDDoc*>(Frame().ActiveDocument());
        ASSERT_NE(doc, nullptr);
        CLCDView* view = g_fLcdViewOf(doc);
        ASSERT_NE(view, nullptr);
        g_fPlaceTextBox(*view, "PUMP");
        ASSERT_TRUE(doc->IsModified());
    }
};

std::string caseName(const ::testing::TestParamInfo<structWriteCommand>& info) { return info.param.name; }
void PrintTo(const structWriteCommand& command, std::ostream* out) { *out << command.name; }

} // namespace

TEST_P(EveryCommandThatWrites, WritesNothingIntoTheProject)
{
    const structWriteCommand& command = GetParam();
    m_prompter.fnAnswer = [&command](const std::string& text) {
        for (unsigned id : command.yesTo)
            if (text.find(textOf(id)) != std::string::npos) return Reply::Yes;
        return Reply::No;
    };
    std::vector<std::string> dialogs;
    {
        CModalWatcher watcher;
        ASSERT_NO_FATAL_FAILURE(RunCommand());
        g_fWaitWhilePending(Frame());
        dialogs = watcher.opened;
    }
    EXPECT_EQ(g_fFolderBytes(m_strFolder), m_opened) << "written into the read-only project\n" << Said();
    // Nothing was kept out only by the write guard beneath the commands: a
    // command that forgot to ask would have tried and failed.
    EXPECT_EQ(m_prompter.failures, std::vector<std::string>{}) << Said();
    const bool askedForCopy = m_prompter.Asked(textOf(64619));
    switch (command.expected) {
    case EnumExpected::AsksForACopy:
        EXPECT_TRUE(askedForCopy) << Said();
        EXPECT_TRUE(dialogs.empty()) << "declined, and still opened " << ::testing::PrintToString(dialogs);
        break;
    case EnumExpected::Refused:
    case EnumExpected::WritesNothing: EXPECT_FALSE(askedForCopy) << Said(); break;
    }
    // Still the other IDE's, and said so in the title.
    EXPECT_TRUE(App().IsProjectReadOnly());
    EXPECT_NE(Frame().windowTitle().toStdString().find("只读"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    ReadOnly, EveryCommandThatWrites,
    ::testing::Values(
        // File > 程序文件导入 would write the library's program over SBR_1.
        structWriteCommand{"ProgramImport", EnumExpected::AsksForACopy, {62986},
                           [](EveryCommandThatWrites& t) { t.ClickMenu(33031); }},
        // Tools > 指令向导, the tree's wizard item, a wizard's subroutine opened in its wizard.
        structWriteCommand{"InstructionWizard", EnumExpected::AsksForACopy, {62721},
                           [](EveryCommandThatWrites& t) { t.ClickMenu(33019); }},
        structWriteCommand{"WizardOfTheProjectTree", EnumExpected::AsksForACopy, {62721},
                           [](EveryCommandThatWrites& t) {
                               QTreeWidgetItem* wizards = t.NodeItem(Tree::k_nWizards);
                               ASSERT_NE(wizards, nullptr);
                               ASSERT_GT(wizards->childCount(), 0);
                               t.DoubleClick(wizards->child(0));
                           }},
        structWriteCommand{"WizardsSubroutineModified", EnumExpected::AsksForACopy, {63284},
                           [](EveryCommandThatWrites& t) { t.DoubleClick(t.FileItem("AXIS")); }},
        // The builds write the image into "Release".
        structWriteCommand{"CompileAll", EnumExpected::AsksForACopy, {},
                           [](EveryCommandThatWrites& t) { t.ClickMenu(cmd::ID_COMPILE_ALL); }},
        structWriteCommand{"CompileTheDataBlock", EnumExpected::AsksForACopy, {},
                           [](EveryCommandThatWrites& t) {
                               t.DoubleClick(t.NodeItem(Tree::k_nDataBlock));
                               t.ClickMenu(cmd::ID_COMPILE);
                           }},
        // A data block read from the PLC is written into the project's.
        structWriteCommand{"DataBlockFromThePLC", EnumExpected::AsksForACopy, {},
                           [](EveryCommandThatWrites& t) { t.ClickMenu(33024); }},
        // A table or a screen changed in its editor and saved when its window closes.
        structWriteCommand{"GlobalVariableTableSavedOnClose", EnumExpected::AsksForACopy, {61709},
                           [](EveryCommandThatWrites& t) {
                               t.TypeGlobalName();
                               t.CloseAllWindows();
                           }},
        structWriteCommand{"LcdScreenSavedOnClose", EnumExpected::AsksForACopy, {61709},
                           [](EveryCommandThatWrites& t) {
                               t.PlaceTextBox();
                               t.CloseAllWindows();
                           }},
        structWriteCommand{"ProgramSavedOnClose", EnumExpected::AsksForACopy, {61709},
                           [](EveryCommandThatWrites& t) {
                               t.TypeILLine("MAIN", "LD X1");
                               t.CloseAllWindows();
                           }},
        // The project's own save asks for a new name.
        structWriteCommand{"ProjectSaved", EnumExpected::Refused, {},
                           [](EveryCommandThatWrites& t) {
                               t.TypeILLine("MAIN", "LD X1");
                               QTest::keySequence(t.Active()->EditorView(), QKeySequence::Save);
                               EXPECT_TRUE(t.m_prompter.Asked(textOf(64604))) << t.Said();
                           }},
        // Compiling one program checks it and writes nothing.
        structWriteCommand{"CompileAProgram", EnumExpected::WritesNothing, {},
                           [](EveryCommandThatWrites& t) {
                               t.OpenFile("MAIN");
                               t.ClickMenu(cmd::ID_COMPILE);
                               g_fWaitWhilePending(t.Frame());
                               // It ran: the compile page has its lines.
                               structErrorMessage line;
                               EXPECT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, line));
                           }},
        // The cross reference built again stays in this IDE.
        structWriteCommand{"CrossReferenceBuiltAgain", EnumExpected::WritesNothing, {},
                           [](EveryCommandThatWrites& t) {
                               t.DoubleClick(t.NodeItem(Tree::k_nXRefTable));
                               ASSERT_NE(t.Active(), nullptr);
                               t.ClickMenu(33113);
                           }},
        // Back in the program after another one was in front.
        structWriteCommand{"WindowActivatedAgain", EnumExpected::WritesNothing, {},
                           [](EveryCommandThatWrites& t) {
                               QWidget other;
                               other.show();
                               other.activateWindow();
                               ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                               t.Frame().activateWindow();
                               ASSERT_TRUE(QTest::qWaitForWindowActive(&t.Frame()));
                               QTest::qWait(20);
                           }},
        // The commands that change the project's files at once are off.
        structWriteCommand{"ChangingCommandsAreOff", EnumExpected::Refused, {},
                           [](EveryCommandThatWrites& t) {
                               t.Frame().UpdateCommandUI();
                               // Save, save all, change of the PLC model, replace in the project.
                               for (int id : {57603, 33008, cmd::ID_CHANGE_PLC_TYPE, 33137}) {
                                   ASSERT_NE(t.Frame().Action(id), nullptr) << id;
                                   EXPECT_FALSE(t.Frame().Action(id)->isEnabled()) << id;
                                   t.ClickMenu(id);
                               }
                               t.DoubleClick(t.FileItem("SBR_1"));
                               for (int id : {treecmd::ID_INSERT_SUBROUTINE, treecmd::ID_INSERT_INTERRUPT,
                                              treecmd::ID_DELETE, treecmd::ID_RENAME, treecmd::ID_PROPERTIES,
                                              treecmd::ID_CRYPT, treecmd::ID_NEW_SCREEN})
                                   EXPECT_FALSE(t.Bar().Logic().IsEnabled(id)) << id;
                           }}),
    caseName);

// Yes to the question: the project is saved under a new name first, and the
// import writes into that copy; the other IDE's project stays as it was.
TEST_F(ReadOnlyProject, AnImportAfterSavingACopyWritesIntoTheCopyOnly)
{
    const std::string copy = m_work.File("Copy");
    App().SetSaveAsChooser([copy](const std::string&, std::string& path) {
        path = copy;
        return true;
    });
    m_prompter.fnAnswer = [](const std::string& text) {
        const bool yes = text.find(textOf(64619)) != std::string::npos || text.find(textOf(62986)) != std::string::npos;
        return yes ? Reply::Yes : Reply::No;
    };
    std::vector<std::string> dialogs;
    {
        CModalWatcher watcher;
        ASSERT_TRUE(g_fClickMenuItem(Frame(), 33031));
        dialogs = watcher.opened;
    }
    EXPECT_EQ(dialogs, std::vector<std::string>{"the import dialog"}) << Said();
    EXPECT_EQ(App().GetProjectFilePath(), copy + "/Copy.tvp");
    EXPECT_FALSE(App().IsProjectReadOnly());
    EXPECT_EQ(Frame().windowTitle().toStdString().find("只读"), std::string::npos);
    EXPECT_TRUE(m_prompter.Asked(g_fLoadFilledString(62822, {"1", "0"}))) << Said();
    CILData imported;
    ASSERT_TRUE(imported.OpenFile(copy + "/POUS/SBR_1.IL"));
    EXPECT_EQ(imported.GetText(), "LD X7\nOUT Y7\n");
    EXPECT_EQ(g_fFolderBytes(m_strFolder), m_opened);
    // The other IDE still has its project; this one holds the copy's lock.
    EXPECT_TRUE(m_other.IsTaken());
    CProjectLock third;
    EXPECT_EQ(third.Take(copy + "/Copy.tvp"), EnumProjectLock::HeldElsewhere);
}

namespace {

// The other IDE saves a subroutine (as its editor does, in place) and goes
// away without a chance to clean up; this IDE's window comes to the front again.
class TheOtherIDEGoes : public ReadOnlyProject {
public:
    void OtherSavesAndGoes()
    {
        CILData changed;
        changed.SetText("LD X5\nOUT Y5\n");
        g_fWriteBehind(m_strFolder + "/POUS/SBR_1.IL", changed.SaveToBytes());
        m_other.Release();
    }
    void BackInFront()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        QTest::qWait(20);
    }
    CInstructionListDoc* Subroutine()
    {
        for (CMDIDocBase* document : Frame().OpenDocuments())
            if (document->GetPathName() == m_strFolder + "/POUS/SBR_1.IL") return dynamic_cast<CInstructionListDoc*>(document);
        return nullptr;
    }
    std::string Shown() { return Subroutine() ? Subroutine()->GetILView()->GetCtrl()->GetText() : "no window"; }
};

} // namespace

TEST_F(TheOtherIDEGoes, ItIsOfferedWhenTheWindowComesBackAndReadAgainBeforeItIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(DoubleClick(FileItem("SBR_1")));
    ASSERT_NE(Subroutine(), nullptr);
    ASSERT_NE(Shown().find("X0"), std::string::npos) << Shown();
    ASSERT_NO_FATAL_FAILURE(OtherSavesAndGoes());

    m_prompter.fnAnswer = [](const std::string& text) {
        return text.find(textOf(64620)) != std::string::npos ? Reply::Yes : Reply::No;
    };
    ASSERT_NO_FATAL_FAILURE(BackInFront());
    ASSERT_TRUE(m_prompter.Asked(textOf(64620))) << Said();
    EXPECT_FALSE(App().IsProjectReadOnly());
    EXPECT_EQ(Frame().windowTitle().toStdString().find("只读"), std::string::npos);
    // What the other IDE saved is shown, not the version read before.
    EXPECT_NE(Shown().find("X5"), std::string::npos) << Shown();
    EXPECT_FALSE(Subroutine()->IsModified());
    // The lock is this IDE's now.
    CProjectLock third;
    EXPECT_EQ(third.Take(m_strProject), EnumProjectLock::HeldElsewhere);

    // An edit saved with Ctrl+S goes into the project itself, without a question.
    m_prompter.said.clear();
    CPLCTextCtrl* ctrl = Subroutine()->GetILView()->GetCtrl();
    ctrl->setFocus();
    QTest::keyClick(ctrl, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(ctrl, "LD X6");
    QTest::keyClick(ctrl, Qt::Key_Return);
    QTest::keySequence(ctrl, QKeySequence::Save);
    QApplication::processEvents();
    EXPECT_TRUE(m_prompter.said.empty()) << Said();
    CILData stored;
    ASSERT_TRUE(stored.OpenFile(m_strFolder + "/POUS/SBR_1.IL"));
    EXPECT_NE(stored.GetText().find("X5"), std::string::npos) << stored.GetText();
    EXPECT_NE(stored.GetText().find("X6"), std::string::npos) << stored.GetText();
}

// The other IDE left a program file damaged: taken over, the file that could
// not be read again is named, and its window keeps what it showed.
TEST_F(TheOtherIDEGoes, AFileItLeftDamagedIsNamedWhenTakenOver)
{
    ASSERT_NO_FATAL_FAILURE(DoubleClick(FileItem("SBR_1")));
    ASSERT_NE(Subroutine(), nullptr);
    g_fWriteBehind(m_strFolder + "/POUS/SBR_1.IL", std::string("\x01\x02 not a program", 18));
    m_other.Release();

    m_prompter.fnAnswer = [](const std::string& text) {
        return text.find(textOf(64620)) != std::string::npos ? Reply::Yes : Reply::No;
    };
    ASSERT_NO_FATAL_FAILURE(BackInFront());
    EXPECT_FALSE(App().IsProjectReadOnly());
    EXPECT_TRUE(m_prompter.Asked(g_fLoadFilledString(64622, {"POUS/SBR_1.IL"}))) << Said();
    EXPECT_NE(Shown().find("X0"), std::string::npos) << Shown();
}

TEST_F(TheOtherIDEGoes, DeclinedItStaysReadOnlyAndTheSaveOffersItAgain)
{
    ASSERT_NO_FATAL_FAILURE(OtherSavesAndGoes());
    ASSERT_NO_FATAL_FAILURE(BackInFront());
    ASSERT_TRUE(m_prompter.Asked(textOf(64620))) << Said();
    EXPECT_TRUE(App().IsProjectReadOnly());
    // Nobody holds it meanwhile: the lock was given back.
    {
        CProjectLock third;
        EXPECT_EQ(third.Take(m_strProject), EnumProjectLock::Taken);
    }
    // Once declined, the window coming back does not ask again.
    m_prompter.said.clear();
    ASSERT_NO_FATAL_FAILURE(BackInFront());
    EXPECT_FALSE(m_prompter.Asked(textOf(64620))) << Said();
    // The save asks again, then (declined) for a new name.
    ASSERT_NO_FATAL_FAILURE(DoubleClick(FileItem("MAIN")));
    CChildFrame* child = Active();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CInstructionListDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CPLCTextCtrl* ctrl = doc->GetILView()->GetCtrl();
    ctrl->setFocus();
    QTest::keyClicks(ctrl, "LD X1");
    QTest::keyClick(ctrl, Qt::Key_Return);
    QTest::keySequence(ctrl, QKeySequence::Save);
    QApplication::processEvents();
    ASSERT_EQ(m_prompter.said.size(), 2u) << Said();
    EXPECT_NE(m_prompter.said[0].find(textOf(64620)), std::string::npos) << Said();
    EXPECT_NE(m_prompter.said[1].find(textOf(64604)), std::string::npos) << Said();
    EXPECT_TRUE(App().IsProjectReadOnly());
    // Nothing written but what the other IDE saved.
    FolderBytes expected = m_opened;
    ASSERT_TRUE(platform::g_fReadWholeFile(m_strFolder + "/POUS/SBR_1.IL", expected[m_strFolder + "/POUS/SBR_1.IL"]));
    EXPECT_EQ(g_fFolderBytes(m_strFolder), expected);
}

// The project named on the command line is open in another IDE: declining to
// open it read-only leaves this IDE open, without a project.
TEST(ReadOnlyFromTheCommandLine, DecliningLeavesTheIDEOpenWithoutAProject)
{
    CTestTempDir work;
    std::string project;
    {
        CAnsweringPrompter prompter;
        auto started = g_fStartWithNewILProject("QX310KA", "QX310KE", work.Path(), prompter, {});
        ASSERT_TRUE(started);
        project = started->App().GetProjectFilePath();
    }
    CProjectLock other;
    ASSERT_EQ(other.Take(project), EnumProjectLock::Taken);
    CAnsweringPrompter prompter;
    prompter.fnAnswer = [](const std::string&) { return Reply::No; };
    CStartedApp started(2052, {project}, &prompter);
    ASSERT_TRUE(started.Started());
    EXPECT_FALSE(started.App().IsProjectOpen());
    ASSERT_NE(started.Frame(), nullptr);
    EXPECT_TRUE(started.Frame()->isVisible());
    ASSERT_EQ(prompter.said.size(), 1u);
    EXPECT_NE(prompter.said[0].find(textOf(64601)), std::string::npos) << prompter.said[0];
    EXPECT_NE(prompter.said[0].find(project), std::string::npos) << prompter.said[0];
}
