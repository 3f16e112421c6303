#include "app/LanguageList.h"

#include "model/StringTable.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A program folder with (or without) a language library beside the program.
class LanguageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fFreeLanguageList();
        m_registry = std::make_unique<platform::CRegistry>(m_dir.File("registry.txt"));
    }
    void TearDown() override
    {
        g_fFreeLanguageList();
        g_fUseBuiltInStringTable();
        g_fSetUILangID(2052);
    }
    void installLibrary(const char* built = TEST_LANGUAGES_PATH)
    {
        std::filesystem::copy_file(built, m_dir.File("languages.so"));
    }
    CLanguageList& build(int systemLangId = 0)
    {
        g_fBuildLanguageList(structLanguageSources{m_dir.File("Tarvik"), m_registry.get(), systemLangId});
        return *g_fGetLanguageList();
    }
    void storeLanguage(uint32_t langId) { m_registry->SetDWORD(k_strSettingsKey, "Language", langId); }

    CTestTempDir m_dir;
    std::unique_ptr<platform::CRegistry> m_registry;
};

TEST_F(LanguageListTest, ThreeTranslationsGiveThreeEntriesOnOneModuleBeforeTheProgramsOwn)
{
    installLibrary();
    CLanguageList& list = build();
    ASSERT_EQ(list.GetCount(), 4u);
    const int ids[] = {1033, 1031, 1028, 2052};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetEntry(i)->m_nLangID, ids[i]);
    EXPECT_EQ(list.GetEntry(0)->m_nCodePage, 1252);
    EXPECT_EQ(list.GetEntry(2)->m_nCodePage, 950);
    ASSERT_NE(list.GetEntry(0)->m_pModule, nullptr);
    EXPECT_EQ(list.GetEntry(0)->m_pModule, list.GetEntry(1)->m_pModule);
    EXPECT_EQ(list.GetEntry(0)->m_pModule, list.GetEntry(2)->m_pModule);
    EXPECT_EQ(list.GetEntry(0)->m_strModulePath, m_dir.File("languages.so"));
    EXPECT_EQ(list.GetEntry(3)->m_pModule, nullptr);
    EXPECT_EQ(list.GetEntry(0)->m_strDisplayName, "English[en-US]");
    EXPECT_EQ(list.GetEntry(3)->m_strDisplayName, "中文[zh-CN]");
}

TEST_F(LanguageListTest, EnglishChosenByTheRegistryTakesItsTextsFromTheLibrary)
{
    installLibrary();
    storeLanguage(1033);
    CLanguageList& list = build(2052);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    ASSERT_TRUE(g_fApplyLanguage());
    EXPECT_TRUE(g_fIsEnglishUI());
    EXPECT_FALSE(g_fIsChineseUI());
    EXPECT_EQ(g_fGetUILangID(), 1033);
    EXPECT_EQ(g_fLoadString(63024), "Project");
    // An id the library's table lacks is empty, not the program's own text.
    EXPECT_EQ(g_fLoadString(63028), "");
    EXPECT_EQ(g_fLoadString(4242424), "");
}

TEST_F(LanguageListTest, ChoiceOfTheEntry)
{
    struct Case {
        const char* name;
        bool library;
        uint32_t stored;  // 0 = no value
        int system;
        int expectedIndex;
        int expectedLang;
    };
    const Case cases[] = {
        {"unknown stored value takes the first entry, not the system language", true, 1111, 2052, 0, 1033},
        {"stored German", true, 1031, 2052, 1, 1031},
        {"stored Chinese picks the program's own", true, 2052, 1033, 3, 2052},
        {"no value: the system language", true, 0, 1031, 1, 1031},
        {"no value and an unknown system language: the first", true, 0, 1049, 0, 1033},
        {"without a library only the program's own", false, 1033, 1033, 0, 2052},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fFreeLanguageList();
        std::filesystem::remove(m_dir.File("languages.so"));
        m_registry->DeleteKey(k_strSettingsKey);
        if (c.library) installLibrary();
        if (c.stored) storeLanguage(c.stored);
        CLanguageList& list = build(c.system);
        EXPECT_EQ(list.GetSelectedIndex(), c.expectedIndex);
        EXPECT_EQ(list.GetEntry(list.GetSelectedIndex())->m_nLangID, c.expectedLang);
    }
}

TEST_F(LanguageListTest, TheProgramsOwnLanguageUsesTheBuiltInTable)
{
    installLibrary();
    storeLanguage(2052);
    build();
    g_fApplyLanguage();
    EXPECT_TRUE(g_fIsChineseUI());
    EXPECT_EQ(g_fLoadString(63024), "程序管理");
}

