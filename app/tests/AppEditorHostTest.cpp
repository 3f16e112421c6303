// The application's editor host: installed for the run of the application,
// it answers from the open project and forwards the window side to the
// document window; without either it answers "no project, no window".

#include "ProjectTestHost.h"

#include "app/AppEditorHost.h"
#include "model/DCenter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/RefData.h"
#include "platform/PathUtil.h"
#include "project/ProjCenter.h"

namespace {

TEST(AppEditorHost, WithoutApplicationAndWindowEveryAnswerIsEmpty)
{
    CAppEditorHost host(nullptr);
    EXPECT_EQ(host.DataCenter(), nullptr);
    EXPECT_EQ(host.ProjectCenter(), nullptr);
    EXPECT_EQ(host.ProjectName(), "");
    EXPECT_EQ(host.DocumentTitle(1, -1), "");
    EXPECT_FALSE(host.SaveProjectFile());
    host.ProgramSaved(1);
    EXPECT_EQ(host.ILVerifier(), nullptr);
    EXPECT_EQ(host.InstructionNames(), nullptr);
    EXPECT_EQ(host.FrameTarget(), 0u);
    host.SetStatusText("x");
    EXPECT_EQ(host.OpenDocument(1), nullptr);
    EXPECT_FALSE(host.GotoLocation("a.il", 1, 0, 0, 0));
    EXPECT_FALSE(host.ExecuteCommand(57636));
    EXPECT_FALSE(host.IsCommandEnabled(57636));
    host.ShowFindSheet(0);
    EXPECT_EQ(host.IsMonitoring(), 0);
    EXPECT_FALSE(host.IsOnlineModify());
    EXPECT_FALSE(host.HasPendingAction());
    EXPECT_TRUE(host.MonitorTableMenu().empty());
    EXPECT_FALSE(host.AddToMonitorTable(33074, "D0", 0));
}

class AppEditorHostTest : public CProjectCommandTest {};

TEST_F(AppEditorHostTest, TheStartedApplicationIsTheEditorsHost)
{
    ASSERT_EQ(g_fEditorHost(), &m_app.EditorHost());
    IEditorHost& host = m_app.EditorHost();
    EXPECT_EQ(host.ProjectCenter(), nullptr); // no project yet
    NewProject("Mill");
    ASSERT_NE(host.ProjectCenter(), nullptr);
    EXPECT_EQ(host.ProjectCenter(), m_app.GetProjCenter());
    EXPECT_EQ(host.DataCenter(), m_app.GetDCenter());
    EXPECT_EQ(host.ProjectName(), "Mill.tvp");
    EXPECT_EQ(host.DocumentTitle(1, -1), m_app.BuildDocTitle(1, -1));
    EXPECT_FALSE(host.DocumentTitle(1, -1).empty());

    // Opening a document and going to a place of it reach the document window.
    CMDIDocBase* doc = host.OpenDocument(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_host.active, doc);
    std::string path;
    ASSERT_TRUE(m_app.GetFilePathByID(1, path));
    EXPECT_TRUE(host.GotoLocation(path, 4, 2, 0, 0));
    EXPECT_FALSE(host.GotoLocation(path + ".none", 4, 2, 0, 0));

    // The online state is the window's.
    EXPECT_EQ(host.IsMonitoring(), 0);
    m_host.monitoring = true;
    m_host.pending = 1;
    EXPECT_EQ(host.IsMonitoring(), 1);
    EXPECT_TRUE(host.HasPendingAction());
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_FALSE(doc->CanSave());
    m_host.monitoring = false;
    m_host.pending = 0;
}

// A saved program brings its own cross references up to date, and only its
// own: the other programs' records stay as they were.
TEST_F(AppEditorHostTest, ASavedProgramsReferencesAreBuiltAgainFromItsFile)
{
    NewProject("Mill");
    const structFileProp* main = nullptr;
    for (const structFileProp& e : *m_app.GetFileList())
        if ((e.FileType == k_nFileIL || e.FileType == k_nFileLD) && e.ProgType == k_nProgMain) main = &e;
    ASSERT_NE(main, nullptr);
    CRefData* refs = m_app.GetDCenter()->GetCrossRefData();
    auto* other = new CRefInfo;
    other->strElement = "M7";
    other->strFile = "OTHER.IL";
    refs->Add(other);
    if (main->FileType == k_nFileIL) {
        CILData program;
        program.SetText("LD X3\nOUT Y4\n");
        ASSERT_TRUE(program.SaveFile(main->FileName));
    } else {
        CLDData program;
        ASSERT_TRUE(g_fParseLDGrid("[X3] (Y4)\n", program));
        ASSERT_TRUE(program.SaveFile(main->FileName));
    }

    m_app.EditorHost().ProgramSaved(main->nFileID);
    const std::string name = platform::g_fFileNameOf(main->FileName);
    std::vector<std::string> elements;
    for (const CRefInfo* r : refs->GetRecordsOfFile(name)) elements.push_back(r->strElement);
    EXPECT_EQ(elements, (std::vector<std::string>{"X3", "Y4"}));
    EXPECT_EQ(refs->GetRecordsOfElement("M7").size(), 1u);
    // Saved with the project: the stored table holds the new records.
    CRefData stored;
    ASSERT_TRUE(stored.OpenFile(m_app.GetFileNameByType(k_nFileCrossRef)));
    EXPECT_EQ(stored.GetRecordsOfFile(name).size(), 2u);
    // Not a program: nothing.
    EXPECT_FALSE(m_app.UpdateCrossRefOf(-5));
}

TEST_F(AppEditorHostTest, AnotherApplicationObjectGoingAwayLeavesTheHostInstalled)
{
    { CTarvikApp other; }
    EXPECT_EQ(g_fEditorHost(), &m_app.EditorHost());
}

} // namespace
