#include "PLCTextView.h"
#include "TipText.h"

#include "model/ErrorCenter.h"

#include <algorithm>

#include "PLCTextCtrl.h"

#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

CPLCTextView::structSearchCycle CPLCTextView::s_cycle;

namespace {

// The most characters of a line in error that its tip repeats.
constexpr size_t k_nTipArgumentChars = 32;

long readLineNumberSetting()
{
    return CResourceCenter::m_pSimpleDatas ? CResourceCenter::m_pSimpleDatas->GetNumber("bLineNumber") : 0;
}

int decimalDigits(long n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The wait cursor while a long step runs.
struct CWaitCursor {
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The modification notifications are off while it lives.
struct CModEventsOff {
    explicit CModEventsOff(CPLCTextCtrl* c) : ctrl(c), mask(c->Send(QsciScintillaBase::SCI_GETMODEVENTMASK))
    {
        ctrl->Send(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    }
    ~CModEventsOff() { ctrl->Send(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask)); }
    CPLCTextCtrl* ctrl;
    long mask;
};

std::string formatNumber(const std::string& format, int a, int b = 0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), a, b);
    return buffer;
}

} // namespace

CPLCTextView::CPLCTextView(QWidget* parent) : QWidget(parent)
{
    m_pCtrl = new CPLCTextCtrl(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pCtrl);
    setFocusProxy(m_pCtrl);
    m_bLineNumber = static_cast<int>(readLineNumberSetting());

    using S = QsciScintillaBase;
    m_pCtrl->Send(S::SCI_SETCODEPAGE, S::SC_CP_UTF8);
    m_pCtrl->Send(S::SCI_SETLEXER, 0);
    m_pCtrl->Send(S::SCI_USEPOPUP, 0);
    m_pCtrl->Send(S::SCI_SETEOLMODE, S::SC_EOL_LF);
    m_pCtrl->Send(S::SCI_SETTABWIDTH, 8);
    m_pCtrl->Send(S::SCI_SETCARETWIDTH, 2);
    m_pCtrl->SendScintilla(S::SCI_SETSELBACK, 1UL, QColor(0, 255, 143));
    m_pCtrl->Send(S::SCI_SETMODEVENTMASK, S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT | S::SC_MOD_BEFOREINSERT);
    m_pCtrl->Send(S::SCI_SETMOUSEDWELLTIME, 500);

    connect(m_pCtrl, &S::SCN_STYLENEEDED, this, &CPLCTextView::onStyleNeeded);
    connect(m_pCtrl, &S::SCN_UPDATEUI, this, [this](int) {
        // The line left behind is checked once the component has finished its step.
        QTimer::singleShot(0, this, [this] { onUpdateUI(); });
    });
    connect(m_pCtrl, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int linesAdded, int, int, int, int, int) {
                onModified(position, type, text, length, linesAdded);
            });
    connect(m_pCtrl, &S::SCN_SAVEPOINTREACHED, this, &CPLCTextView::onSavePointReached);
    connect(m_pCtrl, &S::SCN_SAVEPOINTLEFT, this, &CPLCTextView::onSavePointLeft);
    connect(m_pCtrl, &S::SCN_DWELLSTART, this, [this](int position, int x, int y) { onDwellStart(position, x, y); });
    connect(m_pCtrl, &S::SCN_DWELLEND, this, [this](int, int, int) { onDwellEnd(); });
    m_pCtrl->m_fnKeyFilter = [this](QKeyEvent* event) { return handleKey(event); };
}

CPLCTextView::~CPLCTextView() = default;

// ---------------------------------------------------------------- hooks

std::string CPLCTextView::GetLineText(int line) const
{
    return m_pCtrl->GetTextRange(m_pCtrl->PositionFromLine(line), m_pCtrl->LineEndPosition(line));
}

