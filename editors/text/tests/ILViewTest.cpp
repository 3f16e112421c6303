// Widget tests of the IL editor on the offscreen platform: line checks when
// the caret leaves a line, undo grouping, paste, bookmarks, find, replace,
// go-to, locked programs and printing to a PDF file. The road through the
// main frame's find sheet is tested in app/tests/ILFindSheetRoadTest.cpp.

#include "TestTempDir.h"

#include "compiler/Creater.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "defs/MessageCodes.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "ILViewFixture.h"
#include "editors/text/PLCTextCtrl.h"
#include "editors/text/TipText.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/SimpleDatas.h"
#include "platform/ByteStream.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "docview/InstructionMime.h"
#include "docview/MDIDocBase.h"
#include "MenuTestSupport.h"
#include "platform/tests/ShownPrompts.h"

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

// The component's call tip window over the view, or null.
QWidget* callTipWindow()
{
    for (QWidget* w : QApplication::allWidgets())
        if (QString(w->metaObject()->className()).contains("CallTip") && w->isVisible()) return w;
    return nullptr;
}

TEST(PLCTextView, ALongReasonStaysInsideTheWindowAndARestPastTheLineEndStillShowsIt)
{
    // A line in error whose reason repeats the whole line before the message.
    class CLongReasonView : public CDoubleView {
    public:
        bool ParseLine(const std::string& text, std::string& errText, structCheckResult& result) override
        {
            if (text.find("bad") == std::string::npos) return CDoubleView::ParseLine(text, errText, result);
            errText = text + ":输入了错误的指令\n";
            return false;
        }
    } view;
    view.resize(420, 240);
    view.show();
    std::string line = "bad";
    for (int i = 0; i < 40; ++i) line += " X" + std::to_string(i);
    setText(view, line + "\nLD\n", 1);
    view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view.GetCtrl()->PositionFromLine(1)));
    settle();
    ASSERT_EQ(view.GetCtrl()->GetLineState(0), 2);
    // The mouse rests near the window's right edge, on the long line.
    const long y = view.GetCtrl()->Send(S::SCI_POINTYFROMPOSITION, 0, 0) + 2;
    const int x = view.GetCtrl()->viewport()->width() - 20;
    const long at = view.GetCtrl()->SendScintilla(S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), y);
    emit view.GetCtrl()->SCN_DWELLSTART(static_cast<int>(at), x, static_cast<int>(y));
    ASSERT_EQ(view.GetCtrl()->Send(S::SCI_CALLTIPACTIVE), 1);
    QWidget* tip = callTipWindow();
    ASSERT_NE(tip, nullptr);
    const QRect area(view.GetCtrl()->viewport()->mapToGlobal(QPoint(0, 0)), view.GetCtrl()->viewport()->size());
    const QRect shown(tip->mapToGlobal(QPoint(0, 0)), tip->size());
    EXPECT_GE(shown.left(), area.left());
    EXPECT_LE(shown.right(), area.right()) << "the tip runs off the window";
    view.GetCtrl()->Send(S::SCI_CALLTIPCANCEL);

    // A short line in error: resting the mouse right of its end still names the reason.
    setText(view, "bad\nLD\n", 1);
    view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view.GetCtrl()->PositionFromLine(1)));
    settle();
    ASSERT_EQ(view.GetCtrl()->GetLineState(0), 2);
    emit view.GetCtrl()->SCN_DWELLSTART(-1, 300, static_cast<int>(y));
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_CALLTIPACTIVE), 1);
}

