// A monitor table watching a running program in the real simulator Sim over
// loopback TCP, through the IDE's own commands: an IL program is compiled,
// downloaded and run; a monitor table of the project lists X0, Y0, D0
// (INT), D2 (REAL) and D10 (INT); monitoring shows their values; a write
// of D0 from the table reaches the PLC, where the program copies it to
// D10; forcing X0 from the table turns Y0 on as the program says, and
// unforcing it turns Y0 off again.

#include "app/tests/SimRoadTest.h"

#include "app/EditorRegistration.h"
#include "app/FrameTransfer.h"
#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "model/DCenter.h"
#include "model/ForceTable.h"
#include "model/ILData.h"
#include "online/DownLoadSetDlg.h"
#include "online/ProgressDlg.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"
#include "tables/montable/MonTableDoc.h"
#include "tables/montable/MonTableWidget.h"

#include <QPushButton>

#include <filesystem>
#include <functional>
#include <thread>

namespace {

using V = CMonTableView;

const char* const k_strProgram =
    "LD X0\n"
    "OUT Y0\n"
    "LD SM0\n"
    "RMOV 2.5 D2\n"
    "LD SM0\n"
    "MOV D0 D10\n";

enum { ROW_X0 = 1, ROW_Y0, ROW_D0, ROW_D2, ROW_D10 };

void pump() { g_fPumpUI(); }

class MonitorTableRoad : public CSimRoadTest {
protected:
    void EndOnline(CMainFrame& frame) override
    {
        frame.UnforceAllElements();
        g_fDrainComm();
        frame.StopMonitoring();
    }

    void MakeProjectAndDownload()
    {
        StartWithNewProject("Watch", 1);
        if (HasFatalFailure()) return;
        const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
        ASSERT_NE(main, nullptr);
        Frame().CloseFileWindow(main->nFileID);
        CILData program;
        program.SetText(k_strProgram);
        ASSERT_TRUE(program.SaveFile(main->FileName));
        ASSERT_TRUE(App().SaveCurrentProject());

        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(cmd::ID_COMPILE_ALL)->isEnabled());
        Frame().Action(cmd::ID_COMPILE_ALL)->trigger();
        g_fWaitWhilePending(Frame());
        const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
        ASSERT_TRUE(platform::g_fPathIsFile(platform::g_fJoinPath(release, "PLCAPP.UCD"))) << Said();

        platform::CRegistry registry(m_work.File("registry.txt"));
        ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));
        CFrameTransfer& transfer = *Frame().Transfer();
        transfer.m_fnRunDownLoadSet = [this](CDownLoadSet& logic) {
            CDownLoadSetDlg dialog(logic, &Frame());
            dialog.DownloadButton()->click();
            return dialog.result() == QDialog::Accepted ? 1 : 2;
        };
        transfer.m_fnRunProgress = [this](CTransferProgress& progress) {
            CProgressDlg dialog(progress, &Frame());
            return dialog.exec();
        };
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(32882)->isEnabled());
        Frame().Action(32882)->trigger();
        g_fWaitWhilePending(Frame());
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << "the download failed:\n" << Said();
        ASSERT_NO_FATAL_FAILURE(RunPLC());
    }

    // A new monitor table of the project, opened, its rows typed in as a user does.
    void MakeTable()
    {
        const int file = App().NewFile(k_nProgNone, k_nFileMonitor, false);
        ASSERT_GT(file, 0);
        m_pDoc = dynamic_cast<CMonTableDoc*>(App().OpenFileByID(file));
        ASSERT_NE(m_pDoc, nullptr) << "the monitor table does not open in its own window";
        pump();
        CMonTableView& table = m_pDoc->Table();
        const std::pair<const char*, const char*> rows[] = {
            {"x0", "BOOL"}, {"Y0", "BOOL"}, {"D0", "INT"}, {"D2", "REAL"}, {"D10", "INT"}};
        for (int i = 0; i < 5; ++i) {
            if (table.Grid().Rows() <= i + 1) table.OnCommand(k_nCmdMonAppendRow);
            Type(i + 1, V::COL_ELEMENT, rows[i].first);
            Type(i + 1, V::COL_TYPE, rows[i].second);
        }
        ASSERT_EQ(table.Grid().Text(ROW_X0, V::COL_ELEMENT), "X0");
        ASSERT_EQ(table.Grid().Text(ROW_D2, V::COL_TYPE), "REAL");
        for (int row = ROW_X0; row <= ROW_D10; ++row) ASSERT_EQ(table.Grid().Text(row, V::COL_ERROR), "0") << row;
        pump();
        // Every row is on screen, so every row is watched.
        ASSERT_GE(table.Grid().BottomRow(), ROW_D10);
    }

    void Type(int row, int col, const std::string& text)
    {
        CMonTableView& table = m_pDoc->Table();
        table.Grid().SetCurrent(row, col);
        table.PrepareCurrentCell();
        table.OnAfterEdit(row, col, text);
    }

    // One watch read and redraw; the current-value column.
    std::vector<std::string> Watch()
    {
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(1));
        g_fDrainComm();
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(2));
        pump();
        std::vector<std::string> values(ROW_D10 + 1);
        for (int row = ROW_X0; row <= ROW_D10; ++row) values[row] = m_pDoc->Table().Grid().Text(row, V::COL_CURRENT);
        return values;
    }
    std::vector<std::string> WatchUntil(const std::function<bool(const std::vector<std::string>&)>& done)
    {
        std::vector<std::string> values = Watch();
        for (int i = 0; i < 400 && !done(values); ++i) {
            platform::CMessagePort::Instance().WaitAndProcess(10);
            values = Watch();
        }
        return values;
    }
    static std::string Dump(const std::vector<std::string>& values) { return ::testing::PrintToString(values); }

    // The frame's command, as from its menu, reaches the table window.
    void Command(int id)
    {
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(id)) << id;
        g_fDrainComm();
    }

    platform::CQtMessagePortBinding m_binding;
    CMonTableDoc* m_pDoc = nullptr;
};

