// The compile commands and the compile-finished dispatch over a real project
// without widgets: scripted jobs that write files on their own thread and
// report like the compiler library's, the continuations recorded.

#include "compiler/Creater.h"
#include "ProjectTestHost.h"

#include "app/CommSettings.h"
#include "app/CompileDispatch.h"
#include "compiler/ExecThread.h"
#include "model/CompileResultFile.h"
#include "model/Crypter.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/MessagePort.h"
#include "platform/PathUtil.h"
#include "project/ProjCenter.h"

#include <atomic>
#include <thread>
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using platform::CMessagePort;

// A job of the compiler library as the frame sees it: on its own thread it
// runs its work, then it deletes itself. A job told to fail its start is
// deleted at once and answers 0, as the library's jobs do.
class CScriptedJob : public IExecuter {
public:
    // The thread list and the live counter belong to the fixture and are held by reference, so
    // they have to outlive the job. The counter goes up here and down in the destructor, which
    // lets TearDown tell whether each job was deleted.
    CScriptedJob(std::function<void()> work, std::vector<std::thread>& threads, std::atomic<int>& alive,
                 bool failStart)
        : m_work(std::move(work)), m_threads(threads), m_alive(alive), m_bFailStart(failStart)
    {
        ++m_alive;
    }
    // Runs on the job's own thread after normal work, or on the starting thread when the start
    // fails, which is why the counter is atomic.
    virtual ~CScriptedJob() { --m_alive; }
    // Answers 1 once the work is handed to a thread and 0 when the start fails. In both cases the
    // object may be gone by the time the caller has the answer, so neither this method nor the
    // caller may touch the job afterwards.
    int ExecuteCompile() override
    {
        if (m_bFailStart) {
            delete this;
            return 0;
        }
        // The thread goes into the fixture's list and is not detached, so TearDown can join it
        // before the captured fixture disappears.
        m_threads.emplace_back([this] {
            m_work();
            // The work has already sent its message by now, so the frame may handle the result
            // while the job still exists. A check that no job is left therefore has to wait for
            // the join.
            delete this;
        });
        // Reads no member, because the new thread may have deleted this object already.
        return 1;
    }

private:
    std::function<void()> m_work;
    std::vector<std::thread>& m_threads;
    std::atomic<int>& m_alive;
    bool m_bFailStart;
};

// One recorded call of the compile factory. The file list is a copy, so a test can look at it
// after the dispatcher and the job are done with theirs.
struct structCompileCall {
    FilePropList files;
    EnumCmpOption option;
};

// Joins a real project to a dispatcher whose jobs and continuations are scripted. A test calls
// Open, sets the flags below, starts a command, lets WaitIdle handle the messages on the test's
// thread, and then looks at calls, ran and the compile page.
class CompileDispatchTest : public CProjectCommandTest {
protected:
    void SetUp() override
    {
        CProjectCommandTest::SetUp();
        // The message port is shared by the whole process, so each test names its own thread as
        // the one that handles messages. WaitIdle depends on this.
        CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        // The error centre is static too; a line left by an earlier test would show up in
        // CompilePage and upset the line counts.
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override
    {
        // The jobs reach into this fixture, so they must end before anything of it is taken down.
        // After the joins each job has also run its delete, which makes the count below final.
        for (std::thread& t : threads) t.join();
        // The dispatcher works on m_app, so it goes before the base class takes the project down.
        dispatch.reset();
        EXPECT_EQ(alive.load(), 0) << "a job was left allocated";
        CErrorCenter::ClearAllMessage();
        CProjectCommandTest::TearDown();
    }

    // A project with an IL main program; the dispatcher over it with a compile
    // factory whose jobs report `result`.
    void Open(int editor = 1)
    {
        // The editor number here is 1 for instruction list and 0 for ladder. The view types and
        // conversion targets used further down run the other way: 0 is instruction list, 1 is
        // ladder and 2 is the chart.
        m_project = NewProject("Pump", editor);
        dispatch = std::make_unique<CCompileDispatch>(m_app);
        structJobFactory factory;
        // The lambda captures the fixture, not the values of its flags, so a test can change
        // nullJob, failStart or compileWork after Open and the next job follows them.
        factory.fnCreateCompiler = [this](const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                                          CDCenter*) -> IExecuter* {
            // Recorded before the null answer, so a request that yields no job is counted as well.
            calls.push_back({*files, option});
            if (nullJob) return nullptr;
            return new CScriptedJob(
                [window, option, this] {
                    // Runs ahead of the message, so whatever it writes is in place when the
                    // dispatcher handles the result.
                    if (compileWork) compileWork();
                    // A compile reports its option in the first parameter and its result in the
                    // second, with 0 for success. compileResult is read here on the job's thread,
                    // so a test sets it before the start and leaves it alone until WaitIdle
                    // returns.
                    CMessagePort::Instance().Post(window, k_nMsgCompileDone, static_cast<platform::WPARAM>(option),
                                                  compileResult);
                },
                threads, alive, failStart);
        };
        factory.fnCreateConverter = [this](const FilePropList* files, platform::TargetId window, int type,
                                           CDCenter*) -> IExecuter* {
            // Needs a list with at least one entry. The entry is copied, so the job's thread does
            // not depend on the caller's list.
            const structFileProp entry = files->front();
            return new CScriptedJob(
                [window, type, entry, this] {
                    // Failure is the starting point. Just target 0 with convertSucceeds set can
                    // turn it into 0, so this factory's conversions to ladder or chart fail; the
                    // test of those uses the library's own factory.
                    int result = 1;
                    if (convertSucceeds && type == 0) {
                        // The converted program beside the old one.
                        CILData converted;
                        converted.SetText("LD X0\nOUT Y0\n");
                        // Cuts at the last dot: "MAIN.LD" becomes "MAIN" and then "MAIN.IL" in the
                        // same folder.
                        const std::string path = entry.FileName.substr(0, entry.FileName.rfind('.')) + ".IL";
                        result = converted.SaveFile(path) ? 0 : 1;
                    }
                    // A conversion puts its result in the first parameter, where a compile carries
                    // its option.
                    CMessagePort::Instance().Send(window, k_nMsgConvertDone, static_cast<platform::WPARAM>(result), 0);
                },
                threads, alive, false);
        };
        dispatch->SetJobFactory(std::move(factory));
        structDispatchHooks hooks;
        // The continuations do no work of their own; each adds a word to ran, so a test can
        // compare both which ones ran and in what order.
        hooks.fnDownloadProject = [this] { ran.push_back("download"); };
        hooks.fnStartMonitoring = [this] { ran.push_back("monitor"); };
        hooks.fnValidatePLCProgram = [this] { ran.push_back("compare"); };
        // Plays the file dialog: an empty resultPath stands for a cancelled one, any other text
        // for the chosen file.
        hooks.fnAskCompileResultFile = [this](std::string& path) {
            ran.push_back("ask");
            path = resultPath;
            return !resultPath.empty();
        };
        hooks.fnIsInnerLadder = [this](CMDIDocBase*) { return innerLadder; };
        dispatch->SetHooks(hooks);
    }
    // Gives the first entry of that file type, or null when there is none; a progType of -1
    // matches any program. The pointer leads into the application's own list, so a test that
    // changes the project copies the entry first.
    const structFileProp* Entry(int fileType, int progType = -1)
    {
        for (const structFileProp& e : *m_app.GetFileList())
            if (e.FileType == fileType && (progType < 0 || e.ProgType == progType)) return &e;
        return nullptr;
    }
    // Handles messages until the dispatcher has no action pending.
    void WaitIdle()
    {
        // Limited to 400 rounds, so a result that never arrives shows as a failed check in the
        // test and not as an endless loop here.
        for (int i = 0; i < 400 && dispatch->HasPendingAction(); ++i) CMessagePort::Instance().WaitAndProcess(25);
        // Handles what arrived after the action was cleared, for example a message sent by the
        // continuation itself.
        CMessagePort::Instance().ProcessPending();
    }
    // Collects the texts alone, without code or position, by counting up from 0 until the centre
    // has no further message.
    std::vector<std::string> CompilePage()
    {
        std::vector<std::string> lines;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i) lines.push_back(m.strMessage);
        return lines;
    }
    std::string Folder(unsigned id) { return m_app.GetProjCenter()->GetSubFolderPath(id); }
    // The assertion leaves just this helper. A failed write marks the test as failed, but the
    // caller carries on with its next line.
    static void Write(const std::string& path, const std::string& bytes)
    {
        ASSERT_TRUE(platform::g_fWriteFileAtomic(path, bytes)) << path;
    }
    // The outcome of the read is not passed on, so a test that must know whether a file is there
    // asks Exists instead.
    static std::string Read(const std::string& path)
    {
        std::string bytes;
        platform::g_fReadWholeFile(path, bytes);
        return bytes;
    }

