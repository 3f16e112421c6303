// A program with an instruction the simulated PLC cannot run (a Modbus
// link), downloaded through the IDE's own commands to the real simulator:
// built for the download, the compile names the instruction at its program
// and line and nothing is sent; the image built before, sent as it is, is
// refused by the simulator, and the user is told which file it did not take,
// what it answered and how to find what it cannot run.

#include "app/tests/SimFrameSupport.h"

#include "app/EditorRegistration.h"
#include "model/DCenter.h"
#include "model/ILData.h"
#include "model/StringTable.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"

namespace {

const char* const k_strProgram = "LD X0\nMODLINK 1 D100 M0\nOUT Y0\n";

class SimRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        g_fInstallOnlyModelLibrary("QX310KA");
        m_pStarted = std::make_unique<CStartedApp>();
        ASSERT_TRUE(m_pStarted->Started());
        g_fAttachEditors(App());
        platform::g_fSetPrompter(&m_prompter);
        g_fAnswerNewILProject(App(), m_work.Path(), "QX310KE", "Link");
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_NEW_PROJECT));
        ASSERT_TRUE(App().IsProjectOpen()) << Said();
        const structFileProp* main = nullptr;
        for (const structFileProp& e : *App().GetFileList())
            if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) main = &e;
        ASSERT_NE(main, nullptr);
        Frame().CloseFileWindow(main->nFileID);
        CILData program;
        program.SetText(k_strProgram);
        ASSERT_TRUE(program.SaveFile(main->FileName));
        m_strMain = main->Caption;
        // Built before the simulation: an image for a PLC, the link instruction in it.
        const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
        ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "") << Said();
        platform::CRegistry registry(m_work.File("registry.txt"));
        ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KA", m_work.File("sim"), m_sim));
        ASSERT_TRUE(Frame().IsSimulating());
    }
    void TearDown() override
    {
        CComm::Destroy();
        platform::CMessagePort::Instance().ProcessPending();
        QApplication::processEvents();
        platform::g_fSetPrompter(nullptr);
    }

    CTarvikApp& App() { return m_pStarted->App(); }
    CMainFrame& Frame() { return *m_pStarted->Frame(); }
    std::string Said() const { return g_fSaid(m_prompter, m_pStarted ? m_pStarted->Frame() : nullptr); }
    std::vector<std::string> CompileLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Frame().OutputBar()->LineCount(ERROR_PAGE_COMPILE); ++i)
            lines.push_back(Frame().OutputBar()->Line(ERROR_PAGE_COMPILE, i).toStdString());
        return lines;
    }

    platform::CQtMessagePortBinding m_binding;
    CTestTempDir m_work;
    platform::CScriptedPrompter m_prompter;
    std::unique_ptr<CStartedApp> m_pStarted;
    structSimProcess m_sim;
    std::string m_strMain;
};

TEST_F(SimRefusal, TheDownloadsBuildNamesTheInstructionAtItsLineAndSendsNothing)
{
    m_prompter.Push(platform::EnumPromptAnswer::Yes); // compile before the download
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
    EXPECT_EQ(seen.nProgressShown, 0) << Said();
    structErrorMessage message;
    bool found = false;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, message); ++i)
        if (message.strCode == "E1151") {
            found = true;
            break;
        }
    ASSERT_TRUE(found) << testing::PrintToString(CompileLines());
    EXPECT_EQ(message.strArgument, "MODLINK");
    EXPECT_EQ(message.nLDRow, 2);
    EXPECT_NE(message.strFile.find(m_strMain), std::string::npos) << message.strFile;
    EXPECT_TRUE(g_fAnyLineHas(CompileLines(), "MODLINK", "仿真PLC不能执行该指令")) << testing::PrintToString(CompileLines());
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
}

TEST_F(SimRefusal, AnImageTheSimulatorRefusesIsReportedWithItsAnswer)
{
    m_prompter.Push(platform::EnumPromptAnswer::No); // the last image as it is
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
    EXPECT_EQ(seen.nProgressShown, 1) << Said();
    EXPECT_TRUE(g_fAnyLineHas(m_prompter.MessageTexts(), "下载失败", "下载程序块通讯命令执行错误")) << Said();
    EXPECT_TRUE(g_fAnyLineHas(m_prompter.MessageTexts(), "下载失败", g_fLoadString(64301))) << Said();
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2002", "下载程序块")) << Said();
}

} // namespace
