/*
 * Runs the main frame on a newly created project and checks which child windows open, what they
 * contain and how they close. The fixture starts the application before each test and ends it
 * afterwards, with file 1 already open as the ladder program MAIN. Tests open further files
 * through the application or run commands by number through the frame's router, then read the
 * outcome from the frame's active child and its list of children.
 */
#include "GuiTestSupport.h"

#include "docview/ChildFrame.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/sfc/SFCDoc.h"
#include "app/EditorRegistration.h"
#include "app/OutputBar.h"
#include "docview/PlaceholderDoc.h"
#include "app/ProjProperty.h"
#include "model/ErrorCenter.h"
#include "project/ProjCenter.h"

#include <QListWidget>
#include <QMdiArea>
#include <QSplitter>
#include <QTest>

namespace {

class ChildFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_started = g_fStartWithNewProject(m_dir.Path());
        ASSERT_NE(m_started, nullptr);
    }
    void TearDown() override
    {
        // The messages sit behind static calls and not in m_started, so they are cleared
        // separately to keep them out of the next test.
        CErrorCenter::ClearAllMessage();
        m_started.reset();
    }
    CMainFrame* Frame() { return m_started->Frame(); }
    CTarvikApp& App() { return m_started->App(); }
    // Gives the first file of the type in the project, or creates one if there is none, so a test
    // need not know what a new project contains.
    int IdOfType(int type)
    {
        for (const structFileProp& e : *App().GetFileList())
            if (e.FileType == type) return e.nFileID;
        return App().NewFile(k_nProgNone, type, false);
    }

    // Declared before m_started, so the directory outlives the application that has files in it.
    CTestTempDir m_dir;
    std::unique_ptr<CStartedApp> m_started;
};

TEST_F(ChildFrameTest, AProgramOpensMaximisedWithItsTablePaneAboveTheActiveEditor)
{
    CChildFrame* child = Frame()->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveFileID(), 1);
    EXPECT_TRUE(child->isMaximized());
    ASSERT_NE(child->Splitter(), nullptr);
    EXPECT_EQ(child->Splitter()->count(), 2);
    EXPECT_EQ(child->Splitter()->widget(0), child->TableView());
    EXPECT_EQ(child->Splitter()->widget(1), child->EditorView());
    // The upper pane's height in the vertical arrangement the test name describes; the editor gets
    // the rest.
    EXPECT_EQ(child->Splitter()->sizes().value(0), 80);
    EXPECT_EQ(child->ActiveView(), child->EditorView());
    EXPECT_EQ(Frame()->GetActiveViewType(), 1);
    EXPECT_EQ(child->EditorView()->objectName(), "CLadderView");
    EXPECT_EQ(child->windowTitle(), "MAIN");
}

TEST_F(ChildFrameTest, TablesAndTheDataBlockHaveOneViewAndAnLcdScreenIsKindNine)
{
    // Each file type is paired with the view type the frame must report. None of these is 0, 1 or
    // 2, so activating such a window leaves the instruction tree as it is.
    struct Case {
        int fileType, kind;
    } cases[] = {{k_nFileMonitor, 6}, {k_nFileDataBlock, 4}, {k_nFileCrossRef, 7}, {k_nFileLcdScreen, 9}};
    for (const Case& c : cases) {
        ASSERT_NE(App().OpenFileByID(IdOfType(c.fileType)), nullptr) << c.fileType;
        CChildFrame* child = Frame()->ActiveChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Splitter(), nullptr) << c.fileType;
        EXPECT_EQ(child->widget(), child->EditorView());
        EXPECT_EQ(Frame()->GetActiveViewType(), c.kind) << c.fileType;
        EXPECT_TRUE(child->isMaximized());
    }
}