void CPLCTextView::applyStyles(const std::vector<uint8_t>& styles)
{
    if (styles.empty()) return;
    m_pCtrl->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(styles.size()),
                           reinterpret_cast<const char*>(styles.data()));
}

void CPLCTextView::ColouriseLine(const std::string& text, int state)
{
    std::vector<uint8_t> styles(text.size(), 0);
    const size_t comment = text.find("//");
    if (state == 2) {
        for (size_t i = 0; i < text.size(); ++i) styles[i] = i < comment ? 11 : 1;
    } else {
        size_t i = 0;
        const size_t end = std::min(comment, text.size());
        while (i < end) {
            const char c = text[i];
            if (c == '\t' || c == '\n' || c == ' ' || c == ',') {
                ++i;
                continue;
            }
            size_t e = i;
            while (e < end && !(text[e] == '\t' || text[e] == '\n' || text[e] == ' ' || text[e] == ',')) ++e;
            const int style = ClassifyWord(text.substr(i, e - i), 0);
            for (size_t k = i; k < e; ++k) styles[k] = static_cast<uint8_t>(style);
            i = e;
        }
        for (size_t k = end; k < text.size(); ++k) styles[k] = 1;
    }
    applyStyles(styles);
}

void CPLCTextView::RecolourLine(int line, int state)
{
    const std::string text = GetLineText(line);
    if (state == -1) state = m_pCtrl->GetLineState(line);
    m_pCtrl->Send(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(m_pCtrl->PositionFromLine(line)), 31);
    ColouriseLine(text, state);
}

void CPLCTextView::SetStyle(int style, const QColor& fore, const QColor& back, int size, const char* font)
{
    using S = QsciScintillaBase;
    m_pCtrl->SendScintilla(S::SCI_STYLESETFORE, static_cast<unsigned long>(style), fore);
    m_pCtrl->SendScintilla(S::SCI_STYLESETBACK, static_cast<unsigned long>(style), back);
    if (size > 0) m_pCtrl->Send(S::SCI_STYLESETSIZE, static_cast<unsigned long>(style), size);
    if (font) m_pCtrl->SendScintilla(S::SCI_STYLESETFONT, static_cast<uintptr_t>(style), font);
}

void CPLCTextView::DefineMarkers()
{
    using S = QsciScintillaBase;
    // These Ctrl combinations do nothing in the editor.
    for (int key : {int('Q'), int('W'), int('E'), int('R'), int('D'), int('J'), int('K'), int('B'), 3, 19})
        m_pCtrl->Send(S::SCI_CLEARCMDKEY, static_cast<unsigned long>(key + (S::SCMOD_CTRL << 16)));
    SetupStyles();
    m_pCtrl->Send(S::SCI_MARKERDEFINE, 0, S::SC_MARK_ROUNDRECT);
    m_pCtrl->SendScintilla(S::SCI_MARKERSETFORE, 0UL, QColor(0, 255, 255));
    m_pCtrl->SendScintilla(S::SCI_MARKERSETBACK, 0UL, QColor(0, 255, 255));
    m_pCtrl->Send(S::SCI_MARKERDEFINE, 1, S::SC_MARK_BACKGROUND);
}

void CPLCTextView::GotoLine(int line)
{
    m_pCtrl->Send(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(line));
    SelectLine(line);
}

void CPLCTextView::SetCaret(int line, int column)
{
    m_pCtrl->Send(QsciScintillaBase::SCI_SETCURRENTPOS, static_cast<unsigned long>(m_pCtrl->PositionFromLine(line) + column));
}

void CPLCTextView::SelectLine(int line)
{
    m_pCtrl->Send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(m_pCtrl->LineEndPosition(line)),
                  m_pCtrl->PositionFromLine(line));
}

