/*
 * Runs a list of commands as one step, Execute forward and Undo backward, each stopping at the
 * first part that fails.
 */
#include "model/UndoCommand.h"

namespace UNDO {

MultiCommand::~MultiCommand() { Clear(); }

bool MultiCommand::Add(Command* command)
{
    // The list owns the command from here on; Clear or the destructor deletes it.
    m_lstCommands.push_back(command);
    return true;
}

bool MultiCommand::Execute()
{
    if (m_lstCommands.empty()) return false;
    for (Command* part : m_lstCommands)
        if (part && !part->Execute()) return false;
    return true;
}

bool MultiCommand::Undo()
{
    if (m_lstCommands.empty()) return false;
    for (auto it = m_lstCommands.rbegin(); it != m_lstCommands.rend(); ++it)
        if (*it && !(*it)->Undo()) return false;
    return true;
}

void MultiCommand::Clear()
{
    for (Command* part : m_lstCommands) delete part;
    m_lstCommands.clear();
}

} // namespace UNDO