TEST_F(ChildFrameTest, AnSFCProgramOpensInItsViewAndItsInnerLaddersInFramesOfTheirOwn)
{
    // This test needs the real editors: the cast to CSFCDoc below fails on a placeholder document.
    g_fAttachEditors(App());
    const int id = App().NewFile(k_nProgMain, k_nFileSFC, false);
    ASSERT_GT(id, 0);
    auto* sfc = dynamic_cast<CSFCDoc*>(App().OpenFileByID(id));
    ASSERT_NE(sfc, nullptr);
    CChildFrame* chart = Frame()->ActiveChild();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->EditorView()->objectName(), "CSFCView");
    EXPECT_EQ(Frame()->GetActiveViewType(), 2);
    // The base for the counts below: an inner ladder makes it one more, and closing the chart at
    // the end makes it one less.
    const int before = static_cast<int>(Frame()->Children().size());

    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    step->SetCoordinate(2, 0);
    // This address appears again in the inner window's title.
    step->SetSoftAddr("S20");
    CSFCElemList list;
    list.AddTail(step);
    sfc->PlaceElements(&list);
    CLadderDoc* ladder = sfc->OpenInnerLadder(step);
    ASSERT_NE(ladder, nullptr);
    CChildFrame* inner = Frame()->ActiveChild();
    ASSERT_NE(inner, chart);
    // A kept document is how the frame tells an inner ladder's window from that of a project file;
    // the last loop relies on it.
    EXPECT_TRUE(inner->IsKeptDocument());
    EXPECT_EQ(inner->GetActiveDocument(), ladder);
    EXPECT_EQ(inner->windowTitle(), "内置－S20");
    EXPECT_EQ(inner->EditorView()->objectName(), "CLadderView");
    EXPECT_EQ(Frame()->Children().size(), before + 1);
    // Opened again from the chart: the same window comes forward.
    Frame()->ActivateDocument(sfc);
    // The same document must come back, and the window count must not grow.
    EXPECT_EQ(sfc->OpenInnerLadder(step), ladder);
    EXPECT_EQ(Frame()->ActiveChild(), inner);
    EXPECT_EQ(Frame()->Children().size(), before + 1);
    // "Close all but this one" is not offered from an inner ladder.
    EXPECT_FALSE(Frame()->Router().IsEnabled(33015, Frame()->FrameState()));

    // Closed by hand: the chart lets go of it, and opening makes a new window.
    inner->close();
    // Qt deletes a closed window later, from the event loop. No loop runs here, so the pending
    // deletions are carried out by hand before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sfc->GetInnerLadderCount(), 0);
    EXPECT_EQ(Frame()->Children().size(), before);
    ASSERT_NE(sfc->OpenInnerLadder(step), nullptr);
    EXPECT_EQ(Frame()->Children().size(), before + 1);

    // Closing the chart's window takes the inner ladder's with it.
    Frame()->CloseFileWindow(id);
    // The reopened inner ladder had brought the count to one above the base. Both it and the chart
    // are gone now, which leaves one below.
    EXPECT_EQ(Frame()->Children().size(), before - 1);
    for (CChildFrame* child : Frame()->Children()) EXPECT_FALSE(child->IsKeptDocument());
}

TEST_F(ChildFrameTest, TheTitleShowsTheModifiedMarkUntilTheSaveCommand)
{
    CChildFrame* child = Frame()->ActiveChild();
    ASSERT_NE(child, nullptr);
    CMDIDocBase* doc = child->GetActiveDocument();
    doc->SetModifiedFlag(true);
    // The mark is checked after this explicit call, so the test makes no claim that setting the
    // flag alone renews the title.
    doc->UpdateTitle();
    EXPECT_EQ(child->windowTitle(), "MAIN *");
    // The project counts as modified as soon as one of its open documents is.
    EXPECT_TRUE(App().GetProjCenter()->IsModified());
    ASSERT_TRUE(Frame()->Router().Execute(57603, Frame()->FrameState()));
    EXPECT_EQ(child->windowTitle(), "MAIN");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ChildFrameTest, ACompileMessageLandsOnItsTabAndLeadsToItsSource)
{
    structFileProp main;
    ASSERT_TRUE(App().GetFileProp(1, main));
    ASSERT_NE(App().OpenFileByID(IdOfType(k_nFileMonitor)), nullptr); // another window is active
    COutputBar* output = Frame()->OutputBar();
    // Starts from the other tab, so that index 0 further down proves the message itself switched
    // the page.
    output->Pages()->setCurrentIndex(1);
    auto* record = new structErrorMessage;
    record->strCode = "E0024";
    record->strMessage = "E0024: bad operand";
    // A conversion message has no list of its own: it is looked for in the compile list below, and
    // clearing the conversion page must empty that list.
    record->nDisplayPage = ERROR_PAGE_CONVERT;
    record->nPosKind = ERROR_POS_LD;
    record->strFile = main.FileName;
    record->nLDRow = 2;
    record->nLDCol = 3;
    CErrorCenter::AddMessage(record);
    EXPECT_EQ(output->Pages()->currentIndex(), 0);
    QListWidget* list = output->ListOf(ERROR_PAGE_COMPILE);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(output->Model().IsGotoEnabled(ERROR_PAGE_COMPILE));
    emit list->itemDoubleClicked(list->item(0)); // the list's double click
    CChildFrame* child = Frame()->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveFileID(), 1);
    // No editors were attached in this test, so the document is a placeholder that merely records
    // the place it was sent to.
    auto* doc = dynamic_cast<CPlaceholderDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // ERROR_POS_LD arrives as kind 2, with row 2 and column 3 of the record passed on unchanged as
    // line and column.
    EXPECT_EQ(doc->Location().nKind, 2);
    EXPECT_EQ(doc->Location().nLine, 2);
    EXPECT_EQ(doc->Location().nColumn, 3);
    // Clearing the conversion page empties the compile list.
    CErrorCenter::ClearMessage(ERROR_PAGE_CONVERT);
    EXPECT_EQ(list->count(), 0);
}

TEST_F(ChildFrameTest, ClosingTheProjectClosesItsWindows)
{
    ASSERT_FALSE(Frame()->Children().isEmpty());
    EXPECT_TRUE(Frame()->windowTitle().contains("Pump.tvp"));
    // Closing the project by command must take away its windows and its name in the frame's title,
    // but leave the frame itself usable.
    ASSERT_TRUE(Frame()->Router().Execute(32860, Frame()->FrameState()));
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_TRUE(Frame()->Children().isEmpty());
    EXPECT_FALSE(Frame()->windowTitle().contains("Pump.tvp"));
}

} // namespace
