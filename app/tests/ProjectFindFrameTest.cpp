// Find and replace in the project through the IDE: a replace run shows the
// rewritten programs in every open editor, unmodified; a find run's lines on
// the find page lead to their places as compile messages do.

#include "GuiTestSupport.h"

#include "app/OutputBar.h"
#include "docview/ChildFrame.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderView.h"
#include "editors/sfc/SFCDoc.h"
#include "editors/sfc/SFCView.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/PLCTextCtrl.h"
#include "editors/text/ProjectFindDlg.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Counts the paint events of views (of their viewports, for scrolled views).
class CPaintCounter : public QObject {
public:
    void Watch(QWidget* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view);
        QWidget* target = area ? area->viewport() : view;
        m_targets[view] = target;
        target->installEventFilter(this);
    }
    int Count(QWidget* view) const { return m_counts.value(m_targets.value(view)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++m_counts[watched];
        return false;
    }

private:
    QHash<QWidget*, QWidget*> m_targets;
    QHash<QObject*, int> m_counts;
};

class ProjectFindFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_started = g_fStartWithNewProject(m_dir.Path(), true);
        ASSERT_NE(m_started, nullptr);
        CTarvikApp& app = m_started->App();
        for (const structFileProp& e : *app.GetFileList())
            if (e.FileType == k_nFileLD && e.ProgType == k_nProgMain) m_nLadder = e.nFileID;
        m_nList = app.NewFile(k_nProgMain, k_nFileIL, false);
        m_nChart = app.NewFile(k_nProgMain, k_nFileSFC, false);
        ASSERT_GT(m_nLadder, 0);
        ASSERT_GT(m_nList, 0);
        ASSERT_GT(m_nChart, 0);
        // The programs as they stand on disk before the editors open them.
        CLDData ladder;
        ASSERT_TRUE(g_fParseLDGrid("[X2] (Y0)\n", ladder));
        ASSERT_TRUE(ladder.SaveFile(Path(m_nLadder)));
        CILData list;
        list.SetText("LD X2\nOUT Y1\n");
        ASSERT_TRUE(list.SaveFile(Path(m_nList)));
        CSFCData chart;
        ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\n", *chart.GetSFCMap()));
        ASSERT_TRUE(g_fParseLDGrid("[X2] (TRANS)\n", *chart.GetSFCMap()->Lookup(1, 0)->GetLDData()));
        ASSERT_TRUE(chart.SaveFile(Path(m_nChart)));
        CMainFrame* frame = m_started->Frame();
        for (CChildFrame* child : frame->Children()) frame->CloseFileWindow(child->GetActiveFileID());
        ASSERT_TRUE(frame->Children().isEmpty());
        for (int id : {m_nLadder, m_nList, m_nChart}) ASSERT_NE(app.OpenFileByID(id), nullptr) << id;
        QApplication::processEvents();
    }
    void TearDown() override
    {
        CErrorCenter::ClearAllMessage();
        m_started.reset();
    }
    std::string Path(int id)
    {
        std::string path;
        EXPECT_TRUE(m_started->App().GetFilePathByID(id, path));
        return path;
    }
    template <class Doc>
    Doc* Open(int id)
    {
        return dynamic_cast<Doc*>(m_started->Frame()->FindFileWindow(id));
    }
    CChildFrame* ChildOf(int id)
    {
        for (CChildFrame* child : m_started->Frame()->Children())
            if (child->GetActiveFileID() == id) return child;
        return nullptr;
    }
    // Runs the frame's command while its modal dialog is answered by fill.
    void RunDialog(int command, std::function<void(CProjectFindDlg&)> fill)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CProjectFindDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            fill(*dialog);
            if (dialog->Run()) dialog->accept();
            else dialog->reject();
        });
        m_started->Frame()->UpdateCommandUI();
        ASSERT_TRUE(m_started->Frame()->ExecuteCommand(command));
        EXPECT_TRUE(seen);
    }

    CTestTempDir m_dir;
    std::unique_ptr<CStartedApp> m_started;
    int m_nLadder = 0, m_nList = 0, m_nChart = 0;
};

} // namespace

