// Subroutines with parameters, the user's way, against the real simulator
// Sim over loopback TCP. In a new project one subroutine is written in the
// IL editor and one in the ladder editor (the project's editor switched in
// its properties), each with an input bit, word and double word, an in-out
// word, an output bit and word and a temporary word, entered row by row in
// the local variable pane with its own keys, lists and menu; the bodies use
// every variable by name, and the ladder subroutine calls the IL one through
// the call dialog (a nested call). MAIN calls both with elements and
// constants. Compiled, downloaded and run: two scans with other inputs give
// what the bodies compute. Uploaded into a new project, each subroutine's
// list names the slots its body uses. A subroutine converted by the editor
// switch keeps its variables' names in every editor and on disk, and a
// parameter deleted under a caller is reported with the caller in one build.

#include "app/tests/SimRoadTest.h"
#include "app/tests/LadderTyping.h"

#include "app/FrameTransfer.h"
#include "app/WorkSpaceTreeCtrl.h"
#include "app/WorkspaceBar.h"
#include "compiler/ExecThread.h"
#include "docview/ChildFrame.h"
#include "editors/ladder/LDCallDlg.h"
#include "editors/ladder/LadderCommandIds.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderView.h"
#include "editors/sfc/SFCDoc.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"
#include "model/tests/ProgramTexts.h"
#include "model/SimpleDatas.h"
#include "online/ProgressDlg.h"
#include "online/UpLoadDlg.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"
#include "tables/vartables/LTableWidget.h"
#include "tables/vartables/tests/LTablePaneHand.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <sstream>

