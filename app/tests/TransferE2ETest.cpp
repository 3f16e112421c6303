// From a new IL project to a running simulated PLC, through the IDE's own
// commands: the project made with the new-project command, the download
// command building the image (compile job option 2 through the compile
// dispatch) and sending it to the real simulator Sim over loopback TCP with
// the download options and progress dialogs on screen, the run command, and
// the PLC information dialog naming the simulated model.

#include "SimFrameSupport.h"

#include "docview/CommandIds.h"
#include "app/FrameTransfer.h"
#include "model/ILData.h"
#include "online/DownLoadSetDlg.h"
#include "online/PLCInfoSet.h"
#include "online/ProgressDlg.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

TEST(TransferE2E, ANewILProjectIsBuiltDownloadedToTheSimulatorAndRuns)
{
    platform::CQtMessagePortBinding binding;
    CTestTempDir work;
    // The default model, QX310KA: the simulator reads its definitions from
    // the same configuration folder and reports its product code.
    g_fInstallOnlyModelLibrary("QX310KA");
    CStartedApp started;
    ASSERT_TRUE(started.Started());
    CTarvikApp& app = started.App();
    CMainFrame& frame = *started.Frame();
    ASSERT_NE(frame.Transfer(), nullptr);
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);

    // 1. The new-project command: an IL project "Mill" in the temporary folder.
    app.SetProjPropertyRunner([&work](CProjProperty& dialog) {
        dialog.OnInitDialog();
        dialog.OnFolderChosen(work.Path());
        dialog.OnChangeName("Mill");
        dialog.m_nDefaultEditor = 1;
        return dialog.OnOK();
    });
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_FILE_NEW_PROJECT));
    ASSERT_TRUE(app.IsProjectOpen());
    const structFileProp* main = nullptr;
    for (const structFileProp& e : *app.GetFileList())
        if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) main = &e;
    ASSERT_NE(main, nullptr);
    CILData program;
    program.SetText("LD SM0\nOUT Y0\n");
    ASSERT_TRUE(program.SaveFile(main->FileName));
    const std::string release = app.GetProjCenter()->GetSubFolderPath(62214);
    EXPECT_FALSE(platform::g_fPathIsFile(platform::g_fJoinPath(release, "PLCAPP.UCD")));

    // 2. The simulator, and the frame's link pointed at it (TCP client).
    platform::CRegistry registry(work.File("registry.txt"));
    structSimProcess sim;
    ASSERT_TRUE(g_fConnectFrameToSim(frame, registry, "QX310KA", work.File("sim"), sim));

    // 3. The download command: no image yet, so the project is built first;
    //    then the options dialog (its Download button) and the progress dialog.
    int optionsShown = 0, progressShown = 0;
    std::vector<std::string> steps;
    frame.Transfer()->m_fnRunDownLoadSet = [&](CDownLoadSet& logic) {
        ++optionsShown;
        CDownLoadSetDlg dialog(logic, &frame);
        EXPECT_TRUE(dialog.ProgramBox()->isChecked());
        EXPECT_TRUE(dialog.SystemBlockBox()->isChecked());
        EXPECT_TRUE(dialog.DownloadButton()->isEnabled());
        dialog.DownloadButton()->click();
        return dialog.result() == QDialog::Accepted ? 1 : 2;
    };
    frame.Transfer()->m_fnRunProgress = [&](CTransferProgress& progress) {
        ++progressShown;
        CProgressDlg dialog(progress, &frame);
        const int end = dialog.exec();
        steps = progress.Steps();
        EXPECT_EQ(dialog.OverallText()->text().toStdString(), "100%");
        return end;
    };
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32882)->isEnabled());
    frame.Action(32882)->trigger();
    g_fWaitWhilePending(frame);
    EXPECT_FALSE(frame.HasPendingAction());
    EXPECT_TRUE(platform::g_fPathIsFile(platform::g_fJoinPath(release, "PLCAPP.UCD")));
    EXPECT_EQ(optionsShown, 1);
    ASSERT_EQ(progressShown, 1) << ::testing::PrintToString(prompter.MessageTexts())
                                << ::testing::PrintToString(g_fCommLines(frame));
    // Program, unit table, global variables, system block, data block; then the persist step.
    EXPECT_EQ(steps, (std::vector<std::string>{"程序块", "程序信息表", "全局变量表", "系统块", "数据块", "固化"}));
    std::vector<std::string> lines = g_fCommLines(frame);
    EXPECT_TRUE(g_fAnyLineHas(lines, "W2001", "下载")) << ::testing::PrintToString(lines)
                                                     << ::testing::PrintToString(prompter.MessageTexts());
    EXPECT_FALSE(g_fAnyLineHas(prompter.MessageTexts(), "失败", "")) << ::testing::PrintToString(prompter.MessageTexts());

    // 4. Run (answering Yes): the PLC runs the downloaded program.
    prompter.Push(platform::EnumPromptAnswer::Yes);
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.ExecuteCommand(32843));
    lines = g_fCommLines(frame);
    EXPECT_TRUE(g_fAnyLineHas(lines, "W2001", "运行")) << ::testing::PrintToString(lines);

    // 5. The PLC information dialog shows the simulated model.
    std::vector<std::string> shown;
    g_fWhenModal<CPLCInfoSet>([&shown](CPLCInfoSet* dialog) {
        for (QTreeWidgetItemIterator it(dialog->PropertyList()); *it; ++it)
            shown.push_back(((*it)->text(0) + "=" + (*it)->text(1)).toStdString());
        dialog->accept();
    });
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.ExecuteCommand(32889));
    EXPECT_TRUE(g_fAnyLineHas(shown, "QX310KE", "")) << ::testing::PrintToString(shown);

    CComm::Destroy();
    platform::CMessagePort::Instance().ProcessPending();
    platform::g_fSetPrompter(nullptr);
}

} // namespace
