/*
 * Queues box edits and hands them one by one to the target, which does the actual screen work;
 * both runs report success because the target's calls return nothing.
 */
#include "editors/lcd/LCDCommand.h"

void CLCDCommand::AddOper(int operation, CCtrlBase* control, const CCtrlBase* newState)
{
    if (!control)
        return;
    ::DoOper record;
    record.m_nOper = operation;
    record.m_pCtrl = control;
    if (operation == LCD_OPER_MODIFY) {
        // A modify whose copy cannot be created or filled is dropped without a record, so IsEmpty
        // may still hold afterwards.
        record.m_pCopy = CCtrlBase::Create(control->m_nType);
        if (!record.m_pCopy || !newState || !record.m_pCopy->Copy(*newState))
            return;
    }
    m_lstOper.push_back(std::move(record));
}

void CLCDCommand::AddNew(std::unique_ptr<CCtrlBase> control)
{
    if (!control)
        return;
    ::DoOper record;
    record.m_nOper = LCD_OPER_ADD;
    // Read before the move below, which empties control.
    record.m_pCtrl = control.get();
    record.m_pCopy = std::move(control);
    m_lstOper.push_back(std::move(record));
}

bool CLCDCommand::Execute()
{
    for (::DoOper& record : m_lstOper)
        m_target.DoOper(record);
    return true;
}

bool CLCDCommand::Undo()
{
    for (::DoOper& record : m_lstOper)
        m_target.UndoOper(record);
    return true;
}
