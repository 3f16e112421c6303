// Block comment rows, inserting and deleting rows, deleting a rectangle of
// cells, replacing the element at the caret and toggling a contact.

#include "LadderDoc.h"

#include "docview/EditorHost.h"

#include <algorithm>

namespace {

constexpr unsigned k_nMsgNotThis = 62808;
constexpr unsigned k_nMsgInputOutput = 62809;
constexpr unsigned k_nMsgInputLength = 62810;

} // namespace

// Sorts element kinds into the classes that CheckModifyKinds compares: 0 for contacts and other
// input-side kinds, 1 for comparisons, 2 for boxes and coils, 3 for what cannot replace an element
// there, such as block comments and vertical lines. LD_STEP_COIL belongs to class 0 with the
// contacts, not to class 2 with LD_COIL.
int CLadderDoc::GetKindClass(int kind)
{
    switch (kind) {
    case LD_CONTACT_NO:
    case LD_CONTACT_NC:
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL:
    case LD_STEP_COIL:
    case LD_HLINE:
    case LD_INVERT: return 0;
    case LD_COMPARE: return 1;
    case LD_BOX:
    case LD_COIL: return 2;
    default: return 3;
    }
}

// Puts a comment over the full width of the caret's row. The commands that empty the row go into
// the composite ahead of the one that adds the comment, so the row is free when it arrives. With
// outer the commands join the caller's composite, as a paste needs; without it they form an undo
// step of their own.
bool CLadderDoc::InsertBlockComment(const structCheckResult& result, UNDO::MultiCommand* outer, bool quiet)
{
    const int row = GetCaretRow();
    if (row < CLDData::nMinRow || row >= CLDData::k_nMaxRows) return false;
    LDElemPtr comment(new CLDBlockComm());
    comment->SetPosition(row, CLDData::nMinCol);
    comment->SetWidth(MaxCol() + 1);
    comment->SetText(result.strName);
    auto own = outer ? nullptr : std::make_unique<UNDO::MultiCommand>();
    UNDO::MultiCommand& composite = outer ? *outer : *own;
    ClearCells(row, CLDData::nMinCol, MaxCol() + 1, composite);
    RemoveSpanningElem(row, CLDData::nMinCol, composite);
    auto* add = new CLadderBlockCommand(true, this);
    add->AddElement(comment);
    composite.Add(add);
    // Ownership of own passes on here, so composite must not be used after this call.
    if (!Finish(std::move(own), outer)) return false;
    if (!quiet) {
        MoveCaretTo(row, CLDData::nMinCol);
        if (m_pView) {
            m_pView->UpdateCaretDisplay();
            m_pView->Repaint();
        }
    }
    return true;
}

bool CLadderDoc::RowHasElement(int row) const
{
    for (int c = CLDData::nMinCol; c <= CLDData::nMaxCol; ++c)
        if (m_pData->GetElem(row, c)) return true;
    return false;
}

// The new row command comes first in the composite, because the vertical lines added after it are
// addressed by row numbers that hold only once the rows below have moved down. Inserting at row 5,
// a line found at row 4 ran from row 4 to old row 5; it now ends in the new row, so a piece is
// added at row 5 to reach the old one, by then row 6.
bool CLadderDoc::InsertRow(int row)
{
    if (row < CLDData::nMinRow || row > GetMaxElemRow()) return false;
    auto composite = std::make_unique<UNDO::MultiCommand>();
    composite->Add(new CLadderLineCommand(this, true, row));
    if (row > CLDData::nMinRow) {
        // Lines crossing the old row boundary run on through the new row.
        auto* lines = new CLadderVLineCommand(true, this);
        for (int c = CLDData::nMinCol + 1; c <= CLDData::nMaxCol; ++c)
            if (HasVLine(row - 1, c)) lines->AddCoord(row, c);
        if (lines->GetCoords().empty())
            delete lines;
        else
            composite->Add(lines);
    }
    return Record(composite.release());
}

// Lines and elements are removed before the row itself, so their commands still address the row by
// its old number.
bool CLadderDoc::DeleteRow(int row)
{
    if (row < CLDData::nMinRow || row > GetMaxElemRow()) return false;
    auto composite = std::make_unique<UNDO::MultiCommand>();
    auto removeLine = [&](int r, int c) {
        auto* line = new CLadderVLineCommand(false, this);
        line->AddCoord(r, c);
        composite->Add(line);
    };
    for (int c = CLDData::nMinCol; c <= CLDData::nMaxCol; ++c) {
        // A line stored at row r joins r to r + 1. Deleting row 5 with pieces at rows 4 and 5
        // removes the one at 5, and after the shift the one at 4 joins row 4 to old row 6. With a
        // piece at 4 or at 5 alone, that piece goes.
        const bool here = HasVLine(row, c);
        if (HasVLine(row - 1, c)) {
            // A line ending in the deleted row goes; one running through it
            // loses its piece in the row and stays joined.
            removeLine(here ? row : row - 1, c);
        } else if (here) {
            removeLine(row, c);
        }
        if (LDElemPtr e = m_pData->GetElemAt(row, c)) {
            auto* remove = new CLadderElemCommand(false, this);
            remove->AddElement(e);
            composite->Add(remove);
        }
    }
    composite->Add(new CLadderLineCommand(this, false, row));
    return Record(composite.release());
}

