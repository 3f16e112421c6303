#pragma once
// ITimerDriver: the frame window's timers as the online operations use them.
// A timer has an id and a period; its ticks come back to the owner's OnTimer
// (the Qt driver from its event loop, tests by calling OnTimer themselves).
// Setting a timer that runs restarts it with the new period.

class ITimerDriver {
public:
    virtual ~ITimerDriver() = default;
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
};