namespace {

void pump() { g_fPumpUI(); }

// One local variable as the user enters it.
struct structVar {
    const char* name;
    const char* varType;
    const char* dataType;
};

// The same seven kinds in both subroutines, in their pane's order.
const structVar k_ilVars[] = {{"run", "IN", "BOOL"},       {"step", "IN", "WORD"},    {"big", "IN", "DWORD"},
                              {"total", "IN_OUT", "WORD"}, {"done", "OUT", "BOOL"},   {"result", "OUT", "WORD"},
                              {"scratch", "TEMP", "WORD"}};
const structVar k_ldVars[] = {{"start", "IN", "BOOL"},   {"count", "IN", "WORD"},   {"limit", "IN", "DWORD"},
                              {"sum", "IN_OUT", "WORD"}, {"ready", "OUT", "BOOL"},  {"level", "OUT", "WORD"},
                              {"temp", "TEMP", "WORD"}};
// The slots the PLC passes them in: inputs, in-out, outputs, then the temporary.
const char* const k_slots[] = {"LM0", "V0", "V1", "V3", "LM1", "V4", "V5"};

// The IL subroutine: done = run, result = step + 1, total = total + step, D30/D31 = big.
const std::vector<std::string> k_ilBody = {"LD #run",     "OUT #done",       "LD SM0",
                                           "MOV #step #scratch", "INC #scratch", "MOV #scratch #result",
                                           "ADD #step #total #total", "DMOV #big D30"};

// The text with every whole word `from` replaced by `to`.
std::string ReplaceWord(const std::string& line, const std::string& from, const std::string& to)
{
    std::istringstream in(line);
    std::string word, out;
    while (in >> word) out += (out.empty() ? "" : " ") + (word == from ? to : word);
    return out;
}

// The words of a line, one blank apart.
std::string Words(const std::string& line)
{
    std::istringstream in(line);
    std::string word, out;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

class SubroutineParamsRoad : public CSimRoadTest, protected CPLCElementReader {
protected:
    // A subroutine added through the project tree's menu, in the project's
    // editor; its window is open and in front.
    CMDIDocBase* AddSubroutine(std::string& caption)
    {
        CWorkspaceBar& bar = *Frame().ProjectTree();
        bar.Tree()->setCurrentItem(bar.ItemOf(bar.Logic().Node(CWorkSpaceTreeCtrl::k_nPrograms)));
        std::unique_ptr<QMenu> menu(bar.BuildContextMenu(nullptr));
        if (!menu) return nullptr;
        const size_t before = App().GetFileList()->size();
        for (QAction* action : menu->actions())
            if (action->data().toInt() == treecmd::ID_INSERT_SUBROUTINE) action->trigger();
        pump();
        if (App().GetFileList()->size() != before + 1) return nullptr;
        const structFileProp& added = App().GetFileList()->back();
        caption = added.Caption;
        return App().OpenFileByID(added.nFileID);
    }
    CLTableWidget* PaneOf(CMDIDocBase& doc) { return dynamic_cast<CLTableWidget*>(doc.GetTableView()); }
    // A subroutine added in the project's editor (of document type Doc), with its local variable pane.
    template <class Doc> void NewSubroutine(std::string& caption, Doc*& doc, CLTableWidget*& pane)
    {
        doc = dynamic_cast<Doc*>(AddSubroutine(caption));
        ASSERT_NE(doc, nullptr) << Said();
        pane = PaneOf(*doc);
        ASSERT_NE(pane, nullptr);
    }

    // The variables entered in the pane: the first row is there, every
    // further one is added by the pane's own commands, each another way.
    void EnterVariables(CLTableWidget& pane, const structVar (&vars)[7])
    {
        CLTablePaneHand hand(pane);
        pane.setFocus();
        ASSERT_EQ(pane.model()->rowCount(), 1) << "a new subroutine shows one row to type in";
        const size_t shownBefore = m_prompter.Prompts().size();
        for (int row = 1; row <= 7; ++row) {
            const structVar& v = vars[row - 1];
            ASSERT_NO_FATAL_FAILURE(hand.FillRow(row, v.name, v.varType, v.dataType));
            if (row == 7) break;
            switch (row % 3) {
            case 1: // Down on the last row
                hand.Click(row, 1);
                hand.Key(Qt::Key_Down);
                break;
            case 2: // Enter in the comment of the last row
                hand.Click(row, 4);
                hand.Key(Qt::Key_Return);
                break;
            default: // the right-click menu's "添加行(&B)"
                ASSERT_NO_FATAL_FAILURE(hand.MenuEntry(row, 1, 'B'));
                break;
            }
            ASSERT_EQ(pane.model()->rowCount(), row + 1) << "no row added after row " << row;
        }
        for (int row = 1; row <= 7; ++row)
            EXPECT_EQ(hand.Text(row, 0), k_slots[row - 1]) << vars[row - 1].name;
        // Good names are taken without a word (the keyword check among them).
        EXPECT_EQ(m_prompter.Prompts().size(), shownBefore) << Said();
    }

    // Variables typed into the pane row by row, each further row added by
    // Down on the one before.
    void FillVariables(CLTableWidget& pane, const std::vector<structVar>& vars)
    {
        CLTablePaneHand hand(pane);
        for (size_t i = 0; i < vars.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            if (row > 1) {
                hand.Click(row - 1, 1);
                hand.Key(Qt::Key_Down);
            }
            ASSERT_NO_FATAL_FAILURE(hand.FillRow(row, vars[i].name, vars[i].varType, vars[i].dataType));
        }
    }

    // Lines typed into the IL editor, each closed by Enter.
    void TypeIL(CInstructionListDoc& doc, const std::vector<std::string>& lines)
    {
        CPLCTextCtrl* ctrl = doc.GetILView()->GetCtrl();
        ctrl->setFocus();
        for (const std::string& line : lines) {
            QTest::keyClicks(ctrl, QString::fromStdString(line));
            QTest::keyClick(ctrl, Qt::Key_Return);
            pump();
        }
    }

    void TypeLadder(CLadderView& view, const std::string& line) { ASSERT_TRUE(g_fTypeLadderLine(view, line)) << Said(); }
    // The caret to the start of the next row, by the keys.
    void NextLadderRow(CLadderView& view)
    {
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Home);
        pump();
    }

    // The call dialog at the ladder caret: the subroutine chosen in its list,
    // one value typed per parameter row, OK.
    void CallThroughDialog(CLadderView& view, const std::string& subroutine, const std::vector<std::string>& values,
                           std::vector<std::string>& shownNames)
    {
        bool ran = false;
        g_fWhenModal<CLDCallDlg>([&](CLDCallDlg* dialog) {
            ran = true;
            QComboBox* list = dialog->SubroutineList();
            list->setFocus();
            const int wanted = list->findText(QString::fromStdString(subroutine));
            ASSERT_GE(wanted, 0) << subroutine;
            while (list->currentIndex() < wanted) QTest::keyClick(list, Qt::Key_Down);
            QTableWidget* grid = dialog->Grid();
            for (int r = 0; r < grid->rowCount(); ++r) shownNames.push_back(grid->item(r, 0)->text().toStdString());
            ASSERT_EQ(grid->rowCount(), static_cast<int>(values.size()));
            for (int r = 0; r < grid->rowCount(); ++r) {
                const QRect cell = grid->visualRect(grid->model()->index(r, CLDCallDlg::k_nValueColumn));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                // F2 opens the cell's editor, Enter closes it.
                QTest::keyClick(grid, Qt::Key_F2);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(values[static_cast<size_t>(r)]));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
            }
            QPushButton* ok = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("确定")) ok = button;
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the call dialog refused the values\n" << Said();
                dialog->reject();
            }
        });
        view.setFocus();
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(ldcmd::ID_CALL));
        pump();
        ASSERT_TRUE(ran) << "no call dialog";
    }

    void Force(const std::string& input, bool on) { g_fForceInput(Frame(), App().GetHWLexer(), input, on); }
    // Forces the inputs, then reads until the elements show what is expected (bounded).
    void ExpectScan(const std::map<std::string, bool>& inputs, const std::vector<std::string>& bits,
                    const std::string& expectedBits, const std::map<std::string, std::string>& words)
    {
        for (const auto& [input, on] : inputs) ASSERT_NO_FATAL_FAILURE(Force(input, on));
        EXPECT_EQ(ReadUntil(bits, expectedBits), expectedBits) << Said();
        for (const auto& [word, value] : words) EXPECT_EQ(WordUntil(word, value), value) << word;
    }

    // The entry of a program of this caption in the open project.
    const structFileProp* Program(const std::string& caption)
    {
        for (const structFileProp& e : *App().GetFileList())
            if (e.Caption == caption) return &e;
        return nullptr;
    }

    // Symbolic addressing on or off, by its command when it is not so.
    void SetSymbols(bool on)
    {
        Frame().UpdateCommandUI();
        if (Frame().IsShowSymbol() != on) {
            ASSERT_TRUE(Frame().ExecuteCommand(32938));
        }
        ASSERT_EQ(Frame().IsShowSymbol(), on);
    }
    // The setting outlives the IDE: the next test starts with addresses.
    void TearDown() override
    {
        if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("bShowSymbol", 0);
        CSimRoadTest::TearDown();
    }

    platform::CQtMessagePortBinding m_binding;
};

