// The frame's simulator and information commands with the real simulator
// host: the simulate command starts Sim beside the program, the link comes up
// with its notice on the communication page, the information dialog shows
// the simulated PLC, and leaving puts the saved protocol back.

#include "GuiTestSupport.h"

#include "app/OutputBar.h"
#include "model/ErrorCenter.h"
#include "model/SoftAddr.h"
#include "comm/Comm.h"
#include "comm/XThread.h"
#include "model/SimpleDatas.h"
#include "platform/AtomicFile.h"
#include "online/CommConfigDlg.h"
#include "online/PLCErrInfoSet.h"
#include "online/PLCInfoSet.h"
#include "online/ProcessLauncher.h"
#include "platform/MessagePort.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "project/ProjCenter.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../../platform/tests/FreeLoopbackPort.h"
#include "platform/tests/ShownPrompts.h"

#include <thread>

namespace {

std::vector<std::string> commLines(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (int i = 0; i < frame.OutputBar()->LineCount(ERROR_PAGE_COMM); ++i)
        lines.push_back(frame.OutputBar()->Line(ERROR_PAGE_COMM, i).toStdString());
    return lines;
}

bool anyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Handles the library's notices and the program's events until a line with text is on the page.
bool waitForCommLine(CMainFrame& frame, const std::string& text)
{
    for (int i = 0; i < 500; ++i) {
        if (anyContains(commLines(frame), text)) return true;
        platform::CMessagePort::Instance().WaitAndProcess(10);
        QApplication::processEvents();
    }
    return anyContains(commLines(frame), text);
}

// The value of a row of the information dialog's property list.
std::string rowValue(QTreeWidget* tree, const std::string& group, const std::string& row)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* item = tree->topLevelItem(g);
        if (item->text(0).toStdString() != group) continue;
        for (int r = 0; r < item->childCount(); ++r)
            if (item->child(r)->text(0).toStdString() == row) return item->child(r)->text(1).toStdString();
    }
    return "(none)";
}

class CSimProcess {
public:
    ~CSimProcess()
    {
        if (nPid > 0) ::kill(nPid, SIGTERM);
    }
    int nPid = 0;
    std::string strProgram;
    std::vector<std::string> arguments;
};

