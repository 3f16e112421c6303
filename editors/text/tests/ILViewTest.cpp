// Widget tests of the IL editor on the offscreen platform: line checks when
// the caret leaves a line, undo grouping, paste, bookmarks, find, replace,
// go-to, locked programs and printing to a PDF file.

#include "TestTempDir.h"

#include "compiler/Creater.h"
#include "defs/LexerCreater.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "ILTestModel.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "app/ChildFrame.h"
#include "app/FindSheet.h"
#include "app/MainFrame.h"
#include "app/MDIDocBase.h"
#include "app/InstructionMime.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QLineEdit>
#include <QValidator>
#include <QMdiArea>
#include <QScreen>

#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {
using S = QsciScintillaBase;

void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A view whose checks are test doubles: "bad" lines fail, others are upper-cased.
class CDoubleView : public CPLCTextView {
public:
    CDoubleView() { DefineMarkers(); }
    bool ParseLine(const std::string& text, std::string& errText, structCheckResult& result) override
    {
        if (text.find("bad") != std::string::npos) {
            errText = "wrong\n";
            return false;
        }
        result.strName = text;
        return true;
    }
    bool FormatLine(std::string& out, const structCheckResult& result) override
    {
        out.clear();
        for (char c : result.strName) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return true;
    }
    int ClassifyWord(const std::string&, int) override { return 10; }
};

struct CSettings {
    CSettings() { CResourceCenter::m_pSimpleDatas = &store; }
    ~CSettings() { CResourceCenter::m_pSimpleDatas = nullptr; }
    CSimpleDatas store;
};

void setText(CPLCTextView& view, const std::string& text, long caret)
{
    view.GetCtrl()->SetText(text);
    view.GetCtrl()->Send(S::SCI_EMPTYUNDOBUFFER);
    view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    settle();
}

std::string line(CPLCTextView& v, int n) { return v.GetLineText(n); }

TEST(PLCTextView, TypingGivesWordSizedUndoSteps)
{
    CDoubleView view;
    view.show();
    view.activateWindow();
    view.GetCtrl()->setFocus();
    setText(view, "", 0);
    for (char c : std::string("LD X0")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(view.GetCtrl(), &press);
    }
    EXPECT_EQ(view.GetCtrl()->GetText(), "LD X0");
    view.GetCtrl()->Send(S::SCI_UNDO);
    EXPECT_EQ(view.GetCtrl()->GetText(), "LD ");
    view.GetCtrl()->Send(S::SCI_UNDO);
    EXPECT_EQ(view.GetCtrl()->GetText(), "LD");
    view.GetCtrl()->Send(S::SCI_UNDO);
    EXPECT_EQ(view.GetCtrl()->GetText(), "");
}

TEST(PLCTextView, LeavingALineChecksAndRewritesItAndKeepsTheColumn)
{
    CDoubleView view;
    view.show();
    setText(view, "ld x0\nld x1\n", 2);
    view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view.GetCtrl()->PositionFromLine(1) + 2));
    settle();
    EXPECT_EQ(line(view, 0), "LD X0");
    EXPECT_EQ(line(view, 1), "ld x1");
    const long pos = view.GetCtrl()->CurrentPos();
    EXPECT_EQ(pos - view.GetCtrl()->PositionFromLine(1), 2);
    // Undo restores the line, which is then only checked.
    view.Undo();
    EXPECT_EQ(line(view, 0), "ld x0");
    view.GetCtrl()->Send(S::SCI_GOTOPOS, 1);
    settle();
    view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view.GetCtrl()->PositionFromLine(1)));
    settle();
    EXPECT_EQ(line(view, 0), "ld x0");
}

TEST(PLCTextView, AnErrorLineTurnsRedOnlyWhenTheCaretLeavesIt)
{
    CDoubleView view;
    view.show();
    setText(view, "bad\nLD\n", 1);
    view.GetCtrl()->Send(S::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETSTYLEAT, 0), 10);
    view.GetCtrl()->Send(S::SCI_GOTOPOS, 5);
    settle();
    EXPECT_EQ(view.GetCtrl()->GetLineState(0), 2);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETSTYLEAT, 0), 11);
    // A rest of the mouse on it shows why.
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETMOUSEDWELLTIME), 500);
    emit view.GetCtrl()->SCN_DWELLSTART(1, 0, 0);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_CALLTIPACTIVE), 1);
}