    std::unique_ptr<CCompileDispatch> dispatch;
    // A std::thread destroyed while it can still be joined ends the whole process, so every entry
    // is joined in TearDown.
    std::vector<std::thread> threads;
    std::atomic<int> alive{0};
    std::vector<structCompileCall> calls;
    std::vector<std::string> ran;
    // Called on the job's thread, not on the test's; what it touches must stay alive and unread
    // until WaitIdle has seen the message.
    std::function<void()> compileWork;
    // 0 reports success and 1 failure, as the dispatcher reads it.
    int compileResult = 0;
    bool nullJob = false;
    bool failStart = false;
    bool convertSucceeds = true;
    bool innerLadder = false;
    // Stays empty until a test chooses a target, so by default the question for a file counts as
    // cancelled.
    std::string resultPath;
    std::string m_project;
};

TEST_F(CompileDispatchTest, TheCompileCommandPassesOptionZeroForTheDataBlockAndOneForPrograms)
{
    Open();
    struct Case {
        int fileType;
        EnumCmpOption option;
    };
    // The expected option follows the window in front: the data block is checked and compiled, the
    // program is compiled.
    for (const Case c : {Case{k_nFileDataBlock, CMP_CHECK_AND_COMPILE}, Case{k_nFileIL, CMP_COMPILE}}) {
        const structFileProp* entry = Entry(c.fileType);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(m_app.OpenFileByID(entry->nFileID), nullptr);
        // Emptied in each round, so the size of 1 below counts this round's command alone.
        calls.clear();
        dispatch->OnCompile();
        // The job may have posted its result by now, but messages are handled inside WaitIdle, so
        // the action is still pending whatever the timing of the threads.
        EXPECT_EQ(dispatch->GetPendingAction(), PENDING_COMPILE);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].option, c.option) << c.fileType;
        ASSERT_EQ(calls[0].files.size(), 1u);
        EXPECT_EQ(calls[0].files.front().nFileID, entry->nFileID);
        WaitIdle();
        EXPECT_EQ(dispatch->GetPendingAction(), PENDING_NONE);
    }
    // Without a window there is nothing to compile.
    m_host.CloseAllDocumentsWaiting();
    calls.clear();
    dispatch->OnCompile();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dispatch->HasPendingAction());
}

TEST_F(CompileDispatchTest, TheBannerCarriesTheProjectNameAndIsLeftOutWithoutOne)
{
    Open();
    m_app.OpenFileByID(Entry(k_nFileIL, k_nProgMain)->nFileID);
    // The line is added on the job's thread, as a compiler would do it. The allocated message is
    // handed to the centre and is not deleted here.
    compileWork = [] {
        auto* line = new structErrorMessage;
        line->strMessage = "job line";
        line->nDisplayPage = ERROR_PAGE_COMPILE;
        CErrorCenter::AddMessage(line);
    };
    dispatch->OnCompile();
    WaitIdle();
    std::vector<std::string> lines = CompilePage();
    // The banner comes first because it is written before the job starts.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "....................编译结果(工程:Pump.tvp)........................................");
    EXPECT_EQ(lines[1], "job line");

    // A project file path without a file name: no banner.
    m_app.GetProjCenter()->SetProjectFilePath(m_app.GetProjCenter()->GetProjectFolder() + "/");
    dispatch->OnCompile();
    WaitIdle();
    lines = CompilePage();
    // Nothing in the test clears the centre between the two runs. A size of 1 therefore shows two
    // things: no banner was written, and the second compile emptied the page of the first one's
    // two lines.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "job line");
}

TEST_F(CompileDispatchTest, AJobThatIsNotMadeOrNotStartedLeavesNoActionPending)
{
    Open();
    m_app.OpenFileByID(Entry(k_nFileIL, k_nProgMain)->nFileID);
    // The first round has the factory return null; the second makes a job that deletes itself and
    // answers 0. The dispatcher has to end both in the same way.
    for (bool isNull : {true, false}) {
        nullJob = isNull;
        failStart = !isNull;
        CErrorCenter::ClearAllMessage();
        EXPECT_FALSE(dispatch->StartCompile(PENDING_DOWNLOAD, dispatch->ProjectFileList(), CMP_BUILD));
        EXPECT_FALSE(dispatch->HasPendingAction());
        // Can be checked without waiting, since a job that fails its start is deleted on this
        // thread before StartCompile returns.
        EXPECT_EQ(alive.load(), 0);
        const std::vector<std::string> lines = CompilePage();
        ASSERT_FALSE(lines.empty());
        // Only the last line is compared, so a banner may stand before it.
        EXPECT_EQ(g_fLastOf(lines), "编译任务无法启动，操作取消");
        // The next command may start a job again.
        dispatch->OnCompile();
        // The flags still hold, so this command gets no running job either and must clear its own
        // pending action.
        EXPECT_FALSE(dispatch->HasPendingAction());
    }
    EXPECT_TRUE(ran.empty());
}