// Gathers lines, elements and comments first and builds the commands afterwards, so the diagram is
// read in one unchanged state. With outer the commands are only added and the caller must execute
// them, as PasteFromClipboard does; without it they are recorded as one step.
void CLadderDoc::DeleteRange(int row1, int row2, int col1, int col2, UNDO::MultiCommand* outer)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    // Only cells of the diagram: below its last row nothing stands.
    row1 = std::max(row1, static_cast<int>(CLDData::nMinRow));
    // A range wholly below the last element row ends up with row2 less than row1, so the loops
    // find nothing: with the last row at 8, rows 10 to 12 become 10 to 8.
    row2 = std::min(row2, GetMaxElemRow());
    col1 = std::max(col1, static_cast<int>(CLDData::nMinCol));
    col2 = std::min(col2, static_cast<int>(CLDData::nMaxCol));
    auto lines = std::make_unique<CLadderVLineCommand>(false, this);
    std::vector<LDElemPtr> elems, comments;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            // The lines of the last row lead out of the rectangle: they stay.
            if (r < row2 && HasVLine(r, c)) lines->AddCoord(r, c);
            LDElemPtr e = m_pData->GetElemAt(r, c);
            if (!e) continue;
            (e->GetType() == LD_BLOCK_COMMENT ? comments : elems).push_back(e);
        }
    auto own = outer ? nullptr : std::make_unique<UNDO::MultiCommand>();
    UNDO::MultiCommand& composite = outer ? *outer : *own;
    if (!lines->GetCoords().empty()) composite.Add(lines.release());
    if (!elems.empty()) {
        auto* remove = new CLadderElemCommand(false, this);
        remove->SetElements(elems);
        composite.Add(remove);
    }
    if (!comments.empty()) {
        auto* remove = new CLadderBlockCommand(false, this);
        remove->SetElements(comments);
        composite.Add(remove);
    }
    // An empty rectangle records nothing.
    if (!outer && !own->IsEmpty()) Record(own.release());
}

// Works on the element at the caret, so callers must move the caret first. An empty cell counts as
// success and changes nothing. A block comment stays in place and only has its text changed, by a
// command that holds both the old and the new text; other kinds are replaced through
// InsertElement.
bool CLadderDoc::ModifyElement(const structCheckResult& result)
{
    if (result.nElemType != LD_BLOCK_COMMENT && !MayStandHere(result)) return false;
    LDElemPtr current = m_pData->GetElemAt(GetCaretRow(), GetCaretCol());
    if (!current) return true;
    if (result.nElemType != LD_BLOCK_COMMENT) return InsertElement(result, nullptr, false, true);
    auto* modify = new CLadderModifyCommand(this, current, current->GetText(), result.strName);
    if (!Record(modify)) return false;
    RedrawViews();
    return true;
}

// Replacing is allowed within a class, and an old element of class 3 is not held against the new
// one. A coil for a contact gives n = 2 and o = 0, the input/output message; a contact for a
// comparison gives n = 0 and o = 1, the length message. A new kind of class 3 is refused whatever
// stood there.
bool CLadderDoc::CheckModifyKinds(const structCheckResult& result, int oldKind)
{
    const int n = GetKindClass(result.nElemType), o = GetKindClass(oldKind);
    unsigned message = 0;
    if (n == 3)
        message = k_nMsgNotThis;
    else if (n == 0)
        message = o == 2 ? k_nMsgInputOutput : o == 1 ? k_nMsgInputLength : 0;
    else if (n == 2)
        message = (o == 0 || o == 1) ? k_nMsgInputOutput : 0;
    else if (n == 1)
        message = o == 2 ? k_nMsgInputOutput : o == 0 ? k_nMsgInputLength : 0;
    if (message == 0) return true;
    ShowMessage(message);
    return false;
}

// Writes the instruction of the opposite contact and has it verified like any other line, so a
// normally open contact on X0 becomes "LDI X0". The edge contacts swap "EU" and "ED" and carry no
// operand. Other kinds are left alone.
void CLadderDoc::ToggleContact(int row, int col)
{
    LDElemPtr e = m_pData->GetElemAt(row, col);
    if (!e) return;
    std::string line;
    switch (e->GetType()) {
    case LD_CONTACT_NO: line = "LDI " + e->GetText(); break;
    case LD_CONTACT_NC: line = "LD " + e->GetText(); break;
    case LD_CONTACT_RISE: line = "ED"; break;
    case LD_CONTACT_FALL: line = "EU"; break;
    default: return;
    }
    structCheckResult result;
    // A failed verification shows nothing.
    if (VerifyLine(line, result) != LINE_OK) return;
    // ModifyElement acts at the caret, not at (row, col). Moving only after verification leaves
    // the caret where it was when the line is refused.
    if (GetCaretRow() != row || GetCaretCol() != col) MoveCaretTo(row, col);
    ModifyElement(result);
}