bool CPLCTextView::CheckLine(int line, bool bCheckOnly)
{
    const std::string text = GetLineText(line);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    std::string errText;
    structCheckResult result;
    if (!ParseLine(text, errText, result)) {
        m_pCtrl->SetLineState(line, 2);
        return false;
    }
    m_pCtrl->SetLineState(line, 1);
    if (bCheckOnly) return true;
    std::string normal;
    if (!FormatLine(normal, result)) return false;
    if (normal != text) {
        using S = QsciScintillaBase;
        CModEventsOff off(m_pCtrl);
        m_pCtrl->Send(S::SCI_SETTARGETSTART, static_cast<unsigned long>(m_pCtrl->PositionFromLine(line)));
        m_pCtrl->Send(S::SCI_SETTARGETEND, static_cast<unsigned long>(m_pCtrl->LineEndPosition(line)));
        m_pCtrl->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(normal.size()), normal.c_str());
    }
    return true;
}

std::string CPLCTextView::VerifierErrorText(const structCheckResult& result)
{
    std::string text;
    for (size_t i = 0; i < result.arrErrorCode.size(); ++i) {
        structErrorMessage record;
        record.strCode = result.arrErrorCode[i];
        // A long repeated line would push the message off the tip.
        const std::string argument =
            g_fShortenTipArgument(i < result.arrErrorText.size() ? result.arrErrorText[i] : std::string(),
                                  k_nTipArgumentChars);
        const int number = i < result.arrErrorNumber.size() ? result.arrErrorNumber[i] : -1;
        if (CErrorCenter::GetMessage(record))
            text += CErrorCenter::FormatMessageText(record.strMessage, argument, number, number != -1);
        else
            text += record.strCode + " " + argument;
        text += "\n";
    }
    return text.empty() ? std::string("\n") : text;
}

void CPLCTextView::CheckAllLines()
{
    CWaitCursor wait;
    const int count = m_pCtrl->LineCount();
    for (int i = 0; i < count; ++i) CheckLine(i, false);
}

void CPLCTextView::UpdateLineNumberMargin()
{
    using S = QsciScintillaBase;
    m_bLineNumber = static_cast<int>(readLineNumberSetting());
    // Room for the digits of the last line number (two at least) and a little more.
    m_nMarginDigits = std::max(2, decimalDigits(m_pCtrl->LineCount() + 1));
    long width = 0;
    if (m_bLineNumber)
        width = m_pCtrl->SendScintilla(S::SCI_TEXTWIDTH, static_cast<uintptr_t>(S::STYLE_LINENUMBER), "9") *
                    (m_nMarginDigits + 1) + 4;
    m_pCtrl->Send(S::SCI_SETMARGINWIDTHN, 0, width);
}

// ---------------------------------------------------------------- notifications

void CPLCTextView::onStyleNeeded(int position)
{
    using S = QsciScintillaBase;
    const int first = m_pCtrl->LineFromPosition(m_pCtrl->Send(S::SCI_GETENDSTYLED));
    const int last = m_pCtrl->LineFromPosition(position);
    const int caret = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    const int final = m_pCtrl->LineCount() - 1;
    for (int i = first; i <= last; ++i) {
        const std::string text = GetLineText(i);
        m_pCtrl->Send(S::SCI_STARTSTYLING, static_cast<unsigned long>(m_pCtrl->PositionFromLine(i)), 31);
        if (!text.empty()) ColouriseLine(text, i == caret ? 0 : m_pCtrl->GetLineState(i));
        if (i < final) m_pCtrl->Send(S::SCI_SETSTYLING, 1, 0);
    }
}

void CPLCTextView::onUpdateUI()
{
    const int c = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    if (m_nCaretLine == -1) {
        m_nCaretLine = c;
    } else if (c != m_nCaretLine) {
        const int left = m_nCaretLine;
        OnCaretLineChanged(c, left);
        m_nCaretLine = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
        // Once the line undo or redo changed has been left (checked, not
        // rewritten), the next line left is the user's again. Leaving another
        // line first (undo moves the caret onto the line it restored) keeps
        // the flag, or that line would be rewritten against the undo.
        if (m_nUndoRedoLine < 0 || left == m_nUndoRedoLine) {
            m_bUserChange = 1;
            m_nUndoRedoLine = -1;
        }
    }
}

