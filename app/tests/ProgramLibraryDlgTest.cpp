// The program export and import dialogs offscreen, over a project folder and a
// library folder on disk.

#include "app/ProgramLibraryDlg.h"

#include "model/BaseData.h"
#include "model/ILData.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/tests/TestTempDir.h"
#include "project/ProjCenter.h"

#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct CNoWindows : ILibraryHost {
    bool IsFileWindowOpen(int) override { return false; }
    void CloseFileWindow(int) override {}
    void OpenFileByID(int) override {}
    bool SaveCurrentProject() override
    {
        ++saves;
        return true;
    }
    void RefreshWorkspaceBars() override {}
    void ShowRowCell(int, int) override {}
    int saves = 0;
};

class ProgramLibraryDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&m_prompter);
        m_project.SetProjectFilePath(m_dir.File("Demo.tvp"));
        ASSERT_TRUE(m_project.CreateProjectFolders());
        m_project.AddFile(k_nFileIL, k_nProgMain);
        m_sub = m_project.AddFile(k_nFileIL, k_nProgSubroutine);
        for (const structFileProp& e : m_project.GetFileList()) {
            CILData il;
            il.SetText("LD X0\nOUT Y0\n");
            ASSERT_TRUE(il.SaveFile(e.FileName)) << e.FileName;
        }
        m_library = m_dir.File("lib") + "/";
        std::filesystem::create_directories(m_library);
    }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }

    // Points the dialog at the test's library folder through its "…" button.
    void Browse(CLibraryPrgDlg& dialog)
    {
        m_prompter.PushText(m_library);
        dialog.OnBrowse();
        ASSERT_EQ(m_library, dialog.Folder());
    }
    void WriteLibraryFile(const std::string& title)
    {
        CILData il;
        il.SetText("LD X3\n");
        il.SetLibOprMod();
        il.SetLibPrgProp(k_nProgSubroutine, k_nFileIL, "from the library");
        ASSERT_TRUE(il.SaveFile(m_library + title + ".EXP"));
    }

    CTestTempDir m_dir;
    CProjCenter m_project;
    platform::CScriptedPrompter m_prompter;
    CNoWindows m_host;
    std::string m_library;
    int m_sub = 0;
};

} // namespace

TEST_F(ProgramLibraryDlg, ExportShowsTheSubroutineAndExportsTheCheckedRowUnderItsEditedName)
{
    CExportPrgSet dialog(m_project, m_host);
    Browse(dialog);
    QTableWidget* grid = dialog.Grid();
    EXPECT_EQ("程序导出", dialog.windowTitle().toStdString());
    EXPECT_EQ("导出程序名", grid->horizontalHeaderItem(k_nColTarget)->text().toStdString());
    ASSERT_EQ(1, grid->rowCount());
    EXPECT_EQ("用户子程序", grid->item(0, k_nColKind)->text().toStdString());
    EXPECT_FALSE(grid->item(0, k_nColProgram)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(0, k_nColDescription)->flags() & Qt::ItemIsEditable);

    grid->item(0, k_nColChoose)->setCheckState(Qt::Checked);
    grid->item(0, k_nColTarget)->setText("Mixer");
    dialog.RunPass();
    EXPECT_TRUE(std::filesystem::exists(m_library + "Mixer.EXP"));
    EXPECT_EQ(Qt::Unchecked, grid->item(0, k_nColChoose)->checkState());
    EXPECT_EQ(std::vector<std::string>{g_fLoadFilledString(62823, {"1", "0"})}, m_prompter.MessageTexts());
}

TEST_F(ProgramLibraryDlg, ImportMarksAnOverlongNameUntilItIsMendedAndImports)
{
    WriteLibraryFile("Abcdefghijklmnopqrstu");
    CImpPrgSet dialog(m_project, m_host);
    Browse(dialog);
    QTableWidget* grid = dialog.Grid();
    ASSERT_EQ(1, grid->rowCount());
    QTableWidgetItem* target = grid->item(0, k_nColTarget);
    EXPECT_TRUE(target->font().bold());
    EXPECT_NE(Qt::NoBrush, target->background().style());

    target->setText("9x");
    EXPECT_EQ(std::vector<std::string>{g_fLoadFilledString(62990, {"9x"})}, m_prompter.MessageTexts());
    EXPECT_TRUE(grid->item(0, k_nColTarget)->font().bold());
    m_prompter.Clear();
    grid->item(0, k_nColTarget)->setText("Dosing");
    EXPECT_TRUE(m_prompter.MessageTexts().empty());
    EXPECT_FALSE(grid->item(0, k_nColTarget)->font().bold());

    grid->item(0, k_nColChoose)->setCheckState(Qt::Checked);
    dialog.RunPass();
    EXPECT_TRUE(m_project.IsCaptionUsed("Dosing"));
    EXPECT_EQ(1, m_host.saves);
    EXPECT_EQ(std::vector<std::string>{g_fLoadFilledString(62822, {"1", "0"})}, m_prompter.MessageTexts());
}
