// An SFC main program through the IDE's own commands against the real
// simulator Sim over loopback TCP: a chart of three steps in a cycle,
// started by a ladder block on the first scan, is compiled, downloaded and
// run; monitoring shows the active step in the chart, and it moves as the
// transitions' inputs are forced. A step forced from the chart's own force
// command shows forced and active, and the chart's unforce releases it.

#include "app/tests/SimRoadTest.h"

#include "app/EditorRegistration.h"
#include "docview/CommandIds.h"
#include "editors/sfc/SFCDoc.h"
#include "editors/sfc/SFCView.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SoftAddr.h"
#include "online/DebugSet.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"


#include <functional>
#include <thread>

namespace {

// The chart: a ladder block that sets S0 on the first scan, then
// S0 -(X0)-> S20 -(X1)-> S21 -(X2)-> back to S0; each step drives an output.
const char* const k_szChart = "{LAD1}\n=S0\nT\nS20\nT\nS21\nT\n>S0\n";
const std::map<std::pair<int, int>, std::string> k_inner = {
    {{0, 0}, "[SM1] {SET S0}"}, {{1, 0}, "[SM0] (Y0)"}, {{2, 0}, "[X0] {TRANS}"}, {{3, 0}, "[SM0] (Y1)"},
    {{4, 0}, "[X1] {TRANS}"},   {{5, 0}, "[SM0] (Y2)"}, {{6, 0}, "[X2] {TRANS}"},
};
// The rows of the three steps in the chart.
constexpr int k_nRowS0 = 1, k_nRowS20 = 3, k_nRowS21 = 5;

void pump() { g_fPumpUI(); }

class SFCMonitorE2E : public CSimRoadTest {
protected:
    void MakeProject()
    {
        StartWithNewProject("Chart", 2);
        if (HasFatalFailure()) return;
        const structFileProp* main = Entry(k_nFileSFC, k_nProgMain);
        ASSERT_NE(main, nullptr) << "the project has no SFC main program";
        const int fileId = main->nFileID;
        const std::string fileName = main->FileName;

        // The chart is written to the program's file and read again from there.
        Frame().CloseFileWindow(fileId);
        CSFCData chart;
        std::string error;
        ASSERT_TRUE(g_fParseSFCGrid(k_szChart, *chart.GetSFCMap(), &error)) << error;
        for (const auto& [cell, ladder] : k_inner) {
            SFCElemPtr e = chart.GetSFCMap()->Lookup(cell.first, cell.second);
            ASSERT_TRUE(e && e->HasInnerLAD()) << cell.first << "," << cell.second;
            e->GetLDData()->Clear();
            ASSERT_TRUE(g_fParseLDGrid(ladder, *e->GetLDData(), &error)) << error;
        }
        ASSERT_TRUE(chart.SaveFile(fileName));
        // The new project's empty ladder subroutine and interrupt stay in: they go into the image too.
        ASSERT_TRUE(App().SaveCurrentProject());
        m_pDoc = dynamic_cast<CSFCDoc*>(App().OpenFileByID(fileId));
        ASSERT_NE(m_pDoc, nullptr);
        m_pView = dynamic_cast<CSFCView*>(m_pDoc->GetView());
        ASSERT_NE(m_pView, nullptr);
        m_pView->resize(900, 700);
        pump();

        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(cmd::ID_COMPILE_ALL)->isEnabled());
        Frame().Action(cmd::ID_COMPILE_ALL)->trigger();
        g_fWaitWhilePending(Frame());
        const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
        ASSERT_TRUE(platform::g_fPathIsFile(platform::g_fJoinPath(release, "PLCAPP.UCD"))) << Said();

