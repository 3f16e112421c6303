// When the simulated PLC fails under the IDE's own commands: the real Sim,
// started by the IDE's simulator command, frozen (SIGSTOP) and killed while
// the IDE monitors it, while a command waits for it and while a download
// goes; a program that trips the simulator's scan watchdog and one that
// raises a run error the PLC runs on with; an upload cut off by the
// simulator's death. Offscreen, with the frame's own timers: a timer of the
// test keeps firing while a command waits, so the UI thread is seen to go on.
// The user's clicks on Cancel come as the window system delivers them.

#include "SimRoadTest.h"

#include "app/FrameTransfer.h"
#include "comm/TaskPool.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/ILData.h"
#include "online/ControlTexts.h"
#include "online/PLCInfoSet.h"
#include "online/ProcessPorts.h"
#include "online/ProgressDlg.h"
#include "online/UpLoadDlg.h"
#include "platform/qt/QtBusyWaiter.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"
#include "tests/support/WindowClick.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <signal.h>

namespace {

using S = QsciScintillaBase;

// Runs when the flag M5 is on: a jump back to its own label, a scan that
// never ends, which the simulator's watchdog stops (run error 61).
const std::vector<std::string> k_program = {"LBL 1", "LD M5", "CJ 1", "LD SM0", "OUT Y0"};
constexpr int k_nLineY0 = 4;

class SimFaultsRoad : public CSimRoadTest {
protected:
    // The project's main program (Y0 on its line k_nLineY0).
    virtual const std::vector<std::string>& Program() const { return k_program; }
    void SetUp() override
    {
        CSimRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithNewProject("Line", 1));
        const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
        ASSERT_NE(main, nullptr);
        Frame().CloseFileWindow(main->nFileID);
        ASSERT_TRUE(g_fSaveILLines(main->FileName, Program()));
        ASSERT_TRUE(App().SaveCurrentProject());
        m_pDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(main->nFileID));
        ASSERT_NE(m_pDoc, nullptr);
        const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
        ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "") << Said();
        ASSERT_NO_FATAL_FAILURE(EnterSimulation());
    }
    void TearDown() override
    {
        // A frozen simulator must be able to end.
        if (m_nSimPid > 0) ::kill(m_nSimPid, SIGCONT);
        CSimRoadTest::TearDown();
    }

    // The IDE's own simulator command, with Sim beside the program as installed.
    void EnterSimulation()
    {
        const std::string bin = g_fGuiTestHome().Path() + "/bin";
        std::filesystem::remove(bin + "/Sim");
        std::filesystem::create_symlink(std::string(TARVIK_BIN_DIR) + "/Sim", bin + "/Sim");
        // A port of this run's own: the default one may be another IDE's simulator.
        platform::CRegistry::CurrentUser().SetDWORD("Software\\Halvex", "SocketPort", g_fFreeLoopbackPort());
        Frame().SetToolProcessStarter([this](const std::string& program, const std::vector<std::string>& arguments,
                                             int* pid) {
            const bool started = g_fStartChildProcess(program, arguments, pid);
            if (started && pid) m_nSimPid = *pid;
            return started;
        });
        const size_t connected = CountLines("W2007");
        m_nSimPid = 0;
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(33112)->isEnabled());
        Frame().Action(33112)->trigger();
        ASSERT_GT(m_nSimPid, 0);
        ASSERT_TRUE(Until([&] { return CountLines("W2007") == connected + 1; })) << Said();
        EXPECT_TRUE(Frame().Action(33112)->isChecked());
    }
    // Download, run and monitor: Y0 shown on beside its line.
    void DownloadRunAndMonitor()
    {
        const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
        ASSERT_EQ(seen.nProgressShown, 1) << Said();
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
        ASSERT_NO_FATAL_FAILURE(CSimRoadTest::RunAndMonitor());
        m_pDoc->GetILView()->GetCtrl()->Send(S::SCI_SETFIRSTVISIBLELINE, 0);
        ASSERT_TRUE(Until([&] { return Y0() == "ON"; })) << Y0() << "\n" << Said();
    }
    std::string Y0() const
    {
        const std::string text = m_pDoc->GetILView()->WatchValueText(k_nLineY0);
        const size_t at = text.find("Y0=");
        return at == std::string::npos ? std::string() : text.substr(at + 3, text.find(' ', at) - at - 3);
    }
    size_t CountLines(const std::string& text) const
    {
        const std::vector<std::string> lines = g_fCommLines(const_cast<SimFaultsRoad*>(this)->Frame());
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    std::string RunStatePane() { return Frame().StatusPane(2)->text().toStdString(); }
    // Whether a message box said all of the texts.
    bool BoxSaid(std::initializer_list<std::string> texts) const
    {
        for (const std::string& box : m_prompter.MessageTexts())
            if (std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return box.find(t) != std::string::npos; }))
                return true;
        return false;
    }
    // M5 on: the scan loops on its jump until the watchdog stops the PLC.
    static void TripTheWatchdog()
    {
        auto flag = std::make_unique<CSoftAddrMap>();
        flag->AddElem({"M5", "ON", softaddr::kBool});
        ASSERT_EQ(CComm::WriteElemValue(std::move(flag), 0, nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    }
    std::string WatchdogStop() const { return "错误61"; }

    // The library's results reach the UI thread inside the dialogs' and waits' event loops.
    platform::CQtMessagePortBinding m_binding;
    CInstructionListDoc* m_pDoc = nullptr;
    int m_nSimPid = 0;
};

} // namespace

