// Monitoring an IL program from the IDE: a project with an IL main program,
// the monitor command against a fake PLC with element memory over loopback
// TCP, the frame's watch and redraw timers driven by the test, the values
// beside the IL lines, a force through the element value dialog and the
// frame's force table. The IL view's own watch set is tested beside the
// editor (editors/text/tests/ILMonitorTest.cpp).

#include "app/tests/SimFrameSupport.h"

#include "comm/tests/FakeElemPLC.h"
#include "comm/tests/FakePLC.h"
#include "comm/tests/TcpPLCTest.h"

#include "app/EditorRegistration.h"
#include "app/OutputBar.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ProCPP.h"
#include "comm/TaskPool.h"
#include "comm/XThread.h"
#include "compiler/Creater.h"
#include "compiler/ExecThread.h"
#include "defs/LexerCreater.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/tests/ILTestModel.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/MonitElemBuffer.h"
#include "model/PLCFile.h"
#include "model/UCodeCrypt.h"
#include "online/DebugSet.h"
#include "platform/MessagePort.h"
#include "platform/PathUtil.h"
#include "project/ProjCenter.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include <thread>

namespace {

using fakeplc::CFakeElemMemory;
using S = QsciScintillaBase;

void pump(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        platform::CMessagePort::Instance().ProcessPending();
        QApplication::processEvents();
    }
}

void drain() { g_fDrainComm(); }

void waitForJob(CMainFrame& frame)
{
    for (int i = 0; i < 1200 && frame.HasPendingAction(); ++i) {
        platform::CMessagePort::Instance().WaitAndProcess(10);
        QApplication::processEvents();
    }
    CExecThread::WaitIdle();
    pump();
}

std::vector<std::string> commLines(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (int i = 0; i < frame.OutputBar()->LineCount(ERROR_PAGE_COMM); ++i)
        lines.push_back(frame.OutputBar()->Line(ERROR_PAGE_COMM, i).toStdString());
    return lines;
}

class ILMonitorE2E : public CTcpPLCTest {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        const std::string config = g_fGuiTestHome().Path() + "/Config";
        std::filesystem::create_directories(config);
        std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so", config + "/QX310KA.so",
                                   std::filesystem::copy_options::overwrite_existing);
        started = std::make_unique<CStartedApp>();
        ASSERT_TRUE(started->Started());
        g_fAttachEditors(started->App());
        const std::string folder = work.Path();
        started->App().SetProjPropertyRunner([folder](CProjProperty& dialog) {
            dialog.OnInitDialog();
            dialog.OnFolderChosen(folder);
            dialog.OnChangeName("Mill");
            dialog.m_nDefaultEditor = 1; // instruction list
            return dialog.OnOK();
        });
        std::string model;
        ASSERT_TRUE(started->App().NewProject(0, model, 0));
        platform::g_fSetPrompter(&prompter);

        // The PLC: element memory, run state RUN, the monitor password not set.
        ConnectPLC();
        memory.Install(responder, 1);
        responder.Define(120, {.replies = {{1}}, .bNoStatus = true}); // RUN
        responder.Define(92, {});                                     // the monitor password: none set
    }
    void TearDown() override
    {
        if (started && started->Frame()) started->Frame()->StopMonitoring();
        DisconnectPLC();
        platform::g_fSetPrompter(nullptr);
        pump();
    }
    std::string projectFolder() const
    {
        return platform::g_fToPosixPath(started->App().GetProjCenter()->GetProjectFolder());
    }
    const structFileProp* mainProgram()
    {
        for (const structFileProp& e : *started->App().GetFileList())
            if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) return &e;
        return nullptr;
    }

    CTestTempDir work;
    std::unique_ptr<CStartedApp> started;
    platform::CScriptedPrompter prompter;
    CFakeElemMemory memory;
};

