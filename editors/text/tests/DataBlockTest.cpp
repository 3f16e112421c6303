// The data-block editor: the normal form of its lines, breaking long lines,
// and on the offscreen platform its view: line checks when the caret leaves
// a line, the markers kept in the file, read-only while monitoring, go-to,
// paste and the overwrite mode.

#include "TestTempDir.h"

#include "ILViewFixture.h"
#include "compiler/Creater.h"
#include "compiler/Executer.h"
#include "defs/MessageCodes.h"
#include "docview/tests/FakeEditorHost.h"
#include "editors/text/DBLineFormat.h"
#include "editors/text/DataBlockDoc.h"
#include "editors/text/DataBlockView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/TextCodec.h"
#include "tests/support/ReferenceImage.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace {
using S = QsciScintillaBase;

// A data-block verifier: "Dn" or "Rn" (any case) then numbers, or numbers
// alone, separated by blanks or commas, with an optional "//" comment.
class CFakeDBVerifier : public IExecuter {
public:
    int ExecuteVerify(const char* text, structCheckResult* result, unsigned) override
    {
        ++calls;
        std::string line(text);
        const size_t slash = line.find("//");
        if (slash != std::string::npos) {
            result->strComment = line.substr(slash);
            line.resize(slash);
        }
        for (char& c : line)
            if (c == ',') c = ' ';
        std::istringstream in(line);
        std::string item;
        while (in >> item) {
            const bool reg = result->lstOperandText.empty() && (std::toupper(item[0]) == 'D' || std::toupper(item[0]) == 'R');
            const bool number = item.find_first_not_of("-0123456789") == std::string::npos;
            if (!reg && !number) {
                result->arrErrorCode.push_back(msgcode::SymbolUndefined);
                result->arrErrorText.push_back(item);
                result->arrErrorNumber.push_back(-1);
                return 0;
            }
            result->lstOperandText.push_back(item);
        }
        return 1;
    }
    int calls = 0;
};

struct CSettings {
    CSettings() { CResourceCenter::m_pSimpleDatas = &store; }
    ~CSettings() { CResourceCenter::m_pSimpleDatas = nullptr; }
    CSimpleDatas store;
};

void key(QWidget* w, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    settle();
}

class DataBlockViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        view.show();
    }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    CSettings settings;
    CFakeDBVerifier verifier;
    platform::CScriptedPrompter prompter;
    CDBDoc doc;
    CDBView view{&doc, [this] { return static_cast<IExecuter*>(&verifier); }};
    CPLCTextCtrl* ctrl() { return view.GetCtrl(); }
    void caretTo(int line, int column = 0)
    {
        ctrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(ctrl()->PositionFromLine(line) + column));
        settle();
    }
};

} // namespace

TEST(DBLineFormat, NormalFormOfALine)
{
    struct Case {
        std::vector<std::string> items;
        std::string comment, expected;
    } cases[] = {
        {{}, "// only a comment", "// only a comment"},
        {{}, "", ""},
        {{"1", "2"}, "", "        1, 2"},
        {{"d10", "5"}, "", "D10     5"},
        {{"r0"}, "", "R0      "},
        {{"D0", "1", "2", "3"}, "// c", "D0      1, 2, 3             // c"},
        {{"D0", "100000", "200000", "300000", "400000"}, "//c", "D0      100000, 200000, 300000, 400000//c"},
    };
    for (const Case& c : cases) EXPECT_EQ(g_fFormatDBLine(c.items, c.comment), c.expected) << c.expected;
    // The value sits at character 9, the comment at 29.
    const std::string line = g_fFormatDBLine({"D0", "7"}, "// x");
    EXPECT_EQ(line.find('7'), 8u);
    EXPECT_EQ(line.find("//"), 28u);
}

