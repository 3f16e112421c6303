// The project properties of an open project and the change of its PLC model.

#include "ProjectTestHost.h"

#include "defs/HWLexer.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

namespace {

class CProjectPLCTypeTest : public CProjectCommandTest {
protected:
    void SetUp() override
    {
        CProjectCommandTest::SetUp();
        std::filesystem::copy_file(std::string(TARVIK_CONFIG_DIR) + "/QX310KB.so", m_dir.File("Config/QX310KB.so"));
        m_project = NewProject();
        PLCLibList libraries;
        ILexerCreater().SupportedQuery(m_dir.File("Config"), libraries);
        ASSERT_EQ(libraries.size(), 2u);
        for (const structPLCLib& lib : libraries)
            (lib.strLibraryPath == m_dir.File("Config/QX310KA.so") ? m_current : m_other) = lib.strModuleName;
        ASSERT_EQ(m_app.GetProjCenter()->GetPLCModel(), m_current);
        ASSERT_FALSE(m_other.empty());
        // A compile result of the current model.
        m_release = m_dir.File("Work/Pump/Release");
        std::filesystem::create_directories(m_release);
        ASSERT_TRUE(platform::g_fWriteFileAtomic(m_release + "/Pump.bin", "image"));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(m_release + "/Pump", "map"));
        m_prompter.Clear();
        m_host.refreshes = 0;
        // The properties dialog as a user fills it: the model, description and editor.
        m_app.SetProjPropertyRunner([this](CProjProperty& dialog) {
            ++m_runs;
            m_seen = dialog;
            dialog.OnInitDialog();
            m_seenSelection = dialog.m_nModelSel >= 0 ? dialog.ModelNames()[static_cast<size_t>(dialog.m_nModelSel)] : "";
            if (!m_accept) return false;
            if (!dialog.SelectModel(m_choose)) return false;
            dialog.m_strDescription = m_description;
            dialog.m_nDefaultEditor = m_newEditor;
            const bool ok = dialog.OnOK();
            if (ok && m_afterOK) m_afterOK();
            return ok;
        });
    }

    std::string ProjectFileText() const
    {
        std::string bytes, text;
        platform::g_fReadWholeFile(m_project, bytes);
        EXPECT_TRUE(platform::g_fUtf16LEToUtf8(bytes, text));
        return text;
    }
    bool Contains(const std::string& text, const std::string& part) const
    {
        return text.find(part) != std::string::npos;
    }

    std::string m_project, m_release, m_current, m_other;
    std::string m_choose, m_description = "pump station", m_seenSelection;
    int m_newEditor = 1;
    bool m_accept = true;
    int m_runs = 0;
    std::function<void()> m_afterOK;
    CProjProperty m_seen{0, 0, "", "", ""};
};

} // namespace

TEST_F(CProjectPLCTypeTest, NothingHappensWithoutAProjectOrWhenTheDialogIsCancelled)
{
    m_accept = false;
    EXPECT_FALSE(m_app.ChangeProjectPLCType());
    EXPECT_EQ(m_runs, 1);
    // The dialog opens on the project in its properties mode.
    EXPECT_EQ(m_seen.m_nMode, CProjProperty::k_nModeProperties);
    EXPECT_EQ(m_seen.m_strProjectFilePath, m_project);
    EXPECT_EQ(m_seenSelection, m_current);
    EXPECT_EQ(m_app.GetProjCenter()->GetPLCModel(), m_current);
    EXPECT_FALSE(m_app.GetProjCenter()->IsModified());
    EXPECT_TRUE(Exists(m_release + "/Pump.bin"));

    m_app.CloseProject(false, true);
    EXPECT_FALSE(m_app.ChangeProjectPLCType());
    EXPECT_EQ(m_runs, 1);
}

TEST_F(CProjectPLCTypeTest, TheSameModelStoresOnlyTheOtherValues)
{
    m_choose = m_current;
    IHWLexer* readers = m_app.GetHWLexer();
    int linksClosed = 0;
    m_app.SetClosePort([&linksClosed] { ++linksClosed; });
    EXPECT_FALSE(m_app.ChangeProjectPLCType());
    m_app.SetClosePort({});
    EXPECT_EQ(linksClosed, 0); // the PLC linked is still one of the project's model
    CProjCenter* centre = m_app.GetProjCenter();
    EXPECT_EQ(centre->GetPLCModel(), m_current);
    EXPECT_EQ(centre->GetDescription(), "pump station");
    EXPECT_EQ(centre->GetDefaultEditor(), 1);
    EXPECT_TRUE(centre->IsModified());
    // No question, no new readers, the trees and the compile results stay.
    EXPECT_TRUE(m_prompter.MessageTexts().empty());
    EXPECT_EQ(m_app.GetHWLexer(), readers);
    EXPECT_EQ(m_host.clears, 0);
    EXPECT_TRUE(Exists(m_release + "/Pump.bin"));
    ASSERT_TRUE(m_app.SaveCurrentProject());
    EXPECT_TRUE(Contains(ProjectFileText(), "<ProjectDesc>pump station</ProjectDesc>"));
}

