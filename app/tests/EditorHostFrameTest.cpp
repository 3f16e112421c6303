// The window side of the editor host with a started program and a new
// project: the status text, the frame's commands, the element value dialog
// and the online state reach an editor through g_fEditorHost().

#include "GuiTestSupport.h"

#include "docview/EditorHost.h"
#include "model/SoftAddr.h"
#include "online/DebugSet.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// GoogleTest builds a fresh fixture for every test, so no project or frame state carries over.
// m_dir stands before m_started because members are destroyed in reverse order, which keeps the
// directory until the program is gone.
class EditorHostFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_started = g_fStartWithNewProject(m_dir.Path());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Frame() and Host() can
        // dereference without null checks of their own.
        ASSERT_NE(m_started, nullptr);
        ASSERT_NE(g_fEditorHost(), nullptr);
    }
    void TearDown() override { m_started.reset(); }
    CMainFrame& Frame() { return *m_started->Frame(); }
    IEditorHost& Host() { return *g_fEditorHost(); }

    CTestTempDir m_dir;
    std::unique_ptr<CStartedApp> m_started;
};

TEST_F(EditorHostFrameTest, TheStatusTextGoesToTheMessagePaneAndAnEmptyTextRestoresTheIdleOne)
{
    const QString idle = Frame().StatusPane(0)->text();
    // The idle text must hold something, or a pane that was merely cleared would pass for a
    // restored one.
    ASSERT_FALSE(idle.isEmpty());
    Host().SetStatusText("行 3: LD X0");
    EXPECT_EQ(Frame().StatusPane(0)->text().toStdString(), "行 3: LD X0");
    Host().SetStatusText("");
    EXPECT_EQ(Frame().StatusPane(0)->text(), idle);
    EXPECT_EQ(Host().FrameTarget(), Frame().CommTarget());
}

TEST_F(EditorHostFrameTest, TheFramesCommandsFollowItsRules)
{
    // The expected value comes from the router with the frame's current state, so the check holds
    // whether a command is enabled or not.
    for (int id : {32992, 32893, 57603, 33104})
        EXPECT_EQ(Host().IsCommandEnabled(id), Frame().Router().IsEnabled(id, Frame().FrameState())) << id;
    // The save-project command runs through the frame's handler.
    CTarvikApp& app = m_started->App();
    app.SetProjectModified(true);
    ASSERT_TRUE(Host().IsCommandEnabled(32861));
    EXPECT_TRUE(Host().ExecuteCommand(32861));
    EXPECT_FALSE(Host().ExecuteCommand(-1));
}

TEST_F(EditorHostFrameTest, TheElementValueDialogOpensInTheModeWithTheEditorsElements)
{
    struct structShown {
        int nMode;
        int nRows;
        std::string strFirst;
    };
    std::vector<structShown> shown;
    // The hook stands in for running the dialog, so the test doesn't wait for a user. It copies
    // what it needs while the dialog exists; a dialog of another class would make the reference
    // cast throw.
    Frame().m_fnRunMonitorDialog = [&shown](QDialog& dialog) {
        auto& debug = dynamic_cast<CDebugSet&>(dialog);
        // item() gives null for a table without rows, which is the case in the second opening
        // below.
        const QTableWidgetItem* first = debug.Grid()->item(0, CDebugSetLogic::COL_NAME);
        shown.push_back({debug.Logic().Mode(), debug.Grid()->rowCount(), first ? first->text().toStdString() : ""});
        return 0;
    };
    CSoftAddrMap elements;
    elements.AddElem({"Y0", "OFF", softaddr::kBool});
    Host().OpenElementValueDialog(ELEMENT_VALUE_WRITE, &elements);
    Host().OpenElementValueDialog(ELEMENT_VALUE_FORCE_TABLE, nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].nMode, CDebugSetLogic::MODE_WRITE);
    EXPECT_EQ(shown[0].nRows, 1);
    EXPECT_EQ(shown[0].strFirst, "Y0");
    EXPECT_EQ(shown[1].nMode, CDebugSetLogic::MODE_READ_FORCES);
    EXPECT_EQ(shown[1].nRows, 0); // nothing forced yet
}

TEST_F(EditorHostFrameTest, TheOnlineStateIsTheFramesAndOpeningAFileShowsItsWindow)
{
    EXPECT_EQ(Host().IsMonitoring(), 0);
    Frame().SetMonitoring(1);
    EXPECT_EQ(Host().IsMonitoring(), 1);
    Frame().SetMonitoring(0);
    EXPECT_FALSE(Host().IsOnlineModify());
    EXPECT_FALSE(Host().HasPendingAction());
    CMDIDocBase* doc = Host().OpenDocument(1);
    // Without this check a null document would equal a null active document and the comparison
    // below would pass.
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Frame().ActiveDocument(), doc);
}

} // namespace
