#pragma once
// Undoable edits of the editors. A command is executed once (and again for
// redo) and undone; the history that holds it deletes it when it drops it.

#include <list>

namespace UNDO {

class Command {
public:
    // Makes the change (also used for redo); true when it was made.
    virtual bool Execute() = 0;
    virtual bool Undo() = 0;
    virtual ~Command() = default;
};

// Several edits that one user action made, undone and redone as a whole.
// The composite owns its parts.
class MultiCommand : public Command {
public:
    MultiCommand() = default;
    MultiCommand(const MultiCommand&) = delete;
    MultiCommand& operator=(const MultiCommand&) = delete;
    ~MultiCommand() override;

    // Appends a part (without executing it) and takes it over; always true.
    bool Add(Command* command);
    bool IsEmpty() const { return m_lstCommands.empty(); }
    int GetCount() const { return static_cast<int>(m_lstCommands.size()); }
    // First to last; the first failing part ends the walk with false. Empty: false.
    bool Execute() override;
    // Last to first; the first failing part ends the walk with false. Empty: false.
    bool Undo() override;
    // Deletes every part and empties the list.
    void Clear();

private:
    std::list<Command*> m_lstCommands;
};

} // namespace UNDO
