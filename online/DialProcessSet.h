#pragma once
// CDialProcessSet (dialog 403): the modeless progress window of the modem
// dial-up, a view of a CDialProcess. It has no system menu; Escape counts as
// button 2.

#include <QDialog>

class QLabel;
class QPushButton;
class CDialProcess;

class CDialProcessSet : public QDialog {
    Q_OBJECT
public:
    CDialProcessSet(CDialProcess& process, QWidget* parent = nullptr);
    ~CDialProcessSet() override;

    QLabel* Line1() const { return m_pLine1; }
    QLabel* Line2() const { return m_pLine2; }
    QPushButton* OKButton() const { return m_pOK; }
    QPushButton* CancelButton() const { return m_pCancel; }

    void reject() override;
    // Shows the process's state at once.
    void Refresh();

private:
    CDialProcess& m_process;
    QLabel* m_pLine1 = nullptr;
    QLabel* m_pLine2 = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};
