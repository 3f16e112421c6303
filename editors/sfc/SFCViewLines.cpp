// The view's connection-line tools: a vertical line down from the element
// above, a horizontal line to the right, and a line going right and then up
// or down. A tool either extends the selected line piece (one undoable
// change of that piece) or adds a new piece at or beside the caret.

#include "SFCView.h"

#include "SFCDoc.h"

namespace {

// IsLineTool tests the range from ID_LINE_RIGHT to ID_LINE_RIGHT_DOWN, so the four values must
// stay contiguous with these two at the ends.
enum : int { ID_LINE_RIGHT = 32948, ID_LINE_DOWN = 32949, ID_LINE_RIGHT_UP = 32950, ID_LINE_RIGHT_DOWN = 32951 };

SFCElemPtr newLine(int row, int col, bool up, bool down, bool left, bool right, bool parallel)
{
    SFCElemPtr e(CSFCElemBase::CreateElem(SFC_LINE));
    e->SetCoordinate(row, col);
    static_cast<CSFCLine*>(e.Get())->SetFlags(up, down, left, right, parallel);
    return e;
}

} // namespace

bool CSFCView::IsLineTool(int id) { return id >= ID_LINE_RIGHT && id <= ID_LINE_RIGHT_DOWN; }

CSFCLine* CSFCView::asLine(const SFCElemPtr& e)
{
    return e && e->GetType() == SFC_LINE ? static_cast<CSFCLine*>(e.Get()) : nullptr;
}

// The tools ask for the neighbour at r - 1 or c - 1, which is -1 at the grid's edge; such a cell
// counts as empty.
SFCElemPtr CSFCView::visibleAt(int row, int col) const
{
    if (row < 0 || col < 0) return {};
    return m_visible.Lookup(row, col);
}

// The visible map is refreshed before any tool runs, because the tools find the caret's neighbours
// through visibleAt.
void CSFCView::runLineTool(int id)
{
    if (!m_pDoc) return;
    RefreshVisibleMap();
    switch (id) {
    case ID_LINE_DOWN: lineVertical(); break;
    case ID_LINE_RIGHT: lineHorizontal(); break;
    case ID_LINE_RIGHT_UP: lineDiagonal(true); break;
    case ID_LINE_RIGHT_DOWN: lineDiagonal(false); break;
    default: break;
    }
}

// Without a selection a new piece is hung under a connectable element above the caret. With a
// single selected line the missing arm is added, first upwards if something there can be joined,
// otherwise downwards. Any other selection changes nothing.
void CSFCView::lineVertical()
{
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    if (m_selection.empty()) {
        SFCElemPtr above = visibleAt(r - 1, c);
        if (above && above->IsDownConnectable()) InsertAtCaret(newLine(r, c, true, false, false, false, false), false);
        return;
    }
    SFCElemPtr one;
    CSFCLine* line = singleSelected(one) ? asLine(one) : nullptr;
    if (!line) return;
    // The change is made on a clone, and ModifyElement gets both the old and the changed element;
    // the selected element's own flags are not written here.
    SFCElemPtr copy(one->Clone());
    CSFCLine* changed = static_cast<CSFCLine*>(copy.Get());
    const int row = one->GetRow(), col = one->GetCol();
    // A piece without vertical arms: at row 4 with a connectable element in row 3 it gets its up
    // arm and the caret stays; without one it gets its down arm and the caret moves to row 5, if
    // the grid has it.
    if (!line->m_bUp && !line->m_bDown) {
        SFCElemPtr above = m_pDoc->GetUpElem(*one);
        const bool joinUp = above && above->IsDownConnectable();
        if (joinUp) changed->m_bUp = true;
        else changed->m_bDown = true;
        m_pDoc->ModifyElement(one, copy);
        if (!joinUp && row + 1 < m_nRows) SetCaret({row + 1, col});
    } else if (line->m_bUp) {
        changed->m_bDown = true;
        m_pDoc->ModifyElement(one, copy);
        if (row + 1 < m_nRows) SetCaret({row + 1, col});
    } else {
        // The piece already goes down only, so the line continues in the next row: an empty cell
        // gets a new piece with an up arm, a line there without an up arm gets one, and anything
        // else is left alone.
        SFCElemPtr below = m_pDoc->GetDownElem(*one);
        if (!below) {
            InsertAtCaret(newLine(row + 1, col, true, false, false, false, false), true);
        } else if (CSFCLine* next = asLine(below); next && !next->m_bUp) {
            SFCElemPtr joined(below->Clone());
            static_cast<CSFCLine*>(joined.Get())->m_bUp = true;
            m_pDoc->ModifyElement(below, joined);
        }
    }
}

