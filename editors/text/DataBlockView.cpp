#include "DataBlockView.h"

#include "DBLineFormat.h"
#include "DataBlockDoc.h"
#include "PLCTextCtrl.h"

#include "compiler/Executer.h"
#include "docview/EditorHost.h"
#include "model/ErrorCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QKeyEvent>

#include <cstdlib>

namespace {
using S = QsciScintillaBase;

constexpr int k_nMarkerGlyph = 2; // the "!" in the margin of an error line
// "粘贴的文本含有空字符（NUL），数据块不能接受这样的文本，未粘贴。"
constexpr unsigned k_nMsgPastedNul = 64782;
constexpr int k_nStyleError = 11;

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

} // namespace

CDBView::CDBView(CDBDoc* document, std::function<IExecuter*()> verifier, QWidget* parent)
    : CPLCTextView(parent), m_pDocument(document), m_fnVerifier(std::move(verifier))
{
    DefineMarkers();
    m_pCtrl->Send(S::SCI_SETMARGINWIDTHN, 1, 16);
    m_pCtrl->Send(S::SCI_SETMARGINMASKN, 1, (1 << 0) | (1 << k_nMarkerGlyph));
    const long overwrite = CResourceCenter::m_pSimpleDatas ? CResourceCenter::m_pSimpleDatas->GetNumber("bILOvrMode") : 0;
    m_pCtrl->Send(S::SCI_SETOVERTYPE, overwrite ? 1 : 0);
    m_pCtrl->m_fnKeyRelease = [this](QKeyEvent*) { keyReleased(); };
    m_pCtrl->m_fnKeyPressed = [this](QKeyEvent* event) { keyPressed(event); };
    m_pCtrl->m_fnContextMenu = [this](QContextMenuEvent* event) {
        PlaceCaretForMenu(event->pos());
        CreateContextMenu()->exec(event->globalPos());
    };
    // The window's title follows the modified state: " *" after a change, gone at the saved state.
    m_fnUpdateTitle = [this] { if (m_pDocument) m_pDocument->UpdateTitle(); };
    m_fnResetTitle = m_fnUpdateTitle;
    if (m_pDocument) m_pDocument->AttachView(this);
}

bool CDBView::isReadOnly() const
{
    return (m_pDocument && m_pDocument->IsReadOnly()) || m_pCtrl->Send(S::SCI_GETREADONLY) != 0;
}

void CDBView::SetupStyles()
{
    const std::string font = g_fLoadString(63108);
    SetStyle(S::STYLE_DEFAULT, QColor(0, 0, 0), QColor(255, 255, 255), 9, font.c_str());
    m_pCtrl->Send(S::SCI_STYLECLEARALL);
    SetStyle(1, QColor(0, 128, 0), QColor(255, 255, 255)); // a "//" comment
    SetStyle(k_nStyleError, QColor(255, 255, 255), QColor(221, 0, 111));
}

void CDBView::DefineMarkers()
{
    CPLCTextView::DefineMarkers();
    // The error colour: white text on (221, 0, 111) over the whole line.
    m_pCtrl->SendScintilla(S::SCI_MARKERSETBACK, 1UL, QColor(221, 0, 111));
    m_pCtrl->Send(S::SCI_MARKERDEFINE, k_nMarkerGlyph, S::SC_MARK_CHARACTER + '!');
    m_pCtrl->SendScintilla(S::SCI_MARKERSETFORE, static_cast<unsigned long>(k_nMarkerGlyph), QColor(255, 0, 0));
    m_pCtrl->SendScintilla(S::SCI_MARKERSETBACK, static_cast<unsigned long>(k_nMarkerGlyph), QColor(255, 255, 255));
}

void CDBView::MarkLineError(int line, bool bError)
{
    const long m = m_pCtrl->Send(S::SCI_MARKERGET, static_cast<unsigned long>(line));
    if (bError) {
        if (!(m & (1 << k_nMarkerGlyph))) m_pCtrl->MarkerAdd(line, k_nMarkerGlyph);
        m_pCtrl->SetLineState(line, 2);
    } else {
        if (m & (1 << k_nMarkerGlyph)) m_pCtrl->MarkerDelete(line, k_nMarkerGlyph);
        m_pCtrl->SetLineState(line, 1);
    }
}

bool CDBView::HasErrorMarker(int line) const
{
    return (m_pCtrl->Send(S::SCI_MARKERGET, static_cast<unsigned long>(line)) & (1 << k_nMarkerGlyph)) != 0;
}

bool CDBView::ParseLine(const std::string& text, std::string& errText, structCheckResult& result)
{
    errText.clear();
    if (isBlank(text)) return true;
    IExecuter* verifier = m_fnVerifier ? m_fnVerifier() : nullptr;
    if (!verifier && !m_fnVerifier)
        if (IEditorHost* host = g_fEditorHost()) verifier = host->DBVerifier();
    if (!verifier) return true; // no project: nothing to check against
    if (verifier->ExecuteVerify(text.c_str(), &result, 0) != 0) return true;
    errText = VerifierErrorText(result);
    return false;
}