        platform::CRegistry registry(m_work.File("registry.txt"));
        ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));
    }

    void DownloadAndRun()
    {
        const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << "the download failed:\n"
                                                                         << Said() << ::testing::PrintToString(seen.steps);
        ASSERT_NO_FATAL_FAILURE(RunAndMonitor());
        ASSERT_EQ(m_pView->GetMonitorMode(), 1);
        // The whole chart lies in the window, so every step is watched.
        m_pView->RefreshVisibleMap();
        m_pView->NotifyWatchChanged();
    }

    // The steps the chart shows active ("S0 S20 S21" order), after one watch read and redraw.
    std::string Active()
    {
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(1));
        g_fDrainComm();
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(2));
        pump();
        std::string active;
        for (int row : {k_nRowS0, k_nRowS20, k_nRowS21}) {
            SFCElemPtr step = m_pDoc->GetSFCMap()->Lookup(row, 0);
            if (step && step->GetDebugValue() == "ON") active += (active.empty() ? "" : " ") + step->GetText();
        }
        return active;
    }
    std::string ActiveUntil(const std::string& wanted, int rounds = 300)
    {
        std::string active = Active();
        for (int i = 0; i < rounds && active != wanted; ++i) {
            platform::CMessagePort::Instance().WaitAndProcess(10);
            active = Active();
        }
        return active;
    }

    void Force(const std::string& input, bool on) { g_fForceInput(Frame(), App().GetHWLexer(), input, on); }

    platform::CQtMessagePortBinding m_binding;
    CSFCDoc* m_pDoc = nullptr;
    CSFCView* m_pView = nullptr;
};

TEST_F(SFCMonitorE2E, TheActiveStepMovesInTheChartAsTheTransitionInputsAreForced)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    ASSERT_NO_FATAL_FAILURE(DownloadAndRun());

    // The first scan set the initial step.
    ASSERT_EQ(ActiveUntil("S0"), "S0") << Said();
    ASSERT_NO_FATAL_FAILURE(Force("X0", true));
    EXPECT_EQ(ActiveUntil("S20"), "S20");
    ASSERT_NO_FATAL_FAILURE(Force("X0", false));
    EXPECT_EQ(Active(), "S20") << "the step stays after its transition's input goes off";
    ASSERT_NO_FATAL_FAILURE(Force("X1", true));
    EXPECT_EQ(ActiveUntil("S21"), "S21");
    ASSERT_NO_FATAL_FAILURE(Force("X1", false));
    ASSERT_NO_FATAL_FAILURE(Force("X2", true));
    EXPECT_EQ(ActiveUntil("S0"), "S0") << "the jump leads back to the initial step";
    ASSERT_NO_FATAL_FAILURE(Force("X2", false));

    // From the chart: S21 selected, its force command gives the dialog that step alone.
    std::vector<std::string> offered;
    Frame().m_fnRunMonitorDialog = [&offered](QDialog& dialog) {
        auto& debug = dynamic_cast<CDebugSet&>(dialog);
        for (const auto& row : debug.Logic().Rows()) offered.push_back(row.strName + "=" + row.strValue);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    };
    m_pView->SetCaret({k_nRowS21, 0});
    structCommandUI ui;
    ASSERT_TRUE(m_pView->OnUpdateViewCommand(32895, ui));
    ASSERT_TRUE(ui.bEnabled);
    ASSERT_TRUE(m_pView->OnUpdateViewCommand(32896, ui));
    EXPECT_FALSE(ui.bEnabled) << "nothing is forced yet";
    m_pView->OnViewCommand(32895);
    g_fDrainComm();
    EXPECT_EQ(offered, (std::vector<std::string>{"S21=ON"}));
    EXPECT_EQ(ActiveUntil("S0 S21"), "S0 S21");
    SFCElemPtr s21 = m_pDoc->GetSFCMap()->Lookup(k_nRowS21, 0);
    ASSERT_TRUE(s21);
    for (int i = 0; i < 50 && !s21->IsForced(); ++i) Active();
    EXPECT_TRUE(s21->IsForced());

    // The chart's unforce is enabled now and releases the step.
    ASSERT_TRUE(m_pView->OnUpdateViewCommand(32896, ui));
    ASSERT_TRUE(ui.bEnabled);
    m_pView->OnViewCommand(32896);
    g_fDrainComm();
    for (int i = 0; i < 50 && s21->IsForced(); ++i) Active();
    EXPECT_FALSE(s21->IsForced());
    Frame().UnforceAllElements();
    g_fDrainComm();
}

} // namespace