TEST_F(SubroutineParamsRoad, SubroutinesWrittenInBothEditorsRunWithTheirParametersAndComeBackNamed)
{
    StartWithNewProject("Params", 1, QSize(1400, 1000));
    if (HasFatalFailure()) return;

    // ---- the IL subroutine ----
    std::string ilName;
    CInstructionListDoc* ilDoc = nullptr;
    CLTableWidget* ilPane = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewSubroutine(ilName, ilDoc, ilPane));
    ASSERT_NO_FATAL_FAILURE(EnterVariables(*ilPane, k_ilVars));
    ASSERT_NO_FATAL_FAILURE(TypeIL(*ilDoc, k_ilBody));
    ASSERT_TRUE(ilDoc->DoFileSave()) << Said();
    const std::vector<const CLVTItem*> ilParams = ilDoc->GetLVTList()->GetParameters();
    ASSERT_EQ(ilParams.size(), 6u);

    // ---- the ladder subroutine: the project's editor becomes the ladder ----
    App().SetProjPropertyRunner([](CProjProperty& dialog) {
        dialog.OnInitDialog();
        dialog.m_nDefaultEditor = 0;
        return dialog.OnOK();
    });
    App().ChangeProjectPLCType();
    std::string ldName;
    CLadderDoc* ldDoc = nullptr;
    CLTableWidget* ldPane = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewSubroutine(ldName, ldDoc, ldPane));
    ASSERT_NO_FATAL_FAILURE(EnterVariables(*ldPane, k_ldVars));
    auto* view = dynamic_cast<CLadderView*>(ldDoc->GetLadderView());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    view->MoveCaretTo(0, 0, true);
    // ready = start; sum = sum + count; temp = count; then the IL subroutine
    // one level deeper; level = temp + temp (temp as it was before that call);
    // D40/D41 = limit.
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD #start"));
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "OUT #ready"));
    NextLadderRow(*view);
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD SM0"));
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "ADD #count #sum #sum"));
    NextLadderRow(*view);
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD SM0"));
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "MOV #count #temp"));
    NextLadderRow(*view);
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD SM0"));
    // The IL subroutine is closed: the dialog reads its parameters from its file.
    Frame().CloseFileWindow(Program(ilName)->nFileID);
    pump();
    ldDoc = dynamic_cast<CLadderDoc*>(App().OpenFileByID(Program(ldName)->nFileID));
    ASSERT_NE(ldDoc, nullptr);
    std::vector<std::string> shown;
    ASSERT_NO_FATAL_FAILURE(CallThroughDialog(*view, ilName, {"#start", "#count", "#limit", "D50", "M10", "D51"}, shown));
    EXPECT_EQ(shown, (std::vector<std::string>{"run", "step", "big", "total", "done", "result"}));
    NextLadderRow(*view);
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD SM0"));
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "ADD #temp #temp #level"));
    NextLadderRow(*view);
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD SM0"));
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "DMOV #limit D40"));
    ASSERT_TRUE(ldDoc->DoFileSave()) << Said();

    // ---- MAIN calls both, with elements and constants ----
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    auto* mainDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(main->nFileID));
    ASSERT_NE(mainDoc, nullptr);
    // D1 is 7 while X2 is on, else 3; D0 10 and D10 100 before the calls.
    ASSERT_NO_FATAL_FAILURE(TypeIL(*mainDoc, {"LD X2", "MOV 7 D1", "LDI X2", "MOV 3 D1", "LD SM0", "MOV 10 D0",
                                               "MOV 100 D10", "MOV 0 D50", "LD SM0",
                                               "CALL " + ldName + " X1 D1 100000 D10 Y1 D12", "LD SM0",
                                               "CALL " + ilName + " X0 D1 65538 D0 Y0 D2"}));
    ASSERT_TRUE(mainDoc->DoFileSave()) << Said();
    ASSERT_TRUE(App().SaveCurrentProject());

    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.POU"}), "") << Said();
    platform::CRegistry registry(m_work.File("registry.txt"));
    ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));
    // The PLC is told to allow the upload at the end.
    g_fDownloadThroughDialogs(Frame(), {}, true);
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << "the download failed:\n" << Said();
    ASSERT_NO_FATAL_FAILURE(RunPLC());

    // Scan one: X0 on, X1 and X2 off, so step and count are 3.
    //   IL:  Y0 = X0; D2 = 3 + 1; D0 = 10 + 3; D30/D31 = 65538.
    //   LD:  Y1 = X1; D10 = 100 + 3; D12 = 3 + 3 (its temp kept across the
    //        nested call); D40/D41 = 100000; nested IL: M10 = X1, D51 = 4, D50 = 3.
    const std::vector<std::string> bits{"Y0", "Y1", "M10"};
    ASSERT_NO_FATAL_FAILURE(ExpectScan({{"X0", true}}, bits, "100",
                                       {{"D2", "4"}, {"D0", "13"}, {"D30", "1"}, {"D31", "2"}, {"D10", "103"},
                                        {"D12", "6"}, {"D40", "1"}, {"D41", "34464"}, {"D51", "4"}, {"D50", "3"}}));
    // Scan two: X0 off, X1 and X2 on, so step and count are 7.
    ASSERT_NO_FATAL_FAILURE(ExpectScan({{"X0", false}, {"X1", true}, {"X2", true}}, bits, "011",
                                       {{"D2", "8"}, {"D0", "17"}, {"D10", "107"}, {"D12", "14"}, {"D51", "8"},
                                        {"D50", "7"}}));
    Frame().UnforceAllElements();
    g_fDrainComm();

    // ---- uploaded into a new project ----
    g_fAnswerNewILProject(App(), m_work.Path(), "QX310KE", "Back");
    CFrameTransfer& transfer = *Frame().Transfer();
    transfer.m_fnRunUpLoadDlg = [](CUpLoadDlg& options) { return options.OnUpload() ? 1 : 2; };
    transfer.m_fnRunProgress = [this](CTransferProgress& progress) {
        CProgressDlg dialog(progress, &Frame());
        const int end = dialog.exec();
        return end;
    };
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().Action(32881)->isEnabled());
    Frame().Action(32881)->trigger();
    g_fWaitWhilePending(Frame());
    ASSERT_NE(App().GetProjectFilePath().find("Back"), std::string::npos) << Said();

    for (const auto* written : {&k_ilVars, &k_ldVars}) {
        const std::string& caption = written == &k_ilVars ? ilName : ldName;
        const structFileProp* entry = Program(caption);
        ASSERT_NE(entry, nullptr) << caption << " was not uploaded\n" << Said();
        auto* back = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(entry->nFileID));
        ASSERT_NE(back, nullptr) << caption;
        // The parameters under their names in the slots the body uses; the
        // temporary never reached the PLC.
        std::vector<std::string> listed, expected;
        for (const CLVTItem& item : back->GetLVTList()->Items())
            listed.push_back(item.strName + " " + item.GetIOTypeStr() + " " + item.GetDataTypeStr() + " " + item.strAddress);
        for (int i = 0; i < 6; ++i)
            expected.push_back(std::string((*written)[i].name) + " " + (*written)[i].varType + " " +
                               (*written)[i].dataType + " " + k_slots[i]);
        EXPECT_EQ(listed, expected) << caption;
    }
    // The uploaded IL body uses those slots where the written one used the names.
    auto* back = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(Program(ilName)->nFileID));
    ASSERT_NE(back, nullptr);
    std::vector<std::string> uploaded, written;
    std::istringstream text(back->GetILView()->GetCtrl()->GetText());
    for (std::string line; std::getline(text, line);)
        if (!Words(line).empty()) uploaded.push_back(Words(line));
    for (std::string line : k_ilBody) {
        for (int i = 0; i < 7; ++i) line = ReplaceWord(line, std::string("#") + k_ilVars[i].name, k_slots[i]);
        written.push_back(line);
    }
    EXPECT_EQ(uploaded, written);
}

