// The project's files changed by another program while the IDE has them
// open (a version-control update, an editor, a copy of an older state): the
// save asks before it writes anything, and does what the user answered.

#include "GuiTestSupport.h"
#include "ProjectDiskSupport.h"

#include "docview/ChildFrame.h"
#include "model/LDData.h"
#include "model/LDElement.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using Answer = platform::EnumPromptAnswer;

// The scripted answers, with a look at the project folder at each question.
class CLookingPrompter : public platform::CScriptedPrompter {
public:
    std::function<void()> fnOnQuestion;
    platform::EnumPromptAnswer Message(const std::string& text, platform::EnumPromptIcon icon,
                                       platform::EnumPromptButtons buttons,
                                       platform::EnumPromptAnswer defaultAnswer) override
    {
        if (fnOnQuestion && icon == platform::EnumPromptIcon::Question) fnOnQuestion();
        return CScriptedPrompter::Message(text, icon, buttons, defaultAnswer);
    }
};

class ProjectFilesOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_started = g_fStartWithNewProject(m_work.Path(), true);
        ASSERT_NE(m_started, nullptr);
        platform::g_fSetPrompter(&m_prompter);
        CMainFrame& frame = Frame();
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ASSERT_NE(frame.ActiveChild(), nullptr);
        m_pView = qobject_cast<CLadderView*>(frame.ActiveChild()->EditorView());
        ASSERT_NE(m_pView, nullptr);
        m_strMain = m_pView->GetDocument()->GetPathName();
        ASSERT_TRUE(fs::exists(m_strMain));
    }
    void TearDown() override { m_started.reset(); }
    CMainFrame& Frame() { return *m_started->Frame(); }
    CTarvikApp& App() { return m_started->App(); }
    CLadderDoc& Doc() { return *m_pView->GetDocument(); }
    std::string Folder() { return App().GetProjCenter()->GetProjectFolder(); }

    void TypeContact(const char* element) { g_fTypeContact(*m_pView, element); }
    // The ladder another program wrote: one contact.
    static std::string OtherLadder(const char* element)
    {
        CLDData other;
        CLDElement* contact = CLDData::CreateCorrespondElem(LD_CONTACT_NO);
        contact->SetText(element);
        other.AddElem(contact);
        return other.SaveToBytes();
    }
    // The contact at the start of the ladder, as the editor shows it or the file holds it.
    std::string ShownContact() { return ContactOf(*Doc().GetData()); }
    std::string StoredContact()
    {
        CLDData stored;
        return stored.OpenFile(m_strMain) ? ContactOf(stored) : "unreadable";
    }
    static std::string ContactOf(const CLDData& data)
    {
        const LDElemPtr element = data.GetElemAt(0, 0);
        return element ? element->GetText() : "";
    }
    // Ctrl+S, the save-project key, in the ladder.
    void PressSave()
    {
        Frame().UpdateCommandUI();
        m_pView->setFocus();
        QTest::keySequence(m_pView, QKeySequence::Save);
        QApplication::processEvents();
    }

    CTestTempDir m_work;
    std::unique_ptr<CStartedApp> m_started;
    CLookingPrompter m_prompter;
    CLadderView* m_pView = nullptr;
    std::string m_strMain;
};

} // namespace

// One answer to the question about a program another program changed.
struct structChangedProgramCase {
    const char* name;
    Answer answer;
    const char* stored;  // the contact in MAIN's file afterwards
    const char* shown;   // the contact the editor shows afterwards
    bool modified;       // the program is still modified
    bool nothingWritten; // no file of the project changed by the save
};

class AProgramChangedBehindTheIDEsBack : public ProjectFilesOnDisk,
                                         public ::testing::WithParamInterface<structChangedProgramCase> {};