TEST(DBLineFormat, LongCommentsBreakBetweenCharactersCountedInGbkBytes)
{
    // A comment of 999 ASCII bytes and a Chinese character: 1001 bytes,
    // broken before the character; the rest is a comment again.
    const std::string longLine = "//" + std::string(997, 'a') + "中b";
    const std::string broken = g_fBreakDBLines(longLine, 1000);
    EXPECT_EQ(broken, "//" + std::string(997, 'a') + "\n//中b");
    EXPECT_TRUE(platform::g_fIsValidUtf8(broken));
    EXPECT_EQ(g_fBreakDBLines("abc\ndef", 1000), "abc\ndef");
    // Pasted text: CR LF and a lone CR become LF, long lines break.
    EXPECT_EQ(g_fNormalizeDBPaste("D0 1\r\nD1 2\rD2 3\n"), "D0 1\nD1 2\nD2 3\n");
    // A single item wider than the limit is never cut: it stays whole.
    const std::string pasted = g_fNormalizeDBPaste(std::string(1500, '1') + "\r\n");
    EXPECT_EQ(pasted, std::string(1500, '1') + "\n");
}

TEST_F(DataBlockViewTest, LeavingALineChecksItMarksErrorsAndRewritesValidOnes)
{
    setText(view, "d0 1,2\nD1 xx\nD2 3\n", 0);
    caretTo(1);
    EXPECT_EQ(view.GetLineText(0), "D0      1, 2");
    // The invalid line left downwards: "!" and the error colour.
    caretTo(2);
    EXPECT_TRUE(view.HasErrorMarker(1));
    EXPECT_EQ(ctrl()->GetLineState(1), 2);
    EXPECT_EQ(view.GetLineText(1), "D1 xx");
    // Corrected and left again: both go.
    ctrl()->Send(S::SCI_SETTARGETSTART, static_cast<unsigned long>(ctrl()->PositionFromLine(1)));
    ctrl()->Send(S::SCI_SETTARGETEND, static_cast<unsigned long>(ctrl()->LineEndPosition(1)));
    ctrl()->SendScintilla(S::SCI_REPLACETARGET, 5UL, "D1 44");
    caretTo(1);
    caretTo(2);
    EXPECT_FALSE(view.HasErrorMarker(1));
    EXPECT_EQ(ctrl()->GetLineState(1), 1);
    EXPECT_EQ(view.GetLineText(1), "D1      44");
}

TEST_F(DataBlockViewTest, AWrongLineTellsItsReasonWhenTheMouseRestsOnIt)
{
    setText(view, "D0 1\nD1 xx\nD2 3\n", 0);
    caretTo(1);
    caretTo(2);
    ASSERT_TRUE(view.HasErrorMarker(1));
    // The mouse rests on the line, right of its short text.
    const long y = ctrl()->Send(S::SCI_POINTYFROMPOSITION, 0, ctrl()->PositionFromLine(1)) + 2;
    emit ctrl()->SCN_DWELLSTART(-1, 300, static_cast<int>(y));
    EXPECT_EQ(ctrl()->Send(S::SCI_CALLTIPACTIVE), 1);
    emit ctrl()->SCN_DWELLEND(-1, 0, 0);
    EXPECT_EQ(ctrl()->Send(S::SCI_CALLTIPACTIVE), 0);
    // On a valid line nothing shows.
    const long y0 = ctrl()->Send(S::SCI_POINTYFROMPOSITION, 0, 0) + 2;
    emit ctrl()->SCN_DWELLSTART(-1, 300, static_cast<int>(y0));
    EXPECT_EQ(ctrl()->Send(S::SCI_CALLTIPACTIVE), 0);
}

// The compiler library's own verifier behind the view, as the application
// creates it for a model with D0..D7999 and no R registers.
class DataBlockRealVerifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        view.resize(520, 170);
        view.show();
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        if (verifier) verifier->ReleaseVerifier();
    }
    CSettings settings;
    platform::CScriptedPrompter prompter;
    IExecuter* verifier = ICreater().CreateDBVerifier(0, 7999, 0);
    CDBDoc doc;
    CDBView view{&doc, [this] { return verifier; }};
    void caretTo(int line)
    {
        view.GetCtrl()->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(view.GetCtrl()->PositionFromLine(line)));
        settle();
    }
};