// A subroutine's list changed after a build: the image counts as stale, and
// the next build checks its callers against the new list.
TEST_F(SubroutineParamsRoad, AChangedListRebuildsTheCallsOfItsSubroutine)
{
    StartWithNewProject("Changed", 1, QSize(1400, 1000));
    if (HasFatalFailure()) return;
    std::string name;
    CInstructionListDoc* sub = nullptr;
    CLTableWidget* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewSubroutine(name, sub, pane));
    CLTablePaneHand hand(*pane);
    ASSERT_NO_FATAL_FAILURE(hand.FillRow(1, "speed", "IN", "WORD"));
    ASSERT_NO_FATAL_FAILURE(TypeIL(*sub, {"LD SM0", "MOV #speed D100"}));
    ASSERT_TRUE(sub->DoFileSave()) << Said();
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    auto* mainDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(main->nFileID));
    ASSERT_NE(mainDoc, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeIL(*mainDoc, {"LD SM0", "CALL " + name + " D0"}));
    ASSERT_TRUE(App().SaveCurrentProject());
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "") << Said();
    EXPECT_FALSE(Frame().Transfer()->IsImageStale());

    // One more parameter, by the pane's Down key on its last row.
    sub = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(Program(name)->nFileID));
    ASSERT_NE(sub, nullptr);
    pane = PaneOf(*sub);
    CLTablePaneHand again(*pane);
    again.Click(1, 1);
    again.Key(Qt::Key_Down);
    ASSERT_NO_FATAL_FAILURE(again.FillRow(2, "limit", "IN", "WORD"));
    ASSERT_TRUE(sub->IsModified());
    ASSERT_TRUE(App().SaveCurrentProject());
    EXPECT_TRUE(Frame().Transfer()->IsImageStale());
    CErrorCenter::ClearAllMessage();
    EXPECT_NE(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "");
    EXPECT_NE(Said().find("E0017 " + name), std::string::npos) << Said();
}

