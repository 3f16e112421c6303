#pragma once
// CQtTimerDriver: the frame window's numbered timers on Qt's event loop. A
// timer is a repeating QTimer owned by the driver; each tick calls the
// owner's handler with the timer's id. Setting a running timer restarts it
// with the new period.

#include "online/TimerDriver.h"

#include <functional>
#include <map>
#include <memory>

class QTimer;

class CQtTimerDriver : public ITimerDriver {
public:
    using Tick = std::function<void(int id)>;
    explicit CQtTimerDriver(Tick tick);
    ~CQtTimerDriver() override;
    CQtTimerDriver(const CQtTimerDriver&) = delete;
    CQtTimerDriver& operator=(const CQtTimerDriver&) = delete;

    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;

    bool IsRunning(int id) const;
    // The period of a running timer; 0 when it does not run.
    int Period(int id) const;
    // Runs one tick of a running timer at once (tests drive the timers so).
    bool Fire(int id);

private:
    Tick m_fnTick;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};
