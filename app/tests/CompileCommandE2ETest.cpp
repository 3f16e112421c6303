// From the IDE's compile commands to the download image: a project with an
// IL main program, a subroutine, a data block and a global variable table,
// compiled by the real compiler library on its worker thread while the
// offscreen program handles the job's messages.

#include "GuiTestSupport.h"

#include "app/OutputBar.h"
#include "compiler/ExecThread.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/TextBaseData.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"
#include "platform/PathUtil.h"
#include "project/ProjCenter.h"

#include <QAction>
#include <QApplication>
#include <thread>

namespace {

std::unique_ptr<CStartedApp> startWithILProject(const std::string& folder)
{
    const std::string config = g_fGuiTestHome().Path() + "/Config";
    std::filesystem::create_directories(config);
    std::filesystem::copy_file(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so", config + "/QX310KA.so",
                               std::filesystem::copy_options::overwrite_existing);
    auto started = std::make_unique<CStartedApp>();
    if (!started->Started()) return nullptr;
    started->App().SetProjPropertyRunner([folder](CProjProperty& dialog) {
        dialog.OnInitDialog();
        dialog.OnFolderChosen(folder);
        dialog.OnChangeName("Mill");
        dialog.m_nDefaultEditor = 1; // instruction list
        return dialog.OnOK();
    });
    std::string model;
    if (!started->App().NewProject(0, model, 0)) return nullptr;
    return started;
}

const structFileProp* entryOf(CTarvikApp& app, int fileType, int progType)
{
    for (const structFileProp& e : *app.GetFileList())
        if (e.FileType == fileType && (progType < 0 || e.ProgType == progType)) return &e;
    return nullptr;
}

// Handles the program's events and the job messages until no action is pending.
void waitForJob(CMainFrame& frame)
{
    for (int i = 0; i < 1200 && frame.HasPendingAction(); ++i) {
        platform::CMessagePort::Instance().WaitAndProcess(10);
        QApplication::processEvents();
    }
    CExecThread::WaitIdle();
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
}

std::vector<std::string> compileLines(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (int i = 0; i < frame.OutputBar()->LineCount(ERROR_PAGE_COMPILE); ++i)
        lines.push_back(frame.OutputBar()->Line(ERROR_PAGE_COMPILE, i).toStdString());
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(CompileCommandE2E, TheProjectCompilesFromTheIDEIntoRelease)
{
    CTestTempDir work;
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    auto started = startWithILProject(work.Path());
    ASSERT_NE(started, nullptr);
    CTarvikApp& app = started->App();
    CMainFrame& frame = *started->Frame();

    // The programs: a main program calling a subroutine, and a data block.
    const int subId = app.NewFile(k_nProgSubroutine, k_nFileIL, false);
    ASSERT_GT(subId, 0);
    structFileProp sub;
    ASSERT_TRUE(app.GetFileProp(subId, sub));
    CILData subText;
    subText.SetText("LD X1\nOUT Y1\n");
    ASSERT_TRUE(subText.SaveFile(sub.FileName));
    const structFileProp* main = entryOf(app, k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    CILData mainText;
    mainText.SetText("LD X0\nCALL " + sub.Caption + "\nOUT Y0\n");
    ASSERT_TRUE(mainText.SaveFile(main->FileName));
    const structFileProp* block = entryOf(app, k_nFileDataBlock, -1);
    ASSERT_NE(block, nullptr);
    CDBData blockText;
    blockText.SetText("D0 5 -6\nD100 7\n");
    ASSERT_TRUE(blockText.SaveFile(block->FileName));
    ASSERT_NE(entryOf(app, k_nFileGVT, -1), nullptr);
    ASSERT_NE(entryOf(app, k_nFileSysBlock, -1), nullptr);
    ASSERT_TRUE(app.SaveCurrentProject());

    // The compile command on the main program: option 1, the banner and its summary line.
    ASSERT_NE(app.OpenFileByID(main->nFileID), nullptr);
    QApplication::processEvents();
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.Action(32992)->isEnabled());
    frame.Action(32992)->trigger();
    EXPECT_TRUE(frame.HasPendingAction());
    EXPECT_FALSE(frame.Action(32992)->isEnabled()); // one job at a time
    waitForJob(frame);
    EXPECT_FALSE(frame.HasPendingAction());
    std::vector<std::string> lines = compileLines(frame);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "....................编译结果(工程:Mill.tvp)........................................");
    EXPECT_TRUE(contains(lines, main->Caption + "  统计 - (0)错误")) << ::testing::PrintToString(lines);

    // The compile command on the data-block window: option 0 and its summary line.
    ASSERT_NE(app.OpenFileByID(block->nFileID), nullptr);
    QApplication::processEvents();
    frame.UpdateCommandUI();
    frame.Action(32992)->trigger();
    waitForJob(frame);
    lines = compileLines(frame);
    EXPECT_TRUE(contains(lines, "PLCAPP.DB  统计 - (0)错误")) << ::testing::PrintToString(lines);

    // Compile all: the image in "Release" and the summary lines.
    frame.UpdateCommandUI();
    frame.Action(32993)->trigger();
    waitForJob(frame);
    lines = compileLines(frame);
    EXPECT_EQ(lines.front(), "....................编译结果(工程:Mill.tvp)........................................");
    EXPECT_TRUE(contains(lines, "数据块  统计 - (0)错误")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("程序块  统计 - (0)错误,(", 0) == 0;
    })) << ::testing::PrintToString(lines);
    EXPECT_TRUE(contains(lines, "系统块  统计 - (0)错误")) << ::testing::PrintToString(lines);
    // The program and the data block are encrypted in "Release"; the unit
    // table and the global variables are not. "ReleaseUncryption" keeps the
    // plain form of each.
    const std::string release = app.GetProjCenter()->GetSubFolderPath(62214);
    const std::string plainFolder = platform::g_fJoinPath(work.Path(), "Mill/ReleaseUncryption");
    for (auto [name, encrypted] : {std::pair{"PLCAPP.UCD", true}, {"PLCAPP.DB", true}, {"PLCAPP.POU", false},
                                   {"PLCAPP.GVT", false}, {"PLCAPP.SSC", false}}) {
        std::string bytes;
        ASSERT_TRUE(platform::g_fReadWholeFile(platform::g_fJoinPath(release, name), bytes)) << name;
        EXPECT_EQ(CUCodeCrypt::IsEncrypted(bytes), encrypted) << name;
        std::string plain;
        ASSERT_TRUE(platform::g_fReadWholeFile(platform::g_fJoinPath(plainFolder, name), plain)) << name;
        EXPECT_FALSE(CUCodeCrypt::IsEncrypted(plain)) << name;
    }
    EXPECT_FALSE(frame.HasPendingAction());
}

