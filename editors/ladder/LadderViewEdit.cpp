// The view's clipboard commands: copy, cut and paste of the selected cells
// through the desktop's clipboard under "LD Clip Format".

#include "LadderView.h"

#include "LadderDoc.h"
#include "LadderManualInputDlg.h"
#include "LexerSet.h"

#include "tables/gridview/QtGridClipboard.h"

#include <algorithm>
#include <vector>

unsigned CLadderView::ClipFormat()
{
    static const unsigned format = g_fRegisterClipboardFormat("LD Clip Format");
    return format;
}

void CLadderView::SelectedCells(int& row1, int& row2, int& col1, int& col2) const
{
    structCoordinate end = m_bSelecting && m_selEnd.nRow >= 0 ? m_selEnd : m_caret;
    row1 = std::min(m_caret.nRow, end.nRow);
    row2 = std::max(m_caret.nRow, end.nRow);
    col1 = std::min(m_caret.nCol, end.nCol);
    col2 = std::max(m_caret.nCol, end.nCol);
}

bool CLadderView::OnEditCopy(IGridClipboard* clipboard)
{
    if (!m_pDoc) return false;
    CQtGridClipboard desktop;
    int r1, r2, c1, c2;
    SelectedCells(r1, r2, c1, c2);
    return m_pDoc->CopyToClipboard(r1, r2, c1, c2, clipboard ? *clipboard : desktop, ClipFormat());
}

bool CLadderView::OnEditCut(IGridClipboard* clipboard)
{
    if (!m_pDoc || m_pDoc->IsLocked() || !OnEditCopy(clipboard)) return false;
    int r1, r2, c1, c2;
    SelectedCells(r1, r2, c1, c2);
    m_pDoc->DeleteRange(r1, r2, c1, c2, nullptr);
    FullRefresh();
    return true;
}

bool CLadderView::OnEditPaste(IGridClipboard* clipboard)
{
    if (!m_pDoc || m_pDoc->IsLocked()) return false;
    CQtGridClipboard desktop;
    // Text instead of ladder elements: one instruction is typed, anything else is refused aloud.
    std::string text;
    if (ClipboardHoldsTextOnly(clipboard ? *clipboard : desktop, text)) {
        PasteText(text);
        return false;
    }
    m_pDoc->SetPastePrompt([this](const std::string& caption, const std::string& message) {
        return CLexerSet::Ask(caption, message, this);
    });
    const structCoordinate at = m_caret;
    const bool pasted = m_pDoc->PasteFromClipboard(at.nRow, at.nCol, clipboard ? *clipboard : desktop, ClipFormat());
    FullRefresh();
    return pasted;
}

bool CLadderView::ClipboardHoldsTextOnly(IGridClipboard& clipboard, std::string& text)
{
    text.clear();
    if (!clipboard.Open()) return false;
    std::string bytes;
    const bool elements = clipboard.GetData(ClipFormat(), bytes);
    if (!elements) clipboard.GetText(text);
    clipboard.Close();
    return !elements && text.find_first_not_of(" \t\r\n") != std::string::npos;
}

void CLadderView::PasteText(const std::string& text)
{
    // The non-empty lines of the text, without their outer blanks.
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
        from = end + 1;
    }
    if (lines.size() == 1 && !IsReadOnly() && CanEditCaretRow()) {
        // As if typed: the input dialog checks and places it by the usual rules.
        OpenInputDialog(CLadderManualInputDlg::MODE_INSERT, lines.front(), -1);
        return;
    }
    CLadderDoc::ShowMessage(k_nMsgPasteTextRefused);
}
