// A ladder program through the IDE against the real simulator Sim over
// loopback TCP: typed into the ladder view with its keys (a letter opens the
// input pop-up, Enter places the element), saved, compiled through the
// ladder conversion, downloaded and run; monitoring shows X0's contact and
// Y0's coil in the diagram, and forcing X0 from the diagram (the view's force
// command and the element value dialog) turns both on.

#include "app/tests/SimRoadTest.h"
#include "app/tests/LadderTyping.h"

#include "app/EditorRegistration.h"
#include "app/FrameTransfer.h"
#include "docview/CommandIds.h"
#include "editors/ladder/LadderCommandIds.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderView.h"
#include "model/LDData.h"
#include "model/SoftAddr.h"
#include "online/DebugSet.h"
#include "online/DownLoadSetDlg.h"
#include "online/ProgressDlg.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <thread>

namespace {

void pump() { g_fPumpUI(); }

class LadderMonitorE2E : public CSimRoadTest {
protected:
    // Types one instruction at the caret through the view's keys.
    void TypeLine(CLadderView& view, const std::string& line) { ASSERT_TRUE(g_fTypeLadderLine(view, line)) << Said(); }
    // One watch tick and one value tick; the value the diagram shows.
    std::string Shown(CLadderDoc& doc, const std::string& name)
    {
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(1));
        g_fDrainComm();
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(2));
        pump();
        const structSoftAddr* v = doc.MonitorValue(softaddr::kBool, name);
        return v && v->nValid ? v->strValue : std::string();
    }
    std::string WaitFor(CLadderDoc& doc, const std::string& name, const std::string& value)
    {
        std::string shown = Shown(doc, name);
        for (int i = 0; i < 400 && shown != value; ++i) {
            platform::CMessagePort::Instance().WaitAndProcess(10);
            shown = Shown(doc, name);
        }
        return shown;
    }

    platform::CQtMessagePortBinding m_binding;
};

TEST_F(LadderMonitorE2E, AProgramTypedIntoTheDiagramRunsAndItsContactAndCoilFollowAForcedInput)
{
    StartWithNewProject("Ladder", 0, QSize(1200, 900));
    if (HasFatalFailure()) return;
    const structFileProp* main = nullptr;
    for (const structFileProp& e : *App().GetFileList())
        if (e.FileType == k_nFileLD && e.ProgType == k_nProgMain) main = &e;
    ASSERT_NE(main, nullptr);
    auto* doc = dynamic_cast<CLadderDoc*>(App().OpenFileByID(main->nFileID));
    ASSERT_NE(doc, nullptr);
    CLadderView* view = dynamic_cast<CLadderView*>(doc->GetLadderView());
    ASSERT_NE(view, nullptr);
    view->show();
    pump();

    // Typed: a contact of X0, then the coil of Y0 where the caret went.
    view->MoveCaretTo(0, 0, true);
    ASSERT_NO_FATAL_FAILURE(TypeLine(*view, "LD X0"));
    ASSERT_NO_FATAL_FAILURE(TypeLine(*view, "OUT Y0"));
    ASSERT_EQ(doc->GetElemByCoor(0, 0)->GetWholeInstruction(), "LD X0");
    LDElemPtr coil;
    for (const auto& [key, e] : doc->GetData()->GetElemMap())
        if (e->GetType() == LD_COIL) coil = e;
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->GetRow(), 0);
    ASSERT_TRUE(doc->DoFileSave()) << Said();
    CLDData saved;
    ASSERT_TRUE(saved.OpenFile(main->FileName));
    EXPECT_EQ(saved.GetElemMap().size(), 2u);

    ASSERT_TRUE(App().SaveCurrentProject());

    // Compile all through the ladder conversion.
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.SSC"}), "") << Said();

    platform::CRegistry registry(m_work.File("registry.txt"));
    ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));

    // Download, run, monitor.
    CFrameTransfer& transfer = *Frame().Transfer();
    transfer.m_fnRunDownLoadSet = [this](CDownLoadSet& logic) {
        CDownLoadSetDlg dialog(logic, &Frame());
        dialog.DownloadButton()->click();
        return dialog.result() == QDialog::Accepted ? 1 : 2;
    };
    std::vector<std::string> steps;
    transfer.m_fnRunProgress = [this, &steps](CTransferProgress& progress) {
        CProgressDlg dialog(progress, &Frame());
        const int end = dialog.exec();
        steps = progress.Steps();
        return end;
    };
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().Action(32882)->isEnabled());
    Frame().Action(32882)->trigger();
    g_fWaitWhilePending(Frame());
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载"))
        << "the download failed:\n" << Said() << ::testing::PrintToString(steps);
    ASSERT_NO_FATAL_FAILURE(RunAndMonitor());
    EXPECT_TRUE(view->IsMonitoringView());
    EXPECT_TRUE(view->IsReadOnly());

    // Before the force: both off in the diagram.
    EXPECT_EQ(WaitFor(*doc, "X0", "OFF"), "OFF") << Said();
    EXPECT_EQ(WaitFor(*doc, "Y0", "OFF"), "OFF") << Said();

    // Forced from the diagram: the caret on X0, the view's force command, OK in the dialog.
    Frame().m_fnRunMonitorDialog = [](QDialog& dialog) {
        auto* debug = dynamic_cast<CDebugSet*>(&dialog);
        EXPECT_NE(debug, nullptr);
        if (debug) {
            EXPECT_EQ(debug->Logic().Rows().size(), 1u);
            if (!debug->Logic().Rows().empty()) { EXPECT_EQ(debug->Logic().Rows()[0].strValue, "ON"); }
        }
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    };
    view->MoveCaretTo(0, 0, true);
    structCommandUI ui;
    ASSERT_TRUE(view->OnUpdateViewCommand(ldcmd::ID_FORCE, ui));
    ASSERT_TRUE(ui.bEnabled);
    ASSERT_TRUE(view->OnViewCommand(ldcmd::ID_FORCE));
    g_fDrainComm();
    EXPECT_EQ(WaitFor(*doc, "X0", "ON"), "ON") << Said();
    EXPECT_EQ(WaitFor(*doc, "Y0", "ON"), "ON") << Said();
    EXPECT_TRUE(doc->IsForcedValue("X0"));
    Frame().m_fnRunMonitorDialog = nullptr;
    Frame().UnforceAllElements();
    g_fDrainComm();
}

} // namespace