TEST_F(ProjectFindFrameTest, AReplaceShowsTheRewrittenProgramsInTheOpenEditorsUnmodified)
{
    for (int id : {m_nLadder, m_nList, m_nChart}) ASSERT_NE(ChildOf(id), nullptr) << id;
    // The ladder in front: its view is drawn anew by the run itself, not at the next click.
    m_started->Frame()->ActivateDocument(m_started->Frame()->FindFileWindow(m_nLadder));
    QApplication::processEvents();
    ASSERT_EQ(m_started->Frame()->ActiveChild(), ChildOf(m_nLadder));
    CPaintCounter painted;
    painted.Watch(ChildOf(m_nLadder)->EditorView());
    RunDialog(33137, [](CProjectFindDlg& dialog) {
        dialog.FindEdit()->setText("X2");
        dialog.ReplaceEdit()->setText("X5");
    });
    QApplication::processEvents();
    EXPECT_GT(painted.Count(ChildOf(m_nLadder)->EditorView()), 0);

    auto* ladder = Open<CLadderDoc>(m_nLadder);
    auto* list = Open<CInstructionListDoc>(m_nList);
    auto* chart = Open<CSFCDoc>(m_nChart);
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(ladder->GetData()->GetElemAt(0, 0)->GetText(), "X5");
    EXPECT_EQ(list->GetCtrl()->GetText(), "LD X5\nOUT Y1\n");
    EXPECT_EQ(chart->GetSFCMap()->Lookup(1, 0)->GetLDData()->GetElemAt(0, 0)->GetText(), "X5");
    // The marks are honest: nothing differs from the files.
    for (int id : {m_nLadder, m_nList, m_nChart}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m_started->Frame()->FindFileWindow(id)->IsModified());
        EXPECT_FALSE(ChildOf(id)->windowTitle().endsWith("*")) << ChildOf(id)->windowTitle().toStdString();
    }
    // The ladder view draws the new text as a fresh view of the same program does.
    auto* ladderView = qobject_cast<CLadderView*>(ChildOf(m_nLadder)->EditorView());
    ASSERT_NE(ladderView, nullptr);
    const QImage shown = ladderView->viewport()->grab().toImage();
    CLadderView fresh(ladder);
    fresh.resize(ladderView->size());
    fresh.show();
    fresh.RecalcScrollSizes();
    QApplication::processEvents();
    EXPECT_EQ(shown, fresh.viewport()->grab().toImage());
}

TEST_F(ProjectFindFrameTest, AReplaceWithAnInnerLadderWindowOpenRewritesTheChart)
{
    // The transition's inner ladder in a window of its own, after the chart's.
    auto* chart = Open<CSFCDoc>(m_nChart);
    ASSERT_NE(chart, nullptr);
    const SFCElemPtr transition = chart->GetSFCMap()->Lookup(1, 0);
    ASSERT_TRUE(transition);
    ASSERT_NE(chart->OpenInnerLadder(transition), nullptr);
    QApplication::processEvents();
    const int windows = m_started->Frame()->Children().size();
    ASSERT_EQ(windows, 4);
    RunDialog(33137, [](CProjectFindDlg& dialog) {
        dialog.FindEdit()->setText("X2");
        dialog.ReplaceEdit()->setText("X5");
    });
    QApplication::processEvents();
    chart = Open<CSFCDoc>(m_nChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetSFCMap()->Lookup(1, 0)->GetLDData()->GetElemAt(0, 0)->GetText(), "X5");
    // The program windows stay; each shows its file unmodified.
    for (int id : {m_nLadder, m_nList, m_nChart}) {
        SCOPED_TRACE(id);
        ASSERT_NE(ChildOf(id), nullptr);
        EXPECT_FALSE(ChildOf(id)->windowTitle().endsWith("*")) << ChildOf(id)->windowTitle().toStdString();
    }
}

