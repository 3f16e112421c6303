#include "app/LanguageList.h"
#include "app/TarvikApp.h"

#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

// Records what start-up asks of the main frame.
class CRecordingHost : public IMainFrameHost {
public:
    std::vector<std::string> calls;
    bool createSucceeds = true;
    bool splashEnabled = false;
    bool frameAlive = false;
    std::string helpPath;

    void EnableSplashScreen(bool enable) override { splashEnabled = enable; calls.push_back("splash"); }
    bool CreateFrame() override
    {
        calls.push_back("create");
        frameAlive = createSucceeds;
        return createSucceeds;
    }
    void LoadMenuBar() override { calls.push_back("menu"); }
    void SetHelpFilePath(const std::string& path) override { helpPath = path; }
    void ShowFrame() override { calls.push_back("show"); }
    void DestroyFrame() override
    {
        if (frameAlive) calls.push_back("destroy");
        frameAlive = false;
    }
};

class TarvikAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&m_prompter);
        m_options.strProgramPath = m_dir.File("bin/Tarvik");
        m_options.nStartPauseMs = 0;
        m_options.pRegistry = &m_registry;
        m_options.nSystemLangID = 2052;
        m_options.strDataHome = m_dir.File("share");
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        g_fFreeLanguageList();
        g_fUseBuiltInStringTable();
        g_fSetUILangID(2052);
    }
    CTestTempDir m_dir;
    platform::CRegistry m_registry{m_dir.File("registry.txt")};
    platform::CScriptedPrompter m_prompter;
    structStartupOptions m_options;
    CRecordingHost m_host;
};

TEST_F(TarvikAppTest, StartsInOrderWithoutAProjectAndExitsSavingTheSettings)
{
    CTarvikApp app;
    ASSERT_TRUE(app.InitInstance(m_host, m_options));
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"splash", "create", "menu", "show"}));
    EXPECT_TRUE(m_host.splashEnabled);
    EXPECT_FALSE(app.IsProjectOpen());
    EXPECT_EQ(app.StartupCommand().nShellCommand, EnumShellCommand::FileNothing);
    EXPECT_EQ(app.HelpFilePath(), m_dir.File("bin/Help/Tarvik.idx"));
    EXPECT_EQ(m_host.helpPath, app.HelpFilePath());
    EXPECT_TRUE(g_fIsChineseUI());

    // Templates in their order; the kinds without an editor window have none.
    ASSERT_EQ(app.Templates().Templates().size(), 9u);
    EXPECT_EQ(app.Templates().Templates()[0].nFileType, 7);
    EXPECT_EQ(app.Templates().Templates()[8].nFileType, 11);
    EXPECT_EQ(app.GetDocTemplate(1)->nResourceId, 130);
    for (int type : {5, 8, 12, 13}) EXPECT_EQ(app.GetDocTemplate(type), nullptr) << type;

    // The project file type was registered in the classes hive.
    std::string type;
    EXPECT_TRUE(m_registry.QueryString("Software\\Classes\\.tvp", "", type));
    EXPECT_EQ(type, "Tarvik.Project");

    ASSERT_NE(CResourceCenter::m_pSimpleDatas, nullptr);
    CResourceCenter::m_pSimpleDatas->Set("nZoomScale", 175L);
    app.ExitInstance();
    EXPECT_EQ(g_fLastOf(m_host.calls), "destroy");
    EXPECT_EQ(CResourceCenter::m_pSimpleDatas, nullptr);
    EXPECT_EQ(g_fGetLanguageList(), nullptr);

    platform::CRegistry reread(m_registry.FilePath());
    CSimpleDatas store;
    store.LoadFromRegistry(reread, CResourceCenter::k_strRegistryKey);
    long zoom = 0;
    EXPECT_TRUE(store.Get("nZoomScale", zoom));
    EXPECT_EQ(zoom, 175);
}

TEST_F(TarvikAppTest, AShellCommandOtherThanOpenGivesNoProject)
{
    int opens = 0;
    m_options.fnOpenProject = [&](const std::string&) { return ++opens > 0; };
    for (std::vector<std::string> args : {std::vector<std::string>{"-p", "a.tvp"}, {"-dde"}, {}}) {
        m_options.arguments = args;
        CTarvikApp app;
        CRecordingHost host;
        ASSERT_TRUE(app.InitInstance(host, m_options));
        EXPECT_FALSE(app.IsProjectOpen());
        app.ExitInstance();
        g_fFreeLanguageList();
    }
    EXPECT_EQ(opens, 0);
}

