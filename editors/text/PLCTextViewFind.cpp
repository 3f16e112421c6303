// Find, replace, replace-all and go-to of the text view. A search runs as a
// cycle from the caret around the document once; its start is kept as a
// position inside a word, so that it survives the rewrite of a replaced line.

#include "PLCTextCtrl.h"
#include "PLCTextView.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
using S = QsciScintillaBase;

struct CWaitCursor {
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

long CPLCTextView::OnFindReplaceRequest(int kind, const structFindParams* sheet)
{
    if (!sheet) return 0;
    const structFindParams& p = *sheet;
    switch (kind) {
    case FIND_NEXT: {
        bool found;
        {
            CWaitCursor wait;
            found = FindText(p.strFind, p.bDown, p.bMatchCase, p.bWholeWord);
        }
        if (!found) OnTextNotFound();
        return found;
    }
    case FIND_REPLACE:
        return ReplaceSelection(p.strFind, p.bDown, p.bMatchCase, p.bWholeWord, p.strReplace);
    case FIND_GOTO: {
        // A decimal number at the start of the text; anything else reads as 0.
        const long n = std::strtol(p.strFind.c_str(), nullptr, 10);
        if (n < 1 || n - 1 > m_pCtrl->LineCount() - 1) {
            platform::g_fPrompter().Message(g_fLoadString(62270), platform::EnumPromptIcon::Warning);
            return 0;
        }
        GotoLine(static_cast<int>(n - 1));
        return 1;
    }
    case FIND_REPLACE_ALL:
        m_nReplaceCount = 0;
        ReplaceAll(p.strFind, p.strReplace, p.bDown, p.bMatchCase, p.bWholeWord);
        if (m_nReplaceCount > 0) {
            char text[256];
            std::snprintf(text, sizeof text, g_fLoadString(62272).c_str(), m_nReplaceCount);
            platform::g_fPrompter().Message(text, platform::EnumPromptIcon::Information);
        }
        return m_nReplaceCount;
    default:
        return 0;
    }
}

bool CPLCTextView::isMatch(const std::string& find, bool bCase) const
{
    const long s = m_pCtrl->Send(S::SCI_GETSELECTIONSTART), e = m_pCtrl->Send(S::SCI_GETSELECTIONEND);
    if (e - s != static_cast<long>(find.size())) return false;
    const std::string selected = m_pCtrl->GetTextRange(s, e);
    return bCase ? selected == find : platform::g_fAsciiLower(selected) == platform::g_fAsciiLower(find);
}

bool CPLCTextView::findAndSelect(const std::string& find, int flags, long from, long to)
{
    m_pCtrl->Send(S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    m_pCtrl->Send(S::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    m_pCtrl->Send(S::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    const long found = m_pCtrl->SendScintilla(S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(find.size()), find.c_str());
    if (found < 0) return false;
    m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(m_pCtrl->Send(S::SCI_GETTARGETSTART)),
                  m_pCtrl->Send(S::SCI_GETTARGETEND));
    return true;
}

void CPLCTextView::rederiveSearchStart(bool bDown)
{
    structSearchCycle& c = s_cycle;
    if (c.nPosLine < 0 || c.nPosLine >= m_pCtrl->LineCount()) return;
    const std::string line = GetLineText(c.nPosLine);
    const long lineStart = m_pCtrl->PositionFromLine(c.nPosLine);
    m_nSearchStart = lineStart + g_fSetWordPosition(line, c.pos, bDown != c.bWrapped);
    if (c.bWrapped || c.pos.nIndex < 0 || c.pos.nIndex == k_nWordLineEnd) return;
    // The start line may have been rewritten: both offsets follow the word.
    const int s = g_fWordStart(line, c.pos.nIndex), e = g_fWordEnd(line, c.pos.nIndex);
    if (bDown) {
        c.pos.nAfter = e - c.pos.nBefore - s;
    } else {
        m_nSearchStart = lineStart + e - c.pos.nAfter;
        c.pos.nBefore = e - c.pos.nAfter - s;
    }
}

bool CPLCTextView::FindText(const std::string& find, bool bDown, bool bCase, bool bWord)
{
    if (find.empty()) return false;
    structSearchCycle& c = s_cycle;
    const long s = m_pCtrl->Send(S::SCI_GETSELECTIONSTART), e = m_pCtrl->Send(S::SCI_GETSELECTIONEND);
    const long length = m_pCtrl->Send(S::SCI_GETLENGTH);
    const auto caretLine = [this] { return m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos()); };
    if (c.bFirstSearch) {
        c.bFirstSearch = false;
        c.nPhase = 1;
        c.bWrapped = false;
        m_nSearchStart = bDown ? s : e;
        c.nStartLine = m_pCtrl->LineFromPosition(m_nSearchStart);
    } else {
        if (c.nPhase == 2 && caretLine() != c.nStartLine) {
            c.nPhase = 4;
            CheckLine(c.nStartLine, false);
        }
        rederiveSearchStart(bDown);
    }
    // The search starts at the collapsed selection.
    long from = bDown ? std::max(s, e) : std::min(s, e);
    if (s != e) m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(from), from);
    const int flags = (bCase ? S::SCFIND_MATCHCASE : 0) | (bWord ? S::SCFIND_WHOLEWORD : 0);
    long to = c.bWrapped ? m_nSearchStart : (bDown ? length : 0);
    bool found = !(bDown ? from > to : from < to) && findAndSelect(find, flags, from, to);
    if (c.bWrapped && !found) {
        c.bWrapped = false;
        return false;
    }
    if (!c.bWrapped && !found) {
        c.bWrapped = true;
        if (c.nPhase == 1) {
            const int line = m_pCtrl->LineFromPosition(m_nSearchStart);
            m_nSearchStart = bDown ? m_pCtrl->LineEndPosition(line) : m_pCtrl->PositionFromLine(line);
        }
        found = findAndSelect(find, flags, bDown ? 0 : length, m_nSearchStart);
        if (!found) {
            c.bWrapped = false;
            return false;
        }
    } else if (found && c.nPhase == 1) {
        m_nSearchStart = bDown ? m_pCtrl->Send(S::SCI_GETSELECTIONSTART) : m_pCtrl->Send(S::SCI_GETSELECTIONEND);
    }
    if (c.nPhase != 1) return true;
    c.nPosLine = m_pCtrl->LineFromPosition(m_nSearchStart);
    c.pos = g_fGetWordPosition(GetLineText(c.nPosLine), static_cast<int>(m_nSearchStart - m_pCtrl->PositionFromLine(c.nPosLine)), bDown);
    if (caretLine() == c.nStartLine) {
        c.nPhase = 2;
    } else {
        c.nPhase = 4;
        CheckLine(c.nStartLine, false);
        rederiveSearchStart(bDown);
    }
    return true;
}

bool CPLCTextView::ReplaceSelection(const std::string& find, bool bDown, bool bCase, bool bWord, const std::string& replace)
{
    if (!isMatch(find, bCase)) {
        bool found;
        {
            CWaitCursor wait;
            found = FindText(find, bDown, bCase, bWord);
        }
        if (!found) {
            OnTextNotFound();
            return false;
        }
    }
    structWordPos saved;
    int savedLine = -1;
    if (!bDown) {
        const long p = m_pCtrl->Send(S::SCI_GETSELECTIONSTART);
        savedLine = m_pCtrl->LineFromPosition(p);
        saved = g_fGetWordPosition(GetLineText(savedLine), static_cast<int>(p - m_pCtrl->PositionFromLine(savedLine)), false);
    }
    m_bAutoCheck = 0;
    m_nChangedFirst = -1;
    m_pCtrl->SendScintilla(S::SCI_REPLACESEL, replace.c_str());
    if (m_nChangedFirst >= 0) CheckLine(m_nChangedFirst, false);
    m_bAutoCheck = 1;
    if (!bDown) {
        const long q = m_pCtrl->PositionFromLine(savedLine) + g_fSetWordPosition(GetLineText(savedLine), saved, true);
        m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(q), q);
    }
    bool found;
    {
        CWaitCursor wait;
        found = FindText(find, bDown, bCase, bWord);
    }
    if (!found) OnTextNotFound();
    return true;
}

