#include "SFCCommands.h"

#include "SFCDoc.h"

namespace SFC_UNDO {

namespace {

void putAll(CSFCDoc* doc, const CSFCElemList& list)
{
    for (const SFCElemPtr& e : list) doc->GetSFCMap()->SetAt(e->GetItemKey(), e);
}

void removeAll(CSFCDoc* doc, const CSFCElemList& list)
{
    doc->CloseInnerLaddersOf(list);
    for (const SFCElemPtr& e : list) {
        SFCElemPtr there;
        // Only the listed object leaves: a cell another element took meanwhile keeps it.
        if (doc->GetSFCMap()->Lookup(e->GetItemKey(), there) && there.Get() == e.Get())
            doc->GetSFCMap()->RemoveKey(e->GetItemKey());
    }
}

} // namespace

bool CmdAdd::Execute()
{
    putAll(m_pDoc, m_list);
    return true;
}

bool CmdAdd::Undo()
{
    removeAll(m_pDoc, m_list);
    return true;
}

bool CmdClear::Execute()
{
    removeAll(m_pDoc, m_list);
    return true;
}

bool CmdClear::Undo()
{
    putAll(m_pDoc, m_list);
    return true;
}

void CmdModify::Swap(CSFCDoc* doc, const SFCElemPtr& out, const SFCElemPtr& in)
{
    doc->CloseInnerLadderOf(out);
    doc->GetSFCMap()->RemoveKey(out->GetItemKey());
    doc->GetSFCMap()->SetAt(in->GetItemKey(), in);
}

bool CmdModify::Execute()
{
    Swap(m_pDoc, m_old, m_new);
    return true;
}

bool CmdModify::Undo()
{
    Swap(m_pDoc, m_new, m_old);
    return true;
}

bool CmdAddRow::Execute()
{
    if (m_pDoc->GetLastRow() < m_nRow) return false;
    m_pDoc->MoveRows(m_nRow, +1);
    return true;
}

bool CmdAddRow::Undo()
{
    if (m_pDoc->GetLastRow() < m_nRow) return false;
    m_pDoc->MoveRows(m_nRow + 1, -1);
    return true;
}

bool CmdDelRow::Execute()
{
    if (m_pDoc->GetLastRow() < m_nRow) return false;
    m_list.clear();
    for (const auto& [key, e] : m_pDoc->GetSFCMap()->Elements())
        if (e->GetRow() == m_nRow) m_list.AddTail(e);
    removeAll(m_pDoc, m_list);
    m_pDoc->MoveRows(m_nRow + 1, -1);
    return true;
}

bool CmdDelRow::Undo()
{
    m_pDoc->MoveRows(m_nRow, +1);
    putAll(m_pDoc, m_list);
    return true;
}

} // namespace SFC_UNDO