TEST_F(DataBlockRealVerifierTest, LinesAreCheckedAndWrittenInNormalForm)
{
    ASSERT_NE(verifier, nullptr);
    setText(view, "d10 1,2 // start\nD8000 5\nR0 1\n  // note\n-7 , 8\n", 0);
    for (int line = 1; line <= 5; ++line) caretTo(line);
    EXPECT_EQ(view.GetLineText(0), "D10     1, 2                // start");
    // Beyond the model's last D register, and an R register the model lacks.
    EXPECT_TRUE(view.HasErrorMarker(1));
    EXPECT_EQ(view.GetLineText(1), "D8000 5");
    EXPECT_TRUE(view.HasErrorMarker(2));
    EXPECT_EQ(view.GetLineText(3), "// note");
    EXPECT_FALSE(view.HasErrorMarker(4));
    EXPECT_EQ(view.GetLineText(4), "        -7, 8");
}

// A register written with leading zeros fills its 8 columns: its normal form
// keeps a blank before the first value, which would else become part of the
// register's number.
TEST_F(DataBlockRealVerifierTest, ALongRegisterKeepsABlankBeforeItsFirstValue)
{
    setText(view, "d00000001 5,6\nd0000001 7\n", 0);
    caretTo(1);
    caretTo(2);
    EXPECT_EQ(view.GetLineText(0), "D00000001 5, 6");
    EXPECT_EQ(view.GetLineText(1), "D0000001 7");
    EXPECT_FALSE(view.HasErrorMarker(0));
    EXPECT_FALSE(view.HasErrorMarker(1));
}

TEST_F(DataBlockRealVerifierTest, TheViewDrawsAsTheReference)
{
    setText(view, "d0 1,2,3 // speeds\nD1 xx\n// the end\n", 0);
    caretTo(1);
    caretTo(2);
    caretTo(3);
    ASSERT_TRUE(view.HasErrorMarker(1));
    // No blinking caret in the picture.
    view.GetCtrl()->Send(S::SCI_SETCARETSTYLE, 0);
    settle();
    g_fExpectMatchesReference(view.grab().toImage(), TARVIK_TEST_DATA_DIR "/db-view.png");
}

TEST_F(DataBlockViewTest, EnterRewritesTheLineAndOneUndoRevertsBoth)
{
    setText(view, "d5 9", 4);
    view.GetCtrl()->setFocus();
    key(ctrl(), Qt::Key_Return, "\r");
    settle();
    EXPECT_EQ(ctrl()->GetText(), "D5      9\n");
    view.Undo();
    settle();
    EXPECT_EQ(ctrl()->GetText(), "d5 9");
}

TEST_F(DataBlockViewTest, PageDownLeavesTheLineUnchecked)
{
    setText(view, "D0 bad\nD1 1\n", 0);
    key(ctrl(), Qt::Key_PageDown);
    EXPECT_NE(ctrl()->LineFromPosition(ctrl()->CurrentPos()), 0);
    EXPECT_FALSE(view.HasErrorMarker(0));
    caretTo(0);
    key(ctrl(), Qt::Key_Down);
    EXPECT_TRUE(view.HasErrorMarker(0));
}

TEST_F(DataBlockViewTest, ABlankLineLosesItsMarkersOnKeyRelease)
{
    setText(view, "\t\nD1 1\n", 0);
    view.MarkLineError(0, true);
    key(ctrl(), Qt::Key_Shift);
    EXPECT_FALSE(view.HasErrorMarker(0));
    EXPECT_EQ(ctrl()->GetLineState(0), 1);
}

