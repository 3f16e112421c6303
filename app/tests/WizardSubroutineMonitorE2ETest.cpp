// Monitoring a subroutine an instruction wizard made, through the IDE against
// the real simulator Sim: such a subroutine keeps a number of the wizards'
// range (257 on) until it is first saved from its editor, and the PLC knows
// it by the unit number it was compiled under (64 on). Its watch list must
// be registered under that number: the PLC takes the values of a unit's
// list when that unit ends, and here the main program changes the value
// after the call, so only the subroutine's own list shows the subroutine's
// value.

#include "app/tests/SimRoadTest.h"

#include "docview/CommandIds.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "model/FileProp.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"

namespace {

void pump() { g_fPumpUI(); }

class WizardSubroutineMonitorE2E : public CSimRoadTest {
protected:
    // One watch tick and one value tick; the values beside the line.
    std::string Shown(CInstructionListView& view, int line)
    {
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(1));
        g_fDrainComm();
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(2));
        pump();
        return view.WatchValueText(line);
    }

    platform::CQtMessagePortBinding m_binding;
};

} // namespace

TEST_F(WizardSubroutineMonitorE2E, TheSubroutinesOwnValuesAreShown)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("Wizard", 1));
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    const int mainId = main->nFileID;
    const std::string mainPath = main->FileName;
    Frame().CloseFileWindow(mainId);
    // The main program clears D100 after the call: only a list taken at the
    // subroutine's end sees the 1234 the subroutine put there.
    ASSERT_TRUE(g_fSaveILLines(mainPath, {"LD SM0", "CALL AXIS", "LD SM0", "MOV 0 D100"}));

    // The subroutine as a wizard puts it into the project: a number of the
    // wizards' range, the wizard's name, its program file.
    CProjCenter* project = App().GetProjCenter();
    const int subId = project->AddFile(k_nFileIL, k_nProgSubroutine, true);
    ASSERT_GT(subId, 0);
    const std::string subPath = project->RenameFile(subId, "AXIS");
    ASSERT_FALSE(subPath.empty());
    ASSERT_TRUE(g_fSaveILLines(subPath, {"LD SM0", "MOV 1234 D100"}));
    ASSERT_TRUE(App().SaveCurrentProject());
    structFileProp entry;
    ASSERT_TRUE(project->GetFileProp(subId, entry));
    ASSERT_EQ(entry.POUID, k_nWizardPOUBase);
    ASSERT_EQ(g_fImageUnitNumber(entry.ProgType, entry.POUID), 64);

    const std::string release = project->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.POU"}), "") << Said();
    platform::CRegistry registry(m_work.File("registry.txt"));
    ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));
    ASSERT_EQ(g_fDownloadThroughDialogs(Frame()).nProgressShown, 1) << Said();
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();

    // The subroutine's editor in front, then RUN and the monitor command.
    auto* doc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(subId));
    ASSERT_NE(doc, nullptr);
    CInstructionListView* view = doc->GetILView();
    ASSERT_NE(view, nullptr);
    pump();
    ASSERT_NO_FATAL_FAILURE(RunAndMonitor());
    // Still the wizards' number: opening it for monitoring saved nothing.
    ASSERT_TRUE(project->GetFileProp(subId, entry));
    EXPECT_EQ(entry.POUID, k_nWizardPOUBase);

    // The first answer may come before the PLC ran the subroutine once with
    // the new list; from then on every answer is the subroutine's.
    std::string shown = Shown(*view, 1);
    for (int i = 0; i < 300 && shown.find("D100=1234") == std::string::npos; ++i) {
        platform::CMessagePort::Instance().WaitAndProcess(10);
        shown = Shown(*view, 1);
    }
    EXPECT_NE(shown.find("D100=1234"), std::string::npos) << shown << "\n" << Said();
    for (int i = 0; i < 5; ++i) {
        platform::CMessagePort::Instance().WaitAndProcess(10);
        shown = Shown(*view, 1);
        EXPECT_NE(shown.find("D100=1234"), std::string::npos) << shown;
    }
    EXPECT_NE(view->WatchValueText(0).find("SM0=ON"), std::string::npos) << view->WatchValueText(0);
}