TEST(InfoFrame, TheSimulatorStartsConnectsAndAnswersTheInformationCommand)
{
    CTestTempDir work;
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    auto started = g_fStartWithNewProject(work.Path());
    ASSERT_NE(started, nullptr);
    CTarvikApp& app = started->App();
    CMainFrame& frame = *started->Frame();

    // A project of a model the simulator serves.
    CProjCenter* project = app.GetProjCenter();
    ASSERT_NE(project, nullptr);
    project->SetProjectInfo("QX320", project->GetDescription(), project->GetModelLibraryPath(),
                            project->GetDefaultEditor());
    // Sim beside the program, as the IDE is installed.
    const std::string bin = g_fGuiTestHome().Path() + "/bin";
    std::filesystem::remove(bin + "/Sim");
    std::filesystem::create_symlink(std::string(TARVIK_BIN_DIR) + "/Sim", bin + "/Sim");
    // A loopback port of its own for this run, where the link and Sim meet: the
    // link takes "SocketPort" over the settings' port, and so must the host.
    const uint16_t port = g_fFreeLoopbackPort();
    frame.LinkState().m_SerialInfo.nTCPPort = port == 65535 ? 1 : port + 1;
    platform::CRegistry::CurrentUser().SetDWORD("Software\\Halvex", "SocketPort", port);
    frame.LinkState().m_nProtocal = 1; // Modbus before the simulation
    frame.LinkState().m_nInterface = 0;

    CSimProcess sim;
    frame.SetToolProcessStarter([&sim](const std::string& program, const std::vector<std::string>& arguments, int* pid) {
        sim.strProgram = program;
        sim.arguments = arguments;
        const bool started = g_fStartProcess(program, arguments, &sim.nPid);
        if (pid) *pid = sim.nPid;
        return started;
    });

    frame.UpdateCommandUI();
    QAction* simulate = frame.Action(33112);
    ASSERT_NE(simulate, nullptr);
    ASSERT_TRUE(simulate->isEnabled());
    simulate->trigger();
    ASSERT_GT(sim.nPid, 0) << "the simulator was not started";
    EXPECT_EQ(sim.strProgram, bin + "/Sim");
    // The configured port, and the simulated PLC's flash image in a folder of the project's own.
    ASSERT_EQ(sim.arguments.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(sim.arguments.begin(), sim.arguments.begin() + 4),
              (std::vector<std::string>{"--port", std::to_string(port), "--model", "QX310KE"}));
    EXPECT_EQ(sim.arguments[4], "--data");
    EXPECT_EQ(sim.arguments[5].rfind(platform::g_fUserDataDirectory() + "/Sim/", 0), 0u) << sim.arguments[5];
    EXPECT_EQ(frame.LinkState().m_nInterface, 1);
    EXPECT_EQ(frame.LinkState().m_nProtocal, 0);
    EXPECT_TRUE(simulate->isChecked());
    EXPECT_TRUE(waitForCommLine(frame, "仿真连接成功")) << ::testing::PrintToString(commLines(frame));
    EXPECT_TRUE(anyContains(commLines(frame), "W2007"));
    EXPECT_FALSE(anyContains(commLines(frame), "W2008"));

    // The information command reads the simulated PLC and shows it.
    bool shown = false;
    g_fWhenModal<CPLCInfoSet>([&shown](CPLCInfoSet* dialog) {
        shown = true;
        QTreeWidget* list = dialog->PropertyList();
        // The simulator reports the product code of the project's model library.
        EXPECT_EQ(rowValue(list, "版本", "CPU类型"), "QX310KE");
        EXPECT_EQ(rowValue(list, "版本", "版本号"), "2.001");
        // The simulated model's capacity, the one the compile checks against (16384 steps).
        EXPECT_EQ(rowValue(list, "程序容量", "程序容量"), "16K步");
        EXPECT_EQ(rowValue(list, "运行错误信息", "系统错误描述"), "无系统错误");
        dialog->accept();
    });
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32889)->isEnabled());
    frame.Action(32889)->trigger();
    EXPECT_TRUE(shown);

    // The error history: two faults written into the history registers, read back by the command.
    std::vector<uint16_t> history(40, 0);
    history[0] = 1;
    history[1] = 0x180C;
    history[2] = 0x0F08;
    history[3] = 0x1E05;
    history[4] = 17;
    history[30] = 1;
    history[34] = 23;
    history[35] = 5;
    auto values = std::make_unique<CSoftAddrMap>();
    for (size_t i = 0; i < history.size(); ++i) {
        structSoftAddr element;
        element.strName = "D" + std::to_string(7800 + i);
        element.strValue = std::to_string(history[i]);
        element.nType = softaddr::kWord;
        values->AddElem(element);
    }
    ASSERT_EQ(CComm::WriteElemValue(std::move(values), 0, nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    bool historyShown = false;
    g_fWhenModal<CPLCErrInfoSet>([&historyShown](CPLCErrInfoSet* dialog) {
        historyShown = true;
        QTableWidget* grid = dialog->Grid();
        auto cell = [grid](int r, int c) {
            QTableWidgetItem* item = grid->item(r, c);
            return item ? item->text().toStdString() : std::string();
        };
        EXPECT_EQ(cell(0, 0), "1");
        EXPECT_EQ(cell(0, 1), "17");
        EXPECT_EQ(cell(0, 3), "2024-12-15  8:30:5");
        EXPECT_EQ(cell(1, 0), "2");
        EXPECT_EQ(cell(1, 1), "23");
        EXPECT_EQ(cell(1, 4), "5;0;0;0;0");
        EXPECT_EQ(cell(2, 0), "");
        dialog->accept();
    });
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(33136)->isEnabled());
    frame.Action(33136)->trigger();
    EXPECT_TRUE(historyShown);

    // Leaving: the link closes and the protocol and interface of before come back.
    frame.UpdateCommandUI();
    ASSERT_TRUE(simulate->isEnabled());
    simulate->trigger();
    EXPECT_EQ(frame.LinkState().m_nInterface, 0);
    EXPECT_EQ(frame.LinkState().m_nProtocal, 1);
    EXPECT_FALSE(simulate->isChecked());
    // A leave the user chose says so; the close of the link is no loss.
    EXPECT_TRUE(waitForCommLine(frame, "W2013"));
    // The close's notice was posted before the line: it has been handled once the queue is empty.
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
    EXPECT_FALSE(anyContains(commLines(frame), "W2009")) << ::testing::PrintToString(commLines(frame));
    EXPECT_EQ(frame.LinkState().m_nInterface, 0);
    EXPECT_EQ(frame.LinkState().m_nProtocal, 1);
}

TEST(InfoFrame, ASimulatorThatCannotStartLeavesTheLinkAsItWas)
{
    CTestTempDir work;
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    auto started = g_fStartWithNewProject(work.Path());
    ASSERT_NE(started, nullptr);
    CMainFrame& frame = *started->Frame();
    CProjCenter* project = started->App().GetProjCenter();
    project->SetProjectInfo("QX320", project->GetDescription(), project->GetModelLibraryPath(),
                            project->GetDefaultEditor());
    const uint16_t port = g_fFreeLoopbackPort(); // nothing listens there
    frame.LinkState().m_SerialInfo.nTCPPort = port;
    platform::CRegistry::CurrentUser().SetDWORD("Software\\Halvex", "SocketPort", port);
    int starts = 0;
    frame.SetToolProcessStarter([&starts](const std::string&, const std::vector<std::string>&, int*) {
        ++starts;
        return false;
    });
    frame.UpdateCommandUI();
    frame.Action(33112)->trigger();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(frame.LinkState().m_nInterface, 0);
    EXPECT_FALSE(frame.Action(33112)->isChecked());
    EXPECT_TRUE(waitForCommLine(frame, "仿真连接失败")) << ::testing::PrintToString(commLines(frame));
}