TEST(TipText, LongLinesBreakToTheWidthAtABlankNearTheEndOrBetweenCharacters)
{
    const auto chars = [](std::string_view s) {
        int n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    struct Case {
        std::string text;
        int width;
        std::string wrapped;
    } cases[] = {
        {"short", 10, "short"},
        {"LD X0 AND X1 OUT Y0", 10, "LD X0 AND\nX1 OUT Y0"},
        {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
        {"输入了错误的指令", 3, "输入了\n错误的\n指令"},
        {"first line\nsecond", 6, "first\nline\nsecond"},
        {"", 4, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(g_fWrapTipText(c.text, c.width, chars), c.wrapped) << c.text;
}

TEST(TipText, ALongRepeatedLineIsShortenedSoTheMessageComesFirst)
{
    EXPECT_EQ(g_fShortenTipArgument("LD X0", 8), "LD X0");
    EXPECT_EQ(g_fShortenTipArgument("abcdefghijkl", 7), "abc…jkl");
    EXPECT_EQ(g_fShortenTipArgument("输入了错误的指令啊", 5), "输入…令啊");
    // The verifier's reason of a long line: the message within the first characters.
    std::string line = "LD";
    for (int i = 0; i < 40; ++i) line += " X" + std::to_string(i);
    structCheckResult result;
    result.arrErrorCode = {msgcode::WrongInstruction};
    result.arrErrorText = {line};
    result.arrErrorNumber = {-1};
    const std::string tip = CPLCTextView::VerifierErrorText(result);
    EXPECT_LT(tip.size(), 60u) << tip;
    EXPECT_NE(tip.find("LD X0"), std::string::npos) << tip;
    EXPECT_NE(tip.find("X39"), std::string::npos) << tip;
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
    // Room for one digit more than the last line number has, and a little padding.
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 3 * digit + 4);
    view.GetCtrl()->Send(S::SCI_DOCUMENTEND);
    view.GetCtrl()->SendScintilla(S::SCI_ADDTEXT, static_cast<uintptr_t>(1), "\n");
    EXPECT_EQ(view.GetCtrl()->LineCount(), 99);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 4 * digit + 4);
}

TEST(PLCTextView, AProgramGrowingFromOneLineKeepsRoomForTwoDigitNumbers)
{
    CSettings settings;
    settings.store.Set("bLineNumber", 1L);
    // Another view with many lines says nothing of this one's margin.
    CDoubleView other;
    std::string many;
    for (int i = 0; i < 40; ++i) many += "LD\n";
    setText(other, many, 0);
    CDoubleView view;
    setText(view, "LD", 0);
    view.UpdateLineNumberMargin();
    const long digit = view.GetCtrl()->SendScintilla(S::SCI_TEXTWIDTH, static_cast<uintptr_t>(S::STYLE_LINENUMBER), "9");
    const long ten = view.GetCtrl()->SendScintilla(S::SCI_TEXTWIDTH, static_cast<uintptr_t>(S::STYLE_LINENUMBER), "10");
    for (int i = 0; i < 12; ++i) {
        view.GetCtrl()->Send(S::SCI_DOCUMENTEND);
        view.GetCtrl()->SendScintilla(S::SCI_ADDTEXT, static_cast<uintptr_t>(3), "\nLD");
    }
    ASSERT_EQ(view.GetCtrl()->LineCount(), 13);
    EXPECT_GE(view.GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), ten + digit);
    EXPECT_EQ(view.MarginDigits(), 2);
    // A hundred lines and more widen it.
    for (int i = 0; i < 90; ++i) {
        view.GetCtrl()->Send(S::SCI_DOCUMENTEND);
        view.GetCtrl()->SendScintilla(S::SCI_ADDTEXT, static_cast<uintptr_t>(3), "\nLD");
    }
    EXPECT_EQ(view.MarginDigits(), 3);
    EXPECT_EQ(view.GetCtrl()->Send(S::SCI_GETMARGINWIDTHN, 0), 4 * digit + 4);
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

// A line with an instruction only the compiler writes says so in the call
// tip; an unknown word is a wrong instruction.
TEST_F(ILViewTest, CompilerOnlyInstructionsAreRefusedAsSuch)
{
    ILexerCreater creater;
    CErrorTextSource texts(creater.CreateErrorLexer());
    CErrorCenter::SetErrorTextSource(&texts);
    CInstructionListView view(nullptr, model.services());
    struct Case {
        const char* line;
        const char* said;
    } cases[] = {
        {"FEND", "FEND:该指令由编译器自动生成，不能写在程序中\n"},
        {"sret", "SRET:该指令由编译器自动生成，不能写在程序中\n"},
        {"SBR 3", "SBR:该指令由编译器自动生成，不能写在程序中\n"},
        {"FENDX", "FENDX:输入了错误的指令\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        structCheckResult r;
        std::string err;
        EXPECT_FALSE(view.ParseLine(c.line, err, r));
        EXPECT_EQ(err, c.said);
    }
    CErrorCenter::SetErrorTextSource(nullptr);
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
    EXPECT_EQ(g_fMessageAt(prompter, 0), "替换完毕，共有2处被替换");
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
    // A program stored with a password opens locked: anything else is a fault of the locking.
    ASSERT_TRUE(doc.IsLocked());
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

TEST_F(ILViewTest, SymbolAddressingShowsTheNamesOfTheGlobalTableAndBack)
{
    CGVTList globals;
    globals.Add(CGVTItem{"Start", "X0", "", 1, 0});
    globals.Add(CGVTItem{"Lamp", "Y0", "", 1, 0});
    structILServices services = model.services();
    services.fnGlobals = [&globals]() -> CGVTList* { return &globals; };
    CInstructionListDoc doc;
    CInstructionListView view(&doc, services);
    setText(view, "LD\t\t X0\nOUT\t\t Y0\nLD\t\t X1\n", 0);
    doc.SetShowSymbol(true);
    settle();
    EXPECT_TRUE(view.GetShowSymbol());
    const std::string named = view.GetCtrl()->GetText();
    // Where the table names an address the name stands; other addresses stay.
    EXPECT_NE(named.find("Start"), std::string::npos) << named;
    EXPECT_NE(named.find("Lamp"), std::string::npos) << named;
    EXPECT_EQ(named.find(" X0"), std::string::npos) << named;
    EXPECT_NE(named.find("X1"), std::string::npos) << named;
    doc.SetShowSymbol(false);
    settle();
    const std::string addressed = view.GetCtrl()->GetText();
    EXPECT_EQ(addressed.find("Start"), std::string::npos) << addressed;
    EXPECT_NE(addressed.find("X0"), std::string::npos) << addressed;
    EXPECT_NE(addressed.find("Y0"), std::string::npos) << addressed;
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
    view.ToggleBookmark();
    EXPECT_EQ(doc.GetTitle(), "P *");
    view.ToggleBookmark();
    EXPECT_EQ(doc.GetTitle(), "P");
    // Typing into the editor types Chinese through the input method.
    view.GetCtrl()->Send(S::SCI_GOTOLINE, 0);
    ASSERT_TRUE(doc.DoFileSave());
    CILData again;
    ASSERT_TRUE(again.OpenFile(path));
    EXPECT_EQ(again.GetText(), "LD\t\t X0                          // 启动\nOUT\t\t Y0\n");
    ASSERT_EQ(again.MarkerCount(), 2);
}

// A program file of the first format (written before lines were kept in
// their normal form, and before programs had local variables) opens with
// every line rewritten in normal form and its wrong lines marked, without
// the modified mark; a file of the current format opens as it was stored.
TEST_F(ILViewTest, AProgramOfTheFirstFormatOpensWithItsLinesInNormalFormAndChecked)
{
    CTestTempDir dir;
    const std::string text = "ld x0\nLD X8\nout y0\n";
    const std::string oldPath = dir.Path() + "/OLD.il";
    {
        platform::CByteWriter body;
        CBaseData::PutText(body, text);
        body.PutU32(0); // markers
        body.PutI32(0); // addresses, not symbols
        body.PutU32(0); // line origins
        platform::CByteWriter file;
        file.PutBytes("TVKDILPG");
        file.PutU16(1);
        file.PutU16(0);
        file.PutSizedBytes(body.Bytes());
        uint32_t sum = 0;
        for (unsigned char c : body.Bytes()) sum += c;
        file.PutU32(sum);
        std::ofstream(oldPath, std::ios::binary) << file.Take();
    }
    CInstructionListDoc doc;
    doc.m_strTitleBase = "OLD";
    ASSERT_TRUE(doc.OnOpenDocument(oldPath));
    ASSERT_TRUE(doc.Data()->IsVersion1Dot0());
    CInstructionListView view(&doc, model.services());
    EXPECT_EQ(view.GetCtrl()->GetText(), "LD\t\t X0\nLD X8\nOUT\t\t Y0\n");
    EXPECT_EQ(view.GetCtrl()->GetLineState(0), 1);
    EXPECT_EQ(view.GetCtrl()->GetLineState(1), 2);
    EXPECT_EQ(view.GetCtrl()->GetLineState(2), 1);
    EXPECT_FALSE(doc.IsDataModified());
    EXPECT_EQ(doc.GetTitle(), "OLD");

    const std::string currentPath = dir.Path() + "/NEW.il";
    CILData current;
    current.SetText(text);
    ASSERT_TRUE(current.SaveFile(currentPath));
    CInstructionListDoc stored;
    ASSERT_TRUE(stored.OnOpenDocument(currentPath));
    CInstructionListView storedView(&stored, model.services());
    EXPECT_EQ(storedView.GetCtrl()->GetText(), text);
    EXPECT_EQ(storedView.GetCtrl()->GetLineState(1), 1);
}

// The program's local variables are the document's for the pane, and a
// save writes them back with the text.
TEST_F(ILViewTest, LocalVariablesComeWithTheProgramAndGoBackWithIt)
{
    CTestTempDir dir;
    const std::string path = dir.Path() + "/SUB.il";
    {
        CILData data;
        data.SetText("LD\t\t X1\nOUT\t\t Y1\n");
        data.GetLVTList().Add({"start", "LM0", "", LVT_IN, 1, 0});
        data.GetLVTList().Add({"count", "LM16", "", LVT_OUT, 2, 0});
        ASSERT_TRUE(data.SaveFile(path));
    }
    CInstructionListDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    CInstructionListView view(&doc, model.services());
    ASSERT_NE(doc.GetLVTList(), nullptr);
    ASSERT_EQ(doc.GetLVTList()->GetCount(), 2);
    EXPECT_EQ(doc.GetLVTList()->Items()[1].strName, "count");
    doc.GetLVTList()->Items()[1].strComment = "pieces";
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoFileSave());
    CILData again;
    ASSERT_TRUE(again.OpenFile(path));
    ASSERT_EQ(again.GetLVTList().GetCount(), 2);
    EXPECT_EQ(again.GetLVTList().Items()[0].strName, "start");
    EXPECT_EQ(again.GetLVTList().Items()[1].strComment, "pieces");
    EXPECT_EQ(again.GetText(), "LD\t\t X1\nOUT\t\t Y1\n");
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