TEST_F(SimFaultsRoad, AFrozenSimulatorMarksTheValuesStaleAndAWaitingCommandKeepsTheWindowAliveAndCanBeGivenUp)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    ASSERT_EQ(::kill(m_nSimPid, SIGSTOP), 0);

    // Within a few monitor periods the values are no longer shown as live, and the IDE says why
    // (the periods grow while answers come slowly, as on a loaded machine).
    ASSERT_TRUE(Until([&] { return CountLines("W2014") == 1; }, 30000)) << Said();
    EXPECT_EQ(Y0(), "----");
    EXPECT_EQ(Frame().IsMonitoring(), 1);
    EXPECT_TRUE(RunStatePane().empty()) << RunStatePane();

    // The information command waits for the frozen PLC: the window goes on, the
    // command shows that it runs, and the user gives it up.
    bool infoShown = false;
    QTimer lookForInfo;
    QObject::connect(&lookForInfo, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CPLCInfoSet*>(QApplication::activeModalWidget())) {
            infoShown = true;
            dialog->reject();
        }
    });
    lookForInfo.start(20);
    const structWaitSeen seen = g_fRunWaiting(Frame(), 32889, true);
    lookForInfo.stop();
    EXPECT_TRUE(seen.bBusyShown);
    EXPECT_GE(seen.nTicks, 10) << "the UI thread stopped while the command waited";
    EXPECT_FALSE(infoShown);
    // Given up, and said so: not a failure of the command.
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2017", "读取PLC信息")) << Said();
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(Frame()), "W2002", "读取PLC信息")) << Said();

    // Thawed: the values are live again, and the IDE says that too. (The
    // simulated PLC may have stopped on its watchdog meanwhile: its clock ran on.)
    ASSERT_EQ(::kill(m_nSimPid, SIGCONT), 0);
    ASSERT_TRUE(Until([&] { return (Y0() == "ON" || Y0() == "OFF") && CountLines("W2015") == 1; }))
        << Y0() << "\n" << Said();
    EXPECT_EQ(Frame().IsMonitoring(), 1);
}

TEST_F(SimFaultsRoad, AWatchdogStopOfTheSimulatedPLCShowsTheSimulatorsTextWithItsLine)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    ASSERT_NO_FATAL_FAILURE(TripTheWatchdog());
    ASSERT_TRUE(Until([&] { return g_fAnyLineHas(g_fCommLines(Frame()), "错误61", "扫描时间超过看门狗定时"); }, 30000))
        << Said();
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(Frame()), "错误61", "操作数超出范围"));
    EXPECT_EQ(CountLines("错误61"), 1u);
    EXPECT_EQ(RunStatePane(), control_text::kStopped);
}

