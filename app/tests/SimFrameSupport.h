#pragma once
// Shared pieces of the frame tests that run the IDE's commands against the
// real simulator: a free loopback port, the simulator process ended with the
// test, the frame's link pointed at it, the communication page's lines and
// the wait for a pending action (compile job, transfers) to finish.

#include "GuiTestSupport.h"

#include "app/EditorRegistration.h"
#include "app/MainFrame.h"
#include "app/WorkspaceBar.h"
#include "app/OutputBar.h"
#include "comm/Comm.h"
#include "comm/ProCPP.h"
#include "comm/TaskPool.h"
#include "comm/XThread.h"
#include "compiler/ExecThread.h"
#include "docview/CommandIds.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "app/FrameTransfer.h"
#include "online/DebugSet.h"
#include "online/DownLoadSetDlg.h"
#include "online/ProgressDlg.h"
#include "online/LinkControl.h"
#include "online/PCLinkState.h"
#include "online/ProcessLauncher.h"
#include "platform/MessagePort.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include "../../platform/tests/FreeLoopbackPort.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The simulator process, ended with the test.
struct structSimProcess {
    int pid = 0;
    structSimProcess() = default;
    structSimProcess(const structSimProcess&) = delete;
    structSimProcess& operator=(const structSimProcess&) = delete;
    ~structSimProcess()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
};

// Starts the simulator for model on a free port with its data in dataFolder,
// points the communication library's client (through registry) and the
// frame's link at it and opens the link. False when the simulator does not
// start or the link does not open.
inline bool g_fConnectFrameToSim(CMainFrame& frame, platform::CRegistry& registry, const std::string& model,
                                 const std::string& dataFolder, structSimProcess& sim)
{
    const uint16_t port = g_fFreeLoopbackPort();
    registry.SetDWORD("Software\\Halvex", "SocketPort", port);
    CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(&registry);
    if (!g_fStartProcess(std::string(TARVIK_BIN_DIR) + "/Sim",
                         {"--port", std::to_string(port), "--model", model, "--data", dataFolder}, &sim.pid))
        return false;
    structPCLinkState& link = frame.LinkState();
    link.m_nProtocal = PROTOCAL_CPP;
    link.m_nInterface = INTERFACE_TCP_CLIENT;
    link.m_SerialInfo.nTCPPort = port;
    CCommLinkControl control;
    control.SetProtocal(link.m_nProtocal);
    control.SetInterface(link.m_nInterface);
    for (int i = 0; i < 50; ++i) {
        if (control.OpenCPPSerialPort(link.m_SerialInfo) != 0) return true;
        control.Pause(100);
    }
    return false;
}

// The test home's configuration folder holds the model library (model.so) and no other.
inline void g_fInstallOnlyModelLibrary(const std::string& model)
{
    const std::string config = g_fGuiTestHome().Path() + "/Config";
    std::filesystem::create_directories(config);
    for (const auto& entry : std::filesystem::directory_iterator(config))
        if (entry.path().extension() == ".so") std::filesystem::remove(entry.path());
    const std::string library = model + ".so";
    std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/" + library, config + "/" + library,
                               std::filesystem::copy_options::overwrite_existing);
}

// The new-project command's property dialog answered: the module, the folder,
// the name and the default editor (0 ladder, 1 instruction list, 2 SFC).
inline void g_fAnswerNewILProject(CTarvikApp& app, const std::string& folder, const std::string& module,
                                  const std::string& name, int editor = 1)
{
    app.SetProjPropertyRunner([folder, module, name, editor](CProjProperty& dialog) {
        dialog.OnInitDialog();
        if (!dialog.SelectModel(module)) {
            ADD_FAILURE() << "no model " << module << " among " << ::testing::PrintToString(dialog.ModelNames());
            return false;
        }
        dialog.OnFolderChosen(folder);
        dialog.OnChangeName(name);
        dialog.m_nDefaultEditor = editor;
        return dialog.OnOK();
    });
}

// The lines of the output pane's communication page.
inline std::vector<std::string> g_fCommLines(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (int i = 0; i < frame.OutputBar()->LineCount(ERROR_PAGE_COMM); ++i)
        lines.push_back(frame.OutputBar()->Line(ERROR_PAGE_COMM, i).toStdString());
    return lines;
}

// What the IDE said: the message boxes, then the communication page (no frame: the boxes only).
inline std::string g_fSaid(const platform::CScriptedPrompter& prompter, CMainFrame* frame)
{
    std::string text;
    for (const std::string& line : prompter.MessageTexts()) text += line + "\n";
    if (frame)
        for (const std::string& line : g_fCommLines(*frame)) text += line + "\n";
    return text;
}

// What the IDE said (g_fSaid), then the compile page's messages.
// An instruction-list program file written with the given lines, as the IL
// editor saves it.
inline bool g_fSaveILLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    CILData program;
    program.SetText(text);
    return program.SaveFile(path);
}

inline std::string g_fSaidWithCompile(const platform::CScriptedPrompter& prompter, CMainFrame* frame)
{
    std::string text = g_fSaid(prompter, frame);
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        text += m.strCode + " " + m.strMessage + "\n";
    return text;
}

