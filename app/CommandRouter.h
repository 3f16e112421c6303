#pragma once
// Routes commands by their numeric id to the handler a subsystem registered.
// A command is enabled when it has a handler and its rule allows it in the
// frame's state; a command without a handler (its subsystem is not part of
// the program yet) is shown and stays disabled.

#include "CommandTable.h"

#include <functional>
#include <map>

class CCommandRouter {
public:
    using Handler = std::function<void(int id)>;
    // An extra condition of a handler (a window that must exist ...); none by default.
    using Condition = std::function<bool()>;

    void SetHandler(int id, Handler handler, Condition condition = {});
    void SetHandlerRange(int first, int last, Handler handler);
    void RemoveHandler(int id);
    bool HasHandler(int id) const;

    bool IsEnabled(int id, const structFrameState& state) const;
    // Runs the handler when the command is enabled; false otherwise.
    bool Execute(int id, const structFrameState& state) const;

private:
    struct Entry {
        Handler handler;
        Condition condition;
    };
    std::map<int, Entry> m_handlers;
};
