#pragma once
// CLCDView: the window in which one LCD screen is designed. It shows the
// PLC's front panel with the 192 x 64 display (every LCD pixel drawn 1.5
// times as large), the four create buttons and the nine panel keys, and
// hands mouse, keys and edit commands to CLCDDesigner. Double-clicking a
// box edits it with its dialog, double-clicking a key opens the key dialog.
// It reaches the application only through the editor host.

#include "docview/ViewCommandTarget.h"
#include "editors/lcd/LCDDesigner.h"

#include <QWidget>

#include <functional>

class CLCDDoc;
class CLCDCfgData;
class QDialog;
class QPushButton;
struct structLCDScreenChoice;

class CLCDView : public QWidget, public IViewCommandTarget {
public:
    static constexpr const char* k_szClipFormat = "application/x-tarvik-lcd-512";
    // Where the display and the keys lie on the panel, in the view's pixels.
    static QRect LCDArea();
    static QRect KeyArea(int key);

    explicit CLCDView(CLCDDoc* document, QWidget* parent = nullptr);
    ~CLCDView() override;

    CLCDDesigner& Designer() { return m_designer; }
    CLCDDoc* Document() const { return m_pDoc; }
    // The view's pixel of an LCD pixel's top left, and back.
    static QPoint ToView(structLCDPoint point);
    static structLCDPoint ToLCD(QPoint viewPoint);
    QImage ScreenImage() const;

    // Create buttons 1000..1003: the kind's dialog, then placement mode.
    // While a box still waits for its click the user is asked first whether
    // it is dropped (No: it stays waiting and no dialog opens).
    void NewBox(int kind);
    // Edits the first selected box with its dialog; true when accepted.
    bool EditSelected();
    // Runs the key dialog for key 0..8 and stores its code.
    bool EditKey(int key);

    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;

    // Modal runs of the view's dialogs (tests answer them); the default execs.
    std::function<int(QDialog&)> m_fnRunDialog;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int runDialog(QDialog& dialog);
    CLCDCfgData* config() const;
    std::vector<structLCDScreenChoice> screens() const;
    void updateCursor();

    CLCDDoc* m_pDoc;
    CLCDDesigner m_designer;
};