TEST(CompileCommandE2E, AFailedCompileNamesTheProgramAndTheLineOfEachMessage)
{
    CTestTempDir work;
    platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    auto started = startWithILProject(work.Path());
    ASSERT_NE(started, nullptr);
    CTarvikApp& app = started->App();
    CMainFrame& frame = *started->Frame();
    const structFileProp* main = entryOf(app, k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    CILData mainText;
    mainText.SetText("LD X0\nOUT Q99\n");
    ASSERT_TRUE(mainText.SaveFile(main->FileName));
    ASSERT_NE(app.OpenFileByID(main->nFileID), nullptr);
    QApplication::processEvents();
    frame.UpdateCommandUI();
    frame.Action(32992)->trigger();
    waitForJob(frame);
    const std::vector<std::string> lines = compileLines(frame);
    // The code, then the program and its line (from 1), then the text the centre keeps.
    const std::string where = main->Caption + "(行2): ";
    auto located = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.size() > 7 && l[0] == 'E' && l.compare(5, 2, ": ") == 0 && l.compare(7, where.size(), where) == 0;
    });
    ASSERT_NE(located, lines.end()) << ::testing::PrintToString(lines);
    const int index = static_cast<int>(located - lines.begin());
    structErrorMessage record;
    ASSERT_TRUE(CErrorCenter::GetMessage(index, ERROR_PAGE_COMPILE, record));
    EXPECT_EQ(*located, record.strCode + ": " + where + record.strMessage);
    EXPECT_EQ(record.strMessage.find(record.strCode), std::string::npos);
    EXPECT_NE(record.strMessage.find("Q99"), std::string::npos) << record.strMessage;
}

} // namespace