void CSFCView::lineHorizontal()
{
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    if (m_selection.empty()) {
        SFCElemPtr left = visibleAt(r, c - 1);
        CSFCLine* line = asLine(left);
        if (!line || !(line->m_bLeft || line->m_bRight)) return;
        SFCElemPtr extended(left->Clone());
        static_cast<CSFCLine*>(extended.Get())->m_bRight = true;
        m_pDoc->ModifyElement(left, extended);
        // The new piece starts as a clone of the left neighbour moved one column right. SetFlags
        // then leaves it only a left arm, so vertical arms are not inherited, while m_bParallel
        // carries on.
        SFCElemPtr next(left->Clone());
        next->MoveRight(1);
        static_cast<CSFCLine*>(next.Get())->SetFlags(false, false, true, false, line->m_bParallel);
        InsertAtCaret(next, false);
        return;
    }
    SFCElemPtr one;
    CSFCLine* line = singleSelected(one) ? asLine(one) : nullptr;
    if (!line) return;
    if (!line->m_bRight) {
        SFCElemPtr copy(one->Clone());
        static_cast<CSFCLine*>(copy.Get())->m_bRight = true;
        m_pDoc->ModifyElement(one, copy);
        if (one->GetCol() + 1 < m_nCols) SetCaret({one->GetRow(), one->GetCol() + 1});
    } else if (!line->m_bLeft) {
        // With the right arm present, the left arm is added only if the left neighbour already
        // reaches over and has the same m_bParallel value.
        CSFCLine* left = asLine(m_pDoc->GetLeftElem(*one));
        if (left && left->m_bRight && left->m_bParallel == line->m_bParallel) {
            SFCElemPtr copy(one->Clone());
            static_cast<CSFCLine*>(copy.Get())->m_bLeft = true;
            m_pDoc->ModifyElement(one, copy);
        }
    }
}

void CSFCView::lineDiagonal(bool up)
{
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    SFCElemPtr from;
    structCoordinate at{r, c};
    if (m_selection.empty()) {
        from = visibleAt(r, c - 1);
    } else if (singleSelected(from)) {
        at.nCol = c + 1;
    }
    CSFCLine* line = asLine(from);
    if (!line) return;
    // The changed copy of the starting line and the new piece go to PlaceElementList together. The
    // copy is left out when the line already has its right arm.
    CSFCElemList list;
    if (!line->m_bRight) {
        SFCElemPtr copy(from->Clone());
        static_cast<CSFCLine*>(copy.Get())->m_bRight = true;
        list.AddTail(copy);
    }
    list.AddTail(newLine(at.nRow, at.nCol, up, !up, true, false, line->m_bParallel));
    PlaceElementList(list);
    // With nothing selected and the caret at row 5, column 3, the upward tool starts from the line
    // in column 2, puts the corner at (5, 3) and moves the caret to (4, 3).
    SetCaret({at.nRow + (up ? -1 : 1), at.nCol});
}

bool CSFCView::isLineToolEnabled(int id) const
{
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    // Past this test r is at least 1, so the lookups in row r - 1 stay inside the grid.
    if (!CanEdit() || r == 0 || m_selection.size() > 1) return false;
    SFCElemPtr one;
    const bool single = singleSelected(one);
    CSFCLine* line = single ? asLine(one) : nullptr;
    SFCElemPtr left = m_visible.Lookup(r, c - 1);
    switch (id) {
    case ID_LINE_DOWN: {
        if (!single) {
            SFCElemPtr above = m_pDoc->GetSFCMap()->Lookup(r - 1, c);
            return above && above->IsDownConnectable();
        }
        if (line && !line->m_bDown) return true;
        SFCElemPtr above = m_pDoc->GetUpElem(*one);
        if (line) return above && above->IsDownConnectable();
        if (one->IsDownConnectable()) return false;
        return above && above->IsDownConnectable();
    }
    case ID_LINE_RIGHT:
        if (single) return line && !line->m_bRight;
        return c > 0 && asLine(left) && CanBeUsed(r, c);
    case ID_LINE_RIGHT_UP:
    case ID_LINE_RIGHT_DOWN:
        // With a selected line the new corner goes one column to the right, so that cell must be
        // usable; without a selection it is the caret's own cell.
        if (single) return line && CanBeUsed(r, c + 1);
        return c > 0 && asLine(left) && CanBeUsed(r, c);
    default: return false;
    }
}
