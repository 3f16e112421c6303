// The find sheet's requests at the ladder view: find next (with one retry
// from the other end of the diagram), replace, go to row and replace all.

#include "LadderView.h"

#include "LadderDoc.h"

#include "docview/EditorHost.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr unsigned k_nMsgBadRow = 62270;
constexpr unsigned k_nMsgSearchDone = 62271;
constexpr unsigned k_nMsgReplaced = 62272;

platform::IPrompter& prompter()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->Prompter() : platform::g_fPrompter();
}

} // namespace

int CLadderView::LastRow() const { return m_pDoc ? std::max(m_pDoc->GetRowCount() - 1, 0) : 0; }

structCoordinate CLadderView::FindStartCell(bool down) const
{
    const int lastCol = m_pDoc->MaxCol(), lastRow = LastRow();
    structCoordinate c = m_caret;
    if (down) {
        if (++c.nCol > lastCol) {
            c.nCol = CLDData::nMinCol;
            c.nRow = c.nRow >= lastRow ? CLDData::nMinRow : c.nRow + 1;
        }
    } else if (--c.nCol < CLDData::nMinCol) {
        c.nCol = lastCol;
        c.nRow = c.nRow <= CLDData::nMinRow ? lastRow : c.nRow - 1;
    }
    return c;
}

bool CLadderView::FindNext(const std::string& find, bool down, bool matchCase, bool wholeWord)
{
    if (!m_pDoc || find.empty()) return false;
    const structCoordinate start = FindStartCell(down);
    structCoordinate at;
    bool found = m_pDoc->FindNext(start.nRow, start.nCol, at, find, down, matchCase, wholeWord);
    if (!found) {
        const structCoordinate from = down ? structCoordinate{CLDData::nMinRow, CLDData::nMinCol}
                                           : structCoordinate{LastRow(), m_pDoc->MaxCol()};
        found = m_pDoc->FindNext(from.nRow, from.nCol, at, find, down, matchCase, wholeWord);
    }
    if (!found) {
        prompter().Message(g_fLoadString(k_nMsgSearchDone), platform::EnumPromptIcon::Information);
        return false;
    }
    MoveCaretTo(at.nRow, at.nCol, false);
    UpdateCaret(true, true, true);
    return true;
}

long CLadderView::OnFindReplaceRequest(int kind, const structFindParams* request)
{
    if (!m_pDoc || !request) return 0;
    const structFindParams& p = *request;
    switch (kind) {
    case FIND_NEXT: return FindNext(p.strFind, p.bDown, p.bMatchCase, p.bWholeWord) ? 1 : 0;
    case FIND_REPLACE: {
        if (m_pDoc->IsLocked()) return 0;
        // The caret's element is replaced only when it is a match (found first).
        LDElemPtr e = m_pDoc->GetData()->GetElemAt(m_caret.nRow, m_caret.nCol);
        if (!e || !CLadderDoc::MatchesFind(*e, p.strFind, p.bMatchCase, p.bWholeWord))
            return FindNext(p.strFind, p.bDown, p.bMatchCase, p.bWholeWord) ? 1 : 0;
        const int result = m_pDoc->ReplaceNext(m_caret.nRow, m_caret.nCol, p.strFind, p.strReplace, p.bDown,
                                               p.bMatchCase, p.bWholeWord, true, nullptr);
        if (result == 1) return 0;
        if (result == 2) UpdateCaret(true, false, true);
        FindNext(p.strFind, p.bDown, p.bMatchCase, p.bWholeWord);
        return result == 2 ? 1 : 0;
    }
    case FIND_GOTO: {
        // The leading decimal digits; none read as 0.
        long n = 0;
        for (size_t i = 0; i < p.strFind.size() && std::isdigit(static_cast<unsigned char>(p.strFind[i])); ++i)
            n = std::min(n * 10 + (p.strFind[i] - '0'), 1L << 30);
        if (n - 1 < CLDData::nMinRow || n - 1 > LastRow()) {
            prompter().Message(g_fLoadString(k_nMsgBadRow), platform::EnumPromptIcon::Warning);
            return 0;
        }
        MoveCaretTo(static_cast<int>(n - 1), CLDData::nMinCol, false);
        UpdateCaret(true, true, false);
        return n;
    }
    case FIND_REPLACE_ALL: {
        if (m_pDoc->IsLocked()) return 0;
        const int count = m_pDoc->ReplaceAll(p.strFind, p.strReplace, p.bDown, p.bMatchCase, p.bWholeWord);
        if (count > 0) FullRefresh();
        char text[256];
        std::snprintf(text, sizeof text, g_fLoadString(k_nMsgReplaced).c_str(), count);
        prompter().Message(text, platform::EnumPromptIcon::Information);
        return count;
    }
    default: return 0;
    }
}
