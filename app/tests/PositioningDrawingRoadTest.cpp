// A drawing of lines and arcs on the user's road with the shipped model that
// offers the positioning wizard (QX310KC): a new project, the wizard from the
// project tree, the table input, "Load From DXF File" through the file
// dialog, the review dialog and its question, the speeds the import asks for
// once, the notice of how the drawing became the path, the name and the
// summary. In
// each action mode the subroutine the wizard puts into the project is read
// back and its targets are checked against the drawing; the project then
// compiles, runs in the simulator of the model, and every segment of the path
// runs to its end, its targets in the D words the subroutine wrote.

#include "app/tests/SimFrameSupport.h"

#include "docview/MDIDocBase.h"
#include "model/DCenter.h"
#include "model/ILData.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"
#include "SimToolLink.h"
#include "wizards/host/ReadIL.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using Tree = CWorkSpaceTreeCtrl;

void pump()
{
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
}

// The drawing, in pulses: a line, a half circle counter-clockwise
// and a line back, away from the origin; and apart from them a full circle
// drawn clockwise as a closed polyline of two bulged vertices.
constexpr const char* k_strDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n200.0\n 20\n100.0\n 30\n0.0\n 11\n1200.0\n 21\n100.0\n 31\n0.0\n"
    "  0\nARC\n  8\n0\n 10\n1200.0\n 20\n600.0\n 30\n0.0\n 40\n500.0\n 50\n270.0\n 51\n90.0\n"
    "  0\nLINE\n  8\n0\n 10\n1200.0\n 20\n1100.0\n 11\n200.0\n 21\n1100.0\n"
    "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n1\n 10\n2000.0\n 20\n600.0\n 42\n-1.0\n 10\n2400.0\n 20\n600.0\n 42\n-1.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

struct structDrawnMove {
    int nType;              // 1 line, 2 clockwise, 3 counter-clockwise
    long long x, y;         // where it ends
    long long cx, cy;       // the centre of an arc
};

// The machine path that draws it, from the origin: a line to the drawing's
// first point, the three pieces, a line across to the circle, its two halves.
const std::vector<structDrawnMove> k_path = {
    {1, 200, 100, 0, 0},     {1, 1200, 100, 0, 0},    {3, 1200, 1100, 1200, 600}, {1, 200, 1100, 0, 0},
    {1, 2000, 600, 0, 0},    {2, 2400, 600, 2200, 600}, {2, 2000, 600, 2200, 600},
};

