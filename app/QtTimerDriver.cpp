/*
 * Each id gets its QTimer on first use; stopping keeps it in the map, so a restart reuses the
 * object and its one connection.
 */
#include "QtTimerDriver.h"

#include <QTimer>

CQtTimerDriver::CQtTimerDriver(Tick tick) : m_fnTick(std::move(tick)) {}

// Defaulted here because unique_ptr needs the complete QTimer type to delete it.
CQtTimerDriver::~CQtTimerDriver() = default;

void CQtTimerDriver::SetTimer(int id, int periodMs)
{
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::CoarseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
            if (m_fnTick) m_fnTick(id);
        });
    }
    // A period of 0 or -5 becomes 1 ms; a zero interval would fire on every event loop pass.
    timer->start(periodMs > 0 ? periodMs : 1);
}

void CQtTimerDriver::KillTimer(int id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end()) it->second->stop();
}

bool CQtTimerDriver::IsRunning(int id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

// IsRunning has already found the id, so at() cannot throw.
int CQtTimerDriver::Period(int id) const { return IsRunning(id) ? m_timers.at(id)->interval() : 0; }

bool CQtTimerDriver::Fire(int id)
{
    if (!IsRunning(id)) return false;
    if (m_fnTick) m_fnTick(id);
    return true;
}