TEST_F(SimFaultsRoad, AKilledSimulatorEndsMonitoringAtOnceAndTheNextCommandSaysThereIsNoLink)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    ASSERT_FALSE(RunStatePane().empty());
    // Killed while a command waits for it: the wait ends, the window went on meanwhile.
    ASSERT_EQ(::kill(m_nSimPid, SIGSTOP), 0);
    const int pid = m_nSimPid;
    const structWaitSeen seen = g_fRunWaiting(Frame(), 32889, false, [pid](int ticks) {
        if (ticks == 15) ::kill(pid, SIGKILL);
    });
    EXPECT_GE(seen.nTicks, 15);
    m_nSimPid = 0;
    ASSERT_TRUE(Until([&] { return CountLines("W2009") >= 1; })) << Said();
    // Monitoring stopped at once, the run state cleared, the simulation left.
    EXPECT_EQ(Frame().IsMonitoring(), 0);
    EXPECT_TRUE(RunStatePane().empty()) << RunStatePane();
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Action(32893)->isChecked());
    EXPECT_FALSE(Frame().Action(33112)->isChecked());
    EXPECT_EQ(Frame().LinkState().m_nInterface, INTERFACE_SERIAL); // the fall-back of the setting stays
    EXPECT_EQ(Y0(), "");                                           // no values beside the lines any more

    // The next command says at once that there is no link: nothing is sent
    // on a serial port the user never chose, and nothing is waited for.
    const size_t lost = CountLines("W2009");
    const structWaitSeen next = g_fRunWaiting(Frame(), 32889, false);
    EXPECT_FALSE(next.bBusyShown);
    EXPECT_EQ(CountLines("W2009"), lost + 1) << Said();
    EXPECT_TRUE(CComm::GetCommThread()->IsReopenHeld());
    // Entering the simulation again works: a fresh simulator.
    ASSERT_NO_FATAL_FAILURE(EnterSimulation());
    EXPECT_FALSE(CComm::GetCommThread()->IsReopenHeld());
}

TEST_F(SimFaultsRoad, AnUploadCutOffByTheSimulatorsDeathLeavesTheOpenProjectOpen)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    Frame().UpdateCommandUI();
    Frame().Action(32893)->trigger(); // monitoring off: the upload is no online command
    g_fDrainComm();
    const std::string before = App().GetProjectFilePath();
    int newProjectAsked = 0;
    App().SetProjPropertyRunner([&newProjectAsked](CProjProperty&) {
        ++newProjectAsked;
        return false;
    });
    CFrameTransfer& transfer = *Frame().Transfer();
    transfer.m_fnRunUpLoadDlg = [](CUpLoadDlg& options) { return options.OnUpload() ? 1 : 2; };
    int stepsDone = 0;
    transfer.m_fnRunProgress = [this, &stepsDone](CTransferProgress& progress) {
        CProgressDlg dialog(progress, &Frame());
        // The simulator dies once the first file came.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (progress.Done() >= 1 && m_nSimPid > 0) {
                stepsDone = progress.Done();
                ::kill(m_nSimPid, SIGKILL);
                m_nSimPid = 0;
            }
        });
        watch.start(1);
        return dialog.exec();
    };
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().Action(32881)->isEnabled());
    Frame().Action(32881)->trigger();
    g_fWaitWhilePending(Frame());
    EXPECT_GE(stepsDone, 1);
    EXPECT_EQ(newProjectAsked, 0) << "a new project was begun for a failed upload";
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().GetProjectFilePath(), before);
    EXPECT_FALSE(Frame().HasPendingAction());
}

// The simulation belongs to the project it was entered for: closing that
// project (here by a new project of another model) ends its simulator, and
// the new project, simulated again, gets a simulator of its own model that
// takes its download.
TEST_F(SimFaultsRoad, ANewProjectOfAnotherModelIsNotLeftWithTheSimulatorOfTheOneBefore)
{
    const int first = m_nSimPid;
    ASSERT_GT(first, 0);
    std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KB.so",
                               g_fGuiTestHome().Path() + "/Config/QX310KB.so",
                               std::filesystem::copy_options::overwrite_existing);
    g_fAnswerNewILProject(App(), m_work.Path(), "QX310KF", "Other", 1);
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_NEW_PROJECT));
    std::string model;
    ASSERT_TRUE(App().GetPLCType(model));
    ASSERT_EQ(model, "QX310KF") << Said();
    g_fDrainComm();
    EXPECT_FALSE(Frame().Action(33112)->isChecked());
    EXPECT_TRUE(Until([&] { return !g_fProcessRunning(first); })) << "the first project's simulator still runs";

    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    Frame().CloseFileWindow(main->nFileID);
    CILData program;
    program.SetText("LD SM0\nOUT Y0\n");
    ASSERT_TRUE(program.SaveFile(main->FileName));
    ASSERT_TRUE(App().SaveCurrentProject());
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "") << Said();
    ASSERT_NO_FATAL_FAILURE(EnterSimulation());
    EXPECT_NE(m_nSimPid, first);
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
    EXPECT_EQ(seen.nProgressShown, 1) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
}

