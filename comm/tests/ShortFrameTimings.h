#pragma once
// Short frame-protocol exchange limits for tests of failures that wait for
// an answer: 2 ms polls, no request delay, `polls` polls for every wait.

#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "comm/Comm.h"

inline void g_fUseShortFrameTimings(int polls = 40)
{
    structFrameTimings t;
    t.nPollMs = 2;
    t.nRequestDelayMs = 0;
    t.nControlPolls = polls;
    t.nLongControlPolls = polls;
    t.nReplyPolls = polls;
    CXThread* worker = CComm::GetCommThread();
    worker->BetweenCommands([&] {
        worker->GetProCPP()->SetTimings(t);
        return 1;
    });
}
