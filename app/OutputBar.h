#pragma once
// COutputBar: the output pane at the bottom of the main frame. It shows the
// messages the error centre hands it (WM_USER+300) on its pages:
// compile (with conversion), communication and find results. Its logic is
// COutputPaneModel's; this is the view, its context menu and its keys.

#include "OutputPaneModel.h"
#include "platform/MessagePort.h"

#include <QDockWidget>

#include <functional>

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
    // The frame's hide command (32974), which the context menu's "hide" runs; none: the pane hides itself.
    void SetHideCommand(std::function<void()> hide) { m_fnHide = std::move(hide); }
    // True while a line is being inserted; a close request then is dropped once.
    bool& BusyFlag() { return m_model.BusyFlag(); }
    COutputPaneModel& Model() { return m_model; }

    int LineCount(int page) const;
    QString Line(int page, int index) const;
    QTabWidget* Pages() const { return m_pPages; }
    QListWidget* ListOf(int page) const;
    // Where F1 on a line sends its message code (the frame's help).
    void SetHelpHandler(std::function<void(const std::string&)> handler) { m_fnHelp = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::LRESULT onMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    void sync();
    int pageOf(QObject* list) const;
    void showContextMenu(QListWidget* list, const QPoint& at);

    COutputPaneModel m_model;
    QTabWidget* m_pPages;
    QListWidget* m_pComm;
    QListWidget* m_pCompile;
    QListWidget* m_pFind;
    QMainWindow* m_pFrame = nullptr;
    std::function<void()> m_fnHide;
    platform::TargetId m_target = 0;
    std::function<void(const std::string&)> m_fnHelp;
    bool m_bSyncing = false;
};