class PositioningDrawingRoad : public ::testing::TestWithParam<int>, public simtest::CSimToolLink {
protected:
    void SetUp() override { platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id()); }
    void TearDown() override
    {
        CComm::Destroy();
        pump();
        m_pStarted.reset();
        CErrorCenter::ClearAllMessage();
        platform::g_fSetPrompter(nullptr);
    }

    CTarvikApp& App() { return m_pStarted->App(); }
    CMainFrame& Frame() { return *m_pStarted->Frame(); }
    CWorkspaceBar& Bar() { return *Frame().ProjectTree(); }
    std::string Said() const { return g_fSaidWithCompile(m_prompter, m_pStarted ? m_pStarted->Frame() : nullptr); }
    QTreeWidgetItem* TreeItem(Tree::EnumNode parent, const QString& text) { return g_fTreeChild(Bar(), parent, text); }

    // The wizard run as a user runs it, one step a tick: the mode and the table
    // input, the drawing loaded through the file dialog and reviewed, the
    // speeds typed in when the import asks for them, the proposed name, the
    // summary.
    void RunWizard(int mode, const std::string& drawing)
    {
        QTreeWidgetItem* wizard = TreeItem(Tree::k_nWizards, "POS");
        ASSERT_TRUE(wizard);
        m_prompter.Push(platform::EnumPromptAnswer::Yes); // save the project before the wizard runs
        bool loading = false, reviewed = false, typed = false, counted = false;
        // One user step at a time: the next tick acts only once the step taken
        // has been handled (or has opened the window it leads to).
        bool busy = false;
        int fileTries = 0;
        auto act = [&busy](QObject* target, const char* method) {
            busy = true;
            QMetaObject::invokeMethod(target, method, Qt::QueuedConnection);
            QTimer::singleShot(0, [&busy] { busy = false; });
        };
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || busy) return;
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                // The drawing's whole path typed into the name field, then Open.
                if (++fileTries > 50) {
                    ADD_FAILURE() << "the file dialog does not take " << drawing;
                    act(files, "reject");
                    return;
                }
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!name) return;
                name->setText(QString::fromStdString(drawing));
                act(files, "accept");
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_told.push_back(box->text().toStdString());
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                act(ok ? ok : box->buttons().front(), "click");
                return;
            }
            if (modal->objectName() == QStringLiteral("DXFImport")) {
                m_nReviewedRows = modal->findChild<QTableWidget*>()->rowCount();
                reviewed = true;
                act(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), "click");
                return;
            }
            if (modal->objectName() == QStringLiteral("ImportSpeeds")) {
                // Acceleration time, initial and maximum speed of every segment.
                for (auto [field, value] : {std::pair{"accTime", "10"}, {"startSpeed", "1000"}, {"maxSpeed", "50000"}})
                    if (auto* edit = modal->findChild<QLineEdit*>(QString::fromLatin1(field))) {
                        edit->selectAll();
                        QTest::keyClick(edit, Qt::Key_Delete);
                        QTest::keyClicks(edit, QString::fromLatin1(value));
                    }
                typed = true;
                act(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), "click");
                return;
            }
            if (modal->objectName() != QStringLiteral("POSWizard")) {
                ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << " "
                              << modal->windowTitle().toStdString();
                modal->close();
                return;
            }
            auto* pages = modal->findChild<QStackedWidget*>();
            const QList<QPushButton*> frame = modal->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
            if (!pages || frame.size() != 4) return;
            QPushButton* next = frame[1];
            QWidget* page = pages->currentWidget();
            switch (pages->currentIndex()) {
            case 0:
                for (QComboBox* list : page->findChildren<QComboBox*>())
                    if (list->count() == 2 && list->itemText(1) == QStringLiteral("绝对")) list->setCurrentIndex(mode);
                page->findChildren<QRadioButton*>().back()->setChecked(true); // the table
                break;
            case 2: {
                auto* table = page->findChild<QTableWidget*>();
                if (!reviewed) {
                    if (loading) return; // the file dialog is on its way
                    loading = true;
                    for (QPushButton* b : page->findChildren<QPushButton*>())
                        if (b->text().contains("DXF")) act(b, "click");
                    return;
                }
                if (!counted) {
                    // Every row runs at the speeds given once.
                    m_nTableRows = table->rowCount();
                    for (int r = 0; r < table->rowCount(); ++r)
                        m_nRowsAtTheSpeeds += table->item(r, 3) && table->item(r, 3)->text() == "10" &&
                                              table->item(r, 4)->text() == "1000" && table->item(r, 5)->text() == "50000";
                    counted = true;
                }
                break;
            }
            default: break;
            }
            act(next, "click");
        });
        driver.start(20);
        Bar().Tree()->setCurrentItem(wizard);
        emit Bar().Tree()->itemDoubleClicked(wizard, 0);
        driver.stop();
        pump();
        EXPECT_TRUE(reviewed && typed) << Said();
    }

    // The subroutine the wizard put into the project, read back as the IDE reads it for the wizard.
    std::unique_ptr<structPOSGuideData> Generated(std::string& text)
    {
        for (const structFileProp& e : *App().GetFileList()) {
            if (e.Caption != "POS_EXE") continue;
            CILData program;
            EXPECT_TRUE(program.OpenFile(e.FileName));
            text = program.GetText();
            CReadIL reader;
            EXPECT_TRUE(reader.ReadProgram(e.FileName, e.Caption));
            return reader.TakeGuideData();
        }
        return nullptr;
    }

    // The library's results reach the UI thread inside the dialogs' event loops too.
    platform::CQtMessagePortBinding m_binding;
    CTestTempDir m_work;
    platform::CScriptedPrompter m_prompter;
    std::unique_ptr<CStartedApp> m_pStarted;
    std::vector<std::string> m_told;
    int m_nReviewedRows = 0, m_nTableRows = 0, m_nRowsAtTheSpeeds = 0;
    structSimProcess m_sim;
};

// The D word number of each segment's target X (its Y follows two words on).
std::vector<int> TargetWords(const structPOSGuideData& record)
{
    std::vector<int> words;
    int block = record.nStartD + 2;
    for (const auto& [key, s] : record.mapSteps) {
        words.push_back(block + 8);
        block += s->nType == 1 ? 12 : 16;
    }
    return words;
}

} // namespace