void CPLCTextView::OnCaretLineChanged(int newLine, int oldLine)
{
    using S = QsciScintillaBase;
    const long pos = m_pCtrl->CurrentPos();
    const int col = static_cast<int>(pos - m_pCtrl->PositionFromLine(newLine));
    const int before = m_pCtrl->LineCount();
    if (oldLine < before) CheckLine(oldLine, !m_bUserChange);
    // The line left may have been rewritten into several: the caret's line moved down with it.
    if (newLine > oldLine) newLine += m_pCtrl->LineCount() - before;
    SetCaret(newLine, col);
    const long e = m_pCtrl->Send(S::SCI_GETENDSTYLED);
    if (oldLine < m_pCtrl->LineCount()) RecolourLine(oldLine, -1);
    RecolourLine(newLine, 0);
    m_pCtrl->Send(S::SCI_STARTSTYLING, static_cast<unsigned long>(e), 31);
}

void CPLCTextView::onModified(int position, int type, const char* text, int length, int linesAdded)
{
    using S = QsciScintillaBase;
    m_bLineNumber = static_cast<int>(readLineNumberSetting());
    const bool change = type & (S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT);
    const bool undoRedo = type & (S::SC_PERFORMED_UNDO | S::SC_PERFORMED_REDO);
    if (change) {
        m_bUserChange = undoRedo ? 0 : 1;
        m_nUndoRedoLine = undoRedo ? static_cast<int>(m_pCtrl->LineFromPosition(position)) : -1;
        if (linesAdded > 0) m_pCtrl->RebuildBookmarkList();
    }
    if (change && !m_bAutoCheck) {
        m_nChangedFirst = m_pCtrl->LineFromPosition(position);
        if (linesAdded > 0) m_nChangedEnd = m_nChangedFirst + linesAdded;
        if (undoRedo) {
            auto it = m_mapUndoLines.find(m_nChangedFirst);
            if (it == m_mapUndoLines.end()) m_mapUndoLines[m_nChangedFirst] = m_nChangedEnd;
            else if (it->second < m_nChangedEnd) it->second = m_nChangedEnd;
            m_nChangedFirst = -1;
            m_nChangedEnd = -1;
        }
    }
    if (m_bLineNumber && linesAdded != 0) {
        // This view's own count: another view's lines say nothing of these.
        if (std::max(2, decimalDigits(m_pCtrl->LineCount() + 1)) != m_nMarginDigits) UpdateLineNumberMargin();
    }
    if ((type & S::SC_MOD_BEFOREINSERT) && (type & S::SC_PERFORMED_USER) && m_bAutoCheck) {
        // The component hands no text with this notice: the typed key tells the byte.
        if (text && length > 0) OnBeforeUserInsert(static_cast<unsigned char>(text[0]));
        else if (m_nPendingByte >= 0) OnBeforeUserInsert(static_cast<unsigned char>(m_nPendingByte));
    }
}

void CPLCTextView::boundary()
{
    m_pCtrl->Send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_pCtrl->Send(QsciScintillaBase::SCI_ENDUNDOACTION);
}

void CPLCTextView::OnBeforeUserInsert(unsigned char byte)
{
    if (g_fTypingBoundary(m_nTypingState, byte)) boundary();
}

void CPLCTextView::onSavePointReached()
{
    if (m_pCtrl->Send(QsciScintillaBase::SCI_GETMODIFY) || m_pCtrl->m_bConverted || m_pCtrl->m_bBookmarksChanged) {
        if (m_fnUpdateTitle) m_fnUpdateTitle();
    } else if (m_fnResetTitle) {
        m_fnResetTitle();
    }
}

void CPLCTextView::onSavePointLeft()
{
    if (m_fnUpdateTitle) m_fnUpdateTitle();
}