// A freeze that outlasts the line's time-out does not end monitoring: the
// values come back with the PLC, and a stop after it is shown with its line
// and its state, so that the next download does not ask to stop it.
TEST_F(SimFaultsRoad, MonitoringOutlastsAFreezeLongerThanTheTimeOutAndAStopAfterItIsShown)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    // Short waits for an answer, so that the freeze outlasts them soon.
    auto useFrameTimings = [](int polls) {
        structFrameTimings timings;
        timings.nControlPolls = timings.nLongControlPolls = timings.nReplyPolls = polls;
        CXThread* worker = CComm::GetCommThread();
        worker->BetweenCommands([&] {
            worker->GetProCPP()->SetTimings(timings);
            return 1;
        });
    };
    useFrameTimings(60);
    ASSERT_EQ(::kill(m_nSimPid, SIGSTOP), 0);
    ASSERT_TRUE(Until([&] { return CountLines("W2014") == 1; }, 30000)) << Said();
    // A command of the test's own, queued behind the watch reads: once it has
    // timed out, so has the read in front of it.
    std::atomic<int> probe{0};
    std::thread prober([&] {
        structPLCInfo info;
        probe = CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_NORMAL);
    });
    const bool probed = Until([&] { return probe != 0; }, 120000);
    prober.join();
    ASSERT_TRUE(probed);
    EXPECT_EQ(probe, comm_result::kTimeout);
    EXPECT_EQ(Frame().IsMonitoring(), 1) << Said();
    EXPECT_EQ(CountLines("W2003"), 0u) << Said();

    ASSERT_EQ(::kill(m_nSimPid, SIGCONT), 0);
    useFrameTimings(structFrameTimings{}.nReplyPolls);
    ASSERT_TRUE(Until([&] { return CountLines("W2015") == 1 && (Y0() == "ON" || Y0() == "OFF"); })) << Said();
    EXPECT_EQ(Frame().IsMonitoring(), 1);

    ASSERT_NO_FATAL_FAILURE(TripTheWatchdog());
    ASSERT_TRUE(Until([&] { return CountLines(WatchdogStop()) == 1; }, 30000)) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), WatchdogStop(), "已停止")) << Said();
    EXPECT_EQ(RunStatePane(), control_text::kStopped);
    // The download reads the PLC stopped: nothing to ask.
    Frame().UpdateCommandUI();
    Frame().Action(32893)->trigger();
    g_fDrainComm();
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
    EXPECT_EQ(seen.nProgressShown, 1) << Said();
    EXPECT_FALSE(BoxSaid({control_text::kStopRunning})) << Said();
    EXPECT_EQ(CountLines(WatchdogStop()), 1u) << Said();
}

// A PLC that stops on an error while nothing watches it: the next contact
// that reads its state (here monitoring started again) finds the stop and says why.
TEST_F(SimFaultsRoad, AnErrorStopWhileNothingWatchesIsShownAtTheNextContact)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    Frame().UpdateCommandUI();
    Frame().Action(32893)->trigger();
    g_fDrainComm();
    ASSERT_EQ(Frame().IsMonitoring(), 0);
    ASSERT_NO_FATAL_FAILURE(TripTheWatchdog());
    // The simulated PLC stops; the test asks it directly, which the IDE does not see.
    ASSERT_TRUE(Until([] {
        EnumPLCState state = PLC_RUN;
        return CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT) == comm_result::kSuccess && state == PLC_STOP;
    }, 30000));
    EXPECT_EQ(CountLines(WatchdogStop()), 0u);

    Frame().UpdateCommandUI();
    Frame().Action(32893)->trigger();
    g_fDrainComm();
    ASSERT_EQ(Frame().IsMonitoring(), 1) << Said();
    EXPECT_EQ(CountLines(WatchdogStop()), 1u) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), WatchdogStop(), "扫描时间超过看门狗定时")) << Said();
    EXPECT_EQ(RunStatePane(), control_text::kStopped);
}

