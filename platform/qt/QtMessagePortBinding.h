#pragma once
// Runs the message port's queue on the Qt event loop of the UI thread.

#include "platform/MessagePort.h"

#include <QObject>
#include <atomic>

namespace platform {

class CQtMessagePortBinding : public QObject {
    Q_OBJECT
public:
    // Binds the port to the thread this object is made on (the UI thread).
    explicit CQtMessagePortBinding(CMessagePort& port = CMessagePort::Instance(), QObject* parent = nullptr);
    ~CQtMessagePortBinding() override;

private:
    void drain();
    CMessagePort& m_port;
    std::atomic<bool> m_scheduled{false};
};

} // namespace platform