TEST_F(ProjectFindFrameTest, AFindListsEachPlaceAndADoubleClickGoesThere)
{
    RunDialog(33097, [](CProjectFindDlg& dialog) { dialog.FindEdit()->setText("X2"); });
    QApplication::processEvents();
    COutputBar* output = m_started->Frame()->OutputBar();
    QListWidget* list = output->ListOf(ERROR_PAGE_FIND);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "查找 \"X2\"...",
                         "MAIN(行1, 列1): LD X2",
                         "MAIN(行1): LD X2",
                         "MAIN(行2, 列1) 内置(行1, 列1): LD X2",
                         "查找完成，共找到 \"X2\" 3 次。(5 个文件中)",
                     }));
    ASSERT_EQ(list->count(), 5);
    const auto open = [&](int row) {
        list->setCurrentRow(row);
        emit list->itemDoubleClicked(list->item(row));
        QApplication::processEvents();
        return m_started->Frame()->ActiveChild();
    };
    // The instruction list, at its line.
    CChildFrame* child = open(2);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->GetActiveFileID(), m_nList);
    CPLCTextCtrl* text = Open<CInstructionListDoc>(m_nList)->GetCtrl();
    EXPECT_EQ(text->LineFromPosition(text->CurrentPos()), 0);
    // The ladder, at its cell.
    m_started->Frame()->ActivateDocument(m_started->Frame()->FindFileWindow(m_nList));
    child = open(1);
    ASSERT_EQ(child->GetActiveFileID(), m_nLadder);
    auto* ladderView = qobject_cast<CLadderView*>(child->EditorView());
    ASSERT_NE(ladderView, nullptr);
    EXPECT_EQ(ladderView->GetCaretRow(), 0);
    EXPECT_EQ(ladderView->GetCaretCol(), 0);
    // The transition of the chart, its inner ladder opened at the cell.
    auto* chart = Open<CSFCDoc>(m_nChart);
    ASSERT_NE(chart, nullptr);
    child = open(3);
    ASSERT_NE(child, nullptr);
    auto* innerView = qobject_cast<CLadderView*>(child->EditorView());
    ASSERT_NE(innerView, nullptr);
    EXPECT_EQ(innerView->GetDocument()->GetData(), chart->GetSFCMap()->Lookup(1, 0)->GetLDData());
    EXPECT_EQ(innerView->GetCaretRow(), 0);
    EXPECT_EQ(innerView->GetCaretCol(), 0);
    auto* chartView = qobject_cast<CSFCView*>(ChildOf(m_nChart)->EditorView());
    ASSERT_NE(chartView, nullptr);
    EXPECT_EQ(chartView->GetCaret().nRow, 1);
    EXPECT_EQ(chartView->GetCaret().nCol, 0);
}

// A new project holds three programs (the main program, a subroutine and an
// interrupt program) besides its data block: a find run through the dialog
// counts the three, in every scope as many as it searched.
TEST(ProjectFindNewProject, TheSummaryCountsTheProgramsSearched)
{
    CTestTempDir dir;
    auto started = g_fStartWithNewProject(dir.Path(), true);
    ASSERT_NE(started, nullptr);
    int programs = 0;
    for (const structFileProp& e : *started->App().GetFileList()) programs += e.ProgType != k_nProgNone;
    ASSERT_EQ(programs, 3);
    ASSERT_EQ(started->Frame()->Children().size(), 1); // the main program's window
    const std::pair<int, const char*> runs[] = {{0, "3"}, {1, "1"}, {2, "1"}};
    for (const auto& [scope, files] : runs) {
        SCOPED_TRACE(scope);
        // Captured through a name of its own: clang 14 cannot capture a structured binding.
        QTimer::singleShot(0, [scope = scope] {
            auto* dialog = qobject_cast<CProjectFindDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->FindEdit()->clear(); // the last run's text is offered again
            QTest::keyClicks(dialog->FindEdit(), "X0");
            dialog->SetScope(scope);
            if (dialog->Run()) dialog->accept();
            else dialog->reject();
        });
        started->Frame()->UpdateCommandUI();
        ASSERT_TRUE(started->Frame()->ExecuteCommand(33097));
        QApplication::processEvents();
        QListWidget* list = started->Frame()->OutputBar()->ListOf(ERROR_PAGE_FIND);
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 0);
        EXPECT_EQ(list->item(list->count() - 1)->text().toStdString(),
                  std::string("查找完成，共找到 \"X0\" 0 次。(") + files + " 个文件中)");
    }
    CErrorCenter::ClearAllMessage();
}