// The simulator killed while a download goes: one line says the link is
// lost, the box says why the download failed and what the PLC holds now.
TEST_F(SimFaultsRoad, ADownloadCutByTheSimulatorsDeathSaysOnceThatTheLinkIsLost)
{
    const size_t lost = CountLines("W2009");
    const int pid = m_nSimPid;
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame(), [pid](CProgressDlg& dialog) {
        // Frozen before the first file goes, so that it is under way when the simulator dies.
        ::kill(pid, SIGSTOP);
        auto* death = new QTimer(&dialog);
        QObject::connect(death, &QTimer::timeout, &dialog, [&dialog, death, pid] {
            if (!dialog.isVisible()) return;
            death->stop();
            ::kill(pid, SIGKILL);
        });
        death->start(50);
    });
    m_nSimPid = 0;
    EXPECT_EQ(seen.nProgressShown, 1);
    ASSERT_TRUE(Until([&] { return !Frame().HasPendingAction() && CountLines("W2009") > lost; })) << Said();
    g_fDrainComm();
    EXPECT_EQ(CountLines("W2009"), lost + 1) << Said();
    EXPECT_EQ(CountLines("W2004"), 0u) << Said();
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
    EXPECT_TRUE(BoxSaid({"下载失败", "仿真连接已断开", "PLC中的程序可能已不完整，请重新下载"})) << Said();
    EXPECT_FALSE(BoxSaid({"串口不能打开"})) << Said();
}

// A download to a frozen simulator: its progress is cancelled with the
// mouse, the IDE says the PLC's program is incomplete, and once the
// simulator goes on a new download goes through.
TEST_F(SimFaultsRoad, ADownloadToAFrozenSimulatorIsCancelledFromItsProgress)
{
    const int pid = m_nSimPid;
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame(), [pid](CProgressDlg& dialog) {
        ::kill(pid, SIGSTOP);
        auto* press = new QTimer(&dialog);
        QObject::connect(press, &QTimer::timeout, &dialog, [&dialog, press] {
            if (!dialog.isVisible()) return;
            press->stop();
            g_fClickThroughWindow(dialog.CancelButton());
        });
        press->start(50);
    });
    EXPECT_EQ(seen.nProgressShown, 1);
    EXPECT_FALSE(Frame().HasPendingAction());
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2017", "下载")) << Said();
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
    EXPECT_TRUE(BoxSaid({"下载已取消", "PLC中的程序可能已不完整，请重新下载"})) << Said();
    EXPECT_FALSE(BoxSaid({"下载失败"})) << Said();

    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    const structDownloadSeen again = g_fDownloadThroughDialogs(Frame());
    EXPECT_EQ(again.nProgressShown, 1) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
}

namespace {

// Its second line raises a run error the PLC runs on with: an operand out of range.
const std::vector<std::string> k_runsOnProgram = {"LD SM0", "MOV 16#8000 D0", "NEG D0 D1", "LD SM0", "OUT Y0"};

class SimRunErrorRoad : public SimFaultsRoad {
protected:
    const std::vector<std::string>& Program() const override { return k_runsOnProgram; }
};

} // namespace

// The run error after RUN is shown with its text, and says the PLC runs on:
// the run state shown is the one the PLC gives, and the next download asks to stop it.
TEST_F(SimRunErrorRoad, ARunErrorThePLCRunsOnWithIsShownAsSuchAndTheStateFollowsThePLC)
{
    ASSERT_NO_FATAL_FAILURE(DownloadRunAndMonitor());
    EXPECT_EQ(CountLines("错误64"), 1u) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "错误64", "操作数数值超出范围")) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "错误64", "仍在运行")) << Said();
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(Frame()), "错误64", "已停止")) << Said();
    EXPECT_EQ(RunStatePane(), control_text::kRunning);
}