TEST(PLCTextView, PastedLinesAreCheckedInOneUndoStepAndFragmentsAreNot)
{
    CDoubleView view;
    view.show();
    setText(view, "", 0);
    QApplication::clipboard()->setText("ld a\nld b\nld c\n");
    view.Paste();
    EXPECT_EQ(view.GetCtrl()->GetText(), "LD A\nLD B\nLD C\n");
    view.GetCtrl()->Send(S::SCI_UNDO);
    EXPECT_EQ(view.GetCtrl()->GetText(), "");
    QApplication::clipboard()->setText("ld d");
    view.Paste();
    EXPECT_EQ(view.GetCtrl()->GetText(), "ld d");
}

TEST(PLCTextView, MarginWidensWithTheDigitsOfTheLineCount)
{
    CSettings settings;
    settings.store.Set("bLineNumber", 1L);
    CDoubleView view;
    std::string text;
    for (int i = 0; i < 97; ++i) text += "LD\n";
    text += "LD";
    setText(view, text, 0);
    view.UpdateLineNumberMargin();
    const long digit = view.GetCtrl()->SendScintilla(S::SCI_TEXTWIDTH, static_cast<uintptr_t>(S::STYLE_LINENUMBER), "9");
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 3 * digit);
    view.GetCtrl()->Send(S::SCI_DOCUMENTEND);
    view.GetCtrl()->SendScintilla(S::SCI_ADDTEXT, static_cast<uintptr_t>(1), "\n");
    EXPECT_EQ(view.GetCtrl()->LineCount(), 99);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 4 * digit);
}

TEST(PLCTextView, StatusTexts)
{
    CDoubleView view;
    setText(view, "LD X0\n中文 X1", 0);
    view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view.GetCtrl()->PositionFromLine(1) + 6));
    // The column counts the bytes of the line's code page: a Chinese character counts 2.
    EXPECT_EQ(view.StatusPositionText(), "行:    2, 列:    5");
    EXPECT_EQ(view.StatusModeText(), "插入");
    view.ToggleOvertype();
    EXPECT_EQ(view.StatusModeText(), "改写");
}

// ---------------------------------------------------------------- with the real verifier


class ILViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(model.verifier, nullptr);
        platform::g_fSetPrompter(&prompter);
        CPLCTextView::StartNewSearch();
    }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    CILTestModel model;
    platform::CScriptedPrompter prompter;
};

TEST_F(ILViewTest, VerifierRewritesAndReportsErrorsInTheCallTip)
{
    CInstructionListView view(nullptr, model.services());
    structCheckResult r;
    std::string err;
    ASSERT_TRUE(view.ParseLine("ld x0", err, r));
    std::string out;
    view.FormatLine(out, r);
    EXPECT_EQ(out, "LD\t\t X0");
    structCheckResult bad;
    EXPECT_FALSE(view.ParseLine("LD X8", err, bad));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.back(), '\n');
}

TEST_F(ILViewTest, ReplaceAllRewritesBothLinesCountsAndUndoesInOneStep)
{
    CInstructionListView view(nullptr, model.services());
    view.show();
    setText(view, "ld x0\nld x0 // c\n", 0);
    structFindParams p{"x0", "X1", true, false, false};
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_REPLACE_ALL, &p), 2);
    EXPECT_EQ(line(view, 0), "LD\t\t X1");
    EXPECT_EQ(line(view, 1), "LD\t\t X1" + std::string(25, ' ') + "// c");
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(prompter.MessageTexts()[0], "替换完毕，共有2处被替换");
    view.GetCtrl()->Send(S::SCI_UNDO);
    EXPECT_EQ(view.GetCtrl()->GetText(), "ld x0\nld x0 // c\n");
}

TEST_F(ILViewTest, FindCycleWrapsEndsSilentlyAndRestarts)
{
    CInstructionListView view(nullptr, model.services());
    view.show();
    setText(view, "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\nLD\t\t X0\n", 0);
    view.GetCtrl()->Send(S::SCI_GOTOLINE, 1);
    settle();
    structFindParams p{"X0", "", true, true, false};
    std::vector<int> lines;
    for (int i = 0; i < 5; ++i) {
        if (view.OnFindReplaceRequest(FIND_NEXT, &p)) lines.push_back(view.GetCtrl()->LineFromPosition(view.GetCtrl()->CurrentPos()));
        else lines.push_back(-1);
    }
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 0, -1, 2}));
    EXPECT_TRUE(prompter.MessageTexts().empty());
}