TEST_F(LanguageListTest, ALibraryWithoutAVersionRecordAddsNothing)
{
    installLibrary(TEST_NOVERSION_PATH);
    CLanguageList& list = build();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetEntry(0)->m_nLangID, 2052);
}

TEST_F(LanguageListTest, AFileThatIsNoLibraryIsIgnored)
{
    std::ofstream(m_dir.File("languages.so")) << "not a shared object";
    CLanguageList& list = build();
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(LanguageListTest, AddModuleLanguagesHonoursTheLimit)
{
    auto module = std::make_shared<platform::CDynamicLibrary>();
    ASSERT_TRUE(module->Open(TEST_LANGUAGES_PATH));
    CLanguageList list;
    EXPECT_TRUE(list.AddModuleLanguages(TEST_LANGUAGES_PATH, module, 2));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list.AddModuleLanguages(TEST_LANGUAGES_PATH, module, 5));
    EXPECT_EQ(list.GetCount(), 5u);
}

TEST_F(LanguageListTest, SelectAndStoreWritesTheChoiceForTheNextStart)
{
    installLibrary();
    CLanguageList& list = build(2052);
    g_fApplyLanguage();
    EXPECT_TRUE(g_fIsChineseUI());
    list.SelectAndStore(0, *m_registry);
    uint32_t stored = 0;
    ASSERT_TRUE(m_registry->QueryDWORD(k_strSettingsKey, "Language", stored));
    EXPECT_EQ(stored, 1033u);
    EXPECT_TRUE(g_fIsEnglishUI());
    // The texts of this run stay those applied at start.
    EXPECT_EQ(g_fLoadString(63024), "程序管理");

    platform::CRegistry reread(m_registry->FilePath());
    g_fFreeLanguageList();
    g_fBuildLanguageList(structLanguageSources{m_dir.File("Tarvik"), &reread, 2052});
    EXPECT_EQ(g_fGetLanguageList()->GetSelectedIndex(), 0);
}

TEST_F(LanguageListTest, LanguageChangedFlagFollowsTheList)
{
    EXPECT_FALSE(g_fIsLanguageChanged());
    g_fSetLanguageChanged(true); // no list yet: nothing to mark
    EXPECT_FALSE(g_fIsLanguageChanged());
    build();
    g_fSetLanguageChanged(true);
    EXPECT_TRUE(g_fIsLanguageChanged());
}

TEST_F(LanguageListTest, ClearingTheSavedUIStateKeepsToolbarParametersAndOtherSettings)
{
    const std::string ws = "Software\\Halvex\\Tarvik\\Settings 1.0";
    const std::string res = "Software\\Halvex\\Tarvik\\Resource";
    m_registry->SetBinary(ws + "\\MainFrame", "State", "xyz");
    m_registry->SetDWORD(ws + "\\DockingManager-128", "x", 1);
    m_registry->SetDWORD(ws + "\\bcgtoolbarparameters", "x", 1);
    m_registry->SetDWORD(res + "\\LDFontText", "Type", 5);
    m_registry->SetDWORD(res + "\\SFC_FONT", "Type", 5);
    m_registry->SetDWORD(res + "\\nZoomScale", "Type", 1);
    m_registry->SetDWORD(k_strSettingsKey, "Language", 1033);

    g_fClearSavedUIState(*m_registry);

    EXPECT_EQ(m_registry->EnumSubKeys(ws), std::vector<std::string>{"bcgtoolbarparameters"});
    EXPECT_FALSE(m_registry->KeyExists(res + "\\LDFontText"));
    EXPECT_FALSE(m_registry->KeyExists(res + "\\SFC_FONT"));
    EXPECT_TRUE(m_registry->KeyExists(res + "\\nZoomScale"));
    uint32_t lang = 0;
    EXPECT_TRUE(m_registry->QueryDWORD(k_strSettingsKey, "Language", lang));
}

TEST_F(LanguageListTest, ClearingWithoutSavedStateDoesNothing)
{
    g_fClearSavedUIState(*m_registry);
    EXPECT_FALSE(m_registry->KeyExists("Software\\Halvex\\Tarvik\\Settings 1.0"));
}

TEST(SystemLanguage, FromTheEnvironmentLocale)
{
    struct Case { const char* lang; int expected; };
    const Case cases[] = {{"zh_CN.UTF-8", 2052}, {"en_US.UTF-8", 1033}, {"de_DE", 1031}, {"C", 1033},
                          {"zh_TW.Big5", 1028}, {"fr", 1036}, {"xx_YY", 0}};
    const char* savedAll = std::getenv("LC_ALL");
    std::string saved = savedAll ? savedAll : "";
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lang, 1);
        EXPECT_EQ(g_fSystemDefaultLangID(), c.expected) << c.lang;
    }
    if (savedAll) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
}

} // namespace
