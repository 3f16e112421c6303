// Copy and paste of ladder elements through the ladder's own clipboard block.

#include "LadderClip.h"
#include "LadderDoc.h"

#include "compiler/Executer.h"
#include "docview/EditorHost.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridClipboard.h"

namespace {

constexpr unsigned k_nMsgFailed = 63093;
constexpr unsigned k_nMsgTooWide = 62820;
constexpr unsigned k_nMsgNotPasted = 62857;
constexpr unsigned k_nMsgGoOn = 63094;
constexpr unsigned k_nCaptionPaste = 63095;

// Asks through the editor host's prompter when there is a host, otherwise through the platform's
// own, so a paste can still report problems without a host.
platform::IPrompter& prompter()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->Prompter() : platform::g_fPrompter();
}

// The element's instruction takes the place of the first "%s" by plain text replacement, so a
// percent sign inside the instruction stays as it is. A message without the placeholder is
// returned unchanged.
std::string notPastedText(const CLDElement& elem)
{
    std::string text = g_fLoadString(k_nMsgNotPasted);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, elem.GetWholeInstruction());
    return text;
}

} // namespace

bool CLadderDoc::CopyToClipboard(int row1, int row2, int col1, int col2, IGridClipboard& clipboard, unsigned format)
{
    const std::string block = g_fWriteLadderClip(*m_pData, row1, row2, col1, col2);
    // Nothing to copy counts as success, and the clipboard is not even opened.
    if (block.empty()) return true;
    if (!clipboard.Open()) return false;
    // A failed write leaves the clipboard's previous content.
    if (!clipboard.SetData(format, block)) ShowMessage(k_nMsgFailed);
    clipboard.Close();
    return true;
}

// Plans one element into composite without running it; the caller executes the part. False means
// the element was refused, which the caller turns into a question to the user.
bool CLadderDoc::PasteElement(const CLDElement& elem, UNDO::MultiCommand& composite)
{
    structCheckResult result;
    result.nScope = 3;
    result.nElemType = static_cast<uint16_t>(elem.GetType());
    switch (elem.GetType()) {
    case LD_BLOCK_COMMENT:
        // InsertBlockComment reads the comment's text from strName, so the text goes there instead
        // of through VerifyLine.
        result.strName = elem.GetText();
        return InsertBlockComment(result, &composite, true);
    case LD_VLINE:
        return InsertVLine(&composite, true);
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL:
    case LD_HLINE:
    case LD_INVERT:
        // These kinds are fully described by the type already set in result. The kinds under
        // default carry an instruction text, which VerifyLine must accept and turn into result.
        break;
    default:
        if (VerifyLine(elem.GetWholeInstruction(), result) != LINE_OK) return false;
        break;
    }
    return InsertElement(result, &composite, true, false);
}

bool CLadderDoc::PasteFromClipboard(int row, int col, IGridClipboard& clipboard, unsigned format)
{
    if (!clipboard.Open()) {
        ShowMessage(k_nMsgFailed);
        return false;
    }
    std::string bytes;
    const bool present = clipboard.GetData(format, bytes);
    // Closed before the result is looked at, so that the early returns below cannot leave the
    // clipboard open.
    clipboard.Close();
    if (!present) return false;
    structLadderClip clip;
    std::string error;
    if (!g_fReadLadderClip(bytes, clip, error)) {
        prompter().Message(g_fLoadString(k_nMsgFailed) + "\n" + error, platform::EnumPromptIcon::Warning);
        return false;
    }
    // Both are distances, one less than the number of rows or columns: a block copied from rows 3
    // to 5 has height 2 and, pasted at row 10, fills rows 10 to 12. The checks below therefore
    // test the last row and column used.
    const int height = clip.nLastRow - clip.nFirstRow, width = clip.nLastCol - clip.nFirstCol;
    if (row < CLDData::nMinRow || col < CLDData::nMinCol || row + height >= CLDData::k_nMaxRows) return false;
    if (MaxCol() - col < width) {
        ShowMessage(k_nMsgTooWide);
        return false;
    }
    // Every part runs as soon as it is planned, so that each element is
    // placed against the diagram as the earlier ones left it; the whole
    // becomes one undo step without running again.
    auto whole = std::make_unique<UNDO::MultiCommand>();
    auto clear = std::make_unique<UNDO::MultiCommand>();
    DeleteRange(row, row + height, col, col + width, clear.get());
    if (!clear->IsEmpty()) {
        if (!clear->Execute()) {
            clear->Undo();
            return false;
        }
        whole->Add(clear.release());
    }
    bool ask = true;
    // The block keeps its shape because each element moves by the same offset: copied from rows 3
    // to 4 and pasted at row 10, dr is 7 and an element of row 4 lands in row 11.
    const int dr = row - clip.nFirstRow, dc = col - clip.nFirstCol;
    bool failedRun = false;
    for (const LDElemPtr& e : clip.elems) {
        e->SetPosition(e->GetRow() + dr, e->GetCol() + dc);
        // The caret must move first, since PasteElement passes no position on: InsertBlockComment,
        // for one, takes its row from the caret.
        MoveCaretTo(e->GetRow(), CellOf(*e).nCol);
        auto part = std::make_unique<UNDO::MultiCommand>();
        bool placed = PasteElement(*e, *part);
        if (placed && !part->IsEmpty()) {
            if (!part->Execute()) {
                failedRun = true;
                break;
            }
            whole->Add(part.release());
        }
        if (placed || !ask) continue;
        const std::string text = notPastedText(*e);
        if (clip.elems.size() == 1) {
            prompter().Message(text, platform::EnumPromptIcon::Warning);
            continue;
        }
        const std::string caption = g_fLoadString(k_nCaptionPaste);
        const std::string question = text + g_fLoadString(k_nMsgGoOn);
        // The answers are 0 to go on, 1 to stop and 2 to go on without asking again. The plain
        // yes/no prompt can give only the first two. Stopping keeps what was already placed, which
        // is then recorded below.
        int answer = 1;
        if (m_fPastePrompt) {
            answer = m_fPastePrompt(caption, question);
        } else {
            answer = prompter().AskYesNo(question) ? 0 : 1;
        }
        if (answer == 1) break;
        if (answer == 2) ask = false;
    }
    if (failedRun) {
        // A part that could not run: the diagram goes back to what it held.
        whole->Undo();
        ShowMessage(k_nMsgFailed);
        return false;
    }
    // With nothing cleared and nothing placed, the history and its redo commands stay untouched.
    if (whole->IsEmpty()) return false;
    m_history.DeleteRedoCommands();
    m_history.SetLastAction(CUndoHistory::ACTION_NEW);
    m_history.Push(whole.release());
    UpdateTitle();
    if (m_pView) {
        m_pView->FullRefresh();
        m_pView->UpdateCaretDisplay();
    }
    return true;
}
