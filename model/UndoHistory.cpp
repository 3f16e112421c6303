/*
 * Moves commands between an undo and a redo list that own them, while a signed position tracks the
 * distance from the saved state. A command that fails is deleted and leaves both lists.
 */
#include "model/UndoHistory.h"

CUndoHistory::~CUndoHistory()
{
    DeleteCommands(m_lstUndo);
    DeleteCommands(m_lstRedo);
}

void CUndoHistory::DeleteCommands(std::deque<UNDO::Command*>& list)
{
    for (UNDO::Command* command : list) delete command;
    list.clear();
}

void CUndoHistory::Append(UNDO::Command* command)
{
    // A cap of 0 means no limit. Dropping leaves the position alone: with cap 2, three commands
    // after a save and two undos end at 1, still modified.
    if (m_nCap > 0 && m_lstUndo.size() >= m_nCap) {
        delete m_lstUndo.front();
        m_lstUndo.pop_front();
    }
    m_lstUndo.push_back(command);
}

bool CUndoHistory::Record(UNDO::Command* command)
{
    if (!command) return false;
    DeleteCommands(m_lstRedo);
    if (!command->Execute()) {
        delete command;
        return false;
    }
    // Set before Push, which reads it.
    m_nLastAction = ACTION_NEW;
    Push(command);
    return true;
}

// After a save and two undos the position is -2; a new command makes it -1 and another 0, where
// only the cleared flag still reports a change.
void CUndoHistory::Push(UNDO::Command* command)
{
    Append(command);
    // The redo list that led back to the saved state is gone.
    if (m_nLastAction != ACTION_REDO && m_nPosition < 0) m_bSavedReachable = false;
    ++m_nPosition;
}

bool CUndoHistory::Undo()
{
    if (m_lstUndo.empty()) return false;
    UNDO::Command* command = m_lstUndo.back();
    m_lstUndo.pop_back();
    if (!command->Undo()) {
        // The data did not go back: the position stays, so the document
        // keeps counting as changed since its save.
        delete command;
        return false;
    }
    --m_nPosition;
    m_nLastAction = ACTION_UNDO;
    m_lstRedo.push_back(command);
    return true;
}

bool CUndoHistory::Redo()
{
    if (m_lstRedo.empty()) return false;
    UNDO::Command* command = m_lstRedo.back();
    m_lstRedo.pop_back();
    if (!command->Execute()) {
        delete command;
        return false;
    }
    m_nLastAction = ACTION_REDO;
    // Redoing from below 0 leads back towards the saved state, so reachability stays untouched.
    Append(command);
    ++m_nPosition;
    return true;
}

void CUndoHistory::MarkSaved()
{
    m_nPosition = 0;
    m_bSavedReachable = true;
}

void CUndoHistory::DropCommands()
{
    DeleteCommands(m_lstUndo);
    DeleteCommands(m_lstRedo);
}
