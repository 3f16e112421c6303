#include "QtMessagePortBinding.h"

#include <QMetaObject>
#include <thread>

namespace platform {

CQtMessagePortBinding::CQtMessagePortBinding(CMessagePort& port, QObject* parent)
    : QObject(parent), m_port(port)
{
    m_port.SetUIThread(std::this_thread::get_id());
    m_port.SetWakeUp([this] {
        // One queued drain at a time is enough: it empties the whole queue.
        if (!m_scheduled.exchange(true))
            QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
    });
}

CQtMessagePortBinding::~CQtMessagePortBinding()
{
    m_port.SetWakeUp({});
    m_port.ProcessPending();
}

void CQtMessagePortBinding::drain()
{
    m_scheduled = false;
    m_port.ProcessPending();
}

} // namespace platform
