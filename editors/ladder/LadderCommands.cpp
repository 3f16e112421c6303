/*
 * Makes and reverts changes to a ladder diagram through CLadderDoc, with one Apply serving both
 * directions. Execute passes true and Undo false; commands with an add or insert flag compare it
 * with that direction, so undoing a removal runs the same branch as an addition. Removal finds
 * elements by their current position, so commands must be undone in the reverse of the order they
 * ran in.
 */
#include "LadderCommands.h"

#include "LadderDoc.h"

// ---------------------------------------------------------------- elements

void CLadderElemCommand::AddElement(const LDElemPtr& elem)
{
    if (elem) m_lstElems.push_back(elem);
}

void CLadderElemCommand::Apply(bool forward)
{
    m_pDoc->SetWatchListChanged(true);
    // A removing command (m_bAdd false) being undone (forward false) compares equal and puts its
    // elements back.
    if (forward == m_bAdd) {
        for (const LDElemPtr& e : m_lstElems) {
            e->SetChanged();
            e->SetAddrListStale();
            m_pDoc->AddElement(e);
        }
    } else {
        // The list keeps its references, so the elements outlive their removal.
        for (const LDElemPtr& e : m_lstElems) m_pDoc->RemoveElement(e->GetRow(), e->GetCol());
    }
}

// ---------------------------------------------------------------- vertical lines

void CLadderVLineCommand::Apply(bool forward)
{
    for (const structCoordinate& cell : m_lstCells) {
        if (forward == m_bAdd)
            m_pDoc->AddVLineAt(cell.nRow, cell.nCol);
        else
            m_pDoc->RemoveVLineAt(cell.nRow, cell.nCol);
    }
}

// ---------------------------------------------------------------- block comments

void CLadderBlockCommand::Apply(bool forward)
{
    // Unlike CLadderElemCommand, this leaves the watch list flag alone.
    for (const LDElemPtr& e : m_lstElems) {
        if (forward == m_bAdd) {
            e->SetChanged();
            m_pDoc->AddBlockElement(e);
        } else {
            m_pDoc->RemoveElement(e->GetRow(), e->GetCol());
        }
    }
}

// ---------------------------------------------------------------- texts

void CLadderModifyCommand::Apply(bool forward)
{
    if (m_pElem) {
        // Both full texts are stored, so undo does not depend on what the element holds now.
        m_pElem->SetText(forward ? m_strNew : m_strOld);
        m_pElem->SetChanged();
        m_pElem->SetAddrListStale();
    }
    m_pDoc->SetWatchListChanged(true);
}

// ---------------------------------------------------------------- moves

void CLadderMoveCommand::Apply(bool forward)
{
    const int sign = forward ? 1 : -1;
    // Everything leaves first, so that elements may move onto cells that
    // other moved elements have just left.
    std::vector<char> removed(m_lstElems.size(), 0), carried(m_lstElems.size(), 0);
    for (size_t i = 0; i < m_lstElems.size(); ++i) {
        const CLDElement& e = *m_lstElems[i];
        const structCoordinate cell = CLadderDoc::CellOf(e);
        // If an element and the line in its cell are both listed, the first one reached takes the
        // line and the other finds none, so it is put back once.
        if (m_pDoc->HasVLine(cell.nRow, cell.nCol)) {
            m_pDoc->RemoveVLineAt(cell.nRow, cell.nCol);
            carried[i] = 1;
        }
        // A vertical line was already handled above; its object only supplies the position.
        if (e.GetType() != LD_VLINE) {
            m_pDoc->RemoveElement(e.GetRow(), e.GetCol());
            removed[i] = 1;
        }
    }
    for (size_t i = 0; i < m_lstElems.size(); ++i) {
        CLDElement& e = *m_lstElems[i];
        // Positions change only after the removals, which look cells up by the old ones. With a
        // row offset of 2, row 5 becomes 7, and undo brings it back to 5.
        e.SetPosition(e.GetRow() + sign * m_nRowOffset, e.GetCol() + sign * m_nColOffset);
        e.SetChanged();
        if (removed[i]) m_pDoc->AddElement(m_lstElems[i]);
        if (carried[i]) {
            const structCoordinate cell = CLadderDoc::CellOf(e);
            m_pDoc->AddVLineAt(cell.nRow, cell.nCol);
        }
    }
    m_pDoc->SetWatchListChanged(true);
}

// ---------------------------------------------------------------- rows

void CLadderLineCommand::Apply(bool forward)
{
    // Undoing a deletion only opens an empty row again; elements that stood there need a command
    // of their own.
    if (forward == m_bInsert)
        m_pDoc->ShiftRowsDown(m_nRow);
    else
        m_pDoc->ShiftRowsUp(m_nRow);
    m_pDoc->SetWatchListChanged(true);
}