TEST_F(CompileDispatchTest, ThePendingActionRunsOnlyAfterASuccessfulBuild)
{
    Open();
    struct Case {
        int action;
        int result;
        std::vector<std::string> expected;
    };
    // A result file after a successful build is left to CompileResultFileTest, because that path
    // needs image files on disk. A plain compile has no continuation, so it expects an empty list
    // for both results.
    const Case cases[] = {
        {PENDING_DOWNLOAD, 0, {"download"}}, {PENDING_DOWNLOAD, 1, {}}, // no download of a failed image
        {PENDING_MONITOR, 0, {"monitor"}},   {PENDING_MONITOR, 1, {}},
        {PENDING_COMPARE, 0, {"compare"}},   {PENDING_COMPARE, 1, {}},
        {PENDING_RESULT_FILE, 1, {}},        {PENDING_COMPILE, 0, {}},
        {PENDING_COMPILE, 1, {}},
    };
    for (const Case& c : cases) {
        ran.clear();
        compileResult = c.result;
        ASSERT_TRUE(dispatch->StartCompile(c.action, dispatch->ProjectFileList(), CMP_BUILD));
        // Read before any message is handled, so it shows the action that StartCompile stored.
        EXPECT_EQ(dispatch->GetPendingAction(), c.action);
        WaitIdle();
        // Compares the whole list, so a continuation that ran twice, or a second one beside it,
        // fails as well.
        EXPECT_EQ(ran, c.expected) << c.action << "/" << c.result;
        EXPECT_FALSE(dispatch->HasPendingAction());
    }
    // The cross reference is saved after every job.
    EXPECT_TRUE(Exists(m_app.GetFileNameByType(k_nFileCrossRef)));
}

// Only the build for a download in simulation goes to the simulated PLC;
// every other build, and every build without the simulation, is for a PLC.
TEST_F(CompileDispatchTest, TheBuildForADownloadInSimulationIsForTheSimulatedPLC)
{
    Open();
    bool simulating = false;
    // Set after Open, because Open replaces the complete set of hooks.
    dispatch->Hooks().fnIsSimulating = [&simulating] { return simulating; };
    struct Case {
        bool simulating;
        int action;
        bool forSimulator;
    } cases[] = {
        {true, PENDING_DOWNLOAD, true},   {true, PENDING_COMPILE, false}, {true, PENDING_RESULT_FILE, false},
        {true, PENDING_MONITOR, false},   {false, PENDING_DOWNLOAD, false},
    };
    for (const Case& c : cases) {
        simulating = c.simulating;
        // Starts as the opposite of the expected value. If the job never ran, seen would keep it
        // and the check below would fail; for an expected true it starts as false.
        bool seen = !c.forSimulator;
        // Read from within the job, because the value that counts is the one a compiler would find
        // while it runs.
        compileWork = [&] { seen = m_app.GetDCenter()->m_bForSimulatedPLC; };
        ASSERT_TRUE(dispatch->StartCompile(c.action, dispatch->ProjectFileList(), CMP_BUILD));
        WaitIdle();
        EXPECT_EQ(seen, c.forSimulator) << c.simulating << "/" << c.action;
    }
}

TEST_F(CompileDispatchTest, AFailedUploadConversionClosesTheReceivingProject)
{
    Open();
    for (int action : {PENDING_UPLOAD, PENDING_IMPORT}) {
        // The first round closes the project, so the second has to open it again before it can
        // start.
        if (!m_app.IsProjectOpen()) {
            ASSERT_NE(m_app.OpenProject(m_project), nullptr);
        }
        // Added before the start because the scripted job writes no lines here. It has to survive
        // both the start and the closing of the project.
        auto* line = new structErrorMessage;
        line->strMessage = "upload message";
        line->nDisplayPage = ERROR_PAGE_COMPILE;
        CErrorCenter::AddMessage(line);
        compileResult = 1;
        // The file list is empty: an upload or an import takes its input from elsewhere and not
        // from the project's entries.
        ASSERT_TRUE(dispatch->StartCompile(action, {}, action == PENDING_UPLOAD ? CMP_UPLOAD_CONVERT : CMP_IMPORT_FOREIGN));
        WaitIdle();
        EXPECT_FALSE(m_app.IsProjectOpen()) << action;
        EXPECT_FALSE(dispatch->HasPendingAction());
        // The job's messages stay on the output pane.
        EXPECT_FALSE(CompilePage().empty());
    }
}

TEST_F(CompileDispatchTest, ALadderConvertedToInstructionListReopensInItsNewEditor)
{
    Open(0); // a ladder main program
    // A copy, since the conversion rewrites the entry that Entry points to.
    const structFileProp before = *Entry(k_nFileLD, k_nProgMain);
    ASSERT_TRUE(Exists(before.FileName));
    ASSERT_NE(m_app.OpenFileByID(before.nFileID), nullptr);
    const int refills = m_host.forcedInstructionTrees;

    dispatch->ConvertActiveProgram(0);
    EXPECT_EQ(dispatch->GetPendingAction(), PENDING_CONVERT_IL);
    WaitIdle();

    structFileProp after;
    ASSERT_TRUE(m_app.GetFileProp(before.nFileID, after));
    EXPECT_EQ(after.FileType, k_nFileIL);
    // Cutting three characters removes ".LD", so the new file has the same folder and base name as
    // the old one.
    EXPECT_EQ(after.FileName, before.FileName.substr(0, before.FileName.size() - 3) + ".IL");
    EXPECT_TRUE(Exists(after.FileName));
    EXPECT_FALSE(Exists(before.FileName));
    EXPECT_EQ(m_host.GetActiveViewType(), 0);
    ASSERT_NE(m_host.ActiveDocument(), nullptr);
    // The entry keeps its id through the conversion, so the reopened window is found under the
    // same number.
    EXPECT_EQ(m_host.ActiveDocument()->GetFileID(), before.nFileID);
    // One refill exactly: the instruction tree follows the new editor, and is not rebuilt again
    // for the closing and reopening on the way.
    EXPECT_EQ(m_host.forcedInstructionTrees, refills + 1);
    EXPECT_EQ(dispatch->IsConverting(), 0);
    EXPECT_FALSE(dispatch->HasPendingAction());
}