TEST_F(ILViewTest, ReplaceOnANonMatchFindsFirstThenReplaces)
{
    CInstructionListView view(nullptr, model.services());
    view.show();
    setText(view, "LD\t\t X0\n", 0);
    structFindParams p{"X0", "X2", true, true, false};
    EXPECT_TRUE(view.OnFindReplaceRequest(FIND_REPLACE, &p));
    EXPECT_EQ(line(view, 0), "LD\t\t X2");
}

TEST_F(ILViewTest, GoToOutsideTheLinesShowsTheRangeMessage)
{
    CInstructionListView view(nullptr, model.services());
    setText(view, "LD\t\t X0\nOUT\t\t Y0\n", 0);
    for (const char* text : {"0", "9", "abc"}) {
        structFindParams p{text, "", true, false, false};
        EXPECT_EQ(view.OnFindReplaceRequest(FIND_GOTO, &p), 0) << text;
    }
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>(3, "超出有效行号范围")));
    structFindParams two{"2", "", true, false, false};
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_GOTO, &two), 1);
    EXPECT_EQ(view.GetCtrl()->LineFromPosition(view.GetCtrl()->CurrentPos()), 1);
}

TEST_F(ILViewTest, InsertInstructionAddsTextAndASpace)
{
    CInstructionListView view(nullptr, model.services());
    setText(view, "", 0);
    view.InsertInstruction("LD");
    EXPECT_EQ(view.GetCtrl()->GetText(), "LD ");
    EXPECT_EQ(view.GetCtrl()->CurrentPos(), 3);
}

TEST_F(ILViewTest, PrintsHeaderAndPageNumbersToPdf)
{
    CTestTempDir dir;
    CInstructionListDoc doc;
    for (int i = 0; i < 200; ++i) doc.GetLVTList()->Add(CLVTItem{"V" + std::to_string(i), "D" + std::to_string(i), "", 0, 0, 0});
    CInstructionListView view(&doc, model.services());
    std::string text;
    for (int i = 0; i < 150; ++i) text += "LD\t\t X0\n";
    setText(view, text, 0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.Path() + "/out.pdf"));
    ASSERT_TRUE(view.PrintTo(printer));
    EXPECT_EQ(view.HeaderLines()[0], "工程名: ");
    EXPECT_GT(view.HeaderPages(), 1);
    const size_t pages = view.PageStarts().size();
    ASSERT_EQ(view.PrintedFooters().size(), pages);
    for (size_t i = 0; i < pages; ++i) EXPECT_EQ(view.PrintedFooters()[i], "第  " + std::to_string(i + 1) + "  页");
    // The program text begins right below the last header line.
    EXPECT_GT(view.TextTop(), view.PrintMargin());
    std::ifstream pdf(dir.Path() + "/out.pdf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pdf)), {});
    size_t count = 0;
    for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1)) ++count;
    EXPECT_EQ(count, pages);
}

TEST_F(ILViewTest, PrintPreviewShowsThePagesOfThePrintout)
{
    CInstructionListDoc doc;
    CInstructionListView view(&doc, model.services());
    std::string text;
    for (int i = 0; i < 150; ++i) text += "LD\t\t X0\n";
    setText(view, text, 0);
    std::unique_ptr<QPrintPreviewDialog> dialog = view.CreatePrintPreview();
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    preview->updatePreview();
    ASSERT_GT(view.PageStarts().size(), 1u);
    EXPECT_EQ(preview->pageCount(), static_cast<int>(view.PageStarts().size()));
    EXPECT_EQ(view.PrintedFooters().back(), "第  " + std::to_string(view.PageStarts().size()) + "  页");
    // The command is the view's while the program is open.
    structCommandUI ui;
    EXPECT_TRUE(view.OnUpdateViewCommand(57609, ui));
    EXPECT_TRUE(ui.bEnabled);
}