TEST_F(DataBlockViewTest, ErrorMarkersAndBookmarksAreSavedTheColourNever)
{
    CTestTempDir dir;
    const std::string path = dir.Path() + "/DatBlock.DB";
    setText(view, "D0 x\nD1 1\n", 0);
    caretTo(1);
    ASSERT_TRUE(view.HasErrorMarker(0));
    ctrl()->MarkerAdd(1, 0);
    std::ofstream(path).put('\n');
    doc.SetPathName(path, false);
    ASSERT_TRUE(doc.DoFileSave());
    CDBData saved;
    ASSERT_TRUE(saved.OpenFile(path));
    std::vector<int> types;
    for (int i = 0; i < saved.MarkerCount(); ++i) {
        structTextMarker m;
        saved.GetMarker(i, m);
        types.push_back(m.nType);
    }
    EXPECT_EQ(types, (std::vector<int>{k_nDBMarkerError, k_nDBMarkerBookmark}));

    CDBDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    CDBView second(&again, [this] { return static_cast<IExecuter*>(&verifier); });
    EXPECT_TRUE(second.HasErrorMarker(0));
    EXPECT_EQ(second.GetCtrl()->GetLineState(0), 2);
    EXPECT_EQ(second.GetCtrl()->Send(S::SCI_MARKERGET, 1) & 1, 1);
    EXPECT_FALSE(again.IsModified());
}

TEST_F(DataBlockViewTest, ReadOnlyWhileMonitoringOrInOnlineModify)
{
    for (int mode = 0; mode < 2; ++mode) {
        CFakeEditorHost host;
        CFakeEditorHost::CInstalled installed(host);
        host.nMonitoring = mode == 0 ? 1 : 0;
        host.bOnlineModify = mode == 1;
        CDBDoc document;
        CDBView shown(&document, [this] { return static_cast<IExecuter*>(&verifier); });
        EXPECT_EQ(shown.GetCtrl()->Send(S::SCI_GETREADONLY), 1);
        verifier.calls = 0;
        EXPECT_TRUE(shown.CheckLine(0, false));
        EXPECT_EQ(verifier.calls, 0);
        shown.PasteText("D0 1\n");
        EXPECT_EQ(shown.GetCtrl()->GetText(), "");
    }
}

TEST_F(DataBlockViewTest, GoToTheFirstLineBeyondTheLastAndZero)
{
    setText(view, "D0 1\nD1 2\nD2 3", 0);
    structFindParams request;
    request.strFind = "1";
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_GOTO, &request), 1);
    EXPECT_EQ(ctrl()->Send(S::SCI_GETSELECTIONSTART), 0);
    EXPECT_TRUE(prompter.Prompts().empty());
    request.strFind = "4";
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_GOTO, &request), 0);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{g_fLoadString(62270)});
    request.strFind = "0";
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_GOTO, &request), 0);
    request.strFind = "abc";
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_GOTO, &request), 0);
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
}

TEST_F(DataBlockViewTest, PasteTakesLineFeedsOnlyAndBreaksLongLines)
{
    setText(view, "", 0);
    view.PasteText("D0 1\r\nD1 2\r\n");
    EXPECT_EQ(ctrl()->GetText(), "D0      1\nD1      2\n");
    setText(view, "", 0);
    view.PasteText("// " + std::string(1200, 'x'));
    EXPECT_EQ(ctrl()->LineCount(), 2);
    EXPECT_LE(view.GetLineText(0).size(), k_nDBMaxLineBytes);
}