TEST_F(CompileDispatchTest, AFailedConversionLeavesTheProjectUnchanged)
{
    Open(0);
    convertSucceeds = false;
    const structFileProp before = *Entry(k_nFileLD, k_nProgMain);
    m_app.OpenFileByID(before.nFileID);
    // Copies the whole list, so the comparison below catches a change to any entry and not just to
    // the converted one.
    const FilePropList list = *m_app.GetFileList();
    dispatch->ConvertActiveProgram(0);
    WaitIdle();
    EXPECT_EQ(*m_app.GetFileList(), list);
    EXPECT_TRUE(Exists(before.FileName));
    // View type 1 is the ladder, so the old window is still in front.
    EXPECT_EQ(m_host.GetActiveViewType(), 1);
    EXPECT_FALSE(dispatch->HasPendingAction());
    // The editor on show is no conversion.
    dispatch->ConvertActiveProgram(1);
    // No wait is needed: a started conversion would be pending as soon as the call returned.
    EXPECT_FALSE(dispatch->HasPendingAction());
}

TEST_F(CompileDispatchTest, TheEditorSwitchConvertsARealProgramToLadderToChartAndBack)
{
    Open(1);
    // The compiler library's own conversion jobs.
    dispatch->SetJobFactory(g_fDefaultJobFactory());
    // The last step compares against this exact text, so it must be written the way the conversion
    // back writes it, spacing and final line break included. It has plain rungs ahead of the first
    // STL and two steps after it.
    const char* const program = "LD X0\nANI X1\nOUT Y0\nSTL S0\nLD X2\nSET S20\nSTL S20\nLD X3\nOUT S0\nRET\n";
    const structFileProp main = *Entry(k_nFileIL, k_nProgMain);
    {
        CILData il;
        il.SetText(program);
        ASSERT_TRUE(il.SaveFile(main.FileName));
    }
    // Does one switch and checks the entry and both files. The document is opened each time
    // because the conversion acts on the active window.
    auto convert = [&](int target, int fileType, const char* extension) {
        SCOPED_TRACE(extension);
        ASSERT_NE(m_app.OpenFileByID(main.nFileID), nullptr);
        structFileProp old;
        ASSERT_TRUE(m_app.GetFileProp(main.nFileID, old));
        dispatch->ConvertActiveProgram(target);
        WaitIdle();
        // The dispatcher's action can be over while the library's worker thread is still
        // finishing, so both are waited for before the files are looked at.
        CExecThread::WaitIdle();
        structFileProp now;
        ASSERT_TRUE(m_app.GetFileProp(main.nFileID, now));
        EXPECT_EQ(now.FileType, fileType) << ::testing::PrintToString(CompilePage());
        // The extension is compared exactly, case included, and the rest of the path must stay as
        // it was.
        EXPECT_EQ(now.FileName, old.FileName.substr(0, old.FileName.rfind('.')) + extension);
        EXPECT_TRUE(Exists(now.FileName));
        EXPECT_FALSE(Exists(old.FileName));
    };
    // An assertion inside the lambda leaves the lambda alone; this wrapper stops the test, so a
    // later step does not run on a program that was not converted.
    ASSERT_NO_FATAL_FAILURE(convert(1, k_nFileLD, ".LD"));
    CLDData ladder;
    ASSERT_TRUE(ladder.OpenFile(Entry(k_nFileLD, k_nProgMain)->FileName));
    CLDData drawn;
    ASSERT_TRUE(g_fParseLDGrid("[X0] [/X1] (Y0)\n<S0> [X2] {SET S20}\n<S20> [X3] (S0)\n{RET}\n", drawn));
    // Both sides go through the same renderer, so the drawn grid and the converted one are
    // compared by content and not by how the notation was typed.
    EXPECT_EQ(g_fRenderLDGrid(ladder), g_fRenderLDGrid(drawn));

    ASSERT_NO_FATAL_FAILURE(convert(2, k_nFileSFC, ".SFC"));
    CSFCData chart;
    ASSERT_TRUE(chart.OpenFile(Entry(k_nFileSFC, k_nProgMain)->FileName));
    // The rungs ahead of the first STL show as {LAD0}. S0 and S20 follow as steps with a
    // transition after each, and the last OUT S0 shows as the jump >S0.
    EXPECT_EQ(g_fRenderSFCGrid(*chart.GetSFCMap()), "{LAD0}\n.\n=S0\nT\nS20\nT\n>S0\n");

    ASSERT_NO_FATAL_FAILURE(convert(0, k_nFileIL, ".IL"));
    CILData back;
    ASSERT_TRUE(back.OpenFile(Entry(k_nFileIL, k_nProgMain)->FileName));
    // The text has passed through ladder and chart by now, so equality means that neither form
    // lost or reordered an instruction.
    EXPECT_EQ(back.GetText(), program);
}

TEST(EditorSwitch, WhatTheFactoryCanDoDecidesTheSwitchAndTheUploadConversion)
{
    // No project is opened: what can be converted or compiled depends on the factory alone.
    CTarvikApp app;
    CCompileDispatch dispatch(app);
    // The compiler library's factory: whatever it makes, the state follows.
    EXPECT_EQ(dispatch.CanConvert(), static_cast<bool>(g_fDefaultJobFactory().fnCreateConverter));
    EXPECT_EQ(dispatch.CanCompile(CMP_UPLOAD_CONVERT), ICreater::CanRun(CMP_UPLOAD_CONVERT));
    EXPECT_TRUE(dispatch.CanCompile(CMP_BUILD));
    EXPECT_TRUE(dispatch.CanCompile(CMP_IMPORT_FOREIGN));
    // A factory with a converter and an upload conversion offers both.
    structJobFactory full;
    // Returning null does no harm here, since the questions below look at whether the functions
    // are set and do not call them.
    full.fnCreateCompiler = [](const FilePropList*, platform::TargetId, EnumCmpOption, CDCenter*) -> IExecuter* {
        return nullptr;
    };
    full.fnCreateConverter = [](const FilePropList*, platform::TargetId, int, CDCenter*) -> IExecuter* {
        return nullptr;
    };
    dispatch.SetJobFactory(full);
    EXPECT_TRUE(dispatch.CanConvert());
    // No fnCanCompile is set in this factory, so the dispatcher takes the upload conversion as
    // possible.
    EXPECT_TRUE(dispatch.CanCompile(CMP_UPLOAD_CONVERT));
    EXPECT_TRUE(dispatch.SwitchState(false).bCanConvert);
    // One that says which kinds it does.
    full.fnCreateConverter = nullptr;
    // Once this function is set it decides, even though fnCreateCompiler is the same as before.
    full.fnCanCompile = [](EnumCmpOption option) { return option != CMP_UPLOAD_CONVERT; };
    dispatch.SetJobFactory(full);
    EXPECT_FALSE(dispatch.CanConvert());
    EXPECT_FALSE(dispatch.SwitchState(false).bCanConvert);
    EXPECT_FALSE(dispatch.CanCompile(CMP_UPLOAD_CONVERT));
    EXPECT_TRUE(dispatch.CanCompile(CMP_BUILD));
}