// A parameter deleted while a caller still passes it: the one build reports
// the subroutine's own use of it and the caller's count together.
TEST_F(SubroutineParamsRoad, ADeletedParameterIsReportedAtItsCallersInTheSameBuild)
{
    StartWithNewProject("Deleted", 1, QSize(1400, 1000));
    if (HasFatalFailure()) return;
    std::string name;
    CInstructionListDoc* sub = nullptr;
    CLTableWidget* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewSubroutine(name, sub, pane));
    ASSERT_NO_FATAL_FAILURE(FillVariables(*pane, {{"speed", "IN", "WORD"}, {"limit", "IN", "WORD"}}));
    // With symbolic addressing on, the body keeps the names as typed.
    ASSERT_NO_FATAL_FAILURE(SetSymbols(true));
    ASSERT_NO_FATAL_FAILURE(TypeIL(*sub, {"LD SM0", "MOV #speed D100", "MOV #limit D101"}));
    ASSERT_TRUE(sub->DoFileSave()) << Said();
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    auto* mainDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(main->nFileID));
    ASSERT_NE(mainDoc, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeIL(*mainDoc, {"LD SM0", "CALL " + name + " D0 D1"}));
    ASSERT_TRUE(App().SaveCurrentProject());
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "") << Said();

    // "limit" goes, by the pane's right-click menu "删除行(&L)".
    sub = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(Program(name)->nFileID));
    ASSERT_NE(sub, nullptr);
    pane = PaneOf(*sub);
    ASSERT_NE(pane, nullptr);
    CLTablePaneHand again(*pane);
    ASSERT_NO_FATAL_FAILURE(again.MenuEntry(2, 1, 'L'));
    ASSERT_EQ(sub->GetLVTList()->GetParameters().size(), 1u);
    ASSERT_TRUE(App().SaveCurrentProject());
    CErrorCenter::ClearAllMessage();
    EXPECT_NE(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "");
    const std::string said = Said();
    EXPECT_NE(said.find("E0032 "), std::string::npos) << said;
    EXPECT_NE(said.find("E0017 " + name), std::string::npos) << said;
}

