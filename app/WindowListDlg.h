#pragma once
// The window list (command 32823, "窗口管理"): the open document windows by
// title; the chosen ones are activated, saved or closed (closing asks the
// save question of a modified document).

#include <QDialog>

class QListWidget;
class QPushButton;
class CMainFrame;

class CWindowListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWindowListDlg(CMainFrame& frame);

    QListWidget* List() const { return m_pList; }
    QPushButton* ActivateButton() const { return m_pActivate; }
    QPushButton* SaveButton() const { return m_pSave; }
    QPushButton* CloseWindowsButton() const { return m_pClose; }
    // Refills the list from the frame's windows, the active one chosen.
    void Fill();

private:
    void activateChosen();
    void saveChosen();
    void closeChosen();
    void updateButtons();

    CMainFrame& m_frame;
    QListWidget* m_pList = nullptr;
    QPushButton* m_pActivate = nullptr;
    QPushButton* m_pSave = nullptr;
    QPushButton* m_pClose = nullptr;
};