TEST(EditorSwitch, SFCOnlyForAMainProgramAndNoInstructionListForAnInnerLadder)
{
    // The state all cases start from: an editable main program shown as a ladder. bCanConvert is
    // not set here; the first case relies on its default being true.
    structSwitchState ladder;
    ladder.bHasActiveChild = true;
    ladder.nActiveViewType = 1;
    ladder.nActiveProgType = k_nProgMain;
    ladder.bProgramEditable = true;
    struct Case {
        const char* what;
        std::function<void(structSwitchState&)> change;
        bool il, ld, sfc;
    };
    // The flags tell whether the switch to instruction list, ladder and chart is enabled. Where
    // conversion is barred, as in "monitoring" or "pending", the ladder stays enabled because it
    // is the view already on show. With no window, or with view type 4, all three are off.
    const Case cases[] = {
        {"main ladder", [](structSwitchState&) {}, true, true, true},
        {"subroutine", [](structSwitchState& s) { s.nActiveProgType = k_nProgSubroutine; }, true, true, false},
        {"interrupt", [](structSwitchState& s) { s.nActiveProgType = k_nProgInterrupt; }, true, true, false},
        {"inner ladder", [](structSwitchState& s) { s.bInnerLadder = true; }, false, true, true},
        {"monitoring", [](structSwitchState& s) { s.bMonitoring = true; }, false, true, false},
        {"pending", [](structSwitchState& s) { s.bPending = true; }, false, true, false},
        {"encrypted", [](structSwitchState& s) { s.bProgramEditable = false; }, false, true, false},
        {"IL subroutine", [](structSwitchState& s) { s.nActiveViewType = 0; s.nActiveProgType = k_nProgSubroutine; },
         true, true, false},
        {"no window", [](structSwitchState& s) { s.bHasActiveChild = false; }, false, false, false},
        {"data block", [](structSwitchState& s) { s.nActiveViewType = 4; }, false, false, false},
        {"no converter", [](structSwitchState& s) { s.bCanConvert = false; }, false, true, false},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so no change carries over into the next one.
        structSwitchState s = ladder;
        c.change(s);
        EXPECT_EQ(g_fEditorSwitchUI(0, s).bEnabled, c.il) << c.what;
        EXPECT_EQ(g_fEditorSwitchUI(1, s).bEnabled, c.ld) << c.what;
        EXPECT_EQ(g_fEditorSwitchUI(2, s).bEnabled, c.sfc) << c.what;
        // The check mark follows the window and not the enabling. "no window" keeps view type 1
        // but must show no mark, and "data block" has type 4, which matches none of the three.
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(g_fEditorSwitchUI(t, s).bChecked, s.bHasActiveChild && s.nActiveViewType == t) << c.what;
    }
}

// ---- the compile-result file ----

class CompileResultFileTest : public CompileDispatchTest {
protected:
    void Image()
    {
        Open();
        const std::string release = Folder(62214);
        // In the order of k_strCompileResultFiles. The third one is empty so that a part of length
        // zero is covered, which must still take its place in the result file.
        const char* contents[] = {"ucd-bytes", "pou", "", "ssc!", "db"};
        for (size_t i = 0; i < 5; ++i) Write(platform::g_fJoinPath(release, k_strCompileResultFiles[i]), contents[i]);
        resultPath = m_dir.File("out.cmf");
    }
    // Builds the expected bytes independently of the code under test. The head is 4 + 4 + 16 + 4 +
    // 1 = 29 bytes, followed by the five parts, each with its size in front. The parts repeat the
    // contents written in Image and in the test of the product code, so all three must be changed
    // together.
    static std::string Expected(uint32_t code, uint8_t solidity)
    {
        platform::CByteWriter w;
        w.PutBytes("CSRF");
        w.PutU32(0);
        w.PutBytes(std::string(16, '\0'));
        w.PutU32(code);
        w.PutU8(solidity);
        for (const char* part : {"ucd-bytes", "pou", "", "ssc!", "db"}) w.PutSizedBytes(part);
        return w.Take();
    }
};

TEST_F(CompileResultFileTest, AfterABuildTheFileHoldsTheHeadAndTheFiveImageFiles)
{
    Image();
    // The other features stay as the model gave them; one field is changed and the record is set
    // back. It becomes the last byte of the head.
    structModCharacter features = m_app.GetDCenter()->GetModCharacter();
    features.NeedSolidity = 1;
    m_app.GetDCenter()->SetModCharacter(features);
    ASSERT_TRUE(dispatch->StartCompile(PENDING_RESULT_FILE, dispatch->ProjectFileList(), CMP_BUILD));
    WaitIdle();
    // The build leads to the question for a file and to no other continuation.
    EXPECT_EQ((std::vector<std::string>{"ask"}), ran);
    // 108 is the code the model library in "Config" answers, which the next test checks directly.
    EXPECT_EQ(Read(resultPath), Expected(108, 1));
    EXPECT_EQ(g_fLastMessage(m_prompter), "保存文件成功");
    EXPECT_FALSE(dispatch->HasPendingAction());
}

TEST_F(CompileResultFileTest, AModelLibraryWithoutGetProductGivesCodeZero)
{
    EXPECT_EQ(g_fGetModelProductCode(TEST_NOVERSION_PATH), 0u);
    // A library that cannot be found gives the same 0 as one that lacks the function, so a caller
    // cannot tell the two apart by the code.
    EXPECT_EQ(g_fGetModelProductCode(m_dir.File("none.so")), 0u);
    EXPECT_EQ(g_fGetModelProductCode(m_dir.File("Config/QX310KA.so")), 108u);
    CTestTempDir release;
    const char* contents[] = {"ucd-bytes", "pou", "", "ssc!", "db"};
    for (size_t i = 0; i < 5; ++i) Write(release.File(k_strCompileResultFiles[i]), contents[i]);
    std::string failed;
    // Called directly, without dispatcher or project: the folder, the code and the flag are all it
    // needs. The flag is false here, so the head ends in 0.
    ASSERT_EQ(g_fWriteCompileResultFile(release.File("x.cmf"), release.Path(),
                                        g_fGetModelProductCode(TEST_NOVERSION_PATH), false, failed),
              EnumCompileResult::Written);
    EXPECT_EQ(Read(release.File("x.cmf")), Expected(0, 0));
}

TEST_F(CompileResultFileTest, AMissingImageFileOrAnUnwritableTargetLeavesNoFile)
{
    Image();
    const std::string gvt = platform::g_fJoinPath(Folder(62214), "PLCAPP.GVT");
    std::filesystem::remove(gvt);
    // Called without a build before it, so the failure comes from the files and not from a
    // compile.
    EXPECT_FALSE(dispatch->WriteCompileResultFile());
    EXPECT_FALSE(Exists(resultPath));
    EXPECT_EQ(g_fLastMessage(m_prompter), "读取文件失败：" + gvt);

    // An empty file is enough to make the image complete again, so the next failure can only come
    // from the target.
    Write(gvt, "");
    resultPath = m_dir.File("no-such-folder/out.cmf");
    EXPECT_FALSE(dispatch->WriteCompileResultFile());
    EXPECT_FALSE(Exists(resultPath));
    EXPECT_EQ(g_fLastMessage(m_prompter), "写入文件失败：" + resultPath);

    // Cancelled: nothing is written.
    resultPath.clear();
    EXPECT_FALSE(dispatch->WriteCompileResultFile());
}