// The texts with more, sorted as g_fProgramTexts sorts.
std::vector<std::string> Sorted(std::vector<std::string> texts, const std::vector<std::string>& more)
{
    texts.insert(texts.end(), more.begin(), more.end());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A subroutine with parameters converted by the editor switch from IL to
// ladder, SFC and back, with symbolic addressing on: every view and every
// file on disk names its variables; with symbolic addressing off the views
// show their slots.
TEST_F(SubroutineParamsRoad, ASubroutineConvertedBetweenTheEditorsKeepsItsNames)
{
    StartWithNewProject("Names", 1, QSize(1400, 1000));
    if (HasFatalFailure()) return;
    // The subroutine the converted one calls.
    std::string callee;
    CInstructionListDoc* calleeDoc = nullptr;
    CLTableWidget* calleePane = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewSubroutine(callee, calleeDoc, calleePane));
    ASSERT_NO_FATAL_FAILURE(FillVariables(*calleePane, {{"flag", "IN", "BOOL"}, {"level", "IN", "WORD"}}));
    ASSERT_NO_FATAL_FAILURE(TypeIL(*calleeDoc, {"LD #flag", "OUT Y0", "LD SM0", "MOV #level D20"}));
    ASSERT_TRUE(calleeDoc->DoFileSave()) << Said();

    std::string name;
    CInstructionListDoc* ilDoc = nullptr;
    CLTableWidget* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewSubroutine(name, ilDoc, pane));
    ASSERT_NO_FATAL_FAILURE(FillVariables(
        *pane, {{"in1", "IN", "BOOL"}, {"w_in", "IN", "WORD"}, {"out1", "OUT", "BOOL"}, {"tmp1", "TEMP", "WORD"}}));
    {
        CLTablePaneHand hand(*pane);
        EXPECT_EQ(hand.Text(1, 0) + hand.Text(2, 0) + hand.Text(3, 0) + hand.Text(4, 0), "LM0V0LM1V1");
    }
    ASSERT_NO_FATAL_FAILURE(SetSymbols(true));
    const std::vector<std::string> named{"LD #in1", "OUT #out1", "LD SM0", "MOV #w_in #tmp1",
                                         "CALL " + callee + " #in1 #w_in"};
    ASSERT_NO_FATAL_FAILURE(TypeIL(*ilDoc, named));
    ASSERT_TRUE(ilDoc->DoFileSave()) << Said();
    // The editor switch: the program into the editor of type (0 IL, 1 LD, 2 SFC).
    auto convert = [&](const std::string& caption, int type) -> CMDIDocBase* {
        const int id = Program(caption)->nFileID;
        if (!App().OpenFileByID(id)) return nullptr;
        Frame().UpdateCommandUI();
        if (!Frame().ExecuteCommand(32867 + type)) return nullptr;
        // The job writes its summary after the frame handled its report: the
        // events run until the job is gone too.
        if (!Until([this] { return !Frame().HasPendingAction() && CExecThread::RunningCount() == 0; })) return nullptr;
        pump();
        const structFileProp* entry = Program(caption);
        if (!entry || entry->FileType != type) return nullptr;
        return App().OpenFileByID(id);
    };
    const std::vector<std::string> namedLadder =
        Sorted({"#in1", "#out1", "CALL " + callee + " #in1 #w_in", "MOV #w_in #tmp1", "SM0"}, {});
    const std::vector<std::string> addressLadder =
        Sorted({"CALL " + callee + " LM0 V0", "LM0", "LM1", "MOV V0 V1", "SM0"}, {});

    // ---- to the ladder ----
    auto* ldDoc = dynamic_cast<CLadderDoc*>(convert(name, 1));
    ASSERT_NE(ldDoc, nullptr) << Said();
    EXPECT_EQ(g_fProgramTexts(*ldDoc->GetData()), namedLadder);
    EXPECT_EQ(g_fProgramTextsOnDisk<CLDData>(Program(name)->FileName), namedLadder);
    // Off shows the slots, on the names again.
    ASSERT_NO_FATAL_FAILURE(SetSymbols(false));
    EXPECT_EQ(g_fProgramTexts(*ldDoc->GetData()), addressLadder);
    ASSERT_NO_FATAL_FAILURE(SetSymbols(true));
    EXPECT_EQ(g_fProgramTexts(*ldDoc->GetData()), namedLadder);
    // A name typed into the ladder shows as typed, its slot with symbols off.
    auto* view = dynamic_cast<CLadderView*>(ldDoc->GetLadderView());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    view->MoveCaretTo(ldDoc->GetData()->GetLastElemRow() + 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "LD #in1"));
    ASSERT_NO_FATAL_FAILURE(TypeLadder(*view, "MOV #w_in D30"));
    const std::vector<std::string> typedLadder = Sorted(namedLadder, {"#in1", "MOV #w_in D30"});
    EXPECT_EQ(g_fProgramTexts(*ldDoc->GetData()), typedLadder);
    ASSERT_NO_FATAL_FAILURE(SetSymbols(false));
    EXPECT_EQ(g_fProgramTexts(*ldDoc->GetData()), Sorted(addressLadder, {"LM0", "MOV V0 D30"}));
    ASSERT_NO_FATAL_FAILURE(SetSymbols(true));
    ASSERT_TRUE(ldDoc->DoFileSave()) << Said();

    // ---- back to the instruction list ----
    std::vector<std::string> namedIL = named;
    namedIL.push_back("LD #in1");
    namedIL.push_back("MOV #w_in D30");
    auto* back = dynamic_cast<CInstructionListDoc*>(convert(name, 0));
    ASSERT_NE(back, nullptr) << Said();
    EXPECT_EQ(g_fProgramLines(back->GetILView()->GetCtrl()->GetText()), namedIL);
    EXPECT_EQ(g_fProgramTextsOnDisk<CILData>(Program(name)->FileName), namedIL);

    // ---- the main program, with a temporary of its own, to the SFC chart and back ----
    const structFileProp* mainEntry = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(mainEntry, nullptr);
    const std::string mainName = mainEntry->Caption;
    auto* mainDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(mainEntry->nFileID));
    ASSERT_NE(mainDoc, nullptr);
    CLTableWidget* mainPane = PaneOf(*mainDoc);
    ASSERT_NE(mainPane, nullptr);
    {
        CLTablePaneHand hand(*mainPane);
        ASSERT_NO_FATAL_FAILURE(hand.FillRow(1, "t", "", "WORD"));
    }
    const std::vector<std::string> mainIL{"LD SM0", "MOV D0 #t", "INC #t", "MOV #t D1", "CALL " + name + " X0 D0 Y1"};
    ASSERT_NO_FATAL_FAILURE(TypeIL(*mainDoc, mainIL));
    ASSERT_TRUE(mainDoc->DoFileSave()) << Said();
    const std::vector<std::string> namedChart =
        Sorted({"CALL " + name + " X0 D0 Y1", "INC #t", "MOV #t D1", "MOV D0 #t", "SM0"}, {});
    auto* chartDoc = dynamic_cast<CSFCDoc*>(convert(mainName, 2));
    ASSERT_NE(chartDoc, nullptr) << Said();
    EXPECT_EQ(g_fProgramTexts(*chartDoc->GetSFCData()), namedChart);
    EXPECT_EQ(g_fProgramTextsOnDisk<CSFCData>(Program(mainName)->FileName), namedChart);
    // The chart's inner ladders show the slot with symbolic addressing off.
    ASSERT_NO_FATAL_FAILURE(SetSymbols(false));
    EXPECT_EQ(g_fProgramTexts(*chartDoc->GetSFCData()),
              Sorted({"CALL " + name + " X0 D0 Y1", "INC V0", "MOV V0 D1", "MOV D0 V0", "SM0"}, {}));
    ASSERT_NO_FATAL_FAILURE(SetSymbols(true));
    EXPECT_EQ(g_fProgramTexts(*chartDoc->GetSFCData()), namedChart);
    ASSERT_TRUE(chartDoc->DoFileSave()) << Said();
    mainDoc = dynamic_cast<CInstructionListDoc*>(convert(mainName, 0));
    ASSERT_NE(mainDoc, nullptr) << Said();
    EXPECT_EQ(g_fProgramLines(mainDoc->GetILView()->GetCtrl()->GetText()), mainIL);
    EXPECT_EQ(g_fProgramTextsOnDisk<CILData>(Program(mainName)->FileName), mainIL);

    // And it all still builds: the names are the programs' own variables.
    ASSERT_TRUE(App().SaveCurrentProject());
    EXPECT_EQ(g_fCompileAllFrame(Frame(), App().GetProjCenter()->GetSubFolderPath(62214), {"PLCAPP.UCD"}), "")
        << Said();
}

} // namespace
