#pragma once
// CUndoHistory: the undo and redo lists an editor document embeds, with a cap
// on the undo list and the bookkeeping that tells whether the document still
// differs from its last saved state.
//
// The position counts the steps executed since the saved state (0 at the
// saved state, negative after undoing past it). Recording a new command while
// the position is below 0 deletes the redo list that led back to the saved
// state: from then on it cannot be reached and the document stays modified
// until the next save. Dropping the oldest command at the cap has the same
// effect in the other direction (the position can no longer return to 0).

#include "model/UndoCommand.h"

#include <cstdint>
#include <deque>

class CUndoHistory {
public:
    enum EnumLastAction { ACTION_NONE = 0, ACTION_UNDO = 1, ACTION_REDO = 2, ACTION_NEW = 3 };

    explicit CUndoHistory(uint32_t cap = 1000) : m_nCap(cap) {}
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;
    ~CUndoHistory();

    // Deletes the redo list, executes the command and keeps it. When its first
    // execution fails the command is deleted and false returned (nothing kept).
    bool Record(UNDO::Command* command);
    // Keeps a command that has been executed already (the redo list deleted and
    // the last action set by the caller).
    void Push(UNDO::Command* command);
    // The newest command undone; false when there was none, or it failed (then it
    // is deleted and the position stays where it was).
    bool Undo();
    // The most recently undone command executed again; false when there was none.
    bool Redo();

    bool CanUndo() const { return !m_lstUndo.empty(); }
    bool CanRedo() const { return !m_lstRedo.empty(); }
    // The lists differ from the saved state.
    bool IsAwayFromSaved() const { return m_nPosition != 0 || !m_bSavedReachable; }
    // The document was saved: the current point is the saved state.
    void MarkSaved();
    // Deletes every command of both lists; position and reachability stay.
    void DropCommands();

    uint32_t GetCap() const { return m_nCap; }
    uint32_t GetUndoCount() const { return static_cast<uint32_t>(m_lstUndo.size()); }
    uint32_t GetRedoCount() const { return static_cast<uint32_t>(m_lstRedo.size()); }
    int32_t GetPosition() const { return m_nPosition; }
    bool IsSavedReachable() const { return m_bSavedReachable; }
    EnumLastAction GetLastAction() const { return m_nLastAction; }
    void SetLastAction(EnumLastAction action) { m_nLastAction = action; }
    // Deletes every command of the redo list.
    void DeleteRedoCommands() { DeleteCommands(m_lstRedo); }

private:
    static void DeleteCommands(std::deque<UNDO::Command*>& list);
    // Appends to the undo list, dropping its oldest command at the cap.
    void Append(UNDO::Command* command);

    std::deque<UNDO::Command*> m_lstUndo;  // oldest first
    std::deque<UNDO::Command*> m_lstRedo;  // most recently undone last
    uint32_t m_nCap;
    int32_t m_nPosition = 0;
    EnumLastAction m_nLastAction = ACTION_NONE;
    bool m_bSavedReachable = true;
};