TEST_F(CProjectPLCTypeTest, AnotherModelTakesItsReadersRenewsTheSystemBlockAndWritesTheProject)
{
    m_choose = m_other;
    m_prompter.Push(platform::EnumPromptAnswer::Yes); // the system block goes back to its defaults
    m_app.GetDCenter()->GetSysBlockInfoPtr()->SetRecord("Comm", "old model's settings");
    IHWLexer* oldReaders = m_app.GetHWLexer();
    const int forcedBefore = m_host.forcedInstructionTrees;
    // Compile flags that are not the new model's: the change sets them again.
    m_app.GetDCenter()->m_nByteOrder = 0;
    m_app.GetDCenter()->m_nDBFormat = 0;

    int linksClosed = 0;
    m_app.SetClosePort([&linksClosed] { ++linksClosed; });
    ASSERT_TRUE(m_app.ChangeProjectPLCType()) << testing::PrintToString(m_prompter.MessageTexts());
    m_app.SetClosePort({});
    // The link to the old model's PLC (its simulator) went with it.
    EXPECT_EQ(linksClosed, 1);
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{g_fLoadString(63245)});
    CProjCenter* centre = m_app.GetProjCenter();
    EXPECT_EQ(centre->GetPLCModel(), m_other);
    EXPECT_EQ(centre->GetModelLibraryPath(), m_dir.File("Config/QX310KB.so"));
    EXPECT_EQ(centre->GetDescription(), "pump station");
    EXPECT_EQ(centre->GetDefaultEditor(), 1);
    // The new model's readers everywhere they are held.
    ASSERT_NE(m_app.GetHWLexer(), nullptr);
    EXPECT_NE(m_app.GetHWLexer(), oldReaders);
    EXPECT_EQ(m_app.GetDCenter()->GetHardwareFile(), m_dir.File("Config/QX310KB.so"));
    EXPECT_EQ(m_app.GetDCenter()->GetHardwareLexer(), m_app.GetHWLexer());
    // The compile's flags are the new model's (most significant byte first, the bitmap data block).
    EXPECT_EQ(m_app.GetDCenter()->m_nByteOrder, 1);
    EXPECT_EQ(m_app.GetDCenter()->m_nDBFormat, 1);
    std::string version;
    ASSERT_TRUE(m_app.GetHWLexer()->GetCPUVersion(version));
    EXPECT_EQ(centre->GetCPUVersion(), version);
    EXPECT_FALSE(m_app.InstructionNames().empty());
    // A fresh system block, waiting for the next save.
    std::string bytes;
    EXPECT_FALSE(m_app.GetDCenter()->GetSysBlockInfoPtr()->GetRecord("Comm", bytes));
    EXPECT_TRUE(m_app.GetDCenter()->IsModified());
    EXPECT_TRUE(centre->IsModified());
    // The trees were cleared, filled from the written project file, and the
    // instruction tree rebuilt for the new model.
    EXPECT_EQ(m_host.clears, 1);
    EXPECT_GE(m_host.refreshes, 1);
    EXPECT_EQ(m_host.forcedInstructionTrees, forcedBefore + 1);
    const std::string text = ProjectFileText();
    EXPECT_TRUE(Contains(text, "<VKRModal>" + m_other + "</VKRModal>")) << text;
    EXPECT_TRUE(Contains(text, "<HardwareFile>QX310KB.so</HardwareFile>")) << text;
    // The old model's compile results are gone, the folder stays.
    EXPECT_TRUE(std::filesystem::is_directory(m_release));
    EXPECT_TRUE(std::filesystem::is_empty(m_release));

    // Saved and opened again, the project is one of the new model.
    ASSERT_TRUE(m_app.SaveCurrentProject()) << testing::PrintToString(m_prompter.MessageTexts());
    m_app.CloseProject(false, true);
    ASSERT_NE(m_app.OpenProject(m_project), nullptr) << testing::PrintToString(m_prompter.MessageTexts());
    EXPECT_EQ(m_app.GetProjCenter()->GetPLCModel(), m_other);
    EXPECT_EQ(m_app.GetHardwareFile(), m_dir.File("Config/QX310KB.so"));
    EXPECT_EQ(m_app.GetDCenter()->m_nByteOrder, 1);
    EXPECT_EQ(m_app.GetDCenter()->m_nDBFormat, 1);
}

TEST_F(CProjectPLCTypeTest, ReadersThatDoNotLoadCancelTheChangeWithOneMessage)
{
    m_choose = m_other;
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    // The library goes between the dialog's check and the change.
    m_afterOK = [this] { std::filesystem::remove(m_dir.File("Config/QX310KB.so")); };
    const std::string before = ProjectFileText();
    IHWLexer* readers = m_app.GetHWLexer();

    EXPECT_FALSE(m_app.ChangeProjectPLCType());
    const std::string expected = "装载工程所选PLC主模块" + m_other + "的配置文件失败，" + g_fLoadString(63076);
    EXPECT_EQ(m_prompter.MessageTexts(), (std::vector<std::string>{g_fLoadString(63245), expected}));
    CProjCenter* centre = m_app.GetProjCenter();
    EXPECT_EQ(centre->GetPLCModel(), m_current);
    EXPECT_EQ(centre->GetDescription(), "");
    EXPECT_FALSE(centre->IsModified());
    EXPECT_EQ(m_app.GetHWLexer(), readers);
    EXPECT_EQ(m_app.GetDCenter()->GetHardwareFile(), m_dir.File("Config/QX310KA.so"));
    EXPECT_EQ(m_host.clears, 0);
    EXPECT_EQ(ProjectFileText(), before);
    EXPECT_TRUE(Exists(m_release + "/Pump.bin"));
}

TEST_F(CProjectPLCTypeTest, AnsweringNoToTheQuestionChangesNothing)
{
    m_choose = m_other;
    m_prompter.Push(platform::EnumPromptAnswer::No);
    EXPECT_FALSE(m_app.ChangeProjectPLCType());
    EXPECT_EQ(m_app.GetProjCenter()->GetPLCModel(), m_current);
    EXPECT_FALSE(m_app.GetProjCenter()->IsModified());
    EXPECT_EQ(m_host.clears, 0);
    EXPECT_TRUE(Exists(m_release + "/Pump.bin"));
}