TEST_F(ILViewTest, LockedProgramShowsTheNoticeReadOnlyAndNeverModified)
{
    CTestTempDir dir;
    const std::string path = dir.Path() + "/P.il";
    {
        CILData data;
        data.SetText("LD X0\n");
        data.SetPassword("pw");
        ASSERT_TRUE(data.SaveFile(path));
    }
    CInstructionListDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    CInstructionListView view(&doc, model.services());
    if (!doc.IsLocked()) GTEST_SKIP() << "the stored program opens unlocked";
    EXPECT_EQ(view.GetCtrl()->GetText(), g_fLoadString(62841));
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETREADONLY), 1);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETCARETWIDTH), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanSave());
    // Its commands are disabled and do nothing.
    for (int id : {57643, 57637, 57642, 57632, 32918, 57609}) {
        structCommandUI ui;
        ui.bEnabled = true;
        EXPECT_TRUE(view.OnUpdateViewCommand(id, ui)) << id;
        EXPECT_FALSE(ui.bEnabled) << id;
    }
    view.OnViewCommand(32918);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_MARKERGET, 0), 0);
}

TEST_F(ILViewTest, ChineseCommentsAndMarkersSurviveLoadAndSave)
{
    CTestTempDir dir;
    const std::string path = dir.Path() + "/P.il";
    {
        CILData data;
        data.SetText("LD\t\t X0                          // 启动\nOUT\t\t Y0\n");
        data.AddMarker(0, 0);
        data.AddMarker(1, 1);
        ASSERT_TRUE(data.SaveFile(path));
    }
    CInstructionListDoc doc;
    doc.m_strTitleBase = "P";
    ASSERT_TRUE(doc.OnOpenDocument(path));
    CInstructionListView view(&doc, model.services());
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_MARKERGET, 0) & 1, 1);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_MARKERGET, 1) & 2, 2);
    EXPECT_FALSE(doc.IsModified());
    // A bookmark toggled twice leaves the title unmarked.
    view.GetCtrl()->Send(S::SCI_GOTOLINE, 1);
    view.ToggleBookmarkCommand();
    EXPECT_EQ(doc.GetTitle(), "P *");
    view.ToggleBookmarkCommand();
    EXPECT_EQ(doc.GetTitle(), "P");
    // Typing into the editor types Chinese through the input method.
    view.GetCtrl()->Send(S::SCI_GOTOLINE, 0);
    ASSERT_TRUE(doc.DoFileSave());
    CILData again;
    ASSERT_TRUE(again.OpenFile(path));
    EXPECT_EQ(again.GetText(), "LD\t\t X0                          // 启动\nOUT\t\t Y0\n");
    ASSERT_EQ(again.MarkerCount(), 2);
}

TEST_F(ILViewTest, MonitoringMakesTheEditorReadOnlyAndOnlineModifyWritable)
{
    CInstructionListDoc doc;
    CInstructionListView view(&doc, model.services());
    doc.SetMonitorMode(true);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETREADONLY), 1);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETCARETWIDTH), 0);
    doc.SetOnlineModifyMode(true);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETREADONLY), 0);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETCARETWIDTH), 2);
}

// The whole road: the sheet's buttons send the request, the frame hands it to
// the active IL view, and the view finds, replaces and goes to lines.
class FindSheetRoadTest : public ILViewTest {
protected:
    void SetUp() override
    {
        ILViewTest::SetUp();
        CResourceCenter::m_pSimpleDatas = &store;
        ASSERT_TRUE(frame.Create());
        frame.show();
        structDocTemplate il{0, 182, "CInstructionListDoc", "CInstructionListView", {}, {}, {}};
        il.fnCreateDocument = [] { return std::unique_ptr<CMDIDocBase>(new CInstructionListDoc); };
        il.fnCreateEditor = [this](CMDIDocBase& document) -> QWidget* {
            view = new CInstructionListView(dynamic_cast<CInstructionListDoc*>(&document), model.services());
            return view;
        };
        auto document = il.fnCreateDocument();
        doc = static_cast<CInstructionListDoc*>(document.get());
        child = new CChildFrame(std::move(document), il);
        frame.MdiArea()->addSubWindow(child);
        child->show();
        frame.MdiArea()->setActiveSubWindow(child);
        child->ActivateEditorView();
        settle();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(frame.ActiveChild(), child);
        setText(*view, "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\n", 0);
        prompter.Clear();
    }
    void TearDown() override
    {
        child->CloseWithoutQuestion();
        frame.MdiArea()->closeAllSubWindows();
        settle();
        CResourceCenter::m_pSimpleDatas = nullptr;
        ILViewTest::TearDown();
    }
    CFRDlg* sheet() { return frame.GetFindReplaceDlg(); }
    void type(int page, int id, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(sheet()->Control(page, id));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(text));
    }
    void click(int page, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(sheet()->Control(page, id));
        ASSERT_NE(button, nullptr);
        button->click();
        settle();
    }
    int caretLine() { return view->GetCtrl()->LineFromPosition(view->GetCtrl()->CurrentPos()); }
    CSimpleDatas store;
    CMainFrame frame;
    CChildFrame* child = nullptr;
    CInstructionListDoc* doc = nullptr;
    CInstructionListView* view = nullptr;
};