// ---- taking an upload into the project ----

class ReleaseImportTest : public CompileDispatchTest {
protected:
    // An upload conversion's output: the data files and two units in "Temp",
    // the image files in "UpLoad", the program-unit table in the data centre.
    void Upload(bool withSysBlock)
    {
        Open();
        // These ids name the project's subfolders: "Temp" and "UpLoad" hold what the conversion
        // made, "Release" and "POUS" are where it should end up.
        temp = Folder(62300);
        upload = Folder(62301);
        release = Folder(62214);
        pous = Folder(62213);
        // The contents come from the project's own files, so what is imported is a valid file of
        // its type under a different name.
        Write(platform::g_fJoinPath(temp, "GlobalVarTbl.GVT"), Read(m_app.GetFileNameByType(k_nFileGVT)));
        Write(platform::g_fJoinPath(temp, "DatBlock.DB"), Read(m_app.GetFileNameByType(k_nFileDataBlock)));
        Write(platform::g_fJoinPath(temp, "AnyDrvTbl.adt"), Read(m_app.GetFileNameByType(k_nFileInverter)));
        // Without this file the project must keep its system block, although "UpLoad" holds a
        // system block image in both cases. The two texts for PLCAPP.SSC below show which image is
        // in "Release" afterwards.
        if (withSysBlock) Write(platform::g_fJoinPath(temp, "SysCfgInfo.SSC"), Read(m_app.GetFileNameByType(k_nFileSysBlock)));
        Write(platform::g_fJoinPath(upload, "PLCAPP.DB"), "uploaded data block");
        Write(platform::g_fJoinPath(upload, "PLCAPP.UCD"), "uploaded program");
        Write(platform::g_fJoinPath(upload, "PLCAPP.SSC"), "uploaded system block");
        Write(platform::g_fJoinPath(release, "PLCAPP.SSC"), "earlier system block");
        CILData main;
        main.SetText("LD X0\nOUT Y0\n");
        ASSERT_TRUE(main.SaveFile(platform::g_fJoinPath(temp, "PROG.il")));
        CILData sub;
        sub.SetText("LD X1\nOUT Y1\nRET\n");
        // The password marks the unit as locked. That shows later in the entry's bCrypted and in
        // the missing cross reference records.
        sub.SetPassword("abc");
        ASSERT_TRUE(sub.SaveFile(platform::g_fJoinPath(temp, "SUB7.il")));
        // A hostile name from the PLC's unit table, with a file that would land outside "POUS".
        Write(platform::g_fJoinPath(m_dir.File("Work/Pump"), "evil.il"), "outside");
        CILData interrupt;
        interrupt.SetText("LD X2\nOUT Y2\n");
        ASSERT_TRUE(interrupt.SaveFile(platform::g_fJoinPath(temp, "INT3.il")));
        // The conversion leaves the image's unit table in "Release".
        std::string table;
        // The first field is the unit's number and the fourth an interrupt's event, with -1 where
        // a field does not apply: SUB7 has number 7, INT3 has event 3.
        ASSERT_TRUE(CPOUTable::BuildVKRPOU({{0, "PROG", k_nProgMain, -1, "", {}, std::nullopt},
                                            {7, "SUB7", k_nProgSubroutine, -1, "", {}, std::nullopt},
                                            {-1, "INT3", k_nProgInterrupt, 3, "", {}, std::nullopt},
                                            {8, "../evil", k_nProgSubroutine, -1, "", {}, std::nullopt}},
                                           0, m_app.GetDCenter()->m_nPOUTableFlag, table));
        Write(platform::g_fJoinPath(release, "PLCAPP.POU"), table);
        // Tells the dispatcher that an upload is waiting; taking it into the project resets this
        // to 0.
        dispatch->SetProgramUploaded(true);
    }
    void Run()
    {
        ASSERT_TRUE(dispatch->StartCompile(PENDING_UPLOAD, {}, CMP_UPLOAD_CONVERT));
        WaitIdle();
    }
    // Returns null for a caption that is not in the list, which the tests also use to show that a
    // unit was not taken in.
    const structFileProp* ByCaption(const std::string& caption)
    {
        for (const structFileProp& e : *m_app.GetFileList())
            if (e.Caption == caption) return &e;
        return nullptr;
    }
    std::string temp, upload, release, pous;
};

