#pragma once
// CCanPDOSetDlg: the dialog "PDO", thin over CCanPDOSet.

#include "commcfg/canopen/CanPDOSet.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

class CCanPDOSetDlg : public QDialog {
    Q_OBJECT
public:
    CCanPDOSetDlg(uint8_t type, uint16_t inhibit, uint16_t event, int mask, QWidget* parent = nullptr);
    CCanPDOSet& Logic() { return m_logic; }
    QRadioButton* Radio(int radio) const { return m_pRadio[radio]; }
    QLineEdit* SyncCount() const { return m_pSync; }
    QLineEdit* Inhibit() const { return m_pInhibit; }
    QLineEdit* Event() const { return m_pEvent; }
    void accept() override;

private:
    void Pull();
    void Push();

    CCanPDOSet m_logic;
    QRadioButton* m_pRadio[4];
    QLineEdit* m_pSync;
    QLabel* m_pSyncLabel;
    QLineEdit* m_pInhibit;
    QLineEdit* m_pEvent;
};