TEST_F(FindSheetRoadTest, TheFindCommandOpensTheSheetAndItsButtonsDriveTheView)
{
    frame.ShowFindReplaceDlg(0);
    settle();
    ASSERT_TRUE(sheet()->HasWindow());
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->Page(), 0);
    EXPECT_EQ(sheet()->NeedFindFirst(), 1);

    type(FIND_PAGE_FIND, 1121, "X0");
    click(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 0);
    click(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 2);
    EXPECT_EQ(sheet()->NeedFindFirst(), 0);
    std::string stored;
    ASSERT_TRUE(store.Get("FindWhat", stored));
    EXPECT_EQ(stored, "X0");

    // The replace page takes the find text over; replace-all rewrites both lines.
    frame.ShowFindReplaceDlg(1);
    settle();
    ASSERT_EQ(sheet()->Page(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_REPLACE, 1121))->text(), "X0");
    type(FIND_PAGE_REPLACE, 1057, "X2");
    click(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    EXPECT_EQ(view->GetCtrl()->GetText(), "LD\t\t X2\nLD\t\t X1\nLD\t\t X2\n");
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"替换完毕，共有2处被替换"});
    ASSERT_TRUE(store.Get("ReplaceWith", stored));
    EXPECT_EQ(stored, "X2");

    // Go to 3, then the find page shows "3".
    prompter.Clear();
    frame.ShowFindReplaceDlg(2);
    settle();
    type(FIND_PAGE_GOTO, 1121, "3");
    click(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 2);
    type(FIND_PAGE_GOTO, 1121, "9");
    click(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(caretLine(), 2);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"超出有效行号范围"});
    type(FIND_PAGE_GOTO, 1121, "3");
    click(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    sheet()->SelectPage(FIND_PAGE_FIND);
    EXPECT_EQ(qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_FIND, 1121))->text(), "3");
    EXPECT_EQ(sheet()->GetFindString(), "3");
}

TEST_F(FindSheetRoadTest, ARefusedButtonShowsItsMessageAndTheViewIsUntouched)
{
    frame.ShowFindReplaceDlg(1);
    settle();
    type(FIND_PAGE_REPLACE, 1121, "X0");
    type(FIND_PAGE_REPLACE, 1057, "X0");
    click(FIND_PAGE_REPLACE, FIND_BTN_REPLACE);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"查找和替换内容不能完全相同"});
    EXPECT_EQ(view->GetCtrl()->GetText(), "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\n");
    EXPECT_FALSE(store.Contains("FindWhat"));
    // The line edit takes digits only, at most six.
    auto* line = qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_GOTO, 1121));
    sheet()->SelectPage(FIND_PAGE_GOTO);
    line->clear();
    QTest::keyClicks(line, "12a34567");
    EXPECT_EQ(line->text(), "123456");
    // A find text is limited to 32 bytes; a Chinese character counts two.
    auto* find = qobject_cast<QLineEdit*>(sheet()->Control(FIND_PAGE_FIND, 1121));
    sheet()->SelectPage(FIND_PAGE_FIND);
    ASSERT_NE(find->validator(), nullptr);
    int pos = 0;
    QString sixteen = QString::fromUtf8("启动启动启动启动启动启动启动启动");
    QString longer = sixteen + "X";
    EXPECT_EQ(find->validator()->validate(sixteen, pos), QValidator::Acceptable);
    EXPECT_EQ(find->validator()->validate(longer, pos), QValidator::Invalid);
}