// The IDE started with the model library (library.so) and the wizard plug-ins
// named as the only libraries of its configuration folder, its editors
// attached, the prompter in place, and a new instruction-list project "Road"
// of the module in folder made through the File menu. Null, with the test's
// failure, when the program does not start or the project does not open.
inline std::unique_ptr<CStartedApp> g_fStartWithNewILProject(const std::string& library, const std::string& module,
                                                             const std::string& folder,
                                                             platform::CScriptedPrompter& prompter,
                                                             std::initializer_list<const char*> wizards)
{
    g_fInstallOnlyModelLibrary(library);
    const std::string config = g_fGuiTestHome().Path() + "/Config";
    for (const char* wizard : wizards)
        std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/" + wizard, config + "/" + wizard,
                                   std::filesystem::copy_options::overwrite_existing);
    auto started = std::make_unique<CStartedApp>();
    if (!started->Started()) {
        ADD_FAILURE() << "the program did not start";
        return nullptr;
    }
    g_fAttachEditors(started->App());
    platform::g_fSetPrompter(&prompter);
    started->Frame()->resize(1400, 1000);
    g_fAnswerNewILProject(started->App(), folder, module, "Road");
    started->Frame()->UpdateCommandUI();
    if (!started->Frame()->ExecuteCommand(cmd::ID_FILE_NEW_PROJECT) || !started->App().IsProjectOpen()) {
        ADD_FAILURE() << "no new project of " << module << "\n" << g_fSaidWithCompile(prompter, started->Frame());
        return nullptr;
    }
    return started;
}

// The project tree's item of that text under a fixed node; null when there is none.
inline QTreeWidgetItem* g_fTreeChild(CWorkspaceBar& bar, CWorkSpaceTreeCtrl::EnumNode parent, const QString& text)
{
    bar.RefreshTree();
    QTreeWidgetItem* item = bar.ItemOf(bar.Logic().Node(parent));
    if (!item) return nullptr;
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text) return item->child(i);
    return nullptr;
}

// Whether one line holds both a and b.
inline bool g_fAnyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

// Handles the communication library's results until its queue is empty
// (bounded), then what they posted.
inline void g_fDrainComm()
{
    for (int i = 0; i < 2000 && CComm::GetTaskPool()->GetCount() != 0; ++i) {
        platform::CMessagePort::Instance().WaitAndProcess(5);
        QApplication::processEvents();
    }
    for (int i = 0; i < 3; ++i) {
        platform::CMessagePort::Instance().ProcessPending();
        QApplication::processEvents();
    }
}

// The program's events (the job's report, the transfers' answers) until no action is pending.
inline void g_fWaitWhilePending(CMainFrame& frame)
{
    for (int i = 0; i < 3000 && frame.HasPendingAction(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        platform::CMessagePort::Instance().WaitAndProcess(5);
    }
    CExecThread::WaitIdle();
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
}

// Compile all through the frame's command, to its end. "" when the command
// ran and every file stands in the release folder; else what went wrong.
inline std::string g_fCompileAllFrame(CMainFrame& frame, const std::string& release,
                                      std::initializer_list<const char*> files)
{
    frame.UpdateCommandUI();
    if (!frame.Action(cmd::ID_COMPILE_ALL)->isEnabled()) return "compile all is disabled";
    frame.Action(cmd::ID_COMPILE_ALL)->trigger();
    g_fWaitWhilePending(frame);
    for (const char* file : files)
        if (!platform::g_fPathIsFile(platform::g_fJoinPath(release, file))) return std::string("no ") + file;
    return {};
}

// The element value dialog on a bit input that shows the other value: it
// proposes the new value, and OK forces it.
inline void g_fForceInput(CMainFrame& frame, IHWLexer* hardware, const std::string& input, bool on)
{
    CSoftAddrMap selected;
    selected.AddElem({input, on ? "OFF" : "ON", softaddr::kBool});
    CDebugSet dialog(CDebugSetLogic::MODE_FORCE, &selected, *frame.GetForceTable(), hardware, frame.CommTarget());
    ASSERT_EQ(dialog.Logic().Rows().size(), 1u);
    ASSERT_EQ(dialog.Logic().Rows()[0].strValue, on ? "ON" : "OFF");
    dialog.accept();
    g_fDrainComm();
}

// What the download's two dialogs showed.
struct structDownloadSeen {
    int nProgressShown = 0;
    std::vector<std::string> steps;
};

// The download command through its two dialogs, answered as a user would:
// the options as proposed (the program and the system block checked; with
// allowUpload the PLC is told to allow a later upload), then the progress
// to its end. whileShown, when given, runs on the progress dialog just
// before it opens (what the test does to the PLC meanwhile, a press of its
// Cancel).
inline structDownloadSeen g_fDownloadThroughDialogs(CMainFrame& frame,
                                                    std::function<void(CProgressDlg&)> whileShown = {},
                                                    bool allowUpload = false)
{
    auto seen = std::make_shared<structDownloadSeen>();
    CFrameTransfer& transfer = *frame.Transfer();
    transfer.m_fnRunDownLoadSet = [&frame, allowUpload](CDownLoadSet& logic) {
        CDownLoadSetDlg dialog(logic, &frame);
        EXPECT_TRUE(dialog.ProgramBox()->isChecked());
        EXPECT_TRUE(dialog.SystemBlockBox()->isChecked());
        if (allowUpload)
            for (QRadioButton* choice : dialog.findChildren<QRadioButton*>())
                if (choice->text() == QStringLiteral("允许")) choice->click();
        dialog.DownloadButton()->click();
        return dialog.result() == QDialog::Accepted ? 1 : 2;
    };
    transfer.m_fnRunProgress = [&frame, seen, whileShown](CTransferProgress& progress) {
        ++seen->nProgressShown;
        CProgressDlg dialog(progress, &frame);
        if (whileShown) whileShown(dialog);
        const int end = dialog.exec();
        seen->steps = progress.Steps();
        return end;
    };
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Action(32882)->isEnabled());
    frame.Action(32882)->trigger();
    g_fWaitWhilePending(frame);
    return *seen;
}