TEST_F(ReleaseImportTest, UploadedFilesBecomeProjectEntriesAndTheImageMovesIntoRelease)
{
    Upload(false);
    // A copy for the comparison at the end, as the import may rewrite the list.
    const structFileProp systemBlock = *Entry(k_nFileSysBlock);
    const size_t entriesBefore = m_app.GetFileList()->size();
    // Emptied so that the last path can only come from the import and not from opening the
    // project.
    m_host.titledPaths.clear();
    Run();
    ASSERT_TRUE(m_app.IsProjectOpen());
    // The main window's title names the project the upload filled.
    ASSERT_FALSE(m_host.titledPaths.empty());
    EXPECT_EQ(m_host.titledPaths.back(), m_app.GetProjectFilePath());

    // The data files took their places; their entries kept their ids.
    const std::string pump = m_dir.File("Work/Pump");
    EXPECT_EQ(Entry(k_nFileGVT)->FileName, platform::g_fJoinPath(pous, "GlobalVarTbl.GVT"));
    // The data block goes to a folder of its own, while the variable table and the inverter table
    // go to "POUS".
    EXPECT_EQ(Entry(k_nFileDataBlock)->FileName, platform::g_fJoinPath(Folder(62216), "DatBlock.DB"));
    EXPECT_EQ(Entry(k_nFileInverter)->FileName, platform::g_fJoinPath(pous, "AnyDrvTbl.adt"));
    for (const char* name : {"GlobalVarTbl.GVT", "DatBlock.DB", "AnyDrvTbl.adt", "PROG.il", "SUB7.il", "INT3.il"})
        EXPECT_FALSE(Exists(platform::g_fJoinPath(temp, name))) << name;

    // The main unit replaced MAIN; the subroutine is a new entry with its number and lock.
    EXPECT_EQ(ByCaption("MAIN"), nullptr);
    const structFileProp* main = ByCaption("PROG");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ProgType, k_nProgMain);
    EXPECT_EQ(main->FileType, k_nFileIL);
    EXPECT_EQ(main->FileName, platform::g_fJoinPath(pous, "PROG.il"));
    EXPECT_EQ(main->bCrypted, 0);
    const structFileProp* sub = ByCaption("SUB7");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->ProgType, k_nProgSubroutine);
    EXPECT_EQ(sub->FileType, k_nFileIL);
    EXPECT_EQ(sub->POUID, 7);
    EXPECT_EQ(sub->bCrypted, 1);
    EXPECT_TRUE(Exists(sub->FileName));
    // The interrupt program is numbered by its event.
    const structFileProp* interrupt = ByCaption("INT3");
    ASSERT_NE(interrupt, nullptr);
    EXPECT_EQ(interrupt->ProgType, k_nProgInterrupt);
    // Taken from the event field of the table; the number field of this unit is -1.
    EXPECT_EQ(interrupt->POUID, 3);
    // The table has four units: PROG takes over the entry of MAIN, SUB7 and INT3 are added, and
    // the fourth is left out, which makes two more.
    EXPECT_EQ(m_app.GetFileList()->size(), entriesBefore + 2);

    // The hostile name went nowhere.
    EXPECT_EQ(ByCaption("../evil"), nullptr);
    EXPECT_EQ(Read(platform::g_fJoinPath(pump, "evil.il")), "outside");

    // Cross reference: the open unit's elements, none of the locked one's; saved.
    CRefData saved;
    ASSERT_TRUE(saved.OpenFile(m_app.GetFileNameByType(k_nFileCrossRef)));
    EXPECT_FALSE(saved.GetRecordsOfFile("PROG.il").empty());
    EXPECT_TRUE(saved.GetRecordsOfFile("SUB7.il").empty());

    // The image: data block and program moved and encrypted; the system block as it was.
    EXPECT_TRUE(CUCodeCrypt::IsEncrypted(Read(platform::g_fJoinPath(release, "PLCAPP.DB"))));
    EXPECT_TRUE(CUCodeCrypt::IsEncrypted(Read(platform::g_fJoinPath(release, "PLCAPP.UCD"))));
    EXPECT_FALSE(Exists(platform::g_fJoinPath(upload, "PLCAPP.DB")));
    EXPECT_FALSE(Exists(platform::g_fJoinPath(upload, "PLCAPP.UCD")));
    EXPECT_EQ(Read(platform::g_fJoinPath(release, "PLCAPP.SSC")), "earlier system block");
    EXPECT_EQ(*Entry(k_nFileSysBlock), systemBlock);
    EXPECT_EQ(dispatch->IsProgramUploaded(), 0);
    // The first program is open and the project saved.
    EXPECT_NE(m_host.ActiveDocument(), nullptr);
    EXPECT_FALSE(m_app.GetProjCenter()->IsModified());
}

TEST_F(ReleaseImportTest, AnUploadedSystemBlockReplacesTheProjectsAndItsImage)
{
    Upload(true);
    Run();
    EXPECT_EQ(Entry(k_nFileSysBlock)->FileName, platform::g_fJoinPath(Folder(62216), "SysCfgInfo.SSC"));
    // With the data file present in "Temp" the uploaded image takes the place of the earlier one;
    // the two move together or not at all.
    EXPECT_EQ(Read(platform::g_fJoinPath(release, "PLCAPP.SSC")), "uploaded system block");
    EXPECT_FALSE(Exists(platform::g_fJoinPath(temp, "SysCfgInfo.SSC")));
}

TEST_F(ReleaseImportTest, AFileThatCannotBeCopiedStaysInTemp)
{
    Upload(false);
    // The unit's place in "POUS" is taken by a folder: the copy fails.
    std::filesystem::create_directories(platform::g_fJoinPath(pous, "SUB7.il"));
    Run();
    // The source is removed only after its copy succeeded, so a failed unit is still there to be
    // fetched by hand.
    EXPECT_TRUE(Exists(platform::g_fJoinPath(temp, "SUB7.il")));
    EXPECT_EQ(ByCaption("SUB7"), nullptr);
    // The others went on.
    EXPECT_NE(ByCaption("PROG"), nullptr);
}

// A foreign program file: the head of kind 7 with its length, LD X10 (octal 12), OUT Y0, END.
std::string ForeignProgram()
{
    std::string file(24, '\0');
    file[0] = file[1] = static_cast<char>(0xAA);
    file[3] = 7;
    file[5] = 1;
    file[6] = 2;
    // The length of 17 is given because the bytes contain zeros; without it the string would end
    // at the second byte.
    file += std::string("\x03\x00\x03\x04\x9C\x0A\x04\x03\x20\x03\x04\x9D\x00\x04\x03\x34\x03", 17);
    // The head's 24 bytes and the 17 that follow give 41, which fits in this one byte. It has to
    // be set last, when the full size is known.
    file[23] = static_cast<char>(file.size());
    return file;
}

TEST_F(CompileDispatchTest, AForeignProgramImportedByTheCompilerBecomesTheProjectsMainProgram)
{
    Open();
    dispatch->SetJobFactory(g_fDefaultJobFactory()); // the compiler library's own import job
    const std::string source = m_dir.File("plant.wpg");
    Write(source, ForeignProgram());
    // The import finds its source through the data centre, which is why the file list passed to
    // StartCompile is empty.
    m_app.GetDCenter()->SetMitsFile(source);
    // Emptied so that the units found afterwards are those of the import alone.
    m_app.GetDCenter()->GetPOUTable()->Clear();

    ASSERT_TRUE(dispatch->StartCompile(PENDING_IMPORT, {}, CMP_IMPORT_FOREIGN));
    WaitIdle();
    CExecThread::WaitIdle();
    ASSERT_TRUE(m_app.IsProjectOpen());
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Caption, "MAIN");
    EXPECT_EQ(main->FileName, platform::g_fJoinPath(Folder(62213), "MAIN.il"));
    CILData program;
    ASSERT_TRUE(program.OpenFile(main->FileName));
    // The operand 10 is written in octal, 8 + 2, hence X12. The two spaces after each instruction
    // are how the import writes its text.
    EXPECT_EQ(program.GetText(), "LD  X12\nOUT  Y0\n");
    EXPECT_FALSE(Exists(platform::g_fJoinPath(Folder(62300), "MAIN.il")));
}

