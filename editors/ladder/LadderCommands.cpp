#include "LadderCommands.h"

#include "LadderDoc.h"

// ---------------------------------------------------------------- elements

void CLadderElemCommand::AddElement(const LDElemPtr& elem)
{
    if (elem) m_lstElems.push_back(elem);
}

void CLadderElemCommand::AddAll()
{
    for (const LDElemPtr& e : m_lstElems) {
        e->SetChanged();
        e->SetAddrListStale();
        m_pDoc->AddElement(e);
    }
}

void CLadderElemCommand::RemoveAll()
{
    for (const LDElemPtr& e : m_lstElems) m_pDoc->RemoveElement(e->GetRow(), e->GetCol());
}

bool CLadderElemCommand::Execute()
{
    m_pDoc->SetWatchListChanged(true);
    m_bAdd ? AddAll() : RemoveAll();
    return true;
}

bool CLadderElemCommand::Undo()
{
    m_pDoc->SetWatchListChanged(true);
    m_bAdd ? RemoveAll() : AddAll();
    return true;
}

// ---------------------------------------------------------------- vertical lines

void CLadderVLineCommand::Apply(bool add)
{
    for (const structCoordinate& cell : m_lstCells) {
        if (add)
            m_pDoc->AddVLineAt(cell.nRow, cell.nCol);
        else
            m_pDoc->RemoveVLineAt(cell.nRow, cell.nCol);
    }
}

bool CLadderVLineCommand::Execute()
{
    Apply(m_bAdd);
    return true;
}

bool CLadderVLineCommand::Undo()
{
    Apply(!m_bAdd);
    return true;
}

// ---------------------------------------------------------------- block comments

void CLadderBlockCommand::Apply(bool add)
{
    for (const LDElemPtr& e : m_lstElems) {
        if (add) {
            e->SetChanged();
            m_pDoc->AddBlockElement(e);
        } else {
            m_pDoc->RemoveElement(e->GetRow(), e->GetCol());
        }
    }
}

bool CLadderBlockCommand::Execute()
{
    Apply(m_bAdd);
    return true;
}

bool CLadderBlockCommand::Undo()
{
    Apply(!m_bAdd);
    return true;
}

// ---------------------------------------------------------------- texts

void CLadderModifyCommand::Apply(const std::string& text)
{
    if (m_pElem) {
        m_pElem->SetText(text);
        m_pElem->SetChanged();
        m_pElem->SetAddrListStale();
    }
    m_pDoc->SetWatchListChanged(true);
}

bool CLadderModifyCommand::Execute()
{
    Apply(m_strNew);
    return true;
}

bool CLadderModifyCommand::Undo()
{
    Apply(m_strOld);
    return true;
}

// ---------------------------------------------------------------- moves

void CLadderMoveCommand::Move(int sign)
{
    // Everything leaves first, so that elements may move onto cells that
    // other moved elements have just left.
    std::vector<char> removed(m_lstElems.size(), 0), carried(m_lstElems.size(), 0);
    for (size_t i = 0; i < m_lstElems.size(); ++i) {
        const CLDElement& e = *m_lstElems[i];
        const structCoordinate cell = CLadderDoc::CellOf(e);
        if (m_pDoc->HasVLine(cell.nRow, cell.nCol)) {
            m_pDoc->RemoveVLineAt(cell.nRow, cell.nCol);
            carried[i] = 1;
        }
        if (e.GetType() != LD_VLINE) {
            m_pDoc->RemoveElement(e.GetRow(), e.GetCol());
            removed[i] = 1;
        }
    }
    for (size_t i = 0; i < m_lstElems.size(); ++i) {
        CLDElement& e = *m_lstElems[i];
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

bool CLadderMoveCommand::Execute()
{
    Move(+1);
    return true;
}

bool CLadderMoveCommand::Undo()
{
    Move(-1);
    return true;
}

// ---------------------------------------------------------------- rows

void CLadderLineCommand::Apply(bool insert)
{
    if (insert)
        m_pDoc->ShiftRowsDown(m_nRow);
    else
        m_pDoc->ShiftRowsUp(m_nRow);
    m_pDoc->SetWatchListChanged(true);
}

bool CLadderLineCommand::Execute()
{
    Apply(m_bInsert);
    return true;
}

bool CLadderLineCommand::Undo()
{
    Apply(!m_bInsert);
    return true;
}