TEST_F(MonitorTableRoad, TheTableShowsWritesAndForcesTheRunningPLC)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjectAndDownload());
    ASSERT_NO_FATAL_FAILURE(MakeTable());
    CMonTableView& table = m_pDoc->Table();
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdMonWriteSelected));

    // Monitoring: the table's flag follows the frame, the values come in.
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().Action(32893)->isEnabled());
    Frame().Action(32893)->trigger();
    g_fDrainComm();
    ASSERT_EQ(Frame().IsMonitoring(), 1) << Said();
    EXPECT_EQ(table.MonitoringFlag(), 1);
    auto values = WatchUntil([](const auto& v) { return v[ROW_D2] == "2.5" && v[ROW_Y0] == "OFF"; });
    ASSERT_EQ(values[ROW_D2], "2.5") << Dump(values) << Said();
    EXPECT_EQ(values[ROW_X0], "OFF") << Dump(values);
    EXPECT_EQ(values[ROW_Y0], "OFF") << Dump(values);
    EXPECT_EQ(values[ROW_D0], "0") << Dump(values);
    EXPECT_EQ(values[ROW_D10], "0") << Dump(values);

    // Write D0 = -1234 from the table: the PLC holds it and the program copies it to D10.
    Type(ROW_D0, V::COL_NEW, "-1234");
    table.Grid().SetCurrent(ROW_D0, V::COL_ELEMENT);
    ASSERT_NO_FATAL_FAILURE(Command(k_nCmdMonWriteSelected));
    values = WatchUntil([](const auto& v) { return v[ROW_D0] == "-1234" && v[ROW_D10] == "-1234"; });
    EXPECT_EQ(values[ROW_D0], "-1234") << Dump(values) << Said();
    EXPECT_EQ(values[ROW_D10], "-1234") << Dump(values) << Said();
    // Shown in hexadecimal, the same register.
    Type(ROW_D10, V::COL_FORMAT, "十六进制");
    values = Watch();
    EXPECT_EQ(values[ROW_D10], "16#fb2e") << Dump(values);

    // Force X0 on from the table: Y0 follows, X0 shows its padlock.
    Type(ROW_X0, V::COL_NEW, "ON");
    table.Grid().SetCurrent(ROW_X0, V::COL_NEW);
    ASSERT_NO_FATAL_FAILURE(Command(k_nCmdMonForce));
    structSoftAddr x0{"X0", "", softaddr::kBool};
    ASSERT_TRUE(Frame().GetForceTable()->GetForcedResult(x0)) << Said();
    values = WatchUntil([](const auto& v) { return v[ROW_Y0] == "ON"; });
    EXPECT_EQ(values[ROW_Y0], "ON") << Dump(values) << Said();
    EXPECT_EQ(values[ROW_X0], "ON") << Dump(values);
    EXPECT_EQ(table.ForceMarker(ROW_X0), 1);
    EXPECT_EQ(table.ForceMarker(ROW_Y0), 0);

    // Unforce it: the input is free again and the output goes off.
    table.Grid().SetCurrent(ROW_X0, V::COL_ELEMENT);
    ASSERT_NO_FATAL_FAILURE(Command(k_nCmdMonUnforce));
    EXPECT_FALSE(Frame().GetForceTable()->GetForcedResult(x0)) << Said();
    values = WatchUntil([](const auto& v) { return v[ROW_Y0] == "OFF"; });
    EXPECT_EQ(values[ROW_Y0], "OFF") << Dump(values) << Said();
    EXPECT_EQ(table.ForceMarker(ROW_X0), 0);

    // The table's File-menu export through the frame's menu (the global table's is not offered here).
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Action(33093)->isEnabled());
    ASSERT_TRUE(Frame().Action(33095)->isEnabled());
    const std::string sheet = m_work.File("watch.xls");
    ASSERT_NE(dynamic_cast<CMonTableWidget*>(Frame().ActiveChild()->EditorView()), nullptr);
    m_prompter.PushText(sheet);  // the Save As dialog's answer
    Frame().Action(33095)->trigger();
    EXPECT_TRUE(platform::g_fPathIsFile(sheet));

    // Monitoring off: the online commands go.
    Frame().Action(32893)->trigger();
    g_fDrainComm();
    EXPECT_EQ(table.MonitoringFlag(), 0);
    EXPECT_FALSE(table.IsCommandEnabled(k_nCmdMonForce));
}

} // namespace
