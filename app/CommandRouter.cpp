#include "CommandRouter.h"

void CCommandRouter::SetHandler(int id, Handler handler, Condition condition)
{
    if (!handler) {
        m_handlers.erase(id);
        return;
    }
    m_handlers[id] = Entry{std::move(handler), std::move(condition)};
}

void CCommandRouter::SetHandlerRange(int first, int last, Handler handler)
{
    for (int id = first; id <= last; ++id) SetHandler(id, handler);
}

void CCommandRouter::RemoveHandler(int id) { m_handlers.erase(id); }

bool CCommandRouter::HasHandler(int id) const { return m_handlers.count(id) != 0; }

bool CCommandRouter::IsEnabled(int id, const structFrameState& state) const
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end()) return false;
    if (it->second.condition && !it->second.condition()) return false;
    return g_fIsCommandAllowed(id, state);
}

bool CCommandRouter::Execute(int id, const structFrameState& state) const
{
    if (!IsEnabled(id, state)) return false;
    // A copy: the handler may replace itself.
    Handler handler = m_handlers.at(id).handler;
    handler(id);
    return true;
}