// The import command's road: the dialog makes the project, the compiler
// library's job fills it. A file that is not a foreign program fails the
// job; the project made for it goes with all it put on disk, so the same
// name can be taken again, and a folder that stood before keeps what it held.
TEST_F(CompileDispatchTest, AFailedForeignImportLeavesNothingBehindAndTheNameCanBeTakenAgain)
{
    Open();
    dispatch->SetJobFactory(g_fDefaultJobFactory());
    const std::string notAProgram = m_dir.File("notes.wpg");
    Write(notAProgram, "these are notes, not a program of that tool");
    const std::string program = m_dir.File("plant.wpg");
    Write(program, ForeignProgram());
    // Goes through the command once and tells whether a project is open at the end. A failed job
    // closes the project, so this separates success from failure; the two early returns stand for
    // a refused dialog and a job that did not start.
    auto import = [&](const std::string& file, const std::string& name) {
        m_app.SetProjPropertyRunner([&](CProjProperty& dialog) {
            dialog.OnInitDialog();
            dialog.OnFolderChosen(m_dir.File("Work"));
            dialog.OnChangeName(name);
            dialog.m_strForeignFile = file;
            return dialog.OnOK();
        });
        // Messages of the attempt before would otherwise be found by the search in said.
        CErrorCenter::ClearAllMessage();
        m_prompter.Clear();
        std::string text;
        if (!m_app.NewProjectFromMitsFile(CProjProperty::k_nModeForeign, text)) return false;
        if (!dispatch->StartCompile(PENDING_IMPORT, {}, CMP_IMPORT_FOREIGN)) return false;
        WaitIdle();
        CExecThread::WaitIdle();
        return m_app.IsProjectOpen();
    };
    // Puts the compile page into one text, for the search and as the explanation of a failed
    // check.
    auto said = [&] {
        std::string all;
        for (const std::string& line : CompilePage()) all += line + "\n";
        return all;
    };

    EXPECT_FALSE(import(notAProgram, "Plant"));
    EXPECT_NE(said().find("不是可导入的程序文件"), std::string::npos) << said();
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("Work/Plant")));

    std::filesystem::create_directories(m_dir.File("Work/Kept"));
    Write(m_dir.File("Work/Kept/readme.txt"), "mine");
    EXPECT_FALSE(import(notAProgram, "Kept"));
    std::vector<std::string> left;
    // Walks the subfolders too and lists folders as well as files, so even an empty folder left by
    // the import would show.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.File("Work/Kept")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"readme.txt"});
    EXPECT_EQ(Read(m_dir.File("Work/Kept/readme.txt")), "mine");

    // The same name again, with a program this time.
    ASSERT_TRUE(import(program, "Plant")) << testing::PrintToString(m_prompter.MessageTexts()) << said();
    EXPECT_EQ(m_app.GetProjectFilePath(), m_dir.File("Work/Plant/Plant.tvp"));
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    CILData imported;
    ASSERT_TRUE(imported.OpenFile(main->FileName));
    // Importing under the name that failed before shows that neither the disk nor the application
    // still holds the first attempt.
    EXPECT_EQ(imported.GetText(), "LD  X12\nOUT  Y0\n");
}

// ---- drawing resources and link settings ----

TEST(CommSettings, SlotsAreFilledAndTheLinkSettingsReachTheLibrary)
{
    CSimpleDatas store;
    // Each key gets a colour of its own, so a value that lands in the wrong slot fails the
    // comparison below.
    store.Set("clrLDFocusRect", 0x010203UL);
    store.Set("clrLDText", 0x040506UL);
    store.Set("clrLDWatchElem", 0x070809UL);
    store.Set("SFCLineFocus", 0x0A0B0CUL);
    store.Set("SFCLine", 0x0D0E0FUL);
    store.Set("SFCSolidWatch", 0x101112UL);
    LOGFONT font;
    font.lfHeight = -12;
    font.SetFaceName("Sans");
    store.Set("SFC_FONT", font);
    structSerialInfo serial;
    serial.nBaudRate = 38400;
    store.Set("CommunicaterConfig", serial);
    structMSerialInfo modbus;
    modbus.nStation = 5;
    store.Set("CommunicaterConfigModbus", modbus);
    store.Set("CommunicaterProtocal", 1);

    CGDIItems items;
    structPCLinkState link;
    // Starts at a value other than the expected 0, so the check at the end shows that it was
    // really set.
    link.m_nInterface = 2;
    std::vector<std::string> calls;
    structCommLinkSink sink;
    sink.fnSetCPPConfig = [&](const structSerialInfo* s, platform::TargetId w) {
        calls.push_back("cpp " + std::to_string(s->nBaudRate) + " " + std::to_string(w));
        // Compares addresses: the link must be given the record inside link, filled from the
        // store, and not a passing copy.
        EXPECT_EQ(s, &link.m_SerialInfo); // the frame's own record
    };
    sink.fnSetModbusConfig = [&](const structMSerialInfo* s, platform::TargetId) {
        calls.push_back("modbus " + std::to_string(s->nStation));
    };
    sink.fnSetProtocol = [&](int p) { calls.push_back("protocol " + std::to_string(p)); };
    sink.fnSetInterface = [&](int i) { calls.push_back("interface " + std::to_string(i)); };
    g_fApplyCommSettings(store, items, link, sink, 77);

    EXPECT_EQ(items.GetPen(0), (CGDIItems::structPen{0x010203, 1}));
    EXPECT_EQ(items.GetBrush(3), 0x040506UL);
    EXPECT_EQ(items.GetPen(1), (CGDIItems::structPen{0x040506, 1}));
    EXPECT_EQ(items.GetPen(2), (CGDIItems::structPen{0x070809, 1}));
    EXPECT_EQ(items.GetBrush(4), 0x070809UL);
    EXPECT_EQ(items.GetPen(6), (CGDIItems::structPen{0x0A0B0C, 1}));
    // The focus colour fills two slots, a thin pen of width 1 in slot 6 and a thick one of width 3
    // in slot 10. The plain line colour does the same in slots 8 and 9.
    EXPECT_EQ(items.GetPen(10), (CGDIItems::structPen{0x0A0B0C, 3}));
    EXPECT_EQ(items.GetPen(8), (CGDIItems::structPen{0x0D0E0F, 1}));
    EXPECT_EQ(items.GetPen(9), (CGDIItems::structPen{0x0D0E0F, 3}));
    EXPECT_EQ(items.GetBrush(19), 0x0D0E0FUL);
    EXPECT_EQ(items.GetBrush(18), 0x101112UL);
    EXPECT_EQ(items.GetFont(20)->FaceName(), "Sans");
    EXPECT_EQ(items.GetObject(21), 222);
    EXPECT_EQ(items.GetObject(24), 308);
    EXPECT_FALSE(items.GetBrush(0).has_value()); // slot 0 is a pen

    // Compares the order too: both port settings, then the protocol, then the interface. The 77 is
    // the target handed through from the call.
    EXPECT_EQ(calls, (std::vector<std::string>{"cpp 38400 77", "modbus 5", "protocol 1", "interface 0"}));
    EXPECT_EQ(link.m_nInterface, 0);

    // Any other protocol value is the frame protocol.
    store.Set("CommunicaterProtocal", 7);
    calls.clear();
    g_fApplyCommSettings(store, items, link, sink, 77);
    // The third entry is the protocol call, after "cpp" and "modbus"; the stored 7 arrives as 0.
    EXPECT_EQ(calls[2], "protocol 0");
}

} // namespace