TEST(InfoFrame, TheCommandsAreInTheMenusAndFollowTheProjectsModel)
{
    CTestTempDir work;
    auto started = g_fStartWithNewProject(work.Path());
    ASSERT_NE(started, nullptr);
    CMainFrame& frame = *started->Frame();
    CProjCenter* project = started->App().GetProjCenter();
    for (int id : {32889, 33136, 33118, 32892, 33092, 33108, 33112, 33103, 33119})
        ASSERT_NE(frame.Action(id), nullptr) << id;
    auto set = [&](const char* model) {
        project->SetProjectInfo(model, project->GetDescription(), project->GetModelLibraryPath(),
                                project->GetDefaultEditor());
        frame.UpdateCommandUI();
    };
    set("QX310KE"); // a module of the QX310 series: simulated, but it keeps no fault history
    EXPECT_TRUE(frame.Action(32889)->isEnabled());
    EXPECT_FALSE(frame.Action(33136)->isEnabled());
    EXPECT_TRUE(frame.Action(33112)->isEnabled());
    set("QX308");
    EXPECT_FALSE(frame.Action(33112)->isEnabled());
    EXPECT_TRUE(frame.Action(33108)->isEnabled());
    EXPECT_TRUE(frame.Action(32892)->isEnabled());
    set("QX320");
    EXPECT_TRUE(frame.Action(33136)->isEnabled());
    EXPECT_TRUE(frame.Action(33112)->isEnabled());
    // The TCP server link keeps the simulator off; the serial settings too.
    frame.LinkState().m_nInterface = 2;
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(33112)->isEnabled());
    EXPECT_FALSE(frame.Action(32892)->isEnabled());
    EXPECT_FALSE(frame.Action(33092)->isEnabled());
    frame.LinkState().m_nInterface = 0;
    // The baud probe is no Modbus operation.
    frame.LinkState().m_nProtocal = 1;
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(33108)->isEnabled());
    frame.LinkState().m_nProtocal = 0;
    // The power budget tool is offered only while its program is beside the IDE.
    const std::string power = g_fGuiTestHome().Path() + "/bin/Power";
    std::filesystem::remove(power);
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(33103)->isEnabled());
    ASSERT_TRUE(platform::g_fWriteFileAtomic(power, "#!/bin/sh\n"));
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Action(33103)->isEnabled());
    std::filesystem::remove(power);
}

TEST(InfoFrame, TheSerialConfigurationGoesToTheStoreAndTheLibrary)
{
    CTestTempDir work;
    auto started = g_fStartWithNewProject(work.Path());
    ASSERT_NE(started, nullptr);
    CMainFrame& frame = *started->Frame();
    CSimpleDatas* store = CResourceCenter::m_pSimpleDatas;
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(frame.LinkState().m_nProtocal, 0);
    frame.LinkState().m_SerialInfo.nBaudRate = 115200; // the frame's state is what the command saves

    auto chooseAndConfirm = [](bool modbus) {
        g_fWhenModal<CCommConfigDlg>([modbus](CCommConfigDlg* dialog) {
            // The model's own capability flags: it speaks the frame protocol on its programming port.
            EXPECT_TRUE(dialog->CppRadio()->isEnabled());
            (modbus ? dialog->ModbusRadio() : dialog->CppRadio())->click();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    };
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32892)->isEnabled());
    chooseAndConfirm(true);
    frame.Action(32892)->trigger();
    EXPECT_EQ(frame.LinkState().m_nProtocal, 1);
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), 1);
    int protocol = -1;
    structSerialInfo serial;
    structMSerialInfo modbus;
    ASSERT_TRUE(store->Get("CommunicaterProtocal", protocol));
    ASSERT_TRUE(store->Get("CommunicaterConfig", serial));
    ASSERT_TRUE(store->Get("CommunicaterConfigModbus", modbus));
    EXPECT_EQ(protocol, 1);
    EXPECT_EQ(serial.nBaudRate, 115200);
    EXPECT_EQ(modbus, frame.LinkState().m_MSerialInfo);
    // The baud probe is no Modbus operation; back to the frame protocol it is there again.
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(33108)->isEnabled());
    ASSERT_TRUE(frame.Action(32892)->isEnabled());
    chooseAndConfirm(false);
    frame.Action(32892)->trigger();
    EXPECT_EQ(CComm::GetCommThread()->GetProtocol(), 0);
    ASSERT_TRUE(store->Get("CommunicaterProtocal", protocol));
    EXPECT_EQ(protocol, 0);
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Action(33108)->isEnabled());

    // While monitoring the port stays open and the settings stay closed.
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    frame.SetMonitoring(1);
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(32892)->isEnabled());
    ASSERT_TRUE(frame.Action(33092)->isEnabled());
    frame.Action(33092)->trigger();
    frame.SetMonitoring(0);
    platform::g_fSetPrompter(nullptr);
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), g_fLoadString(62849));
}

} // namespace