bool CDBView::FormatLine(std::string& out, const structCheckResult& result)
{
    out = g_fFormatDBLine(result.lstOperandText, result.strComment);
    return true;
}

bool CDBView::CheckLine(int line, bool bCheckOnly)
{
    if (isReadOnly() || line < 0 || line >= m_pCtrl->LineCount()) return true;
    const std::string text = GetLineText(line);
    if (isBlank(text)) {
        MarkLineError(line, false);
        return true;
    }
    const bool valid = CPLCTextView::CheckLine(line, bCheckOnly);
    // The base sets the error colour; the margin's "!" follows it.
    MarkLineError(line, m_pCtrl->GetLineState(line) == 2);
    return valid;
}

void CDBView::OnCaretLineChanged(int newLine, int oldLine)
{
    if (m_bSkipCheck) {
        m_bSkipCheck = false;
        const int saved = m_bAutoCheck;
        m_bAutoCheck = 0;
        // Recolour only: the line left by Page Up/Down, Home or End stays unchecked.
        if (oldLine < m_pCtrl->LineCount()) RecolourLine(oldLine, -1);
        RecolourLine(newLine, 0);
        m_bAutoCheck = saved;
        return;
    }
    CPLCTextView::OnCaretLineChanged(newLine, oldLine);
}

bool CDBView::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_bSkipCheck = true;
        break;
    case Qt::Key_Insert:
        if (event->modifiers() == Qt::NoModifier) {
            ToggleOvertype();
            return true;
        }
        break;
    default:
        m_bSkipCheck = false;
        break;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        !isReadOnly()) {
        // The line left by Enter is checked and rewritten in the same undo step as the Enter.
        const int line = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
        m_pCtrl->Send(S::SCI_BEGINUNDOACTION);
        // In overwrite mode Enter on the last line appends a line.
        if (m_pCtrl->Send(S::SCI_GETOVERTYPE) && line == m_pCtrl->LineCount() - 1)
            m_pCtrl->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(m_pCtrl->LineEndPosition(line)));
        m_pCtrl->Send(S::SCI_NEWLINE);
        CheckLine(line, false);
        m_pCtrl->Send(S::SCI_ENDUNDOACTION);
        return true;
    }
    return CPLCTextView::handleKey(event);
}

void CDBView::keyPressed(QKeyEvent* event)
{
    if (isReadOnly() || event->text().isEmpty() || !event->text()[0].isPrint()) return;
    BreakLongLine(m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos()));
}

void CDBView::BreakLongLine(int line)
{
    const std::string text = GetLineText(line);
    const std::vector<structDBLineBreak> breaks = g_fDBLineBreaks(text);
    if (breaks.empty()) return;
    // The caret keeps its place in the text: it moves with the text after a
    // break, and to the continued line's first value when it stood among
    // the separators the break took.
    const long start = m_pCtrl->PositionFromLine(line);
    const long caret = m_pCtrl->CurrentPos() - start;
    long moved = caret;
    for (const structDBLineBreak& b : breaks) {
        const long from = static_cast<long>(b.nFrom), to = static_cast<long>(b.nTo);
        const long grown = static_cast<long>(b.strInsert.size()) - (to - from);
        if (caret >= to) moved += grown;
        else if (caret > from) moved = from + static_cast<long>(b.strInsert.size()) + (moved - caret);
    }
    m_pCtrl->Send(S::SCI_BEGINUNDOACTION);
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
        m_pCtrl->Send(S::SCI_SETTARGETSTART, static_cast<unsigned long>(start + static_cast<long>(it->nFrom)));
        m_pCtrl->Send(S::SCI_SETTARGETEND, static_cast<unsigned long>(start + static_cast<long>(it->nTo)));
        m_pCtrl->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(it->strInsert.size()), it->strInsert.c_str());
    }
    m_pCtrl->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(start + moved));
    m_pCtrl->Send(S::SCI_ENDUNDOACTION);
}

void CDBView::keyReleased()
{
    const int line = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    std::string text = GetLineText(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if ((text.empty() || text == "\t") && (m_pCtrl->GetLineState(line) == 2 || HasErrorMarker(line))) MarkLineError(line, false);
}

void CDBView::Paste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    PasteText(clipboard ? clipboard->text().toStdString() : std::string());
}

void CDBView::PasteText(const std::string& text)
{
    if (isReadOnly() || text.empty()) return;
    if (g_fDBPasteHoldsNul(text)) {
        platform::g_fPrompter().Warn(g_fLoadString(k_nMsgPastedNul));
        return;
    }
    const std::string normal = g_fNormalizeDBPaste(text);
    pasteText(&normal);
}