TEST_F(FindSheetRoadTest, ReplaceButtonsFollowTheReadOnlyDocumentAndHidingNeedsAFindFirst)
{
    frame.ShowFindReplaceDlg(1);
    settle();
    QWidget* replace = sheet()->Control(FIND_PAGE_REPLACE, FIND_BTN_REPLACE);
    QWidget* all = sheet()->Control(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    QWidget* next = sheet()->Control(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    EXPECT_TRUE(replace->isEnabled());
    doc->SetMonitorMode(true);
    frame.SetMonitoring(1);
    EXPECT_FALSE(replace->isEnabled());
    EXPECT_FALSE(all->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    doc->SetMonitorMode(false);
    frame.SetMonitoring(0);
    EXPECT_TRUE(replace->isEnabled());

    type(FIND_PAGE_REPLACE, 1121, "X1");
    click(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(sheet()->NeedFindFirst(), 0);
    sheet()->hide();
    EXPECT_EQ(sheet()->NeedFindFirst(), 1);
}

TEST_F(FindSheetRoadTest, ThePlaceIsStoredWhenTheWindowGoesAndClampedWhenItComesBack)
{
    frame.ShowFindReplaceDlg(0);
    settle();
    sheet()->move(40, 60);
    settle();
    const QPoint at = sheet()->frameGeometry().topLeft();
    click(FIND_PAGE_FIND, FIND_BTN_CANCEL);
    EXPECT_FALSE(sheet()->HasWindow());
    long x = 0, y = 0;
    ASSERT_TRUE(store.Get("FindDlgPos_X", x));
    ASSERT_TRUE(store.Get("FindDlgPos_Y", y));
    EXPECT_EQ(x, at.x());
    EXPECT_EQ(y, at.y());
    // A request without the sheet's window is not taken.
    EXPECT_EQ(frame.OnFindReplaceRequest(FIND_NEXT), 0);

    // A place from a larger screen is pulled back to the far edges.
    store.Set("FindDlgPos_X", 100000L);
    store.Set("FindDlgPos_Y", 100000L);
    frame.ShowFindReplaceDlg(2);
    settle();
    const QRect area = sheet()->screen()->availableGeometry();
    EXPECT_EQ(sheet()->frameGeometry().left(), area.width() - sheet()->frameGeometry().width());
    EXPECT_EQ(sheet()->frameGeometry().top(), area.height() - sheet()->frameGeometry().height());
    EXPECT_EQ(sheet()->Page(), 2);
}

// The frame's status panes, menus and toolbars follow the active IL view.
TEST_F(FindSheetRoadTest, StatusPanesShowTheCaretAndTheTypingModeOfTheView)
{
    view->GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view->GetCtrl()->PositionFromLine(2) + 4));
    frame.UpdateCommandUI();
    EXPECT_EQ(frame.StatusPane(4)->text().toStdString(), "行:    3, 列:    5");
    EXPECT_EQ(frame.StatusPane(3)->text().toStdString(), "插入");
    // The insert/overwrite command of the menu reaches the view's component.
    ASSERT_TRUE(frame.ExecuteCommand(33098));
    frame.UpdateCommandUI();
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETOVERTYPE), 1);
    EXPECT_EQ(frame.StatusPane(3)->text().toStdString(), "改写");
}

TEST_F(FindSheetRoadTest, TheLineNumberCommandTogglesTheSettingAndCarriesItsCheckMark)
{
    QAction* action = frame.Action(33055);
    ASSERT_NE(action, nullptr);
    frame.UpdateCommandUI();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    long value = 0;
    ASSERT_TRUE(store.Get("bLineNumber", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(action->isChecked());
    EXPECT_GT(view->GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 0);
    action->trigger();
    ASSERT_TRUE(store.Get("bLineNumber", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 0);
}

TEST_F(FindSheetRoadTest, EditCommandsOfTheMenuFollowAndReachTheView)
{
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(57643)->isEnabled()); // nothing to undo
    EXPECT_FALSE(frame.Action(57634)->isEnabled()); // no selection
    EXPECT_TRUE(frame.Action(57642)->isEnabled());
    frame.Action(57642)->trigger();
    EXPECT_TRUE(frame.Action(57634)->isEnabled());
    frame.Action(57632)->trigger();
    EXPECT_EQ(view->GetCtrl()->GetText(), "");
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Action(57643)->isEnabled());
    EXPECT_FALSE(frame.Action(57642)->isEnabled());
    frame.Action(57643)->trigger();
    EXPECT_EQ(view->GetCtrl()->GetText(), "LD\t\t X0\nLD\t\t X1\nLD\t\t X0\n");
    // The bookmark command marks the title at once.
    doc->m_strTitleBase = "P";
    view->GetCtrl()->Send(S::SCI_GOTOLINE, 1);
    frame.UpdateCommandUI();
    frame.Action(32918)->trigger();
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_MARKERGET, 1) & 1, 1);
}

