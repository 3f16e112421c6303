#include "tables/grid/UndoHistory.h"

void CUndoHistory::Add(CommandPtr command)
{
    if (!command) return;
    m_redo.clear();
    if (m_nPosition < 0) m_bSavedReachable = false;
    if (m_nCap > 0 && m_undo.size() >= m_nCap) {
        m_undo.pop_front();
        // The saved state lay in the dropped command's past: it can no longer be reached by undo.
        if (m_nPosition >= static_cast<int>(m_nCap)) m_bSavedReachable = false;
    }
    m_undo.push_back(std::move(command));
    ++m_nPosition;
}

bool CUndoHistory::Undo()
{
    if (m_undo.empty()) return false;
    CommandPtr command = std::move(m_undo.back());
    m_undo.pop_back();
    --m_nPosition;
    if (!command->Undo()) return false;
    m_eLastAction = LAST_UNDO;
    m_redo.push_back(std::move(command));
    return true;
}

bool CUndoHistory::Redo()
{
    if (m_redo.empty()) return false;
    CommandPtr command = std::move(m_redo.back());
    m_redo.pop_back();
    if (!command->Execute()) return false;
    m_eLastAction = LAST_REDO;
    if (m_nCap > 0 && m_undo.size() >= m_nCap) m_undo.pop_front();
    m_undo.push_back(std::move(command));
    ++m_nPosition;
    return true;
}

void CUndoHistory::DeleteCommands()
{
    m_undo.clear();
    m_redo.clear();
    if (m_nPosition != 0) m_bSavedReachable = false;
    m_nPosition = 0;
}

void CUndoHistory::MarkSaved()
{
    m_nPosition = 0;
    m_bSavedReachable = true;
}