void CPLCTextView::onDwellStart(int position, int x, int y)
{
    using S = QsciScintillaBase;
    // Beyond the end of a short line the component names no position: the line under the mouse counts.
    if (position < 0 && y >= 0)
        position = static_cast<int>(m_pCtrl->SendScintilla(S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(std::max(x, 0)),
                                                           static_cast<long>(y)));
    if (position < 0) return;
    const int line = m_pCtrl->LineFromPosition(position);
    if (m_pCtrl->GetLineState(line) != 2) return;
    std::string errText;
    structCheckResult result;
    if (!ParseLine(GetLineText(line), errText, result)) ShowErrorTip(position, errText);
}

void CPLCTextView::ShowErrorTip(int position, const std::string& text)
{
    using S = QsciScintillaBase;
    // The text area: right of the margins, inside the window.
    long textLeft = 0;
    for (unsigned long margin = 0; margin < 5; ++margin) textLeft += m_pCtrl->Send(S::SCI_GETMARGINWIDTHN, margin);
    const int right = m_pCtrl->viewport()->width() - 8;
    const auto measure = [this](std::string_view piece) {
        const std::string copy(piece);
        return static_cast<int>(m_pCtrl->SendScintilla(S::SCI_TEXTWIDTH, static_cast<unsigned long>(S::STYLE_DEFAULT),
                                                       copy.c_str()));
    };
    const int room = std::max(80, right - static_cast<int>(textLeft));
    std::string tip = text;
    while (!tip.empty() && tip.back() == '\n') tip.pop_back();
    tip = g_fWrapTipText(tip, room, measure);
    int widest = 0;
    for (size_t from = 0; from <= tip.size();) {
        const size_t feed = std::min(tip.find('\n', from), tip.size());
        widest = std::max(widest, measure(std::string_view(tip).substr(from, feed - from)));
        from = feed + 1;
    }
    // A tip that would leave the window on the right starts further left.
    const long x = m_pCtrl->Send(S::SCI_POINTXFROMPOSITION, 0, position);
    const long y = m_pCtrl->Send(S::SCI_POINTYFROMPOSITION, 0, position);
    if (x + widest > right) {
        const long start = std::max<long>(textLeft, right - widest);
        const long nearer = m_pCtrl->SendScintilla(S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(start), y);
        if (nearer >= 0 && nearer < position) position = static_cast<int>(nearer);
    }
    m_pCtrl->SendScintilla(S::SCI_CALLTIPSHOW, static_cast<uintptr_t>(position), tip.c_str());
}

void CPLCTextView::onDwellEnd() { m_pCtrl->Send(QsciScintillaBase::SCI_CALLTIPCANCEL); }

// ---------------------------------------------------------------- commands

bool CPLCTextView::handleKey(QKeyEvent* event)
{
    m_nPendingByte = -1;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) m_nPendingByte = '\n';
    else if (!event->text().isEmpty()) m_nPendingByte = static_cast<unsigned char>(event->text().toUtf8()[0]);
    if (event == QKeySequence::Paste) {
        Paste();
        return true;
    }
    if (event == QKeySequence::Undo) {
        Undo();
        return true;
    }
    if (event == QKeySequence::Redo) {
        Redo();
        return true;
    }
    return false;
}

void CPLCTextView::ToggleBookmark()
{
    const int line = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    if (m_pCtrl->Send(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line)) & 1) m_pCtrl->MarkerDelete(line, 0);
    else m_pCtrl->MarkerAdd(line, 0);
    m_pCtrl->Send(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(line));
    if (m_fnUpdateTitle) m_fnUpdateTitle();
}

void CPLCTextView::NextBookmark()
{
    const int line = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    const long n = m_pCtrl->Send(QsciScintillaBase::SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), 1);
    if (n >= 0) GotoLine(static_cast<int>(n));
}