std::unique_ptr<QMenu> CDBView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("menu263");
    AddEditMenuEntries(menu.get());
    return menu;
}

void CDBView::SetOverwrite(bool on)
{
    m_pCtrl->Send(S::SCI_SETOVERTYPE, on ? 1 : 0);
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("bILOvrMode", on ? 1 : 0);
}

void CDBView::ToggleOvertype() { SetOverwrite(m_pCtrl->Send(S::SCI_GETOVERTYPE) == 0); }

long CDBView::OnFindReplaceRequest(int kind, const structFindParams* request)
{
    if (!request) return 0;
    if (kind == FIND_GOTO) {
        // A decimal number (blanks and a sign allowed); no digits read as 0.
        const long n = std::strtol(request->strFind.c_str(), nullptr, 10);
        if (n - 1 > m_pCtrl->LineCount() - 1) {
            platform::g_fPrompter().Message(g_fLoadString(62270), platform::EnumPromptIcon::Warning);
            return 0;
        }
        if (n < 1) return 0;
        GotoLine(static_cast<int>(n - 1));
        return 1;
    }
    if ((kind == FIND_REPLACE || kind == FIND_REPLACE_ALL) && isReadOnly()) return 0;
    if (kind == FIND_NEXT || kind == FIND_REPLACE) FixCaretForSearch(request->strFind, request->bDown, request->bMatchCase);
    return CPLCTextView::OnFindReplaceRequest(kind, request);
}

void CDBView::PrepareHeaderLines()
{
    m_arrHeaderLines.clear();
    IEditorHost* host = g_fEditorHost();
    CProjCenter* centre = host ? host->ProjectCenter() : nullptr;
    structFileProp entry;
    const bool known = centre && m_pDocument && centre->GetFileProp(m_pDocument->GetFileID(), entry);
    m_arrHeaderLines.push_back(g_fLoadString(63104) + (host ? host->ProjectName() : std::string()));
    m_arrHeaderLines.push_back(g_fLoadString(63105) + (known ? entry.Caption : std::string()));
    m_arrHeaderLines.push_back(known && entry.FileType == 0 ? g_fLoadString(63106) + entry.Author : std::string());
    m_arrHeaderLines.push_back("");
}

void CDBView::FixCaretForSearch(const std::string& find, bool bDown, bool bCase)
{
    if (find.empty()) return;
    const long caret = m_pCtrl->CurrentPos();
    if (m_pCtrl->Send(S::SCI_GETSELECTIONSTART) != m_pCtrl->Send(S::SCI_GETSELECTIONEND)) return;
    const int line = m_pCtrl->LineFromPosition(caret);
    const long start = m_pCtrl->PositionFromLine(line);
    std::string text = GetLineText(line);
    std::string what = find;
    if (!bCase) {
        text = platform::g_fAsciiUpper(text);
        what = platform::g_fAsciiUpper(what);
    }
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        const long from = start + static_cast<long>(at);
        const long to = from + static_cast<long>(what.size());
        if (from < caret && caret < to) {
            m_pCtrl->Send(S::SCI_GOTOPOS, static_cast<unsigned long>(bDown ? from : to));
            return;
        }
        if (from >= caret) return;
    }
}

bool CDBView::ReplaceAll(const std::string& find, const std::string& replace, bool, bool bCase, bool bWord)
{
    if (find.empty() || isReadOnly()) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int flags = (bCase ? S::SCFIND_MATCHCASE : 0) | (bWord ? S::SCFIND_WHOLEWORD : 0);
    std::vector<int> lines;
    m_bAutoCheck = 0;
    m_pCtrl->Send(S::SCI_BEGINUNDOACTION);
    {
        long from = 0;
        m_pCtrl->Send(S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
        for (;;) {
            m_pCtrl->Send(S::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
            m_pCtrl->Send(S::SCI_SETTARGETEND, static_cast<unsigned long>(m_pCtrl->Send(S::SCI_GETLENGTH)));
            const long at = m_pCtrl->SendScintilla(S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(find.size()), find.c_str());
            if (at < 0) break;
            const int line = m_pCtrl->LineFromPosition(at);
            if (lines.empty() || lines.back() != line) lines.push_back(line);
            m_pCtrl->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(replace.size()), replace.c_str());
            ++m_nReplaceCount;
            from = m_pCtrl->Send(S::SCI_GETTARGETEND);
        }
    }
    // Checked from the last line up, so that a rewrite never moves a line still to check.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) CheckLine(*it, false);
    m_pCtrl->Send(S::SCI_ENDUNDOACTION);
    m_bAutoCheck = 1;
    m_pCtrl->Send(S::SCI_SETEMPTYSELECTION, 0);
    m_nCaretLine = 0;
    QApplication::restoreOverrideCursor();
    return m_nReplaceCount > 0;
}
