#pragma once
// CExecThread: the worker thread of one job. It takes the language of the
// thread that started it (model texts follow it), runs the job once and
// deletes it. Threads are detached; WaitIdle lets the owner of the process
// (and tests) wait until every started job has finished and been deleted.

#include "compiler/Executer.h"

#include <memory>

class CExecThread {
public:
    // Starts a thread that runs the action and deletes it. On failure the
    // action is handed back (released to the caller) and false is returned.
    static bool Start(std::unique_ptr<CAction>& action);
    // Blocks until no job thread is running.
    static void WaitIdle();
    // Number of job threads running now.
    static int RunningCount();
};