bool CPLCTextView::ReplaceAll(const std::string& find, const std::string& replace, bool bDown, bool bCase, bool bWord)
{
    StartNewSearch();
    CWaitCursor wait;
    if (!isMatch(find, bCase) && !FindText(find, bDown, bCase, bWord)) {
        OnTextNotFound();
        return false;
    }
    m_pCtrl->Send(S::SCI_HIDESELECTION, 1);
    m_bAutoCheck = 0;
    m_pCtrl->Send(S::SCI_BEGINUNDOACTION);
    do {
        const long p = bDown ? m_pCtrl->Send(S::SCI_GETSELECTIONEND) : m_pCtrl->Send(S::SCI_GETSELECTIONSTART);
        const int line = m_pCtrl->LineFromPosition(p);
        const structWordPos saved =
            g_fGetWordPosition(GetLineText(line), static_cast<int>(p - m_pCtrl->PositionFromLine(line)), bDown);
        m_nChangedFirst = -1;
        m_pCtrl->SendScintilla(S::SCI_REPLACESEL, replace.c_str());
        if (m_nChangedFirst >= 0) CheckLine(m_nChangedFirst, false);
        ++m_nReplaceCount;
        const long q = m_pCtrl->PositionFromLine(line) + g_fSetWordPosition(GetLineText(line), saved, !bDown);
        m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(q), q);
    } while (FindText(find, bDown, bCase, bWord));
    m_pCtrl->Send(S::SCI_ENDUNDOACTION);
    m_bAutoCheck = 1;
    OnTextNotFound();
    m_pCtrl->Send(S::SCI_HIDESELECTION, 0);
    return true;
}
