#pragma once
// CUndoHistory: an undo list and a redo list of commands with a cap, a
// position counted from the saved state, the last action and whether the
// saved state can still be reached. It owns every command it holds.
//
//   history.Add(std::move(cmd));   // drops the redo list, the oldest beyond the cap
//   history.Undo(); history.Redo(); // run the command and move it across

#include "model/UndoCommand.h"

#include <deque>
#include <memory>

class CUndoHistory {
public:
    enum EnumLastAction { LAST_NONE = 0, LAST_UNDO = 1, LAST_REDO = 2 };
    using CommandPtr = std::unique_ptr<UNDO::Command>;

    explicit CUndoHistory(size_t cap) : m_nCap(cap) {}
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Appends a command that has been carried out: the redo list goes, the
    // oldest command goes when the undo list is full.
    void Add(CommandPtr command);
    // Takes the last command off the undo list and undoes it; a command that
    // fails is deleted. False when the list is empty or the command failed.
    bool Undo();
    // Takes the last command off the redo list and executes it; likewise.
    bool Redo();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }
    size_t Cap() const { return m_nCap; }
    const UNDO::Command* LastUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
    const UNDO::Command* FirstUndo() const { return m_undo.empty() ? nullptr : m_undo.front().get(); }

    // Deletes every command of both lists.
    void DeleteCommands();

    // The saved state: MarkSaved at a save; IsAtSavedState while no command
    // since (or all undone back to it).
    void MarkSaved();
    bool IsAtSavedState() const { return m_bSavedReachable && m_nPosition == 0; }
    int Position() const { return m_nPosition; }
    EnumLastAction LastAction() const { return m_eLastAction; }

private:
    size_t m_nCap;
    std::deque<CommandPtr> m_undo;
    std::deque<CommandPtr> m_redo;
    int m_nPosition = 0;
    EnumLastAction m_eLastAction = LAST_NONE;
    bool m_bSavedReachable = true;
};