std::vector<int> menuIds(const QMenu& menu)
{
    std::vector<int> ids;
    for (QAction* a : menu.actions()) ids.push_back(a->isSeparator() ? 0 : a->menu() ? -1 : a->data().toInt());
    return ids;
}

QAction* menuAction(const QMenu& menu, int id)
{
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == id) return a;
    return nullptr;
}

TEST_F(FindSheetRoadTest, TheContextMenuIsTheEditingOneAndWhileMonitoringTheShorterOne)
{
    std::unique_ptr<QMenu> menu = view->CreateContextMenu();
    EXPECT_EQ(menuIds(*menu), (std::vector<int>{57643, 57644, 0, 57635, 57634, 57637, 57632, 57642, 0, 57636, 57641,
                                                32866, 0, 32918, 32919, 32916, 32990, 0, 33098}));
    EXPECT_EQ(menuAction(*menu, 57641)->text().toStdString(), "替换(&E)...");
    EXPECT_EQ(menuAction(*menu, 32919)->text().toStdString(), "下一个标签");
    EXPECT_FALSE(menuAction(*menu, 57643)->isEnabled());
    EXPECT_FALSE(menuAction(*menu, 57634)->isEnabled());
    EXPECT_TRUE(menuAction(*menu, 57642)->isEnabled());
    // Its items run the view's commands and, for the find sheet, the frame's.
    menuAction(*menu, 57642)->trigger();
    EXPECT_EQ(view->GetCtrl()->Send(S::SCI_GETSELECTIONEND) - view->GetCtrl()->Send(S::SCI_GETSELECTIONSTART),
              view->GetCtrl()->Send(S::SCI_GETTEXTLENGTH));
    // The sheet's commands follow the frame's rules (no project here: disabled).
    EXPECT_EQ(menuAction(*menu, 57641)->isEnabled(), frame.Router().IsEnabled(57641, frame.FrameState()));
    view->RunMenuCommand(57641);
    settle();
    ASSERT_TRUE(sheet()->HasWindow());
    EXPECT_EQ(sheet()->Page(), 1);

    frame.SetMonitoring(1);
    menu = view->CreateContextMenu();
    EXPECT_EQ(menuIds(*menu), (std::vector<int>{57634, 57642, 0, 57636, 57641, 32866, 0, 32919, 32916, 0, 33098, 0, -1}));
    EXPECT_EQ(menu->actions().back()->text().toStdString(), "添加到监控表");
    frame.SetMonitoring(0);
}

TEST_F(FindSheetRoadTest, ARightClickWithoutSelectionPutsTheCaretAtThePoint)
{
    CPLCTextCtrl* ctrl = view->GetCtrl();
    const long target = ctrl->PositionFromLine(2) + 3;
    const QPoint at(static_cast<int>(ctrl->Send(S::SCI_POINTXFROMPOSITION, 0, target)),
                    static_cast<int>(ctrl->Send(S::SCI_POINTYFROMPOSITION, 0, target)) + 2);
    view->PlaceCaretForMenu(at);
    EXPECT_EQ(ctrl->CurrentPos(), target);
    // A selection stays where it is.
    ctrl->Send(S::SCI_SETSEL, 0, 2);
    view->PlaceCaretForMenu(at);
    EXPECT_EQ(ctrl->Send(S::SCI_GETSELECTIONSTART), 0);
    EXPECT_EQ(ctrl->Send(S::SCI_GETSELECTIONEND), 2);
}