TEST_P(PositioningDrawingRoad, TheDrawingBecomesTheSubroutinesPathAndRunsInTheSimulator)
{
    const int mode = GetParam();
    const bool incremental = mode == 0;
    m_pStarted = g_fStartWithNewILProject("QX310KC", "QX310KH", m_work.Path(), m_prompter, {"POS.so"});
    ASSERT_TRUE(m_pStarted);
    const std::string drawing = m_work.File("path.dxf");
    std::ofstream(drawing) << k_strDrawing;
    ASSERT_NO_FATAL_FAILURE(RunWizard(mode, drawing));

    // The review showed the five pieces as drawn; the user was asked, then told
    // how the drawing became the path, in the mode's words.
    EXPECT_EQ(m_nReviewedRows, 5);
    ASSERT_EQ(m_told.size(), 2u) << ::testing::PrintToString(m_told) << Said();
    EXPECT_EQ(m_told[0], "导入后将丢弃所有起点，确定吗？");
    EXPECT_EQ(m_told[1].rfind(incremental ? "定位方式为相对：导入的图形已换算为增量" : "图形按绝对坐标导入", 0), 0u)
        << m_told[1];
    EXPECT_NE(m_told[1].find("图形中有2处不相连，已插入直线把它们连起来"), std::string::npos) << m_told[1];
    EXPECT_EQ(m_nTableRows, static_cast<int>(k_path.size()));
    EXPECT_EQ(m_nRowsAtTheSpeeds, m_nTableRows);

    // The subroutine's targets are the drawing's points: as they stand, or as
    // the increments that lead from each point to the next.
    ASSERT_TRUE(TreeItem(Tree::k_nPrograms, "POS_EXE")) << Said();
    std::string text;
    std::unique_ptr<structPOSGuideData> record = Generated(text);
    ASSERT_TRUE(record) << text;
    EXPECT_EQ(record->nActionMode, mode);
    ASSERT_EQ(record->mapSteps.size(), k_path.size()) << text;
    long long x = 0, y = 0;
    size_t i = 0;
    for (const auto& [key, s] : record->mapSteps) {
        SCOPED_TRACE("segment " + std::to_string(key));
        const structDrawnMove& drawn = k_path[i++];
        EXPECT_EQ(s->nType, drawn.nType);
        const long long fromX = x, fromY = y;
        x = incremental ? x + s->nEndX : s->nEndX;
        y = incremental ? y + s->nEndY : s->nEndY;
        EXPECT_EQ(x, drawn.x);
        EXPECT_EQ(y, drawn.y);
        if (drawn.nType != 1) {
            EXPECT_EQ(incremental ? fromX + s->nCenterX : s->nCenterX, drawn.cx);
            EXPECT_EQ(incremental ? fromY + s->nCenterY : s->nCenterY, drawn.cy);
        }
        EXPECT_EQ(s->nMaxSpeed, 50000);
    }
    EXPECT_NE(text.find("CW                 D"), std::string::npos);
    EXPECT_NE(text.find("CCW               D"), std::string::npos);

    // Called from the main program, the project compiles for the model ...
    for (const structFileProp& e : *App().GetFileList())
        if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) {
            Frame().CloseFileWindow(e.nFileID);
            CILData main;
            main.SetText("LD SM0\nCALL POS_EXE\n");
            ASSERT_TRUE(main.SaveFile(e.FileName));
        }
    // The simulator takes subroutine numbers below 256 only, and the wizard's
    // subroutine carries one of the wizard's range until its program is saved
    // from its editor: it is opened and saved there, as a user does who looks
    // it over, and becomes an ordinary subroutine with its text unchanged.
    for (const structFileProp& e : *App().GetFileList())
        if (e.Caption == "POS_EXE") {
            EXPECT_GT(e.POUID, 256);
            CMDIDocBase* doc = App().OpenFileByID(e.nFileID);
            ASSERT_TRUE(doc);
            pump();
            doc->SetModifiedFlag(true);
            ASSERT_TRUE(doc->DoFileSave()) << Said();
            Frame().CloseFileWindow(e.nFileID);
        }
    for (const structFileProp& e : *App().GetFileList())
        if (e.Caption == "POS_EXE") { EXPECT_LT(e.POUID, 64); }
    std::string saved;
    ASSERT_EQ(Generated(saved)->mapSteps.size(), k_path.size());
    ASSERT_TRUE(App().SaveCurrentProject());
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    CErrorCenter::ClearAllMessage();
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.POU"}), "") << Said();

    // ... and runs in the simulator of the model: every segment runs to its
    // end, the counter stands after the last, no run error, and the D words
    // hold the targets the drawing gave.
    platform::CRegistry registry(m_work.File("registry.txt"));
    ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, "QX310KC", m_work.File("sim"), m_sim));
    ASSERT_EQ(g_fDownloadThroughDialogs(Frame()).nProgressShown, 1) << Said();
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().ExecuteCommand(32843));
    g_fDrainComm();
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "运行")) << Said();
    const std::string segments = std::to_string(k_path.size());
    std::map<std::string, std::string> seen;
    for (int round = 0; round < 1000 && seen["D2000"] != segments; ++round) {
        seen = Watch({Elem("D2000", softaddr::kWord), Elem("SD20", softaddr::kWord)});
        platform::CMessagePort::Instance().WaitAndProcess(10);
    }
    ASSERT_EQ(seen["D2000"], segments) << "the path did not run to its end";
    EXPECT_EQ(seen["SD20"], "0");
    std::vector<structSoftAddr> targets;
    const std::vector<int> words = TargetWords(*record);
    for (int word : words) {
        targets.push_back(Elem("D" + std::to_string(word), softaddr::kDInt));
        targets.push_back(Elem("D" + std::to_string(word + 2), softaddr::kDInt));
    }
    seen = Watch(targets);
    i = 0;
    for (const auto& [key, s] : record->mapSteps) {
        EXPECT_EQ(seen["D" + std::to_string(words[i])], std::to_string(s->nEndX)) << "segment " << key;
        EXPECT_EQ(seen["D" + std::to_string(words[i] + 2)], std::to_string(s->nEndY)) << "segment " << key;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(ActionModes, PositioningDrawingRoad, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Incremental" : "Absolute"; });
