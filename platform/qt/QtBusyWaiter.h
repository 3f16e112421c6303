#pragma once
// The busy waiter of the GUI: while the UI thread waits for a worker (a PLC
// command, a modem dialogue) the event loop keeps running, timers fire and
// windows repaint, but the user's input goes nowhere except to the busy
// dialog. The pointer shows that work is under way at once; a wait that
// lasts longer than a moment shows a dialog whose Cancel gives the work up.
// Waits nest: a wait begun while another runs ends first.

#include "platform/BusyWait.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QEventLoop;
class QProgressDialog;

namespace platform {

class CQtBusyWaiter : public QObject, public IBusyWaiter {
    Q_OBJECT
public:
    // How long a wait runs before its dialog shows.
    static constexpr int k_nShowDelayMs = 400;
    // How often a wait looks at its condition without being woken.
    static constexpr int k_nPollMs = 50;

    // Serves the thread it is made on; installs itself (and removes itself when destroyed).
    explicit CQtBusyWaiter(QObject* parent = nullptr);
    ~CQtBusyWaiter() override;

    EnumWaitEnd Wait(const std::function<bool()>& isDone, int limitMs) override;
    void Wake() override;
    bool ServesThisThread() const override;

    // The dialog of the innermost wait, once it shows (tests press its Cancel).
    QProgressDialog* BusyDialog() const;
    // The number of waits under way.
    int Depth() const { return static_cast<int>(m_waits.size()); }
    // The texts the dialog shows (the program sets them in its UI language).
    void SetTexts(const QString& busy, const QString& cancel);
    QString BusyText() const { return m_strBusy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct structWait {
        const std::function<bool()>* isDone;
        QEventLoop* loop;
        QPointer<QProgressDialog> dialog;
        bool cancelled = false;
    };
    void checkAll();
    bool insideBusyDialog(QObject* object) const;
    static bool isUserInput(const QEvent* event);

    std::vector<structWait*> m_waits;
    QString m_strBusy = QString::fromUtf8("命令正在执行，请稍候...");
    QString m_strCancel = QString::fromUtf8("取消");
};

} // namespace platform
