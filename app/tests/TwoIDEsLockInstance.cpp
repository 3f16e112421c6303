// The IDEs of the road test of one project in two IDEs (TwoIDEsRoadTest.cpp
// starts this program once for each, choosing its test): the first makes a
// project and keeps it open until it is killed; the second opens it
// meanwhile, is told who has it and opens it read-only; the third opens it
// after the first was killed and gets it without a question. Another one
// opens the project where its folder is mounted read-only. The IDEs meet
// through flag files (TwoIDEsFlags.h): "project" (its file), "HOLDER.pid",
// "HOLDER.open", "MOUNTED.started".

#include "ProjectDiskSupport.h"
#include "SimRoadTest.h"
#include "TwoIDEsFlags.h"

#include "app/WorkSpaceTreeCtrl.h"
#include "app/WorkspaceBar.h"
#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "model/LDData.h"
#include "model/LDElement.h"
#include "project/ProjCenter.h"

#include <QAction>

#include <unistd.h>

namespace {

using Answer = platform::EnumPromptAnswer;

class ProjectLockInstance : public CSimRoadTest {
protected:
    // The IDE started with no project, its window active, the user's answers scripted.
    void Start()
    {
        m_pStarted = std::make_unique<CStartedApp>();
        ASSERT_TRUE(m_pStarted->Started());
        g_fAttachEditors(App());
        platform::g_fSetPrompter(&m_prompter);
        Activate();
    }
    void Activate()
    {
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    // Ctrl+O, with the project file chosen in the file dialog and the answers to what follows.
    void OpenWithKeys(const std::string& path, std::initializer_list<Answer> answers = {})
    {
        m_prompter.PushText(path);
        for (Answer answer : answers) m_prompter.Push(answer);
        Frame().UpdateCommandUI();
        QTest::keySequence(&Frame(), QKeySequence::Open);
        QApplication::processEvents();
    }
    CLadderView& MainView()
    {
        CChildFrame* child = Frame().ActiveChild();
        EXPECT_NE(child, nullptr);
        auto* view = child ? qobject_cast<CLadderView*>(child->EditorView()) : nullptr;
        EXPECT_NE(view, nullptr);
        return *view;
    }
    void PressSave(CLadderView& view)
    {
        Frame().UpdateCommandUI();
        view.setFocus();
        QTest::keySequence(&view, QKeySequence::Save);
        QApplication::processEvents();
    }
    // After the one message of the open: a contact typed into the main
    // program and Ctrl+S, which asks for a new name (answered no).
    void EditAndSaveAskingForANewName()
    {
        CLadderView& view = MainView();
        ASSERT_NO_FATAL_FAILURE(g_fTypeContact(view, "X0"));
        m_prompter.Push(Answer::No);
        PressSave(view);
        ASSERT_EQ(m_prompter.MessageTexts().size(), 2u) << Said();
        EXPECT_NE(m_prompter.MessageTexts()[1].find("另存为"), std::string::npos) << Said();
    }
    static std::string LockFileText(const std::string& project)
    {
        std::string text;
        platform::g_fReadWholeFile(CProjectLock::LockPathOf(project), text);
        return text;
    }
};

} // namespace

TEST_F(ProjectLockInstance, HoldsTheProjectUntilItIsKilled)
{
    const std::string work = g_fTwoIDEFlag("work");
    std::filesystem::create_directories(work);
    m_pStarted = g_fStartWithNewProject(work, true);
    ASSERT_TRUE(m_pStarted);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().GetProjCenter()->GetLockState(), EnumProjectLock::Taken);
    g_fTwoIDERaise("project", App().GetProjectFilePath());
    g_fTwoIDERaise("HOLDER.pid", std::to_string(::getpid()));
    g_fTwoIDERaise("HOLDER.open");
    // Open until the road test kills it; ending of its own is a failure.
    EXPECT_TRUE(Until([] { return false; }, 240000)) << "the holder was not killed";
}

