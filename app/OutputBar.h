#pragma once
// COutputBar: the output pane at the bottom of the main frame. It shows the
// messages the error centre hands it (WM_USER+300) on its pages:
// communication, compile (with conversion) and find results.

#include "platform/MessagePort.h"

#include <QDockWidget>

class QListWidget;
class QTabWidget;
class QMainWindow;

class COutputBar : public QDockWidget {
    Q_OBJECT
public:
    explicit COutputBar(QWidget* parent = nullptr);
    ~COutputBar() override;

    // Its message-port target, for CErrorCenter::SetOutputWnd.
    platform::TargetId Target() const { return m_target; }
    // The frame whose pane this is (its hide command).
    void SetFrame(QMainWindow* frame) { m_pFrame = frame; }
    // True while a line is being inserted; a close request then is dropped once.
    bool& BusyFlag() { return m_bInserting; }

    int LineCount(int page) const;
    QString Line(int page, int index) const;
    QTabWidget* Pages() const { return m_pPages; }

private:
    platform::LRESULT onMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    QListWidget* listOf(int page) const;

    QTabWidget* m_pPages;
    QListWidget* m_pComm;
    QListWidget* m_pCompile;
    QListWidget* m_pFind;
    QMainWindow* m_pFrame = nullptr;
    platform::TargetId m_target = 0;
    bool m_bInserting = false;
};