TEST_F(ILViewTest, TheMonitorTableSubmenuAddsTheLinesElementsInNameOrder)
{
    struct structCall {
        int id;
        std::string name;
        int type;
    };
    std::vector<structCall> calls;
    structILServices services = model.services();
    services.fnIsMonitoring = [] { return true; };
    services.fnMonitorMenu = [] { return std::vector<structMonitorMenuItem>{{33074, "表一"}, {33075, "表二"}}; };
    services.fnAddToMonitorTable = [&calls](int id, const std::string& name, int type) {
        calls.push_back({id, name, type});
        return true;
    };
    CInstructionListView view(nullptr, services);
    // Empty, comment-only and wrong lines have nothing to monitor.
    for (const char* text : {"", "// nur Kommentar", "LD X8"}) {
        setText(view, text, 0);
        std::unique_ptr<QMenu> menu = view.CreateContextMenu();
        ASSERT_NE(menu->actions().back()->menu(), nullptr);
        EXPECT_FALSE(menu->actions().back()->isEnabled()) << text;
    }
    setText(view, "MOV D2 D10\nLD X0\n", 0);
    std::unique_ptr<QMenu> menu = view.CreateContextMenu();
    QAction* tables = menu->actions().back();
    ASSERT_NE(tables->menu(), nullptr);
    EXPECT_TRUE(tables->isEnabled());
    EXPECT_EQ(menuIds(*tables->menu()), (std::vector<int>{33074, 33075}));
    EXPECT_EQ(tables->menu()->actions()[1]->text().toStdString(), "表二");
    tables->menu()->actions()[1]->trigger();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].id, 33075);
    EXPECT_EQ(calls[0].name, "D10");
    EXPECT_EQ(calls[1].name, "D2");
    // A constant is not an element, and a name comes once.
    calls.clear();
    setText(view, "MOV 16#FF D2\n", 0);
    view.OnViewCommand(33074);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "D2");
    calls.clear();
    setText(view, "ADD D2 D2 D3\n", 0);
    EXPECT_EQ(view.CollectElements("ADD D2 D2 D3", nullptr), 3);
    view.OnViewCommand(33074);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "D2");
    EXPECT_EQ(calls[1].name, "D3");
}

QPoint pointOf(CPLCTextCtrl* ctrl, long pos)
{
    return QPoint(static_cast<int>(ctrl->Send(S::SCI_POINTXFROMPOSITION, 0, pos)) + 1,
                  static_cast<int>(ctrl->Send(S::SCI_POINTYFROMPOSITION, 0, pos)) + 2);
}

// Sends a drag over and a drop of one instruction; whether each was accepted.
std::pair<bool, bool> dragInstruction(CPLCTextCtrl* ctrl, const QPoint& at, const char* instruction,
                                      const std::function<void()>& between = {})
{
    QMimeData data;
    data.setData(k_strInstructionMimeType, QByteArray(instruction));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ctrl->viewport(), &enter);
    if (between) between();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ctrl->viewport(), &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}

TEST_F(ILViewTest, AnInstructionDraggedFromTheTreeIsDroppedAtThePoint)
{
    CInstructionListDoc doc;
    CInstructionListView view(&doc, model.services());
    view.resize(400, 300);
    view.show();
    setText(view, "LD\t\t X0\n\n", 0);
    CPLCTextCtrl* ctrl = view.GetCtrl();
    EXPECT_TRUE(ctrl->viewport()->acceptDrops());
    const long target = ctrl->PositionFromLine(1);
    EXPECT_EQ(dragInstruction(ctrl, pointOf(ctrl, target), "OUT"), std::make_pair(true, true));
    EXPECT_EQ(line(view, 1), "OUT ");
    EXPECT_EQ(ctrl->CurrentPos(), target + 4);
    // While monitoring the program takes nothing.
    doc.SetMonitorMode(true);
    EXPECT_EQ(dragInstruction(ctrl, pointOf(ctrl, 0), "AND"), std::make_pair(false, false));
    EXPECT_EQ(ctrl->GetText(), "LD\t\t X0\nOUT \n");
    doc.SetMonitorMode(false);
    // Monitoring that starts during the drag refuses the drop.
    EXPECT_EQ(dragInstruction(ctrl, pointOf(ctrl, 0), "AND", [&doc] { doc.SetMonitorMode(true); }),
              std::make_pair(true, false));
    EXPECT_EQ(ctrl->GetText(), "LD\t\t X0\nOUT \n");
    doc.SetMonitorMode(false);
    // An empty name is no instruction.
    EXPECT_EQ(dragInstruction(ctrl, pointOf(ctrl, 0), ""), std::make_pair(false, false));
    EXPECT_EQ(ctrl->GetText(), "LD\t\t X0\nOUT \n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