TEST_F(ILMonitorE2E, MonitoringShowsTheWatchedValuesBesideTheILLinesAndAForceReachesTheForceTable)
{
    CTarvikApp& app = started->App();
    CMainFrame& frame = *started->Frame();
    const structFileProp* main = mainProgram();
    ASSERT_NE(main, nullptr);
    CILData text;
    text.SetText("LD X10\nOUT Y0\nLD M0\nMOV D5 D6\n");
    // The new project shows its empty main program: it is read again from the file written here.
    frame.CloseFileWindow(main->nFileID);
    ASSERT_TRUE(text.SaveFile(main->FileName));
    ASSERT_TRUE(app.SaveCurrentProject());
    auto* doc = dynamic_cast<CInstructionListDoc*>(app.OpenFileByID(main->nFileID));
    ASSERT_NE(doc, nullptr);
    CInstructionListView* view = doc->GetILView();
    ASSERT_NE(view, nullptr);
    pump();

    // F9 with no image yet: the project compiles first, then monitoring starts by itself.
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32893)->isEnabled());
    frame.Action(32893)->trigger();
    EXPECT_EQ(frame.GetPendingAction(), CMonitorControl::kPendingStartMonitoring);
    EXPECT_EQ(frame.IsMonitoring(), 0);
    // The PLC holds the program of that build (its CRC read from the image once it is built).
    responder.Define(117, {.bNoStatus = true, .compute = [this](const std::vector<uint8_t>&, uint8_t& status) {
                               status = 51;
                               const std::string plain = work.File("plain2.UCD");
                               CUCodeCrypt::UCodeDecrypt(projectFolder() + "/Release/PLCAPP.UCD", plain);
                               uint16_t sum = 0;
                               CPLCFile::GetFileCRCValue(plain, sum);
                               return std::vector<std::vector<uint8_t>>{
                                   {0, 0, static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)}};
                           }});
    waitForJob(frame);
    drain();
    ASSERT_EQ(frame.IsMonitoring(), 1) << ::testing::PrintToString(commLines(frame));
    EXPECT_FALSE(frame.HasPendingAction());
    EXPECT_TRUE(frame.Action(32893)->isChecked());
    EXPECT_EQ(frame.StatusPane(2)->text().toStdString(), "PLC运行中");
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETREADONLY), 1);
    // The timers run with their periods.
    EXPECT_EQ(frame.MonitorTimers()->Period(1), 300);
    EXPECT_EQ(frame.MonitorTimers()->Period(2), 360);
    EXPECT_EQ(frame.MonitorTimers()->Period(3), 4000);
    // The lines' elements were registered, X in decimal on the wire.
    std::vector<CFakeElemMemory::Key> watched;
    for (const auto& [key, type] : memory.Watched()) watched.push_back(key);
    for (const auto& key : {CFakeElemMemory::Plain(1, 8), CFakeElemMemory::Plain(2, 0), CFakeElemMemory::Plain(3, 0),
                            CFakeElemMemory::Plain(9, 5), CFakeElemMemory::Plain(9, 6)})
        EXPECT_NE(std::find(watched.begin(), watched.end(), key), watched.end());

    // The PLC's values reach the lines after a watch tick and a redraw tick.
    memory.Set(CFakeElemMemory::Plain(1, 8), 1);
    memory.Set(CFakeElemMemory::Plain(9, 5), 1234);
    memory.Set(CFakeElemMemory::Plain(9, 6), 0xFFFF);
    ASSERT_TRUE(frame.MonitorTimers()->Fire(1));
    drain();
    ASSERT_TRUE(frame.MonitorTimers()->Fire(2));
    pump();
    EXPECT_EQ(view->WatchValueText(0), "X10=ON");
    EXPECT_EQ(view->WatchValueText(1), "Y0=OFF");
    EXPECT_EQ(view->WatchValueText(2), "M0=OFF");
    const std::string moveLine = view->WatchValueText(3);
    EXPECT_NE(moveLine.find("D5=1234"), std::string::npos) << moveLine;
    EXPECT_NE(moveLine.find("D6="), std::string::npos) << moveLine;
    EXPECT_GT(view->GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 2), 0);
    // The value margin shows the texts of the control itself.
    EXPECT_GT(view->GetCtrl()->Send(S::SCI_MARGINGETTEXT, 0, 0), 0);

    // A force of Y0 through the element value dialog: the PLC forces it, the frame's table has it.
    CSoftAddrMap selected;
    selected.AddElem({"Y0", "OFF", softaddr::kBool});
    {
        CDebugSet dialog(CDebugSetLogic::MODE_FORCE, &selected, *frame.GetForceTable(), app.GetHWLexer(),
                         frame.CommTarget());
        ASSERT_EQ(dialog.Grid()->rowCount(), 1);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    drain();
    EXPECT_EQ(memory.Forced().count(CFakeElemMemory::Plain(2, 0)), 1u);
    ASSERT_NE(frame.GetForceTable(), nullptr);
    EXPECT_EQ(frame.GetForceTable()->GetForcedBitCount(), 1);
    const std::vector<std::string> lines = commLines(frame);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("W2001") != std::string::npos && l.find("Y0") != std::string::npos;
    })) << ::testing::PrintToString(lines);
    // The force-table view lists it.
    {
        CDebugSet table(CDebugSetLogic::MODE_READ_FORCES, nullptr, *frame.GetForceTable(), app.GetHWLexer(),
                        frame.CommTarget());
        ASSERT_EQ(table.Grid()->rowCount(), 1);
        EXPECT_EQ(table.Grid()->item(0, CDebugSetLogic::COL_NAME)->text().toStdString(), "Y0");
    }

    // F9 again stops: timers off, values gone, the program writable, the force table empty.
    frame.Action(32893)->trigger();
    pump();
    EXPECT_EQ(frame.IsMonitoring(), 0);
    EXPECT_FALSE(frame.Action(32893)->isChecked());
    EXPECT_FALSE(frame.MonitorTimers()->IsRunning(1));
    EXPECT_FALSE(frame.MonitorTimers()->IsRunning(3));
    EXPECT_TRUE(frame.StatusPane(2)->text().isEmpty());
    EXPECT_EQ(view->WatchValueText(0), "");
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 2), 0);
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(frame.GetForceTable()->GetForcedBitCount(), 0);

    // With the image current, F9 starts at once, without a compile.
    frame.UpdateCommandUI();
    frame.Action(32893)->trigger();
    EXPECT_FALSE(frame.HasPendingAction());
    drain();
    EXPECT_EQ(frame.IsMonitoring(), 1);
    EXPECT_TRUE(doc->IsReadOnly());

    // Online modify on the IL window: the program is writable while monitoring goes on.
    for (int code : {110, 131}) responder.Define(static_cast<uint8_t>(code), {});
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32899)->isEnabled());
    prompter.Push(platform::EnumPromptAnswer::Yes); // modifying a running PLC
    frame.Action(32899)->trigger();
    drain();
    EXPECT_TRUE(frame.IsOnlineModify());
    EXPECT_TRUE(frame.Action(32899)->isChecked());
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETREADONLY), 0);
    // Stopping monitoring keeps online modify and its state timer.
    frame.StopMonitoring();
    EXPECT_TRUE(frame.MonitorTimers()->IsRunning(3));
    EXPECT_FALSE(frame.MonitorTimers()->IsRunning(1));
    frame.StartMonitoring();
    drain();
    EXPECT_EQ(frame.IsMonitoring(), 1);
    EXPECT_FALSE(doc->IsReadOnly());

    // A failed watch read stops monitoring with its output line.
    memory.SetWatchReadFails(true);
    ASSERT_TRUE(frame.MonitorTimers()->Fire(1));
    drain();
    EXPECT_EQ(frame.IsMonitoring(), 0);
    EXPECT_FALSE(frame.MonitorTimers()->IsRunning(1));
    const std::vector<std::string> after = commLines(frame);
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.back().find("监控"), std::string::npos) << after.back();

    // Closing the IDE in online modify tells the PLC that the state ends.
    ASSERT_TRUE(frame.IsOnlineModify());
    const std::vector<int> codesBefore = requestCodes();
    const auto leavesBefore = std::count(codesBefore.begin(), codesBefore.end(), 131);
    for (int i = 0; i < 3; ++i) prompter.Push(platform::EnumPromptAnswer::No); // keep nothing unsaved
    frame.close();
    drain();
    EXPECT_FALSE(frame.IsOnlineModify());
    const std::vector<int> codes = requestCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 131), leavesBefore + 1);
}

// The data-block editor's lines are checked by the compiler library's
// verifier, made for the project's model (its last D register bounds the lines).
TEST_F(ILMonitorE2E, TheDataBlockVerifierComesFromTheCompilerForTheProjectsModel)
{
    IExecuter* verifier = started->App().GetDBVerifier();
    ASSERT_NE(verifier, nullptr);
    EXPECT_EQ(started->App().GetDBVerifier(), verifier);
    structCheckResult good;
    EXPECT_EQ(verifier->ExecuteVerify("d10 1, 2 // start", &good, 0), 1);
    EXPECT_EQ(good.lstOperandText, (std::vector<std::string>{"d10", "1", "2"}));
    EXPECT_EQ(good.strComment, "// start");
    structCheckResult beyond;
    EXPECT_EQ(verifier->ExecuteVerify("D99999 1", &beyond, 0), 0);
    EXPECT_FALSE(beyond.arrErrorCode.empty());
}

} // namespace