TEST_F(ProjectLockInstance, IsToldWhoHasTheProjectAndOpensItReadOnly)
{
    ASSERT_TRUE(Until([] { return std::filesystem::exists(g_fTwoIDEFlag("HOLDER.open")); }, 120000));
    const std::string project = g_fTwoIDEValue("project");
    const std::string holder = g_fTwoIDEValue("HOLDER.pid");
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string folder = std::filesystem::path(project).parent_path().string();
    const FolderBytes before = g_fFolderBytes(folder);

    // Told who has it, and asked whether to open it read-only.
    OpenWithKeys(project, {Answer::Yes});
    ASSERT_TRUE(App().IsProjectOpen()) << Said();
    ASSERT_EQ(m_prompter.MessageTexts().size(), 1u) << Said();
    const std::string question = m_prompter.MessageTexts()[0];
    const structProjectHolder self = structProjectHolder::Self();
    for (const std::string& part : {project, "用户：" + self.strUser, "计算机：" + self.strHost, "进程：" + holder,
                                    std::string("只读方式打开")})
        EXPECT_NE(question.find(part), std::string::npos) << part << "\n" << question;
    EXPECT_TRUE(App().IsProjectReadOnly());
    EXPECT_NE(Frame().windowTitle().toStdString().find("只读"), std::string::npos)
        << Frame().windowTitle().toStdString();

    // Nothing of it can be saved over: the file save, save all and the tree's changes are off.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Action(57603)->isEnabled());
    EXPECT_FALSE(Frame().Action(33008)->isEnabled());
    EXPECT_FALSE(Frame().ProjectTree()->Logic().IsEnabled(treecmd::ID_INSERT_SUBROUTINE));
    // An edit saved with Ctrl+S asks for a new name; declined, nothing is written.
    ASSERT_NO_FATAL_FAILURE(EditAndSaveAskingForANewName());
    // Closed without saving.
    m_prompter.Push(Answer::No);
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_CLOSE_PROJECT));
    EXPECT_FALSE(App().IsProjectOpen()) << Said();
    EXPECT_EQ(g_fFolderBytes(folder), before) << "the read-only IDE wrote into the project";
    EXPECT_NE(LockFileText(project).find("pid=" + holder + "\n"), std::string::npos) << LockFileText(project);
}

TEST_F(ProjectLockInstance, TakesOverTheLockOfAKilledIDEWithoutAQuestion)
{
    const std::string project = g_fTwoIDEValue("project");
    const std::string holder = g_fTwoIDEValue("HOLDER.pid");
    ASSERT_FALSE(project.empty());
    // The lock file still names the killed IDE.
    ASSERT_NE(LockFileText(project).find("pid=" + holder + "\n"), std::string::npos) << LockFileText(project);
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenWithKeys(project);
    ASSERT_TRUE(App().IsProjectOpen()) << Said();
    EXPECT_TRUE(m_prompter.MessageTexts().empty()) << Said();
    EXPECT_FALSE(App().IsProjectReadOnly());
    EXPECT_EQ(Frame().windowTitle().toStdString().find("只读"), std::string::npos);
    EXPECT_NE(LockFileText(project).find("pid=" + std::to_string(::getpid()) + "\n"), std::string::npos);

    // It is this IDE's to save now.
    CLadderView& view = MainView();
    ASSERT_NO_FATAL_FAILURE(g_fTypeContact(view, "X3"));
    const std::string main = view.GetDocument()->GetPathName();
    PressSave(view);
    EXPECT_TRUE(m_prompter.MessageTexts().empty()) << Said();
    CLDData stored;
    ASSERT_TRUE(stored.OpenFile(main));
    ASSERT_TRUE(stored.GetElemAt(0, 0));
    EXPECT_EQ(stored.GetElemAt(0, 0)->GetText(), "X3");
}

TEST_F(ProjectLockInstance, OpensAProjectWhoseFolderCannotBeWrittenReadOnlySayingSo)
{
    const std::string project = g_fTwoIDEValue("project");
    ASSERT_FALSE(project.empty());
    const std::string folder = std::filesystem::path(project).parent_path().string();
    g_fTwoIDERaise("MOUNTED.started");
    // The folder is on a file system mounted read-only here, and nobody holds the project.
    ASSERT_NE(::access(folder.c_str(), W_OK), 0);
    ASSERT_FALSE(std::filesystem::exists(CProjectLock::LockPathOf(project)));
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenWithKeys(project);
    ASSERT_TRUE(App().IsProjectOpen()) << Said();
    ASSERT_EQ(m_prompter.MessageTexts().size(), 1u) << Said();
    const std::string notice = m_prompter.MessageTexts()[0];
    EXPECT_NE(notice.find(project), std::string::npos) << notice;
    EXPECT_NE(notice.find("不能写入"), std::string::npos) << notice;
    EXPECT_NE(notice.find("只读"), std::string::npos) << notice;
    EXPECT_TRUE(App().IsProjectReadOnly());
    EXPECT_NE(Frame().windowTitle().toStdString().find("只读"), std::string::npos)
        << Frame().windowTitle().toStdString();
    // An edit saved with Ctrl+S asks for a new name at once, instead of failing.
    ASSERT_NO_FATAL_FAILURE(EditAndSaveAskingForANewName());
}