TEST_F(TarvikAppTest, AProjectThatDoesNotOpenEndsTheStartAfterItsMessage)
{
    m_options.arguments = {m_dir.File("missing.tvp")};
    std::string asked;
    m_options.fnOpenProject = [&](const std::string& path) {
        asked = path;
        platform::g_fPrompter().Message(g_fLoadString(62204), platform::EnumPromptIcon::Error);
        return false;
    };
    CTarvikApp app;
    EXPECT_FALSE(app.InitInstance(m_host, m_options));
    EXPECT_EQ(asked, m_dir.File("missing.tvp"));
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{"打开工程失败"});
    EXPECT_FALSE(m_host.frameAlive);
    EXPECT_EQ(g_fLastOf(m_host.calls), "destroy");
    EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "show"), 0);
}

TEST_F(TarvikAppTest, WithoutProjectCommandsAnOpenFailsWithTheOpenMessage)
{
    m_options.arguments = {m_dir.File("p.tvp")};
    CTarvikApp app;
    EXPECT_FALSE(app.InitInstance(m_host, m_options));
    // The open message, the file, and why in the UI's language.
    ASSERT_EQ(m_prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(m_prompter, 0), "打开工程失败\n" + m_dir.File("p.tvp") + "\n该文件不存在");
}

TEST_F(TarvikAppTest, AFrameThatCannotBeCreatedEndsTheStart)
{
    m_host.createSucceeds = false;
    CTarvikApp app;
    EXPECT_FALSE(app.InitInstance(m_host, m_options));
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"splash", "create"}));
    EXPECT_TRUE(m_prompter.MessageTexts().empty());
}

TEST_F(TarvikAppTest, AfterALanguageChangeExitClearsTheSavedUIState)
{
    const std::string ws = "Software\\Halvex\\Tarvik\\Settings 1.0";
    m_registry.SetBinary(ws + "\\MainFrame", "State", "layout");
    m_registry.SetDWORD(ws + "\\BCGToolbarParameters", "x", 1);
    {
        CTarvikApp app;
        ASSERT_TRUE(app.InitInstance(m_host, m_options));
        app.ExitInstance();
    }
    EXPECT_TRUE(m_registry.KeyExists(ws + "\\MainFrame")) << "no change: the state stays";

    g_fFreeLanguageList();
    CTarvikApp app;
    CRecordingHost host;
    ASSERT_TRUE(app.InitInstance(host, m_options));
    CResourceCenter::m_pSimpleDatas->Set("LDFontText", LOGFONT{});
    CResourceCenter::m_pSimpleDatas->Set("nZoomScale", 125L);
    g_fSetLanguageChanged(true);
    app.ExitInstance();
    platform::CRegistry reread(m_registry.FilePath());
    EXPECT_FALSE(reread.KeyExists(ws + "\\MainFrame"));
    EXPECT_TRUE(reread.KeyExists(ws + "\\BCGToolbarParameters"));
    // The fonts of the store were saved first and then dropped, so the next
    // start builds them for the new language.
    EXPECT_FALSE(reread.KeyExists("Software\\Halvex\\Tarvik\\Resource\\LDFontText"));
    EXPECT_TRUE(reread.KeyExists("Software\\Halvex\\Tarvik\\Resource\\nZoomScale"));
}

TEST_F(TarvikAppTest, TheLanguageLibraryBesideTheProgramGivesTheUILanguage)
{
    std::filesystem::create_directories(m_dir.File("bin"));
    std::filesystem::copy_file(TEST_LANGUAGES_PATH, m_dir.File("bin/languages.so"));
    m_registry.SetDWORD(k_strSettingsKey, "Language", 1033);
    int threadLanguage = 0;
    m_options.fnSetThreadLanguage = [&](int id) { threadLanguage = id; };
    CTarvikApp app;
    ASSERT_TRUE(app.InitInstance(m_host, m_options));
    EXPECT_TRUE(g_fIsEnglishUI());
    EXPECT_EQ(threadLanguage, 1033);
    EXPECT_EQ(g_fLoadString(63024), "Project");
    app.ExitInstance();
    EXPECT_EQ(g_fLoadString(63024), "程序管理");
}

} // namespace