// A text with a NUL character (which would end its line for the compiler
// and drop the values behind it) is not pasted: the user is told, and the
// block stays as it was.
TEST_F(DataBlockViewTest, ATextWithANulCharacterIsNotPasted)
{
    setText(view, "D0 1\n", 0);
    view.show();
    ctrl()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("D1 2, 3") + QChar(0) + QStringLiteral("4, 5\r\n"));
    QTest::keyClick(ctrl(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(ctrl()->GetText(), "D0 1\n");
    ASSERT_EQ(prompter.MessageTexts(),
              std::vector<std::string>{"粘贴的文本含有空字符（NUL），数据块不能接受这样的文本，未粘贴。"});
    // Without it the same text goes in.
    QGuiApplication::clipboard()->setText(QStringLiteral("D1 2, 3 4, 5\r\n"));
    QTest::keyClick(ctrl(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(ctrl()->GetText(), "D1      2, 3, 4, 5\nD0 1\n");
}

TEST_F(DataBlockViewTest, TheOverwriteModeIsKeptForTheNextView)
{
    key(ctrl(), Qt::Key_Insert);
    EXPECT_EQ(ctrl()->Send(S::SCI_GETOVERTYPE), 1);
    EXPECT_EQ(settings.store.GetNumber("bILOvrMode"), 1);
    CDBDoc other;
    CDBView next(&other);
    EXPECT_EQ(next.GetCtrl()->Send(S::SCI_GETOVERTYPE), 1);
    // Enter on the last line in overwrite mode adds a line.
    setText(next, "D0 1", 4);
    key(next.GetCtrl(), Qt::Key_Return, "\r");
    EXPECT_EQ(next.GetCtrl()->LineCount(), 2);
    next.ToggleOvertype();
    EXPECT_EQ(settings.store.GetNumber("bILOvrMode"), 0);
}

TEST_F(DataBlockViewTest, ReplaceAllCountsEveryHitChecksEachLineOnceAndUndoesInOneStep)
{
    setText(view, "D0 7 7\nD1 1\nD2 7\n", 12);
    structFindParams request;
    request.strFind = "7";
    request.strReplace = "8";
    request.bWholeWord = true;
    verifier.calls = 0;
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_REPLACE_ALL, &request), 3);
    EXPECT_EQ(verifier.calls, 2); // lines 0 and 2, once each
    EXPECT_EQ(ctrl()->GetText(), "D0      8, 8\nD1 1\nD2      8\n");
    EXPECT_EQ(ctrl()->CurrentPos(), 0);
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
    view.Undo();
    EXPECT_EQ(ctrl()->GetText(), "D0 7 7\nD1 1\nD2 7\n");
    // No hit: no message.
    request.strFind = "99";
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_REPLACE_ALL, &request), 0);
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
}

TEST_F(DataBlockViewTest, FindWithTheCaretInsideAHitFindsThatHit)
{
    setText(view, "D0 1234 1234\n", 5); // inside the first "1234"
    structFindParams request;
    request.strFind = "1234";
    EXPECT_EQ(view.OnFindReplaceRequest(FIND_NEXT, &request), 1);
    EXPECT_EQ(ctrl()->Send(S::SCI_GETSELECTIONSTART), 3);
    EXPECT_EQ(ctrl()->Send(S::SCI_GETSELECTIONEND), 7);
}

TEST_F(DataBlockViewTest, PrintingAnEmptyDataBlockGivesTheHeaderOnly)
{
    CTestTempDir dir;
    setText(view, "", 0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.Path() + "/db.pdf"));
    ASSERT_TRUE(view.PrintTo(printer));
    ASSERT_EQ(view.HeaderLines().size(), 4u);
    EXPECT_EQ(view.HeaderLines()[0], g_fLoadString(63104));
    EXPECT_EQ(view.HeaderLines()[1], g_fLoadString(63105));
    EXPECT_EQ(view.PrintedFooters().size(), 1u);
}

TEST_F(DataBlockViewTest, TheContextMenuOffersEditingAndUndoOnlyWhenThereIsSomething)
{
    setText(view, "D0 1", 0);
    std::unique_ptr<QMenu> menu = view.CreateContextMenu();
    std::vector<int> ids;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) ids.push_back(action->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{57643, 57644, 57635, 57634, 57637, 57632, 57642, 57636, 57641, 32866, 32918,
                                     32919, 32916, 32990, 33098}));
    EXPECT_FALSE(menu->actions().front()->isEnabled()); // nothing to undo
}
