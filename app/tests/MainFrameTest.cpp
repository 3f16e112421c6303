#include "GuiTestSupport.h"

#include "app/PLCStatePane.h"

#include "comm/Comm.h"
#include "app/CommandTable.h"
#include "app/OutputBar.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"
#include "model/SimpleDatas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <algorithm>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

#include "docview/CommandIds.h"
#include "online/LinkControl.h"
#include "platform/MessagePort.h"
#include "platform/tests/FreeLoopbackPort.h"

namespace {

std::vector<int> buttonIds(QToolBar* bar)
{
    std::vector<int> ids;
    for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
    return ids;
}

TEST(MainFrame, HasMenuBarSevenToolbarsStatusBarAndPanes)
{
    g_fSetFirstModelQuery([](const std::string&) { return std::string("QX310KA"); });
    CStartedApp started;
    g_fSetFirstModelQuery({});
    ASSERT_TRUE(started.Started());
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(frame->windowTitle(), "Tarvik");

    EXPECT_EQ(frame->menuBar()->actions().size(), static_cast<qsizetype>(g_fMainMenu().size()));
    EXPECT_EQ(frame->menuBar()->actions()[0]->text(), "文件(&F)");

    const auto& table = g_fToolbars();
    ASSERT_EQ(frame->ToolBars().size(), 7);
    for (size_t i = 0; i < table.size(); ++i) {
        QToolBar* bar = frame->ToolBars()[static_cast<qsizetype>(i)];
        SCOPED_TRACE(table[i].strName);
        EXPECT_EQ(bar->property("barId").toInt(), table[i].nBarId);
        EXPECT_EQ(buttonIds(bar), table[i].buttons);
        EXPECT_EQ(bar->windowTitle().toStdString(), g_fLoadString(static_cast<unsigned>(table[i].nCaptionId)));
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
        const bool startsHidden = table[i].nBarId == 32959 || table[i].nBarId == 33016;
        EXPECT_EQ(bar->isVisible(), !startsHidden);
    }
    // Standard, compile and PLC bars share the first row; SFC and ladder start the second.
    EXPECT_TRUE(frame->toolBarBreak(frame->ToolBar(33011)));
    EXPECT_EQ(frame->ToolBar(59392)->y(), frame->ToolBar(32854)->y());
    EXPECT_EQ(frame->ToolBar(32854)->y(), frame->ToolBar(32972)->y());
    EXPECT_LT(frame->ToolBar(59392)->x(), frame->ToolBar(32854)->x());
    EXPECT_LT(frame->ToolBar(32854)->x(), frame->ToolBar(32972)->x());
    EXPECT_EQ(frame->ToolBar(33011)->y(), frame->ToolBar(32917)->y());
    EXPECT_LT(frame->ToolBar(33011)->x(), frame->ToolBar(32917)->x());
    EXPECT_GT(frame->ToolBar(33011)->y(), frame->ToolBar(59392)->y());

    // Five status panes: the message pane, then 120 (Chinese UI), 70, 40 and 150 pixels;
    // the run state's pane widens as far as its picture and text need.
    const int widths[] = {120, 70, 40, 150};
    for (int i = 1; i <= 4; ++i) {
        ASSERT_NE(frame->StatusPane(i), nullptr);
        if (auto* state = qobject_cast<CPLCStatePane*>(frame->StatusPane(i)))
            EXPECT_EQ(frame->StatusPane(i)->width(), std::max(widths[i - 1], state->RequiredWidth())) << "pane " << i;
        else
            EXPECT_EQ(frame->StatusPane(i)->width(), widths[i - 1]) << "pane " << i;
    }
    EXPECT_FALSE(frame->statusBar()->isSizeGripEnabled());
    EXPECT_TRUE(frame->StatusPane(1)->text().isEmpty());
    EXPECT_TRUE(frame->StatusPane(4)->text().isEmpty());

    // The trees are tabs of one pane on the left, the project tree in front; output at the bottom.
    EXPECT_EQ(frame->dockWidgetArea(frame->WorkspaceBar()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->InstructionBar()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(frame->tabifiedDockWidgets(frame->WorkspaceBar()).contains(frame->InstructionBar()));
    EXPECT_FALSE(frame->WorkspaceBar()->visibleRegion().isEmpty());
    EXPECT_TRUE(frame->InstructionBar()->visibleRegion().isEmpty());
    EXPECT_EQ(frame->dockWidgetArea(frame->OutputBar()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->WorkspaceBar()->windowTitle(), "程序管理");
    EXPECT_EQ(frame->InstructionBar()->windowTitle(), "指令列表");
    EXPECT_EQ(frame->OutputBar()->windowTitle(), "信息输出");

    // Missing settings got their defaults, the model from the first model library.
    CSimpleDatas& store = *CResourceCenter::m_pSimpleDatas;
    long align = -1;
    int language = -1;
    std::string steps, model;
    EXPECT_TRUE(store.Get("LDAlignCol", align)); EXPECT_EQ(align, 0);
    EXPECT_TRUE(store.Get("DefaultLanguage", language)); EXPECT_EQ(language, 0);
    EXPECT_TRUE(store.Get("SFCInitStepNum", steps)); EXPECT_EQ(steps, "20");
    EXPECT_TRUE(store.Get("DefaultPLCModel", model)); EXPECT_EQ(model, "QX310KA");
}

TEST(MainFrame, CommandsCarryTheirIdsAndUnbuiltOnesAreDisabled)
{
    CStartedApp started;
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    frame->UpdateCommandUI();
    for (int id : g_fAllCommandIds()) {
        QAction* a = frame->Action(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->data().toInt(), id);
        // A command without a handler is never offered.
        if (!frame->Router().HasHandler(id)) { EXPECT_FALSE(a->isEnabled()) << id; }
    }
    // Saving and closing need a project; new and open do not, nor does running the PLC.
    for (int id : {32860, 32861, 32862, 32992, 57635, 32931})
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    for (int id : {32858, 32859, 59392, 32959, 32803, 32804, 32805, 57664, 57665, 32876, 32843, 32844, 33022})
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(frame->ZoomCombo()->isEnabled());

    // The bookmark bar's command shows it and checks its entry.
    frame->Action(32959)->trigger();
    EXPECT_TRUE(frame->ToolBar(32959)->isVisible());
    EXPECT_TRUE(frame->Action(32959)->isChecked());
    frame->Action(32804)->trigger();
    EXPECT_FALSE(frame->OutputBar()->isVisible());
    EXPECT_FALSE(frame->Action(32804)->isChecked());
    // A scale command stores the percent.
    frame->Action(32878)->trigger();
    long zoom = 0;
    EXPECT_TRUE(CResourceCenter::m_pSimpleDatas->Get("nZoomScale", zoom));
    EXPECT_EQ(zoom, 150);
    // Exit is refused while an action waits for a job.
    frame->SetPendingAction(2);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(57665)->isEnabled());
    frame->SetPendingAction(0);
}

// What a command may change that a user sees: bars and panes, the window
// state, the settings it stores, the windows, the output pane's lines, the
// questions and messages asked, the dialogs opened.
struct structVisibleState {
    std::vector<bool> bars;
    bool status = false, workspace = false, instructions = false, output = false, frameShown = false;
    long zoom = 0, symbols = 0;
    int children = 0;
    std::vector<int> lines;
    size_t prompts = 0;
    std::vector<std::string> statusTexts;
    int topLevelShown = 0;
    std::vector<bool> checks;
    bool operator==(const structVisibleState&) const = default;
};

structVisibleState g_fVisibleState(CStartedApp& started)
{
    CMainFrame& frame = *started.Frame();
    structVisibleState v;
    for (QToolBar* bar : frame.ToolBars()) v.bars.push_back(bar->isVisible());
    v.status = frame.statusBar()->isVisible();
    v.workspace = frame.WorkspaceBar()->isVisible();
    v.instructions = frame.InstructionBar()->isVisible();
    v.output = frame.OutputBar()->isVisible();
    v.frameShown = frame.isVisible();
    CResourceCenter::m_pSimpleDatas->Get("nZoomScale", v.zoom);
    v.symbols = CResourceCenter::m_pSimpleDatas->GetNumber("bShowSymbol");
    v.children = static_cast<int>(frame.Children().size());
    for (int page = 0; page < 5; ++page) v.lines.push_back(frame.OutputBar()->LineCount(page));
    v.prompts = started.Prompter().Prompts().size();
    for (int i = 0; i < 5; ++i) v.statusTexts.push_back(frame.StatusPane(i)->text().toStdString());
    for (QWidget* w : QApplication::topLevelWidgets()) v.topLevelShown += w->isVisible();
    for (int id : g_fAllCommandIds())
        if (QAction* a = frame.Action(id)) v.checks.push_back(a->isChecked());
    return v;
}

// Triggers every enabled command of the started program in turn (the ones
// that end the project or the program last) and expects each to show the
// user something.
void g_fExpectEveryEnabledCommandShowsSomething(CStartedApp& started)
{
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    // The link goes to a loopback port where nothing listens: a PLC command fails at once.
    const uint16_t port = g_fFreeLoopbackPort();
    platform::CRegistry::CurrentUser().SetDWORD("Software\\Halvex", "SocketPort", port);
    frame->LinkState().m_nProtocal = 0;
    frame->LinkState().m_nInterface = 1;
    frame->LinkState().m_SerialInfo.nTCPPort = port;
    CCommLinkControl link;
    link.SetProtocal(0);
    link.SetInterface(1);
    // Every dialog a command opens is seen and closed at once.
    int dialogs = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    closer.start(10);
    frame->UpdateCommandUI();
    const std::vector<int> last = {32858, 32859, 32862, 32860, cmd::ID_APP_EXIT};
    std::vector<int> enabled;
    for (int id : g_fAllCommandIds())
        if (frame->Action(id)->isEnabled() && std::find(last.begin(), last.end(), id) == last.end())
            enabled.push_back(id);
    ASSERT_GT(enabled.size(), 20u);
    enabled.insert(enabled.end(), last.begin(), last.end());
    int ran = 0;
    for (int id : enabled) {
        SCOPED_TRACE(id);
        frame->UpdateCommandUI();
        if (!frame->Action(id)->isEnabled()) continue; // an earlier command changed the state
        ++ran;
        // Questions are answered no, so that nothing goes to a PLC that is not there.
        for (int i = 0; i < 8; ++i) started.Prompter().Push(platform::EnumPromptAnswer::No);
        const structVisibleState before = g_fVisibleState(started);
        const int dialogsBefore = dialogs;
        frame->Action(id)->trigger();
        // A job the command started ends before the next command.
        for (int i = 0; i < 500 && frame->HasPendingAction(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            platform::CMessagePort::Instance().WaitAndProcess(5);
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        platform::CMessagePort::Instance().ProcessPending();
        const bool seen = dialogs != dialogsBefore || !(g_fVisibleState(started) == before);
        EXPECT_TRUE(seen) << "command " << id << " (" << g_fCommandText(id) << ") is enabled and shows nothing";
        started.Prompter().Clear();
    }
    EXPECT_GT(ran, 20);
    closer.stop();
}

TEST(MainFrame, EveryEnabledCommandDoesSomethingAUserSees)
{
    CStartedApp started;
    g_fExpectEveryEnabledCommandShowsSomething(started);
}

TEST(MainFrame, QtsOwnTextsSpeakTheUILanguage)
{
    {
        CStartedApp started;
        ASSERT_NE(started.Frame(), nullptr);
        // The standard buttons of every dialog and the edit fields' menus.
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&').toStdString().substr(0, 3), "是");
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "取消");
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy").toStdString().substr(0, 6), "复制");
    }
    {
        CStartedApp english(1033);
        ASSERT_NE(english.Frame(), nullptr);
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "Cancel");
    }
}

TEST(MainFrame, EnglishUIWidensTheFirstIndicator)
{
    CStartedApp started(1033);
    ASSERT_NE(started.Frame(), nullptr);
    EXPECT_TRUE(g_fIsEnglishUI());
    EXPECT_EQ(started.Frame()->StatusPane(1)->width(), 150);
    EXPECT_EQ(started.Frame()->WorkspaceBar()->windowTitle(), "Project");
}

TEST(MainFrame, ProtocolVersionIsRestoredAtCreationAndStoredAtDestruction)
{
    g_fGuiTestHome();
    {
        // What the previous run stored.
        CSimpleDatas store;
        store.Set("nPLCVersion", 2);
        store.SaveToRegistry(platform::CRegistry::CurrentUser(), CResourceCenter::k_strRegistryKey);
    }
    CComm::m_nPLCVersion = 1;
    {
        CStartedApp started;
        ASSERT_NE(started.Frame(), nullptr);
        EXPECT_EQ(CComm::m_nPLCVersion, 2);
        CComm::m_nPLCVersion = 1;
    }
    platform::CRegistry reread(platform::CRegistry::CurrentUser().FilePath());
    CSimpleDatas store;
    store.LoadFromRegistry(reread, CResourceCenter::k_strRegistryKey);
    int version = 0;
    EXPECT_TRUE(store.Get("nPLCVersion", version));
    EXPECT_EQ(version, 1);
}

TEST(MainFrame, CloseIsRefusedWhileAnActionIsPendingAndOnceWhileOutputIsBusy)
{
    CStartedApp started;
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    frame->SetPendingAction(1);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    frame->SetPendingAction(0);

    frame->OutputBar()->BusyFlag() = true;
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->OutputBar()->BusyFlag());
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
}

TEST(MainFrame, TheOutputPaneShowsTheErrorCentresMessages)
{
    CStartedApp started;
    ASSERT_NE(started.Frame(), nullptr);
    auto* record = new structErrorMessage;
    record->strCode = msgcode::CommDone;
    record->strMessage = "通讯成功";
    record->nDisplayPage = ERROR_PAGE_COMM;
    CErrorCenter::AddMessage(record);
    COutputBar* output = started.Frame()->OutputBar();
    ASSERT_EQ(output->LineCount(ERROR_PAGE_COMM), 1);
    // The record's code in front of the text the centre keeps.
    EXPECT_EQ(output->Line(ERROR_PAGE_COMM, 0), "W2001: 通讯成功");
    CErrorCenter::ClearMessage(ERROR_PAGE_COMM);
    EXPECT_EQ(output->LineCount(ERROR_PAGE_COMM), 0);
}

} // namespace