TEST_P(AProgramChangedBehindTheIDEsBack, IsAskedAboutBeforeAnythingIsWritten)
{
    const structChangedProgramCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(TypeContact("X0"));
    g_fWriteBehind(m_strMain, OtherLadder("X7"));
    const FolderBytes before = g_fFolderBytes(Folder());
    bool asked = false;
    m_prompter.Clear();
    m_prompter.fnOnQuestion = [&] {
        asked = true;
        EXPECT_EQ(g_fFolderBytes(Folder()), before) << "written before the answer";
    };
    m_prompter.Push(c.answer);
    PressSave();
    m_prompter.fnOnQuestion = nullptr;
    EXPECT_TRUE(asked);
    const std::vector<std::string> said = m_prompter.MessageTexts();
    ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.back());
    EXPECT_NE(said[0].find("已被其他程序修改"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("POUS/MAIN.LD"), std::string::npos) << said[0];
    EXPECT_EQ(StoredContact(), c.stored);
    EXPECT_EQ(ShownContact(), c.shown);
    EXPECT_EQ(Doc().IsModified(), c.modified);
    if (c.nothingWritten) {
        EXPECT_EQ(g_fFolderBytes(Folder()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AProgramChangedBehindTheIDEsBack,
    ::testing::Values(structChangedProgramCase{"Overwritten", Answer::Yes, "X0", "X0", false, false},
                      structChangedProgramCase{"KeptAndReadAgain", Answer::No, "X7", "X7", false, false},
                      structChangedProgramCase{"NotSaved", Answer::Cancel, "X7", "X0", true, true}),
    [](const ::testing::TestParamInfo<structChangedProgramCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectFilesOnDisk, AProjectFileKeptFromTheOtherProgramOpensTheProjectAgainInTheUsersWords)
{
    ASSERT_NO_FATAL_FAILURE(TypeContact("X0"));
    // Another program gives the project another description.
    const std::string projectFile = App().GetProjectFilePath();
    std::string bytes, text;
    ASSERT_TRUE(platform::g_fReadWholeFile(projectFile, bytes));
    ASSERT_TRUE(platform::g_fUtf16LEToUtf8(bytes, text));
    const size_t at = text.find("<ProjectDesc");
    const size_t end = text.find('\n', at);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, end - at, "<ProjectDesc>changed elsewhere</ProjectDesc>");
    g_fWriteBehind(projectFile, platform::g_fUtf8ToUtf16LEWithBom(text));
    const FolderBytes before = g_fFolderBytes(Folder());

    m_prompter.Clear();
    m_prompter.fnOnQuestion = [&] { EXPECT_EQ(g_fFolderBytes(Folder()), before) << "written before the answer"; };
    m_prompter.Push(Answer::No);
    PressSave();
    m_prompter.fnOnQuestion = nullptr;
    const std::vector<std::string> said = m_prompter.MessageTexts();
    ASSERT_EQ(said.size(), 1u) << said.back();
    EXPECT_NE(said[0].find("Pump.tvp"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("重新打开工程"), std::string::npos) << said[0];
    // The project as the other program left it, opened again; nothing of this IDE's written.
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().GetProjCenter()->GetDescription(), "changed elsewhere");
    EXPECT_EQ(g_fFolderBytes(Folder()), before);
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    auto* view = qobject_cast<CLadderView*>(Frame().ActiveChild()->EditorView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetDocument()->GetData()->GetElemAt(0, 0));
    EXPECT_FALSE(App().GetProjCenter()->IsModified());
}

TEST_F(ProjectFilesOnDisk, AProgramDamagedByTheOtherProgramIsNamedAndSaidToBeDamaged)
{
    ASSERT_NO_FATAL_FAILURE(TypeContact("X0"));
    // Another program left the file cut short: its byte sum no longer holds.
    std::string other = OtherLadder("X7");
    other.resize(other.size() - 3);
    g_fWriteBehind(m_strMain, other);
    const FolderBytes before = g_fFolderBytes(Folder());
    m_prompter.Clear();
    // Keep the other program's version: it cannot be read.
    m_prompter.Push(Answer::No);
    PressSave();
    const std::vector<std::string> said = m_prompter.MessageTexts();
    ASSERT_EQ(said.size(), 2u) << (said.empty() ? "" : said.back());
    EXPECT_NE(said[1].find("POUS/MAIN.LD"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("已损坏"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("未保存"), std::string::npos) << said[1];
    // Nothing written, the edit kept.
    EXPECT_EQ(g_fFolderBytes(Folder()), before);
    EXPECT_EQ(ShownContact(), "X0");
    EXPECT_TRUE(Doc().IsModified());
}