void CPLCTextView::PreviousBookmark()
{
    const int line = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    const long n = m_pCtrl->Send(QsciScintillaBase::SCI_MARKERPREVIOUS, static_cast<unsigned long>(line - 1), 1);
    if (n >= 0) GotoLine(static_cast<int>(n));
}

void CPLCTextView::ClearAllBookmarks()
{
    m_pCtrl->MarkerDeleteAll(0);
    if (m_fnUpdateTitle) m_fnUpdateTitle();
}

void CPLCTextView::Paste() { pasteText(nullptr); }

void CPLCTextView::pasteText(const std::string* text)
{
    using S = QsciScintillaBase;
    CWaitCursor wait;
    m_bAutoCheck = 0;
    m_pCtrl->Send(S::SCI_BEGINUNDOACTION);
    m_nChangedFirst = m_nChangedEnd = -1;
    if (text) m_pCtrl->SendScintilla(S::SCI_REPLACESEL, 0UL, text->c_str());
    else m_pCtrl->Send(S::SCI_PASTE);
    {
        CModEventsOff off(m_pCtrl);
        // A line rewritten into several (a long data-block line) moves the rest down.
        int end = m_nChangedEnd;
        for (int i = m_nChangedFirst; i >= 0 && i < end; ++i) {
            const int before = m_pCtrl->LineCount();
            CheckLine(i, false);
            const int grown = m_pCtrl->LineCount() - before;
            i += grown;
            end += grown;
        }
    }
    m_pCtrl->Send(S::SCI_ENDUNDOACTION);
    m_bAutoCheck = 1;
}

void CPLCTextView::undoRedo(bool bUndo)
{
    using S = QsciScintillaBase;
    m_bAutoCheck = 0;
    m_mapUndoLines.clear();
    m_nChangedFirst = m_nChangedEnd = -1;
    const long e = m_pCtrl->Send(S::SCI_GETENDSTYLED);
    m_pCtrl->Send(bUndo ? S::SCI_UNDO : S::SCI_REDO);
    for (const auto& [first, end] : m_mapUndoLines) {
        if (end < 1) {
            CheckLine(first, true);
            RecolourLine(first, -1);
        } else {
            for (int i = first; i < end; ++i) {
                CheckLine(i, true);
                RecolourLine(i, -1);
            }
        }
    }
    m_pCtrl->Send(S::SCI_STARTSTYLING, static_cast<unsigned long>(e), 31);
    m_mapUndoLines.clear();
    m_bAutoCheck = 1;
    // Where undo or redo put the caret is no move of the user's: the undone
    // line stays check-only until the user leaves it.
    m_nCaretLine = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
}

void CPLCTextView::Undo() { undoRedo(true); }
void CPLCTextView::Redo() { undoRedo(false); }

void CPLCTextView::ToggleLineNumbers()
{
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("bLineNumber", readLineNumberSetting() ? 0 : 1);
    UpdateLineNumberMargin();
}

void CPLCTextView::ToggleOvertype()
{
    m_pCtrl->Send(QsciScintillaBase::SCI_SETOVERTYPE, m_pCtrl->Send(QsciScintillaBase::SCI_GETOVERTYPE) ? 0 : 1);
}

std::string CPLCTextView::StatusPositionText() const
{
    const long pos = m_pCtrl->CurrentPos();
    const int line = m_pCtrl->LineFromPosition(pos);
    // The column counts the bytes of the line in the program's code page.
    const std::string before = m_pCtrl->GetTextRange(m_pCtrl->PositionFromLine(line), pos);
    const auto gbk = platform::g_fGbkByteLength(before);
    const int column = static_cast<int>(gbk ? *gbk : before.size());
    return formatNumber(g_fLoadString(59139), line + 1, column + 1);
}

std::string CPLCTextView::StatusModeText() const
{
    return g_fLoadString(m_pCtrl->Send(QsciScintillaBase::SCI_GETOVERTYPE) ? 62793 : 62792);
}
