// Ladder and SFC programs on the main road: a project whose main program is
// drawn in ladder (contacts, an on-delay timer, a counter with its reset, a
// step ladder) and calls a subroutine drawn as an SFC chart is built with
// the IDE's compile all, downloaded with the IDE's download command to the
// real simulator Sim over loopback TCP and run; the inputs are forced with
// the element value dialog and the outputs and steps read back from the PLC.

#include "app/tests/SimRoadTest.h"

#include "app/EditorRegistration.h"
#include "app/FrameTransfer.h"
#include "docview/CommandIds.h"
#include "model/DCenter.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/MonitElemBuffer.h"
#include "model/SFCData.h"
#include "model/SoftAddr.h"
#include "online/DebugSet.h"
#include "online/DownLoadSetDlg.h"
#include "online/ProgressDlg.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"

#include <QPushButton>

#include <filesystem>
#include <map>
#include <thread>

namespace {

// The main program: Y0 = X0 and not X1; Y1 a second after X2; Y2 after three
// rising edges of X3, X4 resets the counter; the subroutine on every scan;
// a step ladder S0 -X6-> S20 -X7-> S0 with Y3 on in S0 and Y4 in S20.
const char* const k_szMain = "[X0] [/X1] (Y0)\n"
                             "[X2] {TON T0 10}\n"
                             "[T0] (Y1)\n"
                             "[X3] {CTU C0 3}\n"
                             "[C0] (Y2)\n"
                             "[X4] {RST C0}\n"
                             "[SM0] {CALL TALLY}\n"
                             "[SM1] {SET S0}\n"
                             "<S0>|  [SM0] (Y3)\n"
                             ".     [X6] {SET S20}\n"
                             "<S20>| [SM0] (Y4)\n"
                             ".     [X7] (S0)\n"
                             "{RET}\n";
// The subroutine's one ladder block: Y5 follows X5.
const char* const k_szTallyBlock = "[X5] (Y5)\n";

void pump() { g_fPumpUI(); }

class ConvertedProgramsRunE2E : public CSimRoadTest, protected CPLCElementReader {
protected:
    // A new project of QX310KA whose first program is a ladder.
    void NewLadderProject() { StartWithNewProject("Drawn", 0); }

    // The main ladder and the SFC subroutine TALLY written into the project.
    void WritePrograms()
    {
        const structFileProp* main = Entry(k_nFileLD, k_nProgMain);
        ASSERT_NE(main, nullptr);
        Frame().CloseFileWindow(main->nFileID);
        CLDData ladder;
        std::string error;
        ASSERT_TRUE(g_fParseLDGrid(k_szMain, ladder, &error)) << error;
        ASSERT_TRUE(ladder.SaveFile(main->FileName));

        CProjCenter& project = *App().GetProjCenter();
        structFileProp tally;
        tally.FileType = k_nFileSFC;
        tally.ProgType = k_nProgSubroutine;
        tally.Caption = "TALLY";
        tally.FileName = project.GetFilePath(tally);
        ASSERT_FALSE(tally.FileName.empty());
        ASSERT_TRUE(project.InsertFileProp(tally, false));
        CSFCData chart;
        ASSERT_TRUE(g_fParseSFCGrid("{LAD0}\n", *chart.GetSFCMap(), &error)) << error;
        SFCElemPtr block = chart.GetSFCMap()->Lookup(0, 0);
        ASSERT_TRUE(block && block->HasInnerLAD());
        block->GetLDData()->Clear();
        ASSERT_TRUE(g_fParseLDGrid(k_szTallyBlock, *block->GetLDData(), &error)) << error;
        ASSERT_TRUE(chart.SaveFile(tally.FileName));
        ASSERT_TRUE(App().SaveCurrentProject());
        pump();
    }

    void CompileAll()
    {
        CErrorCenter::ClearAllMessage();
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(cmd::ID_COMPILE_ALL)->isEnabled());
        Frame().Action(cmd::ID_COMPILE_ALL)->trigger();
        g_fWaitWhilePending(Frame());
        const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
        ASSERT_TRUE(platform::g_fPathIsFile(platform::g_fJoinPath(release, "PLCAPP.UCD"))) << Said();
    }

    void DownloadAndRun()
    {
        platform::CRegistry registry(m_work.File("registry.txt"));
        ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));
        const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << "the download failed:\n"
                                                                         << Said() << ::testing::PrintToString(seen.steps);
        ASSERT_NO_FATAL_FAILURE(RunPLC());
    }

    void Force(const std::string& input, bool on) { g_fForceInput(Frame(), App().GetHWLexer(), input, on); }

    platform::CQtMessagePortBinding m_binding;
};

TEST_F(ConvertedProgramsRunE2E, ADrawnLadderAndAnSFCSubroutineRunAsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(NewLadderProject());
    ASSERT_NO_FATAL_FAILURE(WritePrograms());
    ASSERT_NO_FATAL_FAILURE(CompileAll());
    ASSERT_NO_FATAL_FAILURE(DownloadAndRun());

    const std::vector<std::string> outputs{"Y0", "Y1", "Y2", "Y3", "Y4", "Y5", "S0", "S20"};
    // Nothing forced: the step ladder stands in S0.
    EXPECT_EQ(ReadUntil(outputs, "00010010"), "00010010") << Said();

    // X0 on, X1 off: Y0. X1 on as well: Y0 off again.
    ASSERT_NO_FATAL_FAILURE(Force("X0", true));
    EXPECT_EQ(ReadUntil(outputs, "10010010"), "10010010");
    ASSERT_NO_FATAL_FAILURE(Force("X1", true));
    EXPECT_EQ(ReadUntil(outputs, "00010010"), "00010010");

    // The SFC subroutine: Y5 follows X5.
    ASSERT_NO_FATAL_FAILURE(Force("X5", true));
    EXPECT_EQ(ReadUntil(outputs, "00010110"), "00010110");
    ASSERT_NO_FATAL_FAILURE(Force("X5", false));
    EXPECT_EQ(ReadUntil(outputs, "00010010"), "00010010");

    // The step ladder: X6 moves to S20 (Y4), X7 back to S0 (Y3).
    ASSERT_NO_FATAL_FAILURE(Force("X6", true));
    EXPECT_EQ(ReadUntil(outputs, "00001001"), "00001001");
    ASSERT_NO_FATAL_FAILURE(Force("X6", false));
    ASSERT_NO_FATAL_FAILURE(Force("X7", true));
    EXPECT_EQ(ReadUntil(outputs, "00010010"), "00010010");
    ASSERT_NO_FATAL_FAILURE(Force("X7", false));

    // Three rising edges of X3 reach the counter's preset; X4 resets it.
    for (int edge = 1; edge <= 3; ++edge) {
        EXPECT_EQ(Read({"Y2"}), "0") << "edge " << edge;
        ASSERT_NO_FATAL_FAILURE(Force("X3", true));
        EXPECT_EQ(WordUntil("C0", std::to_string(edge)), std::to_string(edge));
        ASSERT_NO_FATAL_FAILURE(Force("X3", false));
    }
    EXPECT_EQ(ReadUntil({"Y2"}, "1"), "1");
    ASSERT_NO_FATAL_FAILURE(Force("X4", true));
    EXPECT_EQ(ReadUntil({"Y2"}, "0"), "0");

    // X2 on: Y1 only once the timer has counted its second.
    ASSERT_NO_FATAL_FAILURE(Force("X2", true));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read({"Y1"}), "0");
    EXPECT_EQ(ReadUntil({"Y1"}, "1", 1000), "1");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));

    Frame().UnforceAllElements();
    g_fDrainComm();
}

} // namespace
